/*
 * Draws the five button pictures in code and lays the buttons out as one even row across the
 * navigator. Each button forwards its click to one of the navigator's signals and takes no focus.
 */
#include "gui/registers/RegisterNavigator.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

enum class Picture { First, Last, Insert, Delete, Refresh };

// The buttons' pictures, drawn on a 16 × 16 grid.
QIcon draw(Picture picture) {
    // A 32 × 32 pixmap at device pixel ratio 2 is 16 × 16 logical units, so the coordinates below
    // use that 16-unit grid and draw at double resolution.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    switch (picture) {
        case Picture::First:
            p.drawRect(QRectF(4, 4, 2, 8));
            p.drawPolygon(QPolygonF({QPointF(12, 4), QPointF(12, 12), QPointF(6.5, 8)}));
            break;
        case Picture::Last:
            p.drawRect(QRectF(10, 4, 2, 8));
            p.drawPolygon(QPolygonF({QPointF(4, 4), QPointF(4, 12), QPointF(9.5, 8)}));
            break;
        case Picture::Insert:
            p.drawRect(QRectF(7, 3, 2, 10));
            p.drawRect(QRectF(3, 7, 10, 2));
            break;
        case Picture::Delete:
            p.drawRect(QRectF(3, 7, 10, 2));
            break;
        case Picture::Refresh: {
            p.setPen(QPen(ink, 1.6));
            p.setBrush(Qt::NoBrush);
            // drawArc angles are in sixteenths of a degree: the arc starts at 100° and sweeps 290°
            // counterclockwise to 30°, leaving a gap at the upper right where the arrowhead sits.
            p.drawArc(QRectF(3.5, 3.5, 9, 9), 100 * 16, 290 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(QPolygonF({QPointF(7, 1.5), QPointF(10.5, 3.8), QPointF(7, 6)}));
            break;
        }
    }
    return QIcon(pixmap);
}

}  // namespace

RegisterNavigator::RegisterNavigator(QWidget* parent) : QWidget(parent) {
    const struct {
        Picture picture;
        const char16_t* tip;
        void (RegisterNavigator::*signal)();
    } kinds[] = {
        {Picture::First, u"Начален запис", &RegisterNavigator::firstClicked},
        {Picture::Last, u"Последен запис", &RegisterNavigator::lastClicked},
        {Picture::Insert, u"Добави запис", &RegisterNavigator::insertClicked},
        {Picture::Delete, u"Изтрий запис", &RegisterNavigator::deleteClicked},
        {Picture::Refresh, u"Опресняване", &RegisterNavigator::refreshClicked},
    };
    // One button per entry of kinds, in the order First, Last, Insert, Delete, Refresh.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(this);
        b->setIcon(draw(kinds[i].picture));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(QString::fromUtf16(kinds[i].tip));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, kinds[i].signal);
        buttons_[i] = b;
    }
}

void RegisterNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    int left = 0;
    for (int i = 0; i < 5; ++i) {
        // Each right edge is computed from the total width instead of adding a fixed width, so the
        // rounding spreads over the buttons and the last ends exactly at width(). Width 682 gives
        // edges 136, 272, 409, 545 and 682.
        const int right = width() * (i + 1) / 5;
        buttons_[i]->setGeometry(left, 0, right - left, height());
        left = right;
    }
}
