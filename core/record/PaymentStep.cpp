/*
 * Records and undoes invoice payments through the person's dialogs, on top of PaymentBook. ask
 * reads what the invoice owes, proposes the full due in the payment form, parses what was entered
 * and hands it to PaymentBook::pay, which makes the final checks. reverse finds the payment among
 * the document's own payments, turns a reversing row or an already undone payment into a message,
 * and writes the reversing row through PaymentBook::reverse only once the person confirms.
 */
#include "core/record/PaymentStep.h"

#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/record/DocumentRecord.h"
#include "core/record/PaymentBook.h"

#include <algorithm>

namespace PaymentStep {

// The order matters: ask proposes the first entry as the way of payment.
const QStringList kWays{QStringLiteral("по банка"), QStringLiteral("в брой"),
                        QStringLiteral("с карта"), QStringLiteral("с пощенски превод"),
                        QStringLiteral("прихващане")};

bool ask(DocumentRecord& record, qint64 id, const QDate& today, Dialogs& dialogs) {
    PaymentBook book(record);
    // Throws AppError when the record holds no document `id`, so nothing below runs for an unknown
    // id.
    const PaymentBook::Owed owed = book.owedOf(id, today);
    if (owed.facts.kind != IssuedDocument::Kind::Invoice) {
        dialogs.message(QStringLiteral("Плащане се записва само към фактура."));
        return false;
    }
    // A due of zero or less means nothing is left to pay, so the form is never shown.
    if (owed.due.due <= Amount()) {
        dialogs.message(
            QStringLiteral("Фактура № %1 е платена: не се дължи нищо.").arg(owed.number));
        return false;
    }
    PaymentForm proposed;
    proposed.title = QStringLiteral("Плащане по фактура № %1").arg(owed.number);
    proposed.amountLabel =
        QStringLiteral("Сума (%1), дължимо %2:").arg(owed.currency, owed.due.due.textCents());
    // The whole amount still due is proposed, so paying in full needs no typing.
    proposed.amount = owed.due.due.textCents();
    proposed.date = today;
    proposed.ways = kWays;
    proposed.way = kWays.first();
    const std::optional<PaymentForm> entered = dialogs.payment(proposed);
    if (!entered)
        return false;
    const QString amount = entered->amount.trimmed();
    // A decimal comma is accepted by turning it into a dot before parsing, so "12,50" is read as
    // "12.50"; the text shown in the error is the trimmed entry as typed.
    const std::optional<Amount> paid = Amount::parse(QString(amount).replace(u',', u'.'));
    if (!paid)
        throw AppError(QStringLiteral("\"%1\" не е сума. Нищо не е записано.").arg(amount));
    RecordPayments::Payment p;
    p.document = id;
    p.amount = *paid;
    p.paidOn = entered->date;
    p.way = entered->way.trimmed();
    // The amount, the date and the invoice are checked again here, inside the write transaction; a
    // refusal throws AppError and leaves nothing written.
    book.pay(p, today);
    return true;
}

bool reverse(DocumentRecord& record, qint64 document, qint64 payment, const QDate& today,
             Dialogs& dialogs) {
    PaymentBook book(record);
    const QList<RecordPayments::Payment> payments = book.payments(document);
    // The payment is looked up among this document's payments only, so an id that belongs to
    // another document counts as not found.
    const auto chosen =
        std::find_if(payments.begin(), payments.end(),
                     [&](const RecordPayments::Payment& p) { return p.id == payment; });
    if (chosen == payments.end())
        throw AppError(QStringLiteral("Плащането не е намерено в записа. Нищо не е записано."));
    // A non-zero `reverses` marks a reversing row; a reversing row is not itself undone.
    if (chosen->reverses != 0) {
        dialogs.message(QStringLiteral("Този ред е сторно на плащане: той не се сторнира."));
        return false;
    }
    // The payment counts as already undone when any row of the document reverses it.
    if (std::any_of(payments.begin(), payments.end(),
                    [&](const RecordPayments::Payment& p) { return p.reverses == payment; })) {
        dialogs.message(QStringLiteral("Плащането вече е сторнирано."));
        return false;
    }
    const QString number = book.owedOf(document, today).number;
    if (!dialogs.question(
            QStringLiteral("Да се сторнира ли плащането от %1, %2 %3 %4, по фактура № %5? "
                           "Записва се ред с обратната сума с днешна дата; плащането остава "
                           "в записа.")
                .arg(chosen->paidOn.toString(QStringLiteral("dd.MM.yyyy")),
                     chosen->amount.textCents(), chosen->currency, chosen->way, number)))
        return false;
    // The reversing row is dated `today`, not the payment's date, and the original payment stays
    // in the record.
    book.reverse(payment, today);
    return true;
}

}  // namespace PaymentStep
