#pragma once

#include "core/document/InvoiceFacts.h"
#include "core/exports/ElectronicAddress.h"
#include "core/exports/VatCategory.h"
#include "core/invoice/Amount.h"

#include <QDate>
#include <QList>
#include <QString>

struct IssuedDocument;

// What an e-invoice says, read from the typed invoice of an issued document: the parties, the
// dates, the lines and the totals as they were printed. Reading refuses (AppError) a document that
// no conformant e-invoice could carry: no article, a missing name, totals that do not add up, a
// note that cites no invoice, a VAT number that the VAT category requires and the page lacks or
// that is not well formed, a party without a country, a ground that names no supply of the table
// of grounds, a leva document whose second currency is not the euro; for Peppol, a party
// without an electronic address and a document without a buyer reference.
//
// The lev is no longer a currency of e-invoices: a leva document (issued before 2026) is read in
// euro from the euro column printed on it, its lines, VAT and totals as printed there, and its
// leva amounts go into the note.
struct EInvoiceData {
    struct Party {
        QString name;
        QString street;
        QString street2;
        QString country;    // ISO 3166-1 alpha-2
        QString vatNumber;  // with its country prefix: "BG123456789"
        QString companyId;  // the identification number (ЕИК)
        QString email;
        std::optional<ElectronicAddress> endpoint;  // a Peppol invoice's only
    };
    struct Line {
        QString id;
        QString name;
        QString unitCode;
        // The quantity as printed and the unit price as the page keeps it, as decimal texts; the
        // quantity is negative where the page has a negative price: a price is never negative.
        QString quantity;
        QString price;
        Amount amount;
        // The line's figures in the page's other currency column, and its printed price where
        // the e-invoice carries another one.
        QString note;
    };

    // EN 16931 alone, or Peppol BIS Billing 3.0: the standard with the network's rules (an
    // electronic address for both parties, a buyer reference).
    enum class Profile { En16931, Peppol };

    enum class Type { Invoice = 380, DebitNote = 383, CreditNote = 381, Proforma = 325 };

    Profile profile = Profile::En16931;
    Type type = Type::Invoice;
    QString number;
    QDate issueDate;
    QDate taxPointDate;  // invalid when the page has none
    QDate dueDate;       // invalid when the page has none
    QString currency;    // ISO 4217: "EUR", or the page's foreign currency code
    QString note;        // the amounts of the other currency column, as the page shows them

    // Where and when the goods were delivered: given for an intra-Community supply only.
    QDate deliveryDate;
    QString deliveryCountry;

    QString buyerReference;
    QString citedNumber;  // the invoice a credit or debit note corrects
    QDate citedDate;

    Party seller;
    Party buyer;

    // UNCL 4461, from the page's way of payment: "10" cash, "30" credit transfer, "48" card, "1"
    // not defined; empty for none.
    QString paymentMeansCode;
    QString iban;
    QString bic;
    QString paymentTerms;

    VatCategory vat;
    QList<Line> lines;
    Amount net;
    Amount vatAmount;
    Amount payable;

    bool isCreditNote() const { return type == Type::CreditNote; }

    static EInvoiceData read(const IssuedDocument& issued, Profile profile = Profile::En16931);
};

// The ISO 4217 code of a currency mark of the page: the lev's old mark "BGL" is "BGN".
QString IsoCurrency(const QString& mark);

// A VAT number with its country prefix: the page's "123456789" is "BG123456789".
QString VatNumberWithPrefix(const QString& text);

// The UNCL 4461 payment means code of a way of payment: "10" cash, "48" card, "30" transfer,
// "49" direct debit; empty for another way or none.
QString PaymentMeansCode(PaymentWay::Kind way);

// The VAT category of a typed invoice: its rate and its ground.
VatCategory VatCategoryOf(const InvoiceFacts& facts);
