#pragma once

#include "support/TempFolder.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// A start folder for one test: a fresh folder whose "DB" holds the medium's register files,
// with direct access to their rows beside the program's own engine.
class StartFolder {
public:
    StartFolder();

    QString path() const { return folder_.path(); }
    QString dbFolder() const;
    QString dbFile(const QString& name) const;

    // Runs one statement on a register file with the values bound in order.
    void exec(const QString& file, const QString& sql, const QVariantList& values = {}) const;
    // The rows a query gives, each as its values' texts joined with "|".
    QStringList rows(const QString& file, const QString& sql) const;

    void addCustomer(const QString& firm, const QString& id = {}, const QString& address = {});
    void addGoods(const QString& number, const QString& description, const QString& measure,
                  const QString& quantity, const QString& price);

private:
    TempFolder folder_;
};
