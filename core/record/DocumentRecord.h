#pragma once

#include "core/record/IssuedDocument.h"

#include "core/platform/AppError.h"
#include "core/record/RecordChain.h"
#include "core/record/StockSale.h"
#include "core/registers/StorageEngine.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ScanRow;

// The record of issued documents: the register "documents.db" beside the others (or its tables
// on the server, when the start folder names one), holding every
// document as it was first printed. A record is written once and never changed or deleted (the
// file itself refuses it); the own firm, the series and the number are its key.
//
// Issuing a document is one transaction over the files it changes: the own firms' register (and,
// for an invoice that sells goods, the goods register) is attached to the record, and the new
// record, the firm's counter and the reduced stock are committed together, so a crash leaves all
// or none.
class DocumentRecord {
public:
    static const QString kFileName;  // "documents.db"
    // The format this program writes; a file of a later format is refused, never rewritten.
    // Format 2 added the chain of hashes (RecordChain); a record of format 1 gets it when it is
    // first opened. Format 3 added the payments (RecordPayments), made in an older record
    // when it is first opened.
    static constexpr int kFormat = 3;

    // Opens the record in the registers' folder, making it on first use. A damaged file, one
    // that is not a record of issued documents, or one written by a later version of the program
    // throws AppError naming the file, with the file left untouched.
    explicit DocumentRecord(const QString& registerFolder);
    ~DocumentRecord();
    DocumentRecord(const DocumentRecord&) = delete;
    DocumentRecord& operator=(const DocumentRecord&) = delete;

    QString path() const { return path_; }
    // The engine the record is kept by, for statements whose words differ between the engines.
    const StorageEngine& engine() const { return *engine_; }

    // What identifies a document already in the record.
    struct Issued {
        qint64 id = 0;
        QString issueDate;  // as the page shows it
        QDateTime printedAt;
    };
    std::optional<Issued> find(int firmRecNo, IssuedDocument::Series series,
                               const QString& number) const;
    // The first number after `counter` that the record does not hold for the firm and series.
    QString nextFree(int firmRecNo, IssuedDocument::Series series, const QString& counter) const;

    // Issues `document`: in one write transaction reads the firm's counter `counterField` (the
    // firm being the own firms' register's record `document.firmRecNo`), refuses a number the
    // record holds or the counter has reached (AppError naming the number, with the date it was
    // issued or the counter, and the next free number; nothing written), runs `beforeCommit`
    // (which stores the pictures, under the write lock, so no other print can take the number
    // meanwhile), stores the record and writes the number into the counter. `counterRead` is
    // the counter as the composition read it, to say whether another desk issued the number.
    void issue(const IssuedDocument& document, const QString& counterField,
               const QString& counterRead, const std::function<void()>& beforeCommit);

    // The document of record `id`, as it was printed. Throws AppError when there is none.
    IssuedDocument load(qint64 id) const;

    // Runs `sql` over the record and hands over every row as the engine steps to it; for the
    // list, which reads whole columns at a time.
    void scan(const QString& sql, const std::function<void(const ScanRow&)>& row) const;

    // Walks the record's chain of hashes: whether every issued document is as it was issued,
    // and otherwise the first one that is not. Throws AppError when the record cannot be read.
    // `keptHead`: a link whose presence in the chain the verdict tells (RecordChain::verify).
    RecordChain::Verdict verifyChain(const QString& keptHead = {}) const;

    // Runs `work` in one write transaction of the record, under the lock that orders the
    // chain on the server and the file's write lock: committed when it returns, rolled back
    // when it throws. `engine` is the engine of `db`; `failed` names the record.
    using Work = std::function<void(QSqlDatabase& db, const StorageEngine& engine,
                                    const RecordChain::Failed& failed)>;
    void write(const Work& work);

    // Makes the record's tables on the server database of `engine`, in the transaction the
    // caller holds.
    static void createOnServer(QSqlDatabase& db, const StorageEngine& engine);

    // The words the record uses for series and kinds.
    static QString seriesName(IssuedDocument::Series series);
    static QString kindName(IssuedDocument::Kind kind);
    static IssuedDocument::Kind kindNamed(const QString& name);
    // The kind as a person reads it: "фактура", "кредитно известие", ...
    static QString kindText(IssuedDocument::Kind kind);

private:
    // The own firm's counter: its table and column, and the schema the table is in.
    struct FirmCounter {
        QString schema;
        QString table;
        QString column;
        // The firm's row and its counter, read under the row's lock.
        qint64 row = 0;
        QString value;
    };
    // The own firms' table and its counter column of that name, letter case ignored.
    FirmCounter findFirmCounter(const QString& schema, const QString& counterField,
                                const StorageEngine::Failed& failed) const;
    // The steps of issue(), inside its transaction.
    void readCounter(FirmCounter& firm, int firmRecNo) const;
    void refuseIssuedNumber(const IssuedDocument& issued, const QString& number,
                            const QString& counter, const QString& counterRead) const;
    qint64 insertDocument(const IssuedDocument& issued, const QString& number);
    void writeCounter(const FirmCounter& firm, const QString& number);
    AppError failed(const QString& reason) const;
    // What the record's engine does before each write transaction.
    void prepareWriting();
    // failed(), as the statements that read or write the record take it.
    StorageEngine::Failed recordFailure() const;
    // Reduces the stock by what an invoice sells, inside the issuing transaction; the goods'
    // table is in `schema`.
    void sellStock(const QString& schema, const QList<StockSale::Sale>& sales);
    // The error of a statement over the register `file` (attached, or a table on the server).
    StorageEngine::Failed registerFailure(const QString& file) const;
    // Where the record is, for messages: its file, or the server.
    QString place() const;
    QString logoKey(const QByteArray& logo) const;

    QString path_;
    std::unique_ptr<StorageEngine> engine_;  // chosen as the record is opened
    QString connection_;
    QSqlDatabase db_;
};
