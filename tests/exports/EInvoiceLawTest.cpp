#include "ExampleDocuments.h"
#include "UblRules.h"
#include "XmlTree.h"
#include "core/document/RecoveredFacts.h"
#include "core/exports/RecordDocuments.h"
#include "core/exports/SalesLedger.h"
#include "core/exports/UblInvoice.h"
#include "core/invoice/Amount.h"
#include "core/invoice/DocumentChoices.h"
#include "core/invoice/DocumentSettings.h"
#include "core/platform/AppError.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <cmath>
#include <functional>

// What the law of 2026 and today's validation rules ask of the e-invoice: the euro, well-formed
// party identifiers, the payment means of the page, prices and quantities as printed, the
// recorded text, and the grounds a firm cites today.
namespace {

using F = DocumentField;
using Request = ExampleDocuments::Request;

Request simple(const QString& date = QStringLiteral("03.02.2026")) {
    Request s;
    s.date = date;
    s.articles = {{QStringLiteral("Стока"), QStringLiteral("бр."), QStringLiteral("1"),
                   QStringLiteral("37.50")}};
    return s;
}

QString refusal(const std::function<void()>& work) {
    try {
        work();
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}

QString exportRefusal(const IssuedDocument& issued) {
    return refusal([&] { UblInvoiceXml(issued); });
}

const QString kBuyer = QStringLiteral("cac:AccountingCustomerParty/cac:Party/");
const QString kSeller = QStringLiteral("cac:AccountingSupplierParty/cac:Party/");

class EInvoiceLaw : public ::testing::Test {
protected:
    ExampleDocuments maker;
};

// Before 2026 a leva document is issued and goes out in its printed euro; from 2026 on it is
// refused before the commit, and the start folder switches to the euro only when asked to.
TEST_F(EInvoiceLaw, LevaBeforeAndAfterTheEuro) {
    const struct {
        const char* date;
        bool euro;
        std::optional<bool> answer;  // the answer to the offer to switch, when it is made
        bool issued;
        QString fifthLine;  // of the settings file afterwards; empty: no fifth line
    } cases[] = {
        {"31.12.2025", false, std::nullopt, true, ""}, {"01.01.2026", false, false, false, ""},
        {"14.12.2026", false, true, false, "EUR"},     {"01.01.2026", true, std::nullopt, true, ""},
        {"31.12.2025", true, std::nullopt, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + (c.euro ? " euro" : " leva"));
        ExampleDocuments fresh;
        Request request = simple(c.date);
        request.euro = c.euro;
        if (c.answer)
            fresh.dialogs().expectQuestion(*c.answer);
        std::optional<IssuedDocument> issued;
        const QString refused = refusal([&] { issued = fresh.make(request); });
        EXPECT_EQ(refused.isEmpty(), c.issued) << refused.toStdString();
        // A refused document leaves no record behind, not even an empty one.
        const bool recorded = QFile::exists(fresh.folder().dbFile("documents.db"));
        EXPECT_EQ(recorded, c.issued);
        if (recorded) {
            EXPECT_EQ(RecordedDocuments(fresh.folder().path()).size(), 1);
        }
        QFile file(DocumentSettings::filePath(fresh.folder().path()));
        const QStringList settings = file.open(QIODevice::ReadOnly)
                                         ? QString::fromLatin1(file.readAll()).split(u'\n')
                                         : QStringList();
        EXPECT_EQ(settings.value(DocumentSettings::HomeCurrency).trimmed(), c.fifthLine);
        if (c.answer) {
            ASSERT_FALSE(fresh.dialogs().shown().empty());
            EXPECT_TRUE(fresh.dialogs().shown().back().text.contains("евро"));
            EXPECT_TRUE(refused.startsWith("Документът не е издаден")) << refused.toStdString();
        }
        if (issued) {
            const XmlNode root = XmlNode::parse(UblInvoiceXml(*issued));
            EXPECT_EQ(root.textAt("cbc:DocumentCurrencyCode"), "EUR");
            EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
        }
    }
}

// The euro column of a leva page is each line's leva value converted and rounded on its own,
// and its totals are the sums of those lines: the e-invoice's lines add up to its base for any
// prices. A page whose euro figures do not add up is refused, naming the document, and so is a
// leva page with another second currency.
TEST_F(EInvoiceLaw, LevaDocumentGoesOutInItsPrintedEuroLines) {
    const QList<QList<ExampleDocuments::Article>> pages = {
        {{"Винт", "бр.", "3", "0.07"},
         {"Гайка", "бр.", "7", "0.13"},
         {"Шайба", "бр.", "11", "0.01"}},
        {{"Кабел", "м", "2.75", "1.99"}, {"Труд", "час", "1.5", "33.33"}},
        {{"Услуга", "бр.", "1", "0.01"},
         {"Услуга", "бр.", "1", "0.01"},
         {"Услуга", "бр.", "1", "0.01"}},
    };
    for (const auto& articles : pages) {
        Request request = simple("10.11.2025");
        request.euro = false;
        request.articles = articles;
        const IssuedDocument issued = maker.make(request);
        const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
        Amount sum;
        for (const XmlNode* line : root.all("cac:InvoiceLine"))
            sum += *Amount::parse(line->textAt("cbc:LineExtensionAmount"));
        EXPECT_EQ(sum.textCents(), issued.document.text(F::NetForeign));
        EXPECT_EQ(root.textAt("cac:LegalMonetaryTotal/cbc:PayableAmount"),
                  issued.document.text(F::PayableForeign));
        EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
    }

    Request request = simple("10.11.2025");
    request.euro = false;
    const IssuedDocument good = maker.make(request);
    const struct {
        const char* what;
        std::function<void(IssuedDocument&)> change;
        QString message;
    } refused[] = {
        {"a euro line that does not add up",
         [](IssuedDocument& d) {
             d.document.facts.articles[0].valueForeign = Amount::read("19.18");
         },
         "В документ № %1 сборът от стойностите на редовете (19.18) не е равен на данъчната "
         "основа (19.17)."},
    };
    for (const auto& c : refused) {
        IssuedDocument issued = good;
        c.change(issued);
        EXPECT_EQ(exportRefusal(issued), c.message.arg(good.number)) << c.what;
    }
}

// A VAT number goes out only well formed, with its country; anything else is refused, naming the
// register record and the field it came from.
TEST_F(EInvoiceLaw, PartyIdentifiers) {
    const IssuedDocument good = maker.make(simple());
    const struct {
        QString seller, buyer;
        QString sellerOut, buyerOut, buyerCountry;  // or the refusal's field and record
    } cases[] = {
        {"123456789", "bg 987 654 321", "BG123456789", "BG987654321", "BG"},
        // The country is the customer record's, whatever the number's prefix.
        {"BG1234567890", "EL123456789", "BG1234567890", "EL123456789", "BG"},
        {"123456789", "ATU12345678", "BG123456789", "ATU12345678", "BG"},
        {"123456789", "NL123456789B01", "BG123456789", "NL123456789B01", "BG"},
        {"123456789", "", "BG123456789", "", "BG"},
        {"123456789", "-", "", "ИН по ЗДДС", "получателя \"Клиент ЕООД\""},
        {"123456789", "няма", "", "ИН по ЗДДС", "получателя \"Клиент ЕООД\""},
        {"123456789", "N/A", "", "ИН по ЗДДС", "получателя \"Клиент ЕООД\""},
        {"123456789", "DE12345", "", "ИН по ЗДДС", "получателя \"Клиент ЕООД\""},
        {"123456789", "XX123456", "", "ИН по ЗДДС", "получателя \"Клиент ЕООД\""},
        {"123456789", "GR123456789", "", "ИН по ЗДДС", "получателя \"Клиент ЕООД\""},
        {"ВG123456789", "BG987654321", "", "ИН по ЗДДС BG", "собствената фирма (запис 1"},
        {"0", "BG987654321", "", "ИН по ЗДДС BG", "собствената фирма (запис 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.seller + " / " + c.buyer).toStdString());
        IssuedDocument issued = good;
        issued.document.enter(F::SupplierVatNumber, c.seller);
        issued.document.enter(F::CustomerVatNumber, c.buyer);
        if (c.sellerOut.isEmpty()) {
            const QString message = exportRefusal(issued);
            const QString typed = c.buyerOut == "ИН по ЗДДС" ? c.buyer : c.seller;
            EXPECT_TRUE(message.contains("\"" + typed + "\" не е ИН по ЗДДС"))
                << message.toStdString();
            EXPECT_TRUE(message.contains("полето \"" + c.buyerOut + "\" на " + c.buyerCountry))
                << message.toStdString();
            continue;
        }
        const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
        EXPECT_EQ(root.textAt(kSeller + "cac:PartyTaxScheme/cbc:CompanyID"), c.sellerOut);
        EXPECT_EQ(root.textAt(kBuyer + "cac:PartyTaxScheme/cbc:CompanyID"), c.buyerOut);
        EXPECT_EQ(root.textAt(kBuyer + "cac:PostalAddress/cac:Country/cbc:IdentificationCode"),
                  c.buyerCountry);
    }

    // Outside the VAT system the seller is named by its identification number, which must be
    // there.
    Request unregistered = simple();
    unregistered.vatRate = "0";
    unregistered.ground = "чл. 113, ал. 9";
    IssuedDocument issued = maker.make(unregistered);
    const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
    EXPECT_EQ(root.textAt(kSeller + "cac:PartyLegalEntity/cbc:CompanyID"), "123456789");
    EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
    issued.document.enter(F::SupplierId, "");
    EXPECT_EQ(exportRefusal(issued),
              "Документ № " + issued.number +
                  " е по чл. 113, ал. 9: доставчикът няма ИН по ЗДДС и се посочва с "
                  "идентификационния си номер, а полето \"ИН\" на собствената фирма (запис 1 в "
                  "регистъра на фирмите) е празно.");
}

// The payment means code follows the page's way of payment; the bank account goes with a
// transfer, or with a way the page does not name, and a transfer without an account is left to
// the payment terms.
TEST_F(EInvoiceLaw, WayOfPaymentAndBankDetails) {
    const IssuedDocument good = maker.make(simple());
    const struct {
        QString way;
        bool bankDetails;
        QString code;  // empty: no payment means at all
        bool account;
    } cases[] = {
        {"по банков път", true, "30", true}, {"в брой", true, "10", false},
        {"В брой", false, "10", false},      {"с карта", true, "48", false},
        {"банков превод", false, "", false}, {"по договор", true, "1", true},
        {"по договор", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way.toStdString() + (c.bankDetails ? " with bank" : " without bank"));
        IssuedDocument issued = good;
        issued.document.enter(F::PaymentWay, c.way);
        if (!c.bankDetails) {
            issued.document.enter(F::Iban, "");
            issued.document.enter(F::Bic, "");
        }
        const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
        EXPECT_EQ(root.textAt("cac:PaymentMeans/cbc:PaymentMeansCode"), c.code);
        EXPECT_EQ(root.find("cac:PaymentMeans/cac:PayeeFinancialAccount") != nullptr, c.account);
        EXPECT_EQ(root.textAt("cac:PaymentTerms/cbc:Note"), c.way);
        EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
    }
}

// The unit price as entered and the quantity as printed: the line amount is their product
// rounded to the cent, as a receiver checks it.
TEST_F(EInvoiceLaw, PriceAndQuantityDecimals) {
    const struct {
        QString quantity, price;
        QString quantityOut, priceOut, amount;
    } cases[] = {
        {"2.5", "12.345", "2.5", "12.345", "30.86"}, {"3.12515", "2", "3.12515", "2.00", "6.25"},
        {"7", "1.29", "7", "1.29", "9.03"},          {"0.333", "0.125", "0.333", "0.125", "0.04"},
        {"1", "-10.005", "-1", "10.005", "-10.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.quantity + " × " + c.price).toStdString());
        Request request = simple();
        request.articles = {{"Стока", "бр.", c.quantity, c.price}};
        if (c.price.startsWith('-'))
            request.articles.prepend({"Друга стока", "бр.", "1", "100"});
        const XmlNode root = XmlNode::parse(UblInvoiceXml(maker.make(request)));
        const XmlNode* line = root.all("cac:InvoiceLine").last();
        EXPECT_EQ(line->textAt("cbc:InvoicedQuantity"), c.quantityOut);
        EXPECT_EQ(line->textAt("cac:Price/cbc:PriceAmount"), c.priceOut);
        EXPECT_EQ(line->textAt("cbc:LineExtensionAmount"), c.amount);
        const double product =
            line->textAt("cbc:InvoicedQuantity").toDouble() * c.priceOut.toDouble();
        // Half a cent rounds away from zero; the nudge keeps a binary 10.005 from falling short.
        const double cents = std::round(product * 100 + std::copysign(1e-6, product));
        EXPECT_EQ(QString::number(cents / 100, 'f', 2), c.amount);
    }
}

// The recorded text comes back as it was typed: characters XML 1.0 cannot hold become a space,
// as documented, and nothing else changes; a description the line table wrapped is whole again.
TEST_F(EInvoiceLaw, HostileCharactersAndWrappedDescriptions) {
    const QString full39 = QString(39, u'Ж');
    const struct {
        QString typed, exported;
    } cases[] = {
        {"Винт\x01М6", "Винт М6"},
        {"Винт\vМ6", "Винт М6"},
        {"Винт\x1b[31mМ6", "Винт [31mМ6"},
        {"Ъгъл & <скоба> \"Б\" 'В'", "Ъгъл & <скоба> \"Б\" 'В'"},
        {"Мед 🍯 с восък", "Мед 🍯 с восък"},
        {full39 + "АБВГД", full39 + "АБВГД"},
        {full39 + " опашка", full39 + " опашка"},
        {"Доставка на резервни части за машини тип АБВ и монтаж на място",
         "Доставка на резервни части за машини тип АБВ и монтаж на място"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Request request = simple();
        request.articles = {{c.typed, "бр.", "1", "10"}};
        IssuedDocument issued = maker.make(request);
        issued.document.enter(F::CustomerName, c.typed);
        const XmlNode root = XmlNode::parse(UblInvoiceXml(issued));
        EXPECT_EQ(root.textAt("cac:InvoiceLine/cac:Item/cbc:Name"), c.exported);
        EXPECT_EQ(root.textAt(kBuyer + "cac:PartyLegalEntity/cbc:RegistrationName"), c.exported);

        // Control characters in the ledger are its own matter; every other text is kept there
        // too, a quote doubled inside the quoted field.
        if (c.typed == c.exported) {
            const QString ledger = QString::fromUtf8(SalesLedgerCsv({issued}, 2026, 2));
            EXPECT_TRUE(ledger.contains(QString(c.typed).replace("\"", "\"\"")))
                << ledger.toStdString();
        }
    }
}

// The ledger never writes a figure it could not read: it names the document and the total.
TEST_F(EInvoiceLaw, LedgerRefusesAnUnreadableTotal) {
    const IssuedDocument good = maker.make(simple());
    const struct {
        DocumentField field;
        QString text, name;
    } cases[] = {
        {F::NetHome, "37,50", "данъчна основа"},
        {F::VatHome, "", "ДДС"},
        {F::PayableHome, "45.00 EUR", "сума за плащане"},
    };
    for (const auto& c : cases) {
        IssuedDocument issued = good;
        issued.kind = IssuedDocument::Kind::CreditNote;
        // A page an older program kept, whose facts are read off it.
        issued.document.setText(c.field, c.text);
        issued.document.facts = RecoveredFacts(issued.document);
        EXPECT_EQ(refusal([&] { SalesLedgerCsv({issued}, 2026, 2); }),
                  QStringLiteral("В документ № %1 полето \"%2\" е \"%3\", а не сума: дневникът не "
                                 "може да бъде съставен.")
                      .arg(good.number, c.name, c.text));
    }
}

// Each ground goes out with its category and reason code, and the document meets the rules;
// the grounds of 2007 stay selectable and keep their categories.
TEST_F(EInvoiceLaw, GroundsAndTheirCategories) {
    const struct {
        QString ground;
        int customer;
        QString category, reasonCode;
    } cases[] = {
        {DocumentChoices::kGroundServicesEu, 2, "AE", "VATEX-EU-AE"},
        {DocumentChoices::kGroundIntraCommunity, 2, "K", "VATEX-EU-IC"},
        {DocumentChoices::kGroundExport, 3, "G", "VATEX-EU-G"},
        {DocumentChoices::kGroundDomesticReverseCharge, 1, "AE", "VATEX-EU-AE"},
        {DocumentChoices::kGroundTriangular, 2, "AE", "VATEX-EU-AE"},
        {DocumentChoices::kGroundExemptFinancial, 1, "E", ""},
        {"чл. 113, ал. 9", 1, "O", "VATEX-EU-O"},
        {"чл. 22, ал. 2", 2, "AE", "VATEX-EU-AE"},
        {"чл. 50, т. 1", 1, "E", ""},
    };
    const QString cat = QStringLiteral("cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ground.toStdString());
        EXPECT_TRUE(DocumentChoices::grounds().contains(c.ground));
        Request request = simple();
        request.vatRate = "0";
        request.ground = c.ground;
        request.customer = c.customer;
        const XmlNode root = XmlNode::parse(UblInvoiceXml(maker.make(request)));
        EXPECT_EQ(root.textAt(cat + "cbc:ID"), c.category);
        EXPECT_EQ(root.textAt(cat + "cbc:TaxExemptionReasonCode"), c.reasonCode);
        EXPECT_EQ(root.textAt(cat + "cbc:TaxExemptionReason"), c.ground);
        EXPECT_EQ(UblRules::businessRuleViolations(root), QStringList());
    }

    // A supply that rests on the buyer's registration in another member state names the
    // buyer's VAT number; a domestic reverse charge may name the buyer by its company number.
    const struct {
        QString ground;
        bool refused;
    } buyerCases[] = {
        {DocumentChoices::kGroundIntraCommunity, true},
        {DocumentChoices::kGroundServicesEu, true},
        {DocumentChoices::kGroundTriangular, true},
        {"чл. 22, ал. 2", true},
        {DocumentChoices::kGroundDomesticReverseCharge, false},
    };
    for (const auto& c : buyerCases) {
        SCOPED_TRACE(c.ground.toStdString());
        Request request = simple();
        request.vatRate = "0";
        request.ground = c.ground;
        request.customer = 1;
        IssuedDocument issued = maker.make(request);
        issued.document.enter(F::CustomerVatNumber, "");
        EXPECT_EQ(exportRefusal(issued),
                  c.refused ? "Документ № " + issued.number + " е по основание \"" + c.ground +
                                  "\", което изисква получател, регистриран за ДДС в друга "
                                  "държава членка: нужен е ИН по ДДС на получателя."
                            : QString());
    }
}

}  // namespace
