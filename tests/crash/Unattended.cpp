/*
 * Makes a child answer every question Yes; any refused dialog prints its kind and text to stderr
 * and ends the process with code 7.
 */
#include "Unattended.h"

#include <cstdio>
#include <cstdlib>

namespace Unattended {

void configure(AnsweringDialogs& dialogs) {
    dialogs.yes = true;
    dialogs.refuse = [](const QString& kind, const QString& text) {
        std::fprintf(stderr, "unexpected %s: %s\n", kind.toUtf8().constData(),
                     text.toUtf8().constData());
        std::_Exit(7);
    };
}

}  // namespace Unattended
