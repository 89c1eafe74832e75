/*
 * Loads libpq at run time, once, and resolves the calls the program makes itself. The result, or
 * null when the library or any call is missing, is kept for every later get().
 */
#include "core/registers/Libpq.h"

#include <QLibrary>

const Libpq* Libpq::get() {
    static const Libpq* const loaded = []() -> const Libpq* {
        // Static, so the library stays loaded for as long as the resolved calls may be used.
        static QLibrary library(QStringLiteral("pq"), 5);
        if (!library.load())
            return nullptr;
        static Libpq calls;
        const auto resolve = [](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            return call != nullptr;
        };
        // The && chain stops at the first name not found, and the whole set is then refused.
        const bool all =
            resolve(calls.exec, "PQexec") && resolve(calls.resultStatus, "PQresultStatus") &&
            resolve(calls.errorMessage, "PQerrorMessage") && resolve(calls.tuples, "PQntuples") &&
            resolve(calls.isNull, "PQgetisnull") && resolve(calls.value, "PQgetvalue") &&
            resolve(calls.length, "PQgetlength") && resolve(calls.clear, "PQclear") &&
            resolve(calls.status, "PQstatus") && resolve(calls.user, "PQuser") &&
            resolve(calls.errorField, "PQresultErrorField");
        return all ? &calls : nullptr;
    }();
    return loaded;
}
