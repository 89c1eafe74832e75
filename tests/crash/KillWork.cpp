#include "KillWork.h"

#include "invoice/Amount.h"
#include "registers/RegisterTable.h"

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

void reduceStock(RegisterTable& table) {
    table.first();
    const Amount stock = Amount::read(table.text(kQuantity));
    table.setText(kQuantity, (stock - Amount::read(kStep)).text());
    table.post();
}

void commitNumber(RegisterTable& table) {
    table.first();
    const qint64 n = table.text(kCounter).toLongLong() + 1;
    table.edit();
    table.setText(kCounter, QString::number(n).rightJustified(10, u'0'));
    table.post();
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
