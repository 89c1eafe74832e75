/*
 * Checks that a register folder holds a usable record of issued documents. It refuses a missing
 * file, opens the record (which checks its kind, format and tables), and refuses a record in which
 * any document has no stored text. Each refusal is an AppError naming the file.
 */
#include "core/record/RecordFileCheck.h"

#include "core/record/DocumentRecord.h"
#include "core/registers/ScanRows.h"

#include <QDir>
#include <QFile>

void checkRecordFile(const QString& registerFolder) {
    const QString path = QDir(registerFolder).filePath(DocumentRecord::kFileName);
    // The file's existence is checked before opening, since opening a record makes one where there
    // is none.
    if (!QFile::exists(path))
        throw AppError(QStringLiteral("Записът на издадените документи \"%1\" липсва")
                           .arg(QDir::toNativeSeparators(path)));
    // Opening it checks its kind, its format and its tables.
    const DocumentRecord record(registerFolder);
    qint64 withoutText = 0;
    record.scan(QStringLiteral("SELECT count(*) FROM documents d WHERE NOT EXISTS "
                               "(SELECT 1 FROM document_texts t WHERE t.id = d.id)"),
                [&](const ScanRow& row) { withoutText = row.integer(0); });
    // One or more documents without a text row make the record incomplete; the message gives their
    // count.
    if (withoutText > 0)
        throw AppError(QStringLiteral("Записът на издадените документи \"%1\" е непълен: %2 "
                                      "документа са без текста си")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(withoutText));
}
