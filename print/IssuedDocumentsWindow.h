#pragma once

#include <QWidget>

class IssuedDocumentList;
class IssuedDocumentViewer;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

// "Издадени документи": the record of issued documents as a list, newest first, with a search
// line that narrows it at every keystroke and filters by own firm and by month. A document
// opens (double click, Enter or "Отвори") on a read-only page as it was printed.
class IssuedDocumentsWindow : public QWidget {
    Q_OBJECT

public:
    IssuedDocumentsWindow(const QString& registerFolder, const QString& imageFolder,
                          QWidget* parent = nullptr);
    ~IssuedDocumentsWindow() override;

    // Reads the record again and shows the window. Throws AppError when it cannot be read.
    void showList();
    // Opens the document of a row of the list.
    void openRow(int row);

    IssuedDocumentList& list() const { return *list_; }
    IssuedDocumentViewer& viewer() const { return *viewer_; }

    QLineEdit* Search;
    QComboBox* Firms;
    QComboBox* Months;
    QTableView* Grid;
    QToolButton* Open;
    QLabel* Count;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFilters();
    void showCount();

    QString registerFolder_;
    IssuedDocumentList* list_;
    IssuedDocumentViewer* viewer_;
};
