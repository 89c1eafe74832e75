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

    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5,
        *SpeedButton6, *SpeedButton7, *SpeedButton9;
    QToolButton* IssuedDocumentsButton;  // the ninth tile, in a row of its own

    void SpeedButton1Click();     // "Отпечатай и съхрани"
    void SpeedButton2Click();     // "Таблица"
    void SpeedButton3Click();     // "Стоки и Услуги"
    void SpeedButton4Click();     // "Към фактурата"
    void SpeedButton5Click();     // "Собствени фирми"
    void SpeedButton6Click();     // "Банкови сметки"
    void SpeedButton7Click();     // "Клиенти"
    void SpeedButton9Click();     // "Валута"
    void IssuedDocumentsClick();  // "Издадени документи"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MenuActions actions_;
};
