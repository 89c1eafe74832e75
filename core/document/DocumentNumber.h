#pragma once

#include <QString>

// The document number: a whole number written with "0" in front to ten characters.
namespace DocumentNumber {

constexpr int kWidth = 10;

// `text` with "0" characters put in front until it has ten; a longer text stays as it is.
QString padded(const QString& text);

// The number that follows the counter `stored`, read from the own firm's field `fieldName`:
// the counter + 1, padded. A counter that is not a whole number (an empty field of a newly
// added firm, say) throws AppError naming the field.
QString next(const QString& stored, const QString& fieldName);

// The page's number and date line: "№ 0000000042 / Дата(Date): 14.03.2007".
QString numberLine(const QString& number, const QString& date);
extern const QString kNumberLinePrefix;  // "№ "
extern const QString kNumberLineMiddle;  // " / Дата(Date): "

// Whether `text` can be a document number: digits only, at least one.
bool isWholeNumber(const QString& text);

// The number as the counter keeps it: a whole number, zero-padded to ten digits (a longer one
// stays as it is). Throws AppError when the text is not a whole number.
QString normalised(const QString& text);

}  // namespace DocumentNumber
