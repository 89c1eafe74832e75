#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/document/DocumentField.h"

class Document;

// The document written as JSON, the form in which the record of issued documents keeps it:
// the format, every field by a name of its own (so that a later order of the fields reads older
// records alike), the article rows, the note cells, the currency marks, the rates, the lines added
// and the typed invoice. The logo is not in it: the record keeps each logo once, beside the
// documents.
namespace DocumentJson {

// The form this program writes: 2 keeps the typed invoice beside the page's texts. A document
// without a format is of the form before it, whose typed invoice is read off its page.
constexpr int kFormat = 2;

QByteArray write(const Document& document);
// Throws AppError naming `what` when the text is not a document written by write().
Document read(const QByteArray& json, const QString& what);

// The name a field goes by in the JSON form: "Title", "NoteReference".
QString fieldName(int field);
// The field of a name; none for a name no field goes by.
std::optional<DocumentField> fieldNamed(const QString& name);

}  // namespace DocumentJson
