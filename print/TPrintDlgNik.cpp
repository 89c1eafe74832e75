/*
 * Sets up the printer dialog as a fixed 225 by 193 top-level window.
 */
#include "print/TPrintDlgNik.h"

TPrintDlgNik::TPrintDlgNik(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("PrintDlgNik"));
    setWindowTitle(QStringLiteral("Принтер"));
    setFixedSize(225, 193);
}
