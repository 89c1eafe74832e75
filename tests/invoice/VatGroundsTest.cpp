#include "core/invoice/DocumentChoices.h"
#include "core/invoice/VatGrounds.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(VatGrounds, TheListOffersTheTableInItsOrderAndEachCitationFindsItsOwnRow) {
    const QStringList items = DocumentChoices::grounds();
    const auto table = VatGrounds::all();
    ASSERT_EQ(items.size(), qsizetype(table.size()) + 1);
    EXPECT_EQ(items[0], DocumentChoices::kNoGround);
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].citation.toStdString());
        EXPECT_EQ(items[qsizetype(i) + 1], table[i].citation);
        // Two rows that read alike once "от" is left out would take each other's category.
        EXPECT_EQ(VatGrounds::find(table[i].citation), &table[i]);
        EXPECT_TRUE(QStringList({"AE", "O", "K", "G", "E"}).contains(table[i].category));
    }
}

TEST(VatGrounds, FindsAGroundAsTypedOrAsWrittenBefore) {
    const struct {
        QString text;
        QString found;  // empty: no ground of the table
    } cases[] = {
        {"чл. 53, ал. 1 от ЗДДС", "чл. 53, ал. 1 от ЗДДС"},
        {"чл. 53, ал. 1 ЗДДС", "чл. 53, ал. 1 от ЗДДС"},  // the spelling without "от"
        {"  чл. 28   от ЗДДС ", "чл. 28 от ЗДДС"},
        {"чл. 113, ал. 9", "чл. 113, ал. 9"},
        {"чл. 28с(Е)(3) 77/388/ЕЕС", "чл. 28с(Е)(3) 77/388/ЕЕС"},
        {"чл. 28", "чл. 28 от ЗДДС"},  // the law left out: its articles are the table's
        {"чл. 53, ал. 2 от ЗДДС", ""},
        {"от", ""},
        {"", ""},
        {DocumentChoices::kNoGround, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const VatGroundEntry* ground = VatGrounds::find(c.text);
        EXPECT_EQ(ground ? ground->citation : QString(), c.found);
    }
}

// The "?" message explains every ground in force under the citation the list offers for it.
TEST(VatGrounds, EveryGroundInForceHasItsLegalTextUnderItsCitation) {
    const QStringList lines = DocumentChoices::groundsMessage().split(u'\n');
    for (const VatGroundEntry& ground : VatGrounds::all()) {
        if (ground.oldLaw)
            continue;
        SCOPED_TRACE(ground.citation.toStdString());
        EXPECT_TRUE(ground.legalText.startsWith(ground.citation + " "))
            << ground.legalText.toStdString();
        EXPECT_TRUE(lines.contains(ground.legalText));
    }
}

}  // namespace
