#pragma once

#include <QString>

// The ground a document cites for charging no VAT, with its legal text and the VAT category it
// stands for ("E", "AE", "O", "K", "G"); no ground has neither.
struct VatGround {
    QString legalText;
    QString category;

    bool isNone() const { return legalText.isEmpty(); }

    // The ground of a text chosen or typed: the dotted "no ground" and an empty text are none.
    static VatGround named(const QString& text);

    friend bool operator==(const VatGround&, const VatGround&) = default;
};
