/*
 * Shows a DocumentPage through the PrintablePage interface. It keeps only a reference, so the page
 * must outlive it.
 */
#pragma once

#include "print/PrintablePage.h"

class DocumentPage;

// The document page as printing sees it.
class DocPrintablePage : public PrintablePage {
public:
    explicit DocPrintablePage(DocumentPage& doc) : doc_(doc) {}

    void focusGrid() override;
    void whitenFillInLabels() override;
    void New() override;
    QWidget* sheet() override;
    void keepCapture(const QImage& capture) override;

private:
    DocumentPage& doc_;
};
