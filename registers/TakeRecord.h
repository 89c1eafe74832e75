#pragma once

class TForm4;

// The browser's "Добави": takes the open register's current record into the document being
// made, as the browser's caption names the register. Customers, bank details and own firms fill
// labels of the document page; goods become an article of the line table after their stock is
// checked and reduced; a currency becomes the line table's foreign currency. Throws AppError
// where a field is missing or a text is not a number; what was set before stays set.
void TakeRecord(TForm4& browser);
