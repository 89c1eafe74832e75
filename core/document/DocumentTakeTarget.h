#pragma once

#include "core/registers/TakeTarget.h"

class Dialogs;
class InvoiceRun;

// Takes the browser's records into the run's document; goods become articles through the run's
// entry.
class DocumentTakeTarget : public TakeTarget {
public:
    DocumentTakeTarget(InvoiceRun& run, Dialogs& dialogs) : run_(run), dialogs_(dialogs) {}

    void take(Registers::Id id, RegisterTable& table, const QString& description) override;
    int rememberedRecord(Registers::Id id) const override;

private:
    InvoiceRun& run_;
    Dialogs& dialogs_;
};
