/*
 * Implements the payment and PDF commands on top of the document record. Each command opens the
 * record of the folder found from the start folder and calls requireIntactRecord before anything
 * else. find turns the number a command names into one document: it scans every document row in
 * code and compares numbers without their leading zeros. pay and unpay change the PaymentBook and
 * then read the invoice's owed state again for the line they return. owedCsv and storedPdf only
 * read.
 */
#include "core/exports/PaymentCommands.h"

#include "core/exports/CsvWriter.h"
#include "core/exports/RecordDocuments.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/record/PaymentBook.h"
#include "core/record/StoredPdf.h"
#include "core/registers/ScanRows.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace PaymentCommands {

namespace {

// Blanks are trimmed first, then leading zeros dropped, but one digit is always kept: "0042" is
// "42" and "000" is "0".
QString withoutZeros(const QString& number) {
    QString n = number.trimmed();
    while (n.size() > 1 && n.startsWith(u'0'))
        n.remove(0, 1);
    return n;
}

// The matched row's id, its number as stored (zeros kept, for messages) and its stored PDF file
// name.
struct Found {
    qint64 id = 0;
    QString number;
    QString pdfFile;
};

// The one document the command names; the record is read, no text of the command reaches SQL.
Found find(const DocumentRecord& record, const Named& named) {
    QList<Found> found;
    QStringList firms;
    const QString series = named.proforma ? QStringLiteral("proforma") : QStringLiteral("invoice");
    // The query is fixed and selects every document. Series, number and firm are filtered in the
    // callback, by the column order id, firm, series, number, pdf_file.
    record.scan(QStringLiteral("SELECT id, firm, series, number, pdf_file FROM documents"),
                [&](const ScanRow& row) {
                    // Without a firm in the command, rows of every firm match, so one number may
                    // match several rows.
                    if (row.text(2) == series &&
                        withoutZeros(row.text(3)) == withoutZeros(named.number) &&
                        (!named.firm || row.integer(1) == *named.firm)) {
                        found << Found{row.integer(0), row.text(3), row.text(4)};
                        // The firms of the matches are kept only for the message that asks the
                        // user to choose one.
                        firms << QString::number(row.integer(1));
                    }
                });
    if (found.isEmpty())
        throw AppError(QStringLiteral("Няма издаден документ № %1.").arg(named.number));
    // Two or more matches are refused rather than resolved to one; the user must give --firm.
    if (found.size() > 1)
        throw AppError(QStringLiteral("№ %1 е издаден от няколко фирми (%2): посочете коя с "
                                      "--firm N.")
                           .arg(named.number, firms.join(QStringLiteral(", "))));
    return found.first();
}

}  // namespace

QByteArray owedCsv(const QString& startFolder, const QString& customer, bool overdueOnly,
                   const QDate& today) {
    DocumentRecord record(RecordFolder(startFolder));
    requireIntactRecord(record);
    CsvWriter csv({});
    csv.textRow({QStringLiteral("Номер"), QStringLiteral("Фирма"), QStringLiteral("Дата"),
                 QStringLiteral("Получател"), QStringLiteral("За плащане"),
                 QStringLiteral("Платено"), QStringLiteral("Дължимо"), QStringLiteral("Падеж"),
                 QStringLiteral("Статус"), QStringLiteral("Дни просрочие"),
                 QStringLiteral("Валута")});
    for (const PaymentBook::Owed& o : PaymentBook(record).owed(today)) {
        // Invoices with nothing due, or an overpayment, are left out whatever the other filters
        // say.
        if (o.due.due <= Amount())
            continue;
        if (overdueOnly && o.due.status != AmountDue::Status::Overdue)
            continue;
        // The filter matches part of the name, in any letter case, against the customer text as
        // stored. The CSV cell shows the name simplified.
        if (!customer.isEmpty() && !o.customer.contains(customer, Qt::CaseInsensitive))
            continue;
        csv.text(o.number)
            .number(QString::number(o.firm))
            .text(o.issueDate.toString(Qt::ISODate))
            .text(o.customer.simplified())
            .number(o.facts.payable.textCents())
            .number(o.facts.paid.textCents())
            .number(o.due.due.textCents())
            .text(o.facts.dueDate.toString(Qt::ISODate))
            .text(AmountDue::statusText(o.due))
            .number(QString::number(o.due.daysOverdue))
            .text(o.currency);
        csv.endRow();
    }
    return csv.bytes();
}

QByteArray pay(const QString& startFolder, const Named& invoice, const QString& amount,
               const QDate& paidOn, const QString& way, const QDate& today) {
    DocumentRecord record(RecordFolder(startFolder));
    requireIntactRecord(record);
    const Found found = find(record, invoice);
    RecordPayments::Payment p;
    p.document = found.id;
    p.amount = Amount::read(amount);
    p.paidOn = paidOn;
    p.way = way;
    PaymentBook book(record);
    // The payment is recorded before the owed state is read, so the returned line shows what is
    // due after it.
    book.pay(p, today);
    const PaymentBook::Owed o = book.owedOf(found.id, today);
    return QStringLiteral(
               "Записано плащане %1 %2 по фактура № %3 от %4; остават %5 "
               "(%6).\n")
        .arg(p.amount.textCents(), o.currency, o.number,
             paidOn.toString(QStringLiteral("dd.MM.yyyy")), o.due.due.textCents(),
             AmountDue::statusText(o.due))
        .toUtf8();
}

QByteArray unpay(const QString& startFolder, const Named& invoice, const QString& amount,
                 const QDate& paidOn, const QDate& today) {
    DocumentRecord record(RecordFolder(startFolder));
    requireIntactRecord(record);
    const Found found = find(record, invoice);
    const Amount paid = Amount::read(amount);
    PaymentBook book(record);
    const QList<RecordPayments::Payment> payments = book.payments(found.id);
    // Of equal payments the latest is undone: they are alike in all that the command names.
    qint64 undo = 0;
    // A payment qualifies when it is not itself a reversal, no row reverses it, and its amount and
    // date are those named. The loop keeps the last qualifying one in the order payments() returns
    // them, and 0 means none was found.
    for (const RecordPayments::Payment& p : payments) {
        const bool undone =
            std::any_of(payments.begin(), payments.end(),
                        [&](const RecordPayments::Payment& r) { return r.reverses == p.id; });
        if (!p.reverses && !undone && p.amount == paid && p.paidOn == paidOn)
            undo = p.id;
    }
    // Nothing is written when no payment qualifies.
    if (!undo)
        throw AppError(QStringLiteral("По фактура № %1 няма плащане %2 от %3, което да се "
                                      "сторнира. Нищо не е записано.")
                           .arg(found.number, paid.textCents(),
                                paidOn.toString(QStringLiteral("dd.MM.yyyy"))));
    // Only the chosen payment is reversed, by a new row dated today, and the owed state is read
    // again afterwards.
    book.reverse(undo, today);
    const PaymentBook::Owed o = book.owedOf(found.id, today);
    return QStringLiteral("Сторнирано плащане %1 %2 от %3 по фактура № %4; дължимо %5 (%6).\n")
        .arg(paid.textCents(), o.currency, paidOn.toString(QStringLiteral("dd.MM.yyyy")), o.number,
             o.due.due.textCents(), AmountDue::statusText(o.due))
        .toUtf8();
}

QByteArray storedPdf(const QString& startFolder, const Named& document) {
    const QString folder = RecordFolder(startFolder);
    const DocumentRecord record(folder);
    requireIntactRecord(record);
    const Found found = find(record, document);
    // An empty path, like a file that cannot be opened, throws. The message names the path only
    // when there is one.
    const QString path = StoredPdfPath(folder, found.pdfFile);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw AppError(
            QStringLiteral("PDF на документ № %1 не е намерен%2.")
                .arg(found.number,
                     path.isEmpty()
                         ? QString()
                         : QStringLiteral(" (\"%1\")").arg(QDir::toNativeSeparators(path))));
    // The whole stored file is read into memory and returned byte for byte.
    return file.readAll();
}

}  // namespace PaymentCommands
