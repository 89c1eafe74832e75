#pragma once

#include "print/PrintablePage.h"

class TForm4;

// Commits the document number through the register browser, as a person would: the own-firm
// register opened on the firm taken last, the counter field set, the record posted.
class FirmCounterCommitter : public NumberCommitter {
public:
    explicit FirmCounterCommitter(TForm4& browser) : browser_(browser) {}

    void open() override;
    void write(const QString& field, const QString& number) override;
    void close() override;

private:
    TForm4& browser_;
};
