#pragma once

#include "core/document/DocumentField.h"

#include <QString>
#include <functional>

class Dialogs;
class Document;

// Filling in the document's fields by clicking them on the page: each asks for its text in the
// one-line input dialog and writes the answer into the field.
namespace FieldEditing {

// The width limits of the wrapped fields, in pixels of the field's own font.
constexpr int kCustomerLineLimit = 206;
constexpr int kLowerBlockLineLimit = 308;
// How far the fields under a field that gained a line move down.
constexpr int kLineRoom = 12;

// The width of a text in the field's font, as the page measures it.
using TextWidth = std::function<int(const QString&)>;

// The field's text, offered for change; Cancel keeps it.
void plainEdit(Document& document, DocumentField field, Dialogs& dialogs);

// The plain edit, and then, confirmed or not: when the field's last line is wider than
// `widthLimit`, the whole text is broken at the middle character and the field takes a second
// line, for which the fields under it make room. One break per click.
void EditWrappedLabel(Document& document, DocumentField field, int widthLimit,
                      const TextWidth& width, Dialogs& dialogs);

// Two values asked one after the other (a cancelled dialog gives an empty value); the first is
// filled with zeros in front to 10 characters. The field becomes prefix, first value, middle
// text, second value.
void EditTwoValueLabel(Document& document, DocumentField field, const QString& prefix,
                       const QString& middle, Dialogs& dialogs);

// The number and date line: a two-value edit whose first value is the document number, which
// must be a whole number (it names the stored pictures and goes into the counter); anything
// else is refused with a message and changes nothing.
void EditNumberLine(Document& document, Dialogs& dialogs);

// The note's reference line: the date and the number of the corrected invoice.
void EditNoteReference(Document& document, Dialogs& dialogs);

}  // namespace FieldEditing
