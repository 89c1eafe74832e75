/*
 * Carries the browser's current register record into the document being made. TakeRecord first
 * saves the row's edits, then chooses what to do by matching the window caption to a register's
 * caption. Customers, bank details and firms copy fields to labels of the document page. Goods go
 * through a stock check and reduction before filling the line-table screen. A currency resets the
 * line table. The page and the line-table screen come from the browser, and a missing one throws
 * std::logic_error.
 */
#include "registers/TakeRecord.h"

#include "invoice/Amount.h"
#include "invoice/LineTable.h"
#include "invoice/Number.h"
#include "invoice/TForm1.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "registers/DocumentPageLabels.h"
#include "registers/Registers.h"
#include "registers/TForm4.h"

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <stdexcept>
#include <utility>

namespace {

const QString kQuantity = QStringLiteral("К-во");
const QString kPrompt = QStringLiteral("Въведете количество за избраната стока:");
const QString kNotEnough = QStringLiteral("Няма толкова количество в наличност!");
const QString kExhausted = QStringLiteral("Количеството на стоката е изчерпано!");
const QString kFullTable = QStringLiteral("Не могат да бъдат въведени повече от 25 артикула!");

// Register field -> document label, in the order they are written.
using LabelMap = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

// A field may be listed more than once to fill several labels; for example, МОЛ fills both Label30
// and Label35.
const LabelMap kCustomerLabels{
    {u"Фирма", u"Label33"},       {u"Идент №", u"Label65"}, {u"ИН по ЗДДС", u"Label34"},
    {u"Адрес", u"Label29"},       {u"МОЛ", u"Label30"},     {u"МОЛ", u"Label35"},
    {u"Customer", u"Label23"},    {u"Address", u"Label26"}, {u"Resp.Person", u"Label67"},
    {u"Resp.Person", u"Label71"},
};

const LabelMap kBankLabels{{u"Bank", u"Label38"}, {u"IBAN", u"Label39"}, {u"SWIFT", u"Label53"}};

// Адрес and МОЛ also appear in kCustomerLabels but go to other labels here, so a firm's values do
// not overwrite the customer's.
const LabelMap kFirmLabels{
    {u"ДОСТАВЧИК", u"Label46"},
    {u"ДОСТАВЧИК (втори ред)", u"Label63"},
    {u"Адрес", u"Label47"},
    {u"Адрес (втори ред)", u"Label54"},
    {u"МОЛ", u"Label49"},
    {u"ИН по ЗДДС BG", u"Label11"},
    {u"ИН", u"Label10"},
    {u"Местоиздаване", u"Label16"},
    {u"Place of publishment", u"Label70"},
    {u"МОЛ", u"Label52"},
    {u"Resp.Person", u"Label68"},
    {u"Resp.Person", u"Label72"},
};

// A browser without a document page throws std::logic_error rather than an AppError.
DocumentPageLabels& page(TForm4& browser) {
    if (!browser.documentPage())
        throw std::logic_error("the register browser has no document page");
    return *browser.documentPage();
}

TForm1& lineTableScreen(TForm4& browser) {
    if (!browser.lineTableScreen())
        throw std::logic_error("the register browser has no line table screen");
    return *browser.lineTableScreen();
}

void writeLabels(RegisterTable& table, DocumentPageLabels& page, const LabelMap& labels) {
    for (const auto& [field, label] : labels)
        page.setLabelText(QString::fromUtf16(label), table.text(QString::fromUtf16(field)));
}

void takeGoods(TForm4& browser) {
    RegisterTable& table = browser.Table1;
    TForm1& form1 = lineTableScreen(browser);
    // Only a quantity whose text is exactly "0" counts as exhausted and skips the take.
    if (table.text(kQuantity) != QLatin1String("0")) {
        // A full table would refuse the article after its stock had been taken: refused first.
        if (form1.table().dataRows() >= LineTable::kMaxDataRowsForArticle) {
            Dialogs::current().message(kFullTable);
        } else {
            form1.ComboBox3->setText(table.text(QStringLiteral("Пор. №")));
            form1.Stock->setPlainText(browser.DBMemo1->toPlainText());
            form1.Edit4->setText(table.text(QStringLiteral("Мярка")));
            form1.Edit1->setText(table.text(QStringLiteral("Продажна цена")));

            // The prompt offers 1. Cancelling leaves the stock untouched, but SpeedButton1Click
            // below still adds the article with the fields already filled.
            const std::optional<QString> typed =
                Dialogs::current().input(QString(), kPrompt, QStringLiteral("1"));
            if (typed) {
                const Amount stock = Amount::read(table.text(kQuantity));
                const Amount wanted = Amount::read(*typed);
                // For example, with a stock of 5, typing 7 is refused; typing 3 writes 2 back and
                // posts it before the article is added.
                if (wanted > stock) {
                    Dialogs::current().message(kNotEnough);
                } else {
                    table.edit();
                    table.setText(kQuantity, (stock - wanted).text());
                    table.post();
                    // The quantity field gets the text as the person typed it, not as Amount reads
                    // it.
                    form1.Edit3->setText(*typed);
                }
            }
            form1.SpeedButton1Click();
        }
    }
    // This is checked again after the take, so taking all 5 of 5 shows the exhausted message at
    // once, as does a stock that was already "0".
    if (table.text(kQuantity) == QLatin1String("0"))
        Dialogs::current().message(kExhausted);
}

void takeCurrency(TForm4& browser) {
    RegisterTable& table = browser.Table1;
    const QString code = table.text(QStringLiteral("Валута"));
    const QString rateText = table.text(QStringLiteral("Курс"));
    // The rate is checked before anything changes: a rate that is no number, or zero, would
    // leave every foreign amount of the document undefined.
    const std::optional<double> rate = Number::parse(rateText);
    if (!rate)
        throw AppError::notANumber(rateText);
    LineTable& lines = lineTableScreen(browser).table();
    lines.setCurrency(code, *rate);
    lines.blankAllCells();
    BuildCaptionRows(lines, code);
}

}  // namespace

void TakeRecord(TForm4& browser) {
    RegisterTable& table = browser.Table1;
    // A change typed into the grid is saved first; on an empty view this stores a new empty
    // record, which is then taken.
    table.edit();
    table.post();

    const QString caption = browser.windowTitle();
    using Registers::Id;
    if (caption == Registers::info(Id::Customers).caption) {
        writeLabels(table, page(browser), kCustomerLabels);
    } else if (caption == Registers::info(Id::Goods).caption) {
        takeGoods(browser);
    } else if (caption == Registers::info(Id::BankDetails).caption) {
        writeLabels(table, page(browser), kBankLabels);
        // The browser keeps the record number of the taken bank record, as it does for the firm
        // below.
        browser.BankRecNo = table.recNo();
    } else if (caption == Registers::info(Id::FirmProfile).caption) {
        DocumentPageLabels& document = page(browser);
        // QImage::fromData gives a null image for an empty or unreadable picture, and that image
        // is set as the logo as it is.
        document.setLogo(QImage::fromData(table.picture(QStringLiteral("Лого"))));
        browser.FirmRecNo = table.recNo();
        writeLabels(table, document, kFirmLabels);
    } else if (caption == Registers::info(Id::Currencies).caption) {
        takeCurrency(browser);
    }
}
