/*
 * Waits for each program in turn to print the line "ready", then creates the go file they all
 * watch for, returning an error text or an empty string. refusalsSaid pulls a count out of a
 * program's error output.
 */
#include "support/StartTogether.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

QString startTogether(std::initializer_list<QProcess*> programs, const QString& goFile) {
    for (QProcess* p : programs) {
        // Output can arrive in pieces, so this waits until a full line is there. Sixty seconds
        // without new output gives up and returns the program's error output.
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000))
                return QStringLiteral("not ready: ") + QString::fromUtf8(p->readAllStandardError());
        const QByteArray said = p->readLine().trimmed();
        // Only the first line counts, with surrounding whitespace and the newline trimmed away.
        if (said != "ready")
            return QStringLiteral("said \"%1\" instead of ready").arg(QString::fromUtf8(said));
    }
    QFile go(goFile);
    // The go file only has to exist: it is created empty and closed when go leaves scope.
    if (!go.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot make ") + goFile;
    return {};
}

int refusalsSaid(const QByteArray& errorOutput) {
    // MultilineOption lets ^ and $ match at every line, and the first match wins, so "x\nrefused
    // 3\n" gives 3.
    static const QRegularExpression line(QStringLiteral("^refused (\\d+)$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(errorOutput));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
