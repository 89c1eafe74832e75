#pragma once

#include "gui/program/MenuActions.h"

#include <QWidget>

class Dialogs;

// The main menu: twelve picture tiles, each starting one operation of the program. Closing it
// stores the document settings and ends the run.
class MainMenu : public QWidget {
    Q_OBJECT

public:
    // Asks through `dialogs` whether to close.
    MainMenu(MenuActions actions, Dialogs& dialogs, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MenuActions actions_;
    Dialogs& dialogs_;
};
