#pragma once

#include "core/document/BankAccount.h"
#include "core/document/DocumentField.h"
#include "core/document/InvoiceArticle.h"
#include "core/document/InvoiceParty.h"
#include "core/document/PaymentWay.h"
#include "core/document/VatGround.h"
#include "core/invoice/Amount.h"
#include "core/invoice/InvoiceTotals.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The invoice beneath its page, as values: what composition computed from the line table and
// the registers, and what was typed on the page since. The page's texts are written from it;
// the record keeps it beside them; the e-invoice, the sales ledger and the listing read it.
struct InvoiceFacts {
    enum class Kind { Invoice, Proforma, CreditNote, DebitNote };

    Kind kind = Kind::Invoice;
    QString number;  // as the counter keeps it: "0000000042"
    QDate issueDate;
    QDate taxEventDate;
    QDate paymentDueDate;
    // The invoice a credit or debit note corrects, as typed on the page.
    QString citedNumber;
    QDate citedDate;

    InvoiceParty seller;
    InvoiceParty buyer;
    // The reference the buyer asks its invoices to quote, taken from its register record.
    QString buyerReference;
    BankAccount bank;
    PaymentWay payment;

    QList<InvoiceArticle> articles;
    // The VAT rate in percent, as the line table charged it.
    Amount vatRate;
    VatGround ground;

    // The currencies as the page marks their amounts ("BGL", "EUR") and the foreign rate.
    QString homeCurrency;
    QString foreignCurrency;
    double exchangeRate = 0;

    InvoiceTotals totals;
    // The first total of a document recovered from an older record that was no amount there,
    // as it stood on the page, and its field; none for every composed document.
    std::optional<QString> unreadableTotal;
    DocumentField unreadableField = DocumentField::NetHome;

    bool copy = false;  // printed as a copy rather than the original

    // The kind of a document whose title is `title` and whose note block shows `noteKind`.
    static Kind kindOf(const QString& title, const QString& noteKind);

    // Takes the typed value of a page field's new text: a date as a date, a total as an amount,
    // a name or an address as the text, a placeholder or a dotted line as nothing. False, with
    // nothing changed, when the field holds a date or an amount and the text is neither; the
    // fields that hold no fact (the words, the captions) take anything.
    bool take(DocumentField field, const QString& text);

    friend bool operator==(const InvoiceFacts&, const InvoiceFacts&) = default;
};
