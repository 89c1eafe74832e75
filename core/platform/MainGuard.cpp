/*
 * Like runGuarded, but for a main body with a result: the body's return value on success, or
 * `failed` after any throw, which is shown in the installed error box.
 */
#include "core/platform/MainGuard.h"

#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"

#include <exception>

int runMainGuarded(const std::function<int()>& body, int failed) {
    try {
        return body();
    } catch (const AppError& e) {
        Dialogs::current().error(e.message());
    } catch (const std::exception& e) {
        Dialogs::current().error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialogs::current().error(QString());
    }
    return failed;
}
