// One of two programs issuing documents on one start folder at the same time: composes a
// document and commits it through the model's own operations, again and again, until it has
// issued the number of documents it was asked for. A number the other program issued meanwhile
// is refused by the commit ("вече е издаден"); the document is then composed again, as a person
// would. Any other refusal ends the child: two programs at once must meet no other error. Says
// "ready" once it is set up and waits for the go file, so that both start issuing
// together; then writes each number it issued on a line of its own, and at the end how often
// it was refused ("refused N") on the error output.
//
//   qm_issue_race_child <start folder> <documents> <go file>

#include "Unattended.h"

#include "core/document/ComposeDocument.h"
#include "core/document/InvoiceRun.h"
#include "core/invoice/DocumentChoices.h"
#include "core/platform/AppError.h"
#include "core/platform/ReplaceFile.h"
#include "core/record/NumberCommit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString start = QString::fromLocal8Bit(argv[1]);
    const int wanted = QString::fromLocal8Bit(argv[2]).toInt();
    const QDir pictures(QDir(start).filePath(QStringLiteral("pictures")));
    AnsweringDialogs unattended;
    Unattended::configure(unattended);
    InvoiceRun run(start);
    // Documents dated from 2026 on are issued in euro.
    run.table().setHomeCurrency(HomeCurrency::euro());
    run.settings().setLine(DocumentSettings::DocumentType, DocumentChoices::kInvoice);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!QFileInfo::exists(QString::fromLocal8Bit(argv[3])))
        QThread::usleep(200);
    int issued = 0;
    int refused = 0;
    while (issued < wanted) {
        try {
            ComposeDocument(run, QStringLiteral("20.03.2026"), unattended);
            const QString name = QStringLiteral("EInvFirm1_%1_").arg(run.document().number);
            CommitNumber(run, name + QStringLiteral(".bmp"), name + QStringLiteral(".pdf"),
                         unattended, [&] {
                             replaceFile(pictures.filePath(name + QStringLiteral(".bmp")),
                                         run.document().number.toUtf8());
                         });
            std::printf("%s\n", run.document().number.toUtf8().constData());
            ++issued;
        } catch (const AppError& e) {
            // Issued meanwhile by the other program: composed again.
            if (!e.message().contains(QStringLiteral("вече е издаден")) ||
                ++refused > 100 * wanted) {
                std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
                return 3;
            }
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "refused %d\n", refused);
    return 0;
}
