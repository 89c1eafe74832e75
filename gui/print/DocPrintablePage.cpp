#include "gui/print/DocPrintablePage.h"

#include "gui/document/DocumentPage.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/document/PagePicture.h"
#include "gui/platform/Fonts.h"

#include <utility>

void DocPrintablePage::focusGrid() {
    doc_.build();
    doc_.articleGrid->setFocus();
}

void DocPrintablePage::whitenFillInLabels() {
    // Whitened again before a restore, the labels keep the backgrounds first saved.
    const bool saved = !whitened_.isEmpty();
    for (PageLabel* label :
         {doc_.numberLineLabel, doc_.customerNameLabel, doc_.customerAddressLabel,
          doc_.customerPersonLabel, doc_.customerVatNumberLabel, doc_.customerIdLabel,
          doc_.noteReferenceLabel, doc_.placeOfIssueLabel, doc_.wordsLabel, doc_.groundLabel,
          doc_.paymentWayLabel, doc_.bankLabel, doc_.ibanLabel, doc_.bicLabel, doc_.recipientLabel,
          doc_.issuerLabel, doc_.newVehicleLabel, doc_.taxEventDateLabel, doc_.paymentDateLabel}) {
        if (!saved)
            whitened_ << Background{label, label->palette(), label->autoFillBackground()};
        setBackground(label, Qt::white);
    }
}

void DocPrintablePage::restoreFillInLabels() {
    for (const Background& b : std::exchange(whitened_, {})) {
        b.label->setPalette(b.palette);
        b.label->setAutoFillBackground(b.autoFill);
    }
}

void DocPrintablePage::New() {
    doc_.renderAndLayOut();
}

QWidget* DocPrintablePage::sheet() {
    return doc_.sheet;
}

void DocPrintablePage::keepCapture(const QImage& capture) {
    doc_.capture->setPicture(capture);
}
