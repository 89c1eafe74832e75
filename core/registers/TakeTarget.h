#pragma once

#include "core/registers/Registers.h"

#include <QString>

class RegisterTable;

// Where the browser's "Добави" sends the current record, and which record a register opens on.
// The program gives the browser one that takes records into the document being made.
class TakeTarget {
public:
    virtual ~TakeTarget();

    // Takes the current record of `table`, the open register `id`. `description` is the goods'
    // description as the browser shows it.
    virtual void take(Registers::Id id, RegisterTable& table, const QString& description) = 0;
    // The record number the register opens on: the own firm and the bank record taken last;
    // 0 for the first record.
    virtual int rememberedRecord(Registers::Id id) const = 0;
};
