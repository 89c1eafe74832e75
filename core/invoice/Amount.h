#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A money amount or quantity held exactly, in ten-thousandths. This is the one place where
// amount texts are read and written: "." separates the decimals, there are no thousands
// separators, and the system locale never takes part.
class Amount {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Amount() = default;
    static constexpr Amount fromTenThousandths(std::int64_t units) { return Amount(units); }

    // Reads a decimal text: optional spaces around, an optional sign, digits with at most one
    // ".". Decimals past the fourth are rounded to the nearest, ties to even. Nothing when the
    // text is not a decimal number or does not fit.
    static std::optional<Amount> parse(const QString& text);
    // As parse(), but throws the conversion error.
    static Amount read(const QString& text);

    std::int64_t tenThousandths() const { return units_; }
    double toDouble() const { return double(units_) / kScale; }
    bool isNegative() const { return units_ < 0; }

    // The shortest text: no trailing zeros in the fraction, no point for a whole amount.
    QString text() const;
    // Exactly two decimals, the fraction past the second decimal dropped toward zero.
    QString textCents() const;

    // Sums and differences; they throw AppError when the result does not fit.
    Amount operator+(Amount other) const;
    Amount operator-(Amount other) const;
    Amount& operator+=(Amount other) { return *this = *this + other; }

    // The exact decimal text of the amount times factor/10^decimals, shortest form.
    QString timesExactText(std::int64_t factor, int decimals) const;

    // The amount times ratio/10000, truncated toward zero past the fourth decimal.
    Amount timesTruncated(std::int64_t ratioTenThousandths) const;

    friend bool operator==(Amount, Amount) = default;
    friend auto operator<=>(Amount, Amount) = default;

private:
    constexpr explicit Amount(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};
