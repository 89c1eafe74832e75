/*
 * Runs TakeRecord on a local copy of the line table screen's entry and hands that copy back to the
 * screen afterwards; rememberedRecord reports the run's stored firm and bank record numbers.
 */
#include "app/DocumentTaker.h"

#include "document/InvoiceRun.h"
#include "document/TakeRecord.h"
#include "invoice/LineTableWindow.h"
#include "platform/Dialogs.h"

void DocumentTaker::take(Registers::Id id, RegisterTable& table, const QString& description) {
    ArticleEntry entry = lineTableScreen_.entry();
    try {
        TakeRecord(id, table, description, run_, entry, Dialogs::current());
    } catch (...) {
        // The entry goes back to the screen before rethrowing, so the screen matches the entry
        // even when the take fails.
        lineTableScreen_.setEntry(entry);
        throw;
    }
    lineTableScreen_.setEntry(entry);
}

int DocumentTaker::rememberedRecord(Registers::Id id) const {
    switch (id) {
        case Registers::Id::FirmProfile:
            return run_.firmRecNo;
        case Registers::Id::BankDetails:
            return run_.bankRecNo;
        default:
            return 0;
    }
}
