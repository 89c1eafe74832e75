#pragma once

class QImage;
class QString;

// What the take operation writes on the document page: the captions of its labels, named as on
// the page ("Label33"), and its logo picture. The page implements it.
class DocumentPageLabels {
public:
    virtual ~DocumentPageLabels();

    virtual void setLabelText(const QString& label, const QString& text) = 0;
    // A null image empties the logo.
    virtual void setLogo(const QImage& logo) = 0;
};
