/*
 * Turns InvoiceFacts into the JSON object the record stores, and turns that object back into
 * facts. Each write helper has a read twin that walks the same table or key list. Party texts and
 * totals are named once, in kPartyTexts and kTotals, and both directions follow those tables. The
 * enums are written as names from kKinds and kWays, indexed by enum value. Reading never fails: a
 * missing or wrong-typed key gives an empty text, a null date, no amount, zero, false or the first
 * enumerator, so a record written before a key existed still reads.
 */
#include "core/document/InvoiceFactsJson.h"

#include "core/document/DocumentJson.h"
#include "core/registers/RegisterUpgrade.h"

#include <QJsonArray>
#include <array>

namespace InvoiceFactsJson {
namespace {

// In the order of the enumerations; a name, once written into a record, never changes.
constexpr std::array<const char*, 4> kKinds = {"invoice", "proforma", "credit", "debit"};
// Indexed by PaymentWay::Kind, as kKinds is by InvoiceFacts::Kind. write takes the name at the
// enum's value and read casts the found index back, so reordering or inserting an entry would make
// stored records read as other ways.
constexpr std::array<const char*, 6> kWays = {"none",     "cash",        "card",
                                              "transfer", "directDebit", "other"};

// A linear search for a stored name. A missing, misspelled or unknown name gives 0, the first
// enumerator (Invoice or None), instead of failing. For example, "credit" in kKinds gives 2,
// CreditNote, and "refund" gives 0.
template <std::size_t N>
int indexNamed(const std::array<const char*, N>& names, const QString& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return int(i);
    return 0;
}

// An invalid or null date is written as an empty text, which dateOf reads back as a null date, so
// an unknown date survives a round trip unchanged.
QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

// A missing key, a non-string or a text that is not a full ISO date all give an invalid QDate.
QDate dateOf(const QJsonValue& value) {
    return QDate::fromString(value.toString(), Qt::ISODate);
}

// An absent article amount is written as JSON null, not as zero, so amountOf can tell it apart
// from a written 0.
QJsonValue amountValue(const std::optional<Amount>& amount) {
    return amount ? QJsonValue(amount->text()) : QJsonValue();
}

// Only a string is parsed: null, a missing key or a JSON number give no amount. A string gives
// whatever Amount::parse makes of it.
std::optional<Amount> amountOf(const QJsonValue& value) {
    return value.isString() ? Amount::parse(value.toString()) : std::nullopt;
}

// The parties' texts, by the names of their members.
using PartyText = QString InvoiceParty::*;
// Member pointers paired with their JSON keys. partyObject and partyOf both loop over this one
// table, so a member added here is written and read alike, and a key a record lacks reads as an
// empty text.
const std::pair<const char*, PartyText> kPartyTexts[] = {
    {"name", &InvoiceParty::name},
    {"nameEn", &InvoiceParty::nameEn},
    {"address", &InvoiceParty::address},
    {"addressEn", &InvoiceParty::addressEn},
    {"person", &InvoiceParty::person},
    {"personEn", &InvoiceParty::personEn},
    {"vatNumber", &InvoiceParty::vatNumber},
    {"id", &InvoiceParty::id},
    {"place", &InvoiceParty::place},
    {"placeEn", &InvoiceParty::placeEn},
    {"signature", &InvoiceParty::signature},
    {"signatureEn", &InvoiceParty::signatureEn},
    {"country", &InvoiceParty::country},
    {"email", &InvoiceParty::email},
    {"electronicAddress", &InvoiceParty::electronicAddress},
};

QJsonObject partyObject(const InvoiceParty& party) {
    QJsonObject o;
    for (const auto& [name, member] : kPartyTexts)
        o.insert(QLatin1String(name), party.*member);
    return o;
}

// Only an absent "country" key triggers the earlierCountry fallback; a record that wrote an empty
// country keeps it empty.
InvoiceParty partyOf(const QJsonObject& o) {
    InvoiceParty party;
    for (const auto& [name, member] : kPartyTexts)
        party.*member = o.value(QLatin1String(name)).toString();
    // A document recorded before the registers kept a country is placed as its register records
    // were when they got one.
    if (!o.contains(QStringLiteral("country")))
        party.country = RegisterUpgrade::earlierCountry(party.vatNumber);
    return party;
}

using Total = Amount InvoiceTotals::*;
// The same pattern as kPartyTexts, for the six totals. The "computed" flag lies outside the table
// and is written and read beside it.
const std::pair<const char*, Total> kTotals[] = {
    {"netHome", &InvoiceTotals::netHome},
    {"vatHome", &InvoiceTotals::vatHome},
    {"payableHome", &InvoiceTotals::payableHome},
    {"netForeign", &InvoiceTotals::netForeign},
    {"vatForeign", &InvoiceTotals::vatForeign},
    {"payableForeign", &InvoiceTotals::payableForeign},
};

// Quantity and the unit prices are kept as the texts they hold. Only the two values go through
// amountValue, so a line without a value stays without one.
QJsonObject articleObject(const InvoiceArticle& a) {
    QJsonObject o;
    o.insert(QStringLiteral("row"), a.row);
    o.insert(QStringLiteral("number"), a.number);
    o.insert(QStringLiteral("description"), a.description);
    o.insert(QStringLiteral("measure"), a.measure);
    o.insert(QStringLiteral("quantity"), a.quantity);
    o.insert(QStringLiteral("unitPrice"), a.unitPrice);
    o.insert(QStringLiteral("unitPriceForeign"), a.unitPriceForeign);
    o.insert(QStringLiteral("value"), amountValue(a.value));
    o.insert(QStringLiteral("valueForeign"), amountValue(a.valueForeign));
    o.insert(QStringLiteral("unreadable"), a.unreadable);
    return o;
}

// The mirror of articleObject: missing keys give row 0 and empty texts.
InvoiceArticle articleOf(const QJsonObject& o) {
    InvoiceArticle a;
    a.row = o.value(QStringLiteral("row")).toInt();
    a.number = o.value(QStringLiteral("number")).toString();
    a.description = o.value(QStringLiteral("description")).toString();
    a.measure = o.value(QStringLiteral("measure")).toString();
    a.quantity = o.value(QStringLiteral("quantity")).toString();
    a.unitPrice = o.value(QStringLiteral("unitPrice")).toString();
    a.unitPriceForeign = o.value(QStringLiteral("unitPriceForeign")).toString();
    a.value = amountOf(o.value(QStringLiteral("value")));
    a.valueForeign = amountOf(o.value(QStringLiteral("valueForeign")));
    a.unreadable = o.value(QStringLiteral("unreadable")).toString();
    return a;
}

}  // namespace

// Every key is written on every call, empty or not, except unreadableTotal, which appears only
// when set. read relies on that absence to leave the optional empty.
QJsonObject write(const InvoiceFacts& f) {
    QJsonObject o;
    // The enum value indexes kKinds directly, so Kind and kKinds must keep the same length and
    // order.
    o.insert(QStringLiteral("kind"), QLatin1String(kKinds[std::size_t(f.kind)]));
    o.insert(QStringLiteral("number"), f.number);
    o.insert(QStringLiteral("issueDate"), dateText(f.issueDate));
    o.insert(QStringLiteral("taxEventDate"), dateText(f.taxEventDate));
    o.insert(QStringLiteral("paymentDueDate"), dateText(f.paymentDueDate));
    o.insert(QStringLiteral("citedNumber"), f.citedNumber);
    o.insert(QStringLiteral("citedDate"), dateText(f.citedDate));
    o.insert(QStringLiteral("seller"), partyObject(f.seller));
    o.insert(QStringLiteral("buyer"), partyObject(f.buyer));
    o.insert(QStringLiteral("buyerReference"), f.buyerReference);
    o.insert(QStringLiteral("bank"), QJsonObject{{QStringLiteral("bank"), f.bank.bank},
                                                 {QStringLiteral("iban"), f.bank.iban},
                                                 {QStringLiteral("bic"), f.bank.bic}});
    o.insert(QStringLiteral("payment"),
             QJsonObject{{QStringLiteral("way"), QLatin1String(kWays[std::size_t(f.payment.kind)])},
                         {QStringLiteral("text"), f.payment.text}});
    QJsonArray articles;
    for (const InvoiceArticle& a : f.articles)
        articles.append(articleObject(a));
    o.insert(QStringLiteral("articles"), articles);
    // The rate is written as Amount's text. read parses it back and falls to a default Amount when
    // it is missing or unparseable.
    o.insert(QStringLiteral("vatRate"), f.vatRate.text());
    o.insert(QStringLiteral("ground"),
             QJsonObject{{QStringLiteral("legalText"), f.ground.legalText},
                         {QStringLiteral("category"), f.ground.category}});
    o.insert(QStringLiteral("homeCurrency"), f.homeCurrency);
    o.insert(QStringLiteral("foreignCurrency"), f.foreignCurrency);
    // Written in its shortest exact form, so the rate reads back as the same double.
    o.insert(QStringLiteral("exchangeRate"), f.exchangeRate);
    QJsonObject totals;
    for (const auto& [name, member] : kTotals)
        totals.insert(QLatin1String(name), (f.totals.*member).text());
    totals.insert(QStringLiteral("computed"), f.totals.computed);
    o.insert(QStringLiteral("totals"), totals);
    if (f.unreadableTotal)
        o.insert(
            QStringLiteral("unreadableTotal"),
            QJsonObject{{QStringLiteral("field"), DocumentJson::fieldName(int(f.unreadableField))},
                        {QStringLiteral("text"), *f.unreadableTotal}});
    o.insert(QStringLiteral("copy"), f.copy);
    return o;
}

// Builds the facts field by field, starting from a default InvoiceFacts, so anything the record
// lacks keeps the struct's default, such as exchangeRate 0 and copy false.
InvoiceFacts read(const QJsonObject& o) {
    InvoiceFacts f;
    f.kind = InvoiceFacts::Kind(indexNamed(kKinds, o.value(QStringLiteral("kind")).toString()));
    f.number = o.value(QStringLiteral("number")).toString();
    f.issueDate = dateOf(o.value(QStringLiteral("issueDate")));
    f.taxEventDate = dateOf(o.value(QStringLiteral("taxEventDate")));
    f.paymentDueDate = dateOf(o.value(QStringLiteral("paymentDueDate")));
    f.citedNumber = o.value(QStringLiteral("citedNumber")).toString();
    f.citedDate = dateOf(o.value(QStringLiteral("citedDate")));
    // toObject on a missing key gives an empty object. partyOf then fills empty texts and derives
    // the country as it does for an old record.
    f.seller = partyOf(o.value(QStringLiteral("seller")).toObject());
    f.buyer = partyOf(o.value(QStringLiteral("buyer")).toObject());
    f.buyerReference = o.value(QStringLiteral("buyerReference")).toString();
    const QJsonObject bank = o.value(QStringLiteral("bank")).toObject();
    f.bank = {bank.value(QStringLiteral("bank")).toString(),
              bank.value(QStringLiteral("iban")).toString(),
              bank.value(QStringLiteral("bic")).toString()};
    const QJsonObject payment = o.value(QStringLiteral("payment")).toObject();
    f.payment.kind =
        PaymentWay::Kind(indexNamed(kWays, payment.value(QStringLiteral("way")).toString()));
    f.payment.text = payment.value(QStringLiteral("text")).toString();
    for (const QJsonValue& a : o.value(QStringLiteral("articles")).toArray())
        f.articles << articleOf(a.toObject());
    // vatRate is not optional, so a missing or unparseable rate becomes a default Amount rather
    // than an unset value.
    f.vatRate = amountOf(o.value(QStringLiteral("vatRate"))).value_or(Amount());
    const QJsonObject ground = o.value(QStringLiteral("ground")).toObject();
    f.ground = {ground.value(QStringLiteral("legalText")).toString(),
                ground.value(QStringLiteral("category")).toString()};
    f.homeCurrency = o.value(QStringLiteral("homeCurrency")).toString();
    f.foreignCurrency = o.value(QStringLiteral("foreignCurrency")).toString();
    // A missing or non-numeric rate reads as 0.
    f.exchangeRate = o.value(QStringLiteral("exchangeRate")).toDouble();
    const QJsonObject totals = o.value(QStringLiteral("totals")).toObject();
    for (const auto& [name, member] : kTotals)
        f.totals.*member = amountOf(totals.value(QLatin1String(name))).value_or(Amount());
    f.totals.computed = totals.value(QStringLiteral("computed")).toBool();
    const QJsonValue unreadable = o.value(QStringLiteral("unreadableTotal"));
    // Anything other than an object, a missing key included, leaves unreadableTotal empty. A field
    // name that fieldNamed does not know falls back to NetHome, the struct's default.
    if (unreadable.isObject()) {
        f.unreadableTotal = unreadable[QStringLiteral("text")].toString();
        f.unreadableField = DocumentJson::fieldNamed(unreadable[QStringLiteral("field")].toString())
                                .value_or(DocumentField::NetHome);
    }
    f.copy = o.value(QStringLiteral("copy")).toBool();
    return f;
}

}  // namespace InvoiceFactsJson
