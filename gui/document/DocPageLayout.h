#pragma once

class QWidget;
class DocumentPage;

// Creates every control of the document page at its design place, size, font, colour and text.
class DocPageLayout {
public:
    // Puts the sheet onto `canvas`, the window's scrolled area, and the page's own buttons onto
    // `buttonColumn` beside it, and sets the page's control members.
    static void build(DocumentPage& doc, QWidget* canvas, QWidget* buttonColumn);

    // The sheet's size: A4 at the page's resolution.
    static constexpr int kSheetWidth = 859;
    static constexpr int kSheetHeight = 1168;
};
