/*
 * Tests the UBL e-invoice export. A fixed set of example documents is built once through
 * ExampleDocuments and rendered with UblInvoiceXml under the EN 16931 or Peppol profile. Each
 * export is checked against its committed file, the schema-order and business-rule checkers in
 * UblRules and PeppolRules, and the totals printed on the page. Further tests break a good export
 * by text replacement to show the checkers fire. Others alter made documents through the
 * EInvoiceDocument fixture to check rounding, signs, tax categories and refusals, and the last
 * checks the mapping of measures to unit codes.
 */
#include "ExampleDocuments.h"
#include "PeppolRules.h"
#include "UblRules.h"
#include "XmlTree.h"
#include "core/exports/EInvoiceData.h"
#include "core/exports/UblInvoice.h"
#include "core/exports/UnitCode.h"
#include "core/platform/AppError.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSet>

namespace {

using F = DocumentField;

// The committed examples are the program's own export of these documents. After a deliberate
// change of the export, write them anew with QM_REGENERATE_EXAMPLES=1 in the environment of
// this test, and look at the difference before committing it.
QString examplesFolder() {
    // QM_EXAMPLES_DIR must expand to a string literal, since QStringLiteral accepts only literals;
    // the regenerating run writes into this same folder.
    return QStringLiteral(QM_EXAMPLES_DIR);
}

// One exported example: the file name inside the examples folder, the document it was made from,
// its XML, and whether the Peppol profile was used for it.
struct Example {
    QString file;
    IssuedDocument issued;
    QByteArray xml;
    bool peppol = false;
};

const QList<Example>& examples() {
    // The function-local static is built on the first call and then shared by every test in the
    // file. If making or exporting throws, the exception leaves that first call and the list is
    // built again on the next call.
    static const QList<Example> made = [] {
        ExampleDocuments maker;
        QList<Example> list;
        // The examples keep the order of exampleRequests, pairs of file name and request.
        for (const auto& [file, request] : ExampleDocuments::exampleRequests()) {
            const IssuedDocument issued = maker.make(request);
            // The request's peppol flag both picks the export profile and is kept, so later tests
            // know whether the full Peppol rule set applies to this XML.
            list << Example{file, issued,
                            UblInvoiceXml(issued, request.peppol ? EInvoiceData::Profile::Peppol
                                                                 : EInvoiceData::Profile::En16931),
                            request.peppol};
        }
        return list;
    }();
    return made;
}

// Linear search by file name; with duplicate names the first one wins.
const Example& example(const QString& file) {
    for (const Example& e : examples())
        if (e.file == file)
            return e;
    // An unknown name throws instead of returning, and the exception fails the calling test.
    throw std::runtime_error("no example " + file.toStdString());
}

TEST(EInvoiceExamples, MatchTheCommittedFiles) {
    // Only the variable's presence is tested, so setting it to any value switches the test from
    // comparing to writing.
    const bool regenerate = qEnvironmentVariableIsSet("QM_REGENERATE_EXAMPLES");
    for (const Example& e : examples()) {
        QFile file(QDir(examplesFolder()).filePath(e.file));
        if (regenerate) {
            // Truncate keeps a shorter export from leaving the old file's tail behind. In this
            // mode nothing is compared, so the run passes once every file is written.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(e.xml);
            continue;
        }
        // A missing committed file ends the test here, and the remaining examples go unchecked.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << e.file.toStdString();
        // Byte-for-byte comparison, so indentation, attribute order and encoding all count.
        EXPECT_EQ(file.readAll(), e.xml) << e.file.toStdString() << " differs from the export";
    }
}

TEST(EInvoiceExamples, MeetTheSchemaOrderAndTheBusinessRules) {
    for (const Example& e : examples()) {
        const XmlNode root = XmlNode::parse(e.xml);
        EXPECT_EQ(UblRules::orderViolations(root), QStringList()) << e.file.toStdString();
        EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList()) << e.file.toStdString();
        // The home currency's own code must appear nowhere in the XML; leva documents name their
        // amounts in BGN in the note instead.
        EXPECT_FALSE(e.xml.contains("BGL")) << e.file.toStdString();
        // Every line's price gives its amount, as the network checks it of any invoice.
        const QStringList peppol = PeppolRules::violations(root);
        // QStringList::filter keeps the messages containing "R120", so a non-Peppol example fails
        // only on that rule. For example, a non-Peppol export whose only Peppol finding is some
        // other rule still passes.
        EXPECT_EQ(e.peppol ? peppol : peppol.filter("R120"), QStringList()) << e.file.toStdString();
    }
}

// The examples cover every category the program issues, notes, a leva document of 2025 with
// a dollar column, and Peppol invoices.
TEST(EInvoiceExamples, CoverEveryCategoryAndForm) {
    QSet<QString> categories;
    int peppol = 0;
    bool credit = false;
    bool dollars = false;
    for (const Example& e : examples()) {
        const XmlNode root = XmlNode::parse(e.xml);
        // Each example adds the category ID found at this path, so an example whose category is
        // missing would put an empty string into the set.
        categories << root.textAt("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:ID");
        peppol += e.peppol ? 1 : 0;
        credit = credit || root.name == "CreditNote";
        // The dollar case counts only for a document in the BGL home currency whose XML also
        // carries the USD sums text.
        dollars = dollars || (e.issued.homeCurrency == "BGL" && e.xml.contains("Суми в USD"));
    }
    // Set equality: an extra category, or one no example produces, fails the test.
    EXPECT_EQ(categories, QSet<QString>({"S", "Z", "E", "AE", "O", "K", "G"}));
    // At least three Peppol examples, not exactly three.
    EXPECT_GE(peppol, 3);
    EXPECT_TRUE(credit);
    EXPECT_TRUE(dollars);
}

// The e-invoice says what the printed page says: the breakdown is the page's base and VAT, in
// the euro column for a leva document.
TEST(EInvoiceExamples, CarryThePrintedTotals) {
    for (const Example& e : examples()) {
        const XmlNode root = XmlNode::parse(e.xml);
        const Document& page = e.issued.document;
        // A leva document is compared with its foreign (euro) columns, any other with its home
        // columns.
        const bool leva = e.issued.homeCurrency == "BGL";
        // A leva document without a euro column is converted: checked on its own.
        if (leva && page.facts.foreignCurrency != "EUR")
            continue;
        const QString sub = QStringLiteral("cac:TaxTotal/cac:TaxSubtotal/");
        EXPECT_EQ(root.textAt(sub + "cbc:TaxableAmount"),
                  page.text(leva ? F::NetForeign : F::NetHome))
            << e.file.toStdString();
        EXPECT_EQ(root.textAt(sub + "cbc:TaxAmount"), page.text(leva ? F::VatForeign : F::VatHome))
            << e.file.toStdString();
        EXPECT_EQ(root.textAt("cac:LegalMonetaryTotal/cbc:PayableAmount"),
                  page.text(leva ? F::PayableForeign : F::PayableHome))
            << e.file.toStdString();
        // The issued number passes into cbc:ID as it is, zero padding included.
        EXPECT_EQ(root.textAt("cbc:ID"), e.issued.number);
        // Every example compared here is stated in euro, leva ones included.
        EXPECT_EQ(root.textAt("cbc:DocumentCurrencyCode"), "EUR") << e.file.toStdString();
    }
}

TEST(EInvoiceExamples, EuroInvoiceKeepsTheLinesVatSumACentAboveTheVatOnTheBase) {
    const XmlNode root = XmlNode::parse(example("invoice-eur.xml").xml);
    EXPECT_EQ(root.name, "Invoice");
    EXPECT_EQ(root.textAt("cbc:InvoiceTypeCode"), "380");
    EXPECT_EQ(root.textAt("cbc:DocumentCurrencyCode"), "EUR");
    // 7 × 1.29 = 9.03 (VAT 1.81) and 45.53 (VAT 9.11): 10.92, where 54.56 × 20 % = 10.91.
    EXPECT_EQ(root.textAt("cac:TaxTotal/cac:TaxSubtotal/cbc:TaxableAmount"), "54.56");
    EXPECT_EQ(root.textAt("cac:TaxTotal/cbc:TaxAmount"), "10.92");
    EXPECT_EQ(root.textAt("cac:LegalMonetaryTotal/cbc:PayableAmount"), "65.48");
    // Asserting the count first keeps lines[0] and lines[1] in range for the checks below.
    const QList<const XmlNode*> lines = root.all("cac:InvoiceLine");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->find("cbc:InvoicedQuantity")->attributes.value("unitCode"), "H87");
    EXPECT_EQ(lines[0]->textAt("cbc:InvoicedQuantity"), "7");
    EXPECT_EQ(lines[0]->textAt("cac:Price/cbc:PriceAmount"), "1.29");
    EXPECT_EQ(lines[0]->textAt("cbc:LineExtensionAmount"), "9.03");
    EXPECT_EQ(lines[1]->find("cbc:InvoicedQuantity")->attributes.value("unitCode"), "H87");
    EXPECT_EQ(root.textAt("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:ID"), "S");
    EXPECT_EQ(root.textAt("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:Percent"), "20");
    EXPECT_EQ(root.textAt("cac:PaymentMeans/cbc:PaymentMeansCode"), "30");
    EXPECT_EQ(root.textAt("cac:PaymentMeans/cac:PayeeFinancialAccount/cbc:ID"),
              "BG80STSA93000012345678");
    EXPECT_EQ(
        root.textAt(
            "cac:PaymentMeans/cac:PayeeFinancialAccount/cac:FinancialInstitutionBranch/cbc:ID"),
        "STSABGSF");
    EXPECT_EQ(root.textAt("cac:AccountingSupplierParty/cac:Party/cac:PartyTaxScheme/cbc:CompanyID"),
              "BG123456789");
    EXPECT_EQ(
        root.textAt("cac:AccountingSupplierParty/cac:Party/cac:PartyLegalEntity/cbc:CompanyID"),
        "123456789");
    EXPECT_EQ(
        root.textAt(
            "cac:AccountingCustomerParty/cac:Party/cac:PartyLegalEntity/cbc:RegistrationName"),
        "Клиент ЕООД");
    // Issue, tax point and due date all come out as the same day in this example.
    EXPECT_EQ(root.textAt("cbc:IssueDate"), "2026-01-12");
    EXPECT_EQ(root.textAt("cbc:TaxPointDate"), "2026-01-12");
    EXPECT_EQ(root.textAt("cbc:DueDate"), "2026-01-12");
}

TEST(EInvoiceExamples, LevaInvoiceOf2025IsInItsPrintedEuroWithTheLevaInTheNote) {
    const Example& e = example("leva-2025-in-euro.xml");
    const XmlNode root = XmlNode::parse(e.xml);
    EXPECT_EQ(e.issued.homeCurrency, "BGL");
    EXPECT_EQ(root.textAt("cbc:DocumentCurrencyCode"), "EUR");
    EXPECT_EQ(root.find("cac:TaxTotal/cbc:TaxAmount")->attributes.value("currencyID"), "EUR");
    const Document& page = e.issued.document;
    // The note is rebuilt from the page's home columns, so the leva base, VAT and payable sum
    // survive in text while every amount element is in euro.
    EXPECT_EQ(root.textAt("cbc:Note"),
              QStringLiteral("Суми в BGN (1 EUR = 1.95583 BGN): данъчна основа %1, ДДС %2, сума за "
                             "плащане %3")
                  .arg(page.text(F::NetHome), page.text(F::VatHome), page.text(F::PayableHome)));
    const QList<const XmlNode*> lines = root.all("cac:InvoiceLine");
    ASSERT_EQ(lines.size(), 2);
    // The wrapped description is one item name again.
    EXPECT_EQ(lines[0]->textAt("cac:Item/cbc:Name"),
              "Доставка на резервни части за машини тип АБВ");
    EXPECT_EQ(lines[0]->find("cbc:InvoicedQuantity")->attributes.value("unitCode"), "KGM");
    EXPECT_EQ(lines[0]->textAt("cbc:InvoicedQuantity"), "2.5");
    // 31.00 leva are 15.85 euro, and 12.40 leva 6.34 euro, as the euro columns print them.
    EXPECT_EQ(lines[0]->textAt("cbc:LineExtensionAmount"), "15.85");
    // The price and line amount are consistent: 2.5 × 6.34 = 15.85.
    EXPECT_EQ(lines[0]->textAt("cac:Price/cbc:PriceAmount"), "6.34");
    // Line amounts must equal the article cells printed on the page, so the export carries the
    // printed figures.
    EXPECT_EQ(lines[0]->textAt("cbc:LineExtensionAmount"), page.articleRows[2][7]);
    EXPECT_EQ(lines[1]->textAt("cbc:LineExtensionAmount"), page.articleRows[4][7]);
    EXPECT_EQ(lines[1]->find("cbc:InvoicedQuantity")->attributes.value("unitCode"), "HUR");
}

TEST(EInvoiceExamples, ReverseChargeInvoiceCitesItsGround) {
    const XmlNode root = XmlNode::parse(example("reverse-charge.xml").xml);
    const QString cat = QStringLiteral("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/");
    EXPECT_EQ(root.textAt(cat + "cbc:ID"), "AE");
    EXPECT_EQ(root.textAt(cat + "cbc:Percent"), "0");
    EXPECT_EQ(root.textAt(cat + "cbc:TaxExemptionReasonCode"), "VATEX-EU-AE");
    EXPECT_EQ(root.textAt(cat + "cbc:TaxExemptionReason"), "чл. 21, ал. 2 от ЗДДС");
    // A zero tax is still written with two decimals.
    EXPECT_EQ(root.textAt("cac:TaxTotal/cbc:TaxAmount"), "0.00");
    const QString buyer = QStringLiteral("cac:AccountingCustomerParty/cac:Party/");
    // The buyer's VAT number keeps its country prefix, and the address country matches it.
    EXPECT_EQ(root.textAt(buyer + "cac:PartyTaxScheme/cbc:CompanyID"), "DE123456789");
    EXPECT_EQ(root.textAt(buyer + "cac:PostalAddress/cac:Country/cbc:IdentificationCode"), "DE");
    EXPECT_EQ(root.find("cac:InvoiceLine/cbc:InvoicedQuantity")->attributes.value("unitCode"),
              "HUR");
}

TEST(EInvoiceExamples, IntraCommunitySupplyAndExportCarryTheirCategories) {
    const XmlNode intra = XmlNode::parse(example("intra-community.xml").xml);
    const QString cat = QStringLiteral("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/");
    EXPECT_EQ(intra.textAt(cat + "cbc:ID"), "K");
    EXPECT_EQ(intra.textAt(cat + "cbc:TaxExemptionReasonCode"), "VATEX-EU-IC");
    // The intra-community supply carries a delivery date and a delivery country, here the buyer's.
    EXPECT_EQ(intra.textAt("cac:Delivery/cbc:ActualDeliveryDate"), "2026-01-14");
    EXPECT_EQ(intra.textAt("cac:Delivery/cac:DeliveryLocation/cac:Address/cac:Country/"
                           "cbc:IdentificationCode"),
              "DE");
    EXPECT_EQ(
        intra.textAt("cac:AccountingCustomerParty/cac:Party/cac:PartyTaxScheme/cbc:CompanyID"),
        "DE123456789");

    const XmlNode exported = XmlNode::parse(example("export.xml").xml);
    EXPECT_EQ(exported.textAt(cat + "cbc:ID"), "G");
    EXPECT_EQ(exported.textAt(cat + "cbc:TaxExemptionReasonCode"), "VATEX-EU-G");
    EXPECT_EQ(exported.textAt("cac:AccountingCustomerParty/cac:Party/cac:PostalAddress/"
                              "cac:Country/cbc:IdentificationCode"),
              "CH");
    // A fractional quantity is written without trailing zeros, as 120.5.
    EXPECT_EQ(exported.textAt("cac:InvoiceLine/cbc:InvoicedQuantity"), "120.5");
}

TEST(EInvoiceExamples, NotesCiteTheInvoiceTheyCorrect) {
    const XmlNode credit = XmlNode::parse(example("credit-note.xml").xml);
    // A credit note has its own root element and line element, while the debit note below stays an
    // Invoice root with its own type code.
    EXPECT_EQ(credit.name, "CreditNote");
    EXPECT_EQ(credit.textAt("cbc:CreditNoteTypeCode"), "381");
    // The cited invoice number is given in the same ten-digit padded form as issued numbers.
    EXPECT_EQ(credit.textAt("cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID"),
              "0000000043");
    EXPECT_EQ(credit.textAt("cac:BillingReference/cac:InvoiceDocumentReference/cbc:IssueDate"),
              "2026-01-12");
    EXPECT_EQ(credit.textAt("cac:CreditNoteLine/cbc:CreditedQuantity"), "2");
    // The credit note's payment due date is read from PaymentMeans, not from the cbc:DueDate the
    // euro invoice uses.
    EXPECT_EQ(credit.textAt("cac:PaymentMeans/cbc:PaymentDueDate"), "2026-01-25");

    const XmlNode debit = XmlNode::parse(example("debit-note.xml").xml);
    EXPECT_EQ(debit.name, "Invoice");
    EXPECT_EQ(debit.textAt("cbc:InvoiceTypeCode"), "383");
    EXPECT_EQ(debit.textAt("cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID"),
              "0000000043");
    EXPECT_EQ(debit.find("cac:InvoiceLine/cbc:InvoicedQuantity")->attributes.value("unitCode"),
              "E48");
}

// The checks themselves fail on a broken document, so a passing example means something: each
// change breaks the rule named beside it.
TEST(EInvoiceRules, CatchBrokenDocuments) {
    const QByteArray good = example("invoice-eur.xml").xml;
    // Each case lists literal replacements applied in turn to the good euro invoice. rule is
    // either the prefix its first business-rule violation must carry, or "order" for the
    // schema-order checker. The BR-CO-17 case moves tax and payable by 1.00 together: 54.56 +
    // 11.92 = 66.48 still adds up, so only the tax against its subtotal is wrong.
    const struct {
        QString rule;
        QList<std::pair<QByteArray, QByteArray>> changes;
    } cases[] = {
        {"BR-CO-16", {{">65.48</cbc:PayableAmount>", ">65.49</cbc:PayableAmount>"}}},
        {"BR-CO-10", {{">9.03</cbc:LineExtensionAmount>", ">9.04</cbc:LineExtensionAmount>"}}},
        {"BR-CO-17", {{">10.92<", ">11.92<"}, {">65.48<", ">66.48<"}}},
        {"BR-CL-04", {{"<cbc:DocumentCurrencyCode>EUR<", "<cbc:DocumentCurrencyCode>BGN<"}}},
        {"BR-23/BR-CL-23", {{"unitCode=\"H87\"", "unitCode=\"бр\""}}},
        {"BR-S-10",
         {{"<cbc:Percent>20</cbc:Percent>\n        <cac:TaxScheme>",
           "<cbc:Percent>20</cbc:Percent><cbc:TaxExemptionReason>x</cbc:TaxExemptionReason>"
           "<cac:TaxScheme>"}}},
        {"BR-27", {{">1.29</cbc:PriceAmount>", ">-1.29</cbc:PriceAmount>"}}},
        {"BR-CO-09", {{">BG987654321<", ">987654321<"}}},
        {"BR-06", {{">Квилмар ООД<", "><"}}},
        {"BR-01", {{"urn:cen.eu:en16931:2017", "urn:other"}}},
        {"order",
         {{"<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>",
           "<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>"
           "<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"}}},
        {"order", {{"<cbc:ID>1</cbc:ID>", "<cbc:Name>x</cbc:Name>"}}},
    };
    for (const auto& c : cases) {
        QByteArray broken = good;
        for (const auto& [from, to] : c.changes) {
            // Each replaced text must be present, so a change in the export's formatting cannot
            // silently turn a case into a check of the unbroken document. QByteArray::replace
            // changes every occurrence, not just the first.
            ASSERT_TRUE(broken.contains(from)) << c.rule.toStdString() << " " << from.toStdString();
            broken.replace(from, to);
        }
        const XmlNode root = XmlNode::parse(broken);
        // Order cases run only the order checker and all others only the business-rule checker, so
        // each case is judged by the one checker it targets.
        const QStringList found = c.rule == "order" ? UblRules::orderViolations(root)
                                                    : UblRules::businessRuleViolations(root);
        ASSERT_FALSE(found.isEmpty()) << c.rule.toStdString();
        // Order cases name no rule, so for them a non-empty result is enough.
        if (c.rule != "order") {
            // Only the first violation must match; further violations may follow it.
            EXPECT_TRUE(found.first().startsWith(c.rule + ":")) << found.join("; ").toStdString();
        }
    }
}

// A made document changed as a test needs it.
class EInvoiceDocument : public ::testing::Test {
protected:
    // gtest builds a new fixture for every test, so each test gets a fresh maker.
    IssuedDocument make(ExampleDocuments::Request request) { return maker.make(request); }
    // A plain document: one article of 1 × 37.50 dated 03.02.2026, everything else at the
    // request's defaults. With the 20 % rate this gives VAT 7.50 and a payable sum of 45.00.
    static ExampleDocuments::Request simple() {
        ExampleDocuments::Request s;
        s.date = QStringLiteral("03.02.2026");
        s.articles = {{QStringLiteral("Стока"), QStringLiteral("бр."), QStringLiteral("1"),
                       QStringLiteral("37.50")}};
        return s;
    }
    // Returns the AppError message if the export refuses the document, or an empty string if it
    // succeeds. Exceptions of any other type are not caught and fail the test.
    static QString refusal(const IssuedDocument& issued) {
        try {
            UblInvoiceXml(issued);
        } catch (const AppError& e) {
            return e.message();
        }
        return QString();
    }
    // Shared by make within one test.
    ExampleDocuments maker;
};

// Three lines of 1.03 at 20 %: each line's VAT 0.206 is printed as 0.21, 0.63 in all, where the
// VAT on the base 3.09 is 0.618, 0.62. The e-invoice carries the printed 0.63.
TEST_F(EInvoiceDocument, PrintedVatOfRoundedLinesIsKept) {
    ExampleDocuments::Request request = simple();
    request.articles = {
        {"Винт", "бр.", "1", "1.03"}, {"Гайка", "бр.", "1", "1.03"}, {"Шайба", "бр.", "1", "1.03"}};
    const IssuedDocument issued = make(request);
    ASSERT_EQ(issued.document.text(F::VatHome), "0.63");
    const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
    // Base 3.09 plus the printed VAT 0.63 gives the payable 3.72.
    EXPECT_EQ(root.textAt("cac:TaxTotal/cac:TaxSubtotal/cbc:TaxableAmount"), "3.09");
    EXPECT_EQ(root.textAt("cac:TaxTotal/cac:TaxSubtotal/cbc:TaxAmount"), "0.63");
    EXPECT_EQ(root.textAt("cac:LegalMonetaryTotal/cbc:PayableAmount"), "3.72");
    // The business rules accept the line-rounded VAT rather than the 0.62 computed on the base.
    EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
}

TEST_F(EInvoiceDocument, ProformaIsExportedWithItsOwnTypeCode) {
    ExampleDocuments::Request request = simple();
    request.proforma = true;
    const IssuedDocument issued = make(request);
    const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
    EXPECT_EQ(root.textAt("cbc:InvoiceTypeCode"), "325");
    // The proforma's number, 0000000008, differs from the 0000000042 that simple() documents get
    // in the refusal test.
    EXPECT_EQ(root.textAt("cbc:ID"), "0000000008");
    EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
}

TEST_F(EInvoiceDocument, NegativePriceMovesItsSignToTheQuantity) {
    ExampleDocuments::Request request = simple();
    // A discount line of 2 at -10.
    request.articles << ExampleDocuments::Article{"Отстъпка", "бр.", "2", "-10"};
    const XmlNode root = XmlNode::parse(UblInvoiceXml(make(request)));
    const QList<const XmlNode*> lines = root.all("cac:InvoiceLine");
    ASSERT_EQ(lines.size(), 2);
    // The sign moves to the quantity: -2 × 10.00 = -20.00, keeping the price non-negative as the
    // BR-27 case above demands.
    EXPECT_EQ(lines[1]->textAt("cbc:InvoicedQuantity"), "-2");
    EXPECT_EQ(lines[1]->textAt("cac:Price/cbc:PriceAmount"), "10.00");
    EXPECT_EQ(lines[1]->textAt("cbc:LineExtensionAmount"), "-20.00");
    EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
}

TEST_F(EInvoiceDocument, CreditNoteWrittenInNegativeAmountsStatesThePositiveCredit) {
    ExampleDocuments::Request request = simple();
    request.noteType = ExampleDocuments::kCreditNote;
    // The invoice number 41 in this reference text is the one that must reappear, padded, in the
    // billing reference.
    request.noteReference = "от дата / from date: 01.02.2026, към фактура № / to invoice No: 41";
    request.articles = {{"Върната стока", "бр.", "1", "-37.50"}};
    const XmlNode root = XmlNode::parse(UblInvoiceXml(make(request)));
    // The line of -37.50 becomes a positive credit: 37.50 plus 20 % VAT is 45.00, with positive
    // quantity and price.
    EXPECT_EQ(root.textAt("cac:LegalMonetaryTotal/cbc:PayableAmount"), "45.00");
    EXPECT_EQ(root.textAt("cac:CreditNoteLine/cbc:CreditedQuantity"), "1");
    EXPECT_EQ(root.textAt("cac:CreditNoteLine/cac:Price/cbc:PriceAmount"), "37.50");
    EXPECT_EQ(root.textAt("cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID"),
              "0000000041");  // as issued
    EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
}

TEST_F(EInvoiceDocument, SupplyOfAnUnregisteredSupplierNamesNoVatNumber) {
    ExampleDocuments::Request request = simple();
    // A zero rate with this ground yields category O, with no percent and no tax scheme for either
    // party.
    request.vatRate = "0";
    request.ground = "чл. 113, ал. 9";
    const XmlNode root = XmlNode::parse(UblInvoiceXml(make(request)));
    EXPECT_EQ(root.textAt("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:ID"), "O");
    EXPECT_EQ(root.find("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:Percent"), nullptr);
    EXPECT_EQ(root.find("cac:AccountingSupplierParty/cac:Party/cac:PartyTaxScheme"), nullptr);
    EXPECT_EQ(root.find("cac:AccountingCustomerParty/cac:Party/cac:PartyTaxScheme"), nullptr);
    EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
}

TEST_F(EInvoiceDocument, ExemptSupplyCarriesItsGroundAsTheReason) {
    ExampleDocuments::Request request = simple();
    request.vatRate = "0";
    request.ground = "чл. 50, т. 1";
    const XmlNode root = XmlNode::parse(UblInvoiceXml(make(request)));
    const QString cat = QStringLiteral("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/");
    EXPECT_EQ(root.textAt(cat + "cbc:ID"), "E");
    EXPECT_EQ(root.textAt(cat + "cbc:TaxExemptionReason"), "чл. 50, т. 1");
    EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());

    // The same request with its ground cleared, so only the ground differs between the two
    // exports.
    request.ground.clear();
    const XmlNode zero = XmlNode::parse(UblInvoiceXml(make(request)));
    EXPECT_EQ(zero.textAt(cat + "cbc:ID"), "Z");
    // The Z category carries no exemption reason.
    EXPECT_EQ(zero.find(cat + "cbc:TaxExemptionReason"), nullptr);
    EXPECT_EQ(UblRules::businessRuleViolations(zero), QStringList());
}

TEST_F(EInvoiceDocument, DocumentsNoConformantEInvoiceCouldCarryAreRefused) {
    const IssuedDocument good = make(simple());
    // The unchanged document must export, so each refusal below comes from its own single change.
    ASSERT_EQ(refusal(good), "");

    const struct {
        const char* what;
        std::function<void(IssuedDocument&)> change;
        QString message;
    } cases[] = {
        {"no customer", [](IssuedDocument& d) { d.document.enter(F::CustomerName, ""); },
         "В документ № 0000000042 липсва името на получателя."},
        {"no articles", [](IssuedDocument& d) { d.document.facts.articles.clear(); },
         "Документ № 0000000042 няма артикули: е-фактура без редове не е възможна."},
        {"a line edited on the page",
         [](IssuedDocument& d) { d.document.facts.articles[0].value = Amount::read("37.60"); },
         "В документ № 0000000042 сборът от стойностите на редовете (37.60) не е равен на "
         "данъчната основа (37.50)."},
        {"VAT a unit off",
         [](IssuedDocument& d) {
             // Payable is raised to match (37.50 + 8.50 = 46.00), so only the VAT against the 20 %
             // rate is wrong.
             d.document.enter(F::VatHome, "8.50");
             d.document.enter(F::PayableHome, "46.00");
         },
         "В документ № 0000000042 ДДС (8.50) не отговаря на ставката 20% върху данъчната основа "
         "(37.50)."},
        {"no supplier VAT number",
         [](IssuedDocument& d) { d.document.enter(F::SupplierVatNumber, ""); },
         "В документ № 0000000042 липсва ИН по ЗДДС на доставчика: без него е-фактурата не е "
         "валидна."},
        {"a note citing nothing",
         [](IssuedDocument& d) {
             // Turning the document into a credit note and restoring the placeholder text of the
             // note reference leaves the note citing no invoice.
             d.kind = IssuedDocument::Kind::CreditNote;
             d.document.enter(F::NoteReference, Document::placeholder(F::NoteReference));
         },
         "Известие № 0000000042 не посочва фактурата, към която е издадено (\"към фактура №\")."},
        {"no payment date or way",
         [](IssuedDocument& d) {
             // Both payment fields are set back to unfilled text, and the refusal names them
             // together.
             d.document.enter(F::PaymentDate, "дд.мм.гггг");
             d.document.enter(F::PaymentWay, QString(40, u'.'));
         },
         "В документ № 0000000042 липсват дата и начин на плащане."},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh copy of the good document.
        IssuedDocument issued = good;
        c.change(issued);
        // The messages are compared as std::string so that a mismatch prints readable UTF-8.
        EXPECT_EQ(refusal(issued).toStdString(), c.message.toStdString()) << c.what;
    }
}

TEST(UnitCodes, UsualBulgarianMeasuresWithOrWithoutAPoint) {
    const std::pair<QString, QString> cases[] = {
        {"бр", "H87"},    {"бр.", "H87"}, {"БР.", "H87"},   {"кг", "KGM"},   {"кг.", "KGM"},
        {"м", "MTR"},     {"м.", "MTR"},  {"л", "LTR"},     {"л.", "LTR"},   {"час", "HUR"},
        {"ч.", "HUR"},    {"ден", "DAY"}, {"месец", "MON"}, {"мес.", "MON"}, {"услуга", "E48"},
        {"усл.", "E48"},  {"м2", "MTK"},  {"к-т", "SET"},   {"", "C62"},     {"Мярка", "C62"},
        {"торба", "C62"},
    };
    // Matching ignores case and an ending point, as in "бр", "бр." and "БР.". Anything not listed,
    // the empty measure included, falls back to C62.
    for (const auto& [measure, code] : cases)
        EXPECT_EQ(UnitCode(measure), code) << measure.toStdString();
}

}  // namespace
