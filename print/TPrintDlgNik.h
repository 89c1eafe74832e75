#pragma once

#include <QWidget>

// The print dialog: prints the document page as an original or a copy and keeps its image.
class TPrintDlgNik : public QWidget {
    Q_OBJECT

public:
    explicit TPrintDlgNik(QWidget* parent = nullptr);
};
