#pragma once

#include <QString>
#include <optional>

// How a document's VAT is classed for an e-invoice and for the sales ledger: the category code
// of the standard's VAT category list, the rate the amounts were computed with, and for a
// document without VAT the reason, taken from the ground printed on it.
struct VatCategory {
    enum class Kind {
        Standard,
        ZeroRated,
        Exempt,
        ReverseCharge,
        NotSubject,
        IntraCommunity,
        Export
    };

    Kind kind = Kind::Standard;
    // The whole percent the line table computed the VAT with; none for "not subject to VAT".
    std::optional<int> percent;
    QString reasonText;  // the ground as printed; empty where no reason is given
    QString reasonCode;  // the exemption reason code where the ground has one
    // The ground rests on the buyer's VAT registration in another member state.
    bool buyerVatNumberRequired = false;
    // The ground names nothing of the table of grounds: the document is classed as exempt for
    // the ledger, and no e-invoice can say what it is.
    bool groundUnknown = false;

    // "S", "Z", "E", "AE", "O", "K", "G".
    QString code() const;

    // The category of a document from its VAT rate text ("20", "20%", "7.5") and its ground.
    // A rate above zero charges VAT whatever the ground says; at zero, the ground decides (its
    // category in the table of grounds; a ground the table does not hold is exempt and
    // groundUnknown), and no ground at all is a zero-rated supply.
    static VatCategory of(const QString& vatRateText, const QString& ground);
};
