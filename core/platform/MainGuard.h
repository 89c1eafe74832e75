#pragma once

#include <functional>

// Runs a program's main body so that nothing it throws ends the process unseen: the error is
// shown in the error box of the installed dialogs and `failed` is returned.
int runMainGuarded(const std::function<int()>& body, int failed);
