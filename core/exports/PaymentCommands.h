#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

// The commands of quillmar-export about payments and stored pages: what is owed, recording a
// payment, and the stored PDF of a document. The day they weigh against is given.
namespace PaymentCommands {

// Which issued document a command names: its number (digits, zeros in front or not), the own
// firm when several have issued it, and whether it is a proforma's number.
struct Named {
    QString number;
    std::optional<int> firm;
    bool proforma = false;
};

// The invoices that still owe, oldest first, as CSV (UTF-8, comma separated): of customers
// whose name holds `customer` (letter case ignored) when it is not empty, and only the late
// ones when `overdueOnly`.
QByteArray owedCsv(const QString& startFolder, const QString& customer, bool overdueOnly,
                   const QDate& today);

// Records a payment of `amount` (in the invoice's home currency) made on `paidOn`. Returns a
// line saying what was recorded and what is still due. Throws AppError when it is refused.
QByteArray pay(const QString& startFolder, const Named& invoice, const QString& amount,
               const QDate& paidOn, const QString& way, const QDate& today);

// Undoes a payment of `amount` made on `paidOn` that was recorded for the invoice and not yet
// undone, by a reversing row dated `today`. Returns a line saying what was undone and what is
// due again. Throws AppError when the invoice has no such payment.
QByteArray unpay(const QString& startFolder, const Named& invoice, const QString& amount,
                 const QDate& paidOn, const QDate& today);

// The stored PDF of the document, as it was printed. Throws AppError when there is none.
QByteArray storedPdf(const QString& startFolder, const Named& document);

}  // namespace PaymentCommands
