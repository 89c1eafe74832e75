#pragma once

class QWidget;
struct PageControls;

// Creates every control of the document page at its design place, size, font, colour and text.
class DocPageLayout {
public:
    // Puts the sheet onto `canvas`, the window's scrolled area, and the page's own buttons onto
    // `buttonColumn` beside it, and fills `controls` with them.
    static void build(PageControls& controls, QWidget* canvas, QWidget* buttonColumn);

    // The sheet's size: A4 at the page's resolution.
    static constexpr int kSheetWidth = 859;
    static constexpr int kSheetHeight = 1168;
};
