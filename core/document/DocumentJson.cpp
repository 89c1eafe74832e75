/*
 * Writes a Document as one compact JSON object and reads it back. write() stores each field's text
 * under its name from kNames, the article rows and note cells as arrays of strings, the lines
 * added as field names, the number, the marks, the rate, the VAT rate text and the typed invoice
 * through InvoiceFactsJson; the logo is not written. read() starts from a fresh Document and
 * overwrites it with what the JSON holds, skipping names no field goes by. The format decides
 * where the facts come from: format 1 rebuilds them from the page's texts through RecoveredFacts,
 * any other readable format takes them from the "facts" object.
 */
#include "core/document/DocumentJson.h"

#include "core/document/Document.h"
#include "core/document/InvoiceFactsJson.h"
#include "core/document/RecoveredFacts.h"
#include "core/platform/AppError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <optional>

namespace DocumentJson {
namespace {

using F = DocumentField;

// In the order of DocumentField; a name, once written into a record, never changes.
constexpr std::array<const char*, int(F::Count)> kNames = {"Title",
                                                           "PrintMark",
                                                           "NumberLine",
                                                           "CustomerName",
                                                           "CustomerNameEn",
                                                           "CustomerAddress",
                                                           "CustomerAddressEn",
                                                           "CustomerPerson",
                                                           "CustomerPersonEn",
                                                           "CustomerVatNumber",
                                                           "CustomerId",
                                                           "SupplierName",
                                                           "SupplierNameLine2",
                                                           "SupplierAddress",
                                                           "SupplierAddressLine2",
                                                           "SupplierPerson",
                                                           "SupplierPersonEn",
                                                           "SupplierVatNumber",
                                                           "SupplierId",
                                                           "PlaceOfIssue",
                                                           "PlaceOfIssueEn",
                                                           "NoteKind",
                                                           "NoteReference",
                                                           "Words",
                                                           "Ground",
                                                           "NewVehicle",
                                                           "TaxEventDate",
                                                           "PaymentDate",
                                                           "PaymentWay",
                                                           "Bank",
                                                           "Iban",
                                                           "Bic",
                                                           "NetHome",
                                                           "NetForeign",
                                                           "VatCaption",
                                                           "VatHome",
                                                           "VatForeign",
                                                           "PayableHome",
                                                           "PayableForeign",
                                                           "Recipient",
                                                           "RecipientEn",
                                                           "Issuer",
                                                           "IssuerEn"};

// One JSON string per entry, in the list's order.
QJsonArray texts(const QStringList& list) {
    QJsonArray array;
    for (const QString& text : list)
        array.append(text);
    return array;
}

// A value that is not an array gives an empty list, and an item that is not a string gives an
// empty text, so a damaged row still reads as a row.
QStringList textsOf(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

}  // namespace

// `field` must lie between 0 and Count − 1: it indexes kNames directly.
QString fieldName(int field) {
    return QLatin1String(kNames[field]);
}

// A linear, case-sensitive search over the names; "NoteReference" gives field 22, "notereference"
// gives none.
std::optional<F> fieldNamed(const QString& name) {
    for (int i = 0; i < int(F::Count); ++i)
        if (name == QLatin1String(kNames[i]))
            return F(i);
    return std::nullopt;
}

QByteArray write(const Document& d) {
    QJsonObject fields;
    for (int i = 0; i < int(F::Count); ++i)
        fields.insert(QLatin1String(kNames[i]), d.text(F(i)));
    // Rows are written with as many cells as they hold, captions included; nothing pads or cuts
    // them.
    QJsonArray rows;
    for (const QStringList& row : d.articleRows)
        rows.append(texts(row));
    // All five rows of three cells are written, empty ones too, so read() finds every cell at its
    // place.
    QJsonArray notes;
    for (int row = 0; row < Document::kNoteRows; ++row) {
        QStringList cells;
        for (int column = 0; column < Document::kNoteColumns; ++column)
            cells << d.noteCell(column, row);
        notes.append(texts(cells));
    }
    // Kept by name rather than by number, so a later order of DocumentField reads the same fields;
    // the order and any repeats are kept.
    QStringList added;
    for (F field : d.linesAdded)
        added << fieldName(int(field));

    // QJsonObject keeps its keys sorted, so the text's key order does not follow these inserts.
    QJsonObject o;
    o.insert(QStringLiteral("format"), kFormat);
    o.insert(QStringLiteral("fields"), fields);
    o.insert(QStringLiteral("number"), d.number);
    o.insert(QStringLiteral("articleRows"), rows);
    o.insert(QStringLiteral("noteShown"), d.noteShown);
    o.insert(QStringLiteral("noteCells"), notes);
    o.insert(QStringLiteral("amountsMarked"), d.amountsMarked);
    o.insert(QStringLiteral("homeMark"), d.homeMark);
    o.insert(QStringLiteral("foreignMark"), d.foreignMark);
    o.insert(QStringLiteral("linesAdded"), texts(added));
    // A number in the file, as it has always been: the rate's shortest form reads back as it.
    o.insert(QStringLiteral("exchangeRate"), d.exchangeRate.toStored());
    o.insert(QStringLiteral("vatRateText"), d.vatRateText);
    o.insert(QStringLiteral("facts"), InvoiceFactsJson::write(d.facts));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

Document read(const QByteArray& json, const QString& what) {
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &error);
    // A failed parse or a top level that is no object gives an empty object here, so the test
    // below catches both, the second through the missing "fields".
    const QJsonObject o = parsed.object();
    if (error.error != QJsonParseError::NoError || !o.value(QStringLiteral("fields")).isObject())
        throw AppError(QStringLiteral("Документът в \"%1\" е повреден: %2")
                           .arg(what, error.error != QJsonParseError::NoError
                                          ? error.errorString()
                                          : QStringLiteral("липсват полетата му")));
    // A document written before the typed invoice has no format.
    const int format = o.value(QStringLiteral("format")).toInt(1);
    // Formats up to kFormat pass; a missing or non-numeric format has read as 1 above and so takes
    // the older path for the facts.
    if (format > kFormat)
        throw AppError(QStringLiteral("Документът в \"%1\" е записан от по-нова версия на "
                                      "програмата (формат %2): тази го чете до формат %3.")
                           .arg(what)
                           .arg(format)
                           .arg(kFormat));
    // Whatever the JSON does not set below keeps what a fresh Document holds: the texts of absent
    // fields, the note cells beyond the stored ones, the rate and the VAT rate text.
    Document d;
    const QJsonObject fields = o.value(QStringLiteral("fields")).toObject();
    // A name no field goes by is skipped; a value that is not a string writes an empty text.
    for (auto f = fields.begin(); f != fields.end(); ++f)
        if (const std::optional<F> field = fieldNamed(f.key()))
            d.setText(*field, f.value().toString());
    // A missing number reads as an empty text, not as the fresh "0".
    d.number = o.value(QStringLiteral("number")).toString();
    // Cleared first, so that only the stored rows remain, whatever a fresh Document starts with.
    d.articleRows.clear();
    for (const QJsonValue& row : o.value(QStringLiteral("articleRows")).toArray())
        d.articleRows << textsOf(row);
    d.noteShown = o.value(QStringLiteral("noteShown")).toBool();
    const QJsonArray notes = o.value(QStringLiteral("noteCells")).toArray();
    // Extra rows and cells in the JSON are ignored; short ones leave the rest of the table as the
    // fresh document has it.
    for (int row = 0; row < Document::kNoteRows && row < notes.size(); ++row) {
        const QStringList cells = textsOf(notes[row]);
        for (int column = 0; column < Document::kNoteColumns && column < cells.size(); ++column)
            d.setNoteCell(column, row, cells[column]);
    }
    d.amountsMarked = o.value(QStringLiteral("amountsMarked")).toBool();
    d.homeMark = o.value(QStringLiteral("homeMark")).toString();
    d.foreignMark = o.value(QStringLiteral("foreignMark")).toString();
    // Names no field goes by are dropped; the others keep their order.
    for (const QString& name : textsOf(o.value(QStringLiteral("linesAdded"))))
        if (const std::optional<F> field = fieldNamed(name))
            d.linesAdded << *field;
    // A missing or non-numeric rate reads as NaN; whenever fromStored gives none, the fresh
    // document's default rate stays.
    d.exchangeRate = Decimal::fromStored(o.value(QStringLiteral("exchangeRate")).toDouble(qQNaN()))
                         .value_or(d.exchangeRate);
    // Only a string replaces the default; a missing key or another type keeps it.
    d.vatRateText = o.value(QStringLiteral("vatRateText")).toString(d.vatRateText);
    // An older document's facts are read off its page each time it is read; the record keeps
    // it as it was written.
    d.facts = format == 1 ? RecoveredFacts(d)
                          : InvoiceFactsJson::read(o.value(QStringLiteral("facts")).toObject());
    return d;
}

}  // namespace DocumentJson
