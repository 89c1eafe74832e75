#pragma once

#include <QString>

class Dialogs;
class LineTable;

// The VAT question of the start: offers `offered` (the settings file's rate) until a valid rate
// is given, telling why each other text is not one. Cancel keeps the offered rate when it is
// valid, otherwise the table's rate. Sets the table's rate and returns the text to keep in the
// settings file: always a rate that was accepted.
QString AskVatRate(LineTable& table, const QString& offered, Dialogs& dialogs);
