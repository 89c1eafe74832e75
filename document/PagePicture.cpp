/*
 * Draws the held image centred in the widget, scaled with its proportions kept and with smooth
 * filtering. Setting a new image schedules a repaint.
 */
#include "document/PagePicture.h"

#include <QPainter>

PagePicture::PagePicture(QWidget* parent) : QWidget(parent) {}

void PagePicture::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PagePicture::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    // Example: a 200×100 image in a 150×150 box scales to 150×75 and is drawn at x 0, y 37.
    const QSize scaled = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2),
                       scaled);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}
