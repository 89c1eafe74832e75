/*
 * Tests editing page fields by clicking them. Each click opens one or two scripted input dialogs
 * from the fixture's `dialogs`, and their answers become the label text. A line wider than its
 * block's limit is broken at its middle character; every extra line adds 12 pixels, moving the
 * controls under it in the panel and every block arranged below. The number line and the note
 * reference are built from two answers with fixed text around them. topsOf and blockTops record
 * tops before an edit, and shifted gives the tops expected after it.
 */
#include "PageFixture.h"
#include "gui/document/ContentPanel.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/document/PageRule.h"
#include "support/Printers.h"

#include <QFontMetrics>
#include <QTest>

namespace {

using F = DocumentField;

using FieldEditing = PageFixture;

const QString k40Dots(40, u'.');
// Thirty characters, 220 pixels in Arial 13: over the customer block's 206.
const QString kWideName = "Рекламна къща Прима ЕООД Варна";
// Exactly 206 pixels.
const QString kNameAtTheLimit = "Транспорт и спедиция Бор София";

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// Measured with the label's own font, so the pixel asserts depend on Arial 13 being available to
// the test.
int lineWidth(const PageLabel* l, const QString& text) {
    return QFontMetrics(l->font()).horizontalAdvance(text);
}

// The tops of every control of a panel, and of the blocks the page arranges.
QList<int> topsOf(const QWidget* panel) {
    // Only direct widget children are listed, in child order, so lists taken before and after an
    // edit line up index by index.
    QList<int> tops;
    for (const QObject* o : panel->children())
        if (auto* w = qobject_cast<const QWidget*>(o))
            tops << w->y();
    return tops;
}

QList<int> blockTops(const DocumentPage& d) {
    return {child<ContentPanel>(d, "Panel2")->y(), child<PageGrid>(d, "StringGrid2")->y(),
            child<PageRule>(d, "Bevel1")->y(),     child<ContentPanel>(d, "Memo4")->y(),
            child<PageRule>(d, "Bevel3")->y(),     child<ContentPanel>(d, "Panel5")->y()};
}

// Takes the list by value, so the caller's recorded tops stay as they were.
QList<int> shifted(QList<int> tops, int by) {
    for (int& t : tops)
        t += by;
    return tops;
}

TEST_F(FieldEditing, PlainFieldsOfferTheirTextAndTakeTheAnswer) {
    DocumentPage& d = *doc;
    const std::initializer_list<PageLabel*> plain = {d.fieldLabel(F::CustomerVatNumber),
                                                     d.fieldLabel(F::CustomerId),
                                                     d.fieldLabel(F::PlaceOfIssue),
                                                     d.fieldLabel(F::PlaceOfIssueEn),
                                                     d.fieldLabel(F::TaxEventDate),
                                                     d.fieldLabel(F::PaymentDate),
                                                     d.fieldLabel(F::PaymentWay),
                                                     d.fieldLabel(F::Bank),
                                                     d.fieldLabel(F::Iban),
                                                     d.fieldLabel(F::Bic),
                                                     d.fieldLabel(F::Recipient),
                                                     d.fieldLabel(F::RecipientEn),
                                                     d.fieldLabel(F::Issuer),
                                                     d.fieldLabel(F::IssuerEn)};
    int n = 0;
    for (PageLabel* field : plain) {
        const QString before = field->text();
        // The two dates take a real date only.
        const bool date =
            field == d.fieldLabel(F::TaxEventDate) || field == d.fieldLabel(F::PaymentDate);
        // Both branches increment n, so the answers are numbered through the whole list and
        // PaymentWay, the seventh field, gets "Отговор 7".
        const QString answer =
            date ? QStringLiteral("1%1.03.2026").arg(++n) : QStringLiteral("Отговор %1").arg(++n);
        dialogs.expectInput(answer);
        click(field);
        const auto& asked = dialogs.shown().back();
        EXPECT_EQ(asked.title, "");
        EXPECT_EQ(asked.text, "");
        // Each plain field asks with an empty title and prompt and offers its current text to
        // change.
        EXPECT_EQ(asked.preset, before);
        EXPECT_EQ(field->text(), answer);
    }
    // Cancel leaves the field as it was.
    dialogs.expectInput(std::nullopt);
    click(d.fieldLabel(F::PaymentWay));
    EXPECT_EQ(d.fieldLabel(F::PaymentWay)->text(), "Отговор 7");
    // Every scripted answer must have been used; one left over would mean a click asked fewer
    // questions than expected.
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(FieldEditing, WideCustomerLineBreaksAtItsMiddleAndEverythingBelowFollows) {
    DocumentPage& d = *doc;
    ASSERT_EQ(kWideName.size(), 30);
    ASSERT_EQ(lineWidth(d.fieldLabel(F::CustomerName), kWideName), 220);
    const QList<int> panelTops = topsOf(child<ContentPanel>(d, "Panel3"));
    const QList<int> blocks = blockTops(d);

    dialogs.expectInput(kWideName);
    click(d.fieldLabel(F::CustomerName));
    // The break falls after character 15, half of 30.
    EXPECT_EQ(d.fieldLabel(F::CustomerName)->text(), "Рекламна къща П\nрима ЕООД Варна");
    // The second line sits in the room made for it, clear of the line under it.
    EXPECT_EQ(d.fieldLabel(F::CustomerName)->height(), 16 + 12);
    EXPECT_EQ(d.fieldLabel(F::CustomerNameEn)->y(), bottomOf(d.fieldLabel(F::CustomerName)));

    // Every control under the field's top moved by 12, the others stayed.
    const QList<int> after = topsOf(child<ContentPanel>(d, "Panel3"));
    for (int i = 0; i < panelTops.size(); ++i)
        EXPECT_EQ(after[i], panelTops[i] + (panelTops[i] > 0 ? 12 : 0)) << i;
    EXPECT_EQ(child<ContentPanel>(d, "Panel3")->height(), 168 + 12);
    EXPECT_EQ(blockTops(d), shifted(blocks, 12));
}

TEST_F(FieldEditing, LineExactlyAtTheLimitStaysWhole) {
    ASSERT_EQ(lineWidth(doc->fieldLabel(F::CustomerNameEn), kNameAtTheLimit), 206);
    const QList<int> tops = topsOf(child<ContentPanel>(*doc, "Panel3"));
    dialogs.expectInput(kNameAtTheLimit);
    click(doc->fieldLabel(F::CustomerNameEn));
    // Exactly 206 pixels is allowed; only a wider line is broken.
    EXPECT_EQ(doc->fieldLabel(F::CustomerNameEn)->text(), kNameAtTheLimit);
    EXPECT_EQ(topsOf(child<ContentPanel>(*doc, "Panel3")), tops);
    EXPECT_EQ(child<ContentPanel>(*doc, "Panel3")->height(), 168);
}

TEST_F(FieldEditing, StillTooWideLineBreaksAgainEvenWhenCancelled) {
    DocumentPage& d = *doc;
    const QString longest = QString(30, u'Ш') + QString(30, u'Щ');
    const int below = d.fieldLabel(F::CustomerAddress)->y();
    dialogs.expectInput(longest);
    click(d.fieldLabel(F::CustomerNameEn));
    const QString once = d.fieldLabel(F::CustomerNameEn)->text();
    EXPECT_EQ(once, QString(30, u'Ш') + "\n" + QString(30, u'Щ'));
    // Sixty characters break after the 30th, and the one added line moves the address down by 12.
    EXPECT_EQ(d.fieldLabel(F::CustomerAddress)->y(), below + 12);

    // Its last line is still too wide: a cancelled click breaks the whole text at its middle.
    // The text is 61 characters with the first break, so the new one falls after 30, just
    // before the old one.
    dialogs.expectInput(std::nullopt);
    click(d.fieldLabel(F::CustomerNameEn));
    EXPECT_EQ(d.fieldLabel(F::CustomerNameEn)->text(),
              QString(30, u'Ш') + "\n\n" + QString(30, u'Щ'));
    EXPECT_EQ(d.fieldLabel(F::CustomerAddress)->y(), below + 24);
}

TEST_F(FieldEditing, CustomerBlockThreeLinesTallerMovesEveryBlockBelowAlike) {
    DocumentPage& d = *doc;
    const QList<int> blocks = blockTops(d);
    for (PageLabel* line : {d.fieldLabel(F::CustomerName), d.fieldLabel(F::CustomerAddress),
                            d.fieldLabel(F::CustomerPerson)}) {
        dialogs.expectInput(kWideName);
        click(line);
    }
    // Three lines each add 12, so 36 in all.
    EXPECT_EQ(child<ContentPanel>(d, "Panel3")->height(), 168 + 36);
    // The note block stays 2 pixels under the customer block as that block grows.
    EXPECT_EQ(child<ContentPanel>(d, "Panel2")->y(),
              bottomOf(child<ContentPanel>(d, "Panel3")) + 2);
    EXPECT_EQ(blockTops(d), shifted(blocks, 36));
    // The supplier block, the header and the footer stay.
    EXPECT_EQ(child<ContentPanel>(d, "Panel4")->y(), 112);
    EXPECT_EQ(child<PageLabel>(d, "Label9")->y(), 1144);
}

TEST_F(FieldEditing, LowerBlockFieldsWrapAtTheirOwnLimit) {
    DocumentPage& d = *doc;
    const QList<int> tops = topsOf(child<ContentPanel>(d, "Memo4"));
    const int memoHeight = child<ContentPanel>(d, "Memo4")->height();
    const int signatures = child<ContentPanel>(d, "Panel5")->y();
    // Wider than the customer block's limit, within the lower block's.
    const QString ground = "чл. 113, ал. 9 - за нерегистрирани лица";
    ASSERT_GT(lineWidth(d.fieldLabel(F::Ground), ground), 206);
    // The lower block's limit is 308 pixels, wider than the customer block's 206.
    ASSERT_LE(lineWidth(d.fieldLabel(F::Ground), ground), 308);
    dialogs.expectInput(ground);
    click(d.fieldLabel(F::Ground));
    EXPECT_EQ(d.fieldLabel(F::Ground)->text(), ground);
    EXPECT_EQ(topsOf(child<ContentPanel>(d, "Memo4")), tops);

    const QString longer = ground + ", регистрирани на основание чл. 99";
    ASSERT_GT(lineWidth(d.fieldLabel(F::Ground), longer), 308);
    dialogs.expectInput(longer);
    click(d.fieldLabel(F::Ground));
    // 73 characters: the first 36 stay on the first line, the break falls inside a word.
    ASSERT_EQ(longer.size(), 73);
    EXPECT_EQ(d.fieldLabel(F::Ground)->text(),
              "чл. 113, ал. 9 - за нерегистрирани л\n"
              "ица, регистрирани на основание чл. 99");
    const QList<int> after = topsOf(child<ContentPanel>(d, "Memo4"));
    for (int i = 0; i < tops.size(); ++i)
        EXPECT_EQ(after[i], tops[i] + (tops[i] > 48 ? 12 : 0)) << i;
    // Panel6 is at the top of Memo4 and stays there.
    EXPECT_EQ(child<ContentPanel>(d, "Panel6")->y(), 0);
    EXPECT_EQ(child<ContentPanel>(d, "Memo4")->height(), memoHeight + 12);
    EXPECT_EQ(child<ContentPanel>(d, "Panel5")->y(), signatures + 12);
}

TEST_F(FieldEditing, NumberLineTakesNumberAndDate) {
    dialogs.expectInput("42");
    dialogs.expectInput("14.03.2007");
    click(doc->fieldLabel(F::NumberLine));
    // The number is padded to ten and placed between the fixed texts that serve as the two dialog
    // titles.
    EXPECT_EQ(doc->fieldLabel(F::NumberLine)->text(), "№ 0000000042 / Дата(Date): 14.03.2007");
    // The separate number label takes the padded number as well.
    EXPECT_EQ(child<PageLabel>(*doc, "NO")->text(), "0000000042");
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
    click(doc->fieldLabel(F::NumberLine));
    // An empty number is padded to all zeros, while the cancelled date stays empty.
    EXPECT_EQ(doc->fieldLabel(F::NumberLine)->text(), "№ 0000000000 / Дата(Date): ");
    EXPECT_EQ(child<PageLabel>(*doc, "NO")->text(), "0000000000");

    // A longer number is taken as it is.
    dialogs.expectInput("123456789012");
    dialogs.expectInput("1.4.2007");
    click(doc->fieldLabel(F::NumberLine));
    // A number longer than ten characters is used as given.
    EXPECT_EQ(child<PageLabel>(*doc, "NO")->text(), "123456789012");
    EXPECT_EQ(doc->fieldLabel(F::NumberLine)->text(), "№ 123456789012 / Дата(Date): 1.4.2007");
}

TEST_F(FieldEditing, NoteReferenceTakesDateAndInvoiceNumber) {
    // The document's own number is set so the end of the test can show that the reference's
    // invoice number does not replace it.
    run->document().number = "0000000042";
    dialogs.expectInput("14.03.2007");
    dialogs.expectInput("0000000041");
    click(doc->fieldLabel(F::NoteReference));
    EXPECT_EQ(doc->fieldLabel(F::NoteReference)->text(),
              "от дата / from date: 14.03.2007, към фактура № / to invoice No: 0000000041");
    EXPECT_EQ(dialogs.shown()[dialogs.shown().size() - 2].title, "от дата / from date: ");
    EXPECT_EQ(dialogs.shown().back().title, ", към фактура № / to invoice No: ");

    // The date is the first value, so a short one is filled with zeros too.
    dialogs.expectInput("1.3.2007");
    dialogs.expectInput("0000000041");
    click(doc->fieldLabel(F::NoteReference));
    EXPECT_EQ(doc->fieldLabel(F::NoteReference)->text(),
              "от дата / from date: 001.3.2007, към фактура № / to invoice No: 0000000041");
    EXPECT_EQ(child<PageLabel>(*doc, "NO")->text(), "0000000042");
}

}  // namespace
