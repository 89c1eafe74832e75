#pragma once

#include "core/invoice/Amount.h"

#include <QString>
#include <cstdint>
#include <optional>

// An exact decimal number with as many decimals as it was written with: a unit price or a
// quantity as entered, their product, an exchange rate. The line table computes with these and
// rounds to an Amount only where its rules round, so no figure passes through a binary fraction.
class Decimal {
public:
    // Digits a number may carry once leading zeros and trailing fraction zeros are dropped; the
    // product of two such numbers always fits.
    static constexpr int kMaxDigits = 18;

    constexpr Decimal() = default;
    // digits × 10^-decimals.
    static Decimal fromDigits(std::int64_t digits, int decimals);
    static Decimal of(Amount amount);

    // Reads a decimal text of the shape Amount::parse reads. Nothing when it is no number or
    // carries more than kMaxDigits digits or decimals.
    static std::optional<Decimal> parse(const QString& text);
    // As parse(), but throws the conversion error.
    static Decimal read(const QString& text);

    // A number kept as a binary fraction in a stored file, read back as the shortest decimal
    // that gives that fraction; and written so for the files that keep it so.
    static std::optional<Decimal> fromStored(double stored);
    double toStored() const;

    bool isZero() const { return digits_ == 0; }
    // The shortest text: no trailing zeros in the fraction, no point for a whole number.
    QString text() const;

    // The exact product; throws AppError when it is too large to compute with.
    Decimal operator*(Decimal other) const;

    // To ten-thousandths, ties to even, as an amount text with more decimals is read.
    Amount toAmount() const;
    // To the cent by the third decimal: later decimals play no part, halves go away from zero
    // (as RoundToCents rounds a text).
    Amount toCents() const;
    // `dividend` divided by this number, to the cent by the same rule. Throws AppError for zero
    // or when the quotient is too large.
    Amount dividedCents(Amount dividend) const;

    friend bool operator==(const Decimal& a, const Decimal& b) {
        return a.digits_ == b.digits_ && a.decimals_ == b.decimals_;
    }

private:
    __extension__ typedef __int128 Wide;
    Decimal(Wide digits, int decimals);
    Wide digits_ = 0;
    int decimals_ = 0;  // never a trailing zero in the fraction
};
