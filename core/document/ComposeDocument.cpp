#include "core/document/ComposeDocument.h"

#include "core/document/DocumentNumber.h"
#include "core/document/InvoiceRun.h"
#include "core/document/ShortDate.h"
#include "core/document/TakeRecord.h"
#include "core/invoice/DocumentChoices.h"
#include "core/invoice/LineTable.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/Registers.h"
#include "core/words/AmountInWordsBg.h"
#include "core/words/AmountInWordsEn.h"

namespace {

using F = DocumentField;

// Every row of the table, captions first, as the page shows them.
QList<QStringList> tableRows(const LineTable& table) {
    QList<QStringList> rows;
    for (int row = 0; row < table.rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < InvoiceLine::ColumnCount; ++column)
            cells << table.cell(row, column);
        rows << cells;
    }
    return rows;
}

// The one conversion of the line table into the typed invoice: the articles of its rows as the
// table shows them, the VAT rate, the currencies and the totals its arithmetic computed.
void takeFigures(const LineTable& table, const QList<QStringList>& rows, InvoiceFacts& facts) {
    facts.articles = InvoiceArticle::fromRows(rows);
    facts.vatRate = Amount::parse(table.vatRateText).value_or(Amount());
    facts.homeCurrency = table.homeCurrency.code;
    facts.foreignCurrency = table.currencyCode;
    facts.exchangeRate = table.exchangeRate;
    facts.totals = table.totals;
}

// The page's figures, written from the typed invoice.
void writeFigures(Document& d) {
    const InvoiceTotals& t = d.facts.totals;
    d.setText(F::NetHome, t.text(t.netHome));
    d.setText(F::VatHome, t.text(t.vatHome));
    d.setText(F::PayableHome, t.text(t.payableHome));
    d.setText(F::NetForeign, t.text(t.netForeign));
    d.setText(F::VatForeign, t.text(t.vatForeign));
    d.setText(F::PayableForeign, t.text(t.payableForeign));
    d.exchangeRate = d.facts.exchangeRate;
}

void copyTexts(InvoiceRun& run) {
    Document& d = run.document();
    const LineTable& table = run.table();
    // The totals are plain amounts again until they are marked at the end.
    d.amountsMarked = false;
    // A new document: not printed yet, whatever the last print of the one before was.
    d.enter(F::PrintMark, Document::placeholder(F::PrintMark));
    d.enter(F::Title, run.documentType());
    d.enter(F::NoteKind, run.noteType());
    d.enter(F::Ground, run.ground());
    d.setText(F::VatCaption, table.vatCaptionBg + u'\n' + table.vatCaptionEn);
    d.vatRateText = table.vatRateText;
    d.articleRows = tableRows(table);
    takeFigures(table, d.articleRows, d.facts);
    writeFigures(d);
    d.goodsTaken = table.goodsTaken;
}

// Takes the remembered record of a register as the browser's "Добави" would, with the record
// saved first.
void takeRemembered(Registers::Id id, int recNo, InvoiceRun& run, Dialogs& dialogs) {
    RegisterTable table;
    table.open(run.registerFolder(), Registers::info(id).fileName);
    table.setRecNo(recNo);
    TakeRecord(id, table, QString(), run, dialogs);
}

void numberAndRegisters(InvoiceRun& run, Dialogs& dialogs) {
    const QString counter = CounterField(run.documentType());
    {
        RegisterTable firms;
        firms.open(run.registerFolder(), Registers::info(Registers::Id::FirmProfile).fileName);
        firms.setRecNo(run.firmRecNo);
        const QString stored = firms.text(counter);
        run.document().number = stored;
        run.document().number = DocumentNumber::next(stored, counter);
        run.startNewDocument(stored);
    }
    takeRemembered(Registers::Id::FirmProfile, run.firmRecNo, run, dialogs);
    takeRemembered(Registers::Id::BankDetails, run.bankRecNo, run, dialogs);
}

void noteBlock(Document& d) {
    const QString note = d.text(F::NoteKind);
    d.noteShown = !note.isEmpty();
    if (!d.noteShown)
        return;
    d.setNoteCell(0, 0, QStringLiteral("№"));
    d.setNoteCell(0, 1, QStringLiteral("No"));
    if (note == DocumentChoices::kDebitNote) {
        d.setNoteCell(1, 0, QStringLiteral("Дебит с/ка"));
        d.setNoteCell(1, 1, QStringLiteral("Debit account"));
    } else if (note == DocumentChoices::kCreditNote) {
        d.setNoteCell(1, 0, QStringLiteral("Кредит с/ка"));
        d.setNoteCell(1, 1, QStringLiteral("Credit account"));
    }
    d.setNoteCell(2, 0, QStringLiteral("Сума"));
    d.setNoteCell(2, 1, QStringLiteral("Sum"));
}

void amountInWords(const LineTable& table, Document& d) {
    // Every computed total is spelled, below one too: words left from the document before would
    // print another document's amount. A table without articles has no total to spell.
    if (!d.facts.totals.computed) {
        d.setText(F::Words, Document::placeholder(F::Words));
        return;
    }
    d.setText(F::Words, AmountInWordsBg(d.text(F::PayableHome), table.homeCurrency) + u'\n' +
                            AmountInWordsEn(d.text(F::PayableForeign), table.currencyCode));
    // The second line of words takes room under the first.
    d.linesAdded << F::Words;
}

}  // namespace

QString CounterField(const QString& documentType) {
    return documentType == DocumentChoices::kProforma ? QStringLiteral("Проформа №")
                                                      : QStringLiteral("Фактура №");
}

void ComposeDocument(InvoiceRun& run, const QString& today, Dialogs& dialogs) {
    Document& d = run.document();
    run.markComposed();
    copyTexts(run);
    run.announceDocument();
    numberAndRegisters(run, dialogs);

    d.facts.number = d.number;
    // The dates are written as the system writes today, and kept as the date that names.
    const QDate date = ShortDate::read(today).value_or(QDate());
    d.facts.issueDate = d.facts.taxEventDate = d.facts.paymentDueDate = date;
    d.setText(F::NumberLine, DocumentNumber::numberLine(d.number, today));
    d.setText(F::TaxEventDate, today);
    d.setText(F::PaymentDate, today);

    noteBlock(d);
    d.facts.kind = d.kindShown();
    amountInWords(run.table(), d);
    d.markAmounts(run.table().homeCurrency.code, run.table().currencyCode);
    run.announceDocument();
}
