/*
 * Test helpers that type text one key click at a time and find a control's bottom edge.
 */
#include "PageFixture.h"

#include <QTest>

void typeText(QWidget* widget, const QString& text) {
    // Each character goes as the event's text with no key code, so a character without a Qt key
    // still arrives.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

int bottomOf(const QWidget* w) {
    return w->y() + w->height();
}
