#pragma once

#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

// The installed dialogs and shell while a test works a screen that was handed dialogs and a
// shell of its own: any dialog or shell call that lands here fails the test, so the test shows
// that the screen speaks to what it was given. Installs itself, over whatever was installed,
// while alive. An error box of the event guard lands here too: a test that expects one keeps it
// out of that test.
class UnreachableDesktop {
public:
    UnreachableDesktop() = default;
    ~UnreachableDesktop();
    UnreachableDesktop(const UnreachableDesktop&) = delete;
    UnreachableDesktop& operator=(const UnreachableDesktop&) = delete;

private:
    ScriptedDialogs dialogs_;  // expects nothing: every dialog fails the test
    RecordingShell shell_;
};
