/*
 * Gives every field of the page its placeholder and turns stored field texts into what the page
 * shows. A VAT number gets a "BG" prefix when it starts with a digit, and an amount gets its
 * currency code appended once. `enter` stores a text only after `facts.take` accepts it, and it
 * recomputes `facts.kind` whenever the title or the note kind changes. Until `markAmounts` runs,
 * amounts are shown plain, unless a caller supplies its own codes.
 */
#include "core/document/Document.h"

#include "core/document/DocumentNumber.h"

namespace {

QString dots(int count) {
    return QString(count, u'.');
}

}  // namespace

// A new document therefore prints placeholders, not empty fields. Iterating up to `Count` covers
// each field index once.
Document::Document() {
    for (int i = 0; i < int(DocumentField::Count); ++i)
        texts_[i] = placeholder(DocumentField(i));
}

QString Document::placeholder(DocumentField field) {
    using F = DocumentField;
    // `Count` is not a real field; it falls through to the empty string after the switch.
    switch (field) {
        case F::Title:
            return QStringLiteral("ФАКТУРА / INVOICE");
        case F::PrintMark:
            return QStringLiteral("Оригинал / Original");
        case F::NumberLine:
            return DocumentNumber::numberLine(QStringLiteral("0000000001"),
                                              QStringLiteral("дд.мм.гггг"));
        case F::CustomerName:
        case F::CustomerNameEn:
        case F::CustomerAddress:
        case F::CustomerAddressEn:
        case F::CustomerPerson:
        case F::CustomerPersonEn:
        case F::PaymentWay:
        case F::Bank:
        case F::Iban:
        case F::Bic:
        case F::Recipient:
        case F::RecipientEn:
        case F::Issuer:
        case F::IssuerEn:
            return dots(40);
        case F::CustomerVatNumber:
        case F::CustomerId:
        // An empty note kind is what makes `noteBlock` in ComposeDocument hide the note block.
        case F::NoteKind:
            return QString();
        case F::SupplierName:
        case F::SupplierNameLine2:
            return QStringLiteral("(Фирма)");
        case F::SupplierAddress:
        case F::SupplierAddressLine2:
            return QStringLiteral("(Адреса)");
        case F::SupplierPerson:
        case F::SupplierPersonEn:
            return QStringLiteral("(МОЛ)");
        case F::SupplierVatNumber:
        case F::SupplierId:
            return QStringLiteral("(Идент.Ном.)");
        case F::PlaceOfIssue:
        case F::PlaceOfIssueEn:
            return dots(24);
        case F::NoteReference:
            return QStringLiteral("от дата / from date: , към фактура № / to invoice No: ");
        case F::Words:
        case F::Ground:
        case F::NewVehicle:
            return dots(76);
        case F::TaxEventDate:
        case F::PaymentDate:
            return QStringLiteral("дд.мм.гггг");
        case F::VatCaption:
            return QStringLiteral("Данъчна ставка %\nразмер на данъка\nVAT \nTotal VAT");
        case F::NetHome:
        case F::NetForeign:
        case F::VatHome:
        case F::VatForeign:
        case F::PayableHome:
        case F::PayableForeign:
            return QStringLiteral("0");
        case F::Count:
            break;
    }
    return QString();
}

bool Document::isHomeAmount(DocumentField field) {
    return field == DocumentField::NetHome || field == DocumentField::VatHome ||
           field == DocumentField::PayableHome;
}

bool Document::isForeignAmount(DocumentField field) {
    return field == DocumentField::NetForeign || field == DocumentField::VatForeign ||
           field == DocumentField::PayableForeign;
}

QString Document::shownText(DocumentField field) const {
    // A VAT number shows its prefix whether or not the amounts are marked yet.
    const bool vatNumber =
        field == DocumentField::SupplierVatNumber || field == DocumentField::CustomerVatNumber;
    // A VAT number always goes through the three-argument overload. An amount does too, but only
    // once the amounts are marked; before that, amounts show with no currency.
    return amountsMarked || vatNumber ? shownText(field, homeMark, foreignMark) : text(field);
}

QString Document::shownText(DocumentField field, const QString& homeCode,
                            const QString& foreignCode) const {
    const QString& plain = text(field);
    // A VAT number is printed once, with its country's prefix: a bare Bulgarian number, as the
    // registers have long kept it, gets its "BG" here, whichever side it names.
    if (field == DocumentField::SupplierVatNumber || field == DocumentField::CustomerVatNumber)
        return !plain.isEmpty() && plain[0] >= u'0' && plain[0] <= u'9'
                   ? QStringLiteral("BG") + plain
                   : plain;
    if (!(isHomeAmount(field) || isForeignAmount(field)))
        return plain;
    // Once marks are recorded, they win over the codes passed in, so a caller cannot relabel a
    // marked amount.
    const QString& code = amountsMarked ? (isHomeAmount(field) ? homeMark : foreignMark)
                                        : (isHomeAmount(field) ? homeCode : foreignCode);
    const QString mark = u' ' + code;
    // With plain "120.00" and code "EUR", the result is "120.00 EUR". A text that already contains
    // " EUR" is returned unchanged, so showing the same field again never doubles the mark.
    return plain.contains(mark) ? plain : plain + mark;
}

void Document::markAmounts(const QString& homeCode, const QString& foreignCode) {
    // Only the codes are recorded; the stored texts stay plain, and `shownText` appends the codes
    // when the field is shown.
    amountsMarked = true;
    homeMark = homeCode;
    foreignMark = foreignCode;
}

bool Document::enter(DocumentField field, const QString& text) {
    // When `facts.take` refuses the text, neither the field text nor `facts.kind` changes, and the
    // caller gets false.
    if (!facts.take(field, text))
        return false;
    setText(field, text);
    if (field == DocumentField::Title || field == DocumentField::NoteKind)
        facts.kind = kindShown();
    return true;
}

InvoiceFacts::Kind Document::kindShown() const {
    // When the note block is hidden, the note kind is ignored, so the kind follows the title
    // alone.
    return InvoiceFacts::kindOf(text(DocumentField::Title),
                                noteShown ? text(DocumentField::NoteKind) : QString());
}
