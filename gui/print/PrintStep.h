#pragma once

#include "gui/print/PageImage.h"

#include <QString>

class Dialogs;
class InvoiceRun;
class PrintablePage;
class QPainter;
class QPrinter;
class Shell;

// Prints the document as an original or a copy: marks it, issues its number on its first print
// (the own firm's counter), captures the page, stores the picture (a BMP file and a PDF beside
// it), prints it and hands the stored file to the desktop. It asks through `dialogs` and reaches
// the desktop through `shell`.
class PrintStep {
public:
    static const QString kOriginal;  // "Оригинал / Original"
    static const QString kCopy;      // "Копие / Copy"

    struct Context {
        QString imageFolder;  // where the stored pictures go
        PageImage::Depth depth = PageImage::Depth::Bits8;
    };

    PrintStep(PrintablePage& page, InvoiceRun& run, QPrinter& printer, Dialogs& dialogs,
              Shell& shell);

    // Runs the whole step for the marker text. Throws AppError, with nothing printed, when the
    // number cannot be issued (another run issued it meanwhile), when the picture would replace
    // another document's, or when the picture cannot be stored.
    void run(const QString& marker, const Context& context);

    // Whether the document's number has been issued by a print.
    bool printedOnce() const;

    // The stored file's name: "EInvFirm1_0000000042_.bmp", "EProformFirm1_0000000042_copy.bmp".
    static QString fileName(const QString& documentType, int firmRecNo, const QString& number,
                            const QString& marker);

    // The page drawn on the printer at its own resolution, as the PDF is: text stays text.
    static void printSheet(QWidget* sheet, QPrinter& printer);
    // The page as a one-page A4 PDF, drawn from the sheet itself so that its text stays text.
    static QByteArray pdfBytes(QWidget* sheet);

private:
    // The sheet scaled, the same in both directions, to fit `area` of the painter's device.
    static void drawSheet(QWidget* sheet, QPainter& painter, const QSize& area);

    PrintablePage& page_;
    InvoiceRun& run_;
    QPrinter& printer_;
    Dialogs& dialogs_;
    Shell& shell_;
};
