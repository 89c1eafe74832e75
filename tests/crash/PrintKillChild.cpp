// The child of the print kill test (the protocol is KillZygote's). Each worker composes a
// document and prints it through the program's own print step, over and over: the page
// rendered and captured, the number issued, the document recorded and its pictures stored in
// one transaction with the counter. It reports k after print k:
//
//   print <start folder> <prints done>

#include "KillZygote.h"
#include "Unattended.h"

#include "document/ComposeDocument.h"
#include "document/DocumentPage.h"
#include "document/InvoiceRun.h"
#include "invoice/DocumentChoices.h"
#include "platform/Shell.h"
#include "print/DocPrintablePage.h"
#include "print/PrintStep.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QSqlDatabase>

namespace {

// Nothing is handed to the desktop's viewer.
class NoShell : public Shell {
public:
    NoShell() : previous_(Shell::install(this)) {}
    ~NoShell() override { Shell::install(previous_); }
    void printFile(const QString&) override {}

private:
    Shell* previous_;
};

int print(const QString& start, std::int64_t k) {
    Unattended unattended;
    NoShell shell;
    InvoiceRun run(start);
    // Documents dated from 2026 on are issued in euro.
    run.table().setHomeCurrency(HomeCurrency::euro());
    run.settings().setLine(DocumentSettings::DocumentType, DocumentChoices::kInvoice);
    DocumentPage page(run);
    DocPrintablePage printable(page);
    QPrinter printer;
    PrintStep step(printable, run, printer);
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
