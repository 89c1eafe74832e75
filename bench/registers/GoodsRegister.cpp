/*
 * Builds the repeatable goods data and typing sequence that the register benchmarks replay, and
 * reads a grid's first screen. fill adds records to an existing stock table through its own named
 * SQLite connection inside one transaction, throwing on any failure. keystrokes yields the text
 * the search box holds after each keystroke. showFirstScreen reads every cell of at most
 * kScreenRows rows, passing each value to DoNotOptimize so the reads are kept.
 */
#include "bench/registers/GoodsRegister.h"

#include "core/registers/RegisterTableModel.h"

#include <benchmark/benchmark.h>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace goods {

namespace {

void run(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
}

}  // namespace

QStringList keystrokes() {
    const QStringList typed{QStringLiteral("болт"), QStringLiteral("ГАЙКА М8"),
                            QStringLiteral("шайба 12"), QStringLiteral("P0421"),
                            QStringLiteral("Винт'")};
    QStringList texts;
    for (const QString& t : typed) {
        // For "болт" this yields "б", "бо", "бол", "болт"; the empty string added after it is the
        // box being cleared.
        for (qsizetype n = 1; n <= t.size(); ++n)
            texts << t.left(n);
        texts << QString();
    }
    return texts;
}

void fill(const QString& stockFile, int records) {
    const QString connection = QStringLiteral("goods-fill");
    {
        // db goes out of scope at the block's end, so no handle to the connection is alive when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(stockFile);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        run(q, QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO stock VALUES (?, ?, ?, ?, ?)"));
        const QStringList words{u"Болт"_qs,  u"гайка"_qs, u"Шайба"_qs, u"винт"_qs,
                                u"ПИРОН"_qs, u"скоба"_qs, u"Дюбел"_qs, u"тръба"_qs,
                                u"Кабел"_qs, u"лента"_qs, u"Панта"_qs, u"ключ"_qs};
        const QStringList sizes{u"М6"_qs, u"М8"_qs, u"м10"_qs, u"12"_qs, u"3/4"_qs};
        // The generator's low bits repeat with short periods (the lowest two every four
        // numbers), so a choice among a few words takes its high bits: taken whole, six
        // numbers a record left half the words and every capitalised one out of the goods.
        quint32 seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // Drops the low 16 bits, leaving 0..65535 for the modulo choices below.
            return seed >> 16;
        };
        for (int i = 0; i < records; ++i) {
            // Zero-padded to six digits, so record 421 becomes "P000421" and text order follows
            // number order.
            q.addBindValue(QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("%1 %2 поцинкован, партида %3")
                               .arg(words[next() % words.size()], sizes[next() % sizes.size()])
                               .arg(next() % 1000));
            q.addBindValue(QStringLiteral("бр."));
            q.addBindValue(QString::number(next() % 500));
            // The fraction is not padded: 7 and 5 give "7.5".
            q.addBindValue(QStringLiteral("%1.%2").arg(next() % 100).arg(next() % 100));
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
        }
        run(q, QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void showFirstScreen(RegisterTableModel& model) {
    // A register with fewer rows is read whole; an empty one reads nothing.
    const int rows = std::min(model.rowCount(), kScreenRows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c)));
}

}  // namespace goods
