#pragma once

#include "support/TempFolder.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class ScratchDatabase;

// A start folder for one test: a fresh folder whose "DB" holds the medium's register files,
// with direct access to their rows beside the program's own engine. On the server engine the
// registers are copied into a scratch database of the test server, the folder's "server.txt"
// names it and the register files are removed, so that nothing can read them by mistake.
class StartFolder {
public:
    enum class Engine { Files, Server };

    explicit StartFolder(Engine engine = Engine::Files);
    ~StartFolder();
    StartFolder(const StartFolder&) = delete;
    StartFolder& operator=(const StartFolder&) = delete;

    Engine engine() const { return engine_; }
    bool onServer() const { return engine_ == Engine::Server; }
    // The scratch database's connection string; empty on files.
    QString serverConnection() const;

    QString path() const { return folder_.path(); }
    QString dbFolder() const;
    QString dbFile(const QString& name) const;

    // Runs one statement on a register file (on the server: in its database) with the values
    // bound in order.
    void exec(const QString& file, const QString& sql, const QVariantList& values = {}) const;
    // The rows a query gives, each as its values' texts joined with "|".
    QStringList rows(const QString& file, const QString& sql) const;
    // What "Firm.db" or the record "documents.db" holds, to compare before and after: the
    // file's bytes, or on the server every row of its tables.
    QByteArray snapshot(const QString& file) const;

    void addCustomer(const QString& firm, const QString& id = {}, const QString& address = {});
    void addGoods(const QString& number, const QString& description, const QString& measure,
                  const QString& quantity, const QString& price);

private:
    template <typename F>
    void withDatabase(const QString& file, F body) const;

    Engine engine_;
    TempFolder folder_;
    std::unique_ptr<ScratchDatabase> server_;
    QString serverConnectionName_;
};
