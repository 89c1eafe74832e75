/*
 * Checks the document number and short date rules directly, without any window.
 * DocumentNumber::next turns a stored counter into the next number, padded with zeros to ten
 * characters, and throws AppError for a counter that is not a whole number; padded adds leading
 * zeros only. ShortDate::text uses the system format only when it is day, month, year.
 */
#include "core/document/DocumentNumber.h"
#include "core/document/ShortDate.h"
#include "core/platform/AppError.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentNumber, NextFollowsTheCounterPaddedToTen) {
    // Surrounding spaces are ignored, and a number past ten digits is stepped without being cut.
    const std::pair<QString, QString> cases[] = {
        {"0000000041", "0000000042"}, {"41", "0000000042"},          {"0", "0000000001"},
        {" 7 ", "0000000008"},        {"9999999999", "10000000000"}, {"12345678901", "12345678902"},
    };
    for (const auto& [stored, next] : cases)
        EXPECT_EQ(DocumentNumber::next(stored, "Фактура №"), next) << stored.toStdString();
}

TEST(DocumentNumber, CounterThatIsNoWholeNumberNamesTheField) {
    // The last counter is a whole number, but too large for the counter to take, so it fails like
    // text does.
    for (const QString stored : {"", "abc", "4.5", "12a", "99999999999999999999"}) {
        try {
            DocumentNumber::next(stored, "Проформа №");
            ADD_FAILURE() << "no error for " << stored.toStdString();
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains("\"Проформа №\"")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains('"' + stored + '"')) << e.message().toStdString();
        }
    }
}

TEST(DocumentNumber, PaddingPutsZerosInFrontUpToTen) {
    EXPECT_EQ(DocumentNumber::padded(""), "0000000000");
    EXPECT_EQ(DocumentNumber::padded("42"), "0000000042");
    // Padding counts characters, not digits: "1.3.2007" has 8, so two zeros go in front.
    EXPECT_EQ(DocumentNumber::padded("1.3.2007"), "001.3.2007");
    EXPECT_EQ(DocumentNumber::padded("123456789012"), "123456789012");
}

TEST(ShortDate, SystemFormatIsUsedWhenItIsDayMonthYear) {
    const QDate date(2007, 3, 4);
    const std::pair<QString, QString> cases[] = {
        {"dd.MM.yyyy", "04.03.2007"},
        {"d.M.yyyy", "4.3.2007"},
        {"dd.MM.yy", "04.03.07"},
        // Anything else gets the placeholders' form.
        {"M/d/yy", "04.03.2007"},
        {"d MMM yyyy", "04.03.2007"},
        {"yyyy-MM-dd", "04.03.2007"},
        {"d.MM.yy 'г'.", "04.03.2007"},
        {"", "04.03.2007"},
    };
    for (const auto& [format, text] : cases)
        EXPECT_EQ(ShortDate::text(date, format), text) << format.toStdString();
}

}  // namespace
