#pragma once

#include "core/registers/Registers.h"

#include <QString>

class Amount;
class Dialogs;
class LineTable;
struct GoodsTaken;
class InvoiceRun;
class RegisterTable;

// The browser's "Добави": takes the current record of the open register `id` into the document
// being made. The record is saved first (on an empty view this stores a new empty record, which
// is then taken). Customers, bank details and own firms fill fields of the document; goods
// become an article of the line table after the quantity is checked against the stock (less what
// the document holds of them already), through the run's article entry; the stock itself is
// reduced only by the first print of an invoice. A currency becomes the line table's
// foreign currency. `description` is the goods' description as the browser shows it.
//
// Throws AppError where a field is missing or a text is not a number; what was set before stays
// set.
void TakeRecord(Registers::Id id, RegisterTable& table, const QString& description, InvoiceRun& run,
                Dialogs& dialogs);

// The take's step for each register.
namespace TakeSteps {

void takeCustomer(const RegisterTable& customers, InvoiceRun& run);
void takeBankDetails(const RegisterTable& banks, InvoiceRun& run);
void takeOwnFirm(const RegisterTable& firms, InvoiceRun& run);
void takeGoods(RegisterTable& goods, const QString& description, InvoiceRun& run, Dialogs& dialogs);
void takeCurrency(const RegisterTable& currencies, InvoiceRun& run);

// How much of these goods the line table holds already, by the quantities of their rows.
Amount TakenForDocument(const LineTable& lines, const GoodsTaken& goods);

}  // namespace TakeSteps
