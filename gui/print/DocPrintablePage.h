#pragma once

#include "gui/print/PrintablePage.h"

#include <QList>
#include <QPalette>

class DocumentPage;

// The document page as printing sees it.
class DocPrintablePage : public PrintablePage {
public:
    explicit DocPrintablePage(DocumentPage& doc) : doc_(doc) {}

    void focusGrid() override;
    void whitenFillInLabels() override;
    void restoreFillInLabels() override;
    void New() override;
    QWidget* sheet() override;
    void keepCapture(const QImage& capture) override;

private:
    DocumentPage& doc_;
    // The fill-in labels' own palettes and background filling while they are white.
    struct Background {
        QWidget* label;
        QPalette palette;
        bool autoFill;
    };
    QList<Background> whitened_;
};
