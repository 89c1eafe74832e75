#pragma once

#include <QWidget>

// The document page: an A4 sheet of labels that is the document itself.
class TDoc : public QWidget {
    Q_OBJECT

public:
    explicit TDoc(QWidget* parent = nullptr);
};
