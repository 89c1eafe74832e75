#pragma once

#include "app/MenuActions.h"

#include <QWidget>

class QToolButton;

// The main menu: nine picture tiles, each starting one operation of the program. Closing it
// stores the document settings and ends the run.
class MainMenu : public QWidget {
    Q_OBJECT

public:
    explicit MainMenu(MenuActions actions, QWidget* parent = nullptr);

    QToolButton *printAndStoreTile, *tableTile, *goodsTile, *toInvoiceTile, *ownFirmsTile,
        *bankAccountsTile, *customersTile, *currenciesTile;
    QToolButton* issuedDocumentsTile;       // the ninth tile, in a row of its own
    QToolButton *backupTile, *restoreTile;  // the sixth row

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MenuActions actions_;
};
