// The child of the server kill test: a desk issuing documents one after another, as its prints
// do (composed, then issued with the picture stored in the issuing transaction), on a start
// folder whose registers and record are on a server that the test crashes and restarts under it.
// A document that fails is composed again until the server is back. Each line of its log is
// flushed as it is written:
//
//   open N                the issuing transaction holds the firm's row, for number N
//   issued N              CommitNumber returned: N is issued
//   failed compose        the composition could not read the registers
//   failed commit         the issue failed before its transaction held the row
//   failed commit inside  the issue failed while its transaction held the row
//   fault <text>          a failure that did not name the server, or left the number issued
//   gave up               no document issued for a minute
//
// It stops when the file "<log>.stop" appears.
//
//   qm_server_kill_child <start folder> <log file>

#include "Unattended.h"

#include "core/document/ComposeDocument.h"
#include "core/document/InvoiceRun.h"
#include "core/invoice/DocumentChoices.h"
#include "core/platform/AppError.h"
#include "core/platform/ReplaceFile.h"
#include "core/record/NumberCommit.h"
#include "core/registers/ServerSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <chrono>
#include <cstdio>

namespace {

constexpr auto kGiveUp = std::chrono::seconds(60);
// A person tries again after a moment, not at once.
constexpr unsigned long kRetryMs = 100;

class Log {
public:
    explicit Log(const char* path) : file_(std::fopen(path, "a")) {}
    ~Log() {
        if (file_)
            std::fclose(file_);
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void write(const QString& line) {
        std::fprintf(file_, "%s\n", line.toUtf8().constData());
        std::fflush(file_);
    }

private:
    std::FILE* file_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString start = QString::fromLocal8Bit(argv[1]);
    const QString stop = QString::fromLocal8Bit(argv[2]) + QStringLiteral(".stop");
    Log log(argv[2]);
    if (!log.isOpen())
        return 2;
    try {
        const std::optional<ServerSetting> setting = ServerSetting::forStartFolder(start);
        if (!setting) {
            log.write(QStringLiteral("fault no server.txt"));
            return 4;
        }
        const QString server = setting->name();
        // A failure must say which server is gone, or the person cannot tell what to fix.
        const auto namesServer = [&](const AppError& e) {
            if (e.message().contains(server))
                return true;
            log.write(QStringLiteral("fault ") + e.message());
            return false;
        };
        const QDir pictures(QDir(start).filePath(QStringLiteral("pictures")));
        AnsweringDialogs unattended;
        Unattended::configure(unattended);
        InvoiceRun run(start);
        // Documents dated from 2026 on are issued in euro.
        run.table().setHomeCurrency(HomeCurrency::euro());
        run.settings().setLine(DocumentSettings::DocumentType, DocumentChoices::kInvoice);
        auto lastIssue = std::chrono::steady_clock::now();
        while (!QFile::exists(stop)) {
            if (std::chrono::steady_clock::now() - lastIssue > kGiveUp) {
                log.write(QStringLiteral("gave up"));
                return 3;
            }
            try {
                ComposeDocument(run, QStringLiteral("20.03.2026"), unattended);
            } catch (const AppError& e) {
                if (!namesServer(e))
                    return 4;
                log.write(QStringLiteral("failed compose"));
                QThread::msleep(kRetryMs);
                continue;
            }
            const QString number = run.document().number;
            const QString name = QStringLiteral("EInvFirm1_%1_").arg(number);
            bool inside = false;
            try {
                CommitNumber(run, name + QStringLiteral(".bmp"), name + QStringLiteral(".pdf"),
                             unattended, [&] {
                                 inside = true;
                                 log.write(QStringLiteral("open %1").arg(number.toLongLong()));
                                 replaceFile(pictures.filePath(name + QStringLiteral(".bmp")),
                                             number.toUtf8());
                             });
            } catch (const AppError& e) {
                if (!namesServer(e))
                    return 4;
                if (run.numberIssued()) {
                    log.write(QStringLiteral("fault number %1 taken as issued: %2")
                                  .arg(number, e.message()));
                    return 4;
                }
                log.write(inside ? QStringLiteral("failed commit inside")
                                 : QStringLiteral("failed commit"));
                QThread::msleep(kRetryMs);
                continue;
            }
            log.write(QStringLiteral("issued %1").arg(number.toLongLong()));
            lastIssue = std::chrono::steady_clock::now();
        }
    } catch (const std::exception& e) {
        log.write(QStringLiteral("fault ") + QString::fromUtf8(e.what()));
        return 5;
    }
    return 0;
}
