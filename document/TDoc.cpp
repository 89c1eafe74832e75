#include "document/TDoc.h"

TDoc::TDoc(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Doc"));
    setWindowTitle(QStringLiteral("Фактура"));
}
