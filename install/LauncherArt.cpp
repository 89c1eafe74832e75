/*
 * Paints the launcher's artwork in code, with no image files: a 735×551 background, a 191×34
 * button in normal and pressed states, and an application icon at five sizes. The helpers draw
 * onto a given painter or a fresh pixmap, and the public functions return finished pixmaps or an
 * icon.
 */
#include "install/LauncherArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace LauncherArt {

namespace {

// The background and button sizes are fixed in pixels.
constexpr int kWidth = 735;
constexpr int kHeight = 551;
constexpr int kButtonWidth = 191;
constexpr int kButtonHeight = 34;

QFont sansFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// One invoice sheet of the stack on the right: a header bar, lines of text, a table and a
// total, all only suggested.
void drawSheet(QPainter& p, const QRectF& sheet, bool written) {
    // Each sheet first gets a translucent shadow offset 6 right and 8 down, then the sheet itself
    // is drawn over it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(sheet.translated(6, 8), 4, 4);
    p.setBrush(written ? QColor(252, 252, 248) : QColor(226, 232, 238));
    p.drawRoundedRect(sheet, 4, 4);
    // Sheets behind the top one stay plain.
    if (!written)
        return;
    // The content keeps a 16-pixel margin on each side of the sheet.
    const qreal x = sheet.left() + 16;
    const qreal w = sheet.width() - 32;
    p.setBrush(QColor(24, 78, 140));
    p.drawRect(QRectF(x, sheet.top() + 16, w, 22));
    p.setBrush(QColor(168, 178, 190));
    // Three text bars, with the middle one shorter at 55% of the width instead of 80%.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(x, sheet.top() + 52 + i * 11, w * (i == 1 ? 0.55 : 0.8), 4));
    p.drawRect(QRectF(x + w * 0.6, sheet.top() + 52, w * 0.4, 4));
    // The article table.
    const qreal tableTop = sheet.top() + 100;
    p.setPen(QPen(QColor(150, 162, 176), 1));
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row <= 6; ++row)
        p.drawLine(QPointF(x, tableTop + row * 16), QPointF(x + w, tableTop + row * 16));
    for (const qreal column : {0.0, 0.1, 0.55, 0.75, 1.0})
        p.drawLine(QPointF(x + w * column, tableTop), QPointF(x + w * column, tableTop + 96));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 198, 208));
    for (int row = 0; row < 4; ++row)
        p.drawRect(QRectF(x + w * 0.13, tableTop + 22 + row * 16, w * (0.3 - row * 0.04), 4));
    // The total, framed in the accent colour.
    p.setPen(QPen(QColor(232, 137, 29), 2));
    p.setBrush(QColor(253, 240, 222));
    // The total box starts 110 below the table's top, just under the table's 96-pixel height.
    p.drawRoundedRect(QRectF(x + w * 0.5, tableTop + 110, w * 0.5, 26), 3, 3);
    p.setPen(QColor(24, 78, 140));
    p.setFont(sansFont(13, true));
    p.drawText(QRectF(x + w * 0.5, tableTop + 110, w * 0.5 - 8, 26),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1250.00 лв"));
}

QPixmap drawButton(const QColor& top, const QColor& bottom, const QColor& rim, bool pressed) {
    QPixmap picture(kButtonWidth, kButtonHeight);
    // The transparent fill keeps the corners outside the rounded shape see-through.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, kButtonHeight);
    body.setColorAt(0, top);
    body.setColorAt(1, bottom);
    p.setPen(QPen(rim, 1));
    p.setBrush(body);
    // The half-pixel offset centres the 1-pixel rim on whole pixels, so the antialiased outline
    // stays sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, kButtonWidth - 1, kButtonHeight - 1), 8, 8);
    p.setPen(Qt::NoPen);
    if (pressed) {
        // Pressed in: the shadow falls along the top edge instead of the gloss.
        QLinearGradient shade(0, 1, 0, 10);
        shade.setColorAt(0, QColor(0, 0, 0, 90));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(shade);
        p.drawRoundedRect(QRectF(1.5, 1.5, kButtonWidth - 3, 12), 7, 7);
    } else {
        QLinearGradient gloss(0, 1, 0, 17);
        gloss.setColorAt(0, QColor(255, 255, 255, 110));
        gloss.setColorAt(1, QColor(255, 255, 255, 15));
        p.setBrush(gloss);
        p.drawRoundedRect(QRectF(2, 2, kButtonWidth - 4, 15), 6, 6);
    }
    // A round bullet with an arrow, left of where the label sits.
    const QPointF centre(pressed ? 23 : 22, pressed ? 18 : 17);
    p.setBrush(QColor(255, 255, 255, pressed ? 235 : 210));
    p.drawEllipse(centre, 10, 10);
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(-3, -5));
    arrow.lineTo(centre + QPointF(5, 0));
    arrow.lineTo(centre + QPointF(-3, 5));
    arrow.closeSubpath();
    // The arrow is filled with the button's bottom colour, so it matches the lower shade.
    p.setBrush(bottom);
    p.drawPath(arrow);
    return picture;
}

void drawIcon(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);
    // The icon is designed on a 64-unit grid and scaled to the target size; at size 16 the factor
    // is 0.25, so the 60-unit tile becomes 15 pixels.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(40, 110, 190));
    tile.setColorAt(1, QColor(14, 52, 104));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // A sheet going down into a tray.
    p.setBrush(QColor(250, 250, 246));
    p.drawRoundedRect(QRectF(18, 8, 28, 30), 2, 2);
    p.setBrush(QColor(160, 172, 186));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(22, 14 + i * 6, i == 2 ? 12 : 20, 3));
    QPainterPath arrow;
    arrow.moveTo(26, 30);
    arrow.lineTo(38, 30);
    arrow.lineTo(38, 38);
    arrow.lineTo(45, 38);
    arrow.lineTo(32, 50);
    arrow.lineTo(19, 38);
    arrow.lineTo(26, 38);
    arrow.closeSubpath();
    p.setBrush(QColor(240, 150, 40));
    p.drawPath(arrow);
    p.setPen(QPen(QColor(250, 250, 246), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(12, 44);
    tray.lineTo(12, 54);
    tray.lineTo(52, 54);
    tray.lineTo(52, 44);
    p.drawPath(tray);
}

}  // namespace

QPixmap background() {
    // The pixmap starts uninitialised; the sky fill below covers every pixel first.
    QPixmap picture(kWidth, kHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect all(0, 0, kWidth, kHeight);

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(9, 28, 62));
    sky.setColorAt(0.55, QColor(20, 68, 118));
    sky.setColorAt(1, QColor(12, 104, 122));
    p.fillRect(all, sky);
    // A soft light centred at (590, 150) fades to fully transparent at a radius of 420.
    QRadialGradient glow(QPointF(590, 150), 420);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(all, glow);

    // Sweeping bands across the lower part.
    p.setBrush(Qt::NoBrush);
    // Seven curves whose alpha rises by 4 per curve, from 14 to 38, so the lower curves are
    // brighter.
    for (int i = 0; i < 7; ++i) {
        QPainterPath band;
        band.moveTo(-10, 430 + i * 14);
        band.cubicTo(200, 360 + i * 10, 420, 520 + i * 6, 745, 330 + i * 22);
        p.setPen(QPen(QColor(255, 255, 255, 14 + i * 4), 1.5));
        p.drawPath(band);
    }

    // The rule under the welcome text.
    QLinearGradient rule(16, 0, 600, 0);
    rule.setColorAt(0, QColor(255, 255, 255, 150));
    rule.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(rule), 1));
    // The y of 38.5 puts the 1-pixel line on a pixel row, which keeps it crisp.
    p.drawLine(QPointF(16, 38.5), QPointF(600, 38.5));

    // A stack of invoices on the right.
    p.save();
    // The rotations add up to -7, -3 and +2 degrees for the three sheets. Each sheet is drawn over
    // the previous one, so the written sheet ends on top.
    p.translate(545, 245);
    p.rotate(-7);
    drawSheet(p, QRectF(-88, -138, 190, 262), false);
    p.rotate(4);
    drawSheet(p, QRectF(-98, -146, 190, 262), false);
    p.rotate(5);
    drawSheet(p, QRectF(-108, -150, 190, 262), true);
    p.restore();

    // The product's name.
    p.setPen(QColor(255, 255, 255, 235));
    p.setFont(sansFont(46, true));
    // The text is right-aligned within 300..710, ending 25 pixels from the right edge.
    p.drawText(QRect(300, 440, 410, 56), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Quillmar 2007"));
    p.setPen(QColor(240, 170, 80));
    p.setFont(sansFont(15, true));
    p.drawText(QRect(300, 496, 410, 22), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("TobrellSoft"));
    return picture;
}

QPixmap button() {
    return drawButton(QColor(52, 124, 200), QColor(20, 70, 134), QColor(150, 196, 240), false);
}

QPixmap pressedButton() {
    // The pressed colours run from dark at the top to light at the bottom, the reverse of the
    // normal button.
    return drawButton(QColor(214, 112, 18), QColor(244, 160, 56), QColor(255, 214, 150), true);
}

QIcon icon() {
    QIcon result;
    // Each size is painted separately, so small sizes are drawn rather than shrunk from a large
    // pixmap.
    for (const int size : {16, 32, 48, 64, 128}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        drawIcon(p, size);
        // The painter must end before the pixmap is added, because the pixmap is still being
        // painted while the painter is active.
        p.end();
        result.addPixmap(picture);
    }
    return result;
}

}  // namespace LauncherArt
