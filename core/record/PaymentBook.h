#pragma once

#include "core/record/AmountDue.h"
#include "core/record/RecordPayments.h"

#include <QList>
#include <QString>

class DocumentRecord;

// The payments of the record of issued documents and what each invoice still owes: recording
// a payment, undoing one by a reversing row, and reading the whole record's dues at once. The
// day it is all weighed against is given by the caller.
class PaymentBook {
public:
    explicit PaymentBook(DocumentRecord& record) : record_(record) {}

    // An issued document as what it owes.
    struct Owed {
        qint64 id = 0;
        int firm = 1;
        QString number;
        QDate issueDate;
        QString customer;
        QString currency;
        AmountDue::Facts facts;
        AmountDue::Due due;
    };
    // Every document of the record, oldest first, with what it owes on `today`.
    QList<Owed> owed(const QDate& today) const;

    // What the document `id` owes on `today`, read alone. Throws AppError when there is none.
    Owed owedOf(qint64 id, const QDate& today);

    // What one customer owes over all its invoices: the total due, the part of it that is
    // overdue, and the date of the oldest invoice not paid in full.
    struct Customer {
        QString name;
        Amount due;
        Amount overdue;
        QDate oldestUnpaid;
        QString currency;
    };
    // Every customer that owes something, the most owed first; customers are told apart by
    // name and currency.
    static QList<Customer> byCustomer(const QList<Owed>& owed);

    // Records a payment of the invoice `payment.document`: refused (AppError, nothing written)
    // for a document that is no invoice, an amount that is not above zero or is more than is
    // due, or a date after `today`. The check and the row are one write transaction, so two
    // desks paying at once both count, and never more than is due. Returns the new row's id.
    qint64 pay(RecordPayments::Payment payment, const QDate& today);

    // Undoes the payment `id` by a row of the opposite amount dated `today`. A reversing row
    // or a payment already undone is refused.
    qint64 reverse(qint64 id, const QDate& today);

    // The payments of the document `id`, oldest first, reversing rows included.
    QList<RecordPayments::Payment> payments(qint64 id) const;

private:
    DocumentRecord& record_;
};
