#pragma once

#include <QWidget>

// A white block of the page that sizes itself to its contents: its width and height reach the
// right and bottom edges of its shown children. Children report their changes through
// childChanged(), synchronously, so that the page can arrange its blocks at once even while the
// window is hidden.
class ContentPanel : public QWidget {
    Q_OBJECT

public:
    explicit ContentPanel(QWidget* parent);

    // Sizes the panel to its shown children; sends resized() when its size changed.
    void fit();

    // To be called after `child` moved, changed size or was shown or hidden: the content panel
    // holding it, if any, fits itself again.
    static void childChanged(QWidget* child);

signals:
    void resized();
};
