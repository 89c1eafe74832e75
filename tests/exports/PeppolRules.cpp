/*
 * Checks a parsed UBL invoice or credit note against a subset of Peppol rules and returns one
 * message per broken rule, or an empty list when all hold. violations reads the root's element
 * name to pick credit-note or invoice element names. It then checks the header identifiers, the
 * note count, the references and the type code, and hands each party's EndpointID to endpoint.
 * Finally it recomputes every line amount with decimal.
 */
#include "PeppolRules.h"

#include "core/exports/ElectronicAddress.h"

#include <QSet>

namespace {

// A decimal text as a number, for the rule's own arithmetic with its tolerance.
long double decimal(const QString& text) {
    // Trims the text and parses it as a double; text that is not a number, empty included, counts
    // as 0, so a missing quantity or price makes the line's expected amount 0.
    return text.trimmed().toDouble();
}

void endpoint(const XmlNode& root, const char* party, const char* rule, QStringList& out) {
    const XmlNode* id = root.find(QStringLiteral("%1/cac:Party/cbc:EndpointID").arg(party));
    // A missing EndpointID and one holding only blanks give the same message, and the scheme is
    // then not checked.
    if (!id || id->text.trimmed().isEmpty()) {
        out << QStringLiteral("%1: %2 has no electronic address").arg(rule, party);
        return;
    }
    if (!ElectronicAddress::isPeppolScheme(id->attributes.value("schemeID")))
        out << QStringLiteral("PEPPOL-EN16931-CL008: scheme \"%1\" of %2")
                   .arg(id->attributes.value("schemeID"), party);
}

}  // namespace

namespace PeppolRules {

QStringList violations(const XmlNode& root) {
    QStringList out;
    const bool credit = root.name == QStringLiteral("CreditNote");
    if (root.textAt("cbc:CustomizationID") !=
        "urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0")
        out << "PEPPOL-EN16931-R004: customization identifier";
    if (!root.textAt("cbc:ProfileID").startsWith("urn:fdc:peppol.eu:2017:poacc:billing:"))
        out << "PEPPOL-EN16931-R001: business process";
    if (root.all("cbc:Note").size() > 1)
        out << "PEPPOL-EN16931-R002: more than one note";
    // Fires only when both references are blank after trimming; either one alone satisfies R003.
    if (root.textAt("cbc:BuyerReference").trimmed().isEmpty() &&
        root.textAt("cac:OrderReference/cbc:ID").trimmed().isEmpty())
        out << "PEPPOL-EN16931-R003: neither buyer reference nor order reference";
    endpoint(root, "cac:AccountingSupplierParty", "PEPPOL-EN16931-R020", out);
    endpoint(root, "cac:AccountingCustomerParty", "PEPPOL-EN16931-R010", out);
    static const QSet<QString> invoiceTypes{
        "71",  "80",  "82",  "84",  "102", "218", "219", "326", "331", "380", "382", "383", "384",
        "386", "388", "393", "395", "553", "575", "623", "780", "817", "870", "875", "876", "877"};
    static const QSet<QString> creditTypes{"381", "396", "81", "83", "532"};
    // Only the code set matching the root is consulted, so an invoice code such as 380 on a credit
    // note is reported under P0101.
    if (credit ? !creditTypes.contains(root.textAt("cbc:CreditNoteTypeCode"))
               : !invoiceTypes.contains(root.textAt("cbc:InvoiceTypeCode")))
        out << (credit ? "PEPPOL-EN16931-P0101: credit note type code"
                       : "PEPPOL-EN16931-P0100: invoice type code");
    // The line amount is quantity × price / base quantity, within two cents.
    for (const XmlNode* line : root.all(credit ? "cac:CreditNoteLine" : "cac:InvoiceLine")) {
        const long double quantity =
            decimal(line->textAt(credit ? "cbc:CreditedQuantity" : "cbc:InvoicedQuantity"));
        const long double price = decimal(line->textAt("cac:Price/cbc:PriceAmount"));
        const QString base = line->textAt("cac:Price/cbc:BaseQuantity");
        // With no BaseQuantity the price is per unit; a price of 10 with a base of 5 gives 2 per
        // unit.
        const long double perUnit = base.isEmpty() ? price : price / decimal(base);
        const long double amount = decimal(line->textAt("cbc:LineExtensionAmount"));
        const long double difference = amount - quantity * perUnit;
        // Quantity 10 at 50 with an amount of 500.05 differs by 0.05 and is reported; 500.01
        // passes.
        if (difference > 0.02L || difference < -0.02L)
            out << QStringLiteral("PEPPOL-EN16931-R120: line %1: %2 × %3 is not %4")
                       .arg(line->textAt("cbc:ID"),
                            line->textAt(credit ? "cbc:CreditedQuantity" : "cbc:InvoicedQuantity"),
                            line->textAt("cac:Price/cbc:PriceAmount"),
                            line->textAt("cbc:LineExtensionAmount"));
    }
    return out;
}

}  // namespace PeppolRules
