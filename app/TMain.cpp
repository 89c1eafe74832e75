/*
 * Builds the eight-tile menu window and handles its clicks by reaching the table screen, the
 * register browser and the document page through Program::instance(). Composing goes through
 * ComposeDocument, which is given those three screens, and the page's DocumentComposed flag
 * decides whether printing composes first. Closing the window saves the settings held by the table
 * screen, then quits unless a failed save leads the person to keep the window open.
 */
#include "app/TMain.h"

#include "app/Program.h"
#include "app/TilePictures.h"
#include "document/ComposeDocument.h"
#include "document/TDoc.h"
#include "invoice/TForm1.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"
#include "registers/TForm4.h"

#include <QApplication>
#include <QCloseEvent>
#include <QToolButton>

namespace {

using TilePictures::Tile;

// Tiles step 180 across and 120 down: column 1, row 3 sits at (180, 360) and ends at 480, the
// window's bottom edge.
QToolButton* tile(QWidget* parent, int column, int row, const QString& caption, Tile picture) {
    auto* button = new QToolButton(parent);
    button->setGeometry(column * 180, row * 120, 180, 120);
    button->setText(caption);
    button->setIcon(TilePictures::picture(picture));
    button->setIconSize(QSize(64, 64));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFont(arialPx(13, true));
    return button;
}

}  // namespace

TMain::TMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Quillmar 2007 - Меню"));
    setWindowIcon(TilePictures::programIcon());
    // Two columns and four rows of tiles: 2 × 180 by 4 × 120.
    setFixedSize(360, 480);
    setBackground(this, QColor(223, 223, 223));
    move(0, 0);

    SpeedButton5 = tile(this, 0, 0, QStringLiteral("Собствени фирми"), Tile::OwnFirms);
    SpeedButton2 = tile(this, 1, 0, QStringLiteral("Таблица"), Tile::Table);
    SpeedButton6 = tile(this, 0, 1, QStringLiteral("Банкови сметки"), Tile::BankAccounts);
    SpeedButton4 = tile(this, 1, 1, QStringLiteral("Към фактурата"), Tile::ToInvoice);
    SpeedButton3 = tile(this, 0, 2, QStringLiteral("Стоки и Услуги"), Tile::Goods);
    SpeedButton1 = tile(this, 1, 2, QStringLiteral("Отпечатай и съхрани"), Tile::Print);
    SpeedButton7 = tile(this, 0, 3, QStringLiteral("Клиенти"), Tile::Customers);
    SpeedButton9 = tile(this, 1, 3, QStringLiteral("Валута"), Tile::Currency);

    // Each handler is wrapped by guarded before it is connected to its tile's click.
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded([this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, guarded([this] { SpeedButton5Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, guarded([this] { SpeedButton6Click(); }));
    connect(SpeedButton7, &QToolButton::clicked, this, guarded([this] { SpeedButton7Click(); }));
    connect(SpeedButton9, &QToolButton::clicked, this, guarded([this] { SpeedButton9Click(); }));
}

// activateWindow also gives the table screen the keyboard focus, beyond bringing it to the top of
// the stack.
void TMain::SpeedButton2Click() {
    TForm1* form1 = Program::instance().Form1();
    form1->show();
    form1->raise();
    form1->activateWindow();
}

void TMain::SpeedButton1Click() {
    // One document per run: the page is composed once; later it is only shown again.
    Program& program = Program::instance();
    TDoc* doc = program.Doc();
    if (!doc->DocumentComposed) {
        ComposeDocument(*program.Form1(), *program.Form4(), *doc);
    } else {
        doc->show();
        doc->raise();
    }
    // Both paths end in the page's own SpeedButton1Click, so the page is on screen before that
    // handler runs.
    doc->SpeedButton1Click();
}
void TMain::SpeedButton3Click() {
    Program::instance().Form4()->OpenGoods();
}
// Unlike SpeedButton1Click, this composes every time, whether or not the page has already been
// composed.
void TMain::SpeedButton4Click() {
    Program& program = Program::instance();
    ComposeDocument(*program.Form1(), *program.Form4(), *program.Doc());
}
// The register handlers below only ask the browser to open one register each.
void TMain::SpeedButton5Click() {
    Program::instance().Form4()->OpenFirmProfile();
}

void TMain::SpeedButton6Click() {
    Program::instance().Form4()->OpenBankDetails();
}

void TMain::SpeedButton7Click() {
    Program::instance().Form4()->OpenCustomers();
}

void TMain::SpeedButton9Click() {
    Program::instance().Form4()->OpenCurrencies();
}

void TMain::closeEvent(QCloseEvent* event) {
    // The settings live on the table screen and are written to the program's start folder;
    // runGuarded's false marks a save that did not complete.
    Program& program = Program::instance();
    // The error box has said where and why; the person decides whether the choices of this run
    // are worth keeping the program open for, so that closing is always possible.
    const bool saved =
        runGuarded([&] { program.Form1()->settings().save(program.startDirectory()); });
    // The question comes only after a failed save; answering No ignores the close and the menu
    // stays open.
    if (!saved && !Dialogs::current().question(QStringLiteral(
                      "Настройките не бяха записани. Да бъде ли затворена програмата без запис?\n"
                      "Тогава ДДС ставката, видът на документа, известието, основанието и "
                      "валутата на документа от тази работа няма да бъдат запомнени за "
                      "следващото стартиране."))) {
        event->ignore();
        return;
    }
    event->accept();
    // quit ends the event loop even while other screens are still shown.
    QApplication::quit();
}
