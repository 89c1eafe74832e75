/*
 * Fills the document page from the line table screen and the registers, then shows it. Each helper
 * fills one block, and ComposeDocument calls them in a fixed order. numberAndRegisters must set NO
 * before the number line is written from it. copyTexts must set Label3 and Label61 before
 * amountInWords reads them.
 */
#include "document/ComposeDocument.h"

#include "document/ContentPanel.h"
#include "document/DocumentNumber.h"
#include "document/FieldEditing.h"
#include "document/PageArrangement.h"
#include "document/PageGrid.h"
#include "document/PageLabel.h"
#include "document/PageRule.h"
#include "document/ShortDate.h"
#include "document/TDoc.h"
#include "invoice/DocumentChoices.h"
#include "invoice/LineTable.h"
#include "invoice/TForm1.h"
#include "registers/TForm4.h"
#include "words/AmountInWordsBg.h"
#include "words/AmountInWordsEn.h"

namespace {

// Compared with the note type in noteBlock to choose the account caption. Any other non-empty note
// leaves that cell as it was.
const QString kCreditNote = QStringLiteral("Кредитно известие / Credit note");
const QString kDebitNote = QStringLiteral("Дебитно известие / Debit note");

void copyTexts(const TForm1& form1, const LineTable& table, TDoc& doc) {
    const LineTable::Totals& t = table.totals;
    doc.Label1->setText(form1.documentType());
    doc.Label21->setText(form1.noteType());
    doc.Label19->setText(form1.ground());
    doc.Label5->setText(t.netLeva);
    doc.Label7->setText(t.vatLeva);
    doc.Label3->setText(t.grandLeva);
    // The Bulgarian and English VAT captions share one label, on two lines.
    doc.Label2->setText(table.vatCaptionBg + u'\n' + table.vatCaptionEn);
    doc.Label59->setText(t.netForeign);
    doc.Label60->setText(t.vatForeign);
    doc.Label61->setText(t.grandForeign);
}

void copyArticles(const LineTable& table, PageGrid* grid) {
    grid->setRowCount(table.rows());
    for (int row = 0; row < table.rows(); ++row)
        for (int column = 0; column < InvoiceLine::ColumnCount; ++column)
            grid->setCell(column, row, table.cell(row, column));
    // The caption rows stay fixed above the articles; alone they are plain rows.
    grid->setFixedRows(table.rows() > LineTable::kCaptionRows ? LineTable::kCaptionRows : 0);
    TForm1::FitGridHeight(grid);
}

void numberAndRegisters(const TForm1& form1, TForm4& form4, TDoc& doc) {
    form4.OpenFirmProfile();
    form4.close();
    // The proforma kind reads its own counter field; every other kind reads the invoice counter.
    const QString counter = form1.documentType() == DocumentChoices::kProforma
                                ? QStringLiteral("Проформа №")
                                : QStringLiteral("Фактура №");
    // The stored counter is read into NO first, then replaced by the next number.
    // DocumentNumber::next throws if the stored text is not a whole number.
    doc.NO->setText(form4.Table1.text(counter));
    doc.NO->setText(DocumentNumber::next(doc.NO->text(), counter));
    form4.SpeedButton2Click();

    form4.OpenBankDetails();
    form4.close();
    form4.SpeedButton2Click();
}

void noteBlock(const QString& note, TDoc& doc) {
    const bool shown = !note.isEmpty();
    doc.Panel2->setVisible(shown);
    doc.StringGrid1->setVisible(shown);
    // Called before the early return, so the panel is told of the grid's change whether it is
    // shown or hidden.
    ContentPanel::childChanged(doc.StringGrid1);
    if (!shown)
        return;
    PageGrid* notes = doc.StringGrid1;
    // Column 0 holds the number caption; row 0 is Bulgarian and row 1 English, as in the other
    // columns.
    notes->setCell(0, 0, QStringLiteral("№"));
    notes->setCell(0, 1, QStringLiteral("No"));
    if (note == kDebitNote) {
        notes->setCell(1, 0, QStringLiteral("Дебит с/ка"));
        notes->setCell(1, 1, QStringLiteral("Debit account"));
    } else if (note == kCreditNote) {
        notes->setCell(1, 0, QStringLiteral("Кредит с/ка"));
        notes->setCell(1, 1, QStringLiteral("Credit account"));
    }
    notes->setCell(2, 0, QStringLiteral("Сума"));
    notes->setCell(2, 1, QStringLiteral("Sum"));
}

void amountInWords(const LineTable& table, TDoc& doc) {
    // A total below one lev (or none) leaves the words as they were.
    if (doc.Label3->text().startsWith(u'0'))
        return;
    // The Bulgarian line spells the lev total and the English line the foreign total with its
    // code. The newline puts them on two lines of Label18.
    doc.Label18->setText(AmountInWordsBg(doc.Label3->text(), table.homeCurrency) + u'\n' +
                         AmountInWordsEn(doc.Label61->text(), table.currencyCode));
    // Runs only when the words were written, so Memo4 is moved only then.
    PageArrangement::moveDownBelow(doc.Memo4, doc.Label18->y(), FieldEditing::kLineRoom);
}

}  // namespace

void ComposeDocument(TForm1& form1, TForm4& form4, TDoc& doc) {
    const LineTable& table = form1.table();
    // Set before any step that can throw, so it stays set even when composing stops part way.
    doc.DocumentComposed = true;
    copyTexts(form1, table, doc);
    copyArticles(table, doc.StringGrid2);
    numberAndRegisters(form1, form4, doc);

    const QString today = ShortDate::today();
    // The number line reads "№ 0000000042 / Дата(Date): <today>". The same date goes to the tax
    // event and payment date fields.
    doc.Label15->setText(QStringLiteral("№ ") + doc.NO->text() + QStringLiteral(" / Дата(Date): ") +
                         today);
    doc.Label57->setText(today);
    doc.Label40->setText(today);

    // Bevel3 takes the width of the rule under the articles and keeps its own height.
    doc.Bevel3->resize(doc.Bevel1->width(), doc.Bevel3->height());
    // x is half the panel's width less half the title's, e.g. 850 and 250 give 300; y is kept.
    doc.Label1->move(doc.Panel1->width() / 2 - doc.Label1->width() / 2, doc.Label1->y());

    noteBlock(form1.noteType(), doc);
    amountInWords(table, doc);

    // The page is laid out and arranged only after every text and visibility above is set.
    doc.NewExecute();
    doc.ResizedExecute();
    doc.show();
    doc.raise();
    doc.activateWindow();
}
