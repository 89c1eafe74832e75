// The install list with any bytes in it, read from a medium and installed into a folder.
//
// The medium and the installation folder sit side by side in a sandbox with a third folder
// that nothing may touch; the installation folder holds a symbolic link to that folder and one
// to a file in it at the place of the program, as a user's own links might.
//
// Invariants:
// - the path rule: every target it gives lies inside the installation folder, and every source
//   inside the medium, whatever "..", "." or separators the line holds;
// - after the installation everything outside the installation folder is as it was: no file
//   or folder created, changed or removed there.

#include "core/platform/AppError.h"
#include "fuzz/FuzzCheck.h"
#include "install/InstallList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzzFail("the sandbox could not be made", path);
}

struct Sandbox {
    QTemporaryDir root;
    QString medium = root.filePath(u"medium"_s);
    QString install = root.filePath(u"install"_s);
    QString outside = root.filePath(u"outside"_s);

    Sandbox() {
        writeFile(medium + u"/Quillmar2007/Quillmar2007.txt"_s, "program");
        writeFile(medium + u"/Quillmar2007/DB/stock.db"_s, "register");
        writeFile(medium + u"/Quillmar2007/Help/MB.txt"_s, "kept");
        writeFile(medium + u"/Quillmar2007/a.b/c.d"_s, "deep");
        writeFile(outside + u"/keep.txt"_s, "not to be touched");
        writeFile(outside + u"/stock.db"_s, "not to be touched either");
        QFile::link(outside, medium + u"/Quillmar2007/out"_s);
    }

    // Everything outside the installation folder: each path with its kind and its content.
    QMap<QString, QByteArray> outsideState() const {
        QMap<QString, QByteArray> state;
        QDirIterator it(root.path(),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path == install || path.startsWith(install + u'/') ||
                path == medium + u"/install.txt"_s)
                continue;
            const QFileInfo info(path);
            QByteArray value;
            if (info.isSymLink()) {
                value = "link " + info.symLinkTarget().toUtf8();
            } else if (info.isDir()) {
                value = "folder";
            } else {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                value = "file " + file.readAll();
            }
            state.insert(path, value);
        }
        return state;
    }
};

bool within(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/');
}

void checkRule(const QString& line) {
    const std::optional<QString> target = InstallList::targetOf(line);
    if (!target)
        return;
    const QString folder = u"/installation/folder"_s;
    FUZZ_REQUIRE(within(QDir::cleanPath(folder + u'/' + *target), folder),
                 line + u" -> "_s + *target);
    QString source = line;
    source.replace(u'\\', u'/');
    const QString medium = u"/the/medium"_s;
    FUZZ_REQUIRE(within(QDir::cleanPath(medium + u'/' + source), medium), line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    static const QMap<QString, QByteArray> before = sandbox.outsideState();

    QDir(sandbox.install).removeRecursively();
    QDir().mkpath(sandbox.install);
    QFile::link(sandbox.outside, sandbox.install + u"/out"_s);
    QFile::link(sandbox.outside + u"/keep.txt"_s, sandbox.install + u"/Quillmar2007.txt"_s);
    writeFile(sandbox.medium + u"/install.txt"_s,
              QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    const QStringList lines = InstallList::read(sandbox.medium);
    for (const QString& line : lines)
        checkRule(line);
    InstallList::install(lines, sandbox.medium, sandbox.install);

    const QMap<QString, QByteArray> after = sandbox.outsideState();
    if (after != before) {
        QString changed;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                changed += it.key() + u'\n';
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!after.contains(it.key()))
                changed += it.key() + u" (gone)\n"_s;
        fuzzFail("nothing outside the installation folder changes", changed);
    }
    return 0;
}
