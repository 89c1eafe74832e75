#pragma once

#include <QString>
#include <QWidget>

// A field or caption of the document page. Its text is the document, so it is kept exactly as
// written; the label follows its text in width and height unless it has a fixed size, and tells
// an enclosing content panel when it does.
//
// Lines are laid out at the page's line pitch (the font's height plus one pixel, 16 pixels for
// Arial 13), which the page's design is drawn to. A label that shows accelerators hides a single
// "&" and underlines the character after it ("&&" shows one "&"); the name and address lines
// show every "&" as it is.
class PageLabel : public QWidget {
    Q_OBJECT

public:
    explicit PageLabel(QWidget* parent, const QString& text = {});

    const QString& text() const { return text_; }
    void setText(const QString& text);

    // The text as a person sees it, with the accelerator marks taken out.
    QString shownText() const;

    bool showsAccelChar() const { return showAccelChar_; }
    void setShowAccelChar(bool show);

    // Keeps the label at this size whatever its text.
    void setFixedExtent(int width, int height);

    int lineHeight() const;
    int lineCount() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString shownLine(const QString& line) const;
    void fitToText();

    QString text_;
    bool showAccelChar_ = true;
    bool autoSize_ = true;
    bool pressed_ = false;
};
