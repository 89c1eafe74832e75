#pragma once

#include <QString>

class QImage;
class QWidget;

// What printing needs of the document page.
class PrintablePage {
public:
    virtual ~PrintablePage() = default;

    virtual void focusGrid() = 0;
    // The fill-in labels turn white, so that the print shows no coloured fields, until
    // restoreFillInLabels() gives them back their own backgrounds.
    virtual void whitenFillInLabels() = 0;
    virtual void restoreFillInLabels() {}
    // Re-centres the marker and the number line under the title, realigns the totals.
    virtual void New() = 0;
    // The white A4 sheet with everything on it, showing the document as it is now.
    virtual QWidget* sheet() = 0;
    // The capture is kept on the page until the next print.
    virtual void keepCapture(const QImage& capture) = 0;
};
