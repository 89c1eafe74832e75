/*
 * Gives the optional dialogs their Cancel answers and keeps the process-wide pointer to the
 * installed dialogs.
 */
#include "core/platform/Dialogs.h"

#include <stdexcept>

namespace {
// Starts unset, so current() throws logic_error until install() has run.
Dialogs* installed = nullptr;
}

Dialogs::~Dialogs() = default;

std::optional<QString> Dialogs::password(const QString&, const QString&) {
    return std::nullopt;
}

std::optional<PaymentForm> Dialogs::payment(const PaymentForm&) {
    return std::nullopt;
}

std::optional<QString> Dialogs::openFile(const QString&, const QString&) {
    return std::nullopt;
}

std::optional<QString> Dialogs::openFolder(const QString&) {
    return std::nullopt;
}

Dialogs& Dialogs::current() {
    if (!installed)
        throw std::logic_error("no dialogs installed");
    return *installed;
}

// Returns the one replaced so that it can be put back; passing nullptr clears the slot.
Dialogs* Dialogs::install(Dialogs* dialogs) {
    Dialogs* previous = installed;
    installed = dialogs;
    return previous;
}
