#pragma once

#include <QString>

// The way of payment: what the page says, as typed, and the way it names.
struct PaymentWay {
    enum class Kind { None, Cash, Card, Transfer, DirectDebit, Other };

    Kind kind = Kind::None;
    QString text;  // as typed; empty when the page leaves it open

    // The way a typed text names, by a word it holds ("в брой", "карта", "по банков път",
    // "превод", "директен дебит"): Other for a text that names none, None for no text.
    static PaymentWay typed(const QString& text);

    friend bool operator==(const PaymentWay&, const PaymentWay&) = default;
};
