#pragma once

#include "core/record/AmountDue.h"
#include "core/record/IssuedDocument.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class DocumentRecord;

// The list of issued documents, newest first, as the screen "Издадени документи" shows it:
// number, date, kind, customer, the totals in the home currency, what is paid and still due
// with the document's status, and the link between a note
// and the invoice it cites, both ways.
//
// What the search and the filters compare is read once into memory (a hundred thousand
// documents take a few megabytes), so each keystroke narrows the list without asking the file;
// the rest of a row is read when the row is shown.
class IssuedDocumentList : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Number,
        Date,
        Kind,
        Customer,
        Net,
        Vat,
        Payable,
        Currency,
        Paid,
        Due,
        Status,
        Link,
        ColumnCount
    };
    // Which documents the list shows by what they owe: every one, those that still owe
    // ("Неплатени") or those past their due date ("Просрочени").
    enum class Owing { All, Unpaid, Overdue };

    explicit IssuedDocumentList(QObject* parent = nullptr);
    ~IssuedDocumentList() override;

    // Reads the record in the registers' folder. Throws AppError (naming the file) when it
    // cannot be read; the list is then empty.
    void open(const QString& registerFolder);
    // Reads the record again, keeping the search and the filters.
    void reload();

    // Narrows the list to the documents whose number begins with the text (with or without
    // the zeros in front) or whose customer's name holds it, letter case ignored.
    void setSearch(const QString& text);
    // 0 for every own firm / every month; a month is written yyyymm.
    void setFirm(int firmRecNo);
    void setMonth(int month);
    void setOwing(Owing owing);
    // The day what is owed is weighed against, read by the next open() or reload(); the
    // window gives it.
    void setToday(const QDate& today) { today_ = today; }

    // What the document `id` owes; nothing for a document the list does not hold.
    AmountDue::Due dueOf(qint64 id) const;

    struct Firm {
        int recNo;
        QString name;  // as its latest document shows it
    };
    const QList<Firm>& firms() const { return firms_; }
    // The months that have documents, newest first.
    const QList<int>& months() const { return months_; }
    int documentCount() const { return int(ids_.size()); }

    // The record's id of a row's document.
    qint64 idAt(int row) const;
    // The row that shows the document `id`, or -1 when the list does not show it.
    int rowOf(qint64 id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A kind of document as the list names it, the record's name with a capital: "Фактура",
    // "Кредитно известие", ...
    static QString kindText(IssuedDocument::Kind kind);

    // Whether a document number begins with what was typed: "42" and "0000000042" both begin
    // 0000000042; "4" begins 42 and 4711.
    static bool numberBegins(qulonglong number, const QString& typed);

private:
    void load();
    void applyFilters(bool narrowing);
    bool passes(int index) const;
    QStringList shownRow(int index) const;
    QString linkText(int index) const;

    QString folder_;
    std::unique_ptr<DocumentRecord> record_;

    // Every document, newest first, by index.
    QList<qint64> ids_;
    QList<int> firm_;
    QList<int> month_;
    QList<qulonglong> number_;
    QList<quint8> kind_;
    QList<qulonglong> cites_;  // 0 when the document cites nothing
    QList<QString> customer_;  // folded
    QList<AmountDue::Due> due_;
    QList<Amount> paid_;
    // The invoice of an own firm's number, and the notes that cite an invoice.
    QHash<QPair<int, qulonglong>, int> invoiceAt_;
    QMultiHash<int, int> notesOf_;

    QList<Firm> firms_;
    QList<int> months_;

    QList<int> rows_;  // the indexes the search and the filters let through
    QString search_;   // folded
    int firmFilter_ = 0;
    int monthFilter_ = 0;
    Owing owing_ = Owing::All;
    QDate today_;

    mutable QCache<qint64, QStringList> shown_{2048};
};
