/*
 * Keeps the append-only record of issued documents over one connection opened by a storage engine
 * chosen from the registers' folder. The constructor opens or makes the file and lets the engine's
 * dialect check or create its tables. issue() attaches the own firms' register (and the goods'
 * when an invoice sells stock), reads and locks the firm's counter, refuses a used number, stores
 * the document, links it into the hash chain and moves the counter, all in one transaction.
 * load(), find(), nextFree() and scan() read back; write() runs other writes under the chain's
 * lock.
 */
#include "core/record/DocumentRecord.h"

#include "core/document/DocumentJson.h"
#include "core/document/DocumentNumber.h"
#include "core/platform/AppError.h"
#include "core/record/IssueRefusal.h"
#include "core/record/IssuedDocumentFacts.h"
#include "core/record/RecordDialect.h"
#include "core/record/RecordSql.h"
#include "core/record/ServerRecordDialect.h"
#include "core/record/StockSale.h"
#include "core/registers/CaseFold.h"
#include "core/registers/RegisterError.h"
#include "core/registers/Registers.h"
#include "core/registers/ScanRows.h"
#include "core/registers/SqlStatement.h"
#include "core/registers/TransactionGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

const QString DocumentRecord::kFileName = QStringLiteral("documents.db");

using RecordSql::quoted;
using RecordSql::run;

namespace {

// Parses a counter's text as an unsigned number after trimming, so " 0000000041" gives 41; text
// that does not parse gives 0, as if nothing had been issued.
qulonglong counterValue(const QString& text) {
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    return ok ? value : 0;
}

// Numbers the connections, so each record opened in this process gets its own Qt connection name.
int recordSerial = 0;

// A register attached to the record's connection for one issue, under `alias`: the own firms'
// ("firms"), and the goods' ("goods") when an invoice sells from the stock. On the server the
// registers are tables of the record's database already.
class AttachedRegister {
public:
    // Attaches the register file of `id` from `folder` as the object is made; the returned schema
    // is what statements qualify the register's tables with.
    AttachedRegister(const StorageEngine& engine, QSqlDatabase& db, const QString& folder,
                     Registers::Id id, const QString& alias)
        : engine_(engine),
          db_(db),
          alias_(alias),
          schema_(engine.attach(db, QDir(folder).filePath(Registers::info(id).fileName), alias)) {}
    // Detaches on destruction, so a register stays attached exactly as long as the object lives,
    // also when an issue throws.
    ~AttachedRegister() { engine_.detach(db_, alias_); }
    AttachedRegister(const AttachedRegister&) = delete;
    AttachedRegister& operator=(const AttachedRegister&) = delete;

    const QString& schema() const { return schema_; }

private:
    const StorageEngine& engine_;
    QSqlDatabase& db_;
    QString alias_;
    QString schema_;
};

}  // namespace

DocumentRecord::DocumentRecord(const QString& registerFolder)
    : path_(QDir(registerFolder).filePath(kFileName)),
      engine_(StorageEngine::forFolder(registerFolder)),
      connection_(QStringLiteral("issued-documents-%1").arg(++recordSerial)) {
    // Tested before the open, which makes the file on first use; only a file made now gets
    // madeNew().
    const bool made = !QFileInfo::exists(path_);
    const StorageEngine::Failed damaged = recordFailure();
    db_ = engine_->open(connection_, path_, true, damaged);
    // A throwing constructor runs no destructor, so the connection is closed here before the error
    // goes on.
    try {
        const std::unique_ptr<RecordDialect> dialect = RecordDialect::of(*engine_);
        dialect->checkOrCreate(db_, damaged);
        if (made)
            dialect->madeNew(path_);
    } catch (...) {
        StorageEngine::close(db_);
        throw;
    }
}

DocumentRecord::~DocumentRecord() {
    StorageEngine::close(db_);
}

QString DocumentRecord::place() const {
    return engine_->place(path_);
}

// The engine builds the error; the fallback it is handed names the record's file and says it was
// left unchanged.
AppError DocumentRecord::failed(const QString& reason) const {
    return engine_->failure(
        db_, QStringLiteral("издадените документи"), QSqlError(reason), [this](const QString& r) {
            return AppError(QStringLiteral("Издадените документи във файла \"%1\" не могат да "
                                           "бъдат прочетени: %2. Файлът не е променен.")
                                .arg(QDir::toNativeSeparators(path_), r));
        });
}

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

// Any word it does not know reads as Invoice, matching kindName(), where Invoice is the word after
// the switch.
IssuedDocument::Kind DocumentRecord::kindNamed(const QString& name) {
    if (name == u"proforma")
        return IssuedDocument::Kind::Proforma;
    if (name == u"credit")
        return IssuedDocument::Kind::CreditNote;
    if (name == u"debit")
        return IssuedDocument::Kind::DebitNote;
    return IssuedDocument::Kind::Invoice;
}

QString DocumentRecord::kindText(IssuedDocument::Kind kind) {
    switch (kind) {
        case IssuedDocument::Kind::Proforma:
            return QStringLiteral("проформа");
        case IssuedDocument::Kind::CreditNote:
            return QStringLiteral("кредитно известие");
        case IssuedDocument::Kind::DebitNote:
            return QStringLiteral("дебитно известие");
        case IssuedDocument::Kind::Invoice:
            break;
    }
    return QStringLiteral("фактура");
}

// Looks the number up by the record's key of firm, series word and number; no row gives nullopt.
std::optional<DocumentRecord::Issued> DocumentRecord::find(int firmRecNo,
                                                           IssuedDocument::Series series,
                                                           const QString& number) const {
    // A copy of the handle on the same connection, since run() takes a non-const reference and
    // this method is const.
    QSqlDatabase db = db_;
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT id, issue_date_text, printed_at FROM documents "
                                     "WHERE firm = ? AND series = ? AND number = ?"),
                      {firmRecNo, seriesName(series), number}, recordFailure());
    if (!q.next())
        return std::nullopt;
    return Issued{q.value(0).toLongLong(), q.value(1).toString(),
                  QDateTime::fromString(q.value(2).toString(), Qt::ISODate)};
}

QString DocumentRecord::nextFree(int firmRecNo, IssuedDocument::Series series,
                                 const QString& counter) const {
    // Starts just after the counter and walks the recorded numbers upward while they follow one by
    // one: counter "41" with 42, 43 and 45 recorded gives 44; a gap right after the counter is
    // returned at once.
    qulonglong next = counterValue(counter) + 1;
    QSqlDatabase db = db_;
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT number_value FROM documents WHERE firm = ? AND "
                                     "series = ? AND number_value >= ? ORDER BY number_value"),
                      {firmRecNo, seriesName(series), next}, recordFailure());
    while (q.next() && q.value(0).toULongLong() == next)
        ++next;
    return DocumentNumber::padded(QString::number(next));
}

// The key is the hex SHA-256 of the logo's bytes, so identical logos share one row of logos; no
// logo gives the empty key.
QString DocumentRecord::logoKey(const QByteArray& logo) const {
    return logo.isEmpty() ? QString()
                          : QString::fromLatin1(
                                QCryptographicHash::hash(logo, QCryptographicHash::Sha256).toHex());
}

void DocumentRecord::issue(const IssuedDocument& issued, const QString& counterField,
                           const QString& counterRead, const std::function<void()>& beforeCommit) {
    // prepareWriting() may run a transaction of its own, so it comes before this issue's
    // transaction is opened.
    prepareWriting();
    const StorageEngine::Failed recordError = recordFailure();
    const QString folder = QFileInfo(path_).path();
    // Only an invoice takes goods from stock; for a proforma or a note the goods register is not
    // attached at all.
    const QList<StockSale::Sale> sales = issued.kind == IssuedDocument::Kind::Invoice
                                             ? StockSale::of(issued.document)
                                             : QList<StockSale::Sale>();
    // Declared before the transaction guard below, so the guard is destroyed first and the
    // transaction has ended before the registers are detached.
    const AttachedRegister firms(*engine_, db_, folder, Registers::Id::FirmProfile,
                                 QStringLiteral("firms"));
    std::optional<AttachedRegister> goods;
    if (!sales.isEmpty())
        goods.emplace(*engine_, db_, folder, Registers::Id::Goods, QStringLiteral("goods"));
    // The counter's column is found in the firms' table before the transaction; the firm's row
    // itself is read inside it.
    FirmCounter firm =
        findFirmCounter(firms.schema(), counterField,
                        registerFailure(Registers::info(Registers::Id::FirmProfile).fileName));
    // The normalised number is what is checked, stored and written into the counter.
    const QString number = DocumentNumber::normalised(issued.number);

    // The write lock of the files is taken before anything is read, so what is read is what
    // the commit replaces. On the server the firm's row is locked as it is read: another desk
    // issuing for the same firm waits until this issue is committed, and then reads the new
    // counter.
    TransactionGuard transaction(db_, *engine_, recordError);
    readCounter(firm, issued.firmRecNo);
    refuseIssuedNumber(issued, number, firm.value, counterRead);
    if (goods)
        sellStock(goods->schema(), sales);
    // Runs after every refusal, so pictures are stored only for a number that passed, and before
    // the insert, so a throw from it leaves the guard uncommitted and nothing stored.
    if (beforeCommit)
        beforeCommit();
    const qint64 id = insertDocument(issued, number);
    // The new document joins the hash chain in the same transaction, so a record row is never
    // committed without its link.
    RecordChain::linkDocument(db_, *engine_, id, recordError);
    // The counter moves last, to the number just stored, so the next issue's check sees it.
    writeCounter(firm, number);
    transaction.commit();
}

void DocumentRecord::readCounter(FirmCounter& firm, int firmRecNo) const {
    const QString firmsFile = Registers::info(Registers::Id::FirmProfile).fileName;
    QSqlDatabase db = db_;
    QSqlQuery row =
        run(db,
            QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid LIMIT 1 OFFSET ?%3")
                .arg(quoted(firm.column), StorageEngine::qualified(firm.schema, quoted(firm.table)),
                     engine_->lockRowClause()),
            {firmRecNo - 1}, registerFailure(firmsFile));
    // A record number past the last firm finds no row and refuses the issue.
    if (!row.next())
        throw IssueRefusal(QStringLiteral("Собствената фирма с пореден номер %1 не е намерена в "
                                          "\"%2\". Документът не е отпечатан.")
                               .arg(firmRecNo)
                               .arg(firmsFile));
    firm.row = row.value(0).toLongLong();
    firm.value = row.value(1).toString();
}

void DocumentRecord::refuseIssuedNumber(const IssuedDocument& issued, const QString& number,
                                        const QString& counter, const QString& counterRead) const {
    // The counter holds the last number issued: every number up to it belongs to a document
    // already printed. When it moved since the composition read it, another desk issued the
    // number meanwhile, and composing again gives the next one.
    const bool counterPassed = counterValue(counter) >= number.toULongLong();
    // The "meanwhile" words appear only when the counter differs from what the composition read;
    // the next free number is counted from the current counter.
    const auto alreadyCounted = [&] {
        const QString when = counter == counterRead
                                 ? QString()
                                 : QStringLiteral(" междувременно, от друго работно място");
        return IssueRefusal(
            QStringLiteral("Номер %1 вече е издаден%2 (последният издаден номер е "
                           "%3). Документът не е отпечатан. Следващият свободен "
                           "номер е %4; съставете документа отново (\"Към "
                           "фактурата\"), за да го получи.")
                .arg(number, when, counter, nextFree(issued.firmRecNo, issued.series, counter)));
    };
    // Checked before the record lookup, so a number another desk has just taken is reported as
    // that, though the record holds it too.
    if (counterPassed && counter != counterRead)
        throw alreadyCounted();
    if (const std::optional<Issued> before = find(issued.firmRecNo, issued.series, number))
        throw IssueRefusal(QStringLiteral("Номер %1 вече е издаден на %2. Документът не е "
                                          "отпечатан. Следващият свободен номер е %3.")
                               .arg(number, before->issueDate,
                                    nextFree(issued.firmRecNo, issued.series, counter)));
    // The counter passed the number and did not move since it was read, yet the record lacks it:
    // the number still counts as used.
    if (counterPassed)
        throw alreadyCounted();
}

qint64 DocumentRecord::insertDocument(const IssuedDocument& issued, const QString& number) {
    const StorageEngine::Failed recordError = recordFailure();
    const Document& d = issued.document;
    const QString logo = logoKey(d.logo);
    // The logo row goes in first: documents.logo references logos and load() joins on it; a logo
    // kept already is left as it is.
    run(db_, QStringLiteral("INSERT INTO logos (key, bytes) VALUES (?, ?) ON CONFLICT DO NOTHING"),
        {logo, d.logo.isNull() ? QByteArray("") : d.logo}, recordError);
    const QDate date = issued.issueDate;
    // number_value holds the number as an integer for nextFree()'s ordered walk; an invalid issue
    // date is stored as empty text.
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
             number.toULongLong(),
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
    // The RETURNING insert yields the new id as one row; none is reported as a failure of the
    // record.
    if (!inserted.next())
        throw failed(QStringLiteral("no id for the new document"));
    const qint64 id = inserted.value(0).toLongLong();
    // Finishes the insert's statement before the next one runs on the same connection.
    inserted.finish();
    // The whole document, as JSON, goes into its own table under the same id, which load() joins
    // back.
    run(db_, QStringLiteral("INSERT INTO document_texts (id, document) VALUES (?, ?)"),
        {id, QString::fromUtf8(DocumentJson::write(d))}, recordError);
    return id;
}

// Writes by the rowid readCounter() read under lock, so the row updated is the row that was read.
void DocumentRecord::writeCounter(const FirmCounter& firm, const QString& number) {
    run(db_,
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
            .arg(StorageEngine::qualified(firm.schema, quoted(firm.table)), quoted(firm.column)),
        {number, firm.row}, registerFailure(Registers::info(Registers::Id::FirmProfile).fileName));
}

void DocumentRecord::sellStock(const QString& schema, const QList<StockSale::Sale>& sales) {
    const QString goodsFile = Registers::info(Registers::Id::Goods).fileName;
    // The goods table is named after the register file's base name and qualified with the schema
    // it was attached under.
    const QString table = quoted(QFileInfo(goodsFile).completeBaseName());
    StockSale::sell(db_, StorageEngine::qualified(schema, table), *engine_, sales,
                    registerFailure(goodsFile));
}

StorageEngine::Failed DocumentRecord::recordFailure() const {
    // Binds this record, so statements report their errors through failed().
    return [this](const QString& reason) { return failed(reason); };
}

StorageEngine::Failed DocumentRecord::registerFailure(const QString& file) const {
    // Reports a register's error through the engine, naming the register file rather than the
    // record.
    return [this, file](const QString& reason) {
        return engine_->tableFailure(db_, file, QString(), QSqlError(reason));
    };
}

IssuedDocument DocumentRecord::load(qint64 id) const {
    QSqlDatabase db = db_;
    // The inner joins need the text and logo rows that insertDocument() stores with every
    // document.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT firm, series, number, kind, printed_at, picture_file, "
                                     "pdf_file, home_currency, foreign_currency, document, "
                                     "logos.bytes FROM documents JOIN document_texts USING (id) "
                                     "JOIN logos ON logos.key = logo WHERE id = ?"),
                      {id}, recordFailure());
    if (!q.next())
        throw AppError(QStringLiteral("Документ %1 не е намерен в \"%2\"").arg(id).arg(place()));
    IssuedDocument issued;
    issued.firmRecNo = q.value(0).toInt();
    // Any series word other than "proforma" reads as Invoice.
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
    // The stored logo bytes replace whatever the JSON gave, and the issue date is derived again
    // from the document.
    issued.document.logo = q.value(10).toByteArray();
    issued.issueDate = IssuedDocumentFacts::issueDate(issued.document);
    return issued;
}

void DocumentRecord::prepareWriting() {
    RecordDialect::of(*engine_)->beforeWriting(db_, recordFailure());
}

void DocumentRecord::write(const Work& work) {
    prepareWriting();
    const StorageEngine::Failed recordError = recordFailure();
    TransactionGuard transaction(db_, *engine_, recordError);
    // Locked once the transaction is open, so concurrent writers append their chain links one
    // after another.
    engine_->lockTable(db_, QStringLiteral("record_chain"), recordError);
    work(db_, *engine_, recordError);
    transaction.commit();
}

RecordChain::Verdict DocumentRecord::verifyChain(const QString& keptHead) const {
    return RecordChain::verify(db_, recordFailure(), keptHead);
}

void DocumentRecord::scan(const QString& sql,
                          const std::function<void(const ScanRow&)>& row) const {
    // Engine errors met while stepping become the record's AppError with the engine's text.
    engine_->scan(db_, sql, row,
                  [this](const QSqlError& error) { return failed(engineText(error)); });
}

void DocumentRecord::createOnServer(QSqlDatabase& db, const StorageEngine& engine) {
    ServerRecordDialect(engine).create(db);
}

DocumentRecord::FirmCounter DocumentRecord::findFirmCounter(
    const QString& schema, const QString& counterField, const StorageEngine::Failed& failed) const {
    QSqlDatabase db = db_;
    const QString firmsFile = Registers::info(Registers::Id::FirmProfile).fileName;
    FirmCounter found;
    found.schema = schema;
    found.table = engine_->registerTable(db, schema, firmsFile, firmsFile, failed);
    // Letter case is ignored; if several columns match, the last one the engine lists is kept.
    for (const StorageEngine::Column& column :
         engine_->columns(db, schema, quoted(found.table), failed))
        if (CaseFold(column.name) == CaseFold(counterField))
            found.column = column.name;
    // No matching column is a register error naming the file and the field.
    if (found.column.isEmpty())
        throw RegisterError::noField(firmsFile, counterField);
    return found;
}
