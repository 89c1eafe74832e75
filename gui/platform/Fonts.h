#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QScreen>
#include <QString>
#include <QWidget>

// Screen fonts are given in pixels, as the screens are laid out in pixels. "Arial" resolves to
// a metric-compatible face where Arial itself is not installed.
inline QFont arialPx(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The grey of every screen's background.
inline const QColor kScreenGrey(223, 223, 223);
// The desktop colour of the original screens, behind the entry line and the browser's search.
inline const QColor kDesktopBlue(58, 110, 165);
// White text on the desktop colour, for a control's style sheet.
inline QString desktopText() {
    return QStringLiteral("background-color: %1; color: white;").arg(kDesktopBlue.name());
}

// Centres a window on its screen the first time it is shown; later it stays where the person
// left it. `shownBefore` is the window's own flag.
inline void centreOnFirstShow(QWidget* window, bool& shownBefore) {
    if (shownBefore)
        return;
    shownBefore = true;
    if (const QScreen* desktop = window->screen())
        window->move(desktop->availableGeometry().center() - window->rect().center());
}

inline void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

inline void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}
