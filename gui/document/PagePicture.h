#pragma once

#include <QImage>
#include <QWidget>

// A picture on the page: drawn centred in its box and scaled with its proportions kept. It is
// transparent: the colour of its bottom-left pixel is its background, which is not drawn, and
// there, as where the picture does not cover the box, the page shows through.
class PagePicture : public QWidget {
    Q_OBJECT

public:
    explicit PagePicture(QWidget* parent);

    // The picture as it was given.
    const QImage& picture() const { return picture_; }
    // A null image empties the box.
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QImage drawn_;  // the picture without its background
};
