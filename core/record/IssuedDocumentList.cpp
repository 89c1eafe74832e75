/*
 * Keeps the issued documents as a Qt table model. load() reads the columns that the search and the
 * filters compare into parallel lists, indexed newest first, and rows_ holds the indexes that pass
 * the filters in that same order. Each setter resets the model and filters again, and a search
 * that only grows tests just the rows already shown. What each document owes comes from
 * PaymentBook at load and is matched to an index by record id. The text columns of a row are read
 * by id only when the row is shown, and are kept in a cache of up to 2048 rows. Invoices and the
 * notes that cite them are linked both ways through invoiceAt_ and notesOf_, keyed by own firm and
 * invoice number.
 */
#include "core/record/IssuedDocumentList.h"

#include "core/document/DocumentNumber.h"
#include "core/record/DocumentRecord.h"
#include "core/record/PaymentBook.h"
#include "core/registers/CaseFold.h"

#include <algorithm>
#include "core/registers/ScanRows.h"

namespace {

// Turns the year and month at the start of an ISO date into one number yyyymm, the form setMonth
// takes: "2026-12-14" gives 2026 * 100 + 12 = 202612. Fewer than seven bytes give 0, and since a
// month filter of 0 means every month, no month filter can pick such a document.
int monthOf(const unsigned char* isoDate, int bytes) {
    // "yyyy-MM-dd…"
    if (bytes < 7)
        return 0;
    int year = 0;
    for (int i = 0; i < 4; ++i)
        year = year * 10 + (isoDate[i] - '0');
    // Byte 4 is the dash, so the two digits of the month sit at 5 and 6.
    const int month = (isoDate[5] - '0') * 10 + (isoDate[6] - '0');
    return year * 100 + month;
}

}  // namespace

QString IssuedDocumentList::kindText(IssuedDocument::Kind kind) {
    // The record's name with only its first character raised to upper case; the rest stays as it
    // is.
    QString text = DocumentRecord::kindText(kind);
    text[0] = text[0].toUpper();
    return text;
}

namespace {

QString numberText(qulonglong number) {
    // A counter value padded as DocumentNumber pads numbers, as "0000000042" for 42.
    return DocumentNumber::padded(QString::number(number));
}

// A name the page broke in two is one name again: the break was put between two of its
// characters, with nothing taken away.
QString oneLine(QString text) {
    return text.remove(u'\n');
}

bool isNote(int kind) {
    // Takes the kind as kind_ stores it, an int, and is true for credit and debit notes alone.
    return IssuedDocument::Kind(kind) == IssuedDocument::Kind::CreditNote ||
           IssuedDocument::Kind(kind) == IssuedDocument::Kind::DebitNote;
}

}  // namespace

IssuedDocumentList::IssuedDocumentList(QObject* parent) : QAbstractTableModel(parent) {}

IssuedDocumentList::~IssuedDocumentList() = default;

void IssuedDocumentList::open(const QString& registerFolder) {
    folder_ = registerFolder;
    reload();
}

void IssuedDocumentList::reload() {
    // The whole model is reset around the reread, and the cache of shown rows is emptied because
    // an id's row may now read differently. If the record cannot be opened or read, the ids and
    // rows are emptied before endResetModel, so views see an empty list, and the error goes on to
    // the caller.
    beginResetModel();
    record_.reset();
    shown_.clear();
    try {
        record_ = std::make_unique<DocumentRecord>(folder_);
        load();
    } catch (...) {
        record_.reset();
        ids_.clear();
        rows_.clear();
        endResetModel();
        throw;
    }
    // Filters from scratch, because the old rows_ index lists that no longer exist; the search and
    // the filters themselves are kept.
    applyFilters(false);
    endResetModel();
}

void IssuedDocumentList::load() {
    // Every parallel list is cleared together, so a document's index stays the same in all of
    // them.
    ids_.clear();
    firm_.clear();
    month_.clear();
    number_.clear();
    kind_.clear();
    cites_.clear();
    customer_.clear();
    due_.clear();
    paid_.clear();
    invoiceAt_.clear();
    notesOf_.clear();
    firms_.clear();
    months_.clear();

    QList<int> months;
    record_->scan(QStringLiteral("SELECT id, firm, kind, number_value, issue_date, printed_at, "
                                 "customer, cites, series FROM documents ORDER BY id DESC"),
                  [&](const ScanRow& row) {
                      // The position this document takes in every list, taken before ids_ grows.
                      const int index = int(ids_.size());
                      ids_ << row.integer(0);
                      const int firm = int(row.integer(1));
                      firm_ << firm;
                      const int kind = int(DocumentRecord::kindNamed(row.text(2)));
                      kind_ << quint8(kind);
                      const qulonglong number = qulonglong(row.integer(3));
                      number_ << number;
                      // The month comes from issue_date when it holds at least yyyy-MM, and
                      // otherwise from printed_at, so a document with no stored issue date is
                      // filed under the month it was printed.
                      const int dateColumn = row.utf8(4).size() >= 7 ? 4 : 5;
                      const QByteArrayView date = row.utf8(dateColumn);
                      const int month = monthOf(reinterpret_cast<const unsigned char*>(date.data()),
                                                int(date.size()));
                      month_ << month;
                      // Only a repeat of the month just seen is skipped here; the sort and unique
                      // below make the list exact.
                      if (months.isEmpty() || months.last() != month)
                          months << month;
                      customer_ << CaseFold(oneLine(row.text(6)));
                      const QString cites = row.text(7);
                      // An empty cites value becomes 0, which means it cites nothing; text that is
                      // not a number also gives 0 from toULongLong.
                      cites_ << (cites.isEmpty() ? 0 : cites.toULongLong());
                      // Only invoices of the invoice series are entered, keyed by own firm and
                      // number, so a note can link only to an invoice of its own firm.
                      if (IssuedDocument::Kind(kind) == IssuedDocument::Kind::Invoice &&
                          row.text(8) == u"invoice")
                          invoiceAt_.insert({firm, number}, index);
                  });
    // The links are made in a second pass because the rows come newest first: a note is read
    // before the invoice it cites, which is not yet in invoiceAt_ at that point.
    for (int i = 0; i < ids_.size(); ++i)
        if (isNote(kind_[i]) && cites_[i] && invoiceAt_.contains({firm_[i], cites_[i]}))
            notesOf_.insert(invoiceAt_.value({firm_[i], cites_[i]}), i);

    // What each document owes, in the list's order.
    QHash<qint64, int> indexOf;
    // Maps each id to its index, so each PaymentBook entry finds its row without a search.
    indexOf.reserve(ids_.size());
    for (int i = 0; i < ids_.size(); ++i)
        indexOf.insert(ids_[i], i);
    // A document that PaymentBook does not return keeps a default-constructed due and paid amount.
    due_.resize(ids_.size());
    paid_.resize(ids_.size());
    // The statuses are weighed against today_ as setToday last set it before this load.
    for (const PaymentBook::Owed& o : PaymentBook(*record_).owed(today_)) {
        const auto at = indexOf.constFind(o.id);
        if (at == indexOf.constEnd())
            continue;
        due_[*at] = o.due;
        paid_[*at] = o.facts.paid;
    }

    // Sorting newest first and then dropping neighbouring repeats leaves each month once: 202612,
    // 202611, 202612 becomes 202612, 202611.
    std::sort(months.begin(), months.end(), std::greater<int>());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    months_ = months;
    // Each firm under the name of its latest document.
    record_->scan(QStringLiteral("SELECT firm, firm_name FROM documents WHERE id IN (SELECT "
                                 "max(id) FROM documents GROUP BY firm) ORDER BY firm"),
                  [&](const ScanRow& row) {
                      firms_ << Firm{int(row.integer(0)), row.text(1)};
                  });
}

// Only ASCII digits count, so text holding a letter or a non-Latin digit never matches, and more
// than 20 characters are refused at once. Text that starts with 0 is compared with the padded
// number, any other text with the plain decimal: for 42, "000000004" begins "0000000042" and "4"
// begins "42", but "042" begins neither.
bool IssuedDocumentList::numberBegins(qulonglong number, const QString& typed) {
    if (typed.isEmpty() || typed.size() > 20)
        return false;
    for (QChar c : typed)
        if (!c.isDigit() || c.unicode() > u'9')
            return false;
    const QString digits = QString::number(number);
    if (typed.startsWith(u'0'))
        return DocumentNumber::padded(digits).startsWith(typed);
    return digits.startsWith(typed);
}

bool IssuedDocumentList::passes(int index) const {
    // A firm or month filter of 0 lets every document through. Unpaid keeps the documents whose
    // due amount is above zero, and Overdue those whose status is Overdue. The already folded
    // search passes when the folded customer name contains it or when the number begins with it.
    if (firmFilter_ && firm_[index] != firmFilter_)
        return false;
    if (monthFilter_ && month_[index] != monthFilter_)
        return false;
    if (owing_ == Owing::Unpaid && due_[index].due <= Amount())
        return false;
    if (owing_ == Owing::Overdue && due_[index].status != AmountDue::Status::Overdue)
        return false;
    if (search_.isEmpty())
        return true;
    return customer_[index].contains(search_) || numberBegins(number_[index], search_);
}

void IssuedDocumentList::applyFilters(bool narrowing) {
    // When narrowing, only the rows already shown are tested again, which holds only while every
    // test is at least as strict as before; otherwise every index is tested. Both ways keep the
    // order newest first.
    QList<int> rows;
    if (narrowing) {
        for (int index : std::as_const(rows_))
            if (passes(index))
                rows << index;
    } else {
        rows.reserve(ids_.size());
        for (int index = 0; index < ids_.size(); ++index)
            if (passes(index))
                rows << index;
    }
    rows_ = std::move(rows);
}

void IssuedDocumentList::setSearch(const QString& text) {
    // The text is trimmed and case-folded before it is compared, so a change of letter case or of
    // the spaces around it does nothing. Text that extends the old search, as "ив" after "и", can
    // only lose rows: the customer name still contains it and the number still begins with it. An
    // empty old search is a prefix of anything.
    const QString folded = CaseFold(text.trimmed());
    if (folded == search_)
        return;
    // A longer text finds a part of what the shorter one found.
    const bool narrowing = folded.startsWith(search_);
    beginResetModel();
    search_ = folded;
    applyFilters(narrowing);
    endResetModel();
}

void IssuedDocumentList::setFirm(int firmRecNo) {
    // A change of firm, month or owing may let through rows that the old value hid, so these
    // setters test every document again.
    if (firmRecNo == firmFilter_)
        return;
    beginResetModel();
    firmFilter_ = firmRecNo;
    applyFilters(false);
    endResetModel();
}

// The month is written yyyymm as monthOf builds it; 0 clears the filter.
void IssuedDocumentList::setMonth(int month) {
    if (month == monthFilter_)
        return;
    beginResetModel();
    monthFilter_ = month;
    applyFilters(false);
    endResetModel();
}

void IssuedDocumentList::setOwing(Owing owing) {
    if (owing == owing_)
        return;
    beginResetModel();
    owing_ = owing;
    applyFilters(false);
    endResetModel();
}

AmountDue::Due IssuedDocumentList::dueOf(qint64 id) const {
    // Looks the id up among the shown rows only, so a document the filters hide also gets a
    // default Due; the lookup is a linear walk.
    const int row = rowOf(id);
    return row < 0 ? AmountDue::Due() : due_[rows_[row]];
}

qint64 IssuedDocumentList::idAt(int row) const {
    // Gives 0 for a row out of range.
    return row >= 0 && row < rows_.size() ? ids_[rows_[row]] : 0;
}

int IssuedDocumentList::rowOf(qint64 id) const {
    // A linear walk over the shown rows; the first match wins.
    for (int row = 0; row < rows_.size(); ++row)
        if (ids_[rows_[row]] == id)
            return row;
    return -1;
}

int IssuedDocumentList::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int IssuedDocumentList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString IssuedDocumentList::linkText(int index) const {
    // For a note, the number of the cited invoice when that invoice is in invoiceAt_ for the
    // note's firm, and nothing when it was not issued here. For an invoice, the numbers of every
    // note that cites it.
    if (isNote(kind_[index])) {
        const auto invoice = invoiceAt_.constFind({firm_[index], cites_[index]});
        return invoice == invoiceAt_.constEnd()
                   ? QString()
                   : QStringLiteral("към фактура № %1").arg(numberText(cites_[index]));
    }
    QList<int> notes = notesOf_.values(index);
    if (notes.isEmpty())
        return {};
    // Indexes run newest first, so descending index means ascending age: notes at indexes 3 and 10
    // list 10 first.
    std::sort(notes.begin(), notes.end(), std::greater<int>());  // oldest first
    QStringList texts;
    for (int note : notes)
        texts << numberText(number_[note]);
    return QStringLiteral("известие № %1").arg(texts.join(QStringLiteral(", ")));
}

QStringList IssuedDocumentList::shownRow(int index) const {
    // Reads the six text columns of one document by id the first time the row is shown and keeps
    // them in shown_. Later calls for that id run no query until the cache drops the entry or
    // reload empties it.
    const qint64 id = ids_[index];
    if (const QStringList* kept = shown_.object(id))
        return *kept;
    QStringList row;
    if (record_)
        // The id is a number of the record's own, never text from outside.
        record_->scan(QStringLiteral("SELECT issue_date_text, customer, net_home, vat_home, "
                                     "payable_home, home_currency FROM documents WHERE id = %1")
                          .arg(id),
                      [&](const ScanRow& r) {
                          for (int column = 0; column < 6; ++column)
                              row << oneLine(r.text(column));
                      });
    // A document that is missing, or a read that gave another count, yields six empty strings, so
    // data() can take items 0 to 5 without a check.
    if (row.size() != 6)
        row = QStringList(6);
    // QCache owns the new list and may delete it on any later insert, so the local copy is
    // returned, not the pointer.
    shown_.insert(id, new QStringList(row));
    return row;
}

QVariant IssuedDocumentList::data(const QModelIndex& index, int role) const {
    // Maps the view row through rows_ to a document index. The number, kind, link, paid and due
    // columns come from memory; the date, customer, totals and currency come from shownRow.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const int document = rows_[index.row()];
    if (role == Qt::TextAlignmentRole)
        return (index.column() >= Net && index.column() <= Payable) || index.column() == Paid ||
                       index.column() == Due
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (Column(index.column())) {
        case Number:
            return numberText(number_[document]);
        case Kind:
            return kindText(IssuedDocument::Kind(kind_[document]));
        case Link:
            return linkText(document);
        case Date:
            return shownRow(document)[0];
        case Customer:
            return shownRow(document)[1];
        case Net:
            return shownRow(document)[2];
        case Vat:
            return shownRow(document)[3];
        case Payable:
            return shownRow(document)[4];
        case Currency:
            return shownRow(document)[5];
        case Paid:
            // Status None leaves Paid and Due blank rather than showing zero.
            return due_[document].status == AmountDue::Status::None ? QString()
                                                                    : paid_[document].textCents();
        case Due:
            return due_[document].status == AmountDue::Status::None
                       ? QString()
                       : due_[document].due.textCents();
        case Status:
            return AmountDue::statusText(due_[document]);
        case ColumnCount:
            break;
    }
    return {};
}

QVariant IssuedDocumentList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The captions follow the order of the Column enum; a section past the end gets an empty
    // string from value().
    static const QStringList captions = {
        QStringLiteral("Номер"),   QStringLiteral("Дата"),           QStringLiteral("Вид"),
        QStringLiteral("Клиент"),  QStringLiteral("Данъчна основа"), QStringLiteral("ДДС"),
        QStringLiteral("Общо"),    QStringLiteral("Валута"),         QStringLiteral("Платено"),
        QStringLiteral("Дължимо"), QStringLiteral("Състояние"),      QStringLiteral("Връзка")};
    return captions.value(section);
}
