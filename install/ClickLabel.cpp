/*
 * Turns a label into a clickable control: every mouse press is reported, and a left-button press
 * followed by a release inside the label is reported as a click.
 */
#include "install/ClickLabel.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    emit mouseDown(event->button());
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A click needs the left press to have started on this label and the release to fall within
    // its rectangle. Dragging off the label before releasing gives no click.
    const bool click = leftDown_ && rect().contains(event->position().toPoint());
    leftDown_ = false;
    if (click)
        emit clicked();
}
