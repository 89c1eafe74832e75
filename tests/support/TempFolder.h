/*
 * Declares a per-test folder whose files are addressed by name within it.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder();
    QString path() const { return dir_.path(); }
    // This only builds a path inside the folder; nothing is created.
    QString file(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    // QTemporaryDir removes the folder with its contents when destroyed.
    QTemporaryDir dir_;
};
