/*
 * Helpers for the GUI benchmarks: they pump the Qt event loop until a window is shown and idle,
 * build a start folder of SQLite registers filled with an own firm, bank details, a customer and
 * generated goods, type articles into the line table screen and read the process's peak memory.
 * StartFolder owns two temporary folders and fills one through fillStartFolder. fillStartFolder
 * first seeds the registers with seedRegisters and only then updates and inserts rows, so the
 * tables exist before any SQL runs. Each register is opened through a scoped Connection whose name
 * is removed when it goes out of scope, before the next register is opened.
 */
#include "bench/support/BenchSupport.h"

#include "core/registers/SeedRegisters.h"
#include "gui/invoice/LineTableWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

namespace bench {

void drainEvents() {
    // Handling one batch may post the next (a layout posts a paint): idle is a pass that found
    // nothing to do. The cap only guards against a timer that never stops firing.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Each pass delivers the posted events, then asks the dispatcher for one round without
    // waiting. A round that handled nothing ends the drain. The 10000 passes are only a ceiling.
    for (int pass = 0; pass < 10000; ++pass) {
        QCoreApplication::sendPostedEvents();
        // DeferredDelete has to be named: the plain sendPostedEvents call does not deliver it, so
        // objects given to deleteLater would otherwise outlive the drain.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            return;
    }
}

void waitUntilIdle(QWidget* window) {
    // The handle is checked first because windowHandle() is null until the widget has a native
    // window; the window counts as shown only once the platform reports it exposed.
    const auto exposed = [window] {
        return window->windowHandle() && window->windowHandle()->isExposed();
    };
    // Blocking until the display server answers, never sleeping: a sleep would count as time.
    // The timer only wakes the wait so that a window that never appears ends it.
    QTimer wake;
    // Ticks every 50 ms so that WaitForMoreEvents returns at least that often, and the 10-second
    // limit is checked even when no other event arrives.
    wake.start(50);
    QElapsedTimer clock;
    clock.start();
    while (!exposed()) {
        if (clock.elapsed() > 10000)
            throw std::runtime_error("the window was never shown");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    wake.stop();
    // Draining before sync sends the paints posted on exposure. Draining after it handles whatever
    // the round trip brought back.
    drainEvents();
    // The display server has drawn what it was sent.
    QGuiApplication::sync();
    drainEvents();
}

namespace {

// A 240×100 white image with a blue rounded square and an orange circle, saved as BMP bytes in
// memory; fillStartFolder stores it as the firm's logo value.
QByteArray logoBitmap() {
    QImage logo(240, 100, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(52, 101, 164));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8, 10, 80, 80), 16, 16);
    p.setBrush(QColor(240, 170, 40));
    p.drawEllipse(QRectF(110, 25, 50, 50));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    return bytes;
}

// Opens one SQLite file under a connection name built from its path, and throws with the driver's
// message when the file cannot be opened. The destructor removes that name. The constructor's
// QSqlDatabase handle is a local, so it holds no handle past construction.
class Connection {
public:
    explicit Connection(const QString& file) : name_(QStringLiteral("bench ") + file) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
    }
    // Copying is deleted because each copy's destructor would remove the same connection name.
    ~Connection() { QSqlDatabase::removeDatabase(name_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs `sql` with `values` bound in order.
    void run(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q = prepared(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }

    // Looks the connection up by name without opening it again, because the constructor already
    // opened it. A failed prepare throws with the SQL error text. The query returned is used while
    // this Connection is alive.
    QSqlQuery prepared(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (!q.prepare(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
        return q;
    }

private:
    QString name_;
};

}  // namespace

// Throws before anything is written when either temporary folder could not be made. The
// installation folder only gets an empty DB subfolder; the start folder gets the filled registers.
StartFolder::StartFolder(int goods) {
    if (!start_.isValid() || !install_.isValid())
        throw std::runtime_error("no temporary folder");
    QDir(install_.path()).mkdir(QStringLiteral("DB"));
    fillStartFolder(start_.path(), goods);
}

QString StartFolder::registerFile(const QString& name) const {
    return QDir(start_.path()).filePath(QStringLiteral("DB/") + name);
}

void fillStartFolder(const QString& startDirectory, int goods) {
    seedRegisters(startDirectory, QStringLiteral(QM_MEDIUM_DB_DIR));
    const QDir db(QDir(startDirectory).filePath(QStringLiteral("DB")));
    {
        Connection firm(db.filePath(QStringLiteral("Firm.db")));
        // The UPDATE has no WHERE, so every row the seeding put into Firm takes the bench firm's
        // names, address, tax numbers, logo and invoice counter text.
        firm.run(
            QStringLiteral("UPDATE Firm SET \"ДОСТАВЧИК\" = ?, \"ДОСТАВЧИК (втори ред)\" = ?, "
                           "\"Адрес\" = ?, \"Адрес (втори ред)\" = ?, \"МОЛ\" = ?, "
                           "\"Resp.Person\" = ?, \"ИН по ЗДДС BG\" = ?, \"ИН\" = ?, "
                           "\"Местоиздаване\" = ?, \"Place of publishment\" = ?, \"Лого\" = ?, "
                           "\"Фактура №\" = ?"),
            {u"Квилмар ООД"_qs, u"Quillmar Ltd"_qs, u"София 1000, ул. Шипка 1"_qs,
             u"Sofia 1000, 1 Shipka St."_qs, u"Иван Петров"_qs, u"Ivan Petrov"_qs, u"123456789"_qs,
             u"123456789"_qs, u"София"_qs, u"Sofia"_qs, logoBitmap(), u"0000000041"_qs});
    }
    {
        Connection bank(db.filePath(QStringLiteral("Details.db")));
        // The inserts are positional, so the count of values must equal the columns of the seeded
        // table: three for Details here, twelve for customer below.
        bank.run(QStringLiteral("INSERT INTO Details VALUES (?, ?, ?)"),
                 {u"Банка ДСК ЕАД"_qs, u"BG80STSA93000012345678"_qs, u"STSABGSF"_qs});
    }
    {
        Connection customer(db.filePath(QStringLiteral("customer.db")));
        customer.run(
            QStringLiteral("INSERT INTO customer VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {u"Строителна къща Орел ООД"_qs, u"Orel Building House Ltd"_qs, u"987654321"_qs,
             u"BG987654321"_qs, u"Пловдив 4000, бул. Марица 15"_qs,
             u"Plovdiv 4000, 15 Maritsa Blvd."_qs, u"Мария Георгиева"_qs, u"Maria Georgieva"_qs,
             u"BG"_qs, QString(), QString(), QString()});
    }
    addGoods(startDirectory, goods);
}

void addGoods(const QString& startDirectory, int count) {
    Connection stock(QDir(startDirectory).filePath(QStringLiteral("DB/stock.db")));
    // BEGIN and COMMIT put all the inserts into one transaction, so count rows cost a single
    // commit. A failed insert throws before COMMIT is reached.
    stock.run(QStringLiteral("BEGIN"));
    const QStringList words{u"Болт"_qs,  u"гайка"_qs, u"Шайба"_qs, u"винт"_qs,
                            u"ПИРОН"_qs, u"скоба"_qs, u"Дюбел"_qs, u"тръба"_qs,
                            u"Кабел"_qs, u"лента"_qs, u"Панта"_qs, u"ключ"_qs};
    const QStringList sizes{u"М6"_qs, u"М8"_qs, u"м10"_qs, u"12"_qs, u"3/4"_qs};
    quint32 seed = 12345;
    // A 32-bit linear congruential generator with a fixed seed, wrapping modulo 2^32, so every run
    // generates the same goods: a word and a size from the lists, a batch below 1000, a stock
    // below 500 and a price below 100.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    {
        QSqlQuery insert =
            stock.prepared(QStringLiteral("INSERT INTO stock VALUES (?, ?, ?, ?, ?)"));
        for (int i = 0; i < count; ++i) {
            // The code is zero-padded to six digits: i = 42 gives P000042.
            insert.addBindValue(QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')));
            insert.addBindValue(QStringLiteral("%1 %2 поцинкован, партида %3")
                                    .arg(words[next() % words.size()], sizes[next() % sizes.size()])
                                    .arg(next() % 1000));
            insert.addBindValue(u"бр."_qs);
            insert.addBindValue(QString::number(next() % 500));
            // The price is two draws: a whole part of 0–99 and a fraction padded to two digits, so
            // draws of 7 and 5 give 7.05.
            insert.addBindValue(
                QStringLiteral("%1.%2").arg(next() % 100).arg(next() % 100, 2, 10, QChar(u'0')));
            if (!insert.exec())
                throw std::runtime_error(insert.lastError().text().toStdString());
        }
    }
    stock.run(QStringLiteral("COMMIT"));
}

// Builds the screen, then for each article fills the entry line and clicks the SpeedButton1 tool
// button. For i = 1 this gives price 10.13, quantity 2 and size М7.
void enterArticles(LineTableWindow& form1, int count) {
    form1.build();
    for (int i = 0; i < count; ++i) {
        ArticleEntry entry;
        entry.unitPrice = QStringLiteral("%1.%2").arg(3 + i * 7 % 90).arg(i * 13 % 100);
        entry.quantity = QString::number(1 + i % 4);
        entry.description = QStringLiteral("Болт М%1 поцинкован").arg(6 + i % 5);
        entry.measure = QStringLiteral("бр.");
        form1.setEntry(entry);
        form1.findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    }
}

// Reads VmHWM, the kernel's peak resident set size in kB, from /proc/self/status and divides it by
// 1024: 123456 kB gives 120.5625. Returns -1 when the file does not open or has no such line, as
// off Linux.
double peakResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

}  // namespace bench
