#pragma once

#include <QString>

class Dialogs;
class InvoiceRun;

// "Към фактурата": composes the document from the line table, the document choices and the
// registers. In order: marks the document composed; copies the choices' texts and the totals;
// copies the article table; proposes the number from the own firm's counter of the chosen
// document kind and takes the own firm's and the bank's remembered records; writes the number
// line and `today` into both dates; shows or hides the note block; spells the amount payable in
// words, making room for the second line; marks the amounts with their currencies. A
// composition starts a new document: its number is issued by its first print.
//
// Throws AppError where a step fails (a counter that is not a whole number, a register that
// cannot be opened, a total too large to spell); what the steps before wrote stays.
void ComposeDocument(InvoiceRun& run, const QString& today, Dialogs& dialogs);

// The counter field of the own firm that numbers a document of this type: "Проформа №" for a
// proforma, "Фактура №" for anything else.
QString CounterField(const QString& documentType);
