#pragma once

#include <QImage>
#include <QWidget>

// A picture on the page: drawn centred in its box and scaled with its proportions kept; where
// the picture does not cover the box the page shows through.
class PagePicture : public QWidget {
    Q_OBJECT

public:
    explicit PagePicture(QWidget* parent);

    const QImage& picture() const { return picture_; }
    // A null image empties the box.
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
