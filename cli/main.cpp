#include "cli/ExportCommand.h"
#include "core/exports/RecordDocuments.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

// quillmar-export: the e-invoices and the sales ledger of the record of issued documents, for
// scripts and accountants; no display needed.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const ExportCommand::Result result = ExportCommand::run(
        app.arguments().mid(1), &RecordedDocuments, ExportCommand::defaultStartFolder());
    QFile out;
    if (out.open(stdout, QIODevice::WriteOnly))
        out.write(result.out);
    out.close();
    QFile err;
    if (err.open(stderr, QIODevice::WriteOnly))
        err.write(result.err.toUtf8());
    return result.status;
}
