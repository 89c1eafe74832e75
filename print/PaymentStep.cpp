/*
 * Records a payment against an invoice and lists a document's payments as one line. ask() checks
 * the document kind and what is still due, then asks in turn for amount, date and way; cancelling
 * any of them returns false with nothing written. Input that does not parse throws AppError before
 * anything is recorded. The payment goes to PaymentBook::pay with today's date.
 */
#include "print/PaymentStep.h"

#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "print/DocumentRecord.h"
#include "print/PaymentBook.h"

namespace PaymentStep {

bool ask(DocumentRecord& record, qint64 id, const QDate& today) {
    PaymentBook book(record);
    const PaymentBook::Owed owed = book.owedOf(id, today);
    // Only invoices take payments; every other kind is turned away with a message.
    if (owed.facts.kind != IssuedDocument::Kind::Invoice) {
        Dialogs::current().message(QStringLiteral("Плащане се записва само към фактура."));
        return false;
    }
    // A zero or negative amount due means the invoice is paid; the person is told and nothing is
    // asked.
    if (owed.due.due <= Amount()) {
        Dialogs::current().message(
            QStringLiteral("Фактура № %1 е платена: не се дължи нищо.").arg(owed.number));
        return false;
    }
    const QString title = QStringLiteral("Плащане по фактура № %1").arg(owed.number);
    const std::optional<QString> amount = Dialogs::current().input(
        title,
        QStringLiteral("Сума (%1), дължимо %2:").arg(owed.currency, owed.due.due.textCents()),
        owed.due.due.textCents());
    if (!amount)
        return false;
    // A decimal comma is accepted: "150,50" is parsed as "150.50".
    const std::optional<Amount> paid = Amount::parse(amount->trimmed().replace(u',', u'.'));
    if (!paid)
        throw AppError(
            QStringLiteral("\"%1\" не е сума. Нищо не е записано.").arg(amount->trimmed()));
    const std::optional<QString> date =
        Dialogs::current().input(title, QStringLiteral("Дата на плащането (ДД.ММ.ГГГГ):"),
                                 today.toString(QStringLiteral("dd.MM.yyyy")));
    if (!date)
        return false;
    // "d.M.yyyy" takes both "5.3.2026" and "05.03.2026"; anything else gives an invalid date and
    // an AppError.
    const QDate paidOn = QDate::fromString(date->trimmed(), QStringLiteral("d.M.yyyy"));
    if (!paidOn.isValid())
        throw AppError(
            QStringLiteral("\"%1\" не е дата. Нищо не е записано.").arg(date->trimmed()));
    const std::optional<QString> way = Dialogs::current().input(
        title, QStringLiteral("Начин на плащане:"), QStringLiteral("по банка"));
    if (!way)
        return false;
    RecordPayments::Payment p;
    p.document = id;
    p.amount = *paid;
    p.paidOn = paidOn;
    p.way = way->trimmed();
    // The payment is recorded with today passed along as well as the typed date.
    book.pay(p, today);
    return true;
}

QString paymentsLine(DocumentRecord& record, qint64 id) {
    QStringList parts;
    // Each part is trimmed, so an empty way leaves no trailing space; parts are joined with "; ".
    for (const RecordPayments::Payment& p : PaymentBook(record).payments(id))
        parts << QStringLiteral("%1 %2 %3 %4")
                     .arg(p.paidOn.toString(QStringLiteral("dd.MM.yyyy")), p.amount.textCents(),
                          p.currency, p.way)
                     .trimmed();
    return parts.isEmpty() ? QString()
                           : QStringLiteral("Плащания: %1").arg(parts.join(QStringLiteral("; ")));
}

}  // namespace PaymentStep
