#pragma once

#include <QString>
#include <optional>

// Where a party receives e-invoices over the Peppol network: an identifier and the code of its
// scheme in the electronic address scheme list (EAS): "9926" for a Bulgarian VAT number, "9930"
// for a German one, "0088" for a GLN and so on. The network takes no e-mail address ("EM") as
// one: a party that has only an e-mail address has none.
struct ElectronicAddress {
    QString scheme;
    QString identifier;

    // A typed "scheme:identifier" ("9926:BG123456789", "0088:5790000435951"); none for a text
    // of another shape or a scheme the network does not list.
    static std::optional<ElectronicAddress> parse(const QString& typed);

    // The address of a party with no typed one: its VAT number when it is a Bulgarian one;
    // none otherwise. `vatNumber` is well formed or empty.
    static std::optional<ElectronicAddress> implied(const QString& vatNumber);

    // Whether the network lists `scheme` among its electronic address schemes.
    static bool isPeppolScheme(const QString& scheme);
};
