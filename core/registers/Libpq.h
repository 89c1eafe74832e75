#pragma once

#include <libpq-fe.h>

// The few libpq calls the program makes itself on a server connection's handle. libpq is
// loaded by Qt's PostgreSQL driver, only when a server is used; the program does not link it,
// so a desk that keeps its registers in files never loads it.
struct Libpq {
    decltype(&::PQexec) exec = nullptr;
    decltype(&::PQresultStatus) resultStatus = nullptr;
    decltype(&::PQerrorMessage) errorMessage = nullptr;
    decltype(&::PQntuples) tuples = nullptr;
    decltype(&::PQgetisnull) isNull = nullptr;
    decltype(&::PQgetvalue) value = nullptr;
    decltype(&::PQgetlength) length = nullptr;
    decltype(&::PQclear) clear = nullptr;
    decltype(&::PQstatus) status = nullptr;
    decltype(&::PQuser) user = nullptr;
    decltype(&::PQresultErrorField) errorField = nullptr;

    // The calls, or null when libpq cannot be loaded.
    static const Libpq* get();
};
