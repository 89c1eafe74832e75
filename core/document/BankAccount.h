#pragma once

#include <QString>

// The own firm's bank details as the page prints them.
struct BankAccount {
    QString bank;
    QString iban;  // as typed, spaces kept
    QString bic;

    friend bool operator==(const BankAccount&, const BankAccount&) = default;
};
