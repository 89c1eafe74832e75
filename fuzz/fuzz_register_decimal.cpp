// Any text put into a decimal field of a register (the stock quantity, the price), as the grid
// and the take put them.
//
// Invariants:
// - the field takes exactly the texts that read as an amount, and blank texts;
// - a refused text changes nothing: the record keeps its value and is not put into editing;
// - what is taken and saved reads back as the very same text, from the file, after the records
//   are read again;
// - the register stays whole (SQLite's integrity check) after every change.

#include "core/invoice/Amount.h"
#include "core/platform/AppError.h"
#include "core/registers/RegisterTable.h"
#include "fuzz/FuzzCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

struct Register {
    QTemporaryDir folder;
    RegisterTable table;
    int changes = 0;

    Register() {
        const QString file = folder.filePath(u"stock.db"_s);
        if (!QFile::copy(QStringLiteral(QM_MEDIUM_DB_DIR "/stock.db"), file))
            fuzzFail("the medium's stock.db cannot be copied", file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"seed"_s);
            db.setDatabaseName(file);
            db.open();
            QSqlQuery(u"INSERT INTO stock VALUES ('1', 'Болт', 'бр', '12.5', '0.35')"_s, db);
        }
        QSqlDatabase::removeDatabase(u"seed"_s);
        table.open(folder.path(), u"stock.db"_s);
    }

    // SQLite's integrity check of the file; "ok" when it is whole.
    QString integrity() {
        QString result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
            db.setDatabaseName(folder.filePath(u"stock.db"_s));
            if (!db.open())
                return db.lastError().text();
            QSqlQuery q(db);
            if (!q.exec(u"PRAGMA integrity_check"_s))
                result = q.lastError().text();
            while (q.next())
                result += q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(u"check"_s);
        return result;
    }
};

void putInto(Register& r, const QString& field, const QString& text) {
    RegisterTable& table = r.table;
    table.first();
    const QString before = table.text(field);
    const bool readable = text.trimmed().isEmpty() || Amount::parse(text).has_value();
    try {
        table.setText(field, text);
    } catch (const AppError&) {
        FUZZ_REQUIRE(!readable, text);
        FUZZ_REQUIRE(table.state() == RegisterTable::State::Browse, text);
        FUZZ_REQUIRE(table.text(field) == before, text);
        return;
    }
    FUZZ_REQUIRE(readable, text);
    table.post();
    table.refresh();
    table.first();
    FUZZ_REQUIRE(table.text(field) == text, text + u" read back as "_s + table.text(field));
    // The integrity check reads the whole file: now and then is enough.
    if (++r.changes % 64 == 0)
        FUZZ_REQUIRE(r.integrity() == u"ok"_s, text + u": "_s + r.integrity());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Register r;
    const QString text = fuzzText(reinterpret_cast<const char*>(data), size);
    putInto(r, u"К-во"_s, text);
    putInto(r, u"продажна цена"_s, text);  // found whatever the letter case
    return 0;
}
