/*
 * Issues a composed document's number against the own firm's counter for its document type. The
 * stored counter is compared in the update callback: a number at or below it is refused with
 * AppError, otherwise the number becomes the new counter value. The run then marks its number
 * issued, so later calls return at once.
 */
#include "print/NumberCommit.h"

#include "document/ComposeDocument.h"
#include "document/DocumentNumber.h"
#include "document/InvoiceRun.h"
#include "platform/AppError.h"
#include "registers/RegisterTable.h"
#include "registers/Registers.h"

namespace {

// A counter's value; an empty or unreadable counter counts as none issued.
qulonglong counterValue(const QString& text) {
    bool ok = false;
    // Whitespace is trimmed first: " 17 " gives 17, while "" or "abc" gives 0.
    const qulonglong value = text.trimmed().toULongLong(&ok);
    return ok ? value : 0;
}

}  // namespace

void CommitNumber(InvoiceRun& run) {
    if (run.numberIssued)
        return;
    const QString number = DocumentNumber::normalised(run.document().number);
    // The normalised number is compared as an unsigned integer with the stored counter.
    const qulonglong wanted = number.toULongLong();
    const QString field = CounterField(run.documentType());

    RegisterTable firms;
    firms.open(run.registerFolder(), Registers::info(Registers::Id::FirmProfile).fileName);
    firms.setRecNo(run.firmRecNo);
    // The callback's return value replaces the field; a throw from it leaves the counter as
    // stored. With a stored 41 and a wanted 42, "42" is written; with a stored 42, it is refused.
    firms.updateCurrent(field, [&](const QString& stored) {
        // The counter holds the last number issued: every number up to it belongs to a
        // document already printed.
        if (counterValue(stored) >= wanted) {
            // A stored value that differs from run.counterRead means the counter moved since the
            // run read it, and the message says so.
            const QString when = stored == run.counterRead
                                     ? QString()
                                     : QStringLiteral(" междувременно, от друго работно място");
            throw AppError(QStringLiteral("Номер %1 вече е издаден%2 (последният издаден номер е "
                                          "%3). Документът не е отпечатан. Съставете го отново "
                                          "(\"Към фактурата\"), за да получи свободен номер.")
                               .arg(number, when, stored));
        }
        return number;
    });
    run.document().number = number;
    run.numberIssued = true;
}
