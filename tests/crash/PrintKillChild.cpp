// The child of the print kill test (the protocol is KillZygote's). Each worker takes one of the
// first goods, composes an invoice and prints it through the program's own print step, over and
// over: the page rendered and captured, the number issued, the document recorded, its pictures
// stored and its goods sold in one transaction with the counter. It reports k after print k:
//
//   print <start folder> <prints done>

#include "KillZygote.h"
#include "Unattended.h"

#include "core/document/ComposeDocument.h"
#include "core/document/InvoiceRun.h"
#include "core/document/TakeRecord.h"
#include "core/invoice/DocumentChoices.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/Registers.h"
#include "gui/document/DocumentPage.h"
#include "gui/print/DocPrintablePage.h"
#include "gui/print/PrintStep.h"
#include "support/RecordingShell.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QSqlDatabase>

namespace {

int print(const QString& start, std::int64_t k) {
    // The quantity of the goods taken: one of each. Nothing is handed to the desktop's viewer.
    AnsweringDialogs unattended;
    Unattended::configure(unattended);
    unattended.everyAnswer = QStringLiteral("1");
    RecordingShell shell;
    InvoiceRun run(start);
    // Documents dated from 2026 on are issued in euro.
    run.table().setHomeCurrency(HomeCurrency::euro());
    run.settings().setLine(DocumentSettings::DocumentType, DocumentChoices::kInvoice);
    // Every invoice sells one of the first goods to the same customer.
    run.setField(DocumentField::CustomerName, QStringLiteral("Клиент ЕООД"));
    {
        RegisterTable goods;
        goods.open(run.registerFolder(), Registers::info(Registers::Id::Goods).fileName);
        TakeSteps::takeGoods(goods, goods.text(QStringLiteral("Описание на стока/услуга")), run,
                             unattended);
    }
    DocumentPage page(run, unattended, shell);
    DocPrintablePage printable(page);
    QPrinter printer;
    PrintStep step(printable, run, printer, unattended, shell);
    PrintStep::Context context;
    context.imageFolder = QDir(start).filePath(QStringLiteral("pictures"));
    KillZygote::report(-1);
    for (;;) {
        ++k;
        ComposeDocument(run, QStringLiteral("20.03.2026"), unattended);
        step.run(PrintStep::kOriginal, context);
        KillZygote::report(k);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("preload"));
    QSqlDatabase::removeDatabase(QStringLiteral("preload"));
    return KillZygote::serveOrders([](const QStringList& order) {
        return order.size() == 3 && order[0] == u"print" ? print(order[1], order[2].toLongLong())
                                                         : 2;
    });
}
