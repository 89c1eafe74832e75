#pragma once

class QWidget;
struct PageControls;

// The page's two layout actions and the move that makes room for a second line.
namespace PageArrangement {

// The vertical arrangement ("Resized"): the note block under the customer block, the article
// table under the lower of the note and supplier blocks (the note block counts also while
// hidden), then the rule, the lower block, the second rule and the signature block.
void arrange(PageControls& controls);

// The layout action "New": centres the print mark and the number line under the title and
// aligns the totals, marked with their currencies, at one right edge.
void layOut(PageControls& controls);

// Moves every child of `panel` whose top lies below `top` down by `by` pixels, and lets the
// panel fit itself again.
void moveDownBelow(QWidget* panel, int top, int by);

}  // namespace PageArrangement
