/*
 * A fixed main menu window of twelve picture tiles in two columns of six rows, each tile starting
 * one operation held in MenuActions. The constructor lays the tiles out on a 180 by 120 grid and
 * gives each an object name. It connects each tile's click to a pointer to the matching
 * std::function member, so the function is looked up in actions_ when the click happens. Closing
 * the window saves settings, lets the person keep the program open when saving fails, runs the
 * optional backup and quits the whole application.
 */
#include "gui/program/MainMenu.h"

#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "gui/platform/Fonts.h"
#include "gui/program/TilePictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QToolButton>
#include <tuple>
#include <utility>

namespace {

using TilePictures::Tile;

QToolButton* tile(QWidget* parent, int column, int row, const QString& caption, Tile picture) {
    auto* button = new QToolButton(parent);
    // Column and row pick a 180 by 120 cell: column 1, row 4 sits at (180, 480), and two columns
    // by six rows fill the 360 by 720 window exactly.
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

MainMenu::MainMenu(MenuActions actions, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      actions_(std::move(actions)),
      dialogs_(dialogs) {
    // GuideKey maps this name to the guide's menu chapter, so F1 here opens that chapter.
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Quillmar 2007 - Меню"));
    setWindowIcon(TilePictures::programIcon());
    // The eight tiles of the first four rows keep their places; the issued documents and the
    // reports take a fifth row, the backup's two a sixth.
    setFixedSize(360, 720);
    setBackground(this, kScreenGrey);
    // The menu opens at the top-left corner of the screen.
    move(0, 0);

    QToolButton* ownFirms = tile(this, 0, 0, QStringLiteral("Собствени фирми"), Tile::OwnFirms);
    QToolButton* table = tile(this, 1, 0, QStringLiteral("Таблица"), Tile::Table);
    QToolButton* bankAccounts =
        tile(this, 0, 1, QStringLiteral("Банкови сметки"), Tile::BankAccounts);
    QToolButton* toInvoice = tile(this, 1, 1, QStringLiteral("Към фактурата"), Tile::ToInvoice);
    QToolButton* goods = tile(this, 0, 2, QStringLiteral("Стоки и Услуги"), Tile::Goods);
    QToolButton* printAndStore =
        tile(this, 1, 2, QStringLiteral("Отпечатай и съхрани"), Tile::Print);
    QToolButton* customers = tile(this, 0, 3, QStringLiteral("Клиенти"), Tile::Customers);
    QToolButton* currencies = tile(this, 1, 3, QStringLiteral("Валута"), Tile::Currency);
    QToolButton* issuedDocuments =
        tile(this, 0, 4, QStringLiteral("Издадени документи"), Tile::IssuedDocuments);
    QToolButton* reports = tile(this, 1, 4, QStringLiteral("Справки"), Tile::Reports);
    QToolButton* backup = tile(this, 0, 5, QStringLiteral("Резервно копие"), Tile::Backup);
    QToolButton* restore = tile(this, 1, 5, QStringLiteral("Възстанови"), Tile::Restore);

    // Each tile's name, by which it is found from outside the menu (the first eight keep the
    // design's), and the operation it starts.
    const std::tuple<QToolButton*, const char*, std::function<void()> MenuActions::*> tiles[] = {
        {printAndStore, "SpeedButton1", &MenuActions::printAndStore},
        {table, "SpeedButton2", &MenuActions::showTable},
        {goods, "SpeedButton3", &MenuActions::openGoods},
        {toInvoice, "SpeedButton4", &MenuActions::compose},
        {ownFirms, "SpeedButton5", &MenuActions::openOwnFirms},
        {bankAccounts, "SpeedButton6", &MenuActions::openBankAccounts},
        {customers, "SpeedButton7", &MenuActions::openCustomers},
        {currencies, "SpeedButton9", &MenuActions::openCurrencies},
        {issuedDocuments, "IssuedDocumentsButton", &MenuActions::openIssuedDocuments},
        {reports, "ReportsButton", &MenuActions::openReports},
        {backup, "BackupButton", &MenuActions::backUp},
        {restore, "RestoreButton", &MenuActions::restore}};
    for (const auto& [button, name, action] : tiles) {
        button->setObjectName(QLatin1String(name));
        // Only the member pointer is copied into the lambda; the function itself is read from
        // actions_, the constructor's moved-in copy, at each click.
        connect(button, &QToolButton::clicked, this,
                guarded([this, action = action] { (actions_.*action)(); }));
    }
}

// saveSettings() runs first on every close; the question is asked only when saving reports
// failure, and answering no leaves the window open through ignore().
void MainMenu::closeEvent(QCloseEvent* event) {
    // The error box has said where and why; the person decides whether the choices of this run
    // are worth keeping the program open for, so that closing is always possible.
    if (!actions_.saveSettings() &&
        !dialogs_.question(QStringLiteral(
            "Настройките не бяха записани. Да бъде ли затворена програмата без запис?\n"
            "Тогава ДДС ставката, видът на документа, известието, основанието и "
            "валутата на документа от тази работа няма да бъдат запомнени за "
            "следващото стартиране."))) {
        event->ignore();
        return;
    }
    // The backup on close is optional; it runs only when a function was supplied, and only after
    // the settings step has let the close go ahead.
    if (actions_.backUpOnClose)
        actions_.backUpOnClose();
    event->accept();
    // Closing the menu ends the program even while other top-level windows remain open.
    QApplication::quit();
}
