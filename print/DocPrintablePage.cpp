/*
 * Passes each printing step to the document page it wraps: building and focusing, whitening the
 * fill-in labels, rendering, handing out the sheet and keeping the captured image.
 */
#include "print/DocPrintablePage.h"

#include "document/DocumentPage.h"
#include "document/PageGrid.h"
#include "document/PageLabel.h"
#include "document/PagePicture.h"
#include "platform/Fonts.h"

void DocPrintablePage::focusGrid() {
    doc_.build();
    doc_.articleGrid->setFocus();
}

void DocPrintablePage::whitenFillInLabels() {
    // Only these fill-in labels get a white background; every other label keeps its own.
    for (PageLabel* label :
         {doc_.numberLineLabel, doc_.customerNameLabel, doc_.customerAddressLabel,
          doc_.customerPersonLabel, doc_.customerVatNumberLabel, doc_.customerIdLabel,
          doc_.noteReferenceLabel, doc_.placeOfIssueLabel, doc_.wordsLabel, doc_.groundLabel,
          doc_.paymentWayLabel, doc_.bankLabel, doc_.ibanLabel, doc_.bicLabel, doc_.recipientLabel,
          doc_.issuerLabel, doc_.newVehicleLabel, doc_.taxEventDateLabel, doc_.paymentDateLabel})
        setBackground(label, Qt::white);
}

void DocPrintablePage::New() {
    doc_.renderAndLayOut();
}

QWidget* DocPrintablePage::sheet() {
    return doc_.sheet;
}

void DocPrintablePage::keepCapture(const QImage& capture) {
    // The capture is stored as the page's capture picture.
    doc_.capture->setPicture(capture);
}
