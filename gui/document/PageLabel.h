#pragma once

#include <QString>
#include <QWidget>

// A field or caption of the document page. Its text is the document, so it is kept exactly as
// written; the label follows its text in width and height unless it has a fixed size, and tells
// an enclosing content panel when it does.
//
// A line is the font's height plus one pixel high (16 pixels for Arial 13), the line the page's
// design is drawn to, and by default the lines follow each other at that pitch. A field whose long
// text is broken in two takes a closer pitch: the room the fields under it make for the line.
// A label that shows accelerators hides a single "&" and underlines the character after it ("&&"
// shows one "&"); the name and address lines show every "&" as it is.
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
    // The distance from one line's top to the next; 0 for the line height.
    void setLinePitch(int pitch);
    int linePitch() const;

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
    int pitch_ = 0;
};
