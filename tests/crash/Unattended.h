#pragma once

#include "support/AnsweringDialogs.h"

namespace Unattended {

// Sets `dialogs` up for a child program that prints on its own: the print dialog is cancelled
// (the page is stored, not printed), a question is answered Yes, and any other dialog is a fault
// that ends the child.
void configure(AnsweringDialogs& dialogs);

}  // namespace Unattended
