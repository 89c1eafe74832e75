#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

// Which of the automatic backups are kept: every one of the last `days` days, the newest of
// each of the last `months` months and the newest of each of the last `years` years (the ten
// years for which invoices are kept). The setting is the file "keep.txt" in the Backups folder,
// one number a line:
//
//   14 дни
//   12 месеца
//   10 години
//
// A file of an older version holds the first number only; the others then take their default.
// A first number of 0 turns the automatic backup off.
class BackupRetention {
public:
    static const QString kFileName;  // "keep.txt"
    static constexpr int kDefaultDays = 14;
    static constexpr int kDefaultMonths = 12;
    static constexpr int kDefaultYears = 10;

    int days = kDefaultDays;
    int months = kDefaultMonths;
    int years = kDefaultYears;

    // The setting in the folder `backups`; the defaults when it is missing or unreadable, and
    // the default for each number a line does not give.
    static BackupRetention read(const QString& backups);
    // The setting as the file holds it.
    QByteArray text() const;
    bool automaticBackupOff() const { return days == 0; }

    // Of the backups dated `dates`, those kept on `today`. A date after today (a clock set
    // wrong) is always kept.
    QSet<QDate> kept(const QList<QDate>& dates, const QDate& today) const;
};
