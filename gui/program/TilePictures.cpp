/*
 * Draws the menu tile pictures and the program icon in code with QPainter. Every picture is drawn
 * on a 64 by 64 grid that draw() scales to the asked size, and several pictures share the sheet,
 * text line and archive box helpers. picture() and programIcon() keep what they drew in a
 * DrawnPictures object owned by the application object, so each tile and size is drawn at most
 * once while that object lives.
 */
#include "gui/program/TilePictures.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <optional>

namespace TilePictures {
namespace {

const QColor kInk(40, 52, 72);
const QColor kPaper(250, 250, 246);
const QColor kBlue(52, 101, 164);
const QColor kGreen(78, 154, 6);
const QColor kGold(226, 170, 40);
const QColor kRed(190, 50, 40);

// Draws a page whose top right corner is folded: the fold is a quarter of the width, so a sheet 34
// wide loses a corner 8.5 on each side. It leaves the pen and brush set for the caller.
void sheet(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(kPaper);
    QPainterPath path;
    const qreal fold = r.width() * 0.25;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
    // These two lines draw the folded flap's edges inside the cut corner.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Draws count lines step apart, starting at top; in toInvoice 4 lines from 20 with a step of 7
// fall at 20, 27, 34 and 41.
void textLines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step) {
    p.setPen(QPen(QColor(120, 130, 150), 2));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

// A tall block with a lower annex on its right, a 4 by 2 grid of windows and a door.
void building(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(200, 208, 220));
    p.drawRect(QRectF(14, 14, 26, 44));
    p.setBrush(QColor(170, 182, 200));
    p.drawRect(QRectF(40, 28, 14, 30));
    p.setBrush(kBlue.lighter(150));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(19 + col * 10, 19 + row * 9, 6, 5));
    p.drawRect(QRectF(44, 33, 6, 5));
    p.drawRect(QRectF(44, 42, 6, 5));
    p.setBrush(kInk);
    p.drawRect(QRectF(24, 48, 6, 10));
}

// A table: the shaded band is the header, then rows every 10 units.
void grid(QPainter& p) {
    const QRectF r(8, 12, 48, 40);
    p.setPen(QPen(kInk, 2));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setBrush(kBlue.lighter(160));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 10));
    // With the top at 12 and the bottom at 52 this draws rows at 32 and 42; the header band's edge
    // gives the line at 22.
    for (qreal y = r.top() + 20; y < r.bottom(); y += 10)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    for (qreal x : {r.left() + 10, r.left() + 32})
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
}

// A temple front: roof triangle, four columns at x 11, 23, 35 and 47, a base, and a gold disc in
// the roof.
void bank(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(220, 214, 190));
    QPolygonF roof({QPointF(32, 6), QPointF(58, 20), QPointF(6, 20)});
    p.drawPolygon(roof);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(11 + i * 12, 24, 6, 24));
    p.drawRect(QRectF(6, 50, 52, 6));
    p.setBrush(kGold);
    p.drawEllipse(QPointF(32, 14), 3, 3);
}

// A sheet with a green arrow pointing right into it.
void toInvoice(QPainter& p) {
    sheet(p, QRectF(22, 6, 34, 48));
    textLines(p, 28, 48, 20, 4, 7);
    p.setPen(QPen(kGreen.darker(120), 2));
    p.setBrush(kGreen);
    QPolygonF arrow({QPointF(4, 38), QPointF(20, 38), QPointF(20, 31), QPointF(32, 44),
                     QPointF(20, 57), QPointF(20, 50), QPointF(4, 50)});
    p.drawPolygon(arrow);
}

// A box in three faces, each with its own shade so the box reads as solid, and a strip of tape
// over the top.
void box(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(214, 170, 110));
    QPolygonF front({QPointF(10, 24), QPointF(34, 32), QPointF(34, 58), QPointF(10, 50)});
    QPolygonF side({QPointF(34, 32), QPointF(56, 24), QPointF(56, 50), QPointF(34, 58)});
    QPolygonF top({QPointF(10, 24), QPointF(32, 16), QPointF(56, 24), QPointF(34, 32)});
    p.drawPolygon(front);
    p.setBrush(QColor(190, 145, 90));
    p.drawPolygon(side);
    p.setBrush(QColor(232, 196, 140));
    p.drawPolygon(top);
    p.setPen(QPen(QColor(150, 110, 60), 3));
    p.drawLine(QPointF(21, 20), QPointF(45, 28));
}

// A printer with a sheet going in at the top, a sheet with two lines coming out, and a green light
// drawn without an outline.
void printer(QPainter& p) {
    sheet(p, QRectF(18, 4, 28, 22));
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(150, 158, 172));
    p.drawRoundedRect(QRectF(6, 24, 52, 22), 4, 4);
    p.setBrush(kPaper);
    p.drawRect(QRectF(16, 40, 32, 18));
    textLines(p, 21, 43, 47, 2, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(50, 31), 2.5, 2.5);
}

// Two figures, each a head and a half ellipse; angles are in sixteenths of a degree, so 0 to 180 *
// 16 is the upper half. The lighter figure is drawn first so the front one covers it.
void people(QPainter& p) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(kBlue.lighter(140));
    p.drawEllipse(QPointF(42, 20), 8, 8);
    p.drawChord(QRectF(28, 30, 28, 32), 0, 180 * 16);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(24, 24), 9, 9);
    p.drawChord(QRectF(8, 36, 32, 34), 0, 180 * 16);
}

// Coins are stacked from y 42 upward, so each higher coin covers the one below; the large coin
// carries the euro sign.
void coins(QPainter& p) {
    p.setPen(QPen(kGold.darker(160), 2));
    p.setBrush(kGold);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QRectF(8, 42 - i * 7, 30, 12));
    p.setBrush(kGold.lighter(120));
    p.drawEllipse(QPointF(42, 26), 16, 16);
    // A pixel size scales with the painter like the shapes do.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kGold.darker(200));
    p.drawText(QRectF(26, 10, 32, 32), Qt::AlignCenter, QStringLiteral("€"));
}

// A stack of issued sheets, the top one sealed, under a magnifying glass that finds one.
void issuedDocuments(QPainter& p) {
    // Drawn back to front, each sheet 5 units lower and further left, so the last one is on top.
    sheet(p, QRectF(18, 4, 32, 42));
    sheet(p, QRectF(13, 9, 32, 42));
    sheet(p, QRectF(8, 14, 32, 42));
    textLines(p, 13, 32, 26, 4, 6);
    p.setPen(QPen(kRed.darker(130), 1.5));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(31, 48), 4, 4);
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 50), QPointF(59, 59));
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(QColor(200, 225, 245, 200));
    p.drawEllipse(QPointF(44, 44), 9, 9);
}

// A chart on a sheet: three bars of the year rising over their axis, a line of the trend.
void barChart(QPainter& p) {
    sheet(p, QRectF(6, 6, 52, 52));
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(14, 14), QPointF(14, 50));
    p.drawLine(QPointF(14, 50), QPointF(52, 50));
    const QColor colours[] = {kBlue, kGreen, kGold};
    const double heights[] = {14, 24, 32};
    // Each bar stands on the axis at y 50: the third, 32 high, spans y 18 to 50.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(colours[i].darker(130), 1));
        p.setBrush(colours[i]);
        p.drawRect(QRectF(18 + i * 11, 50 - heights[i], 8, heights[i]));
    }
    p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 30), QPointF(50, 12));
}

// An archive box with its lid, the firm's year filed inside.
void archiveBox(QPainter& p) {
    // Body, a wider lid over it, and a paper label.
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(205, 170, 110));
    p.drawRect(QRectF(10, 34, 44, 24));
    p.setBrush(QColor(185, 148, 90));
    p.drawRect(QRectF(7, 28, 50, 8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(25, 42, 14, 7));
}

// Into the box: a green arrow down onto it.
void backupBox(QPainter& p) {
    archiveBox(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    // The arrow's point ends at y 26, just above the lid at 28.
    p.drawPolygon(QPolygonF({QPointF(27, 4), QPointF(37, 4), QPointF(37, 14), QPointF(44, 14),
                             QPointF(32, 26), QPointF(20, 14), QPointF(27, 14)}));
}

// Out of the box: a blue arrow turning back up from it.
void restoreBox(QPainter& p) {
    archiveBox(p);
    p.setPen(QPen(kBlue, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // An arc starting at 200 degrees and running 250 degrees, with an arrowhead at its left end.
    p.drawArc(QRectF(18, 6, 28, 28), 200 * 16, 250 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(10, 12), QPointF(22, 12), QPointF(14, 24)}));
}

// The pixmap starts transparent and the painter is scaled by size / 64, so a size of 32 halves
// every coordinate.
QPixmap draw(Tile tile, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    // The switch covers all twelve Tile values; a value outside them leaves the transparent
    // pixmap.
    switch (tile) {
        case Tile::OwnFirms:
            building(p);
            break;
        case Tile::Table:
            grid(p);
            break;
        case Tile::BankAccounts:
            bank(p);
            break;
        case Tile::ToInvoice:
            toInvoice(p);
            break;
        case Tile::Goods:
            box(p);
            break;
        case Tile::Print:
            printer(p);
            break;
        case Tile::Customers:
            people(p);
            break;
        case Tile::Currency:
            coins(p);
            break;
        case Tile::IssuedDocuments:
            issuedDocuments(p);
            break;
        case Tile::Backup:
            backupBox(p);
            break;
        case Tile::Restore:
            restoreBox(p);
            break;
        case Tile::Reports:
            barChart(p);
            break;
    }
    return pixmap;
}

QIcon drawProgramIcon() {
    QIcon icon;
    // Each size is drawn separately at its own scale, so QIcon can pick a drawn size instead of
    // stretching one.
    for (int size : {16, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 64.0, size / 64.0);
        sheet(p, QRectF(10, 4, 44, 56));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(30);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRectF(10, 14, 40, 40), Qt::AlignCenter, QStringLiteral("Q"));
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The pictures drawn so far. It lives as long as the application object, as pixmaps may not
// outlive it.
class DrawnPictures : public QObject {
public:
    // Made as a child of the application object; the QPointer turns null when that object deletes
    // it, and the check then makes a new one with an empty cache.
    static DrawnPictures& instance() {
        static QPointer<DrawnPictures> drawn;
        if (!drawn)
            drawn = new DrawnPictures(QCoreApplication::instance());
        return *drawn;
    }

    // Keyed by tile number and pixel size, so each size of a tile is drawn once.
    QHash<QPair<int, int>, QPixmap> pictures;
    std::optional<QIcon> programIcon;

private:
    using QObject::QObject;
};

}  // namespace

QPixmap picture(Tile tile, int size) {
    // operator[] inserts an empty pixmap on the first lookup; its isNull() is what sends it to be
    // drawn.
    QPixmap& drawn = DrawnPictures::instance().pictures[{int(tile), size}];
    if (drawn.isNull())
        drawn = draw(tile, size);
    return drawn;
}

QIcon programIcon() {
    // Stays empty until the first call draws the icon.
    std::optional<QIcon>& drawn = DrawnPictures::instance().programIcon;
    if (!drawn)
        drawn = drawProgramIcon();
    return *drawn;
}

}  // namespace TilePictures
