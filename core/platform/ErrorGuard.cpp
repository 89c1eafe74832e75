/*
 * Runs a handler and shows whatever it throws in the installed dialogs' error box: an AppError's
 * message, a std exception's what() read as UTF-8, or a fixed text for anything else.
 */
#include "core/platform/ErrorGuard.h"

#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"

#include <exception>

bool runGuarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const AppError& e) {
        Dialogs::current().error(e.message());
    } catch (const std::exception& e) {
        Dialogs::current().error(QString::fromUtf8(e.what()));
    } catch (...) {
        Dialogs::current().error(QStringLiteral("Неочаквана грешка"));
    }
    return false;
}
