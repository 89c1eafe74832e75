#pragma once

#include <QString>

class RegisterTable;

// The browser's search, run on every change of the search text: jump to the first record whose
// `section` value begins with `text` and narrow the view to the records equal to the text, or,
// when none is equal, to those at or after it; show every record again when nothing begins with
// the text or the text is empty. Errors of the search itself are dropped, as a half-typed text
// must never stop the typing; the refresh at the end reports its own.
void SearchRegister(RegisterTable& table, const QString& section, const QString& text);
