#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Dialogs;
class DocumentRecord;

// The payments of an invoice asked of the person: recording one, and undoing one.
namespace PaymentStep {

// The ways of payment the form offers, the usual one first.
extern const QStringList kWays;

// "Плащане…": asks through `dialogs`' payment form for a payment of the invoice `id` (the amount
// still due proposed, today's date, the way of payment from a list) and records it. True when a
// payment was recorded; false when the person cancelled. A refusal (more than is due, a date
// in the future) throws AppError with the message, nothing written.
bool ask(DocumentRecord& record, qint64 id, const QDate& today, Dialogs& dialogs);

// "Сторнирай плащане…": undoes the payment `payment` of the invoice `document` by a reversing
// row dated `today`, once the person confirms it through `dialogs`. A reversing row, or a payment
// already undone, is told with a message and nothing is written. True when a reversing row was
// written.
bool reverse(DocumentRecord& record, qint64 document, qint64 payment, const QDate& today,
             Dialogs& dialogs);

}  // namespace PaymentStep
