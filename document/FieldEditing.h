#pragma once

#include <QString>

class QWidget;
class PageLabel;

// Filling in the page's fields by clicking them: each asks for its text in the one-line input
// dialog and writes the answer into the field.
namespace FieldEditing {

// The width limits of the wrapped fields, in pixels of the field's own font.
constexpr int kCustomerLineLimit = 206;
constexpr int kLowerBlockLineLimit = 308;
// How far the fields under a field that gained a line move down.
constexpr int kLineRoom = 12;

// The field's text, offered for change; Cancel keeps it.
void plainEdit(PageLabel* field);

// The plain edit, and then, confirmed or not: when the field's last line is wider than
// `widthLimit`, the whole text is broken at the middle character and every control of `panel`
// under the field moves down to make room. One break per click.
void EditWrappedLabel(PageLabel* field, int widthLimit, QWidget* panel);

// Two values asked one after the other (a cancelled dialog gives an empty value); the first is
// filled with zeros in front to 10 characters. The field becomes prefix, first value, middle
// text, second value; `numberField`, when given, takes the first value.
void EditTwoValueLabel(PageLabel* field, const QString& prefix, PageLabel* numberField,
                       const QString& middle);

}  // namespace FieldEditing
