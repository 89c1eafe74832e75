#include "gui/document/PageRule.h"

#include <QPainter>

PageRule::PageRule(QWidget* parent) : QWidget(parent) {}

void PageRule::paintEvent(QPaintEvent*) {
    // The light edge of a raised line sits above the shadow; on the white sheet only the
    // shadow shows.
    QPainter painter(this);
    const int bottom = height() - 1;
    if (bottom > 0) {
        painter.setPen(Qt::white);
        painter.drawLine(0, bottom - 1, width() - 1, bottom - 1);
    }
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, bottom, width() - 1, bottom);
}
