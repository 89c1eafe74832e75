// A desk recording payments of one invoice, 1.00 at a time, through the model's own operation,
// as a script reading bank statements would. With "on", it goes on past a refusal (more than is
// due) and writes how many payments were recorded; with "steps", it writes a line the moment
// each payment is recorded.
//
//   qm_pay_child <registers' folder> <document id> <payments> [on|steps]

#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/record/PaymentBook.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5)
        return 2;
    const QByteArray mode = argc == 5 ? QByteArray(argv[4]) : QByteArray();
    const bool goOn = mode == "on";
    const bool steps = mode == "steps";
    int recorded = 0;
    try {
        DocumentRecord record(QString::fromLocal8Bit(argv[1]));
        PaymentBook book(record);
        const int wanted = QString::fromLocal8Bit(argv[3]).toInt();
        for (int i = 0; i < wanted; ++i) {
            RecordPayments::Payment p;
            p.document = QString::fromLocal8Bit(argv[2]).toLongLong();
            p.amount = Amount::read(QStringLiteral("1"));
            p.paidOn = QDate(2026, 3, 25);
            p.way = QStringLiteral("по банка");
            try {
                book.pay(p, QDate(2026, 3, 26));
                ++recorded;
                if (steps) {
                    std::printf("%d\n", recorded);
                    std::fflush(stdout);
                }
            } catch (const AppError&) {
                if (!goOn)
                    throw;
            }
        }
        std::printf("%d\n", recorded);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
