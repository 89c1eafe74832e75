#pragma once

#include <QByteArray>
#include <QMap>
#include <QSaveFile>
#include <QString>
#include <functional>

struct archive;

// A .zip archive of a backup, written and read through libarchive.
namespace BackupArchive {

// Writes an archive whole or not at all: the members go to a temporary file beside `path`,
// which replaces `path` only on commit(); a writer destroyed before that leaves nothing behind.
class Writer {
public:
    explicit Writer(const QString& path);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Adds the file `source` as the member `name`, calling `advanced` with the bytes written so
    // far of it. Returns the SHA-256 of what was stored, in lower-case hex.
    QByteArray addFile(const QString& name, const QString& source,
                       const std::function<void(qint64)>& advanced = {});
    QByteArray addBytes(const QString& name, const QByteArray& bytes);
    void commit();

private:
    [[noreturn]] void fail(const QString& reason) const;

    QString path_;
    QSaveFile file_;
    ::archive* archive_ = nullptr;
};

// Unpacks every member of `archive` into `folder`, after
// `acceptName` has agreed to its name; with `write`, only the members it names are written,
// the others read and hashed only. Returns each member's SHA-256 (lower-case hex) by name.
// Throws AppError saying why when it cannot be read, is damaged or truncated, or holds a
// member whose name is refused.
QMap<QString, QByteArray> unpack(const QString& archive, const QString& folder,
                                 const std::function<bool(const QString&)>& acceptName,
                                 const std::function<bool(const QString&)>& write = {});

}  // namespace BackupArchive
