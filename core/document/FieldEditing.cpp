#include "core/document/FieldEditing.h"

#include "core/document/Document.h"
#include "core/document/DocumentNumber.h"
#include "core/document/ShortDate.h"
#include "core/platform/Dialogs.h"

namespace FieldEditing {
namespace {

// A date typed into a date of the page must be a real one; an empty text leaves it unfilled.
bool refusedDate(const QString& text, const QString& current, Dialogs& dialogs) {
    if (text.trimmed().isEmpty() || ShortDate::read(text))
        return false;
    dialogs.message(QStringLiteral("\"%1\" не е дата. Датата се пише като ден, месец и година с "
                                   "точки между тях, например 14.03.2026. Остава \"%2\".")
                        .arg(text, current));
    return true;
}

// The date of a text refusedDate() let through: none for an empty text.
QDate dateOrNone(const QString& text) {
    return ShortDate::read(text).value_or(QDate());
}

bool isDateField(DocumentField field) {
    return field == DocumentField::TaxEventDate || field == DocumentField::PaymentDate;
}

// The second value of the number line is the document's date. False when it was refused and
// nothing changed.
bool twoValues(Document& document, DocumentField field, const QString& prefix, const QString& first,
               const QString& middle, Dialogs& dialogs) {
    const QString second = dialogs.input(middle, {}, {}).value_or(QString());
    if (field == DocumentField::NumberLine && refusedDate(second, document.text(field), dialogs))
        return false;
    document.setText(field, prefix + DocumentNumber::padded(first) + middle + second);
    // The typed values are the dates and the number as they were typed, before the padding.
    InvoiceFacts& facts = document.facts;
    if (field == DocumentField::NumberLine) {
        facts.issueDate = dateOrNone(second);
    } else if (field == DocumentField::NoteReference) {
        facts.citedDate = dateOrNone(first);
        facts.citedNumber = second.trimmed();
    }
    return true;
}

}  // namespace

void plainEdit(Document& document, DocumentField field, Dialogs& dialogs) {
    const std::optional<QString> answer = dialogs.input({}, {}, document.text(field));
    if (!answer || (isDateField(field) && refusedDate(*answer, document.text(field), dialogs)))
        return;
    if (!document.enter(field, *answer))
        dialogs.message(QStringLiteral("\"%1\" не е сума. Сумата се пише с цифри и точка "
                                       "пред стотинките, например 45.00. Остава \"%2\".")
                            .arg(*answer, document.text(field)));
}

void EditWrappedLabel(Document& document, DocumentField field, int widthLimit,
                      const TextWidth& width, Dialogs& dialogs) {
    plainEdit(document, field, dialogs);
    const QString text = document.text(field);
    const QString lastLine = text.mid(text.lastIndexOf(u'\n') + 1);
    if (width(lastLine) <= widthLimit)
        return;
    // The break falls at the middle character, also inside a word. It is the page's: the
    // typed value stays as it was typed.
    const qsizetype half = text.size() / 2;
    document.setText(field, text.left(half) + u'\n' + text.mid(half));
    document.linesAdded << field;
}

void EditTwoValueLabel(Document& document, DocumentField field, const QString& prefix,
                       const QString& middle, Dialogs& dialogs) {
    const QString first = dialogs.input(prefix, {}, {}).value_or(QString());
    // The note's reference starts with the date of the invoice it corrects.
    if (field == DocumentField::NoteReference && refusedDate(first, document.text(field), dialogs))
        return;
    twoValues(document, field, prefix, first, middle, dialogs);
}

void EditNumberLine(Document& document, Dialogs& dialogs) {
    const QString first =
        dialogs.input(DocumentNumber::kNumberLinePrefix, {}, {}).value_or(QString());
    if (!first.isEmpty() && !DocumentNumber::isWholeNumber(first)) {
        dialogs.message(QStringLiteral("Номерът на документа може да съдържа само цифри: \"%1\" "
                                       "не е номер. Номерът остава %2.")
                            .arg(first, document.number));
        return;
    }
    if (twoValues(document, DocumentField::NumberLine, DocumentNumber::kNumberLinePrefix, first,
                  DocumentNumber::kNumberLineMiddle, dialogs)) {
        document.number = DocumentNumber::padded(first);
        document.facts.number = document.number;
    }
}

void EditNoteReference(Document& document, Dialogs& dialogs) {
    EditTwoValueLabel(document, DocumentField::NoteReference,
                      QStringLiteral("от дата / from date: "),
                      QStringLiteral(", към фактура № / to invoice No: "), dialogs);
}

}  // namespace FieldEditing
