#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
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
