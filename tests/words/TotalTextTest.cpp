/*
 * Tests that the Bulgarian and English amount-in-words functions parse a total's text the same
 * way. Both must refuse non-numbers, magnitudes of a thousand million or more, and a third decimal
 * that is not zero. Shorter, zero-padded or zero-trailing forms must give the same words as the
 * two-decimal form.
 */
#include "core/platform/AppError.h"
#include "core/words/AmountInWordsBg.h"
#include "core/words/AmountInWordsEn.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

// Both lines read the total the same way; each case is checked in both.
QString bg(const QString& total) {
    return AmountInWordsBg(total);
}
QString en(const QString& total) {
    return AmountInWordsEn(total, QStringLiteral("EUR"));
}

// Returns the AppError message, or an empty string if the call succeeds, so empty means the total
// was accepted; other exception types escape and fail the test.
QString errorOf(QString (*spell)(const QString&), const QString& total) {
    try {
        spell(total);
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}

TEST(TotalText, RefusesTextsThatAreNotNumbers) {
    for (const char* total : {"", "abc", "12a.00", "1.2.3", "--5", "1,50", ".", "-"}) {
        const QString text = QString::fromUtf8(total);
        // Both functions must give this exact Bulgarian message, including the English one.
        const QString expected = "\"" + text + "\" не е валидно число";
        EXPECT_EQ(errorOf(bg, text), expected) << "total \"" << total << '"';
        EXPECT_EQ(errorOf(en, text), expected) << "total \"" << total << '"';
    }
}

TEST(TotalText, RefusesTotalsOfAThousandMillionAndMore) {
    // The negative case shows the limit applies to magnitude, not only to positive totals.
    for (const char* total : {"1000000000.00", "-1000000000.00", "12345678901.50"}) {
        const QString text = QString::fromUtf8(total);
        for (auto spell : {bg, en}) {
            const QString message = errorOf(spell, text);
            EXPECT_TRUE(message.contains(QStringLiteral("твърде голяма"))) << message.toStdString();
            // The message must repeat the refused text as given.
            EXPECT_TRUE(message.contains(text)) << message.toStdString();
        }
    }
}

TEST(TotalText, RefusesHundredthsThatWouldBeLost) {
    const QString message = errorOf(bg, QStringLiteral("7.505"));
    EXPECT_TRUE(message.contains(QStringLiteral("два знака"))) << message.toStdString();
    // The English result is only checked to be an error; its wording is not checked.
    EXPECT_FALSE(errorOf(en, QStringLiteral("7.505")).isEmpty());
}

// Other shapes of the same total read as its two-decimal form.
TEST(TotalText, ReadsOtherShapesOfTheSameTotal) {
    const struct {
        const char* total;
        const char* sameAs;
    } cases[] = {
        {"120", "120.00"},     {"7.5", "7.50"},           {"7.500", "7.50"},
        {"0120.05", "120.05"}, {"0001000.00", "1000.00"}, {".5", "0.50"},
    };
    for (const auto& c : cases) {
        const QString total = QString::fromUtf8(c.total);
        const QString sameAs = QString::fromUtf8(c.sameAs);
        // Words are compared with each other, not with fixed text, so ".5" must read exactly like
        // "0.50".
        EXPECT_EQ(bg(total), bg(sameAs)) << "total " << c.total;
        EXPECT_EQ(en(total), en(sameAs)) << "total " << c.total;
    }
}

}  // namespace
