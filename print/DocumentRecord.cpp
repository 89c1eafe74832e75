/*
 * Keeps the record of issued documents, either in a SQLite file in the register folder or in a
 * configured server's database, each record on a connection with a name of its own. issue()
 * carries out a whole issue in one transaction: it locks the firm's counter row, refuses numbers
 * already counted or recorded, sells invoiced goods from stock, stores the logo, the document's
 * row and its JSON text, links the document into the record chain and writes the new counter. Any
 * failure rolls the transaction back. In a folder, the firms' and goods' registers are attached to
 * the record's connection for that transaction. Every engine error becomes an AppError that names
 * the record or the register.
 */
#include "print/DocumentRecord.h"

#include "document/DocumentJson.h"
#include "document/DocumentNumber.h"
#include "platform/AppError.h"
#include "print/IssuedDocumentFacts.h"
#include "print/RecordSql.h"
#include "print/StockSale.h"
#include "registers/SqlStatement.h"
#include "registers/ScanRows.h"
#include "registers/ServerConnection.h"
#include "registers/CaseFold.h"
#include "registers/RegisterError.h"
#include "registers/Registers.h"
#include "registers/ScanRows.h"
#include "registers/ServerConnection.h"
#include "registers/SqlStatement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

// The name of the record's file inside the register folder.
const QString DocumentRecord::kFileName = QStringLiteral("documents.db");

using RecordSql::quoted;
using RecordSql::run;

namespace {

// Reads a counter's text as a number. Empty or non-numeric text counts as 0, so the next number is
// 1. For example, " 0000000041 " gives 41.
qulonglong counterValue(const QString& text) {
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    return ok ? value : 0;
}

// Numbers each record's connection name. Qt keys connections by name, so two records open at once
// would otherwise share one.
int recordSerial = 0;

// A register attached to the record's connection for one issue, under `alias`: the own firms'
// ("firms"), and the goods' ("goods") when an invoice sells from the stock.
class AttachedRegister {
public:
    AttachedRegister(QSqlDatabase& db, const QString& folder, Registers::Id id,
                     const QString& alias)
        : db_(db), alias_(alias) {
        // The file is checked first because SQLite's ATTACH creates an empty database for a
        // missing file, which would then pass for a register with no rows.
        const QString path = QDir(folder).filePath(Registers::info(id).fileName);
        if (!QFileInfo(path).isFile())
            throw AppError(
                QStringLiteral("Таблицата \"%1\" не може да бъде отворена: файлът не съществува")
                    .arg(QDir::toNativeSeparators(path)));
        const QString name = Registers::info(id).fileName;
        const auto failed = [&](const QString& reason) {
            return AppError(QStringLiteral("Грешка в таблицата \"%1\": %2").arg(name, reason));
        };
        // The path is bound as a parameter; the alias can only go into the statement's text.
        run(db_, QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias_), {path}, failed);
        attached_ = true;
        // The same engine rules as the register's own connection: a rollback journal, which
        // also makes the commit over all the files atomic, synced in full.
        run(db_, QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(alias_), {}, failed);
        run(db_, QStringLiteral("PRAGMA %1.synchronous = FULL").arg(alias_), {}, failed);
    }
    ~AttachedRegister() {
        if (attached_)
            QSqlQuery(QStringLiteral("DETACH DATABASE %1").arg(alias_), db_);
    }
    // Not copyable, so each ATTACH is matched by only one DETACH.
    AttachedRegister(const AttachedRegister&) = delete;
    AttachedRegister& operator=(const AttachedRegister&) = delete;

private:
    QSqlDatabase& db_;
    QString alias_;
    bool attached_ = false;
};

}  // namespace

// On a server, the record is opened through ServerConnection and its tables are checked or created
// there; otherwise a SQLite connection opens documents.db in the folder. In both cases a failure
// closes whatever was opened before the error is passed on.
DocumentRecord::DocumentRecord(const QString& registerFolder)
    : path_(QDir(registerFolder).filePath(kFileName)),
      server_(ServerSetting::forRegisterFolder(registerFolder)),
      connection_(QStringLiteral("issued-documents-%1").arg(++recordSerial)) {
    if (server_) {
        db_ = ServerConnection::open(*server_, connection_);
        try {
            checkOrCreateOnServer();
        } catch (...) {
            ServerConnection::close(db_);
            throw;
        }
        return;
    }
    // The busy timeout lets a desk wait up to five seconds for another desk's lock instead of
    // failing at once.
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db_.setDatabaseName(path_);
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // Checked before open(), which creates a missing file, so the owner-only permissions below are
    // set only on a file this run created.
    const bool made = !QFileInfo::exists(path_);
    try {
        if (!db_.open())
            throw failed(engineText(db_.lastError()));
        checkOrCreate();
        // SQLite makes a new file readable by all; the record is the firm's alone, and its
        // journal takes the file's modes.
        if (made)
            QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (...) {
        db_.close();
        // The handle is released before removeDatabase, which expects no live copies of the
        // connection.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        throw;
    }
}

DocumentRecord::~DocumentRecord() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

QString DocumentRecord::place() const {
    // Where the record lives, for use in messages: the server's name or the quoted native path.
    return server_ ? QStringLiteral("сървъра %1").arg(server_->name())
                   : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path_));
}

// Turns an engine error into an AppError: through ServerConnection for a server, otherwise with a
// message that names the file.
AppError DocumentRecord::failed(const QString& reason) const {
    if (server_)
        return ServerConnection::failure(*server_, QStringLiteral("издадените документи"),
                                         QSqlError(reason), db_);
    return AppError(QStringLiteral("Издадените документи във файла \"%1\" не могат да бъдат "
                                   "прочетени: %2. Файлът не е променен.")
                        .arg(QDir::toNativeSeparators(path_), reason));
}

// Any series other than Proforma is stored as "invoice".
QString DocumentRecord::seriesName(IssuedDocument::Series series) {
    return series == IssuedDocument::Series::Proforma ? QStringLiteral("proforma")
                                                      : QStringLiteral("invoice");
}

QString DocumentRecord::kindName(IssuedDocument::Kind kind) {
    switch (kind) {
        case IssuedDocument::Kind::Proforma:
            return QStringLiteral("proforma");
        case IssuedDocument::Kind::CreditNote:
            return QStringLiteral("credit");
        case IssuedDocument::Kind::DebitNote:
            return QStringLiteral("debit");
        case IssuedDocument::Kind::Invoice:
            break;
    }
    return QStringLiteral("invoice");
}

// Reverses kindName; an unknown or empty name reads as Invoice.
IssuedDocument::Kind DocumentRecord::kindNamed(const QString& name) {
    if (name == u"proforma")
        return IssuedDocument::Kind::Proforma;
    if (name == u"credit")
        return IssuedDocument::Kind::CreditNote;
    if (name == u"debit")
        return IssuedDocument::Kind::DebitNote;
    return IssuedDocument::Kind::Invoice;
}

// Looks up a firm's document by series and normalised number; returns nullopt when no such
// document was recorded.
std::optional<DocumentRecord::Issued> DocumentRecord::find(int firmRecNo,
                                                           IssuedDocument::Series series,
                                                           const QString& number) const {
    // A local copy is needed because run() takes a non-const connection and this method is const;
    // the copy shares the same open connection.
    QSqlDatabase db = db_;
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT id, issue_date_text, printed_at FROM documents "
                                     "WHERE firm = ? AND series = ? AND number = ?"),
                      {firmRecNo, seriesName(series), number},
                      [this](const QString& reason) { return failed(reason); });
    if (!q.next())
        return std::nullopt;
    return Issued{q.value(0).toLongLong(), q.value(1).toString(),
                  QDateTime::fromString(q.value(2).toString(), Qt::ISODate)};
}

// Finds the lowest number above the counter that no recorded document uses. Example: with counter
// "41" and 42, 43 and 45 recorded, the query returns 42, 43, 45 in order. 42 and 43 match, moving
// next up to 44; 45 does not match, so the answer is 44, padded by DocumentNumber.
QString DocumentRecord::nextFree(int firmRecNo, IssuedDocument::Series series,
                                 const QString& counter) const {
    qulonglong next = counterValue(counter) + 1;
    QSqlDatabase db = db_;
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT number_value FROM documents WHERE firm = ? AND "
                                     "series = ? AND number_value >= ? ORDER BY number_value"),
                      {firmRecNo, seriesName(series), next},
                      [this](const QString& reason) { return failed(reason); });
    while (q.next() && q.value(0).toULongLong() == next)
        ++next;
    return DocumentNumber::padded(QString::number(next));
}

// Documents share a logo row keyed by the SHA-256 hex of its bytes; an empty logo gets the empty
// key.
QString DocumentRecord::logoKey(const QByteArray& logo) const {
    return logo.isEmpty() ? QString()
                          : QString::fromLatin1(
                                QCryptographicHash::hash(logo, QCryptographicHash::Sha256).toHex());
}

void DocumentRecord::issue(const IssuedDocument& issued, const QString& counterField,
                           const QString& counterRead, const std::function<void()>& beforeCommit) {
    const auto recordError = [this](const QString& reason) { return failed(reason); };
    const QString firmsFile = Registers::info(Registers::Id::FirmProfile).fileName;
    const auto firmsError = registerFailure(firmsFile);
    // In a folder the own firms' register is a file of its own, attached for the issue; on the
    // server it is a table of the same database.
    std::optional<AttachedRegister> attached;
    // The optionals are declared outside the try block, so the registers are detached only after
    // the COMMIT or the ROLLBACK.
    if (!server_)
        attached.emplace(db_, QFileInfo(path_).path(), Registers::Id::FirmProfile,
                         QStringLiteral("firms"));
    // Only an invoice takes its goods from stock; proformas and notes sell nothing.
    const QList<StockSale::Sale> sales = issued.kind == IssuedDocument::Kind::Invoice
                                             ? StockSale::of(issued.document)
                                             : QList<StockSale::Sale>();
    std::optional<AttachedRegister> attachedGoods;
    if (!server_ && !sales.isEmpty())
        attachedGoods.emplace(db_, QFileInfo(path_).path(), Registers::Id::Goods,
                              QStringLiteral("goods"));
    // In a folder, the firms' table is reached through the "firms" alias; on a server it needs no
    // prefix.
    const QString schema = server_ ? QString() : QStringLiteral("firms.");
    // The table and column that hold the counter named by counterField.
    const FirmCounter firm = findFirmCounter(counterField, firmsError);
    const QString table = firm.table;
    const QString column = firm.column;

    const QString number = DocumentNumber::normalised(issued.number);
    // The number's numeric value, which is compared with the counter and stored as number_value
    // for nextFree's ordering.
    const qulonglong wanted = number.toULongLong();
    const Document& d = issued.document;

    // The write lock of both files is taken before anything is read, so what is read is what
    // the commit replaces.
    // On the server the firm's row is locked as it is read: another desk issuing for the same
    // firm waits here until this issue is committed, and then reads the new counter.
    run(db_, server_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {},
        recordError);
    try {
        // firmRecNo counts from 1 in rowid order, so firm 3 is read with OFFSET 2.
        QSqlQuery row = run(db_,
                            QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY rowid LIMIT 1 "
                                           "OFFSET ?%4")
                                .arg(quoted(column), schema, quoted(table),
                                     server_ ? QStringLiteral(" FOR UPDATE") : QString()),
                            {issued.firmRecNo - 1}, firmsError);
        if (!row.next())
            throw AppError(QStringLiteral("Собствената фирма с пореден номер %1 не е намерена в "
                                          "\"%2\". Документът не е отпечатан.")
                               .arg(issued.firmRecNo)
                               .arg(firmsFile));
        const qint64 firmRow = row.value(0).toLongLong();
        const QString counter = row.value(1).toString();
        // Ends the read so its statement does not stay active while the writes below run.
        row.finish();

        // The counter holds the last number issued: every number up to it belongs to a
        // document already printed. When it moved since the composition read it, another desk
        // issued the number meanwhile, and composing again gives the next one.
        const bool counterPassed = counterValue(counter) >= wanted;
        const auto alreadyCounted = [&] {
            const QString when = counter == counterRead
                                     ? QString()
                                     : QStringLiteral(" междувременно, от друго работно място");
            return AppError(QStringLiteral("Номер %1 вече е издаден%2 (последният издаден номер е "
                                           "%3). Документът не е отпечатан. Следващият свободен "
                                           "номер е %4; съставете документа отново (\"Към "
                                           "фактурата\"), за да го получи.")
                                .arg(number, when, counter,
                                     nextFree(issued.firmRecNo, issued.series, counter)));
        };
        // The checks run in this order so that each refusal gets the most telling message. With
        // wanted 42 and counterRead "41", a counter that now reads "42" means another desk issued
        // the number meanwhile. With counterRead "42" the counter did not move: a recorded 42 is
        // reported with its issue date, and an unrecorded one gets the plain already-issued
        // message.
        if (counterPassed && counter != counterRead)
            throw alreadyCounted();
        if (const std::optional<Issued> before = find(issued.firmRecNo, issued.series, number))
            throw AppError(QStringLiteral("Номер %1 вече е издаден на %2. Документът не е "
                                          "отпечатан. Следващият свободен номер е %3.")
                               .arg(number, before->issueDate,
                                    nextFree(issued.firmRecNo, issued.series, counter)));
        if (counterPassed)
            throw alreadyCounted();

        // Stock is sold inside the same transaction, so a later failure puts the quantities back
        // along with everything else.
        sellStock(sales);

        // Runs after every check and the stock sale, but before any row of the record is written;
        // if it throws, the transaction rolls back.
        if (beforeCommit)
            beforeCommit();

        const QString logo = logoKey(d.logo);
        // A logo already stored under its key is kept. A document without a logo still gets the
        // empty-key row with empty bytes, since load() joins logos with an inner join.
        run(db_,
            QStringLiteral("INSERT INTO logos (key, bytes) VALUES (?, ?) ON CONFLICT DO NOTHING"),
            {logo, d.logo.isNull() ? QByteArray("") : d.logo}, recordError);
        // An invalid issue date is stored as an empty text; issue_date_text is taken from the
        // document itself.
        const QDate date = issued.issueDate;
        QSqlQuery inserted =
            run(db_,
                QStringLiteral(
                    "INSERT INTO documents (firm, firm_name, series, number, number_value, kind, "
                    "issue_date, issue_date_text, customer, net_home, vat_home, payable_home, "
                    "net_foreign, vat_foreign, payable_foreign, home_currency, foreign_currency, "
                    "cites, picture_file, pdf_file, printed_at, logo) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                    "RETURNING id"),
                {issued.firmRecNo,
                 d.text(DocumentField::SupplierName),
                 seriesName(issued.series),
                 number,
                 wanted,
                 kindName(issued.kind),
                 date.isValid() ? date.toString(Qt::ISODate) : QString(""),
                 IssuedDocumentFacts::issueDateText(d),
                 d.text(DocumentField::CustomerName),
                 d.text(DocumentField::NetHome),
                 d.text(DocumentField::VatHome),
                 d.text(DocumentField::PayableHome),
                 d.text(DocumentField::NetForeign),
                 d.text(DocumentField::VatForeign),
                 d.text(DocumentField::PayableForeign),
                 issued.homeCurrency,
                 issued.foreignCurrency,
                 IssuedDocumentFacts::citedInvoice(d),
                 issued.pictureFile,
                 issued.pdfFile,
                 issued.printedAt.toString(Qt::ISODateWithMs),
                 logo},
                recordError);
        // RETURNING gives the new row's id, which keys the document's JSON text and its chain
        // link.
        if (!inserted.next())
            throw failed(QStringLiteral("no id for the new document"));
        const qint64 id = inserted.value(0).toLongLong();
        inserted.finish();
        run(db_, QStringLiteral("INSERT INTO document_texts (id, document) VALUES (?, ?)"),
            {id, QString::fromUtf8(DocumentJson::write(d))}, recordError);
        // Linked inside the transaction, so the chain and the document commit together.
        RecordChain::linkDocument(db_, server_.has_value(), id, recordError);
        // The counter becomes the issued number, written to the firm row locked at the start.
        run(db_,
            QStringLiteral("UPDATE %1%2 SET %3 = ? WHERE rowid = ?")
                .arg(schema, quoted(table), quoted(column)),
            {number, firmRow}, firmsError);
        run(db_, QStringLiteral("COMMIT"), {}, recordError);
    } catch (...) {
        // Any failure, including a refusal above, rolls back everything written so far; then the
        // original error is passed on.
        QSqlQuery(QStringLiteral("ROLLBACK"), db_);
        throw;
    }
}

void DocumentRecord::sellStock(const QList<StockSale::Sale>& sales) {
    if (sales.isEmpty())
        return;
    const QString goodsFile = Registers::info(Registers::Id::Goods).fileName;
    // The goods table is named after the goods file's base name; in a folder it is reached through
    // the attached "goods" schema.
    const QString table = quoted(QFileInfo(goodsFile).completeBaseName());
    StockSale::sell(db_, server_ ? table : QStringLiteral("goods.") + table, server_.has_value(),
                    sales, registerFailure(goodsFile));
}

// Builds an error mapper for a register: on a server it names the table through ServerConnection,
// and in a folder it names the file.
std::function<AppError(const QString&)> DocumentRecord::registerFailure(const QString& file) const {
    return [this, file](const QString& reason) {
        if (server_)
            return ServerConnection::failure(
                *server_, QStringLiteral("таблицата \"%1\"").arg(QFileInfo(file).completeBaseName()),
                QSqlError(reason), db_);
        return AppError(QStringLiteral("Грешка в таблицата \"%1\": %2").arg(file, reason));
    };
}

IssuedDocument DocumentRecord::load(qint64 id) const {
    QSqlDatabase db = db_;
    // Joins the document's row, its JSON text and its logo; if any of the three is missing, the
    // document reads as not found.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT firm, series, number, kind, printed_at, picture_file, "
                                     "pdf_file, home_currency, foreign_currency, document, "
                                     "logos.bytes FROM documents JOIN document_texts USING (id) "
                                     "JOIN logos ON logos.key = logo WHERE id = ?"),
                      {id}, [this](const QString& reason) { return failed(reason); });
    if (!q.next())
        throw AppError(QStringLiteral("Документ %1 не е намерен в \"%2\"").arg(id).arg(place()));
    IssuedDocument issued;
    issued.firmRecNo = q.value(0).toInt();
    // Any stored series other than "proforma" reads as Invoice.
    issued.series = q.value(1).toString() == u"proforma" ? IssuedDocument::Series::Proforma
                                                         : IssuedDocument::Series::Invoice;
    issued.number = q.value(2).toString();
    issued.kind = kindNamed(q.value(3).toString());
    issued.printedAt = QDateTime::fromString(q.value(4).toString(), Qt::ISODateWithMs);
    issued.pictureFile = q.value(5).toString();
    issued.pdfFile = q.value(6).toString();
    issued.homeCurrency = q.value(7).toString();
    issued.foreignCurrency = q.value(8).toString();
    issued.document =
        DocumentJson::read(q.value(9).toString().toUtf8(), QDir::toNativeSeparators(path_));
    issued.document.logo = q.value(10).toByteArray();
    // The issue date is taken from the document itself, not from the issue_date column.
    issued.issueDate = IssuedDocumentFacts::issueDate(issued.document);
    return issued;
}

// Runs work in one write transaction and commits only if it returns. On a server, the exclusive
// lock on record_chain makes other desks' writers wait; in a file, BEGIN IMMEDIATE takes the
// file's write lock.
void DocumentRecord::write(const Work& work) {
    const RecordChain::Failed recordError = [this](const QString& reason) {
        return failed(reason);
    };
    run(db_, server_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {},
        recordError);
    try {
        if (server_)
            run(db_, QStringLiteral("LOCK TABLE record_chain IN EXCLUSIVE MODE"), {}, recordError);
        work(db_, server_.has_value(), recordError);
        run(db_, QStringLiteral("COMMIT"), {}, recordError);
    } catch (...) {
        QSqlQuery(QStringLiteral("ROLLBACK"), db_);
        throw;
    }
}

RecordChain::Verdict DocumentRecord::verifyChain() const {
    return RecordChain::verify(db_, [this](const QString& reason) { return failed(reason); });
}

void DocumentRecord::scan(const QString& sql,
                          const std::function<void(const ScanRow&)>& row) const {
    // An engine error with no text is reported as the file not being open.
    scanRows(db_, sql, row, [this](const QString& message) {
        return failed(message.isEmpty() ? QStringLiteral("файлът не е отворен") : message);
    });
}
