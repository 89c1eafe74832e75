/*
 * Shows a stored logo as the label's pixmap, keeps the decoded image in picture_, and emits
 * clicked on a left-button release inside the label.
 */
#include "gui/registers/RegisterImage.h"

#include "gui/registers/LogoFile.h"

#include <QMouseEvent>
#include <QPixmap>

RegisterImage::RegisterImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void RegisterImage::setPicture(const QByteArray& bitmap) {
    picture_ = LogoFile::storedLogo(bitmap);
    if (picture_.isNull())
        clear();
    else
        setPixmap(QPixmap::fromImage(picture_));
}

void RegisterImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A release outside the label, even after a press inside it, emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
