/*
 * Sizes a panel to the right and bottom edges of its shown children and passes each size change to
 * any enclosing panel, so nested blocks refit synchronously.
 */
#include "gui/document/ContentPanel.h"

#include "gui/platform/Fonts.h"

ContentPanel::ContentPanel(QWidget* parent) : QWidget(parent) {
    setBackground(this, Qt::white);
}

void ContentPanel::fit() {
    QSize wanted(0, 0);
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isHidden())
            continue;
        const QRect g = child->geometry();
        wanted = wanted.expandedTo(QSize(g.x() + g.width(), g.y() + g.height()));
    }
    // Returning on an unchanged size stops the chain of refits from climbing further.
    if (wanted == size())
        return;
    resize(wanted);
    emit resized();
    childChanged(this);
}

void ContentPanel::childChanged(QWidget* child) {
    if (auto* panel = qobject_cast<ContentPanel*>(child->parentWidget()))
        panel->fit();
}
