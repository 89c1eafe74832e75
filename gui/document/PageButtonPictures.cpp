/*
 * Draws the page's button pictures in code rather than loading image files. Each public function
 * hands a drawing lambda to drawn, which makes a transparent square pixmap and scales the painter
 * so that every lambda draws on the same 40 × 40 unit grid. The helpers page and lines are shared
 * pieces: a sheet with a folded corner and a run of text lines. The colour constants keep the
 * three pictures in one palette.
 */
#include "gui/document/PageButtonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace PageButtonPictures {
namespace {

const QColor kInk(40, 52, 72);
const QColor kPaper(252, 252, 248);
const QColor kBody(150, 160, 176);
const QColor kLines(130, 140, 160);
const QColor kGreen(78, 154, 6);
const QColor kGold(236, 176, 30);

// Draws on a 40 × 40 grid whatever the picture's size.
template <typename Draw>
QPixmap drawn(int size, Draw draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A size of 20 gives a scale of 0.5, so the point (40, 40) lands at pixel (20, 20);
    // antialiasing keeps the fractional coordinates smooth after scaling.
    painter.scale(size / 40.0, size / 40.0);
    draw(painter);
    return pixmap;
}

// The outline cuts the top-right corner back by fold units, and the polyline then draws the
// crease; with fold 0 the corner stays square and the crease shrinks to a single point.
void page(QPainter& p, const QRectF& r, qreal fold) {
    QPainterPath outline;
    outline.moveTo(r.topLeft());
    outline.lineTo(r.right() - fold, r.top());
    outline.lineTo(r.right(), r.top() + fold);
    outline.lineTo(r.bottomRight());
    outline.lineTo(r.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawPath(outline);
    p.drawPolyline(
        QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                   QPointF(r.right(), r.top() + fold)}));
}

void lines(QPainter& p, qreal left, qreal right, qreal top, int count) {
    p.setPen(QPen(kLines, 1.5));
    // The lines sit 4 units apart, so a top of 29 and a count of 2 give lines at y 29 and 33.
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * 4), QPointF(right, top + i * 4));
}

}  // namespace

QPixmap print(int size) {
    return drawn(size, [](QPainter& p) {
        // The feeding sheet is drawn first so that the printer body covers its lower part; the
        // output sheet is drawn after the slot so that it lies over it.
        page(p, QRectF(11, 2, 18, 14), 4);
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBody);
        p.drawRoundedRect(QRectF(3, 14, 34, 14), 3, 3);
        p.setBrush(kBody.darker(130));
        p.drawRect(QRectF(9, 22, 22, 3));
        page(p, QRectF(10, 24, 20, 14), 0);
        lines(p, 13, 27, 29, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(32, 18), 1.6, 1.6);
    });
}

QPixmap newInvoice(int size) {
    return drawn(size, [](QPainter& p) {
        page(p, QRectF(6, 5, 24, 32), 7);
        lines(p, 10, 24, 18, 4);
        // A star over the top right corner.
        QPolygonF star;
        const QPointF centre(30, 10);
        // Ten points alternate between the outer radius 8.5 (even i) and the inner radius 3.5 (odd
        // i), 36° apart, starting at -90°, which is straight up. For example, i = 0 gives (30,
        // 1.5), the top tip of a five-pointed star.
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 ? 3.5 : 8.5;
            const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
            star << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
        }
        p.setPen(QPen(kGold.darker(150), 1.2));
        p.setBrush(kGold);
        p.drawPolygon(star);
    });
}

QPixmap savePdf(int size) {
    return drawn(size, [](QPainter& p) {
        page(p, QRectF(5, 2, 22, 28), 6);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(190, 50, 40));
        // The text box spans the sheet's width, so the centred "PDF" sits across the middle of the
        // sheet.
        p.drawText(QRectF(5, 8, 22, 12), Qt::AlignCenter, QStringLiteral("PDF"));
        lines(p, 9, 22, 22, 2);
        p.setPen(QPen(kGreen.darker(120), 1.2));
        p.setBrush(kGreen);
        // The arrow's shaft runs down from y 14 to 24, where the head widens to x 25–39 and ends
        // at the tip (32, 32), inside the tray drawn after it.
        p.drawPolygon(QPolygonF({QPointF(29, 14), QPointF(35, 14), QPointF(35, 24), QPointF(39, 24),
                                 QPointF(32, 32), QPointF(25, 24), QPointF(29, 24)}));
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(
            QPolygonF({QPointF(22, 32), QPointF(22, 38), QPointF(39, 38), QPointF(39, 32)}));
    });
}

}  // namespace PageButtonPictures
