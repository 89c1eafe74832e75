#pragma once

#include "registers/RecordTaker.h"

class InvoiceRun;
class LineTableWindow;

// Takes the browser's records into the run's document; goods go through the line table
// screen's entry line, which shows what was taken.
class DocumentTaker : public RecordTaker {
public:
    DocumentTaker(InvoiceRun& run, LineTableWindow& lineTableScreen)
        : run_(run), lineTableScreen_(lineTableScreen) {}

    void take(Registers::Id id, RegisterTable& table, const QString& description) override;
    int rememberedRecord(Registers::Id id) const override;

private:
    InvoiceRun& run_;
    LineTableWindow& lineTableScreen_;
};
