#pragma once

class TDoc;
class TForm1;
class TForm4;

// "Към фактурата": composes the document page from the line table screen and the registers and
// shows it. In order: marks the document composed; copies the lists' texts and the totals; copies
// the article table and fits its height; proposes the number from the own firm's counter of the
// chosen document kind and takes the own firm's and the bank's remembered records through the
// browser; writes the number line and today's date; centres the title; shows or hides the note
// block; spells the amount payable in words, making room for the second line; lays the page out,
// arranges it and shows it.
//
// Throws AppError where a step fails (a counter that is not a whole number, a register that
// cannot be opened, a total too large to spell); what the steps before wrote stays, and the page
// is not shown.
void ComposeDocument(TForm1& form1, TForm4& form4, TDoc& doc);
