// Sequences of line table operations: articles (their quantity and unit price typed through the
// entry rules or set whole, as a register take sets them), empty rows, clearing, VAT rates and
// currencies.
//
// The input is text, one operation a line, so that seeds can be written by hand:
//   a<quantity>|<unit price>|<measure>|<description>   an article; "^" breaks the description's
//                                                      lines; a quantity or price starting with
//                                                      "#" is typed key by key ("<" backspace)
//   e   an empty row          c   clear all
//   v<rate text>              r<code>|<rate>   a currency from the register
//
// Invariants, after every operation:
// - the grand totals equal the sum of the accepted lines' values and VATs, the VAT totals the
//   sum of their VATs, and each net total their difference (exactly, in amount arithmetic);
// - each line's VAT is its value times the whole percent, truncated past the fourth decimal and
//   rounded by the third; its value is the price times the quantity to the cent;
// - no description cell is longer than 39 characters, and wrapping loses no text but the
//   spaces it splits at;
// - an article is refused at 25 data rows, an empty row at 23 rows, and a refused article
//   leaves the table exactly as it was; the entry always ends at its placeholders;
// - a typed quantity or price holds only the characters its rule lets through, never stays
//   "0.0" and never has more decimals than the rule allows.

#include "core/invoice/Amount.h"
#include "core/invoice/ArticleEntry.h"
#include "core/invoice/Decimal.h"
#include "core/invoice/EntryRules.h"
#include "core/invoice/LineTable.h"
#include "core/invoice/Number.h"
#include "core/platform/AppError.h"
#include "fuzz/FuzzCheck.h"

#include <QList>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

__extension__ typedef __int128 Wide;

// What the totals must add up to, in ten-thousandths.
struct Sums {
    Wide valueLeva = 0, vatLeva = 0, valueForeign = 0, vatForeign = 0;
};

struct Snapshot {
    QList<InvoiceLine> lines;
    LineTable::Totals totals;
    int lineCounter = 0;

    explicit Snapshot(const LineTable& table)
        : totals(table.totals), lineCounter(table.lineCounter) {
        for (int row = 0; row < table.rows(); ++row)
            lines << table.line(row);
    }
    bool operator==(const Snapshot& other) const {
        if (lines.size() != other.lines.size() || lineCounter != other.lineCounter)
            return false;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].cells != other.lines[i].cells)
                return false;
        return totals == other.totals;
    }
};

QString describe(const LineTable& table) {
    QString s;
    for (int row = 0; row < table.rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < InvoiceLine::ColumnCount; ++column)
            cells << table.cell(row, column);
        s += cells.join(u" | "_s) + u'\n';
    }
    const LineTable::Totals& t = table.totals;
    return s + u"totals: "_s +
           QStringList{t.text(t.netHome),    t.text(t.vatHome),    t.text(t.payableHome),
                       t.text(t.netForeign), t.text(t.vatForeign), t.text(t.payableForeign)}
               .join(u' ');
}

Wide unitsOf(const QString& text, const LineTable& table) {
    const std::optional<Amount> amount = Amount::parse(text);
    FUZZ_REQUIRE(amount, text + u'\n' + describe(table));
    return amount->tenThousandths();
}

// A typed field: every key goes through the typing rule, every change through the rule that
// runs after it, and typing stops at the length that rule gives.
QString typeInto(EntryRules::Field field, const QString& keys) {
    QString text;
    int maxLength = 0;
    for (QChar key : keys) {
        if (key == u'<')
            key = u'\b';
        if (!EntryRules::accepts(field, text, key))
            continue;
        if (key == u'\b')
            text.chop(1);
        else if (maxLength > 0 && text.size() >= maxLength)
            continue;
        else
            text += key;
        const EntryRules::AfterChange after = EntryRules::afterChange(field, text);
        text = after.text;
        maxLength = after.maxLength;
        FUZZ_REQUIRE(text != u"0.0"_s, keys);
        FUZZ_REQUIRE(after.message.isEmpty() || text == u"0."_s, keys);
    }
    const qsizetype point = text.indexOf(u'.');
    FUZZ_REQUIRE(text.count(u'.') <= 1, keys + u" -> "_s + text);
    for (QChar c : text)
        FUZZ_REQUIRE((c >= u'0' && c <= u'9') || c == u'.' ||
                         (c == u'-' && field == EntryRules::Field::UnitPrice),
                     keys + u" -> "_s + text);
    const int decimals = field == EntryRules::Field::Quantity ? 3 : 2;
    FUZZ_REQUIRE(point < 0 || text.size() - point - 1 <= decimals, keys + u" -> "_s + text);
    return text;
}

QString entryText(EntryRules::Field field, const QString& given) {
    return given.startsWith(u'#') ? typeInto(field, given.mid(1)) : given;
}

QString withoutSpaces(QString text) {
    text.remove(u' ');
    return text;
}

class Sequence {
public:
    void run(const QString& input) {
        const QStringList operations = input.split(u'\n');
        for (qsizetype step = 0; step < operations.size() && step < 200; ++step) {
            const QString& operation = operations[step];
            const QStringList fields = operation.mid(1).split(u'|');
            switch (operation.isEmpty() ? u' ' : operation[0].unicode()) {
                case u'a':
                    article(fields);
                    break;
                case u'e':
                    emptyRow();
                    break;
                case u'c':
                    clearAll();
                    break;
                case u'v':
                    vatRate(operation.mid(1));
                    break;
                case u'r':
                    currency(fields);
                    break;
                default:
                    continue;
            }
            checkTable();
        }
    }

private:
    void article(const QStringList& fields) {
        ArticleEntry entry;
        if (fields.size() > 0)
            entry.quantity = entryText(EntryRules::Field::Quantity, fields[0]);
        if (fields.size() > 1)
            entry.unitPrice = entryText(EntryRules::Field::UnitPrice, fields[1]);
        if (fields.size() > 2)
            entry.measure = fields[2];
        if (fields.size() > 3)
            entry.description = fields.mid(3).join(u'|').replace(u'^', u'\n');
        const ArticleEntry given = entry;

        const Snapshot before(table_);
        const QStringList messages = AddArticle(table_, entry);
        // Only a broken invariant needs the texts.
        const auto detail = [&] {
            return u"quantity \""_s + given.quantity + u"\" price \""_s + given.unitPrice +
                   u"\" description \""_s + given.description + u"\"\n"_s + describe(table_);
        };

        // Any article, taken or refused, opens a table with data rows for editing.
        if (table_.rows() > LineTable::kCaptionRows)
            FUZZ_REQUIRE(table_.editable, detail());
        FUZZ_REQUIRE(entry.quantity == ArticleEntry::kQuantityPlaceholder &&
                         entry.unitPrice == ArticleEntry::kUnitPricePlaceholder &&
                         entry.description == ArticleEntry::kDescriptionPlaceholder &&
                         entry.measure == ArticleEntry::kMeasurePlaceholder &&
                         entry.partNumber == ArticleEntry::kPartNumberPlaceholder,
                     detail());

        QStringList refused;
        if (given.quantity.isEmpty() || given.quantity == ArticleEntry::kQuantityPlaceholder)
            refused << u"Попълнете коректно КОЛИЧЕСТВОТО на стоката"_s;
        if (given.unitPrice.isEmpty() || given.unitPrice == ArticleEntry::kUnitPricePlaceholder)
            refused << u"Попълнете коректно СТОЙНОСТТА на стоката"_s;
        if (refused.isEmpty() && before.lines.size() - LineTable::kCaptionRows >= 25)
            refused << u"Не могат да бъдат въведени повече от 25 артикула!"_s;
        if (!refused.isEmpty()) {
            FUZZ_REQUIRE(messages == refused, detail());
            FUZZ_REQUIRE(Snapshot(table_) == before, detail());
            return;
        }

        // Accepted: one article row, then its continuation rows, holding the whole description
        // but for the spaces at the splits. The article row shows the first line only when its
        // computation succeeds; the continuation rows come in any case.
        const int row = int(before.lines.size());
        FUZZ_REQUIRE(table_.rows() > row, detail());
        FUZZ_REQUIRE(table_.lineCounter == before.lineCounter + 1, detail());
        QString continuation;
        for (int r = row + 1; r < table_.rows(); ++r) {
            continuation += table_.cell(r, InvoiceLine::Description);
            for (int column = 0; column < InvoiceLine::ColumnCount; ++column)
                FUZZ_REQUIRE(column == InvoiceLine::Description || table_.cell(r, column).isEmpty(),
                             detail());
        }
        const QString whole = withoutSpaces(given.descriptionLines().join(QString()));
        const QString first = table_.cell(row, InvoiceLine::Description);
        const QString rest = withoutSpaces(continuation);
        if (!table_.cell(row, InvoiceLine::Number).isEmpty())
            FUZZ_REQUIRE(withoutSpaces(first + continuation) == whole, detail());
        else
            // The tail is compared as text: QString::endsWith holds a null string (the join of
            // empty lines) not to end with an empty one.
            FUZZ_REQUIRE(first.isEmpty() && whole.size() >= rest.size() &&
                             QStringView(whole).last(rest.size()) == rest &&
                             whole.size() - rest.size() <= 39,
                         detail());
        // Wrapping only ever adds lines; an article without a description still has its row.
        FUZZ_REQUIRE(table_.rows() - row >= std::max<qsizetype>(1, given.descriptionLines().size()),
                     detail());

        const InvoiceLine& line = table_.line(row);
        const std::optional<double> price = Number::parse(given.unitPrice);
        const std::optional<double> quantity = Number::parse(given.quantity);
        if (line[InvoiceLine::Number].isEmpty()) {
            // The computation failed: the row stays empty and the totals as they were.
            for (int column = 0; column < InvoiceLine::ColumnCount; ++column)
                if (column != InvoiceLine::Description)
                    FUZZ_REQUIRE(line[column].isEmpty(), detail());
            FUZZ_REQUIRE(table_.totals.payableHome == before.totals.payableHome &&
                             table_.totals.payableForeign == before.totals.payableForeign &&
                             table_.totals.vatHome == before.totals.vatHome,
                         detail());
            // A text the table cannot hold exactly (more digits than an exact decimal keeps)
            // reads as no number at all: the row stays empty without a message.
            const bool exact = Decimal::parse(given.unitPrice) && Decimal::parse(given.quantity);
            if (!price || !quantity || !exact)
                FUZZ_REQUIRE(messages.isEmpty(), detail());
            else
                FUZZ_REQUIRE(!ordinary(*price, *quantity) && messages.size() == 1, detail());
            return;
        }
        FUZZ_REQUIRE(price && quantity && messages.isEmpty(), detail());
        FUZZ_REQUIRE(line[InvoiceLine::Number] == QString::number(table_.lineCounter), detail());
        FUZZ_REQUIRE(line[InvoiceLine::Quantity] == given.quantity, detail());
        FUZZ_REQUIRE(line[InvoiceLine::Measure] == given.measure, detail());
        checkLine(line, before.totals, *price * *quantity, detail);
    }

    // Amounts of a real document: the computation of such an article must succeed. The bound
    // holds in both currencies, and the VAT is at most the whole value: a hundred billion at a
    // rate of a thousandth is a hundred trillion in the other currency, and a VAT of a hundred
    // times the value is past what the amounts' fixed point carries; the program refuses both.
    bool ordinary(double price, double quantity) const {
        const double rate = std::fabs(table_.exchangeRate.toStored());
        return std::fabs(price) <= 1e6 && std::fabs(quantity) <= 1e6 &&
               std::fabs(price * quantity) <= 1e11 && rate >= 1e-3 && rate <= 1e6 &&
               std::fabs(price * quantity / rate) <= 1e11 && table_.vatPercent <= 100;
    }

    // `before` are the totals before the article: its VAT is what it added to them.
    template <typename Detail>
    void checkLine(const InvoiceLine& line, const LineTable::Totals& before, double product,
                   const Detail& detail) {
        const double rate = table_.exchangeRate.toStored();
        const Wide value = unitsOf(line[InvoiceLine::Value], table_);
        const Wide valueForeign = unitsOf(line[InvoiceLine::ValueForeign], table_);
        const LineTable::Totals& after = table_.totals;
        const Wide vat = unitsOf(after.text(after.vatHome), table_) -
                         unitsOf(before.text(before.vatHome), table_);
        const Wide vatForeign = unitsOf(after.text(after.vatForeign), table_) -
                                unitsOf(before.text(before.vatForeign), table_);
        FUZZ_REQUIRE(
            value % 100 == 0 && valueForeign % 100 == 0 && vat % 100 == 0 && vatForeign % 100 == 0,
            detail());

        // The value to the cent; its conversion from the value before rounding.
        const double slack = 1e-9 + std::fabs(product) * 1e-14;
        FUZZ_REQUIRE(std::fabs(double(value) / 10000 - product) <= 0.005 + slack, detail());
        FUZZ_REQUIRE(std::fabs(double(valueForeign) / 10000 - product / rate) <=
                         0.005 + 0.00005 / std::fabs(rate) + slack / std::fabs(rate),
                     detail());

        // The VAT: the rounded value times the whole percent, truncated past the fourth decimal,
        // then rounded by its third decimal, halves away from zero.
        const auto k = Wide(table_.vatPercent) * 100;
        const Wide exact = value * k / 10000;
        const Wide thousandths = (exact < 0 ? -exact : exact) / 10;
        const Wide cents = (thousandths + 5) / 10;
        FUZZ_REQUIRE(vat == (exact < 0 ? -cents : cents) * 100, detail());
        // Its conversion, like the value's, from the VAT before rounding.
        FUZZ_REQUIRE(std::fabs(double(vatForeign) - double(exact) / rate) <=
                         50 + 1e-12 * std::fabs(double(exact) / rate),
                     detail());
        // A unit price converted at a tiny rate may pass the amounts' range; it is still a
        // number in cents.
        const QString& unitForeign = line[InvoiceLine::UnitPriceForeign];
        FUZZ_REQUIRE(
            Number::parse(unitForeign) && unitForeign.indexOf(u'.') == unitForeign.size() - 3,
            detail());

        sums_.valueLeva += value;
        sums_.vatLeva += vat;
        sums_.valueForeign += valueForeign;
        sums_.vatForeign += vatForeign;
    }

    void emptyRow() {
        const Snapshot before(table_);
        AddEmptyRow(table_);
        if (before.lines.size() < 23) {
            FUZZ_REQUIRE(table_.rows() == before.lines.size() + 1 &&
                             table_.line(table_.rows() - 1).isEmpty(),
                         describe(table_));
        } else {
            FUZZ_REQUIRE(Snapshot(table_) == before, describe(table_));
        }
    }

    void clearAll() {
        ClearAll(table_);
        sums_ = {};
        const LineTable::Totals& t = table_.totals;
        FUZZ_REQUIRE(table_.rows() == LineTable::kCaptionRows && table_.lineCounter == 0,
                     describe(table_));
        FUZZ_REQUIRE(!t.computed && t == LineTable::Totals{}, describe(table_));
    }

    void vatRate(const QString& text) {
        const int before = table_.vatPercent;
        const QString rate = text.section(u'%', 0, 0);
        try {
            SetVatRate(table_, text);
        } catch (const AppError&) {
            FUZZ_REQUIRE(table_.vatPercent == before, text);
            const std::optional<Amount> refused = Amount::parse(rate);
            FUZZ_REQUIRE(!refused || refused->isNegative() ||
                             refused->tenThousandths() % 10000 != 0 ||
                             refused->tenThousandths() > 100 * 10000,
                         text);
            return;
        }
        // Taken: a whole percent up to 100, printed as it is charged.
        const std::optional<Amount> amount = Amount::parse(rate);
        FUZZ_REQUIRE(amount && table_.vatPercent >= 0 && table_.vatPercent <= 100, text);
        const std::int64_t whole = amount->tenThousandths() / 10000;
        FUZZ_REQUIRE(amount->tenThousandths() == whole * 10000, text);
        FUZZ_REQUIRE(table_.vatPercent == whole, text);
        FUZZ_REQUIRE(table_.vatCaptionEn.startsWith(u"VAT "_s + QString::number(whole) + u'%'),
                     text);
    }

    void currency(const QStringList& fields) {
        const QString code = fields.value(0);
        const std::optional<Decimal> rate = Decimal::parse(fields.value(1));
        if (!rate)
            return;
        const Decimal before = table_.exchangeRate;
        try {
            table_.setCurrency(code, *rate);
        } catch (const AppError&) {
            FUZZ_REQUIRE(rate->isZero() && table_.exchangeRate == before, code);
            return;
        }
        FUZZ_REQUIRE(table_.exchangeRate == *rate && table_.currencyCode == code, code);
    }

    void checkTable() {
        const auto detail = [&] { return describe(table_); };
        for (int row = LineTable::kCaptionRows; row < table_.rows(); ++row)
            FUZZ_REQUIRE(table_.cell(row, InvoiceLine::Description).size() <= 39, detail());
        const LineTable::Totals& t = table_.totals;
        if (!t.computed) {
            // No article computed since the table was made or cleared.
            FUZZ_REQUIRE(sums_.valueLeva == 0 && sums_.vatLeva == 0 && sums_.valueForeign == 0 &&
                             t == LineTable::Totals{},
                         detail());
            return;
        }
        const Wide grandLeva = Wide(t.payableHome.tenThousandths());
        const Wide vatLeva = Wide(t.vatHome.tenThousandths());
        const Wide grandForeign = Wide(t.payableForeign.tenThousandths());
        const Wide vatForeign = Wide(t.vatForeign.tenThousandths());
        FUZZ_REQUIRE(grandLeva == sums_.valueLeva + sums_.vatLeva, detail());
        FUZZ_REQUIRE(vatLeva == sums_.vatLeva, detail());
        FUZZ_REQUIRE(grandForeign == sums_.valueForeign + sums_.vatForeign, detail());
        FUZZ_REQUIRE(vatForeign == sums_.vatForeign, detail());
        // The net totals go through doubles: exact while the totals keep within fifteen digits.
        if (grandLeva < Wide(1e15) && grandLeva > -Wide(1e15) && vatLeva < Wide(1e15) &&
            vatLeva > -Wide(1e15))
            FUZZ_REQUIRE(Wide(t.netHome.tenThousandths()) == grandLeva - vatLeva, detail());
        if (grandForeign < Wide(1e15) && grandForeign > -Wide(1e15) && vatForeign < Wide(1e15) &&
            vatForeign > -Wide(1e15))
            FUZZ_REQUIRE(Wide(t.netForeign.tenThousandths()) == grandForeign - vatForeign,
                         detail());
    }

    LineTable table_;
    Sums sums_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Sequence().run(fuzzText(reinterpret_cast<const char*>(data), size));
    return 0;
}
