#pragma once

#include <QByteArray>
#include <QString>

class Document;

// The document written as JSON, the form in which the record of issued documents keeps it:
// every field by a name of its own (so that a later order of the fields reads older records
// alike), the article rows, the note cells, the currency marks, the rates and the lines added.
// The logo is not in it: the record keeps each logo once, beside the documents.
namespace DocumentJson {

QByteArray write(const Document& document);
// Throws AppError naming `what` when the text is not a document written by write().
Document read(const QByteArray& json, const QString& what);

// The name a field goes by in the JSON form: "Title", "NoteReference".
QString fieldName(int field);

}  // namespace DocumentJson
