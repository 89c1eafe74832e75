/*
 * Writes a backup as a zip archive through libarchive and reads one back, checking each member
 * against sizes the caller declares. Writer streams each member into a QSaveFile opened in its
 * constructor and hashes what it stores with Sha256. commit() closes the archive before the save
 * file replaces the target, and every failure throws AppError through fail(). Each read pass opens
 * the file afresh through openReader: readMember scans the headers for one regular member, and
 * unpack first checks the headers only, then streams the data through readData, writing the chosen
 * members under a folder and returning each member's SHA-256 by name.
 */
#include "core/exports/BackupArchive.h"

#include "core/exports/Sha256.h"
#include "core/platform/AppError.h"

#include <archive.h>
#include <archive_entry.h>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace BackupArchive {

namespace {

// Size of every read and write buffer, 65536 bytes; it is also the block size handed to
// archive_read_open_filename.
constexpr qint64 kChunk = 1 << 16;

// Falls back to a fixed text when libarchive has no error string, so a message is never built from
// a null pointer.
QString engineError(::archive* a) {
    const char* text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text).trimmed() : QStringLiteral("неизвестна грешка");
}

// The engine's own words (English) go to the log; the person reads `said`.
QString refusedBy(::archive* a, const QString& said) {
    qWarning().noquote() << QStringLiteral("libarchive: %1: %2").arg(said, engineError(a));
    return said;
}

// Paths in messages use the platform's own separators, for example backslashes on Windows.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

}  // namespace

Writer::Writer(const QString& path) : path_(path), file_(path) {
    if (!file_.open(QIODevice::WriteOnly))
        fail(file_.errorString());
    // The archive holds the firm's whole record: for its owner's eyes only.
    file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    archive_ = archive_write_new();
    // archive_write_open_fd writes through the save file's descriptor, so all that libarchive
    // emits lands in the temporary file that only commit() makes the real one. The three setup
    // steps stop at the first failure, and the message comes from libarchive once the archive
    // exists.
    if (!archive_ || archive_write_set_format_zip(archive_) != ARCHIVE_OK ||
        archive_write_open_fd(archive_, file_.handle()) != ARCHIVE_OK)
        fail(archive_ ? engineError(archive_) : QStringLiteral("няма памет"));
}

// After commit() archive_ is null, so a committed archive is not freed a second time here.
Writer::~Writer() {
    if (archive_)
        archive_write_free(archive_);
    file_.cancelWriting();
}

// Always throws, naming the target path; every failure in Writer goes through here.
void Writer::fail(const QString& reason) const {
    throw AppError(QStringLiteral("Резервното копие \"%1\" не може да бъде записано: %2")
                       .arg(shown(path_), reason));
}

// The header goes first with the size the source has when opened, then the data in kChunk pieces.
// Each piece is hashed as it is written, so the returned sum covers exactly the bytes stored, not
// a second read of the source.
QByteArray Writer::addFile(const QString& name, const QString& source,
                           const std::function<void(qint64)>& advanced) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("\"%1\" не се чете (%2)").arg(shown(source), in.errorString()));
    Entry entry(archive_entry_new(), &archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_size(entry.get(), in.size());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    // Members are stored owner read/write only, like the archive file itself.
    archive_entry_set_perm(entry.get(), 0600);
    archive_entry_set_mtime(entry.get(), QFileInfo(in).lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(archive_, entry.get()) != ARCHIVE_OK)
        fail(engineError(archive_));
    Sha256 hash;
    qint64 done = 0;
    // One buffer for the whole file: a new one for every chunk costs more than the copy.
    QByteArray buffer(kChunk, Qt::Uninitialized);
    while (!in.atEnd()) {
        const qint64 got = in.read(buffer.data(), kChunk);
        // A read of zero or less before atEnd is an error; taking it as the end would store a
        // member shorter than the size its header states.
        if (got <= 0)
            fail(QStringLiteral("\"%1\" не се чете (%2)").arg(shown(source), in.errorString()));
        const QByteArrayView chunk(buffer.constData(), got);
        if (archive_write_data(archive_, chunk.data(), size_t(chunk.size())) < 0)
            fail(engineError(archive_));
        hash.addData(chunk);
        done += chunk.size();
        // For a 200000-byte file read in full chunks, advanced sees 65536, 131072, 196608 and then
        // 200000.
        if (advanced)
            advanced(done);
    }
    return hash.hexResult();
}

// The same entry as addFile, but stamped with the current time because the bytes have no file of
// their own; the sum is taken over the whole array at once.
QByteArray Writer::addBytes(const QString& name, const QByteArray& bytes) {
    Entry entry(archive_entry_new(), &archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_size(entry.get(), bytes.size());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0600);
    archive_entry_set_mtime(entry.get(), QDateTime::currentSecsSinceEpoch(), 0);
    if (archive_write_header(archive_, entry.get()) != ARCHIVE_OK ||
        archive_write_data(archive_, bytes.constData(), size_t(bytes.size())) < 0)
        fail(engineError(archive_));
    return Sha256::hex(bytes);
}

// Order matters: archive_write_close finishes the zip, including its central directory, into the
// save file, and only then may file_.commit() put it in place of path_. Clearing archive_ keeps
// the destructor from freeing it again.
void Writer::commit() {
    if (archive_write_close(archive_) != ARCHIVE_OK)
        fail(engineError(archive_));
    archive_write_free(archive_);
    archive_ = nullptr;
    if (!file_.commit())
        fail(file_.errorString());
}

namespace {

using Reader = std::unique_ptr<::archive, decltype(&archive_read_free)>;

// Each call opens the file anew, so every pass starts at the first member; the Reader frees the
// archive on every path, including the throw.
Reader openReader(const QString& path) {
    Reader reader(archive_read_new(), &archive_read_free);
    // The central directory at the end lists every member: a truncated archive has none.
    archive_read_support_format_zip_seekable(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), kChunk) !=
        ARCHIVE_OK)
        throw AppError(refusedBy(reader.get(), QStringLiteral("не се чете като архив .zip")));
    return reader;
}

// A name libarchive cannot give as UTF-8 becomes an empty string, which callers compare like any
// other name.
QString nameOf(archive_entry* entry) {
    const char* utf8 = archive_entry_pathname_utf8(entry);
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// An archive unpacked and zipped again lists its folders too ("DB/"); they hold nothing of
// their own and are taken when `declared` names them.
bool isDeclaredFolder(archive_entry* entry, const QString& name,
                      const QMap<QString, qint64>& declared) {
    return archive_entry_filetype(entry) == AE_IFDIR && name.endsWith(u'/') &&
           declared.contains(name);
}

AppError damaged(const QString& name, ::archive* reader) {
    return AppError(refusedBy(reader, QStringLiteral("файлът \"%1\" в него е повреден").arg(name)));
}

AppError largerThanDeclared(const QString& name) {
    return AppError(
        QStringLiteral("файлът \"%1\" в него е по-голям, отколкото казва описът").arg(name));
}

// Reads the data of the current member in chunks, handing each to `take`, and refuses the
// member once it passes `limit` bytes; no more than a chunk past it is ever read.
qint64 readData(::archive* reader, const QString& name, qint64 limit,
                const std::function<void(QByteArrayView)>& take) {
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    la_ssize_t got = 0;
    while ((got = archive_read_data(reader, chunk.data(), size_t(chunk.size()))) > 0) {
        total += got;
        // The limit is checked before take, so nothing past the limit reaches the caller. With
        // limit 100000 and full chunks, the first 65536 bytes are taken, and the second chunk
        // brings total to 131072 and throws.
        if (total > limit)
            throw largerThanDeclared(name);
        take(QByteArrayView(chunk.constData(), got));
    }
    // A negative result ends the loop just as zero does; only zero is a clean end of the member.
    if (got < 0)
        throw damaged(name, reader);
    return total;
}

}  // namespace

// Returns at the first regular member with exactly `name`; a folder or other entry of that name is
// passed over, and later members are never looked at.
std::optional<QByteArray> readMember(const QString& path, const QString& name, qint64 limit) {
    Reader reader = openReader(path);
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (nameOf(entry) != name || archive_entry_filetype(entry) != AE_IFREG)
            continue;
        QByteArray bytes;
        readData(reader.get(), name, limit, [&](QByteArrayView part) { bytes += part; });
        return bytes;
    }
    // Only ARCHIVE_EOF means the whole archive was read and the member is truly absent; any other
    // status is damage, not absence.
    if (status != ARCHIVE_EOF)
        throw AppError(refusedBy(reader.get(), QStringLiteral("повреден или непълен")));
    return std::nullopt;
}

QMap<QString, QByteArray> unpack(const QString& path, const QString& folder,
                                 const QMap<QString, qint64>& declared,
                                 const std::function<bool(const QString&)>& write) {
    // Only wraps the reason; the caller is left to name the archive.
    const auto refused = [](const QString& reason) { return AppError(reason); };
    // First the members' names and the sizes their headers state, before a byte is written.
    {
        Reader reader = openReader(path);
        QStringList seen;
        archive_entry* entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
            const QString name = nameOf(entry);
            if (isDeclaredFolder(entry, name, declared))
                continue;
            // A name met a second time is refused here, before the second pass writes anything.
            if (archive_entry_filetype(entry) != AE_IFREG || seen.contains(name))
                throw refused(QStringLiteral("съдържа чужд файл \"%1\"").arg(name));
            if (!declared.contains(name))
                throw refused(QStringLiteral("файлът \"%1\" в него не е в описа").arg(name));
            // Header sizes are compared only when the header states one; the second pass holds
            // every member to its declared size through readData either way.
            if (archive_entry_size_is_set(entry) &&
                archive_entry_size(entry) != declared.value(name))
                throw refused(
                    QStringLiteral("файлът \"%1\" в него не е с размера от описа").arg(name));
            seen << name;
            // Skipping the data keeps this pass to headers alone.
            archive_read_data_skip(reader.get());
        }
        if (status != ARCHIVE_EOF)
            throw refused(refusedBy(reader.get(), QStringLiteral("повреден или непълен")));
    }
    Reader reader = openReader(path);
    QMap<QString, QByteArray> hashes;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const QString name = nameOf(entry);
        if (isDeclaredFolder(entry, name, declared))
            continue;
        // The archive is read again: it must still hold what the first pass saw.
        if (archive_entry_filetype(entry) != AE_IFREG || !declared.contains(name) ||
            hashes.contains(name))
            throw refused(QStringLiteral("съдържа чужд файл \"%1\"").arg(name));
        const QString target = QDir(folder).filePath(name);
        // With no `write`, every member is written; a member that `write` declines is still read
        // and hashed, only not stored.
        const bool written = !write || write(name);
        if (written)
            QDir().mkpath(QFileInfo(target).path());
        // Written into a folder of the caller's that nothing reads until the whole archive has
        // passed its checks; a file cut short there is never used.
        QFile out(target);
        // For a member that is not written, out stays unopened and the lambda never writes to it.
        if (written && !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw refused(QStringLiteral("\"%1\" не може да бъде записан (%2)")
                              .arg(shown(target), out.errorString()));
        Sha256 hash;
        const qint64 size =
            readData(reader.get(), name, declared.value(name), [&](QByteArrayView part) {
                hash.addData(part);
                if (written && out.write(part.data(), part.size()) != part.size())
                    throw refused(QStringLiteral("\"%1\" не може да бъде записан (%2)")
                                      .arg(shown(target), out.errorString()));
            });
        // readData refuses only what is larger than declared; this catches a shorter member, for
        // example 4000 bytes read where 5000 were declared.
        if (size != declared.value(name))
            throw refused(QStringLiteral("файлът \"%1\" в него не е с размера от описа").arg(name));
        out.close();
        // A write error that shows up only when close flushes the file is caught here.
        if (written && out.error() != QFileDevice::NoError)
            throw refused(QStringLiteral("\"%1\" не може да бъде записан (%2)")
                              .arg(shown(target), out.errorString()));
        hashes.insert(name, hash.hexResult());
    }
    // Any status other than the end of the archive means it stopped part way, so the hashes
    // gathered so far are not returned.
    if (status != ARCHIVE_EOF)
        throw refused(refusedBy(reader.get(), QStringLiteral("повреден или непълен")));
    return hashes;
}

}  // namespace BackupArchive
