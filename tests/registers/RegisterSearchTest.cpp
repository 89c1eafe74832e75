#include "StartFolder.h"
#include "core/registers/CaseFold.h"
#include "core/registers/FoldedColumn.h"
#include "core/registers/RegisterSearch.h"
#include "core/registers/RegisterTable.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The searches settle most comparisons on the first eight UTF-16 units packed in numbers; every
// answer must still be the one the texts themselves give: texts shorter and longer than the
// packed units, one the prefix of another, empty ones, a zero unit (which the packing also uses
// for a missing unit) and units above the surrogates, which order after them.
TEST(FoldedColumn, AnswersAsTheTextsThemselves) {
    const QList<QString> texts{
        QString(),
        u"а"_s,
        u"аб"_s,
        u"абв"_s,
        u"абвг"_s,
        u"абвгд"_s,
        u"абвгде"_s,
        u"абвгдежз"_s,
        u"абвгдежзи"_s,
        u"абвгдежзк"_s,
        u"абвгдежзик"_s,
        u"абвгг"_s,
        u"абвд"_s,
        u"б"_s,
        QString(u"а\0"_s),
        QString(u"а\0б"_s),
        u"p0421"_s,
        u"p042"_s,
        u"p04210"_s,
        QString(QChar(0xE000)),
        QString::fromUcs4(U"\U00010000"),
        QString::fromUcs4(U"\U00010000x"),
    };
    FoldedColumn column(texts);
    for (const QString& probeText : texts) {
        const FoldedColumn::Probe probe(probeText);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("%1 against %2").arg(texts[i], probeText).toStdString());
            EXPECT_EQ(column.equals(i, probe), texts[i] == probeText);
            EXPECT_EQ(column.atLeast(i, probe), texts[i] >= probeText);
            EXPECT_EQ(column.startsWith(i, probe), texts[i].startsWith(probeText));
        }
    }
    // A text changed, added or removed is compared as it is now.
    column.set(1, u"я"_s);
    column.insert(0, u"абвгдеж"_s);
    column.removeAt(3);
    const FoldedColumn::Probe probe(u"абвгд"_s);
    EXPECT_TRUE(column.startsWith(0, probe));
    EXPECT_TRUE(column.atLeast(2, probe));  // "я"
    EXPECT_EQ(column.at(3), u"абв"_s);
    EXPECT_FALSE(column.atLeast(3, probe));
}

// Unicode's simple case folding, written out by hand: the letters the registers hold, and the
// ones where folding differs from lowering or leaves a letter alone.
TEST(CaseFold, FoldsLettersAsUnicodeSimpleFoldingSays) {
    const struct {
        const char16_t* text;
        const char16_t* folded;
    } cases[] = {
        {u"ABCXYZ abc 09 @[`{", u"abcxyz abc 09 @[`{"},  // ASCII: only A..Z change
        {u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ", u"абвгдежзийклмнопрстуфхцчшщъьюя"},
        {u"\u0400\u0401\u0404\u0406\u0407\u0408\u040F",
         u"\u0450\u0451\u0454\u0456\u0457\u0458\u045F"},
        {u"ѐёяџ", u"ѐёяџ"},                              // lower case stays
        {u"\u0462\u0490\u04C1", u"\u0463\u0491\u04C2"},  // Ѣ, Ґ, Ӂ: past the quick range
        {u"ÀÉÖÞ", u"àéöþ"},
        {u"ΑΒΓ ΣΩ", u"αβγ σω"},
        {u"\u03C2", u"\u03C3"},  // final sigma folds to σ
        {u"\u00DF", u"\u00DF"},  // ß: its full folding is "ss", its simple one is itself
        {u"\u1E9E", u"\u00DF"},  // capital ẞ folds to ß
        {u"\uFB01\uFB00", u"\uFB01\uFB00"},                // ligatures ﬁ, ﬀ: no simple folding
        {u"\u212A\u2126\u00B5\u017F", u"k\u03C9\u03BCs"},  // Kelvin, Ohm, micro, long s
        {u"\u01C4\u01C5", u"\u01C6\u01C6"},                // Ǆ, ǅ
        {u"Ѐлка ЁЖ Straße \U00010400Ω", u"ѐлка ёж straße \U00010428ω"},  // a letter past 16 bits
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(CaseFold(text), QString::fromUtf16(c.folded)) << text.toStdString();
    }
}

// The quick ranges (ASCII and the Cyrillic block up to U+045F) against the per-character path
// that every other character takes, over every code point of the basic plane (outside the quick
// ranges both sides take that path); a text with a surrogate pair goes the whole-text way.
TEST(CaseFold, QuickRangesAgreeWithThePerCharacterPath) {
    for (char32_t u = 0; u < 0x10000; ++u) {
        const QChar c{char16_t(u)};
        if (c.isSurrogate())
            continue;
        const QString s(c);
        ASSERT_EQ(CaseFold(s), QString(c.toCaseFolded())) << std::hex << unsigned(u);
    }
    const QString text = QStringLiteral("Ѐлка ЁЖ Straße 𐐀Ω");
    EXPECT_EQ(CaseFold(text), text.toCaseFolded());
}

const QString kFirm = QStringLiteral("Фирма");

class RegisterSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char16_t* firm :
             {u"Явор", u"Иванов", u"Борисов", u"ИВАН", u"Д'Арк", u"Иван Петров"})
            folder.addCustomer(QString::fromUtf16(firm));
        table.open(folder.dbFolder(), QStringLiteral("customer.db"));
    }
    QStringList shown() {
        QStringList values;
        const int keep = table.recNo();
        for (int row = 0; row < table.recordCount(); ++row) {
            table.moveToRow(row);
            values << table.text(kFirm);
        }
        table.setRecNo(keep);
        return values;
    }
    StartFolder folder;
    RegisterTable table;
};

TEST_F(RegisterSearchTest, APrefixEqualToNoneJumpsAndShowsWhatSortsAtOrAfterIt) {
    SearchRegister(table, kFirm, QStringLiteral("ив"));
    EXPECT_EQ(table.text(kFirm), u"Иванов");
    EXPECT_EQ(shown(), (QStringList{u"Явор"_qs, u"Иванов"_qs, u"ИВАН"_qs, u"Иван Петров"_qs}));
}

TEST_F(RegisterSearchTest, AnEqualValueNarrowsTheViewToTheEqualRecords) {
    SearchRegister(table, kFirm, QStringLiteral("иван"));
    EXPECT_EQ(shown(), QStringList{u"ИВАН"_qs});
    EXPECT_EQ(table.text(kFirm), u"ИВАН");
}

TEST_F(RegisterSearchTest, AnApostropheIsPartOfTheSearchedValue) {
    SearchRegister(table, kFirm, QStringLiteral("д'арк"));
    EXPECT_EQ(shown(), QStringList{u"Д'Арк"_qs});
    SearchRegister(table, kFirm, QStringLiteral("д'"));
    EXPECT_EQ(table.text(kFirm), u"Д'Арк");
    EXPECT_EQ(table.recordCount(), 5);  // every name but "Борисов" sorts at or after "д'"
}

TEST_F(RegisterSearchTest, NoMatchOrAnEmptyTextShowsEveryRecordAndKeepsTheRecord) {
    SearchRegister(table, kFirm, QStringLiteral("бор"));
    ASSERT_EQ(table.text(kFirm), u"Борисов");
    SearchRegister(table, kFirm, QStringLiteral("борx"));
    EXPECT_EQ(table.recordCount(), 6);
    EXPECT_EQ(table.text(kFirm), u"Борисов");
    SearchRegister(table, kFirm, QStringLiteral("бор"));
    SearchRegister(table, kFirm, QString());
    EXPECT_EQ(table.recordCount(), 6);
    EXPECT_EQ(table.text(kFirm), u"Борисов");
}

TEST_F(RegisterSearchTest, AMissingSectionIsIgnored) {
    SearchRegister(table, QStringLiteral("КЛИЕНТ"), QStringLiteral("ив"));
    EXPECT_EQ(table.recordCount(), 6);
    EXPECT_EQ(table.recNo(), 1);
}

}  // namespace
