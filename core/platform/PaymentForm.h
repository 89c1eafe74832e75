#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The one form that asks for a payment: what it proposes when it opens, and what the person
// entered when it is confirmed.
struct PaymentForm {
    QString title;
    QString amountLabel;  // names the currency and what is due
    QString amount;       // as typed, not yet read as an amount
    QDate date;
    QStringList ways;  // the ways of payment to choose from
    QString way;       // one of `ways`
};
