#pragma once

#include "core/invoice/Amount.h"
#include "core/record/IssuedDocument.h"

#include <QDate>
#include <QString>

// What an issued document still owes: its total payable, less its payments, less the credit
// notes that cite it, plus the debit notes that cite it. Only an invoice owes; a proforma and
// the notes themselves owe nothing. The day it is weighed against is always given: nothing
// here reads the clock.
namespace AmountDue {

enum class Status { None, Paid, PartlyPaid, Unpaid, Overdue };

struct Facts {
    IssuedDocument::Kind kind = IssuedDocument::Kind::Invoice;
    Amount payable;
    Amount paid;      // the payments' sum, reversing rows included
    Amount credited;  // the credit notes citing it
    Amount debited;   // the debit notes citing it
    QDate dueDate;    // the payment date printed on it, else its date of issue
};

struct Due {
    Amount due;
    Status status = Status::None;
    int daysOverdue = 0;
};

Due of(const Facts& facts, const QDate& today);

// "платена", "частично платена", "неплатена", "просрочена (12 дни)"; empty for None.
QString statusText(const Due& due);

}  // namespace AmountDue
