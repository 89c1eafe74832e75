#pragma once

#include <QString>

// One side of an invoice as it was taken from its register and typed on the page. The own firm
// writes its name and address over two lines where the customer writes them in Bulgarian and in
// English: `nameEn` and `addressEn` hold the second line of the own firm's.
struct InvoiceParty {
    QString name;
    QString nameEn;
    QString address;
    QString addressEn;
    QString person;  // the responsible person (МОЛ)
    QString personEn;
    QString vatNumber;  // as typed: "123456789", "BG123456789", "DE123456789"
    QString id;         // the identification number (ЕИК)
    QString place;      // the own firm's place of issue
    QString placeEn;
    QString signature;  // who signs for the party: the recipient or the issuer
    QString signatureEn;
    // Not printed: taken from the register record for the e-invoice and the mail.
    QString country;            // ISO 3166-1 alpha-2, as the register holds it: "BG", "DE"
    QString email;              // where documents are mailed to
    QString electronicAddress;  // where e-invoices go: "scheme:identifier"; empty for none

    friend bool operator==(const InvoiceParty&, const InvoiceParty&) = default;
};
