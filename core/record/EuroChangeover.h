#pragma once

#include <QDate>

class Dialogs;
class InvoiceRun;

// The day the euro replaced the lev as Bulgaria's currency: documents dated from then on are
// issued in euro.
inline const QDate kEuroDay(2026, 1, 1);

// Refuses (AppError, nothing written to the record) to issue a document in leva dated on or
// after the euro's day. Before refusing it asks through `dialogs` whether the start folder
// should keep the euro as its home currency from now on; "yes" writes that choice into the
// settings file, so the next document is made in euro. A leva document dated before the euro's
// day, or a euro document, passes.
void RefuseLevaAfterTheEuro(InvoiceRun& run, Dialogs& dialogs);
