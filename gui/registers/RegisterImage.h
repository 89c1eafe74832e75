#pragma once

#include <QByteArray>
#include <QLabel>

// The browser's logo picture: shows a picture field's bitmap at its natural size from the top
// left corner on a white field, and reports a click.
class RegisterImage : public QLabel {
    Q_OBJECT

public:
    explicit RegisterImage(QWidget* parent = nullptr);

    // Shows the picture of a bitmap file's bytes; no bytes (or bytes that are no picture) show
    // the empty field.
    void setPicture(const QByteArray& bitmap);
    QImage picture() const { return picture_; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};
