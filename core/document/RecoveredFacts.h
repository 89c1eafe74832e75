#pragma once

#include "core/document/InvoiceFacts.h"

class Document;

// The typed invoice of a document kept by an older program, which kept only the page's texts:
// read once, when such a document is read from the record, from the texts as they were printed.
// A date that names none stays unknown; a total that is no amount is kept as unreadable, so
// that what reads the facts refuses it rather than guessing.
InvoiceFacts RecoveredFacts(const Document& page);
