/*
 * Asks for the VAT rate until SetVatRate accepts an answer, showing each refusal's reason and
 * offering the refused text again; Cancel falls back to the offered text, else to the table's
 * rate.
 */
#include "core/invoice/VatRateQuestion.h"

#include "core/invoice/LineTable.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"

namespace {

// Turns the AppError thrown by SetVatRate into false, copying its message into `refusal` when a
// place for it is given.
bool trySetVatRate(LineTable& table, const QString& text, QString* refusal) {
    try {
        SetVatRate(table, text);
        return true;
    } catch (const AppError& e) {
        if (refusal)
            *refusal = e.message();
        return false;
    }
}

}  // namespace

QString AskVatRate(LineTable& table, const QString& offered, Dialogs& dialogs) {
    QString preset = offered;
    for (;;) {
        const std::optional<QString> answer =
            dialogs.input(QString(), QStringLiteral("ДДС"), preset);
        if (!answer) {
            if (trySetVatRate(table, offered, nullptr))
                return offered;
            return table.vatRateText + u'%';
        }
        QString refusal;
        if (trySetVatRate(table, *answer, &refusal))
            return *answer;
        dialogs.message(refusal);
        preset = *answer;
    }
}
