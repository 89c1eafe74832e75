// A damaged or hostile install list: a million lines, NUL bytes, lines that lead out of the
// folder. The installation works through it, installs the sound lines and touches nothing
// outside the installation folder.

#include "install/InstallList.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>

namespace {

class BadInstallList : public ::testing::Test {
protected:
    BadInstallList() {
        put(medium() + QStringLiteral("/Quillmar2007/Quillmar2007.bin"), "program");
        put(medium() + QStringLiteral("/Quillmar2007/DB/stock.db"), "register");
        put(medium() + QStringLiteral("/Quillmar2007/a"), "a file without a dot");
        put(medium() + QStringLiteral("/outside.txt"), "from the medium");
        put(root.file(QStringLiteral("Programs/keep.txt")), "keep me");
        QDir().mkpath(root.file(QStringLiteral("elsewhere")));
        // A link inside the installation folder that leads out of it.
        QDir().mkpath(installFolder());
        QFile::link(root.file(QStringLiteral("elsewhere")),
                    installFolder() + QStringLiteral("/out"));
    }

    QString medium() const { return root.file(QStringLiteral("medium")); }
    QString installFolder() const { return root.file(QStringLiteral("Programs/Quillmar2007")); }

    static void put(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    }

    // Everything outside the installation folder, with each file's bytes.
    QMap<QString, QByteArray> outside() const {
        QMap<QString, QByteArray> state;
        QDirIterator it(root.path(),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.startsWith(installFolder() + u'/') ||
                path == medium() + QStringLiteral("/install.txt"))
                continue;
            const QFileInfo info(path);
            QFile file(path);
            state.insert(QDir(root.path()).relativeFilePath(path), info.isSymLink() ? "link"
                                                                   : info.isDir()   ? "folder"
                                                                   : file.open(QIODevice::ReadOnly)
                                                                       ? file.readAll()
                                                                       : "unreadable");
        }
        return state;
    }

    QByteArray installed(const QString& name) const {
        QFile file(installFolder() + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Installs from `list`, written as the medium's install.txt, and checks that nothing
    // outside the installation folder changed.
    void install(const QByteArray& list) {
        put(medium() + QStringLiteral("/install.txt"), list);
        const QMap<QString, QByteArray> before = outside();
        InstallList::install(InstallList::read(medium()), medium(), installFolder());
        EXPECT_EQ(outside(), before);
    }

    TempFolder root;
};

// The lines that lead out: up, absolute, through a drive, through a link that leads out.
const char* const kEscapes[] = {
    "Quillmar2007\\..\\..\\Programs\\evil.txt",
    "Quillmar2007\\DB\\..\\..\\..\\evil",
    "..\\outside.txt",
    "\\outside.txt",
    "C:\\outside.txt",
    "Quillmar2007\\out\\evil.txt",
    "Quillmar2007\\out\\made",
};

TEST_F(BadInstallList, AMillionLinesAreWorkedThroughAndOnlyTheSoundOnesInstalled) {
    QByteArray list;
    list.reserve(40 * 1000 * 1000);
    list += "Quillmar2007\\DB\r\n";
    int lines = 1;
    for (int i = 0; lines < 1000000 - 1; ++i, ++lines) {
        list += kEscapes[i % std::size(kEscapes)];
        list += i % 3 ? "\r\n" : "\n";
        if (i % 1000 == 0 && lines < 1000000 - 2) {
            list += "Quillmar2007\\DB\\stock.db\r\n";
            ++lines;
        }
    }
    list += "Quillmar2007\\Quillmar2007.bin\r\n";
    ASSERT_EQ(list.count('\n'), 1000000);

    QElapsedTimer clock;
    clock.start();
    install(list);
    // The last line of the million is reached.
    EXPECT_EQ(installed(QStringLiteral("Quillmar2007.bin")), "program");
    EXPECT_EQ(installed(QStringLiteral("DB/stock.db")), "register");
    EXPECT_FALSE(QFileInfo::exists(installFolder() + QStringLiteral("/evil.txt")));
    std::printf("a million lines installed in %lld ms\n", static_cast<long long>(clock.elapsed()));
}

// NUL bytes in a line: the operating system would end a file name at the first of them, so a
// line cut there must not reach another file or another folder than the whole line names.
TEST_F(BadInstallList, NulBytesNeitherCutAPathShortNorLeadOut) {
    static const char raw[] =
        "Quillmar2007\\DB\r\n"
        "Quillmar2007\\a\0.txt\r\n"                // would copy "a"
        "Quillmar2007\\..\0\\..\\outside.txt\r\n"  // ".." hidden behind a NUL
        "Quillmar2007\\DB\\..\0.txt\r\n"           // would name the folder above "DB"
        "Quillmar2007\0\\..\\..\\outside.txt\r\n"
        "\0\r\n"
        "Quillmar2007\\Quillmar2007.bin\0\r\n"
        "Quillmar2007\\DB\\stock.db\r\n";
    install(QByteArray(raw, sizeof raw - 1));
    EXPECT_EQ(installed(QStringLiteral("DB/stock.db")), "register");
    QStringList made = QDir(installFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    made.sort();
    EXPECT_EQ(made, (QStringList{QStringLiteral("DB"), QStringLiteral("out")}));
    EXPECT_EQ(QDir(installFolder() + QStringLiteral("/DB")).entryList(QDir::Files),
              QStringList{QStringLiteral("stock.db")});
}

}  // namespace
