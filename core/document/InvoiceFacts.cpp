/*
 * Turns a field's page text into the typed values of InvoiceFacts. take() routes party, seller and
 * bank texts through textOf(), the six totals through totalOf(), and reads dates, the number line,
 * the note reference, the payment way, the ground and the copy mark with their own rules; other
 * fields are accepted and change nothing. filled() makes a placeholder or a text of dots count as
 * unfilled, and kindOf() names the kind from the title and the note kind.
 */
#include "core/document/InvoiceFacts.h"

#include "core/document/Document.h"
#include "core/document/DocumentNumber.h"
#include "core/document/ShortDate.h"
#include "core/invoice/DocumentChoices.h"

namespace {

using F = DocumentField;

// A field holds data when it has text other than its placeholder and other than dots.
QString filled(DocumentField field, const QString& given) {
    const QString text = given.trimmed();
    // A text of dots only, "....", counts as unfilled; "14.03.2007" does not, since it has digits.
    if (text.isEmpty() || text == Document::placeholder(field).trimmed() ||
        text.count(u'.') == text.size())
        return QString();
    return text;
}

// A date field's date: none for an unfilled field (its "дд.мм.гггг" placeholder among them),
// nothing at all for a text that is no date.
std::optional<QDate> dateOf(DocumentField field, const QString& text) {
    // An unfilled field gives an empty QDate, which take() accepts; a filled text that
    // ShortDate::read cannot read gives none, which take() refuses.
    const QString date = filled(field, text);
    if (date.isEmpty())
        return QDate();
    return ShortDate::read(date);
}

// The text after `mark` up to `end` (or to the end of the line); empty without the mark.
QString after(const QString& line, const QString& mark, const QString& end = {}) {
    // after("от дата / from date: 01.03.2007, към …", "date:", ",") gives "01.03.2007"; without
    // `end`, the rest of the text is taken.
    const qsizetype at = line.indexOf(mark);
    if (at < 0)
        return QString();
    const qsizetype from = at + mark.size();
    const qsizetype to = end.isEmpty() ? -1 : line.indexOf(end, from);
    return (to < 0 ? line.mid(from) : line.mid(from, to - from)).trimmed();
}

// A pointer to the total a field types; fields that are not one of the six totals, VatCaption
// among them, give nullptr.
Amount* totalOf(InvoiceTotals& t, DocumentField field) {
    switch (field) {
        case F::NetHome:
            return &t.netHome;
        case F::VatHome:
            return &t.vatHome;
        case F::PayableHome:
            return &t.payableHome;
        case F::NetForeign:
            return &t.netForeign;
        case F::VatForeign:
            return &t.vatForeign;
        case F::PayableForeign:
            return &t.payableForeign;
        default:
            return nullptr;
    }
}

// A pointer to the buyer's, seller's or bank's text a field types; other fields give nullptr.
QString* textOf(InvoiceFacts& f, DocumentField field) {
    switch (field) {
        case F::CustomerName:
            return &f.buyer.name;
        case F::CustomerNameEn:
            return &f.buyer.nameEn;
        case F::CustomerAddress:
            return &f.buyer.address;
        case F::CustomerAddressEn:
            return &f.buyer.addressEn;
        case F::CustomerPerson:
            return &f.buyer.person;
        case F::CustomerPersonEn:
            return &f.buyer.personEn;
        case F::CustomerVatNumber:
            return &f.buyer.vatNumber;
        case F::CustomerId:
            return &f.buyer.id;
        case F::Recipient:
            return &f.buyer.signature;
        case F::RecipientEn:
            return &f.buyer.signatureEn;
        case F::SupplierName:
            return &f.seller.name;
        case F::SupplierNameLine2:
            return &f.seller.nameEn;
        case F::SupplierAddress:
            return &f.seller.address;
        case F::SupplierAddressLine2:
            return &f.seller.addressEn;
        case F::SupplierPerson:
            return &f.seller.person;
        case F::SupplierPersonEn:
            return &f.seller.personEn;
        case F::SupplierVatNumber:
            return &f.seller.vatNumber;
        case F::SupplierId:
            return &f.seller.id;
        case F::PlaceOfIssue:
            return &f.seller.place;
        case F::PlaceOfIssueEn:
            return &f.seller.placeEn;
        case F::Issuer:
            return &f.seller.signature;
        case F::IssuerEn:
            return &f.seller.signatureEn;
        case F::Bank:
            return &f.bank.bank;
        case F::Iban:
            return &f.bank.iban;
        case F::Bic:
            return &f.bank.bic;
        default:
            return nullptr;
    }
}

}  // namespace

InvoiceFacts::Kind InvoiceFacts::kindOf(const QString& title, const QString& noteKind) {
    // The proforma title wins over any note kind; without either, the kind is Invoice.
    if (title == DocumentChoices::kProforma)
        return Kind::Proforma;
    if (noteKind == DocumentChoices::kCreditNote)
        return Kind::CreditNote;
    if (noteKind == DocumentChoices::kDebitNote)
        return Kind::DebitNote;
    return Kind::Invoice;
}

bool InvoiceFacts::take(DocumentField field, const QString& text) {
    // Text fields accept any text, storing it unfilled when it is a placeholder or dots.
    if (QString* typed = textOf(*this, field)) {
        *typed = filled(field, text);
        return true;
    }
    if (Amount* total = totalOf(totals, field)) {
        const std::optional<Amount> amount = Amount::parse(text);
        // A total whose text Amount::parse refuses is left as it was.
        if (!amount)
            return false;
        *total = *amount;
        return true;
    }
    switch (field) {
        case F::TaxEventDate:
        case F::PaymentDate: {
            const std::optional<QDate> date = dateOf(field, text);
            if (!date)
                return false;
            (field == F::TaxEventDate ? taxEventDate : paymentDueDate) = *date;
            return true;
        }
        case F::NumberLine: {
            // The middle mark is trimmed so it matches without its spaces; "№ 0000000042 /
            // Дата(Date): 14.03.2007" gives 14.03.2007, while the number itself is not taken here.
            const std::optional<QDate> date =
                dateOf(F::TaxEventDate, after(text, DocumentNumber::kNumberLineMiddle.trimmed()));
            if (!date)
                return false;
            issueDate = *date;
            return true;
        }
        case F::NoteReference: {
            // "от дата / from date: 01.03.2007, към фактура № / to invoice No: 0000000041"
            const std::optional<QDate> date =
                dateOf(F::TaxEventDate, after(text, QStringLiteral("date:"), QStringLiteral(",")));
            if (!date)
                return false;
            citedDate = *date;
            citedNumber = after(text, QStringLiteral("No:"));
            return true;
        }
        case F::PaymentWay:
            payment = PaymentWay::typed(filled(field, text));
            return true;
        case F::Ground:
            // The ground is named from the text as it stands, without filled().
            ground = VatGround::named(text);
            return true;
        case F::PrintMark:
            // Any other text, or none, marks the document as not a copy.
            copy = text.startsWith(QStringLiteral("Копие"));
            return true;
        // Title, note kind, words, new vehicle, the VAT caption and the like have no typed value
        // here; they are accepted and change nothing.
        default:
            return true;
    }
}
