/*
 * Brings a register made before some fields existed up to the current field list when it is
 * opened. addedFields lists each extra field with its file and declared type. addMissingFields
 * compares case-folded names with the table's columns and adds the missing ones in a single
 * transaction. For the country field it also fills every record with the country taken from that
 * record's VAT number through earlierCountry. columns is extended only after the commit.
 */
#include "core/registers/RegisterUpgrade.h"

#include "core/registers/CaseFold.h"
#include "core/registers/RegisterText.h"
#include "core/registers/SqlStatement.h"
#include "core/registers/TransactionGuard.h"

#include <QSqlQuery>

namespace {

const QString kCountry = QStringLiteral("Държава");

// The field an earlier record's country is read from, by register.
QString vatFieldOf(const QString& fileName) {
    // Only customer.db has a VAT field. For any other file the SELECT reads a literal '' instead,
    // so each record's country comes out as BG.
    if (CaseFold(fileName) == CaseFold(QStringLiteral("customer.db")))
        return QStringLiteral("ИН по ЗДДС");
    return QString();
}

bool isLatinCapital(QChar c) {
    return c >= u'A' && c <= u'Z';
}

}  // namespace

namespace RegisterUpgrade {

const QList<AddedField>& addedFields() {
    static const QList<AddedField> fields{
        {QStringLiteral("customer.db"), kCountry, QStringLiteral("VARCHAR(2)")},
        {QStringLiteral("customer.db"), QStringLiteral("Имейл"), QStringLiteral("VARCHAR(80)")},
        {QStringLiteral("customer.db"), QStringLiteral("Електронен адрес"),
         QStringLiteral("VARCHAR(60)")},
        {QStringLiteral("customer.db"), QStringLiteral("Референция"),
         QStringLiteral("VARCHAR(40)")},
        {QStringLiteral("Firm.db"), kCountry, QStringLiteral("VARCHAR(2)")},
        {QStringLiteral("Firm.db"), QStringLiteral("Имейл"), QStringLiteral("VARCHAR(80)")},
        {QStringLiteral("Firm.db"), QStringLiteral("Електронен адрес"),
         QStringLiteral("VARCHAR(60)")},
    };
    return fields;
}

QString earlierCountry(const QString& vatNumber) {
    const QString number = vatNumber.trimmed().toUpper();
    // The number is trimmed and upper-cased first. " de123 " gives "DE", and "EL999" gives "GR".
    // "12345", "DE" (too short) and a blank number all give BG.
    if (number.size() < 3 || !isLatinCapital(number[0]) || !isLatinCapital(number[1]))
        return QStringLiteral("BG");
    const QString prefix = number.left(2);
    return prefix == QStringLiteral("EL") ? QStringLiteral("GR") : prefix;
}

void addMissingFields(QSqlDatabase& db, const StorageEngine& engine, const QString& fileName,
                      const QString& quotedTable, QList<StorageEngine::Column>& columns,
                      const StorageEngine::Failed& failed) {
    // Names are compared case-folded, so a column that differs only in letter case counts as
    // present and is not added twice.
    const auto has = [&](const QString& name) {
        for (const StorageEngine::Column& c : columns)
            if (CaseFold(c.name) == CaseFold(name))
                return true;
        return false;
    };
    QList<AddedField> missing;
    for (const AddedField& f : addedFields())
        if (CaseFold(f.fileName) == CaseFold(fileName) && !has(f.name))
            missing << f;
    if (missing.isEmpty())
        return;
    using RegisterText::quoted;
    // If any statement throws, commit below is never reached and columns is left unchanged.
    TransactionGuard transaction(db, engine, failed);
    for (const AddedField& f : missing) {
        // The server keeps every register field as text and its declared type as the comment.
        runStatement(db,
                     QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                         .arg(quotedTable, quoted(f.name),
                              engine.onServer() ? QStringLiteral("text") : f.declaredType),
                     {}, failed);
        if (engine.onServer())
            runStatement(db,
                         QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3'")
                             .arg(quotedTable, quoted(f.name), f.declaredType),
                         {}, failed);
        if (f.name != kCountry)
            continue;
        const QString vatField = vatFieldOf(fileName);
        // All rows are read first and updated afterwards, so the SELECT is done before the UPDATEs
        // run on the same connection.
        QList<std::pair<qint64, QString>> rows;
        QSqlQuery q = runStatement(
            db,
            QStringLiteral("SELECT rowid, %1 FROM %2")
                .arg(vatField.isEmpty() ? QStringLiteral("''") : quoted(vatField), quotedTable),
            {}, failed);
        while (q.next())
            rows.append({q.value(0).toLongLong(), q.value(1).toString()});
        for (const auto& [rowId, vat] : rows)
            runStatement(db,
                         QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                             .arg(quotedTable, quoted(kCountry)),
                         {earlierCountry(vat), rowId}, failed);
    }
    transaction.commit();
    for (const AddedField& f : missing)
        columns << StorageEngine::Column{f.name, f.declaredType};
}

}  // namespace RegisterUpgrade
