#include "KillWork.h"

#include "core/document/ComposeDocument.h"
#include "core/document/DocumentNumber.h"
#include "core/document/InvoiceRun.h"
#include "core/document/TakeRecord.h"
#include "core/invoice/HomeCurrency.h"
#include "core/record/NumberCommit.h"
#include "core/registers/RegisterTable.h"

namespace KillWork {

const QString kQuantity = QStringLiteral("К-во");
const QString kStep = QStringLiteral("1.25");
const QString kCounter = QStringLiteral("Фактура №");
const QStringList kEditedFields = {QStringLiteral("Фирма"), QStringLiteral("Customer"),
                                   QStringLiteral("Адрес"), QStringLiteral("Address"),
                                   QStringLiteral("МОЛ"),   QStringLiteral("Resp.Person")};
const QString kFirm = QStringLiteral("Фирма");

DocumentSettings settingsOfWrite(std::int64_t k) {
    DocumentSettings settings;
    settings.setLine(DocumentSettings::VatRate, QString::number(k) + u'%');
    settings.setLine(DocumentSettings::NoteType,
                     k % 2 ? QStringLiteral("Кредитно известие / Credit note") : QString());
    if (k % 3)
        settings.setHomeCurrencyCode(QStringLiteral("EUR"));
    return settings;
}

void reduceStock(RegisterTable& table, InvoiceRun& run, Dialogs& dialogs) {
    table.first();
    // The article table would fill up after 25 takes; only the stock matters here.
    ClearAll(run.table());
    // Invoices are issued in euro as from 2026; the currency is set while the table is empty.
    run.table().setHomeCurrency(HomeCurrency::euro());
    TakeSteps::takeGoods(table, QString(), run, dialogs);
    // The take only checks: the invoice's number commit sells.
    ComposeDocument(run, QStringLiteral("14.12.2026"), dialogs);
    CommitNumber(run, {}, {}, dialogs);
}

void commitNumber(RegisterTable& table, InvoiceRun& run, Dialogs& dialogs) {
    // The counter as a composition reads it, then the print's commit of the next number.
    table.refresh();
    table.first();
    const QString counter = table.text(kCounter);
    run.startNewDocument(counter);
    run.document().number = DocumentNumber::next(counter, kCounter);
    CommitNumber(run, {}, {}, dialogs);
}

void editInGrid(RegisterTable& table, std::int64_t k) {
    table.first();
    table.edit();
    for (const QString& field : kEditedFields)
        table.setText(field, field + u' ' + QString::number(k));
    table.post();
}

void insertInGrid(RegisterTable& table, std::int64_t k) {
    table.first();
    table.insert();
    table.setText(kFirm, QStringLiteral("Нов %1").arg(k));
    table.post();
}

}  // namespace KillWork
