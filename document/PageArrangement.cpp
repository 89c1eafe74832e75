/*
 * Positions the page's blocks. arrange stacks the vertical blocks with fixed gaps. layOut centres
 * the header marks under the title and right-aligns the amounts. moveDownBelow shifts a panel's
 * lower children to open room for an added line. Horizontal moves go through setLeft, which also
 * reports each change to ContentPanel.
 */
#include "document/PageArrangement.h"

#include "document/ContentPanel.h"
#include "document/PageGrid.h"
#include "document/PageLabel.h"
#include "document/PageRule.h"
#include "document/TDoc.h"

namespace PageArrangement {
namespace {

int bottom(const QWidget* w) {
    return w->y() + w->height();
}

void setTop(QWidget* w, int top) {
    w->move(w->x(), top);
}

void setLeft(QWidget* w, int left) {
    w->move(left, w->y());
    ContentPanel::childChanged(w);
}

// Example: a title at x 100 and 300 wide, with an 81-wide label, gives 100 + 219 / 2 = 209.
void centreUnder(QWidget* w, const QWidget* title) {
    // Integer division truncates toward zero, as the layout always has.
    setLeft(w, title->x() + (title->width() - w->width()) / 2);
}

}  // namespace

void arrange(TDoc& d) {
    // Each top is taken from the bottom of a block placed on an earlier line, so these lines must
    // keep their order.
    setTop(d.Panel2, bottom(d.Panel3) + 2);
    // The article grid starts 5 pixels below whichever of Panel2 and Panel4 ends lower.
    setTop(d.StringGrid2, std::max(bottom(d.Panel2), bottom(d.Panel4)) + 5);
    setTop(d.Bevel1, bottom(d.StringGrid2) + 15);
    setTop(d.Memo4, bottom(d.Bevel1) + 6);
    setTop(d.Bevel3, bottom(d.Memo4) + 7);
    setTop(d.Panel5, bottom(d.Bevel3) + 9);
}

void layOut(TDoc& d) {
    centreUnder(d.Label8, d.Label1);
    centreUnder(d.Label15, d.Label1);

    const int left = d.Label6->x();
    setLeft(d.Label2, left);
    setLeft(d.Label4, left);
    // Label5 starts 35 pixels right of Label6's right edge, and its own right edge becomes the
    // common right edge of the amounts.
    setLeft(d.Label5, left + d.Label6->width() + 35);
    const int right = d.Label5->x() + d.Label5->width();
    // Example: Label5 at x 300 and 80 wide ends at 380, so a 50-wide amount is placed at x 330.
    for (PageLabel* amount : {d.Label7, d.Label3, d.Label59, d.Label60, d.Label61})
        setLeft(amount, right - amount->width());
}

void moveDownBelow(QWidget* panel, int top, int by) {
    // Only direct widget children are moved. Nested widgets move with their parent, and a child
    // whose top equals `top`, such as the field itself, stays where it is.
    for (QObject* object : panel->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && child->y() > top)
            child->move(child->x(), child->y() + by);
    }
    // A ContentPanel is refitted once, after all its children have moved.
    if (auto* content = qobject_cast<ContentPanel*>(panel))
        content->fit();
}

}  // namespace PageArrangement
