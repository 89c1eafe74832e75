/*
 * Builds the fixed-size menu window of picture tiles and sends each tile's click to the matching
 * MenuActions callback, so the menu holds no program state of its own. The tiles sit in a
 * two-column grid of 180 by 120 pixel cells, and the ninth sits alone, centred, in a fifth row.
 * Every click handler is wrapped by guarded before it is connected. Closing the window asks the
 * actions to save the settings, then quits the application unless a failed save leads the person
 * to keep it open.
 */
#include "app/MainMenu.h"

#include "app/TilePictures.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QToolButton>
#include <utility>

namespace {

using TilePictures::Tile;

// `column` counts half tiles from the left when `halves` is set, so a lone tile can stand in the
// middle of its row.
QToolButton* tile(QWidget* parent, int column, int row, const QString& caption, Tile picture,
                  bool halves = false) {
    // Each tile is a child of the menu, so Qt deletes it together with the menu.
    auto* button = new QToolButton(parent);
    // With halves the x step is 90 instead of 180: column 1 gives x = 90, so a 180-wide tile
    // covers 90 to 270 of the 360-pixel window, its middle. Rows step by 120, so row 4 starts at y
    // = 480.
    button->setGeometry(halves ? column * 90 : column * 180, row * 120, 180, 120);
    button->setText(caption);
    button->setIcon(TilePictures::picture(picture));
    button->setIconSize(QSize(64, 64));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFont(arialPx(13, true));
    return button;
}

}  // namespace

MainMenu::MainMenu(MenuActions actions, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      actions_(std::move(actions)) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Quillmar 2007 - Меню"));
    setWindowIcon(TilePictures::programIcon());
    // The eight tiles of the first four rows keep their places; the ninth takes a fifth row.
    setFixedSize(360, 600);
    setBackground(this, kScreenGrey);
    move(0, 0);

    SpeedButton5 = tile(this, 0, 0, QStringLiteral("Собствени фирми"), Tile::OwnFirms);
    SpeedButton2 = tile(this, 1, 0, QStringLiteral("Таблица"), Tile::Table);
    SpeedButton6 = tile(this, 0, 1, QStringLiteral("Банкови сметки"), Tile::BankAccounts);
    SpeedButton4 = tile(this, 1, 1, QStringLiteral("Към фактурата"), Tile::ToInvoice);
    SpeedButton3 = tile(this, 0, 2, QStringLiteral("Стоки и Услуги"), Tile::Goods);
    SpeedButton1 = tile(this, 1, 2, QStringLiteral("Отпечатай и съхрани"), Tile::Print);
    SpeedButton7 = tile(this, 0, 3, QStringLiteral("Клиенти"), Tile::Customers);
    SpeedButton9 = tile(this, 1, 3, QStringLiteral("Валута"), Tile::Currency);
    // The design's names, by which the tiles are found from outside the menu.
    const std::pair<QToolButton*, const char*> names[] = {
        {SpeedButton1, "SpeedButton1"}, {SpeedButton2, "SpeedButton2"},
        {SpeedButton3, "SpeedButton3"}, {SpeedButton4, "SpeedButton4"},
        {SpeedButton5, "SpeedButton5"}, {SpeedButton6, "SpeedButton6"},
        {SpeedButton7, "SpeedButton7"}, {SpeedButton9, "SpeedButton9"}};
    // Structured bindings unpack each pair; the ninth tile is named on its own once it has been
    // made.
    for (const auto& [button, name] : names)
        button->setObjectName(QLatin1String(name));
    IssuedDocumentsButton =
        tile(this, 1, 4, QStringLiteral("Издадени документи"), Tile::IssuedDocuments, true);
    IssuedDocumentsButton->setObjectName(QStringLiteral("IssuedDocumentsButton"));

    // Passing this as the receiver ties each connection to the menu's lifetime; each handler only
    // calls the actions given to the constructor.
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded([this] { SpeedButton4Click(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, guarded([this] { SpeedButton5Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, guarded([this] { SpeedButton6Click(); }));
    connect(SpeedButton7, &QToolButton::clicked, this, guarded([this] { SpeedButton7Click(); }));
    connect(SpeedButton9, &QToolButton::clicked, this, guarded([this] { SpeedButton9Click(); }));
    connect(IssuedDocumentsButton, &QToolButton::clicked, this,
            guarded([this] { IssuedDocumentsClick(); }));
}

void MainMenu::SpeedButton1Click() {
    actions_.printAndStore();
}

void MainMenu::SpeedButton2Click() {
    actions_.showTable();
}

void MainMenu::SpeedButton3Click() {
    actions_.openGoods();
}

void MainMenu::SpeedButton4Click() {
    actions_.compose();
}

void MainMenu::SpeedButton5Click() {
    actions_.openOwnFirms();
}

void MainMenu::SpeedButton6Click() {
    actions_.openBankAccounts();
}

void MainMenu::SpeedButton7Click() {
    actions_.openCustomers();
}

void MainMenu::SpeedButton9Click() {
    actions_.openCurrencies();
}

void MainMenu::IssuedDocumentsClick() {
    actions_.openIssuedDocuments();
}

// The question comes up only after a failed save, because && stops at a successful saveSettings();
// answering No ignores the event and the window stays open.
void MainMenu::closeEvent(QCloseEvent* event) {
    // The error box has said where and why; the person decides whether the choices of this run
    // are worth keeping the program open for, so that closing is always possible.
    if (!actions_.saveSettings() &&
        !Dialogs::current().question(QStringLiteral(
            "Настройките не бяха записани. Да бъде ли затворена програмата без запис?\n"
            "Тогава ДДС ставката, видът на документа, известието, основанието и "
            "валутата на документа от тази работа няма да бъдат запомнени за "
            "следващото стартиране."))) {
        event->ignore();
        return;
    }
    event->accept();
    // Accepting only closes this window; quit ends the event loop even while other screens of the
    // run are still shown.
    QApplication::quit();
}
