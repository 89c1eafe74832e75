#include "gui/document/PagePicture.h"

#include <QPainter>

namespace {

// The picture with every pixel of its background colour, that of its bottom-left pixel, made
// clear: a bitmap logo has no transparency of its own, and its box must not cover the page.
QImage withClearBackground(const QImage& picture) {
    if (picture.isNull())
        return picture;
    QImage clear = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = clear.pixel(0, clear.height() - 1);
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x)
            if (line[x] == background)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return clear;
}

}  // namespace

PagePicture::PagePicture(QWidget* parent) : QWidget(parent) {}

void PagePicture::setPicture(const QImage& picture) {
    picture_ = picture;
    drawn_ = withClearBackground(picture);
    update();
}

void PagePicture::paintEvent(QPaintEvent*) {
    if (drawn_.isNull())
        return;
    const QSize scaled = drawn_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2),
                       scaled);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, drawn_);
}
