#include "core/document/TakeRecord.h"

#include "core/document/InvoiceRun.h"
#include "core/invoice/Amount.h"
#include "core/invoice/ArticleEntry.h"
#include "core/invoice/EntryRules.h"
#include "core/invoice/GoodsTaken.h"
#include "core/invoice/LineTable.h"
#include "core/invoice/Number.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/registers/RegisterTable.h"

#include <utility>

namespace {

using F = DocumentField;

const QString kQuantity = QStringLiteral("К-во");
const QString kPrompt = QStringLiteral("Въведете количество за избраната стока:");
const QString kNotEnough = QStringLiteral("Няма толкова количество в наличност!");
const QString kExhausted = QStringLiteral("Количеството на стоката е изчерпано!");
const QString kAvailable = QStringLiteral("\"%1\": в наличност %2, от тях взети за документа %3.");
const QString kNotPositive =
    QStringLiteral("Количеството трябва да е по-голямо от нула, а не \"%1\".");
const QString kPartNumber = QStringLiteral("Пор. №");
const QString kDescription = QStringLiteral("Описание на стока/услуга");

// Register field -> document field, in the order they are written.
using FieldMap = std::initializer_list<std::pair<const char16_t*, DocumentField>>;

const FieldMap kCustomerFields{
    {u"Фирма", F::CustomerName},           {u"Идент №", F::CustomerId},
    {u"ИН по ЗДДС", F::CustomerVatNumber}, {u"Адрес", F::CustomerAddress},
    {u"МОЛ", F::CustomerPerson},           {u"МОЛ", F::Recipient},
    {u"Customer", F::CustomerNameEn},      {u"Address", F::CustomerAddressEn},
    {u"Resp.Person", F::CustomerPersonEn}, {u"Resp.Person", F::RecipientEn},
};

const FieldMap kBankFields{{u"Bank", F::Bank}, {u"IBAN", F::Iban}, {u"SWIFT", F::Bic}};

const FieldMap kFirmFields{
    {u"ДОСТАВЧИК", F::SupplierName},
    {u"ДОСТАВЧИК (втори ред)", F::SupplierNameLine2},
    {u"Адрес", F::SupplierAddress},
    {u"Адрес (втори ред)", F::SupplierAddressLine2},
    {u"МОЛ", F::SupplierPerson},
    {u"ИН по ЗДДС BG", F::SupplierVatNumber},
    {u"ИН", F::SupplierId},
    {u"Местоиздаване", F::PlaceOfIssue},
    {u"Place of publishment", F::PlaceOfIssueEn},
    {u"МОЛ", F::Issuer},
    {u"Resp.Person", F::SupplierPersonEn},
    {u"Resp.Person", F::IssuerEn},
};

// Writes the fields one by one, telling the page after each, so that a missing field leaves
// the ones before it written and shown.
void writeFields(const RegisterTable& table, InvoiceRun& run, const FieldMap& fields) {
    for (const auto& [name, field] : fields)
        run.setField(field, table.text(QString::fromUtf16(name)));
}

// The party's fields that the page does not print: its country and where documents reach it.
void takeAddresses(const RegisterTable& table, InvoiceParty& party) {
    party.country = table.text(QStringLiteral("Държава")).trimmed().toUpper();
    party.email = table.text(QStringLiteral("Имейл")).trimmed();
    party.electronicAddress = table.text(QStringLiteral("Електронен адрес")).trimmed();
}

// A text set into the entry line goes through the rule that follows every change of it, as
// typing would.
void setEntryText(QString& target, const QString& text, EntryRules::Field rule, Dialogs& dialogs) {
    const EntryRules::AfterChange after = EntryRules::afterChange(rule, text);
    target = after.text;
    if (!after.message.isEmpty())
        dialogs.message(after.message);
}

}  // namespace

namespace TakeSteps {

void takeCustomer(const RegisterTable& customers, InvoiceRun& run) {
    writeFields(customers, run, kCustomerFields);
    InvoiceFacts& facts = run.documentToEdit().facts;
    takeAddresses(customers, facts.buyer);
    facts.buyerReference = customers.text(QStringLiteral("Референция")).trimmed();
}

void takeBankDetails(const RegisterTable& banks, InvoiceRun& run) {
    writeFields(banks, run, kBankFields);
    run.bankRecNo = banks.recNo();
}

void takeOwnFirm(const RegisterTable& firms, InvoiceRun& run) {
    run.setLogo(firms.picture(QStringLiteral("Лого")));
    run.firmRecNo = firms.recNo();
    writeFields(firms, run, kFirmFields);
    takeAddresses(firms, run.documentToEdit().facts.seller);
}

namespace {

void takeGoodsThrough(ArticleEntry& entry, RegisterTable& goods, const QString& description,
                      InvoiceRun& run, Dialogs& dialogs) {
    LineTable& lines = run.table();
    const QString stockText = goods.text(kQuantity);
    if (stockText == QLatin1String("0")) {
        dialogs.message(kExhausted);
        return;
    }
    // A full table would refuse the article: refused first.
    if (lines.dataRows() >= LineTable::kMaxDataRowsForArticle) {
        dialogs.message(LineTable::kLimitMessage);
        return;
    }
    GoodsTaken taken;
    taken.recordId = goods.recordId();
    taken.partNumber = goods.text(kPartNumber);
    taken.description = goods.text(kDescription);
    entry.partNumber = taken.partNumber;
    entry.description = description;
    entry.measure = goods.text(QStringLiteral("Мярка"));
    setEntryText(entry.unitPrice, goods.text(QStringLiteral("Продажна цена")),
                 EntryRules::Field::UnitPrice, dialogs);

    const std::optional<QString> typed = dialogs.input(QString(), kPrompt, QStringLiteral("1"));
    if (!typed) {
        for (const QString& message : AddArticle(lines, entry))
            dialogs.message(message);
        return;
    }
    // The take only checks the quantity: the stock is reduced by the first print of an
    // invoice, in the transaction that issues its number.
    const Amount wanted = Amount::read(*typed);
    const Amount stock = Amount::read(stockText);
    // A refusal is one message, and the entry line is left empty as after an article.
    const Amount available = stock - TakenForDocument(lines, taken);
    if (wanted <= Amount() || wanted > available) {
        entry.reset();
        dialogs.message(wanted <= Amount()
                            ? kNotPositive.arg(*typed)
                            : kNotEnough + u'\n' +
                                  kAvailable.arg(description.section(u'\n', 0, 0).trimmed(),
                                                 stock.text(), (stock - available).text()));
        return;
    }
    setEntryText(entry.quantity, *typed, EntryRules::Field::Quantity, dialogs);
    taken.row = lines.rows();
    for (const QString& message : AddArticle(lines, entry))
        dialogs.message(message);
    if (lines.rows() > taken.row && !lines.cell(taken.row, InvoiceLine::Value).isEmpty())
        lines.goodsTaken << taken;
    if (wanted == available)
        dialogs.message(kExhausted);
}

}  // namespace

void takeGoods(RegisterTable& goods, const QString& description, InvoiceRun& run,
               Dialogs& dialogs) {
    // The entry keeps what the take put into it, also when the take stops half way.
    ArticleEntry entry = run.entry();
    try {
        takeGoodsThrough(entry, goods, description, run, dialogs);
    } catch (...) {
        run.setEntry(entry);
        throw;
    }
    run.setEntry(entry);
}

Amount TakenForDocument(const LineTable& lines, const GoodsTaken& goods) {
    Amount taken;
    for (const GoodsTaken& t : lines.goodsTaken)
        if (t.recordId == goods.recordId && t.partNumber == goods.partNumber &&
            t.description == goods.description)
            taken += Amount::parse(lines.cell(t.row, InvoiceLine::Quantity)).value_or(Amount());
    return taken;
}

void takeCurrency(const RegisterTable& currencies, InvoiceRun& run) {
    const QString code = currencies.text(QStringLiteral("Валута"));
    const QString rateText = currencies.text(QStringLiteral("Курс"));
    // The rate is checked before anything changes: a rate that is no number, or zero, would
    // leave every foreign amount of the document undefined.
    const std::optional<double> rate = Number::parse(rateText);
    if (!rate)
        throw AppError::notANumber(rateText);
    LineTable& lines = run.table();
    // Amounts in the table are never converted: under a new currency code they would be
    // figures of the old rate, in the rows and in the totals alike.
    if (lines.holdsArticles())
        throw AppError(QStringLiteral(
            "Валутата може да се смени само докато таблицата е празна. Изчистете таблицата "
            "(\"Изчисти всичко\") и вземете валутата отново."));
    lines.setCurrency(code, *rate);
    lines.blankAllCells();
    BuildCaptionRows(lines, code);
}

}  // namespace TakeSteps

void TakeRecord(Registers::Id id, RegisterTable& table, const QString& description, InvoiceRun& run,
                Dialogs& dialogs) {
    // A change typed into the grid is saved first; on an empty view this stores a new empty
    // record, which is then taken.
    table.edit();
    table.post();

    using Registers::Id;
    switch (id) {
        case Id::Customers:
            TakeSteps::takeCustomer(table, run);
            break;
        case Id::Goods:
            TakeSteps::takeGoods(table, description, run, dialogs);
            break;
        case Id::BankDetails:
            TakeSteps::takeBankDetails(table, run);
            break;
        case Id::FirmProfile:
            TakeSteps::takeOwnFirm(table, run);
            break;
        case Id::Currencies:
            TakeSteps::takeCurrency(table, run);
            break;
    }
}
