/*
 * Reads the retention setting from the Backups folder, writes it back in the form read() accepts,
 * and picks which dated backups survive: the recent days, plus the newest backup of each month and
 * each year in range.
 */
#include "core/exports/BackupRetention.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

const QString BackupRetention::kFileName = QStringLiteral("keep.txt");

BackupRetention BackupRetention::read(const QString& backups) {
    BackupRetention r;
    QFile file(QDir(backups).filePath(kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return r;
    // A line counts only if it starts with one to five digits, so "14 дни" gives 14, and a line of
    // words leaves that number at its default.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d{1,5})\\b"));
    int* const settings[] = {&r.days, &r.months, &r.years};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < 3 && i < lines.size(); ++i)
        if (const QRegularExpressionMatch m = leadingNumber.match(lines[i]); m.hasMatch())
            *settings[i] = m.captured(1).toInt();
    return r;
}

QByteArray BackupRetention::text() const {
    return QStringLiteral("%1 дни\n%2 месеца\n%3 години\n")
        .arg(days)
        .arg(months)
        .arg(years)
        .toUtf8();
}

QSet<QDate> BackupRetention::kept(const QList<QDate>& dates, const QDate& today) const {
    const auto monthOf = [](const QDate& d) { return d.year() * 12 + d.month() - 1; };
    QSet<QDate> keep;
    // The newest backup of each month and of each year within reach.
    QMap<int, QDate> newestOfMonth;
    QMap<int, QDate> newestOfYear;
    for (const QDate& d : dates) {
        // The comparison is strict: with days 14, a backup 13 days old is kept, and one 14 days
        // old is left to the month and year rules.
        if (d > today.addDays(-days)) {
            keep.insert(d);
            // A future date skips the month and year buckets, so it cannot push out the newest
            // real backup of its month or year.
            if (d > today)
                continue;
        }
        // monthOf counts months in one running sequence, so with months 12 the current month and
        // the 11 before it qualify, across a year boundary too.
        if (monthOf(d) > monthOf(today) - months && d > newestOfMonth.value(monthOf(d)))
            newestOfMonth.insert(monthOf(d), d);
        if (d.year() > today.year() - years && d > newestOfYear.value(d.year()))
            newestOfYear.insert(d.year(), d);
    }
    for (const QDate& d : newestOfMonth)
        keep.insert(d);
    for (const QDate& d : newestOfYear)
        keep.insert(d);
    return keep;
}
