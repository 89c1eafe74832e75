#include "print/DocumentRecord.h"

#include "registers/ScanRows.h"

#include "document/DocumentJson.h"
#include "document/DocumentNumber.h"
#include "platform/AppError.h"
#include "print/IssuedDocumentFacts.h"
#include "registers/CaseFold.h"
#include "registers/RegisterError.h"
#include "registers/Registers.h"

#include <sqlite3.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

const QString DocumentRecord::kFileName = QStringLiteral("documents.db");

namespace {

// Tells the record's files from other SQLite files: "QMID".
constexpr qint64 kApplicationId = 0x514D4944;

int recordSerial = 0;

const char* const kSchema[] = {
    "CREATE TABLE documents ("
    " id INTEGER PRIMARY KEY,"
    " firm INTEGER NOT NULL,"
    " firm_name TEXT NOT NULL,"
    " series TEXT NOT NULL CHECK (series IN ('invoice', 'proforma')),"
    " number TEXT NOT NULL,"
    " number_value INTEGER NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('invoice', 'proforma', 'credit', 'debit')),"
    " issue_date TEXT NOT NULL,"  // yyyy-MM-dd, or empty when the page's date is none
    " issue_date_text TEXT NOT NULL,"
    " customer TEXT NOT NULL,"
    " net_home TEXT NOT NULL, vat_home TEXT NOT NULL, payable_home TEXT NOT NULL,"
    " net_foreign TEXT NOT NULL, vat_foreign TEXT NOT NULL, payable_foreign TEXT NOT NULL,"
    " home_currency TEXT NOT NULL, foreign_currency TEXT NOT NULL,"
    " cites TEXT NOT NULL,"  // the invoice number a note cites, or empty
    " picture_file TEXT NOT NULL, pdf_file TEXT NOT NULL,"
    " printed_at TEXT NOT NULL,"
    " logo TEXT NOT NULL REFERENCES logos (key),"
    " UNIQUE (firm, series, number))",
    // The document itself, a few kilobytes, apart: the list reads the table above whole, and
    // its rows stay a few to a page.
    "CREATE TABLE document_texts (id INTEGER PRIMARY KEY REFERENCES documents (id),"
    " document TEXT NOT NULL)",
    "CREATE INDEX documents_cites ON documents (firm, cites)",
    // An own firm's logo is the same on most of its documents: kept once.
    "CREATE TABLE logos (key TEXT PRIMARY KEY, bytes BLOB NOT NULL)",
    // An issued document is never changed or deleted, whatever tool opens the file.
    "CREATE TRIGGER documents_never_changed BEFORE UPDATE ON documents"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never changed'); END",
    "CREATE TRIGGER documents_never_deleted BEFORE DELETE ON documents"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never deleted'); END",
    "CREATE TRIGGER document_texts_never_changed BEFORE UPDATE ON document_texts"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never changed'); END",
    "CREATE TRIGGER document_texts_never_deleted BEFORE DELETE ON document_texts"
    " BEGIN SELECT RAISE(ABORT, 'an issued document is never deleted'); END",
    "CREATE TRIGGER logos_never_changed BEFORE UPDATE ON logos"
    " BEGIN SELECT RAISE(ABORT, 'a kept logo is never changed'); END",
    "CREATE TRIGGER logos_never_deleted BEFORE DELETE ON logos"
    " BEGIN SELECT RAISE(ABORT, 'a kept logo is never deleted'); END",
};

qulonglong counterValue(const QString& text) {
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    return ok ? value : 0;
}

QString quoted(QString name) {
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString engineText(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// Runs a statement that must succeed; `what` makes the error.
QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values,
              const std::function<AppError(const QString&)>& what) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw what(engineText(q.lastError()));
    for (const QVariant& v : values)
        // A field that was never filled in is kept as empty text, not as a missing value.
        q.addBindValue(v.typeId() == QMetaType::QString && v.toString().isNull()
                           ? QVariant(QStringLiteral(""))
                           : v);
    if (!q.exec())
        throw what(engineText(q.lastError()));
    return q;
}

// The own firms' register attached to the record's connection for one issue.
class AttachedFirms {
public:
    AttachedFirms(QSqlDatabase& db, const QString& path) : db_(db) {
        if (!QFileInfo(path).isFile())
            throw AppError(
                QStringLiteral("Таблицата \"%1\" не може да бъде отворена: файлът не съществува")
                    .arg(QDir::toNativeSeparators(path)));
        const auto failed = [&](const QString& reason) {
            return AppError(QStringLiteral("Грешка в таблицата \"%1\": %2").arg(name(), reason));
        };
        run(db_, QStringLiteral("ATTACH DATABASE ? AS firms"), {path}, failed);
        attached_ = true;
        // The same engine rules as the register's own connection: a rollback journal, which
        // also makes the commit over both files atomic, synced in full.
        run(db_, QStringLiteral("PRAGMA firms.journal_mode = DELETE"), {}, failed);
        run(db_, QStringLiteral("PRAGMA firms.synchronous = FULL"), {}, failed);
    }
    ~AttachedFirms() {
        if (attached_)
            QSqlQuery(QStringLiteral("DETACH DATABASE firms"), db_);
    }
    AttachedFirms(const AttachedFirms&) = delete;
    AttachedFirms& operator=(const AttachedFirms&) = delete;

    static QString name() { return Registers::info(Registers::Id::FirmProfile).fileName; }

private:
    QSqlDatabase& db_;
    bool attached_ = false;
};

}  // namespace

DocumentRecord::DocumentRecord(const QString& registerFolder)
    : path_(QDir(registerFolder).filePath(kFileName)),
      connection_(QStringLiteral("issued-documents-%1").arg(++recordSerial)) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db_.setDatabaseName(path_);
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    try {
        if (!db_.open())
            throw failed(engineText(db_.lastError()));
        checkOrCreate();
    } catch (...) {
        db_.close();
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

AppError DocumentRecord::failed(const QString& reason) const {
    return AppError(QStringLiteral("Издадените документи във файла \"%1\" не могат да бъдат "
                                   "прочетени: %2. Файлът не е променен.")
                        .arg(QDir::toNativeSeparators(path_), reason));
}

void DocumentRecord::checkOrCreate() {
    const auto damaged = [this](const QString& reason) { return failed(reason); };
    const auto read = [&] {
        struct Header {
            qint64 application = 0;
            int format = 0;
            QStringList tables;
        } h;
        QSqlQuery a = run(db_, QStringLiteral("PRAGMA application_id"), {}, damaged);
        h.application = a.next() ? a.value(0).toLongLong() : 0;
        QSqlQuery v = run(db_, QStringLiteral("PRAGMA user_version"), {}, damaged);
        h.format = v.next() ? v.value(0).toInt() : 0;
        QSqlQuery t =
            run(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {},
                damaged);
        while (t.next())
            h.tables << t.value(0).toString();
        return h;
    };
    const auto check = [&](const auto& h) {
        if (h.application != kApplicationId)
            throw failed(QStringLiteral("файлът не е запис на издадени документи"));
        if (h.format > kFormat)
            throw failed(QStringLiteral("файлът е записан от по-нова версия на програмата (формат "
                                        "%1, тази версия познава формат %2)")
                             .arg(h.format)
                             .arg(kFormat));
        if (h.format < 1 || !h.tables.contains(QStringLiteral("documents")) ||
            !h.tables.contains(QStringLiteral("document_texts")) ||
            !h.tables.contains(QStringLiteral("logos")))
            throw failed(QStringLiteral("таблиците на записа липсват"));
    };

    auto header = read();
    if (header.application == 0 && header.format == 0 && header.tables.isEmpty()) {
        // A new record. Another program may be making it at the same moment: the write lock
        // decides, and the header is read again under it.
        run(db_, QStringLiteral("PRAGMA journal_mode = DELETE"), {}, damaged);
        run(db_, QStringLiteral("BEGIN IMMEDIATE"), {}, damaged);
        try {
            header = read();
            if (header.application == 0 && header.format == 0 && header.tables.isEmpty()) {
                for (const char* statement : kSchema)
                    run(db_, QLatin1String(statement), {}, damaged);
                run(db_, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId), {},
                    damaged);
                run(db_, QStringLiteral("PRAGMA user_version = %1").arg(kFormat), {}, damaged);
            }
            run(db_, QStringLiteral("COMMIT"), {}, damaged);
        } catch (...) {
            QSqlQuery(QStringLiteral("ROLLBACK"), db_);
            throw;
        }
        header = read();
    }
    check(header);
    run(db_, QStringLiteral("PRAGMA journal_mode = DELETE"), {}, damaged);
    run(db_, QStringLiteral("PRAGMA synchronous = FULL"), {}, damaged);
    run(db_, QStringLiteral("PRAGMA foreign_keys = ON"), {}, damaged);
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

IssuedDocument::Kind DocumentRecord::kindNamed(const QString& name) {
    if (name == u"proforma")
        return IssuedDocument::Kind::Proforma;
    if (name == u"credit")
        return IssuedDocument::Kind::CreditNote;
    if (name == u"debit")
        return IssuedDocument::Kind::DebitNote;
    return IssuedDocument::Kind::Invoice;
}

std::optional<DocumentRecord::Issued> DocumentRecord::find(int firmRecNo,
                                                           IssuedDocument::Series series,
                                                           const QString& number) const {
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

QString DocumentRecord::logoKey(const QByteArray& logo) const {
    return logo.isEmpty() ? QString()
                          : QString::fromLatin1(
                                QCryptographicHash::hash(logo, QCryptographicHash::Sha256).toHex());
}

void DocumentRecord::issue(const IssuedDocument& issued, const QString& counterField,
                           const QString& counterRead, const std::function<void()>& beforeCommit) {
    const auto recordError = [this](const QString& reason) { return failed(reason); };
    const QString firmsFile = AttachedFirms::name();
    const auto firmsError = [&](const QString& reason) {
        return AppError(QStringLiteral("Грешка в таблицата \"%1\": %2").arg(firmsFile, reason));
    };
    AttachedFirms firms(db_, QDir(QFileInfo(path_).path()).filePath(firmsFile));

    // The firm's register holds one table; should it hold more, the one named after the file.
    QStringList tables;
    QSqlQuery t = run(db_,
                      QStringLiteral("SELECT name FROM firms.sqlite_master WHERE type = 'table' "
                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                      {}, firmsError);
    while (t.next())
        tables << t.value(0).toString();
    t.finish();
    QString table = tables.size() == 1 ? tables.first() : QString();
    for (const QString& name : tables)
        if (tables.size() > 1 &&
            CaseFold(name) == CaseFold(QFileInfo(firmsFile).completeBaseName()))
            table = name;
    if (table.isEmpty())
        throw AppError(
            QStringLiteral("Файлът \"%1\" не съдържа таблица на регистър").arg(firmsFile));
    QString column;
    QSqlQuery info =
        run(db_, QStringLiteral("PRAGMA firms.table_info(%1)").arg(quoted(table)), {}, firmsError);
    while (info.next())
        if (CaseFold(info.value(1).toString()) == CaseFold(counterField))
            column = info.value(1).toString();
    info.finish();
    if (column.isEmpty())
        throw RegisterError::noField(firmsFile, counterField);

    const QString number = DocumentNumber::normalised(issued.number);
    const qulonglong wanted = number.toULongLong();
    const Document& d = issued.document;

    // The write lock of both files is taken before anything is read, so what is read is what
    // the commit replaces.
    run(db_, QStringLiteral("BEGIN IMMEDIATE"), {}, recordError);
    try {
        QSqlQuery row = run(db_,
                            QStringLiteral("SELECT rowid, %1 FROM firms.%2 ORDER BY rowid LIMIT 1 "
                                           "OFFSET ?")
                                .arg(quoted(column), quoted(table)),
                            {issued.firmRecNo - 1}, firmsError);
        if (!row.next())
            throw AppError(QStringLiteral("Собствената фирма с пореден номер %1 не е намерена в "
                                          "\"%2\". Документът не е отпечатан.")
                               .arg(issued.firmRecNo)
                               .arg(firmsFile));
        const qint64 firmRow = row.value(0).toLongLong();
        const QString counter = row.value(1).toString();
        row.finish();

        if (const std::optional<Issued> before = find(issued.firmRecNo, issued.series, number))
            throw AppError(QStringLiteral("Номер %1 вече е издаден на %2. Документът не е "
                                          "отпечатан. Следващият свободен номер е %3.")
                               .arg(number, before->issueDate,
                                    nextFree(issued.firmRecNo, issued.series, counter)));
        // The counter holds the last number issued: every number up to it belongs to a
        // document already printed.
        if (counterValue(counter) >= wanted) {
            const QString when = counter == counterRead
                                     ? QString()
                                     : QStringLiteral(" междувременно, от друго работно място");
            throw AppError(QStringLiteral("Номер %1 вече е издаден%2 (последният издаден номер е "
                                          "%3). Документът не е отпечатан. Следващият свободен "
                                          "номер е %4; съставете документа отново (\"Към "
                                          "фактурата\"), за да го получи.")
                               .arg(number, when, counter,
                                    nextFree(issued.firmRecNo, issued.series, counter)));
        }

        if (beforeCommit)
            beforeCommit();

        const QString logo = logoKey(d.logo);
        run(db_, QStringLiteral("INSERT OR IGNORE INTO logos (key, bytes) VALUES (?, ?)"),
            {logo, d.logo.isNull() ? QByteArray("") : d.logo}, recordError);
        const QDate date = issued.issueDate;
        run(db_,
            QStringLiteral(
                "INSERT INTO documents (firm, firm_name, series, number, number_value, kind, "
                "issue_date, issue_date_text, customer, net_home, vat_home, payable_home, "
                "net_foreign, vat_foreign, payable_foreign, home_currency, foreign_currency, "
                "cites, picture_file, pdf_file, printed_at, logo) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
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
        run(db_,
            QStringLiteral(
                "INSERT INTO document_texts (id, document) VALUES (last_insert_rowid(), ?)"),
            {QString::fromUtf8(DocumentJson::write(d))}, recordError);
        run(db_,
            QStringLiteral("UPDATE firms.%1 SET %2 = ? WHERE rowid = ?")
                .arg(quoted(table), quoted(column)),
            {number, firmRow}, firmsError);
        run(db_, QStringLiteral("COMMIT"), {}, recordError);
    } catch (...) {
        QSqlQuery(QStringLiteral("ROLLBACK"), db_);
        throw;
    }
}

IssuedDocument DocumentRecord::load(qint64 id) const {
    QSqlDatabase db = db_;
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT firm, series, number, kind, printed_at, picture_file, "
                                     "pdf_file, home_currency, foreign_currency, document, "
                                     "logos.bytes FROM documents JOIN document_texts USING (id) "
                                     "JOIN logos ON logos.key = logo WHERE id = ?"),
                      {id}, [this](const QString& reason) { return failed(reason); });
    if (!q.next())
        throw AppError(QStringLiteral("Документ %1 не е намерен в \"%2\"")
                           .arg(id)
                           .arg(QDir::toNativeSeparators(path_)));
    IssuedDocument issued;
    issued.firmRecNo = q.value(0).toInt();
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
    issued.issueDate = IssuedDocumentFacts::issueDate(issued.document);
    return issued;
}

QString DocumentRecord::text(sqlite3_stmt* row, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                             sqlite3_column_bytes(row, column));
}

void DocumentRecord::scan(const QString& sql, const std::function<void(sqlite3_stmt*)>& row) const {
    scanRows(db_, sql, row, [this](const QString& message) {
        return failed(message.isEmpty() ? QStringLiteral("файлът не е отворен") : message);
    });
}
