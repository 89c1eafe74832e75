#include "PageFixture.h"
#include "gui/document/ContentPanel.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/document/PageRule.h"
#include "support/Printers.h"

#include <QFontMetrics>
#include <QTest>

namespace {

using FieldEditing = PageFixture;

const QString k40Dots(40, u'.');
// Thirty characters, 220 pixels in Arial 13: over the customer block's 206.
const QString kWideName = "Рекламна къща Прима ЕООД Варна";
// Exactly 206 pixels.
const QString kNameAtTheLimit = "Транспорт и спедиция Бор София";

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

int lineWidth(const PageLabel* l, const QString& text) {
    return QFontMetrics(l->font()).horizontalAdvance(text);
}

// The tops of every control of a panel, and of the blocks the page arranges.
QList<int> topsOf(const QWidget* panel) {
    QList<int> tops;
    for (const QObject* o : panel->children())
        if (auto* w = qobject_cast<const QWidget*>(o))
            tops << w->y();
    return tops;
}

QList<int> blockTops(const DocumentPage& d) {
    return {d.noteBlock->y(),  d.articleGrid->y(),         d.ruleUnderArticles->y(),
            d.lowerBlock->y(), d.ruleAboveSignatures->y(), d.signatureBlock->y()};
}

QList<int> shifted(QList<int> tops, int by) {
    for (int& t : tops)
        t += by;
    return tops;
}

TEST_F(FieldEditing, PlainFieldsOfferTheirTextAndTakeTheAnswer) {
    DocumentPage& d = *doc;
    const std::initializer_list<PageLabel*> plain = {d.customerVatNumberLabel,
                                                     d.customerIdLabel,
                                                     d.placeOfIssueLabel,
                                                     d.placeOfIssueEnLabel,
                                                     d.taxEventDateLabel,
                                                     d.paymentDateLabel,
                                                     d.paymentWayLabel,
                                                     d.bankLabel,
                                                     d.ibanLabel,
                                                     d.bicLabel,
                                                     d.recipientLabel,
                                                     d.recipientEnLabel,
                                                     d.issuerLabel,
                                                     d.issuerEnLabel};
    int n = 0;
    for (PageLabel* field : plain) {
        const QString before = field->text();
        // The two dates take a real date only.
        const bool date = field == d.taxEventDateLabel || field == d.paymentDateLabel;
        const QString answer =
            date ? QStringLiteral("1%1.03.2026").arg(++n) : QStringLiteral("Отговор %1").arg(++n);
        dialogs.expectInput(answer);
        click(field);
        const auto& asked = dialogs.shown().back();
        EXPECT_EQ(asked.title, "");
        EXPECT_EQ(asked.text, "");
        EXPECT_EQ(asked.preset, before);
        EXPECT_EQ(field->text(), answer);
    }
    // Cancel leaves the field as it was.
    dialogs.expectInput(std::nullopt);
    click(d.paymentWayLabel);
    EXPECT_EQ(d.paymentWayLabel->text(), "Отговор 7");
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(FieldEditing, WideCustomerLineBreaksAtItsMiddleAndEverythingBelowFollows) {
    DocumentPage& d = *doc;
    ASSERT_EQ(kWideName.size(), 30);
    ASSERT_EQ(lineWidth(d.customerNameLabel, kWideName), 220);
    const QList<int> panelTops = topsOf(d.customerBlock);
    const QList<int> blocks = blockTops(d);

    dialogs.expectInput(kWideName);
    click(d.customerNameLabel);
    EXPECT_EQ(d.customerNameLabel->text(), "Рекламна къща П\nрима ЕООД Варна");
    // The second line sits in the room made for it, clear of the line under it.
    EXPECT_EQ(d.customerNameLabel->height(), 16 + 12);
    EXPECT_EQ(d.customerNameEnLabel->y(), bottomOf(d.customerNameLabel));

    // Every control under the field's top moved by 12, the others stayed.
    const QList<int> after = topsOf(d.customerBlock);
    for (int i = 0; i < panelTops.size(); ++i)
        EXPECT_EQ(after[i], panelTops[i] + (panelTops[i] > 0 ? 12 : 0)) << i;
    EXPECT_EQ(d.customerBlock->height(), 168 + 12);
    EXPECT_EQ(blockTops(d), shifted(blocks, 12));
}

TEST_F(FieldEditing, LineExactlyAtTheLimitStaysWhole) {
    ASSERT_EQ(lineWidth(doc->customerNameEnLabel, kNameAtTheLimit), 206);
    const QList<int> tops = topsOf(doc->customerBlock);
    dialogs.expectInput(kNameAtTheLimit);
    click(doc->customerNameEnLabel);
    EXPECT_EQ(doc->customerNameEnLabel->text(), kNameAtTheLimit);
    EXPECT_EQ(topsOf(doc->customerBlock), tops);
    EXPECT_EQ(doc->customerBlock->height(), 168);
}

TEST_F(FieldEditing, StillTooWideLineBreaksAgainEvenWhenCancelled) {
    DocumentPage& d = *doc;
    const QString longest = QString(30, u'Ш') + QString(30, u'Щ');
    const int below = d.customerAddressLabel->y();
    dialogs.expectInput(longest);
    click(d.customerNameEnLabel);
    const QString once = d.customerNameEnLabel->text();
    EXPECT_EQ(once, QString(30, u'Ш') + "\n" + QString(30, u'Щ'));
    EXPECT_EQ(d.customerAddressLabel->y(), below + 12);

    // Its last line is still too wide: a cancelled click breaks the whole text at its middle.
    // The text is 61 characters with the first break, so the new one falls after 30, just
    // before the old one.
    dialogs.expectInput(std::nullopt);
    click(d.customerNameEnLabel);
    EXPECT_EQ(d.customerNameEnLabel->text(), QString(30, u'Ш') + "\n\n" + QString(30, u'Щ'));
    EXPECT_EQ(d.customerAddressLabel->y(), below + 24);
}

TEST_F(FieldEditing, CustomerBlockThreeLinesTallerMovesEveryBlockBelowAlike) {
    DocumentPage& d = *doc;
    const QList<int> blocks = blockTops(d);
    for (PageLabel* line : {d.customerNameLabel, d.customerAddressLabel, d.customerPersonLabel}) {
        dialogs.expectInput(kWideName);
        click(line);
    }
    EXPECT_EQ(d.customerBlock->height(), 168 + 36);
    EXPECT_EQ(d.noteBlock->y(), bottomOf(d.customerBlock) + 2);
    EXPECT_EQ(blockTops(d), shifted(blocks, 36));
    // The supplier block, the header and the footer stay.
    EXPECT_EQ(d.supplierBlock->y(), 112);
    EXPECT_EQ(d.footerLabel->y(), 1144);
}

TEST_F(FieldEditing, LowerBlockFieldsWrapAtTheirOwnLimit) {
    DocumentPage& d = *doc;
    const QList<int> tops = topsOf(d.lowerBlock);
    const int memoHeight = d.lowerBlock->height();
    const int signatures = d.signatureBlock->y();
    // Wider than the customer block's limit, within the lower block's.
    const QString ground = "чл. 113, ал. 9 - за нерегистрирани лица";
    ASSERT_GT(lineWidth(d.groundLabel, ground), 206);
    ASSERT_LE(lineWidth(d.groundLabel, ground), 308);
    dialogs.expectInput(ground);
    click(d.groundLabel);
    EXPECT_EQ(d.groundLabel->text(), ground);
    EXPECT_EQ(topsOf(d.lowerBlock), tops);

    const QString longer = ground + ", регистрирани на основание чл. 99";
    ASSERT_GT(lineWidth(d.groundLabel, longer), 308);
    dialogs.expectInput(longer);
    click(d.groundLabel);
    // 73 characters: the first 36 stay on the first line, the break falls inside a word.
    ASSERT_EQ(longer.size(), 73);
    EXPECT_EQ(d.groundLabel->text(),
              "чл. 113, ал. 9 - за нерегистрирани л\n"
              "ица, регистрирани на основание чл. 99");
    const QList<int> after = topsOf(d.lowerBlock);
    for (int i = 0; i < tops.size(); ++i)
        EXPECT_EQ(after[i], tops[i] + (tops[i] > 48 ? 12 : 0)) << i;
    EXPECT_EQ(d.totalsBlock->y(), 0);
    EXPECT_EQ(d.lowerBlock->height(), memoHeight + 12);
    EXPECT_EQ(d.signatureBlock->y(), signatures + 12);
}

TEST_F(FieldEditing, NumberLineTakesNumberAndDate) {
    dialogs.expectInput("42");
    dialogs.expectInput("14.03.2007");
    click(doc->numberLineLabel);
    EXPECT_EQ(doc->numberLineLabel->text(), "№ 0000000042 / Дата(Date): 14.03.2007");
    EXPECT_EQ(doc->numberLabel->text(), "0000000042");
    const auto& shown = dialogs.shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2].title, "№ ");
    EXPECT_EQ(shown.back().title, " / Дата(Date): ");
    for (size_t i = shown.size() - 2; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, "");
        EXPECT_EQ(shown[i].preset, "");
    }

    // Both dialogs cancelled: empty values, the number all zeros.
    dialogs.expectInput(std::nullopt);
    dialogs.expectInput(std::nullopt);
    click(doc->numberLineLabel);
    EXPECT_EQ(doc->numberLineLabel->text(), "№ 0000000000 / Дата(Date): ");
    EXPECT_EQ(doc->numberLabel->text(), "0000000000");

    // A longer number is taken as it is.
    dialogs.expectInput("123456789012");
    dialogs.expectInput("1.4.2007");
    click(doc->numberLineLabel);
    EXPECT_EQ(doc->numberLabel->text(), "123456789012");
    EXPECT_EQ(doc->numberLineLabel->text(), "№ 123456789012 / Дата(Date): 1.4.2007");
}

TEST_F(FieldEditing, NoteReferenceTakesDateAndInvoiceNumber) {
    run->document().number = "0000000042";
    dialogs.expectInput("14.03.2007");
    dialogs.expectInput("0000000041");
    click(doc->noteReferenceLabel);
    EXPECT_EQ(doc->noteReferenceLabel->text(),
              "от дата / from date: 14.03.2007, към фактура № / to invoice No: 0000000041");
    EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].title, "от дата / from date: ");
    EXPECT_EQ(dialogs.shown().back().title, ", към фактура № / to invoice No: ");

    // The date is the first value, so a short one is filled with zeros too.
    dialogs.expectInput("1.3.2007");
    dialogs.expectInput("0000000041");
    click(doc->noteReferenceLabel);
    EXPECT_EQ(doc->noteReferenceLabel->text(),
              "от дата / from date: 001.3.2007, към фактура № / to invoice No: 0000000041");
    EXPECT_EQ(doc->numberLabel->text(), "0000000042");
}

}  // namespace
