#pragma once

#include <QLabel>

// A picture or a text on the launcher that answers the mouse like a control: it reports every
// button pressed on it, and a click when the left button is pressed and released on it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent);

signals:
    void mouseDown(Qt::MouseButton button);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool leftDown_ = false;
};
