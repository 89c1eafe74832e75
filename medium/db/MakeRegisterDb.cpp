// Builds one register file from its schema and initial rows: make-register-db <script.sql>
// <file.db>. The file is written under a temporary name and renamed when complete, so a failed
// build never leaves half a register behind.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "make-register-db: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return fail("usage: make-register-db <script.sql> <file.db>");
    const std::filesystem::path script = argv[1];
    const std::filesystem::path target = argv[2];

    std::ifstream in(script, std::ios::binary);
    if (!in)
        return fail("cannot read " + script.string());
    std::ostringstream text;
    text << in.rdbuf();

    std::filesystem::path temporary = target;
    temporary += ".tmp";
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temporary.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return fail("cannot create " + temporary.string() + ": " + message);
    }
    const std::string sql = "BEGIN;\n" + text.str() + "\nCOMMIT;\n";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        std::filesystem::remove(temporary, ignored);
        return fail(script.string() + ": " + message);
    }
    std::filesystem::rename(temporary, target, ignored);
    if (ignored)
        return fail("cannot write " + target.string() + ": " + ignored.message());
    return 0;
}
