/*
 * Hands each take to TakeRecord with the run and the dialogs, and reports the firm and bank record
 * numbers the run remembers.
 */
#include "core/document/DocumentTakeTarget.h"

#include "core/document/InvoiceRun.h"
#include "core/document/TakeRecord.h"

void DocumentTakeTarget::take(Registers::Id id, RegisterTable& table, const QString& description) {
    TakeRecord(id, table, description, run_, dialogs_);
}

int DocumentTakeTarget::rememberedRecord(Registers::Id id) const {
    // Registers other than the firm and the bank give 0.
    switch (id) {
        case Registers::Id::FirmProfile:
            return run_.firmRecNo;
        case Registers::Id::BankDetails:
            return run_.bankRecNo;
        default:
            return 0;
    }
}
