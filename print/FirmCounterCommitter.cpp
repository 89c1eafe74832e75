/*
 * Carries a document number into the own-firm register through the register browser's first table:
 * the profile opened, the field edited and posted, then the browser closed.
 */
#include "print/FirmCounterCommitter.h"

#include "registers/TForm4.h"

void FirmCounterCommitter::open() {
    browser_.OpenFirmProfile();
}

void FirmCounterCommitter::write(const QString& field, const QString& number) {
    // The field is set and posted on the browser's first table, so it lands on whichever record
    // that table stands on after open(); edit() comes before setText() and post() after it.
    RegisterTable& table = browser_.Table1;
    table.edit();
    table.setText(field, number);
    table.post();
}

void FirmCounterCommitter::close() {
    browser_.close();
}
