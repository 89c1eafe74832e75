#pragma once

#include "core/registers/StorageEngine.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Registers made before a field was added to their form get the field when they are opened:
// empty, except the country, which an earlier record had none of and which is the country its
// VAT number names, or Bulgaria, where the program's firms and most of their customers are.
namespace RegisterUpgrade {

struct AddedField {
    QString fileName;  // the register's file, "customer.db"
    QString name;
    QString declaredType;
};

// The fields added since the first form of the registers, in the order they were added.
const QList<AddedField>& addedFields();

// The country of a record made before the registers had one: the prefix of its VAT number
// ("DE123456789" is in "DE", Greece's "EL" in "GR"), "BG" for a record without a prefixed one.
QString earlierCountry(const QString& vatNumber);

// Adds the fields `columns` lacks to the register of the file `fileName`, its table
// `quotedTable`, in one transaction, and appends them to `columns`. Throws AppError.
void addMissingFields(QSqlDatabase& db, const StorageEngine& engine, const QString& fileName,
                      const QString& quotedTable, QList<StorageEngine::Column>& columns,
                      const StorageEngine::Failed& failed);

}  // namespace RegisterUpgrade
