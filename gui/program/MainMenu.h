#pragma once

#include "gui/program/MenuActions.h"

#include <QWidget>

class Dialogs;
class QToolButton;

// The main menu: nine picture tiles, each starting one operation of the program. Closing it
// stores the document settings and ends the run.
class MainMenu : public QWidget {
    Q_OBJECT

public:
    // Asks through `dialogs` whether to close.
    MainMenu(MenuActions actions, Dialogs& dialogs, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QToolButton *printAndStoreTile_, *tableTile_, *goodsTile_, *toInvoiceTile_, *ownFirmsTile_,
        *bankAccountsTile_, *customersTile_, *currenciesTile_;
    QToolButton* issuedDocumentsTile_;        // the ninth tile, in a row of its own
    QToolButton *backupTile_, *restoreTile_;  // the sixth row

    void printAndStoreTileClicked();    // "Отпечатай и съхрани"
    void tableTileClicked();            // "Таблица"
    void goodsTileClicked();            // "Стоки и Услуги"
    void toInvoiceTileClicked();        // "Към фактурата"
    void ownFirmsTileClicked();         // "Собствени фирми"
    void bankAccountsTileClicked();     // "Банкови сметки"
    void customersTileClicked();        // "Клиенти"
    void currenciesTileClicked();       // "Валута"
    void issuedDocumentsTileClicked();  // "Издадени документи"
    void backupTileClicked();           // "Резервно копие"
    void restoreTileClicked();          // "Възстанови"

    MenuActions actions_;
    Dialogs& dialogs_;
};
