// One desk of the two-desk number test: composes documents on a start folder and issues their
// numbers with the program's own composition and number commit, over and over. A number that
// the other desk issued meanwhile is refused; the desk then composes again, as a person would.
// Prints every number it issued, one a line.
//
//   qm_number_desk <start folder> <documents>

#include "document/ComposeDocument.h"
#include "document/InvoiceRun.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "print/NumberCommit.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Nobody sits at this desk: composition asks nothing of the own firm and the bank.
class NoDialogs : public Dialogs {
public:
    void message(const QString&) override {}
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void error(const QString&) override {}
    bool question(const QString&) override { return false; }
    bool print(QPrinter&) override { return false; }
    std::optional<QString> openPicture(const QString&) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const int documents = QString::fromLocal8Bit(argv[2]).toInt();
    NoDialogs dialogs;
    InvoiceRun run(QString::fromLocal8Bit(argv[1]));
    int refused = 0;
    for (int issued = 0; issued < documents;) {
        try {
            ComposeDocument(run, QStringLiteral("14.12.2026"), dialogs);
            CommitNumber(run, {}, {});
            std::printf("%s\n", run.document().number.toLatin1().constData());
            ++issued;
        } catch (const AppError& e) {
            if (!e.message().contains(QStringLiteral("вече е издаден")) || ++refused > 100000) {
                std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
                return 1;
            }
        }
    }
    std::fflush(stdout);
    std::fprintf(stderr, "refused %d\n", refused);
    return 0;
}
