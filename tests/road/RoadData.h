#pragma once

// The registers' rows, the own firms and the pages worked out by hand that the road of one
// document takes and expects, and the small readers of what the road leaves behind.

#include <gtest/gtest.h>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace road {

using Record = QList<std::pair<QString, QString>>;  // field, text

extern const QString kInvoice, kProforma, kCreditNote;
extern const QString kGround;    // item 2 of the grounds list
extern const QString kNoGround;  // the dotted line of no ground
extern const QString kExhausted, kQuantityPrompt;

// The rows added to the medium's nearly empty registers. Each register's new records come first,
// in this order, ahead of what the medium holds.
extern const QList<Record> kCurrencies, kCustomers, kGoods, kBanks;
// Two own firms ahead of the medium's empty one; the first is the one a run starts with.
extern const QStringList kFirmA, kFirmB;
Record firm(const QStringList& texts);

// Adds the records through the program's own register engine, in the given order, ahead of the
// records the register holds already.
void addRecords(const QString& dbFolder, const QString& file, const QList<Record>& records);
// One field of every record, in the register's order.
QStringList fieldOfEvery(const QString& dbFolder, const QString& file, const QString& field);

// What the header of a stored BMP file says, beside the file's real size.
struct BmpHeader {
    QByteArray magic;
    qint32 width = 0, height = 0;
    int bitsPerPixel = 0;
    qint64 declaredSize = 0, fileSize = -1;
};

BmpHeader readBmp(const QString& path);
QByteArray fileStart(const QString& path, int bytes = 5);

// Whether `leva` is the euro amount `euro` at the fixed rate of 1.95583 leva, to the nearest cent.
::testing::AssertionResult levaAtTheFixedRate(const QString& euro, const QString& leva);

// The amounts of the page for the three goods of the road: 4 × A-100 at 12.50, the last 3 of
// B-200 at 33.35 and 2.5 of C-300 at 17.59, VAT 20 %.
struct PageAmounts {
    QList<QStringList> rows;  // the article table, caption rows first
    QStringList totals;       // Label5, Label7, Label3, Label59, Label60, Label61
    QString words;            // Label18
};

extern const PageAmounts kLevaAndDollars, kEuroAndLeva;

}  // namespace road
