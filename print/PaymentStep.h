#pragma once

#include <QDate>
#include <QString>

class DocumentRecord;

// "Плащане…": asks through the dialogs for a payment of the invoice `id` (the amount still due
// proposed, the date, the way of payment) and records it. True when a payment was recorded;
// false when the person cancelled. A refusal (more than is due, a date in the future) throws
// AppError with the message, nothing written.
namespace PaymentStep {

bool ask(DocumentRecord& record, qint64 id, const QDate& today);

// The payments of the document `id` as one line for the screen: "Плащания: 25.03.2026 150.00
// EUR по банка; ..."; empty when it has none.
QString paymentsLine(DocumentRecord& record, qint64 id);

}  // namespace PaymentStep
