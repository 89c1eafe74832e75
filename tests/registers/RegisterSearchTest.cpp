#include "StartFolder.h"
#include "registers/CaseFold.h"
#include "registers/RegisterSearch.h"
#include "registers/RegisterTable.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(CaseFold, FoldsEveryCharacterAsUnicodeDoes) {
    for (char32_t u = 0; u < 0x10000; ++u) {
        const QChar c{char16_t(u)};
        if (c.isSurrogate())
            continue;
        const QString s(c);
        ASSERT_EQ(CaseFold(s), s.toCaseFolded()) << std::hex << unsigned(u);
    }
    const QString text = QStringLiteral("Ѐлка ЁЖ Straße 𐐀Ω");  // with a letter beyond 16 bits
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
    SearchRegister(table, kFirm, QStringLiteral("ив"), true);
    EXPECT_EQ(table.text(kFirm), u"Иванов");
    EXPECT_EQ(shown(), (QStringList{u"Явор"_qs, u"Иванов"_qs, u"ИВАН"_qs, u"Иван Петров"_qs}));
}

TEST_F(RegisterSearchTest, AnEqualValueNarrowsTheViewToTheEqualRecords) {
    SearchRegister(table, kFirm, QStringLiteral("иван"), true);
    EXPECT_EQ(shown(), QStringList{u"ИВАН"_qs});
    EXPECT_EQ(table.text(kFirm), u"ИВАН");
}

TEST_F(RegisterSearchTest, AnApostropheIsPartOfTheSearchedValue) {
    SearchRegister(table, kFirm, QStringLiteral("д'арк"), true);
    EXPECT_EQ(shown(), QStringList{u"Д'Арк"_qs});
    SearchRegister(table, kFirm, QStringLiteral("д'"), true);
    EXPECT_EQ(table.text(kFirm), u"Д'Арк");
    EXPECT_EQ(table.recordCount(), 5);  // every name but "Борисов" sorts at or after "д'"
}

TEST_F(RegisterSearchTest, NoMatchOrAnEmptyTextShowsEveryRecordAndKeepsTheRecord) {
    SearchRegister(table, kFirm, QStringLiteral("бор"), true);
    ASSERT_EQ(table.text(kFirm), u"Борисов");
    SearchRegister(table, kFirm, QStringLiteral("борx"), true);
    EXPECT_EQ(table.recordCount(), 6);
    EXPECT_EQ(table.text(kFirm), u"Борисов");
    SearchRegister(table, kFirm, QStringLiteral("бор"), true);
    SearchRegister(table, kFirm, QString(), true);
    EXPECT_EQ(table.recordCount(), 6);
    EXPECT_EQ(table.text(kFirm), u"Борисов");
}

TEST_F(RegisterSearchTest, WithoutTheFilterOnlyTheRecordMoves) {
    SearchRegister(table, kFirm, QStringLiteral("ив"), false);
    EXPECT_EQ(table.text(kFirm), u"Иванов");
    EXPECT_EQ(table.recordCount(), 6);
}

TEST_F(RegisterSearchTest, AMissingSectionIsIgnored) {
    SearchRegister(table, QStringLiteral("КЛИЕНТ"), QStringLiteral("ив"), true);
    EXPECT_EQ(table.recordCount(), 6);
    EXPECT_EQ(table.recNo(), 1);
}

}  // namespace
