#pragma once

#include "registers/RegisterTable.h"
#include "registers/Registers.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

class TakeTarget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class RegisterGridDelegate;
class RegisterImage;
class RegisterNavigator;
class RegisterTableModel;

// The register browser: one window for all five registers. A menu tile opens a register in it;
// the user pages, edits, adds and deletes records in the grid, searches by any field, loads the
// own firm's logo and, with "Добави", takes the current record into the document.
class RegisterBrowser : public QWidget {
    Q_OBJECT

public:
    // The registers are looked for in `startDirectory`'s "DB" folder; "Добави" hands the
    // current record to `taker`.
    RegisterBrowser(const QString& startDirectory, TakeTarget& taker, QWidget* parent = nullptr);
    ~RegisterBrowser() override;

    // The register open in the browser, if any.
    std::optional<Registers::Id> openRegisterId() const { return openId_; }
    // Stores what is typed into a grid cell whose editor is still open.
    void commitOpenEditor();
    // Stores the record being edited, with what is typed into its open cell; a new record
    // nothing was typed into is dropped, not stored empty. Throws AppError when it cannot be
    // stored.
    void storeOpenRecord();

    // The opening operations of the five register tiles, also run as steps of other operations.
    // Each closes the open register, sets the browser up for its own, opens it and shows the
    // browser; a register that cannot be opened throws AppError, leaving the browser hidden.
    void OpenCustomers();
    void OpenGoods();
    void OpenBankDetails();
    void OpenFirmProfile();
    void OpenCurrencies();

    // The open register.
    RegisterTable Table1;
    RegisterTableModel* DataSource1;

    // Controls, by their names on the screen.
    RegisterNavigator* DBNavigator1;
    QLabel* Label1;
    QLineEdit* Edit1;  // the search text
    QLabel* Label2;
    QComboBox* ComboBox1;  // the search section
    QTableView* DBGrid1;
    QPlainTextEdit* DBMemo1;  // the goods' description
    QLabel* LabelOpisanie;
    QLabel* Label3;
    RegisterImage* DBImage1;  // the own firm's logo
    QLabel* LabelLogo;
    QCheckBox* cbUseFilter;
    QToolButton* SpeedButton2;  // "Добави"
    QToolButton* SpeedButton1;  // "Изход"

    void FormShow();
    void FormActivate();
    void ComboBox1Change();
    void Edit1Change();
    void Table1AfterClose();
    void DBImage1Click();
    void SpeedButton1Click();
    // The take: the current record into the document.
    void SpeedButton2Click();

    // The field the description box and the logo picture are bound to; empty while unbound.
    QString memoField() const { return memoField_; }
    QString imageField() const { return imageField_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Leaving the browser stores the record being edited; one that cannot be stored keeps the
    // browser open, with the error shown.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchored {
        QWidget* widget;
        QRect design;  // the place in the window's design size
        Qt::Edges edges;
    };

    void createControls();
    void createSearchLine();
    void createGrid();
    void createRecordExtras();
    void createButtons();
    void connectControls();
    void nameControls();
    void place(QWidget* widget, const QRect& design, Qt::Edges edges = Qt::LeftEdge | Qt::TopEdge);
    void applyAnchors();
    void setGridPlace(int top, int height);
    void openRegister(Registers::Id id);
    void fillSections();
    void showBrowser();
    void followTable();
    void gridRowChosen(int row);
    void showMemo();
    void memoEdited();
    void showImage();

    QString startDirectory_;
    TakeTarget& taker_;
    std::optional<Registers::Id> openId_;
    RegisterGridDelegate* delegate_;
    QList<Anchored> anchored_;
    QString memoField_;
    QString imageField_;
    bool following_ = false;
    bool showingMemo_ = false;
};
