/*
 * Turns one issued document into UBL 2.1 XML. UblInvoiceXml reads the document into EInvoiceData
 * for the chosen profile. UblWriter then writes an Invoice root, or a CreditNote root for a credit
 * note, followed by the header, parties, payment, one tax breakdown, the totals and the lines.
 * Texts pass through XmlText, which replaces characters XML cannot hold with spaces, so the length
 * is unchanged. The writer fills the caller's QByteArray directly and throws AppError when the
 * stream reports an error.
 */
#include "core/exports/UblInvoice.h"

#include "core/exports/EInvoiceData.h"
#include "core/platform/AppError.h"
#include "core/record/IssuedDocument.h"

#include <QXmlStreamWriter>

namespace {

// Aggregates go under the cac prefix and basic elements under cbc; the root's own namespace
// becomes the default.
const QString kCac =
    QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");
const QString kCbc =
    QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");
const QString kInvoice = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
const QString kCreditNote =
    QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2");

QString isoDate(const QDate& date) {
    return date.toString(Qt::ISODate);
}

}  // namespace

QString XmlText(const QString& text) {
    QString safe = text;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const char16_t c = safe[i].unicode();
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        const bool surrogate = QChar::isSurrogate(c);
        const bool paired = QChar::isHighSurrogate(c) && i + 1 < safe.size() &&
                            QChar::isLowSurrogate(safe[i + 1].unicode());
        // A high surrogate followed by a low one is a valid pair, so both units are stepped over
        // and kept.
        if (paired) {
            ++i;
            continue;
        }
        if (control || surrogate || c == 0xFFFE || c == 0xFFFF)
            safe[i] = u' ';
    }
    return safe;
}

namespace {

// Writes the elements in the order the UBL 2.1 schema's sequences prescribe; every helper below
// writes one aggregate in its own order.
class UblWriter {
public:
    // The writer holds references to data and out, so both must outlive it; UblInvoiceXml keeps
    // both as locals.
    UblWriter(const EInvoiceData& data, QByteArray& out) : d_(data), x_(&out) {
        x_.setAutoFormatting(true);
        x_.setAutoFormattingIndent(2);
    }

    void write() {
        const bool credit = d_.isCreditNote();
        const QString root = credit ? kCreditNote : kInvoice;
        x_.writeStartDocument();
        x_.writeDefaultNamespace(root);
        x_.writeNamespace(kCac, QStringLiteral("cac"));
        x_.writeNamespace(kCbc, QStringLiteral("cbc"));
        x_.writeStartElement(root,
                             credit ? QStringLiteral("CreditNote") : QStringLiteral("Invoice"));

        const bool peppol = d_.profile == EInvoiceData::Profile::Peppol;
        // The Peppol profile adds the Peppol billing specification to the EN 16931 identifier and
        // writes a ProfileID.
        basic("CustomizationID", peppol ? QStringLiteral("urn:cen.eu:en16931:2017#compliant#"
                                                         "urn:fdc:peppol.eu:2017:poacc:billing:3.0")
                                        : QStringLiteral("urn:cen.eu:en16931:2017"));
        if (peppol)
            basic("ProfileID", QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"));
        basic("ID", d_.number);
        basic("IssueDate", isoDate(d_.issueDate));
        // The two schemas order the header differently: a credit note puts TaxPointDate before its
        // type code, an invoice puts it after Note. A credit note's due date goes under
        // PaymentMeans.
        if (credit) {
            if (d_.taxPointDate.isValid())
                basic("TaxPointDate", isoDate(d_.taxPointDate));
            // The type code is the enum's integer value.
            basic("CreditNoteTypeCode", QString::number(int(d_.type)));
            if (!d_.note.isEmpty())
                basic("Note", d_.note);
        } else {
            if (d_.dueDate.isValid())
                basic("DueDate", isoDate(d_.dueDate));
            basic("InvoiceTypeCode", QString::number(int(d_.type)));
            if (!d_.note.isEmpty())
                basic("Note", d_.note);
            if (d_.taxPointDate.isValid())
                basic("TaxPointDate", isoDate(d_.taxPointDate));
        }
        basic("DocumentCurrencyCode", d_.currency);
        if (!d_.buyerReference.isEmpty())
            basic("BuyerReference", d_.buyerReference);
        billingReference();
        partyBlock("AccountingSupplierParty", d_.seller);
        partyBlock("AccountingCustomerParty", d_.buyer);
        delivery();
        paymentMeans();
        if (!d_.paymentTerms.isEmpty()) {
            x_.writeStartElement(kCac, QStringLiteral("PaymentTerms"));
            basic("Note", d_.paymentTerms);
            x_.writeEndElement();
        }
        taxTotal();
        monetaryTotal();
        for (const EInvoiceData::Line& line : d_.lines)
            lineBlock(line);
        x_.writeEndElement();
        x_.writeEndDocument();
        // The error is checked once, after the whole document is written.
        if (x_.hasError())
            throw AppError(QStringLiteral("Е-фактурата на документ № %1 не може да бъде записана.")
                               .arg(d_.number));
    }

private:
    void basic(const char* name, const QString& text) {
        // Element names are ASCII literals; each text is sanitised before writing.
        x_.writeTextElement(kCbc, QLatin1String(name), XmlText(text));
    }

    void delivery() {
        // Without a valid delivery date the whole block is left out, country included.
        if (!d_.deliveryDate.isValid())
            return;
        x_.writeStartElement(kCac, QStringLiteral("Delivery"));
        basic("ActualDeliveryDate", isoDate(d_.deliveryDate));
        x_.writeStartElement(kCac, QStringLiteral("DeliveryLocation"));
        x_.writeStartElement(kCac, QStringLiteral("Address"));
        x_.writeStartElement(kCac, QStringLiteral("Country"));
        basic("IdentificationCode", d_.deliveryCountry);
        x_.writeEndElement();
        x_.writeEndElement();
        x_.writeEndElement();
        x_.writeEndElement();
    }

    void amount(const char* name, const Amount& value) {
        x_.writeStartElement(kCbc, QLatin1String(name));
        // Every amount carries the document's currency; textCents gives its two-decimal text.
        x_.writeAttribute(QStringLiteral("currencyID"), d_.currency);
        x_.writeCharacters(value.textCents());
        x_.writeEndElement();
    }

    void billingReference() {
        if (d_.citedNumber.isEmpty())
            return;
        x_.writeStartElement(kCac, QStringLiteral("BillingReference"));
        x_.writeStartElement(kCac, QStringLiteral("InvoiceDocumentReference"));
        basic("ID", d_.citedNumber);
        if (d_.citedDate.isValid())
            basic("IssueDate", isoDate(d_.citedDate));
        x_.writeEndElement();
        x_.writeEndElement();
    }

    void partyBlock(const char* role, const EInvoiceData::Party& p) {
        x_.writeStartElement(kCac, QLatin1String(role));
        x_.writeStartElement(kCac, QStringLiteral("Party"));
        // Order inside Party: EndpointID, address, tax scheme, legal entity, contact. The country
        // code is always written, even when empty.
        if (p.endpoint) {
            x_.writeStartElement(kCbc, QStringLiteral("EndpointID"));
            x_.writeAttribute(QStringLiteral("schemeID"), p.endpoint->scheme);
            x_.writeCharacters(XmlText(p.endpoint->identifier));
            x_.writeEndElement();
        }

        x_.writeStartElement(kCac, QStringLiteral("PostalAddress"));
        if (!p.street.isEmpty())
            basic("StreetName", p.street);
        if (!p.street2.isEmpty())
            basic("AdditionalStreetName", p.street2);
        x_.writeStartElement(kCac, QStringLiteral("Country"));
        basic("IdentificationCode", p.country);
        x_.writeEndElement();
        x_.writeEndElement();

        // PartyTaxScheme appears only when the party has a VAT number.
        if (!p.vatNumber.isEmpty()) {
            x_.writeStartElement(kCac, QStringLiteral("PartyTaxScheme"));
            basic("CompanyID", p.vatNumber);
            taxScheme();
            x_.writeEndElement();
        }

        x_.writeStartElement(kCac, QStringLiteral("PartyLegalEntity"));
        basic("RegistrationName", p.name);
        if (!p.companyId.isEmpty())
            basic("CompanyID", p.companyId);
        x_.writeEndElement();

        if (!p.email.isEmpty()) {
            x_.writeStartElement(kCac, QStringLiteral("Contact"));
            basic("ElectronicMail", p.email);
            x_.writeEndElement();
        }

        x_.writeEndElement();
        x_.writeEndElement();
    }

    void taxScheme() {
        x_.writeStartElement(kCac, QStringLiteral("TaxScheme"));
        basic("ID", QStringLiteral("VAT"));
        x_.writeEndElement();
    }

    void paymentMeans() {
        // Without a means code the whole block is left out, the IBAN included. A BIC is written
        // only inside an IBAN account.
        if (d_.paymentMeansCode.isEmpty())
            return;
        x_.writeStartElement(kCac, QStringLiteral("PaymentMeans"));
        basic("PaymentMeansCode", d_.paymentMeansCode);
        if (d_.isCreditNote() && d_.dueDate.isValid())
            basic("PaymentDueDate", isoDate(d_.dueDate));
        if (!d_.iban.isEmpty()) {
            x_.writeStartElement(kCac, QStringLiteral("PayeeFinancialAccount"));
            basic("ID", d_.iban);
            if (!d_.bic.isEmpty()) {
                x_.writeStartElement(kCac, QStringLiteral("FinancialInstitutionBranch"));
                basic("ID", d_.bic);
                x_.writeEndElement();
            }
            x_.writeEndElement();
        }
        x_.writeEndElement();
    }

    // The category's ID, rate and reason; `withReason` for the breakdown only, since a line's
    // category carries no reason.
    void category(const char* name, bool withReason) {
        x_.writeStartElement(kCac, QLatin1String(name));
        // Lines and the breakdown all use the document's single category d_.vat.
        basic("ID", d_.vat.code());
        if (d_.vat.percent)
            basic("Percent", QString::number(*d_.vat.percent));
        if (withReason && !d_.vat.reasonCode.isEmpty())
            basic("TaxExemptionReasonCode", d_.vat.reasonCode);
        if (withReason && !d_.vat.reasonText.isEmpty())
            basic("TaxExemptionReason", d_.vat.reasonText);
        taxScheme();
        x_.writeEndElement();
    }

    void taxTotal() {
        x_.writeStartElement(kCac, QStringLiteral("TaxTotal"));
        amount("TaxAmount", d_.vatAmount);
        // One subtotal carries the whole net and VAT, so the document-level TaxAmount equals the
        // subtotal's.
        x_.writeStartElement(kCac, QStringLiteral("TaxSubtotal"));
        amount("TaxableAmount", d_.net);
        amount("TaxAmount", d_.vatAmount);
        category("TaxCategory", true);
        x_.writeEndElement();
        x_.writeEndElement();
    }

    void monetaryTotal() {
        x_.writeStartElement(kCac, QStringLiteral("LegalMonetaryTotal"));
        // No allowances or prepayments are written: net 100.00 and payable 120.00 give 100.00,
        // 100.00, 120.00, 120.00.
        amount("LineExtensionAmount", d_.net);
        amount("TaxExclusiveAmount", d_.net);
        amount("TaxInclusiveAmount", d_.payable);
        amount("PayableAmount", d_.payable);
        x_.writeEndElement();
    }

    void lineBlock(const EInvoiceData::Line& line) {
        const bool credit = d_.isCreditNote();
        x_.writeStartElement(
            kCac, credit ? QStringLiteral("CreditNoteLine") : QStringLiteral("InvoiceLine"));
        basic("ID", line.id);
        if (!line.note.isEmpty())
            basic("Note", line.note);
        x_.writeStartElement(
            kCbc, credit ? QStringLiteral("CreditedQuantity") : QStringLiteral("InvoicedQuantity"));
        x_.writeAttribute(QStringLiteral("unitCode"), XmlText(line.unitCode));
        // Quantity and price are written as the text EInvoiceData holds, without XmlText; the unit
        // code does pass through it.
        x_.writeCharacters(line.quantity);
        x_.writeEndElement();
        amount("LineExtensionAmount", line.amount);

        x_.writeStartElement(kCac, QStringLiteral("Item"));
        basic("Name", line.name);
        category("ClassifiedTaxCategory", false);
        x_.writeEndElement();

        x_.writeStartElement(kCac, QStringLiteral("Price"));
        x_.writeStartElement(kCbc, QStringLiteral("PriceAmount"));
        x_.writeAttribute(QStringLiteral("currencyID"), d_.currency);
        x_.writeCharacters(line.price);
        x_.writeEndElement();
        x_.writeEndElement();

        x_.writeEndElement();
    }

    const EInvoiceData& d_;
    QXmlStreamWriter x_;
};

}  // namespace

QByteArray UblInvoiceXml(const IssuedDocument& issued, EInvoiceData::Profile profile) {
    const EInvoiceData data = EInvoiceData::read(issued, profile);
    QByteArray out;
    // AppError from write propagates, and then no bytes are returned.
    UblWriter(data, out).write();
    return out;
}
