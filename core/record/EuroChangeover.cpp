/*
 * Stops a document whose sums are in leva from being issued once its date reaches the euro's day,
 * after offering to make the euro the start folder's home currency; on yes it changes and saves
 * the run's settings and sets the line table to follow.
 */
#include "core/record/EuroChangeover.h"

#include "core/document/InvoiceRun.h"
#include "core/invoice/HomeCurrency.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/record/IssuedDocumentFacts.h"

void RefuseLevaAfterTheEuro(InvoiceRun& run, Dialogs& dialogs) {
    const Document& d = run.document();
    // The document's own currency mark decides; without one, the line table's home currency does.
    const QString home = d.homeMark.isEmpty() ? run.table().homeCurrency.code : d.homeMark;
    if (home == HomeCurrency::euro().code)
        return;
    const QDate issued = IssuedDocumentFacts::issueDate(d);
    // A document without a valid issue date passes, as does one dated before the euro's day.
    if (!issued.isValid() || issued < kEuroDay)
        return;
    const QString date = issued.toString(QStringLiteral("dd.MM.yyyy"));
    const bool switchFolder = dialogs.question(
        QStringLiteral("Документът е с дата %1, а сумите му са в лева. От 1 януари 2026 г. "
                       "валутата на България е еврото и документите се издават в евро, затова "
                       "този документ няма да бъде издаден.\n\nДа бъде ли еврото основната валута "
                       "на началната папка (петият ред на настройките), така че следващите "
                       "документи да се съставят в евро?")
            .arg(date));
    // Both answers end in AppError, so this document is never issued; yes only saves the euro for
    // the next one.
    if (switchFolder) {
        run.settings().setHomeCurrencyCode(HomeCurrency::euro().code);
        run.settings().save(run.startDirectory());
        // The line table's currency follows at once, or when the table is cleared.
        run.table().setHomeCurrencyOnceEmpty(HomeCurrency::euro());
        throw AppError(
            QStringLiteral("Документът не е издаден. Основната валута на началната "
                           "папка вече е еврото: изчистете таблицата, въведете "
                           "артикулите в евро и съставете документа отново."));
    }
    throw AppError(QStringLiteral("Документът не е издаден: документ с дата %1 не може да бъде в "
                                  "лева.")
                       .arg(date));
}
