/*
 * Drives the keystroke rules of the numeric entry fields through a small typing loop. Each key
 * must pass EntryRules::accepts and then the length limit set by the previous change. It is then
 * appended, and afterChange may rewrite the text, set a new limit and add a message. The tests
 * cover filtering, the cutting of a leading 0.0, and how the limit follows the decimal point.
 */
#include "core/invoice/EntryRules.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

using EntryRules::Field;

// Types `keys` into an empty field as the entry line does: the filter first, then the rule
// after the change, with typing stopped at the limit.
QString type(Field field, const QString& keys, QStringList* messages) {
    QString text;
    int limit = 0;
    for (QChar key : keys) {
        if (!EntryRules::accepts(field, text, key))
            continue;
        // The limit comes from the previous afterChange; 0 means no limit.
        if (limit > 0 && text.size() >= limit)
            continue;
        text += key;
        const EntryRules::AfterChange after = EntryRules::afterChange(field, text);
        text = after.text;
        limit = after.maxLength;
        if (!after.message.isEmpty())
            *messages << after.message;
    }
    return text;
}

TEST(EntryRules, TypedCharactersAreFiltered) {
    QStringList messages;
    // Letters, a second point and a minus are dropped, so 1a2.-3.45 becomes 12.345.
    EXPECT_EQ(type(Field::Quantity, "1a2.-3.45", &messages), "12.345");
    // The price field lets minus signs through, and its final 5 is dropped.
    EXPECT_EQ(type(Field::UnitPrice, "-1-2.345x", &messages), "-1-2.34");
    // A digit outside ASCII is refused.
    EXPECT_EQ(type(Field::Quantity, "٣5", &messages), "5");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(EntryRules::accepts(Field::Quantity, "1.5", QChar(u'\b')));
}

TEST(EntryRules, ZeroPointZeroIsCutWithAMessage) {
    QStringList messages;
    // A second zero after 0. is removed with a message, so 0.05 ends as 0.5. A text not starting
    // with a single 0 before the point is left alone.
    EXPECT_EQ(type(Field::Quantity, "0.05", &messages), "0.5");
    EXPECT_EQ(messages, QStringList({"Не може да бъде въведено количество < 0.10"}));
    messages.clear();
    EXPECT_EQ(type(Field::UnitPrice, "0.0", &messages), "0.");
    EXPECT_EQ(messages, QStringList({"Не може да бъде въведена стойност < 0.10"}));
    messages.clear();
    EXPECT_EQ(type(Field::Quantity, ".05", &messages), ".05");
    EXPECT_EQ(type(Field::Quantity, "00.05", &messages), "00.05");
    EXPECT_TRUE(messages.isEmpty());
}

TEST(EntryRules, LimitFollowsThePointAndNeverCutsASetText) {
    EXPECT_EQ(EntryRules::afterChange(Field::Quantity, "12").maxLength, 0);
    EXPECT_EQ(EntryRules::afterChange(Field::Quantity, "12.").maxLength, 6);
    EXPECT_EQ(EntryRules::afterChange(Field::UnitPrice, "12.").maxLength, 5);
    const EntryRules::AfterChange set = EntryRules::afterChange(Field::UnitPrice, "0.05678");
    EXPECT_EQ(set.text, "0.05678");
    EXPECT_TRUE(set.message.isEmpty());
}

}  // namespace
