#pragma once

#include <QWidget>

// A raised rule along the bottom edge of its box, as the page draws its separating lines.
class PageRule : public QWidget {
    Q_OBJECT

public:
    explicit PageRule(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
