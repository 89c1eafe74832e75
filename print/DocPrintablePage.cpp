#include "print/DocPrintablePage.h"

#include "document/PageGrid.h"
#include "document/PageLabel.h"
#include "document/PagePicture.h"
#include "document/TDoc.h"
#include "platform/Fonts.h"

void DocPrintablePage::focusGrid() {
    doc_.build();
    doc_.StringGrid2->setFocus();
}

void DocPrintablePage::whitenFillInLabels() {
    for (PageLabel* label : {doc_.Label15, doc_.Label33, doc_.Label29, doc_.Label30, doc_.Label34,
                             doc_.Label65, doc_.Label22, doc_.Label16, doc_.Label18, doc_.Label19,
                             doc_.Label37, doc_.Label38, doc_.Label39, doc_.Label53, doc_.Label35,
                             doc_.Label52, doc_.Label55, doc_.Label57, doc_.Label40})
        setBackground(label, Qt::white);
}

void DocPrintablePage::New() {
    doc_.NewExecute();
}

QWidget* DocPrintablePage::sheet() {
    return doc_.Panel1;
}

void DocPrintablePage::keepCapture(const QImage& capture) {
    doc_.Image1->setPicture(capture);
}
