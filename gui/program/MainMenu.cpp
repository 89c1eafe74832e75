#include "gui/program/MainMenu.h"

#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "gui/platform/Fonts.h"
#include "gui/program/TilePictures.h"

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
    auto* button = new QToolButton(parent);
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

MainMenu::MainMenu(MenuActions actions, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      actions_(std::move(actions)),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Quillmar 2007 - Меню"));
    setWindowIcon(TilePictures::programIcon());
    // The eight tiles of the first four rows keep their places; the ninth takes a fifth row,
    // the backup's two a sixth.
    setFixedSize(360, 720);
    setBackground(this, kScreenGrey);
    move(0, 0);

    ownFirmsTile_ = tile(this, 0, 0, QStringLiteral("Собствени фирми"), Tile::OwnFirms);
    tableTile_ = tile(this, 1, 0, QStringLiteral("Таблица"), Tile::Table);
    bankAccountsTile_ = tile(this, 0, 1, QStringLiteral("Банкови сметки"), Tile::BankAccounts);
    toInvoiceTile_ = tile(this, 1, 1, QStringLiteral("Към фактурата"), Tile::ToInvoice);
    goodsTile_ = tile(this, 0, 2, QStringLiteral("Стоки и Услуги"), Tile::Goods);
    printAndStoreTile_ = tile(this, 1, 2, QStringLiteral("Отпечатай и съхрани"), Tile::Print);
    customersTile_ = tile(this, 0, 3, QStringLiteral("Клиенти"), Tile::Customers);
    currenciesTile_ = tile(this, 1, 3, QStringLiteral("Валута"), Tile::Currency);
    // The design's names, by which the tiles are found from outside the menu.
    const std::pair<QToolButton*, const char*> names[] = {
        {printAndStoreTile_, "SpeedButton1"}, {tableTile_, "SpeedButton2"},
        {goodsTile_, "SpeedButton3"},         {toInvoiceTile_, "SpeedButton4"},
        {ownFirmsTile_, "SpeedButton5"},      {bankAccountsTile_, "SpeedButton6"},
        {customersTile_, "SpeedButton7"},     {currenciesTile_, "SpeedButton9"}};
    for (const auto& [button, name] : names)
        button->setObjectName(QLatin1String(name));
    issuedDocumentsTile_ =
        tile(this, 1, 4, QStringLiteral("Издадени документи"), Tile::IssuedDocuments, true);
    issuedDocumentsTile_->setObjectName(QStringLiteral("IssuedDocumentsButton"));
    backupTile_ = tile(this, 0, 5, QStringLiteral("Резервно копие"), Tile::Backup);
    backupTile_->setObjectName(QStringLiteral("BackupButton"));
    restoreTile_ = tile(this, 1, 5, QStringLiteral("Възстанови"), Tile::Restore);
    restoreTile_->setObjectName(QStringLiteral("RestoreButton"));

    connect(printAndStoreTile_, &QToolButton::clicked, this,
            guarded([this] { printAndStoreTileClicked(); }));
    connect(tableTile_, &QToolButton::clicked, this, guarded([this] { tableTileClicked(); }));
    connect(goodsTile_, &QToolButton::clicked, this, guarded([this] { goodsTileClicked(); }));
    connect(toInvoiceTile_, &QToolButton::clicked, this,
            guarded([this] { toInvoiceTileClicked(); }));
    connect(ownFirmsTile_, &QToolButton::clicked, this, guarded([this] { ownFirmsTileClicked(); }));
    connect(bankAccountsTile_, &QToolButton::clicked, this,
            guarded([this] { bankAccountsTileClicked(); }));
    connect(customersTile_, &QToolButton::clicked, this,
            guarded([this] { customersTileClicked(); }));
    connect(currenciesTile_, &QToolButton::clicked, this,
            guarded([this] { currenciesTileClicked(); }));
    connect(issuedDocumentsTile_, &QToolButton::clicked, this,
            guarded([this] { issuedDocumentsTileClicked(); }));
    connect(backupTile_, &QToolButton::clicked, this, guarded([this] { backupTileClicked(); }));
    connect(restoreTile_, &QToolButton::clicked, this, guarded([this] { restoreTileClicked(); }));
}

void MainMenu::printAndStoreTileClicked() {
    actions_.printAndStore();
}

void MainMenu::tableTileClicked() {
    actions_.showTable();
}

void MainMenu::goodsTileClicked() {
    actions_.openGoods();
}

void MainMenu::toInvoiceTileClicked() {
    actions_.compose();
}

void MainMenu::ownFirmsTileClicked() {
    actions_.openOwnFirms();
}

void MainMenu::bankAccountsTileClicked() {
    actions_.openBankAccounts();
}

void MainMenu::customersTileClicked() {
    actions_.openCustomers();
}

void MainMenu::currenciesTileClicked() {
    actions_.openCurrencies();
}

void MainMenu::issuedDocumentsTileClicked() {
    actions_.openIssuedDocuments();
}

void MainMenu::backupTileClicked() {
    actions_.backUp();
}

void MainMenu::restoreTileClicked() {
    actions_.restore();
}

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
    if (actions_.backUpOnClose)
        actions_.backUpOnClose();
    event->accept();
    QApplication::quit();
}
