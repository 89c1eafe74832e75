/*
 * Checks a UBL invoice or credit note, already parsed into an XmlNode tree, against two sets of
 * rules and returns each breach as one line of text. orderViolations walks the tree and compares
 * each element's children with the child sequence of its schema type, held in a static table,
 * reporting names that are unknown or out of order. businessRuleViolations runs a Checker over the
 * root; its steps all append "rule: detail" messages to one shared list, and the step that reads
 * the document currency must run before the one that checks every amount against it. An empty list
 * from either function means nothing was found.
 */
#include "UblRules.h"

#include "core/invoice/Amount.h"

#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace {

// Splits a space-separated list of names; empty parts are skipped, so the spaces that end each
// concatenated literal piece in the table below never yield an empty name.
QStringList seq(const char* names) {
    return QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts);
}

// The sequences of the UBL 2.1 schema for the aggregates an e-invoice of ours can hold.
const QHash<QString, QStringList>& sequences() {
    // Built once, on the first call, and shared by every later check; the key is the element name
    // the schema type is looked up by, the value its children in the order the schema allows them.
    static const QHash<QString, QStringList> s{
        {QStringLiteral("Invoice"),
         seq("cbc:UBLVersionID cbc:CustomizationID cbc:ProfileID cbc:ProfileExecutionID cbc:ID "
             "cbc:CopyIndicator cbc:UUID cbc:IssueDate cbc:IssueTime cbc:DueDate "
             "cbc:InvoiceTypeCode cbc:Note cbc:TaxPointDate cbc:DocumentCurrencyCode "
             "cbc:TaxCurrencyCode cbc:PricingCurrencyCode cbc:PaymentCurrencyCode "
             "cbc:PaymentAlternativeCurrencyCode cbc:AccountingCostCode cbc:AccountingCost "
             "cbc:LineCountNumeric cbc:BuyerReference cac:InvoicePeriod cac:OrderReference "
             "cac:BillingReference cac:DespatchDocumentReference cac:ReceiptDocumentReference "
             "cac:StatementDocumentReference cac:OriginatorDocumentReference "
             "cac:ContractDocumentReference cac:AdditionalDocumentReference cac:ProjectReference "
             "cac:Signature cac:AccountingSupplierParty cac:AccountingCustomerParty "
             "cac:PayeeParty cac:BuyerCustomerParty cac:SellerSupplierParty "
             "cac:TaxRepresentativeParty cac:Delivery cac:DeliveryTerms cac:PaymentMeans "
             "cac:PaymentTerms cac:PrepaidPayment cac:AllowanceCharge cac:TaxExchangeRate "
             "cac:PricingExchangeRate cac:PaymentExchangeRate cac:PaymentAlternativeExchangeRate "
             "cac:TaxTotal cac:WithholdingTaxTotal cac:LegalMonetaryTotal cac:InvoiceLine")},
        {QStringLiteral("CreditNote"),
         seq("cbc:UBLVersionID cbc:CustomizationID cbc:ProfileID cbc:ProfileExecutionID cbc:ID "
             "cbc:CopyIndicator cbc:UUID cbc:IssueDate cbc:IssueTime cbc:TaxPointDate "
             "cbc:CreditNoteTypeCode cbc:Note cbc:DocumentCurrencyCode cbc:TaxCurrencyCode "
             "cbc:PricingCurrencyCode cbc:PaymentCurrencyCode cbc:PaymentAlternativeCurrencyCode "
             "cbc:AccountingCostCode cbc:AccountingCost cbc:LineCountNumeric cbc:BuyerReference "
             "cac:InvoicePeriod cac:DiscrepancyResponse cac:OrderReference cac:BillingReference "
             "cac:DespatchDocumentReference cac:ReceiptDocumentReference "
             "cac:ContractDocumentReference cac:AdditionalDocumentReference "
             "cac:StatementDocumentReference cac:OriginatorDocumentReference cac:Signature "
             "cac:AccountingSupplierParty cac:AccountingCustomerParty cac:PayeeParty "
             "cac:BuyerCustomerParty cac:SellerSupplierParty cac:TaxRepresentativeParty "
             "cac:Delivery cac:DeliveryTerms cac:PaymentMeans cac:PaymentTerms "
             "cac:TaxExchangeRate cac:PricingExchangeRate cac:PaymentExchangeRate "
             "cac:PaymentAlternativeExchangeRate cac:AllowanceCharge cac:TaxTotal "
             "cac:LegalMonetaryTotal cac:CreditNoteLine")},
        {QStringLiteral("cac:AccountingSupplierParty"),
         seq("cbc:CustomerAssignedAccountID cbc:AdditionalAccountID cbc:DataSendingCapability "
             "cac:Party cac:DespatchContact cac:AccountingContact cac:SellerContact")},
        {QStringLiteral("cac:Delivery"),
         seq("cbc:ID cbc:Quantity cbc:MinimumQuantity cbc:MaximumQuantity "
             "cbc:ActualDeliveryDate cbc:ActualDeliveryTime cbc:LatestDeliveryDate "
             "cbc:LatestDeliveryTime cbc:ReleaseID cbc:TrackingID cac:DeliveryAddress "
             "cac:DeliveryLocation cac:AlternativeDeliveryLocation cac:RequestedDeliveryPeriod "
             "cac:PromisedDeliveryPeriod cac:EstimatedDeliveryPeriod cac:CarrierParty "
             "cac:DeliveryParty cac:NotifyParty cac:Despatch cac:DeliveryTerms "
             "cac:MinimumDeliveryUnit cac:MaximumDeliveryUnit cac:Shipment")},
        {QStringLiteral("cac:DeliveryLocation"),
         seq("cbc:ID cbc:Description cbc:Conditions cbc:CountrySubentity "
             "cbc:CountrySubentityCode cbc:LocationTypeCode cbc:InformationURI cbc:Name "
             "cac:ValidityPeriod cac:Address cac:SubsidiaryLocation cac:LocationCoordinate")},
        {QStringLiteral("cac:AccountingCustomerParty"),
         seq("cbc:CustomerAssignedAccountID cbc:SupplierAssignedAccountID "
             "cbc:AdditionalAccountID cac:Party cac:DeliveryContact cac:AccountingContact "
             "cac:BuyerContact")},
        {QStringLiteral("cac:Party"),
         seq("cbc:MarkCareIndicator cbc:MarkAttentionIndicator cbc:WebsiteURI "
             "cbc:LogoReferenceID cbc:EndpointID cbc:IndustryClassificationCode "
             "cac:PartyIdentification cac:PartyName cac:Language cac:PostalAddress "
             "cac:PhysicalLocation cac:PartyTaxScheme cac:PartyLegalEntity cac:Contact "
             "cac:Person cac:AgentParty cac:ServiceProviderParty cac:PowerOfAttorney "
             "cac:FinancialAccount")},
        {QStringLiteral("cac:PostalAddress"),
         seq("cbc:ID cbc:AddressTypeCode cbc:AddressFormatCode cbc:Postbox cbc:Floor cbc:Room "
             "cbc:StreetName cbc:AdditionalStreetName cbc:BlockName cbc:BuildingName "
             "cbc:BuildingNumber cbc:InhouseMail cbc:Department cbc:MarkAttention cbc:MarkCare "
             "cbc:PlotIdentification cbc:CitySubdivisionName cbc:CityName cbc:PostalZone "
             "cbc:CountrySubentity cbc:CountrySubentityCode cbc:Region cbc:District "
             "cbc:TimezoneOffset cac:AddressLine cac:Country cac:LocationCoordinate")},
        {QStringLiteral("cac:Country"), seq("cbc:IdentificationCode cbc:Name")},
        {QStringLiteral("cac:Contact"),
         seq("cbc:ID cbc:Name cbc:Telephone cbc:Telefax cbc:ElectronicMail cbc:Note "
             "cac:OtherCommunication")},
        {QStringLiteral("cac:PartyTaxScheme"),
         seq("cbc:RegistrationName cbc:CompanyID cbc:TaxLevelCode cbc:ExemptionReasonCode "
             "cbc:ExemptionReason cac:RegistrationAddress cac:TaxScheme")},
        {QStringLiteral("cac:TaxScheme"),
         seq("cbc:ID cbc:Name cbc:TaxTypeCode cbc:CurrencyCode cac:JurisdictionRegionAddress")},
        {QStringLiteral("cac:PartyLegalEntity"),
         seq("cbc:RegistrationName cbc:CompanyID cbc:RegistrationDate "
             "cbc:RegistrationExpirationDate cbc:CompanyLegalFormCode cbc:CompanyLegalForm "
             "cbc:SoleProprietorshipIndicator cbc:CompanyLiquidationStatusCode "
             "cbc:CorporateStockAmount cbc:FullyPaidSharesIndicator cac:RegistrationAddress "
             "cac:CorporateRegistrationScheme cac:HeadOfficeParty cac:ShareholderParty")},
        {QStringLiteral("cac:BillingReference"),
         seq("cac:InvoiceDocumentReference cac:SelfBilledInvoiceDocumentReference "
             "cac:CreditNoteDocumentReference cac:SelfBilledCreditNoteDocumentReference "
             "cac:DebitNoteDocumentReference cac:ReminderDocumentReference "
             "cac:AdditionalDocumentReference cac:BillingReferenceLine")},
        {QStringLiteral("cac:InvoiceDocumentReference"),
         seq("cbc:ID cbc:CopyIndicator cbc:UUID cbc:IssueDate cbc:IssueTime "
             "cbc:DocumentTypeCode cbc:DocumentType cbc:XPath cbc:LanguageID cbc:LocaleCode "
             "cbc:VersionID cbc:DocumentStatusCode cbc:DocumentDescription cac:Attachment "
             "cac:ValidityPeriod cac:IssuerParty cac:ResultOfVerification")},
        {QStringLiteral("cac:PaymentMeans"),
         seq("cbc:ID cbc:PaymentMeansCode cbc:PaymentDueDate cbc:PaymentChannelCode "
             "cbc:InstructionID cbc:InstructionNote cbc:PaymentID cac:CardAccount "
             "cac:PayerFinancialAccount cac:PayeeFinancialAccount cac:CreditAccount "
             "cac:PaymentMandate cac:TradeFinancing")},
        {QStringLiteral("cac:PayeeFinancialAccount"),
         seq("cbc:ID cbc:Name cbc:AliasName cbc:AccountTypeCode cbc:AccountFormatCode "
             "cbc:CurrencyCode cbc:PaymentNote cac:FinancialInstitutionBranch cac:Country")},
        {QStringLiteral("cac:FinancialInstitutionBranch"),
         seq("cbc:ID cbc:Name cac:FinancialInstitution cac:Address")},
        {QStringLiteral("cac:PaymentTerms"),
         seq("cbc:ID cbc:PaymentMeansID cbc:PrepaidPaymentReferenceID cbc:Note "
             "cbc:ReferenceEventCode cbc:SettlementDiscountPercent cbc:PenaltySurchargePercent "
             "cbc:PaymentPercent cbc:Amount")},
        {QStringLiteral("cac:TaxTotal"),
         seq("cbc:TaxAmount cbc:RoundingAmount cbc:TaxEvidenceIndicator "
             "cbc:TaxIncludedIndicator cac:TaxSubtotal")},
        {QStringLiteral("cac:TaxSubtotal"),
         seq("cbc:TaxableAmount cbc:TaxAmount cbc:CalculationSequenceNumeric "
             "cbc:TransactionCurrencyTaxAmount cbc:Percent cbc:BaseUnitMeasure "
             "cbc:PerUnitAmount cbc:TierRange cbc:TierRatePercent cac:TaxCategory")},
        {QStringLiteral("cac:TaxCategory"),
         seq("cbc:ID cbc:Name cbc:Percent cbc:BaseUnitMeasure cbc:PerUnitAmount "
             "cbc:TaxExemptionReasonCode cbc:TaxExemptionReason cbc:TierRange "
             "cbc:TierRatePercent cac:TaxScheme")},
        {QStringLiteral("cac:LegalMonetaryTotal"),
         seq("cbc:LineExtensionAmount cbc:TaxExclusiveAmount cbc:TaxInclusiveAmount "
             "cbc:AllowanceTotalAmount cbc:ChargeTotalAmount cbc:PrepaidAmount "
             "cbc:PayableRoundingAmount cbc:PayableAmount cbc:PayableAlternativeAmount")},
        {QStringLiteral("cac:InvoiceLine"),
         seq("cbc:ID cbc:UUID cbc:Note cbc:InvoicedQuantity cbc:LineExtensionAmount "
             "cbc:TaxPointDate cbc:AccountingCostCode cbc:AccountingCost cbc:PaymentPurposeCode "
             "cbc:FreeOfChargeIndicator cac:InvoicePeriod cac:OrderLineReference "
             "cac:DespatchLineReference cac:ReceiptLineReference cac:BillingReference "
             "cac:DocumentReference cac:PricingReference cac:OriginatorParty cac:Delivery "
             "cac:PaymentTerms cac:AllowanceCharge cac:TaxTotal cac:WithholdingTaxTotal "
             "cac:Item cac:Price cac:DeliveryTerms cac:SubInvoiceLine cac:ItemPriceExtension")},
        {QStringLiteral("cac:CreditNoteLine"),
         seq("cbc:ID cbc:UUID cbc:Note cbc:CreditedQuantity cbc:LineExtensionAmount "
             "cbc:TaxPointDate cbc:AccountingCostCode cbc:AccountingCost cbc:PaymentPurposeCode "
             "cbc:FreeOfChargeIndicator cac:InvoicePeriod cac:OrderLineReference "
             "cac:DiscrepancyResponse cac:DespatchLineReference cac:ReceiptLineReference "
             "cac:BillingReference cac:DocumentReference cac:PricingReference "
             "cac:OriginatorParty cac:Delivery cac:TaxTotal cac:WithholdingTaxTotal cac:Item "
             "cac:Price cac:DeliveryTerms cac:SubCreditNoteLine cac:ItemPriceExtension")},
        {QStringLiteral("cac:Item"),
         seq("cbc:Description cbc:PackQuantity cbc:PackSizeNumeric cbc:CatalogueIndicator "
             "cbc:Name cbc:HazardousRiskIndicator cbc:AdditionalInformation cbc:Keyword "
             "cbc:BrandName cbc:ModelName cac:BuyersItemIdentification "
             "cac:SellersItemIdentification cac:ManufacturersItemIdentification "
             "cac:StandardItemIdentification cac:CatalogueItemIdentification "
             "cac:AdditionalItemIdentification cac:CatalogueDocumentReference "
             "cac:ItemSpecificationDocumentReference cac:OriginCountry "
             "cac:CommodityClassification cac:TransactionConditions cac:HazardousItem "
             "cac:ClassifiedTaxCategory cac:AdditionalItemProperty")},
        {QStringLiteral("cac:Price"),
         seq("cbc:PriceAmount cbc:BaseQuantity cbc:PriceChangeReason cbc:PriceTypeCode "
             "cbc:PriceType cbc:OrderableUnitFactorRate cac:ValidityPeriod cac:PriceList "
             "cac:AllowanceCharge cac:PricingExchangeRate")},
    };
    return s;
}

// Maps an element to the table entry whose sequence it shares, so a type reached under a second
// name needs no entry of its own; any other name is its own key.
QString sequenceOf(const QString& name) {
    // A line's classified category is checked against the children of the VAT breakdown's tax
    // category.
    if (name == QStringLiteral("cac:ClassifiedTaxCategory"))
        return QStringLiteral("cac:TaxCategory");
    // Both are of the schema's AddressType.
    if (name == QStringLiteral("cac:Address"))
        return QStringLiteral("cac:PostalAddress");
    return name;
}

// Appends to out one message per child that is not in its parent's sequence or that appears
// earlier in the sequence than a sibling already accepted; path is the slash-joined chain of names
// used to place each message.
void checkOrder(const XmlNode& node, const QString& path, QStringList& out) {
    const auto it = sequences().find(sequenceOf(node.name));
    // Leaves with no known sequence, such as cbc elements holding only text, pass silently; an
    // element with children but no table entry is reported, since its order could not be checked.
    if (it == sequences().end()) {
        if (!node.children.isEmpty())
            out << QStringLiteral("%1: no sequence known to check").arg(path);
        return;
    }
    // Index in the sequence of the latest child accepted so far. Equal indexes are allowed, so
    // repeated children such as several cac:InvoiceLine pass. Example for Invoice: cbc:ID at 4
    // sets last to 4, then cbc:CustomizationID at 1 is under 4 and is reported as too late.
    qsizetype last = -1;
    for (const XmlNode& child : node.children) {
        const qsizetype at = it->indexOf(child.name);
        // An unknown child is reported but leaves last unchanged, so the siblings after it are
        // still judged against the children accepted before it.
        if (at < 0)
            out << QStringLiteral("%1: %2 is not part of %3").arg(path, child.name, node.name);
        else if (at < last)
            out << QStringLiteral("%1: %2 comes too late").arg(path, child.name);
        else
            last = at;
        // Every child is descended into, unknown or misplaced ones too, so one run reports all
        // breaches in the tree rather than stopping at the first.
        checkOrder(child, path + u'/' + child.name, out);
    }
}

// Null node, or text Amount::parse rejects, gives no value, so callers can tell a missing or
// malformed amount from a zero one.
std::optional<Amount> amountOf(const XmlNode* node) {
    return node ? Amount::parse(node->text) : std::nullopt;
}

// Runs the business-rule steps over one document root, collecting messages in out_; the element
// names that differ between invoices and credit notes are picked once in the constructor and used
// by every step.
class Checker {
public:
    // Any root name other than CreditNote is checked as an invoice, with the invoice line and
    // quantity names.
    explicit Checker(const XmlNode& root) : r_(root) {
        credit_ = r_.name == QStringLiteral("CreditNote");
        lineName_ =
            credit_ ? QStringLiteral("cac:CreditNoteLine") : QStringLiteral("cac:InvoiceLine");
        quantityName_ = credit_ ? QStringLiteral("cbc:CreditedQuantity")
                                : QStringLiteral("cbc:InvoicedQuantity");
    }

    // The order matters: required() sets currency_, which amountsAndDecimals() compares each
    // currencyID against; the other steps only read the tree and append to out_. Every step runs
    // even after failures, so one document can yield many messages.
    QStringList run() {
        required();
        amountsAndDecimals(r_);
        totals();
        vat();
        lines();
        parties();
        payment();
        return out_;
    }

private:
    void fail(const QString& rule, const QString& what) {
        out_ << rule + QStringLiteral(": ") + what;
    }

    // Whitespace-only text counts as missing, since it is trimmed before the test.
    void need(const QString& rule, const QString& path) {
        if (r_.textAt(path).trimmed().isEmpty())
            fail(rule, path + QStringLiteral(" missing"));
    }

    // A missing or unparsable amount is reported under the given rule and then taken as zero, so
    // the checks that compare it still run and may add their own messages for the same cause.
    Amount amount(const QString& rule, const QString& path) {
        const std::optional<Amount> a = amountOf(r_.find(path));
        if (!a)
            fail(rule, path + QStringLiteral(" missing or not a number"));
        return a.value_or(Amount());
    }

    void required() {
        // The standard's identifier, alone or followed by an extension compliant with it.
        const QString customization = r_.textAt(QStringLiteral("cbc:CustomizationID"));
        // Exact identifier or the "#compliant#" extension prefix; anything else, an empty value
        // included, fails BR-01.
        if (customization != QStringLiteral("urn:cen.eu:en16931:2017") &&
            !customization.startsWith(QStringLiteral("urn:cen.eu:en16931:2017#compliant#")))
            fail(QStringLiteral("BR-01"), QStringLiteral("CustomizationID"));
        need(QStringLiteral("BR-02"), QStringLiteral("cbc:ID"));
        need(QStringLiteral("BR-03"), QStringLiteral("cbc:IssueDate"));
        const QString type = r_.textAt(credit_ ? QStringLiteral("cbc:CreditNoteTypeCode")
                                               : QStringLiteral("cbc:InvoiceTypeCode"));
        // The allowed type codes differ for credit notes and invoices; the list is chosen by
        // credit_.
        const QStringList allowed =
            credit_ ? seq("81 83 261 262 296 308 381 396 420 458 532")
                    : seq("71 80 81 82 84 102 130 202 203 204 211 218 219 295 325 326 331 380 "
                          "382 383 384 385 386 387 388 389 390 393 394 395 456 457 471 472 473 "
                          "500 501 502 503 527 553 575 623 633 751 780 817 870 875 876 877 935");
        // An empty code gets only BR-04; BR-CL-01 is kept for a code that is present but not
        // listed.
        if (type.isEmpty())
            fail(QStringLiteral("BR-04"), QStringLiteral("type code missing"));
        else if (!allowed.contains(type))
            fail(QStringLiteral("BR-CL-01"), type);
        // Stored for amountsAndDecimals(), which runs next. An empty currency is reported both as
        // missing (BR-05) and, by the test below, as not EUR (BR-CL-04).
        currency_ = r_.textAt(QStringLiteral("cbc:DocumentCurrencyCode"));
        if (currency_.isEmpty())
            fail(QStringLiteral("BR-05"), QStringLiteral("currency missing"));
        // The lev left the ISO 4217 list of the validation rules when the euro replaced it.
        if (currency_ != QStringLiteral("EUR"))
            fail(QStringLiteral("BR-CL-04"), currency_);
        need(QStringLiteral("BR-06"),
             QStringLiteral("cac:AccountingSupplierParty/cac:Party/cac:PartyLegalEntity/"
                            "cbc:RegistrationName"));
        need(QStringLiteral("BR-07"),
             QStringLiteral("cac:AccountingCustomerParty/cac:Party/cac:PartyLegalEntity/"
                            "cbc:RegistrationName"));
        need(QStringLiteral("BR-08/BR-09"),
             QStringLiteral("cac:AccountingSupplierParty/cac:Party/cac:PostalAddress/"
                            "cac:Country/cbc:IdentificationCode"));
        need(QStringLiteral("BR-10/BR-11"),
             QStringLiteral("cac:AccountingCustomerParty/cac:Party/cac:PostalAddress/"
                            "cac:Country/cbc:IdentificationCode"));
        // A document without any line of the kind its root calls for fails BR-16; invoice lines in
        // a credit note are not counted.
        if (r_.all(lineName_).isEmpty())
            fail(QStringLiteral("BR-16"), QStringLiteral("no line"));
        if (!r_.find(QStringLiteral("cac:TaxTotal/cac:TaxSubtotal")))
            fail(QStringLiteral("BR-CO-18"), QStringLiteral("no VAT breakdown"));
        // Reported only when both the tax point date and a period description code are present.
        if (r_.find(QStringLiteral("cbc:TaxPointDate")) &&
            r_.find(QStringLiteral("cac:InvoicePeriod/cbc:DescriptionCode")))
            fail(QStringLiteral("BR-CO-03"), QStringLiteral("tax point date and its code"));
    }

    // Every amount in the document currency with at most two decimals (BR-DEC, BR-CL-03).
    void amountsAndDecimals(const XmlNode& node) {
        // Recurses over the whole tree, so every element whose name ends in Amount is checked at
        // any depth, not only the totals.
        for (const XmlNode& c : node.children) {
            if (c.name.endsWith(QStringLiteral("Amount"))) {
                // A missing currencyID attribute differs from the document currency and is
                // reported too.
                if (c.attributes.value(QStringLiteral("currencyID")) != currency_)
                    fail(QStringLiteral("BR-CL-03"), c.name + QStringLiteral(" currency"));
                // Counts the digits after the first point. Example: "12.345" has its point at 2
                // and size 6, so 6 - 2 - 1 = 3 decimals and it fails; "12" or "12.30" pass. Price
                // amounts are exempt from the two-decimal limit.
                const qsizetype point = c.text.indexOf(u'.');
                if (!c.name.endsWith(QStringLiteral("PriceAmount")) && point >= 0 &&
                    c.text.size() - point - 1 > 2)
                    fail(QStringLiteral("BR-DEC"), c.name + u' ' + c.text);
                if (!Amount::parse(c.text))
                    fail(QStringLiteral("BR-DEC"), c.name + QStringLiteral(" not a number"));
            }
            amountsAndDecimals(c);
        }
    }

    // Cross-checks the document totals: the line sum, the amount without VAT, VAT, the amount with
    // VAT and the amount payable. Example: lines of 100.00 and 50.50 need LineExtensionAmount and
    // TaxExclusiveAmount of 150.50; with a VAT total of 30.10, TaxInclusiveAmount and
    // PayableAmount must both be 180.60.
    void totals() {
        const QString t = QStringLiteral("cac:LegalMonetaryTotal/");
        const Amount lineSum =
            amount(QStringLiteral("BR-12"), t + QStringLiteral("cbc:LineExtensionAmount"));
        const Amount exclusive =
            amount(QStringLiteral("BR-13"), t + QStringLiteral("cbc:TaxExclusiveAmount"));
        const Amount inclusive =
            amount(QStringLiteral("BR-14"), t + QStringLiteral("cbc:TaxInclusiveAmount"));
        const Amount payable =
            amount(QStringLiteral("BR-15"), t + QStringLiteral("cbc:PayableAmount"));
        Amount sum;
        // A line whose amount is missing counts as zero here; lines() reports it under BR-24.
        for (const XmlNode* line : r_.all(lineName_))
            sum +=
                amountOf(line->find(QStringLiteral("cbc:LineExtensionAmount"))).value_or(Amount());
        if (sum != lineSum)
            fail(QStringLiteral("BR-CO-10"), sum.text() + QStringLiteral(" != ") + lineSum.text());
        // The amount without VAT must equal the line sum exactly.
        if (exclusive != lineSum)
            fail(QStringLiteral("BR-CO-13"), exclusive.text());
        const QList<const XmlNode*> taxTotals = r_.all(QStringLiteral("cac:TaxTotal"));
        // Zero or several TaxTotal elements fail; the check below still reads
        // cac:TaxTotal/cbc:TaxAmount through textAt-style lookup on the path.
        if (taxTotals.size() != 1)
            fail(QStringLiteral("BR-CO-15"),
                 QStringLiteral("one VAT total in the document currency"));
        const Amount vatTotal =
            amount(QStringLiteral("BR-CO-15"), QStringLiteral("cac:TaxTotal/cbc:TaxAmount"));
        if (exclusive + vatTotal != inclusive)
            fail(QStringLiteral("BR-CO-15"), inclusive.text());
        if (payable != inclusive)
            fail(QStringLiteral("BR-CO-16"), payable.text());
        // The breakdown's VAT amounts must add up to the VAT total; a subtotal without TaxAmount
        // counts as zero here and is reported under BR-46 by vat().
        Amount subtotalVat;
        for (const XmlNode* s : r_.all(QStringLiteral("cac:TaxTotal/cac:TaxSubtotal")))
            subtotalVat += amountOf(s->find(QStringLiteral("cbc:TaxAmount"))).value_or(Amount());
        if (subtotalVat != vatTotal)
            fail(QStringLiteral("BR-CO-14"), subtotalVat.text());
        // Only a positive payable amount needs a due date, a payment-means due date or a payment
        // terms note; zero or negative amounts pass. For an invoice, payment() separately flags
        // the payment-means due date.
        if (payable > Amount() && r_.textAt(QStringLiteral("cbc:DueDate")).isEmpty() &&
            r_.textAt(QStringLiteral("cac:PaymentMeans/cbc:PaymentDueDate")).isEmpty() &&
            r_.textAt(QStringLiteral("cac:PaymentTerms/cbc:Note")).isEmpty())
            fail(QStringLiteral("BR-CO-25"), QStringLiteral("no due date or payment terms"));
    }

    // One pass per VAT breakdown entry: the category code and scheme, the presence of the taxable
    // and tax amounts, the taxable sum against the lines, and then the rules of the code's own
    // category.
    void vat() {
        for (const XmlNode* s : r_.all(QStringLiteral("cac:TaxTotal/cac:TaxSubtotal"))) {
            const XmlNode* cat = s->find(QStringLiteral("cac:TaxCategory"));
            // Without a category nothing else of this entry can be checked, so the rest is
            // skipped.
            if (!cat) {
                fail(QStringLiteral("BR-47"), QStringLiteral("no category"));
                continue;
            }
            const QString code = cat->textAt(QStringLiteral("cbc:ID"));
            if (!seq("S Z E AE K G O L M").contains(code))
                fail(QStringLiteral("BR-CL-17"), code);
            if (cat->textAt(QStringLiteral("cac:TaxScheme/cbc:ID")) != QStringLiteral("VAT"))
                fail(QStringLiteral("BR-47"), QStringLiteral("tax scheme"));
            const std::optional<Amount> taxable =
                amountOf(s->find(QStringLiteral("cbc:TaxableAmount")));
            const std::optional<Amount> tax = amountOf(s->find(QStringLiteral("cbc:TaxAmount")));
            if (!taxable)
                fail(QStringLiteral("BR-45"), code);
            if (!tax)
                fail(QStringLiteral("BR-46"), code);
            const XmlNode* percentNode = cat->find(QStringLiteral("cbc:Percent"));
            if (!percentNode && code != QStringLiteral("O"))
                fail(QStringLiteral("BR-48"), code);
            // A missing rate reads as 0; so does text toInt cannot parse.
            const int percent = percentNode ? percentNode->text.toInt() : 0;
            const bool reason = cat->find(QStringLiteral("cbc:TaxExemptionReason")) ||
                                cat->find(QStringLiteral("cbc:TaxExemptionReasonCode"));
            // Prefix for the category rules, so "-08", "-09", "-05" and "-10" below join it into
            // names such as BR-E-10.
            const QString rule = code == QStringLiteral("AE") ? QStringLiteral("BR-AE")
                                                              : QStringLiteral("BR-") + code;

            // The taxable amount of the category is the sum of its lines (BR-S-08, BR-Z-08, ...).
            Amount lineSum;
            // Lines are matched to this entry by category code alone.
            for (const XmlNode* line : r_.all(lineName_))
                if (line->textAt(QStringLiteral("cac:Item/cac:ClassifiedTaxCategory/cbc:ID")) ==
                    code)
                    lineSum += amountOf(line->find(QStringLiteral("cbc:LineExtensionAmount")))
                                   .value_or(Amount());
            // Only compared when the entry has a taxable amount; its absence was already reported
            // as BR-45.
            if (taxable && lineSum != *taxable)
                fail(rule + QStringLiteral("-08"), lineSum.text());

            if (code == QStringLiteral("S")) {
                if (percent <= 0)
                    fail(QStringLiteral("BR-S-05"), QString::number(percent));
                if (reason)
                    fail(QStringLiteral("BR-S-10"), QStringLiteral("exemption reason"));
                // Both amounts are taken without sign, so negative credit-note amounts are
                // compared by size.
                if (taxable && tax) {
                    // VAT on the base, rounded half up to the cent; the rule allows less than
                    // one unit of the currency either way (BR-CO-17, BR-S-09).
                    const std::int64_t base = std::abs(taxable->tenThousandths());
                    // Base times rate, then rounded half up to a multiple of 100 ten-thousandths.
                    // Example: 10.03 at 20 % is 100300 × 20 / 100 = 20060; adding 50 gives 20110;
                    // /100 gives 201; ×100 gives 20100, that is 2.01. The given VAT must lie
                    // strictly within kScale of it, so a difference of exactly kScale fails.
                    const std::int64_t onBase = (base * percent / 100 + 50) / 100 * 100;
                    const std::int64_t given = std::abs(tax->tenThousandths());
                    if (!(given - Amount::kScale < onBase && given + Amount::kScale > onBase))
                        fail(QStringLiteral("BR-CO-17"), tax->text());
                }
            } else {
                // Categories other than S carry no VAT: any non-zero tax amount is reported under
                // the category's -09 rule.
                if (tax && *tax != Amount())
                    fail(rule + QStringLiteral("-09"), tax->text());
                // Outside the scope of VAT, category O must give no rate at all, while the others
                // must give a rate of 0.
                if (code == QStringLiteral("O")) {
                    if (percentNode)
                        fail(QStringLiteral("BR-O-05"), QStringLiteral("rate given"));
                } else if (percent != 0) {
                    fail(rule + QStringLiteral("-05"), QString::number(percent));
                }
                if (code == QStringLiteral("Z") && reason)
                    fail(QStringLiteral("BR-Z-10"), QStringLiteral("exemption reason"));
                // Every category other than S and Z needs an exemption reason or code; Z must have
                // neither.
                if (code != QStringLiteral("Z") && !reason)
                    fail(rule + QStringLiteral("-10"), QStringLiteral("no exemption reason"));
            }
            // An exemption reason code, when given, must begin with VATEX-; free text reasons are
            // not checked.
            const QString reasonCode = cat->textAt(QStringLiteral("cbc:TaxExemptionReasonCode"));
            if (!reasonCode.isEmpty() && !reasonCode.startsWith(QStringLiteral("VATEX-")))
                fail(QStringLiteral("BR-CL-22"), reasonCode);
        }
    }

    void lines() {
        // Unit codes accepted on quantities; a unit outside this list fails even when valid
        // elsewhere.
        static const QStringList units =
            seq("H87 C62 KGM GRM TNE MTR KMT MTK MTQ LTR MIN HUR DAY "
                "WEE MON ANN E48 SET PR XPK XBX");
        for (const XmlNode* line : r_.all(lineName_)) {
            const QString id = line->textAt(QStringLiteral("cbc:ID"));
            if (id.isEmpty())
                fail(QStringLiteral("BR-21"), QStringLiteral("line ID"));
            const XmlNode* quantity = line->find(quantityName_);
            // A quantity that is missing or not a number fails BR-22; only a valid quantity has
            // its unit checked.
            if (!quantity || !Amount::parse(quantity->text))
                fail(QStringLiteral("BR-22"), id);
            else if (!units.contains(quantity->attributes.value(QStringLiteral("unitCode"))))
                fail(QStringLiteral("BR-23/BR-CL-23"), id);
            if (!amountOf(line->find(QStringLiteral("cbc:LineExtensionAmount"))))
                fail(QStringLiteral("BR-24"), id);
            if (line->textAt(QStringLiteral("cac:Item/cbc:Name")).trimmed().isEmpty())
                fail(QStringLiteral("BR-25"), id);
            const std::optional<Amount> price =
                amountOf(line->find(QStringLiteral("cac:Price/cbc:PriceAmount")));
            // A missing price fails BR-26; a negative one BR-27; zero passes.
            if (!price)
                fail(QStringLiteral("BR-26"), id);
            else if (price->isNegative())
                fail(QStringLiteral("BR-27"), id);
            const XmlNode* cat = line->find(QStringLiteral("cac:Item/cac:ClassifiedTaxCategory"));
            // The line's category code and rate are compared with those textAt gives for the
            // breakdown's category path; a line with no breakdown in the document fails the
            // category rule.
            if (!cat || cat->textAt(QStringLiteral("cbc:ID")).isEmpty())
                fail(QStringLiteral("BR-CO-04"), id);
            else if (!r_.find(QStringLiteral("cac:TaxTotal/cac:TaxSubtotal")) ||
                     cat->textAt(QStringLiteral("cbc:ID")) !=
                         r_.textAt(
                             QStringLiteral("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:ID")))
                fail(QStringLiteral("BR-S/Z/E/AE/O-01"), id);
            else if (cat->textAt(QStringLiteral("cbc:Percent")) !=
                     r_.textAt(QStringLiteral(
                         "cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:Percent")))
                fail(QStringLiteral("BR-S-05"), QStringLiteral("line rate differs"));
        }
    }

    // Checks the seller's and buyer's identifiers, and which of them the breakdown's VAT category
    // code requires.
    void parties() {
        // A VAT identifier must begin with two capital letters; an empty one is not checked here.
        static const QRegularExpression prefix(QStringLiteral("^[A-Z]{2}"));
        const QString seller = QStringLiteral("cac:AccountingSupplierParty/cac:Party/");
        const QString buyer = QStringLiteral("cac:AccountingCustomerParty/cac:Party/");
        const QString vatId = QStringLiteral("cac:PartyTaxScheme/cbc:CompanyID");
        for (const QString& party : {seller, buyer}) {
            const QString id = r_.textAt(party + vatId);
            if (!id.isEmpty() && !prefix.match(id).hasMatch())
                fail(QStringLiteral("BR-CO-09"), id);
        }
        // The seller needs at least one of its VAT, legal or party identifiers.
        if (r_.textAt(seller + vatId).isEmpty() &&
            r_.textAt(seller + QStringLiteral("cac:PartyLegalEntity/cbc:CompanyID")).isEmpty() &&
            r_.textAt(seller + QStringLiteral("cac:PartyIdentification/cbc:ID")).isEmpty())
            fail(QStringLiteral("BR-CO-26"), QStringLiteral("seller identifier"));
        // The category code is read once from the breakdown path; when it is empty the
        // category-specific seller rule is skipped.
        const QString code =
            r_.textAt(QStringLiteral("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:ID"));
        const bool sellerVat = !r_.textAt(seller + vatId).isEmpty();
        const bool buyerVat = !r_.textAt(buyer + vatId).isEmpty();
        if (code == QStringLiteral("O") && (sellerVat || buyerVat))
            fail(QStringLiteral("BR-O-02"), QStringLiteral("a VAT identifier"));
        // Joins into names such as BR-S-02 or BR-E-02 from the code read from the document.
        if (code != QStringLiteral("O") && !code.isEmpty() && !sellerVat)
            fail(QStringLiteral("BR-") + code + QStringLiteral("-02"),
                 QStringLiteral("seller VAT identifier"));
        // Reverse charge needs a buyer identifier, either its VAT identifier or its legal company
        // ID.
        if (code == QStringLiteral("AE") && !buyerVat &&
            r_.textAt(buyer + QStringLiteral("cac:PartyLegalEntity/cbc:CompanyID")).isEmpty())
            fail(QStringLiteral("BR-AE-02"), QStringLiteral("buyer identifier"));
        // A billing reference is only accepted with the preceding invoice's ID.
        const XmlNode* billing = r_.find(QStringLiteral("cac:BillingReference"));
        if (billing &&
            billing->textAt(QStringLiteral("cac:InvoiceDocumentReference/cbc:ID")).isEmpty())
            fail(QStringLiteral("BR-55"), QStringLiteral("preceding invoice without ID"));
    }

    void payment() {
        // Every payment means needs a code; codes 30 and 58 also need the payee's account ID.
        for (const XmlNode* means : r_.all(QStringLiteral("cac:PaymentMeans"))) {
            const QString code = means->textAt(QStringLiteral("cbc:PaymentMeansCode"));
            if (code.isEmpty())
                fail(QStringLiteral("BR-49"), QStringLiteral("payment means code"));
            if ((code == QStringLiteral("30") || code == QStringLiteral("58")) &&
                means->textAt(QStringLiteral("cac:PayeeFinancialAccount/cbc:ID")).isEmpty())
                fail(QStringLiteral("BR-61"), QStringLiteral("no account"));
        }
        // Only invoices are flagged here, so for an invoice the due date must come from
        // cbc:DueDate or a payment terms note for BR-CO-25 in totals() to pass cleanly.
        if (!credit_ && r_.find(QStringLiteral("cac:PaymentMeans/cbc:PaymentDueDate")))
            fail(QStringLiteral("UBL-CR-412"),
                 QStringLiteral("payment due date in an invoice's means"));
    }

    // Refers to the caller's root, which must outlive the Checker; run() is the only entry and
    // each Checker is used for one run.
    const XmlNode& r_;
    bool credit_ = false;
    QString lineName_;
    QString quantityName_;
    // Set by required(); empty until then.
    QString currency_;
    // Every message of every step, in the order the steps and their checks run.
    QStringList out_;
};

}  // namespace

namespace UblRules {

// Starts the walk at the root with the root's own name as its path; the result lists each order
// breach, empty when none.
QStringList orderViolations(const XmlNode& root) {
    QStringList out;
    checkOrder(root, root.name, out);
    return out;
}

// A fresh Checker per call, so no messages or currency carry over between documents.
QStringList businessRuleViolations(const XmlNode& root) {
    return Checker(root).run();
}

}  // namespace UblRules
