#pragma once

#include "core/registers/RegisterTable.h"
#include "core/registers/Registers.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

class TakeTarget;
class Dialogs;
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
    // current record to `taker`. Asks and tells through `dialogs`.
    RegisterBrowser(const QString& startDirectory, TakeTarget& taker, Dialogs& dialogs,
                    QWidget* parent = nullptr);
    ~RegisterBrowser() override;

    // Makes the controls, once; opening a register or showing the browser makes them too.
    void build();
    void setVisible(bool visible) override;

    // The open register, and which of the five it is, if any.
    RegisterTable& table() { return table_; }
    const RegisterTable& table() const { return table_; }
    std::optional<Registers::Id> openRegisterId() const { return openId_; }
    // Stores the record being edited, with what is typed into its open cell; a new record
    // nothing was typed into is dropped, not stored empty. Throws AppError when it cannot be
    // stored.
    void storeOpenRecord();

    // The opening operations of the five register tiles, also run as steps of other operations.
    // Each closes the open register, sets the browser up for its own, opens it and shows the
    // browser; a register that cannot be opened throws AppError, leaving the browser hidden.
    void openCustomers();
    void openGoods();
    void openBankDetails();
    void openFirmProfile();
    void openCurrencies();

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
    // Stores what is typed into a grid cell whose editor is still open.
    void commitOpenEditor();
    void refreshOnActivation();
    void sectionChosen();
    void searchTextChanged();
    void tableClosed();
    void loadLogo();
    void leave();
    // The take: the current record into the document.
    void takeCurrentRecord();

    // The controls; each keeps its design name as its object name.
    RegisterNavigator* navigator_;
    QLabel* searchCaption_;
    QLineEdit* searchEdit_;  // the search text
    QLabel* sectionCaption_;
    QComboBox* sectionList_;  // the search section
    QTableView* grid_ = nullptr;
    QPlainTextEdit* descriptionEdit_;  // the goods' description
    QLabel* descriptionCaption_;
    QLabel* descriptionHint_;
    RegisterImage* logoImage_;  // the own firm's logo
    QLabel* logoCaption_;
    QToolButton* takeButton_;  // "Добави"
    QToolButton* exitButton_;  // "Изход"

    QString startDirectory_;
    TakeTarget& taker_;
    Dialogs& dialogs_;
    // The open register.
    RegisterTable table_;
    RegisterTableModel* model_ = nullptr;
    std::optional<Registers::Id> openId_;

    RegisterGridDelegate* delegate_ = nullptr;
    QList<Anchored> anchored_;
    QString memoField_;
    QString imageField_;
    bool following_ = false;
    bool showingMemo_ = false;
};
