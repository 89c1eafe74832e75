#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct IssuedDocument;

// The command line of quillmar-export: "list", "ubl NUMBER [--proforma] [--firm N]",
// "ledger YYYY-MM", "nap YYYY-MM [--firm N]", "report TABLE YYYY [--firm N]", "verify", "owed",
// "pay NUMBER AMOUNT --date", "unpay NUMBER AMOUNT --date", "pdf NUMBER", each with
// "--folder DIR" and "-o FILE", "copy-to-server CONNECTION" and "copy-from-server CONNECTION"
// with "--folder DIR", the backup commands of BackupCommand, and "--help".
namespace ExportCommand {

// Reads the documents of the record of issued documents of a start folder: all of them, or
// those of one month ("2026-02"); throws AppError when the record is missing or cannot be read.
using RecordReader =
    std::function<QList<IssuedDocument>(const QString& startFolder, const QString& month)>;

struct Result {
    // 0 done; 1 the record or the document refused; 2 the command line wrong; 3 the record was
    // changed by another tool
    int status = 0;
    QByteArray out;  // what goes to standard output
    QString err;     // what goes to standard error
};

// Runs one command line (the arguments after the program's name). A file named with -o is
// written whole or not at all.
// `today` is what "owed", "pay" and "unpay" weigh dates against.
Result run(const QStringList& arguments, const RecordReader& read, const QString& defaultFolder,
           const QDate& today = QDate::currentDate());

QString helpText();

// The start folder when none is given: $QUILLMAR_START (made absolute against the current
// folder), else "Quillmar2007" under $XDG_DATA_HOME when that is absolute, else under
// ~/.local/share.
QString defaultStartFolder();

}  // namespace ExportCommand
