/*
 * Lets printing act on the document page: focusing the grid, rendering again, handing over the
 * sheet and keeping the capture all go through the page. The fill-in labels are turned white for
 * the print and later put back; whitenFillInLabels() saves their palettes and background filling
 * so that restoreFillInLabels() can return them.
 */
#include "gui/print/DocPrintablePage.h"

#include "gui/document/DocumentPage.h"
#include "gui/document/PageLabel.h"
#include "gui/platform/Fonts.h"

#include <utility>

void DocPrintablePage::focusGrid() {
    doc_.focusArticleGrid();
}

void DocPrintablePage::whitenFillInLabels() {
    // Whitened again before a restore, the labels keep the backgrounds first saved.
    const bool saved = !whitened_.isEmpty();
    using F = DocumentField;
    for (F field : {F::NumberLine, F::CustomerName, F::CustomerAddress, F::CustomerPerson,
                    F::CustomerVatNumber, F::CustomerId, F::NoteReference, F::PlaceOfIssue,
                    F::Words, F::Ground, F::PaymentWay, F::Bank, F::Iban, F::Bic, F::Recipient,
                    F::Issuer, F::NewVehicle, F::TaxEventDate, F::PaymentDate}) {
        PageLabel* label = doc_.fieldLabel(field);
        if (!saved)
            whitened_ << Background{label, label->palette(), label->autoFillBackground()};
        setBackground(label, Qt::white);
    }
}

void DocPrintablePage::restoreFillInLabels() {
    // std::exchange empties the saved list, so a second restore changes nothing and the next
    // whitening saves afresh.
    for (const Background& b : std::exchange(whitened_, {})) {
        b.label->setPalette(b.palette);
        b.label->setAutoFillBackground(b.autoFill);
    }
}

void DocPrintablePage::New() {
    doc_.renderAndLayOut();
}

QWidget* DocPrintablePage::sheet() {
    return doc_.sheet();
}

void DocPrintablePage::keepCapture(const QImage& capture) {
    doc_.keepCapture(capture);
}
