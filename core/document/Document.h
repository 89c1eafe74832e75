#pragma once

#include "core/document/DocumentField.h"
#include "core/document/InvoiceFacts.h"
#include "core/invoice/GoodsTaken.h"
#include "core/invoice/HomeCurrency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// One document as the page shows it and as it is printed: every field's text, the article and
// note tables, the own firm's logo, the number, and the currencies the amounts are marked with.
// A fresh document holds the page's placeholders. Composition, the register takes and the edits
// on the page write into it; the page renders it; printing reads it.
class Document {
public:
    // The note table's columns and its two caption rows.
    static constexpr int kNoteColumns = 3;
    static constexpr int kNoteCaptionRows = 2;
    static constexpr int kNoteRows = 5;

    Document();

    const QString& text(DocumentField field) const { return texts_[index(field)]; }
    void setText(DocumentField field, const QString& text) { texts_[index(field)] = text; }

    // A field's text as the page shows it: the totals carry their currency marks once the
    // amounts have been marked.
    QString shownText(DocumentField field) const;
    // As shownText(), a document whose amounts are not marked yet showing them with these
    // currencies.
    QString shownText(DocumentField field, const QString& homeCode,
                      const QString& foreignCode) const;

    // The placeholder a field holds on a fresh page.
    static QString placeholder(DocumentField field);
    // Whether the field is a total: its shown text carries a currency mark.
    static bool isHomeAmount(DocumentField field);
    static bool isForeignAmount(DocumentField field);

    // The number as the counter keeps it, "0000000042"; "0" before composition.
    QString number = QStringLiteral("0");

    // The own firm's logo, as the picture file's bytes; empty for none.
    QByteArray logo;

    // The article table: the two caption rows, then every data row, eight cells each.
    QList<QStringList> articleRows;
    // Which of its rows came from the goods register: an invoice's first print sells them.
    QList<GoodsTaken> goodsTaken;

    // The note table of a credit or debit note, shown only then; its captions are written by
    // composition, the rest is typed on the page.
    bool noteShown = false;
    QString noteCell(int column, int row) const { return noteCells_[row][column]; }
    void setNoteCell(int column, int row, const QString& text) { noteCells_[row][column] = text; }

    // The currency marks the page puts after the totals ("BGL", "EUR"), once the amounts have
    // been marked.
    bool amountsMarked = false;
    QString homeMark;
    QString foreignMark;
    void markAmounts(const QString& homeCode, const QString& foreignCode);

    // The fields that took a second line, in the order they took it: each made 12 pixels of room
    // under itself on the page.
    QList<DocumentField> linesAdded;

    // The invoice beneath the page, as values: composition writes it and the page's texts from
    // it; an edit of a field writes the field's typed value and its text.
    InvoiceFacts facts;
    // Writes a field's text and its typed value. False, with nothing changed, when the field
    // holds a date or an amount and the text is neither.
    bool enter(DocumentField field, const QString& text);
    // The kind the page names: its title, and its note kind while the note block shows.
    InvoiceFacts::Kind kindShown() const;

    // What the amounts were computed with: the foreign rate and the VAT rate text.
    Decimal exchangeRate = HomeCurrency::lev().defaultRate;
    QString vatRateText;

private:
    static int index(DocumentField field) { return int(field); }

    std::array<QString, int(DocumentField::Count)> texts_;
    std::array<std::array<QString, kNoteColumns>, kNoteRows> noteCells_;
};
