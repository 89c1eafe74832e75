#pragma once

class InvoiceRun;

// Issues the composed document's number: writes it into the own firm's counter of the document
// type, in one transaction that first reads the counter afresh. A number the counter has
// reached is refused (AppError naming it; nothing written): it was issued before, by this run
// or, meanwhile, by another. Does nothing once the document's number is issued.
void CommitNumber(InvoiceRun& run);
