#pragma once

#include <QString>

class QImage;
class QWidget;

// What printing needs of the document page.
class PrintablePage {
public:
    virtual ~PrintablePage() = default;

    virtual void focusGrid() = 0;
    // The fill-in labels turn white for good, so that the print shows no coloured fields.
    virtual void whitenFillInLabels() = 0;
    virtual void setMarker(const QString& text) = 0;
    // Re-centres the marker and the number line under the title, realigns the totals.
    virtual void New() = 0;
    // The white A4 sheet with everything on it.
    virtual QWidget* sheet() = 0;
    // The capture is kept on the page until the next print.
    virtual void keepCapture(const QImage& capture) = 0;
    // The document number, as the hidden number label holds it.
    virtual QString documentNumber() const = 0;
    virtual void setDocumentNumber(const QString& number) = 0;
};

// Writes the printed document's number into the own firm's counter.
class NumberCommitter {
public:
    virtual ~NumberCommitter() = default;

    // Opens the own-firm register on the firm taken last.
    virtual void open() = 0;
    // Sets the counter field to `number` and stores the record, in one transaction.
    virtual void write(const QString& field, const QString& number) = 0;
    virtual void close() = 0;
};
