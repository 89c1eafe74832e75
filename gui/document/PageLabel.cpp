/*
 * Implements the page's text labels as plain widgets that draw their own text. The text is stored
 * exactly as given. fitToText sizes the widget to its widest shown line and to its line count at
 * the line pitch, and it tells ContentPanel each time the size really changes, as setFixedExtent
 * does too. Painting puts each line at the pitch, with Qt hiding accelerator marks, and shownLine
 * strips those marks the same way so that the measured widths match what is drawn. A click is a
 * left press followed by a left release inside the label.
 */
#include "gui/document/PageLabel.h"

#include "gui/document/ContentPanel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

PageLabel::PageLabel(QWidget* parent, const QString& text) : QWidget(parent), text_(text) {
    fitToText();
}

void PageLabel::setText(const QString& text) {
    // Unchanged text skips the refit and the repaint, so the enclosing panel hears nothing either.
    if (text == text_)
        return;
    text_ = text;
    fitToText();
    update();
}

void PageLabel::setShowAccelChar(bool show) {
    showAccelChar_ = show;
    fitToText();
    update();
}

void PageLabel::setFixedExtent(int width, int height) {
    // Once a fixed extent is set, no method here turns automatic sizing back on, and fitToText
    // returns at once from then on.
    autoSize_ = false;
    resize(width, height);
    ContentPanel::childChanged(this);
}

int PageLabel::lineHeight() const {
    // The extra pixel gives the line the design draws to. For example, a font 15 pixels high gives
    // 16-pixel lines.
    return fontMetrics().height() + 1;
}

void PageLabel::setLinePitch(int pitch) {
    pitch_ = pitch;
    fitToText();
    update();
}

int PageLabel::linePitch() const {
    // A pitch of 0, or less, means the lines follow at the line height.
    return pitch_ > 0 ? pitch_ : lineHeight();
}

int PageLabel::lineCount() const {
    // Empty text still counts as one line, and "a\nb" counts as two.
    return int(text_.count(u'\n')) + 1;
}

QString PageLabel::shownLine(const QString& line) const {
    if (!showAccelChar_)
        return line;
    QString shown;
    shown.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        // For example, "&&x" becomes "&x", "&Save" becomes "Save", and a trailing "a&" becomes
        // "a", because the loop stops when nothing follows the mark.
        if (line[i] == u'&') {
            ++i;  // the mark goes; "&&" leaves one "&"
            if (i == line.size())
                break;
        }
        shown.append(line[i]);
    }
    return shown;
}

QString PageLabel::shownText() const {
    QStringList lines = text_.split(u'\n');
    for (QString& line : lines)
        line = shownLine(line);
    return lines.join(u'\n');
}

void PageLabel::fitToText() {
    if (!autoSize_)
        return;
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    if (text_.isEmpty()) {
        // An empty label keeps the size of a blank, so that it can still be clicked.
        width = metrics.horizontalAdvance(u' ');
    } else {
        for (const QString& line : text_.split(u'\n'))
            width = std::max(width, metrics.horizontalAdvance(shownLine(line)));
    }
    // The last line takes a full line height and each earlier line one pitch. For example, 2 lines
    // at pitch 12 with a line height of 16 give a height of 28.
    const QSize wanted(width, (lineCount() - 1) * linePitch() + lineHeight());
    // An unchanged size returns before resizing, so the panel is told only of real changes.
    if (wanted == size())
        return;
    resize(wanted);
    ContentPanel::childChanged(this);
}

void PageLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine |
                      (showAccelChar_ ? Qt::TextShowMnemonic : 0);
    const int pitch = linePitch();
    const QStringList lines = text_.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(0, i * pitch, width(), lineHeight()), flags, lines[i]);
}

void PageLabel::mousePressEvent(QMouseEvent* event) {
    // Any press other than a left press clears the pressed state, so it cannot complete a click.
    pressed_ = event->button() == Qt::LeftButton;
}

void PageLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label, or without an earlier left press on it, is no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

void PageLabel::changeEvent(QEvent* event) {
    // New font metrics change every measured width and line height, so the label refits before the
    // base handling runs.
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}
