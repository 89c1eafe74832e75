#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the menu tiles and the program's icon, drawn here rather than shipped.
namespace TilePictures {

enum class Tile {
    OwnFirms,
    Table,
    BankAccounts,
    ToInvoice,
    Goods,
    Print,
    Customers,
    Currency,
    IssuedDocuments,
    Backup,
    Restore,
    Reports
};

// Each picture is drawn once while the application object lives, then given again.
QPixmap picture(Tile tile, int size = 64);
QIcon programIcon();

}  // namespace TilePictures
