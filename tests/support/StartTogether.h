#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>

class QProcess;

// For tests of two programs at once that must really meet: each program says "ready" on its
// output once it is set up and then waits for a go file; this waits until every one has said
// so and makes the file, so that they all start their work together. Returns what went wrong
// (a program that ended or said something else first), empty when all were let go.
QString startTogether(std::initializer_list<QProcess*> programs, const QString& goFile);

// The N of the line "refused N" a program wrote on its error output, how often the other
// program took a number or goods first; -1 when there is no such line.
int refusalsSaid(const QByteArray& errorOutput);
