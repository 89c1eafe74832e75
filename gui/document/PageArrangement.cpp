/*
 * Positions the document page's controls. `arrange` stacks the blocks and rules top to bottom,
 * `layOut` centres the title's sub-lines and right-aligns the totals, and `moveDownBelow` shifts a
 * panel's lower children to open room for a line. Horizontal moves go through `setLeft`, which
 * also tells ContentPanel that the child changed; vertical moves do not.
 */
#include "gui/document/PageArrangement.h"

#include "gui/document/ContentPanel.h"
#include "gui/document/PageControls.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/document/PageRule.h"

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

void centreUnder(QWidget* w, const QWidget* title) {
    // Integer division truncates toward zero, as the layout always has.
    setLeft(w, title->x() + (title->width() - w->width()) / 2);
}

}  // namespace

// Each step reads the bottom of the control placed just before it, so the order of these lines is
// the stacking order.
void arrange(PageControls& d) {
    setTop(d.noteBlock, bottom(d.customerBlock) + 2);
    setTop(d.articleGrid, std::max(bottom(d.noteBlock), bottom(d.supplierBlock)) + 5);
    setTop(d.ruleUnderArticles, bottom(d.articleGrid) + 15);
    setTop(d.lowerBlock, bottom(d.ruleUnderArticles) + 6);
    setTop(d.ruleAboveSignatures, bottom(d.lowerBlock) + 7);
    setTop(d.signatureBlock, bottom(d.ruleAboveSignatures) + 9);
}

void layOut(PageControls& d) {
    centreUnder(d.printMarkLabel, d.titleLabel);
    centreUnder(d.numberLineLabel, d.titleLabel);

    const int left = d.netCaption->x();
    setLeft(d.vatCaptionLabel, left);
    setLeft(d.payableCaption, left);
    setLeft(d.netHomeLabel, left + d.netCaption->width() + 35);
    // Read after netHomeLabel has moved. With caption x 100 and width 60, netHomeLabel lands at
    // 195; if it is 80 wide, right is 275, and a 50-wide amount goes to 225.
    const int right = d.netHomeLabel->x() + d.netHomeLabel->width();
    for (PageLabel* amount : {d.vatHomeLabel, d.payableHomeLabel, d.netForeignLabel,
                              d.vatForeignLabel, d.payableForeignLabel})
        setLeft(amount, right - amount->width());
}

void moveDownBelow(QWidget* panel, int top, int by) {
    for (QObject* object : panel->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Strict comparison: a child whose top equals `top`, such as the field itself, stays put.
        if (child && child->y() > top)
            child->move(child->x(), child->y() + by);
    }
    // Only a ContentPanel refits itself; other panels keep their size.
    if (auto* content = qobject_cast<ContentPanel*>(panel))
        content->fit();
}

}  // namespace PageArrangement
