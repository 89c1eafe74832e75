#pragma once

#include "invoice/ArticleEntry.h"
#include "invoice/DocumentSettings.h"
#include "invoice/EntryRules.h"
#include "invoice/LineTable.h"

#include <QWidget>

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
    // for the VAT rate. The table and the settings belong to the run; the screen shows them.
    // `today` decides the currency of a start folder without settings; the first form takes
    // the system's date.
    LineTableWindow(const QString& startDirectory, LineTable& table, DocumentSettings& settings,
                    QWidget* parent = nullptr);
    LineTableWindow(const QString& startDirectory, LineTable& table, DocumentSettings& settings,
                    const QDate& today, QWidget* parent = nullptr);

    LineTable& table() { return table_; }
    DocumentSettings& settings() { return settings_; }

    // The entry line, as the goods take fills it and reads it back.
    ArticleEntry entry() const;
    void setEntry(const ArticleEntry& entry);

    // The current texts of the three lists.
    QString documentType() const;
    QString noteType() const;
    QString ground() const;
    QString homeCurrency() const;

    // Controls, by their names on the screen.
    QTableView* StringGrid1;
    QToolButton* SpeedButton4;  // "Таблица"
    QToolButton* SpeedButton2;  // "?"
    QToolButton* SpeedButton1;  // "Добави", hidden
    QFrame* Panel1;
    QLabel *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QLabel *Label15, *Label16, *Label17, *Label18;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox4;
    QComboBox* ComboBox5;  // the document's currency
    QLineEdit *partNumberEdit, *Edit1, *Edit3, *Edit4;
    QPlainTextEdit* descriptionEdit;
    QMenu* PopupMenu1;
    QAction *N1, *Clear1;

    void SpeedButton1Click();  // AddArticle with the entry line
    void SpeedButton2Click();  // the grounds message
    void SpeedButton4Click();  // the context menu at the pointer
    void N1Click();
    void Clear1Click();

signals:
    // A list's whole current text, at every change (the document page mirrors them).
    void documentTypeChanged(const QString& text);
    void noteTypeChanged(const QString& text);
    void groundChanged(const QString& text);
    void homeCurrencyChanged(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createGrid();
    void createTotals();
    void createChoiceLists();
    void createEntryLine();
    void nameControls();
    void startUp(const QDate& today);
    void showTable();
    void entryTextChanged(QLineEdit* edit, EntryRules::Field field);
    void listChanged(DocumentSettings::Line line, const QString& text);
    void homeCurrencyChosen(const QString& code);

    QString startDirectory_;
    LineTable& table_;
    DocumentSettings& settings_;
    int quantityLimit_ = 0;
    int unitPriceLimit_ = 0;
    bool applyingRule_ = false;
};
