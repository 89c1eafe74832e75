#pragma once

#include <QString>

// The ground a document cites for charging no VAT, with its legal text and the VAT category it
// stands for ("E", "AE", "O", "K", "G"); no ground has neither, and a ground typed that names
// none of the table of grounds has its text and no category.
struct VatGround {
    QString legalText;
    QString category;

    bool isNone() const { return legalText.isEmpty(); }
    bool isUnknown() const { return !isNone() && category.isEmpty(); }

    // The ground of a text chosen or typed: the dotted "no ground" and an empty text are none.
    static VatGround named(const QString& text);

    friend bool operator==(const VatGround&, const VatGround&) = default;
};
