/*
 * Serves the record of issued documents under a start folder's "DB" folder to the exports: the
 * documents of a month, the verdict on its chain, and the two monthly sales ledgers. RecordFolder
 * runs first in each entry point, so a missing record is refused before a DocumentRecord is built
 * on it. RecordedDocuments refuses a broken chain, collects matching ids in id order, and only
 * then loads each document. The ledger functions pass a "yyyy-mm" key here and hand the documents
 * to SalesLedgerCsv or SalesLedgerTxt.
 */
#include "core/exports/RecordDocuments.h"

#include "core/exports/SalesLedger.h"
#include "core/exports/SalesLedgerFile.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/registers/ScanRows.h"
#include "core/registers/ServerSetting.h"

#include <QDir>
#include <QFileInfo>

QString RecordFolder(const QString& startFolder) {
    const QString folder = QDir(startFolder).filePath(QStringLiteral("DB"));
    const QString path = QDir(folder).filePath(DocumentRecord::kFileName);
    // A folder that ServerSetting resolves to a server is accepted without the local file.
    // Otherwise the file must already exist, because constructing a DocumentRecord on the folder
    // would create one.
    if (!ServerSetting::forRegisterFolder(folder) && !QFileInfo(path).isFile())
        throw AppError(QStringLiteral("Няма запис на издадени документи: файлът \"%1\" не "
                                      "съществува.")
                           .arg(QDir::toNativeSeparators(path)));
    return folder;
}

void requireIntactRecord(const DocumentRecord& record) {
    const RecordChain::Verdict verdict = record.verifyChain();
    if (!verdict.intact)
        throw RecordChain::Broken(RecordChain::brokenText(verdict));
}

QList<IssuedDocument> RecordedDocuments(const QString& startFolder, const QString& month) {
    const DocumentRecord record(RecordFolder(startFolder));
    requireIntactRecord(record);
    QList<qint64> ids;
    // The month is compared here rather than in the query, so no outside text reaches SQL.
    record.scan(QStringLiteral("SELECT id, issue_date FROM documents ORDER BY id"),
                [&](const ScanRow& row) {
                    // An empty month takes every document. Otherwise the trailing dash makes month
                    // "2026-02" match an issue date "2026-02-14" by prefix.
                    if (month.isEmpty() || row.text(1).startsWith(month + u'-'))
                        ids << row.integer(0);
                });
    QList<IssuedDocument> documents;
    documents.reserve(ids.size());
    // Documents are loaded only after the scan has ended, one by one in id order, so the result
    // keeps the order of the ids.
    for (qint64 id : ids)
        documents << record.load(id);
    return documents;
}

RecordChain::Verdict VerifiedRecord(const QString& startFolder, const QString& keptHead) {
    // Unlike RecordedDocuments, a broken chain is returned in the verdict rather than thrown.
    return DocumentRecord(RecordFolder(startFolder)).verifyChain(keptHead);
}

namespace {

// Pads both parts: monthKey(2026, 2) gives "2026-02", the form RecordedDocuments matches.
QString monthKey(int year, int month) {
    return QStringLiteral("%1-%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

}  // namespace

QByteArray MonthLedgerCsv(const QString& startFolder, int year, int month) {
    return SalesLedgerCsv(RecordedDocuments(startFolder, monthKey(year, month)), year, month);
}

QByteArray MonthLedgerTxt(const QString& startFolder, int year, int month, int firmRecNo) {
    return SalesLedgerTxt(RecordedDocuments(startFolder, monthKey(year, month)), year, month,
                          firmRecNo);
}
