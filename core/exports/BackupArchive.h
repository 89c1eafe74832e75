#pragma once

#include <QByteArray>
#include <QMap>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <optional>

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

// The member `name` of `archive`, at most `limit` bytes of it; nothing when there is no such
// member. Throws AppError saying why when the archive cannot be read or the member is larger
// than `limit`.
std::optional<QByteArray> readMember(const QString& archive, const QString& name, qint64 limit);

// Unpacks every member of `archive` into `folder`. `declared` holds the size of every member
// the archive may hold, by name: the names and the sizes the archive states are compared with
// it before anything is written, and no member is read past its declared size, whatever its
// header says. A folder entry ("DB/") is passed over when `declared` names it. With `write`,
// only the members it names are written, the others read and hashed only. Returns each
// member's SHA-256 (lower-case hex) by name. Throws AppError saying why when the archive cannot
// be read, is damaged or truncated, or holds a member that is not declared, not a plain file,
// named twice, or of another size.
QMap<QString, QByteArray> unpack(const QString& archive, const QString& folder,
                                 const QMap<QString, qint64>& declared,
                                 const std::function<bool(const QString&)>& write = {});

}  // namespace BackupArchive
