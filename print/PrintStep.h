#pragma once

#include "print/PageImage.h"

#include <QString>

class NumberCommitter;
class PrintablePage;
class QPrinter;

// Prints the document page as an original or a copy: marks it, captures it, stores the picture
// (a BMP file and a PDF beside it), prints it, hands the stored file to the desktop, and on the
// first print of the run commits the document number to the own firm's counter.
class PrintStep {
public:
    static const QString kOriginal;  // "Оригинал / Original"
    static const QString kCopy;      // "Копие / Copy"

    struct Context {
        QString documentType;  // the document type text of the line table screen
        int firmRecNo = 1;     // the own-firm record taken last
        QString imageFolder;   // where the stored pictures go
        PageImage::Depth depth = PageImage::Depth::Bits8;
    };

    PrintStep(PrintablePage& page, NumberCommitter& committer, QPrinter& printer);

    // Runs the whole step for the marker text. Throws AppError when the picture cannot be
    // stored (nothing printed, nothing committed) or the number cannot be committed.
    void run(const QString& marker, const Context& context);

    bool printedOnce() const { return printedOnce_; }

    // The stored file's name: "EInvFirm1_0000000042_.bmp", "EProformFirm1_0000000042_copy.bmp".
    static QString fileName(const QString& documentType, int firmRecNo, const QString& number,
                            const QString& marker);
    // The number as the counter keeps it: a whole number, zero-padded to ten digits (a longer
    // one stays as it is). Throws AppError when the text is not a whole number.
    static QString normalisedNumber(const QString& text);
    // The counter field of the document type: "Проформа №" or "Фактура №".
    static QString counterField(const QString& documentType);

    // The page stretched onto the printer's page, with a left margin of a hundredth of its width.
    static void printImage(const QImage& image, QPrinter& printer);
    // The page as a one-page A4 PDF, drawn from the sheet itself so that its text stays text.
    static QByteArray pdfBytes(QWidget* sheet);

private:
    PrintablePage& page_;
    NumberCommitter& committer_;
    QPrinter& printer_;
    bool printedOnce_ = false;
};
