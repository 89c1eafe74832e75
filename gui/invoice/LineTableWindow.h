#pragma once

#include "core/invoice/ArticleEntry.h"
#include "core/invoice/DocumentSettings.h"
#include "core/invoice/EntryRules.h"
#include "core/invoice/LineTable.h"

#include <QDate>
#include <QWidget>

class Dialogs;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QToolButton;

// The line table screen: the articles with their totals, and the three document choices. The
// goods take adds articles to the run's table; the hidden entry line shows the take's entry.
class LineTableWindow : public QWidget {
    Q_OBJECT

public:
    // Runs the start-up sequence: reads the settings of `startDirectory` into `settings`, asks
    // for the VAT rate. The table and the settings belong to the run; the screen shows them
    // and asks and tells through `dialogs`. `today` decides the currency of a start folder
    // without settings.
    LineTableWindow(const QString& startDirectory, LineTable& table, DocumentSettings& settings,
                    Dialogs& dialogs, const QDate& today = QDate::currentDate(),
                    QWidget* parent = nullptr);

    // Makes the controls, once; showing the window makes them too. Until then the window holds
    // only the run's state: the table, the settings and the entry.
    void build();
    void setVisible(bool visible) override;

    LineTable& table() { return table_; }
    DocumentSettings& settings() { return settings_; }

    // The hidden entry line: the program shows the run's article entry in it.
    ArticleEntry entry() const;
    void setEntry(const ArticleEntry& entry);

    // The current texts of the three lists.
    QString documentType() const;
    QString noteType() const;
    QString ground() const;
    QString homeCurrency() const;

signals:
    // A list's whole current text, at every change (the document page mirrors them).
    void documentTypeChanged(const QString& text);
    void noteTypeChanged(const QString& text);
    void groundChanged(const QString& text);
    void homeCurrencyChanged(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createGrid();
    void createTotals();
    void createChoiceLists();
    void createEntryLine();
    void nameControls();
    void startUp(const QDate& today);
    void showSettings();
    void showTable();
    void entryTextChanged(QLineEdit* edit, EntryRules::Field field);
    void listChanged(DocumentSettings::Line line, const QString& text);
    void homeCurrencyChosen(const QString& code);

    void addEntry();        // AddArticle with the entry line
    void showGrounds();     // the grounds message
    void popUpTableMenu();  // the context menu at the pointer
    void addEmptyRow();
    void clearAll();

    // The controls; each keeps its design name as its object name.
    QTableView* articleGrid_ = nullptr;
    QToolButton* tableMenuButton_;  // "Таблица"
    QToolButton* groundsButton_;    // "?"
    QToolButton* addButton_;        // "Добави", hidden
    QFrame* totalsPanel_;
    QLabel *vatCaptionLabel_, *vatLabel_, *grandCaption_, *grandLabel_, *netCaption_, *netLabel_;
    QLabel *documentTypeCaption_, *noteTypeCaption_, *groundCaption_, *currencyCaption_;
    QComboBox *noteTypeList_, *documentTypeList_, *groundList_;
    QComboBox* currencyList_;  // the document's currency
    QLineEdit *partNumberEdit_, *unitPriceEdit_, *quantityEdit_, *measureEdit_;
    QPlainTextEdit* descriptionEdit_;
    QMenu* tableMenu_;
    QAction *addEmptyRowAction_, *clearAllAction_;

    QString startDirectory_;
    LineTable& table_;
    DocumentSettings& settings_;
    Dialogs& dialogs_;
    int quantityLimit_ = 0;
    int unitPriceLimit_ = 0;
    bool applyingRule_ = false;
    bool built_ = false;
    ArticleEntry entry_;  // the entry line's texts while it is not made
};
