/*
 * Edits page labels through the current input dialog. The plain edit offers the label's text and
 * writes back a confirmed answer. The wrapped edit runs the plain edit, then measures the result
 * and may split the text and push lower controls down. The two-value edit asks two answers and
 * builds the label from them.
 */
#include "document/FieldEditing.h"

#include "document/DocumentNumber.h"
#include "document/PageArrangement.h"
#include "document/PageLabel.h"
#include "platform/Dialogs.h"

#include <QFontMetrics>

namespace FieldEditing {

void plainEdit(PageLabel* field) {
    if (const std::optional<QString> answer = Dialogs::current().input({}, {}, field->text()))
        field->setText(*answer);
}

void EditWrappedLabel(PageLabel* field, int widthLimit, QWidget* panel) {
    plainEdit(field);
    const QString text = field->text();
    // lastIndexOf gives -1 when there is no newline, so the +1 makes the whole text the last line.
    // A field that was broken before is judged only by its newest line.
    const QString lastLine = text.mid(text.lastIndexOf(u'\n') + 1);
    if (QFontMetrics(field->font()).horizontalAdvance(lastLine) <= widthLimit)
        return;
    // The break falls at the middle character, also inside a word.
    const qsizetype half = text.size() / 2;
    // Example: a 9-character text gives half 4, so the field becomes its first 4 characters, a
    // newline, and the other 5.
    field->setText(text.left(half) + u'\n' + text.mid(half));
    // Only the controls whose top lies strictly below the field's top move, each by kLineRoom.
    PageArrangement::moveDownBelow(panel, field->y(), kLineRoom);
}

void EditTwoValueLabel(PageLabel* field, const QString& prefix, PageLabel* numberField,
                       const QString& middle) {
    Dialogs& dialogs = Dialogs::current();
    // A cancelled dialog yields an empty string through value_or, and that empty string is still
    // passed to padded.
    const QString first = DocumentNumber::padded(dialogs.input(prefix, {}, {}).value_or(QString()));
    const QString second = dialogs.input(middle, {}, {}).value_or(QString());
    field->setText(prefix + first + middle + second);
    if (numberField)
        numberField->setText(first);
}

}  // namespace FieldEditing
