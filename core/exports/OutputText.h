#pragma once

#include <QString>

// Texts from the record on their way into a file or a terminal that would otherwise read them
// as something else: a formula, or a command to the terminal.
namespace OutputText {

// A text cell for a spreadsheet: one that begins with "=", "+", "-", "@", a tab or a carriage
// return gets a leading "'", so a spreadsheet shows it as text instead of running it as a
// formula. Only for texts: an amount keeps its sign and stays a number.
QString spreadsheetText(const QString& text);

// A text for a terminal: every control character (ESC, BEL, DEL, the C1 controls) and every
// bidirectional override is written as its code, "\x1B" or "\u202E", so a name can neither
// drive the terminal nor reorder what it shows.
QString terminalText(const QString& text);

// Lines for a terminal: as terminalText, but the line ends ("\n", "\r\n") and the tabs
// between columns stay what they are. Every line the command line program writes to its
// standard output or error, but for a file's bytes (a PDF, an XML), passes here.
QString terminalLines(const QString& text);

}  // namespace OutputText
