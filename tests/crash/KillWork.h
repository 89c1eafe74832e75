#pragma once

#include "core/invoice/DocumentSettings.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class Dialogs;
class InvoiceRun;
class RegisterTable;

// The changes the kill-test child makes over and over, and what the tests need to know of them.
// Change number k follows change k - 1; the tests pass the number of changes already in the
// file, and the child goes on from there.
namespace KillWork {

// The settings of write number k: each write changes the rate and, every other time, the
// number and length of the lines, so that a torn write could not pass for a whole one.
DocumentSettings settingsOfWrite(std::int64_t k);

// The program's goods take of the first goods record, `dialogs` answering its quantity question
// with one step, and the invoice of it composed and issued: the stock goes down by the step.
extern const QString kQuantity;  // "К-во"
extern const QString kStep;      // "1.25"
void reduceStock(RegisterTable& table, InvoiceRun& run, Dialogs& dialogs);

// The program's number commit of a document composed on the own firm's invoice counter: the
// counter goes up by one, written with ten digits; the commit asks through `dialogs`.
extern const QString kCounter;  // "Фактура №"
void commitNumber(RegisterTable& table, InvoiceRun& run, Dialogs& dialogs);

// A grid edit of the first customer: every field of `kEditedFields` becomes "<field> <k>".
extern const QStringList kEditedFields;
void editInGrid(RegisterTable& table, std::int64_t k);

// A new customer "Нов <k>" posted at the top of the grid.
extern const QString kFirm;  // "Фирма"
void insertInGrid(RegisterTable& table, std::int64_t k);

}  // namespace KillWork
