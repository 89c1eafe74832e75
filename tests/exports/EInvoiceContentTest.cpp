#include "ExampleDocuments.h"
#include "PeppolRules.h"
#include "XmlTree.h"
#include "core/exports/EInvoiceLines.h"
#include "core/exports/UblInvoice.h"
#include "core/invoice/VatGrounds.h"
#include "core/platform/AppError.h"
#include "core/record/IssueChecks.h"
#include "core/record/MailMessage.h"
#include "core/registers/RegisterTable.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

// What the e-invoice says beyond the checks of the rules: line prices that give the line, the
// buyer's country from its record, the grounds as people type them, the account as it is
// written, the leva documents with a dollar column, and the Peppol form of a document.
namespace {

using Request = ExampleDocuments::Request;
using Profile = EInvoiceData::Profile;

const QString kBuyer = QStringLiteral("cac:AccountingCustomerParty/cac:Party/");

Request simple(const QString& date = QStringLiteral("03.02.2026")) {
    Request s;
    s.date = date;
    s.articles = {{QStringLiteral("Стока"), QStringLiteral("бр."), QStringLiteral("1"),
                   QStringLiteral("37.50")}};
    return s;
}

QString refusal(const IssuedDocument& issued, Profile profile = Profile::En16931) {
    try {
        UblInvoiceXml(issued, profile);
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}

QStringList lineRuleViolations(const XmlNode& root) {
    return PeppolRules::violations(root).filter(QStringLiteral("R120"));
}

class EInvoiceContent : public ::testing::Test {
protected:
    // A customer record appended to the example customers; returns its record number.
    int addCustomer(const QString& name, const QString& vat, const QString& country,
                    const QString& electronicAddress = {}, const QString& reference = {}) {
        maker.folder().exec(
            QStringLiteral("customer.db"),
            QStringLiteral("INSERT INTO customer (\"Фирма\", \"ИН по ЗДДС\", \"Адрес\", "
                           "\"Държава\", \"Електронен адрес\", \"Референция\") VALUES "
                           "(?, ?, ?, ?, ?, ?)"),
            {name, vat, QStringLiteral("Някъде 1"), country, electronicAddress, reference});
        return ++customers;
    }

    ExampleDocuments maker;
    int customers = 6;
};

// A leva document of 2025 goes out in euro: a price rounded to the euro cent after the leva
// price was converted no longer gives the converted line (868 × 49.60 = 43 052.80 against
// 43 048.73); the line carries the price that does, and the printed one in its note.
TEST_F(EInvoiceContent, LinePricesGiveTheirLines) {
    const struct {
        QString quantity, price;
    } cases[] = {{"868", "97"},     {"3", "0.07"},     {"1234.567", "1.99"},
                 {"0.125", "1000"}, {"25000", "3.33"}, {"1", "19.99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity.toStdString() + " × " + c.price.toStdString());
        Request leva = simple(QStringLiteral("15.12.2025"));
        leva.euro = false;
        leva.articles = {{QStringLiteral("Стока"), QStringLiteral("бр."), c.quantity, c.price}};
        const IssuedDocument issued = maker.make(leva);
        const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
        EXPECT_EQ(lineRuleViolations(root), QStringList());
        // The amount stays the printed euro amount of the line.
        EXPECT_EQ(root.textAt("cac:InvoiceLine/cbc:LineExtensionAmount"),
                  issued.document.articleRows[2][7]);
    }
    Request leva = simple(QStringLiteral("15.12.2025"));
    leva.euro = false;
    leva.articles = {{QStringLiteral("Стока"), QStringLiteral("бр."), "868", "97"}};
    const IssuedDocument issued = maker.make(leva);
    const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
    EXPECT_EQ(root.textAt("cac:InvoiceLine/cbc:LineExtensionAmount"), "43048.73");
    // 43 048.73 / 868 to five decimals: 868 × 49.59531 = 43 048.729.
    EXPECT_EQ(root.textAt("cac:InvoiceLine/cac:Price/cbc:PriceAmount"), "49.59531");
    const QStringList& row = issued.document.articleRows[2];
    EXPECT_EQ(root.textAt("cac:InvoiceLine/cbc:Note"),
              QStringLiteral("Единична цена по документа %1 EUR; В BGN: единична цена %2, "
                             "стойност 84196.00")
                  .arg(row[5], row[4]));
}

// The buyer is in the country its record names, whatever the VAT number or its absence says;
// a record without a country is refused, not placed in Bulgaria.
TEST_F(EInvoiceContent, TheBuyerIsWhereItsRecordSays) {
    const int noCountry = addCustomer(QStringLiteral("Без държава ООД"), QString(), QString());
    const int wrongCode = addCustomer(QStringLiteral("Ware AG"), QString(), QStringLiteral("de."));
    const struct {
        int customer;
        QString ground;
        QString country;  // empty: refused naming the field
    } cases[] = {
        {4, QStringLiteral("чл. 28 ЗДДС"), QStringLiteral("US")},
        {2, QStringLiteral("чл. 113, ал. 9"), QStringLiteral("DE")},
        {3, QStringLiteral("чл. 28 ЗДДС"), QStringLiteral("CH")},
        {1, QString(), QStringLiteral("BG")},
        {noCountry, QString(), QString()},
        {wrongCode, QStringLiteral("чл. 28 ЗДДС"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        Request r = simple();
        r.customer = c.customer;
        if (!c.ground.isEmpty()) {
            r.vatRate = QStringLiteral("0");
            r.ground = c.ground;
        }
        const IssuedDocument issued = maker.make(r);
        if (c.country.isEmpty()) {
            EXPECT_TRUE(refusal(issued).contains(QStringLiteral("\"Държава\"")))
                << refusal(issued).toStdString();
            continue;
        }
        const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
        EXPECT_EQ(root.textAt(kBuyer + "cac:PostalAddress/cac:Country/cbc:IdentificationCode"),
                  c.country);
    }
}

// People write the same article in many ways; each names its ground, and a number more or
// another paragraph names another or none.
TEST(VatGroundNames, TypedSpellingsNameTheirGround) {
    const struct {
        QString typed;
        QString ground;  // empty: none of the table
    } cases[] = {
        {"чл.53, ал.1 ЗДДС", "чл. 53, ал. 1 от ЗДДС"},
        {"чл. 53, ал. 1 от ЗДДС (ВОД)", "чл. 53, ал. 1 от ЗДДС"},
        {"чл. 53, ал. 1 от ЗДДС - вътреобщностна доставка", "чл. 53, ал. 1 от ЗДДС"},
        {"Чл. 53 ал. 1 ЗДДС", "чл. 53, ал. 1 от ЗДДС"},
        {"чл. 28 ЗДДС", "чл. 28 от ЗДДС"},
        {"чл.28, т.1 от ЗДДС - износ", "чл. 28 от ЗДДС"},
        {"чл.163а, ал.2 ЗДДС", "чл. 163а, ал. 2 от ЗДДС"},
        {"чл. 113, ал. 9 от ЗДДС", "чл. 113, ал. 9"},
        {"чл. 21, ал. 2", "чл. 21, ал. 2 от ЗДДС"},
        {"чл. 53, ал. 2 от ЗДДС", ""},
        {"чл. 163, ал. 2 ЗДДС", ""},
        {"чл. 53", ""},
        {"чл. 99 от ЗДДС", ""},
    };
    for (const auto& c : cases) {
        const VatGroundEntry* found = VatGrounds::find(c.typed);
        EXPECT_EQ(found ? found->citation : QString(), c.ground) << c.typed.toStdString();
    }
}

// A zero-rate ground that names nothing of the table is asked about before the issue, listing
// the table's grounds, and the export refuses it rather than call it exempt; the same article
// typed another way is recognised and goes out in its category.
TEST_F(EInvoiceContent, AGroundOutsideTheTableIsAskedAboutAndRefused) {
    Request unknown = simple();
    unknown.vatRate = QStringLiteral("0");
    unknown.ground = QStringLiteral("чл. 99 от ЗДДС");
    const IssuedDocument issued = maker.make(unknown);
    const std::optional<QString> question = IssueChecks::unknownGroundQuestion(issued.document);
    ASSERT_TRUE(question.has_value());
    EXPECT_TRUE(question->contains(QStringLiteral("чл. 99 от ЗДДС")));
    EXPECT_TRUE(question->contains(QStringLiteral("чл. 53, ал. 1 от ЗДДС")));
    EXPECT_TRUE(refusal(issued).contains(QStringLiteral("\"чл. 99 от ЗДДС\"")))
        << refusal(issued).toStdString();

    Request typed = simple();
    typed.vatRate = QStringLiteral("0");
    typed.ground = QStringLiteral("чл.53, ал.1 ЗДДС");
    typed.customer = 2;
    const IssuedDocument known = maker.make(typed);
    EXPECT_FALSE(IssueChecks::unknownGroundQuestion(known.document).has_value());
    const XmlNode root = XmlNode::parse(UblInvoiceXml(known));
    EXPECT_EQ(root.textAt("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:ID"), "K");

    // A document that charges VAT is not asked about its ground.
    Request charged = simple();
    charged.ground = QStringLiteral("чл. 99 от ЗДДС");
    EXPECT_FALSE(IssueChecks::unknownGroundQuestion(maker.make(charged).document).has_value());
}

TEST_F(EInvoiceContent, AccountNumbersGoOutInCapitalsWithoutSpaces) {
    const struct {
        QString iban, bic, expectedIban, expectedBic;
    } cases[] = {
        {"bg80 stsa 9300 0012 3456 78", "stsabgsf", "BG80STSA93000012345678", "STSABGSF"},
        {" BG80stsa93000012345678\t", "StsaBgSf ", "BG80STSA93000012345678", "STSABGSF"},
    };
    for (const auto& c : cases) {
        maker.folder().exec(QStringLiteral("Details.db"),
                            QStringLiteral("UPDATE Details SET \"IBAN\" = ?, \"SWIFT\" = ?"),
                            {c.iban, c.bic});
        const XmlNode root = XmlNode::parse(UblInvoiceXml(maker.make(simple())));
        EXPECT_EQ(root.textAt("cac:PaymentMeans/cac:PayeeFinancialAccount/cbc:ID"), c.expectedIban);
        EXPECT_EQ(root.textAt("cac:PaymentMeans/cac:PayeeFinancialAccount/"
                              "cac:FinancialInstitutionBranch/cbc:ID"),
                  c.expectedBic);
    }
}

// A leva document of 2025 with a dollar column is exported in euro from its leva figures at the
// fixed rate, each line converted, the dollar figures in the note.
TEST_F(EInvoiceContent, LevaWithDollarsGoesOutInEuroAtTheFixedRate) {
    Request dollars = simple(QStringLiteral("17.12.2025"));
    dollars.euro = false;
    dollars.currency = QStringLiteral("USD");
    dollars.rate = 1.6718;
    dollars.articles = {{QStringLiteral("Болтове"), QStringLiteral("кутия"), "868", "97"},
                        {QStringLiteral("Торба"), QStringLiteral("бр."), "3", "24.90"}};
    const IssuedDocument issued = maker.make(dollars);
    const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
    EXPECT_EQ(root.textAt("cbc:DocumentCurrencyCode"), "EUR");
    const QList<const XmlNode*> lines = root.all("cac:InvoiceLine");
    ASSERT_EQ(lines.size(), 2);
    // 84 196.00 and 74.70 leva.
    EXPECT_EQ(lines[0]->textAt("cbc:LineExtensionAmount"), "43048.73");
    EXPECT_EQ(lines[1]->textAt("cbc:LineExtensionAmount"), "38.19");
    EXPECT_EQ(root.textAt("cac:LegalMonetaryTotal/cbc:LineExtensionAmount"), "43086.92");
    EXPECT_EQ(lineRuleViolations(root), QStringList());
    const InvoiceTotals& t = issued.document.facts.totals;
    EXPECT_EQ(root.textAt("cac:TaxTotal/cbc:TaxAmount"),
              EInvoiceLines::euroOfLeva(t.vatHome).textCents());
    const QString note = root.textAt("cbc:Note");
    EXPECT_TRUE(note.contains(QStringLiteral("Суми в USD (1 USD = 1.6718 BGN): данъчна основа ") +
                              t.netForeign.textCents()))
        << note.toStdString();
    EXPECT_TRUE(
        note.contains(QStringLiteral("Суми в BGN: данъчна основа ") + t.netHome.textCents()));
    EXPECT_TRUE(lines[0]->textAt("cbc:Note").contains(QStringLiteral("В USD: единична цена")));
}

// A Peppol invoice names both parties' electronic addresses and the buyer's reference; a
// document that cannot be one is refused with what it lacks named.
TEST_F(EInvoiceContent, PeppolInvoicesAndWhatTheyNeed) {
    Request toBody = simple();
    toBody.customer = 5;
    const XmlNode root = XmlNode::parse(UblInvoiceXml(maker.make(toBody), Profile::Peppol));
    EXPECT_EQ(PeppolRules::violations(root), QStringList());
    EXPECT_EQ(root.textAt("cbc:BuyerReference"), "DOG-2026-003");
    const XmlNode* seller = root.find("cac:AccountingSupplierParty/cac:Party/cbc:EndpointID");
    ASSERT_NE(seller, nullptr);
    EXPECT_EQ(seller->attributes.value("schemeID"), "9926");
    EXPECT_EQ(seller->text, "BG123456789");
    EXPECT_EQ(root.find(kBuyer + "cbc:EndpointID")->text, "BG000123456");

    const int noAddress = addCustomer(QStringLiteral("Far Away Ltd"), QString(),
                                      QStringLiteral("US"), QString(), QStringLiteral("R-1"));
    const int mailOnly =
        addCustomer(QStringLiteral("Mail Only SRL"), QString(), QStringLiteral("RO"),
                    QStringLiteral("EM:a@b.ro"), QStringLiteral("R-2"));
    const struct {
        int customer;
        bool proforma;
        QString named;
    } cases[] = {
        {1, false, QStringLiteral("\"Референция\"")},
        {noAddress, false, QStringLiteral("\"Електронен адрес\"")},
        {mailOnly, false, QStringLiteral("\"EM:a@b.ro\"")},
        {5, true, QStringLiteral("проформа")},
    };
    for (const auto& c : cases) {
        Request r = simple();
        r.customer = c.customer;
        r.proforma = c.proforma;
        const IssuedDocument issued = maker.make(r);
        const QString refused = refusal(issued, Profile::Peppol);
        EXPECT_TRUE(refused.contains(c.named)) << c.customer << " " << refused.toStdString();
        // The same document is a valid e-invoice of the standard.
        EXPECT_EQ(refusal(issued), QString()) << c.customer;
    }
}

// "Изпрати" addresses the message to the customer's e-mail of its record, a plain address only.
TEST_F(EInvoiceContent, TheMailGoesToTheCustomersAddress) {
    IssuedDocument issued = maker.make(simple());
    const struct {
        QString email;
        bool addressed;
    } cases[] = {
        {"office@client.bg", true}, {" office@client.bg ", true}, {"", false},
        {"-x@client.bg", false},    {"a@b.bg?cc=c@d.bg", false},  {"two@a.bg, three@a.bg", false}};
    for (const auto& c : cases) {
        issued.document.facts.buyer.email = c.email;
        const QStringList args = MailMessage::of(issued, {QStringLiteral("a.pdf")}).arguments();
        EXPECT_EQ(args.last() == c.email.trimmed(), c.addressed) << c.email.toStdString();
        EXPECT_EQ(args.size(), c.addressed ? 8 : 7) << c.email.toStdString();
    }
}

// Registers of the form before the country and the addresses get them as they are opened: the
// country each VAT number names, Bulgaria for the others, the addresses empty.
TEST(EarlierRegisters, GetTheNewFieldsWhenOpened) {
    ExampleDocuments earlier(ExampleDocuments::Form::Earlier);
    earlier.folder().exec(QStringLiteral("customer.db"),
                          QStringLiteral("INSERT INTO customer (\"Фирма\", \"ИН по ЗДДС\") "
                                         "VALUES (?, ?)"),
                          {QStringLiteral("Ελληνικά ΑΕ"), QStringLiteral("el123456789")});
    earlier.folder().exec(QStringLiteral("customer.db"),
                          QStringLiteral("INSERT INTO customer (\"Фирма\") VALUES (?)"),
                          {QStringLiteral("Без номер")});
    RegisterTable customers;
    customers.open(earlier.folder().dbFolder(), QStringLiteral("customer.db"));
    EXPECT_TRUE(customers.fieldNames().contains(QStringLiteral("Референция")));
    QStringList countries;
    for (int record = 1; record <= customers.recordCount(); ++record) {
        customers.setRecNo(record);
        countries << customers.text(QStringLiteral("Държава"));
        EXPECT_EQ(customers.text(QStringLiteral("Имейл")), QString());
    }
    EXPECT_EQ(countries, QStringList({"BG", "DE", "CH", "BG", "BG", "DE", "GR", "BG"}));
    customers.close();
    RegisterTable firms;
    firms.open(earlier.folder().dbFolder(), QStringLiteral("Firm.db"));
    EXPECT_EQ(firms.text(QStringLiteral("Държава")), "BG");
}

}  // namespace
