/*
 * Tests the parts of InstallList one by one. kindOf sorts a list line into folder, kept file or
 * replaced file. targetOf maps a line to a path below the installation folder, or refuses it. read
 * loads install.txt from a medium, and install applies the lines in order and returns its
 * refusals. The Installation fixture gives each test a fresh medium and a root in which neither
 * the installation folder nor its parent exists yet. The put, contents and tree helpers build the
 * medium and inspect the result.
 */
#include "core/platform/AppError.h"
#include "install/InstallList.h"
#include "support/FileMode.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

using Kind = InstallList::Kind;

// Makes missing parent folders first. An ASSERT_TRUE failure returns only from this helper, not
// from the test.
void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// An unopenable file reads as "<missing>", so comparisons show a readable value.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry below `folder`, folders marked with a trailing "/", sorted.
QStringList tree(const QString& folder) {
    QStringList entries;
    // Hidden and System entries are listed as well. Without FollowSymlinks the iterator does not
    // descend into a linked folder, but isDir is true for a link to a folder, so such a link shows
    // with a trailing "/" and nothing below it.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QDir(folder).relativeFilePath(info.filePath()) + (info.isDir() ? "/" : "");
    }
    // Sorting makes the list independent of iteration order.
    entries.sort();
    return entries;
}

// In these cases, a line without a dot is a folder. A line with a dot is kept when it holds
// lower-case "db" anywhere or lies under MBank, and is replaced otherwise. Only the text matters,
// never the medium.
TEST(InstallListKind, ComesFromTheLineTextAloneCaseSensitively) {
    const struct {
        const char16_t* line;
        Kind kind;
    } cases[] = {
        {u"", Kind::Folder},
        {u"Quillmar2007\\DB", Kind::Folder},
        {u"Quillmar2007\\readme", Kind::Folder},  // a file name without a dot
        {u"Quillmar2007\\DB\\customer.db", Kind::KeptFile},
        {u"Quillmar2007\\db\\notes.txt", Kind::KeptFile},      // "db" only in a folder name
        {u"Quillmar2007\\DB\\notes.txt", Kind::ReplacedFile},  // upper-case "DB" does not count
        {u"Quillmar2007\\DB\\Firm.DB", Kind::ReplacedFile},
        {u"Quillmar2007\\MBank\\rates.txt", Kind::KeptFile},
        {u"Quillmar2007\\help.mb", Kind::ReplacedFile},
        {u"Quillmar2007\\Quillmar2007.bin", Kind::ReplacedFile},
        {u"Quillmar2007\\v1.2", Kind::ReplacedFile},  // a folder name with a dot
        {u"Quillmar2007\\Фактура.txt", Kind::ReplacedFile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallList::kindOf(QString::fromUtf16(c.line)), c.kind)
            << QString::fromUtf16(c.line).toStdString();
}

// Everything up to and including the first backslash is dropped, and the remaining backslashes
// become "/". An empty line maps to an empty path, meaning the folder itself. Refused, as nullopt:
// a whole ".." part with either separator, a leading separator, a UNC path, and a drive colon in
// any part. "a..b.txt" passes because only a whole ".." part counts.
TEST(InstallListTarget, DropsTheFirstPartAndRefusesPathsThatLeaveTheFolder) {
    const struct {
        const char16_t* line;
        std::optional<QString> target;
    } cases[] = {
        {u"Quillmar2007\\DB\\customer.db", QStringLiteral("DB/customer.db")},
        {u"Quillmar2007\\DB", QStringLiteral("DB")},
        {u"top.txt", QStringLiteral("top.txt")},  // no "\": the whole line
        {u"", QString()},
        {u"Quillmar2007\\ a b \\c.txt ", QStringLiteral(" a b /c.txt ")},  // nothing trimmed
        {u"Quillmar2007\\a..b.txt", QStringLiteral("a..b.txt")},
        {u"Quillmar2007\\..\\evil.txt", std::nullopt},
        {u"..\\evil.txt", std::nullopt},
        {u"Quillmar2007\\DB\\..\\..\\evil.txt", std::nullopt},
        {u"Quillmar2007\\a/../../evil.txt", std::nullopt},
        {u"Quillmar2007\\..", std::nullopt},
        {u"\\evil.txt", std::nullopt},
        {u"/etc/evil.txt", std::nullopt},
        {u"\\\\server\\share\\evil.txt", std::nullopt},
        {u"C:\\Windows\\evil.txt", std::nullopt},
        {u"Quillmar2007\\C:\\evil.txt", std::nullopt},
        {u"Quillmar2007\\c:evil.txt", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallList::targetOf(QString::fromUtf16(c.line)), c.target)
            << QString::fromUtf16(c.line).toStdString();
}

// Trace: the bytes split at CR LF, at LF, at the CR before LF, and at the lone CR. That gives the
// decoded name, " line two ", "", "  " and "last". The final line is kept without an end, and
// nothing is trimmed.
TEST(InstallListRead, TakesWindows1251LinesWithAnyEndUntrimmed) {
    TempFolder medium;
    // "Фактури" in Windows-1251, then LF, CR LF and CR line ends, and a last line without one.
    medium.write("install.txt",
                 "Quillmar2007\\\xD4\xE0\xEA\xF2\xF3\xF0\xE8\r\n line two \n\r\n  \rlast");
    EXPECT_EQ(
        InstallList::read(medium.path()),
        (QStringList{QStringLiteral("Quillmar2007\\Фактури"), " line two ", "", "  ", "last"}));
}

// Both a missing list and a folder named install.txt must throw AppError naming the list's path.
// ADD_FAILURE marks a case where nothing was thrown.
TEST(InstallListRead, AListThatCannotBeOpenedIsAnError) {
    TempFolder missing;
    TempFolder folderInstead;
    QDir(folderInstead.path()).mkdir("install.txt");
    for (const TempFolder* medium : {&missing, &folderInstead}) {
        try {
            InstallList::read(medium->path());
            ADD_FAILURE() << "no error for " << medium->path().toStdString();
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(medium->file("install.txt"))) << e.what();
        }
    }
}

class Installation : public ::testing::Test {
protected:
    // The installation folder's parent does not exist yet: the installation makes both.
    QString folder() const { return root.file("Programs/Quillmar2007"); }
    QString onMedium(const QString& path) const { return medium.file(path); }
    QString installed(const QString& path) const { return folder() + "/" + path; }
    // Ignores the refusals that install returns; the tests that need them call
    // InstallList::install directly.
    void install(const QStringList& lines) const {
        InstallList::install(lines, medium.path(), folder());
    }

    TempFolder medium;
    TempFolder root;
};

TEST_F(Installation, HandlesEachLineByItsKindInFileOrder) {
    put(onMedium("Quillmar2007/DB/customer.db"), "table");
    put(onMedium("Quillmar2007/Quillmar2007.bin"), "program");
    put(onMedium("Quillmar2007/Docs/guide.txt"), "guide");
    put(onMedium("Quillmar2007/Docs/manual.txt"), "manual");
    put(onMedium("Quillmar2007/readme"), "a file without a dot");
    QDir().mkpath(onMedium("Quillmar2007/v1.2"));
    put(onMedium("top.txt"), "top");

    // Lines are applied in order and a failed one does not stop the rest. guide.txt fails because
    // Docs is not made yet and file entries make no folders. readme has no dot, so a folder is
    // made and its file is not copied. v1.2 is copied as a file but is a folder on the medium. ""
    // names the folder itself. a\b fails because folders are made one level at a time. top.txt,
    // having no backslash, lands at the top of the folder.
    install({
        "Quillmar2007\\DB",
        "Quillmar2007\\DB\\customer.db",
        "Quillmar2007\\Quillmar2007.bin",
        "Quillmar2007\\Docs\\guide.txt",  // before its folder: fails
        "Quillmar2007\\Docs",
        "Quillmar2007\\readme",  // taken for a folder
        "Quillmar2007\\v1.2",    // taken for a file: the copy fails
        "",                      // the installation folder itself
        "Quillmar2007\\missing.txt",
        "Quillmar2007\\Docs\\manual.txt",
        "Quillmar2007\\a\\b",  // one level only: "a" does not exist
        "top.txt",
    });

    // The tree is exactly what the traced lines leave, so a stray entry or a missing one fails
    // here.
    EXPECT_EQ(tree(folder()), (QStringList{"DB/", "DB/customer.db", "Docs/", "Docs/manual.txt",
                                           "Quillmar2007.bin", "readme/", "top.txt"}));
    EXPECT_EQ(contents(installed("DB/customer.db")), "table");
    EXPECT_EQ(contents(installed("Quillmar2007.bin")), "program");
    EXPECT_EQ(contents(installed("Docs/manual.txt")), "manual");
    EXPECT_EQ(contents(installed("top.txt")), "top");
}

TEST_F(Installation, ASecondInstallationKeepsKeptFilesAndRenewsTheRest) {
    const struct {
        const char* line;
        const char* path;  // on the medium, below "Quillmar2007/"
        bool kept;
    } files[] = {
        {"Quillmar2007\\DB\\customer.db", "DB/customer.db", true},
        {"Quillmar2007\\db\\notes.txt", "db/notes.txt", true},
        {"Quillmar2007\\DB\\notes.txt", "DB/notes.txt", false},
        {"Quillmar2007\\MBank\\rates.txt", "MBank/rates.txt", true},
        {"Quillmar2007\\help.mb", "help.mb", false},
        {"Quillmar2007\\Quillmar2007.bin", "Quillmar2007.bin", false},
    };
    // The folder lines come first, so the file entries below them can be created.
    QStringList lines{"Quillmar2007\\DB", "Quillmar2007\\db", "Quillmar2007\\MBank"};
    for (const auto& f : files) {
        lines << f.line;
        put(onMedium(QStringLiteral("Quillmar2007/") + f.path), "first medium");
    }
    install(lines);
    for (const auto& f : files) {
        ASSERT_EQ(contents(installed(f.path)), "first medium") << f.path;
        // Between the two installs, every installed file is overwritten as the user would change
        // it, and the medium gets new contents.
        put(installed(f.path), "the user's");
        put(onMedium(QStringLiteral("Quillmar2007/") + f.path), "second medium");
    }

    install(lines);

    for (const auto& f : files)
        EXPECT_EQ(contents(installed(f.path)), f.kept ? "the user's" : "second medium") << f.path;
    // The check fails if any name left in the folder contains ".install-".
    EXPECT_FALSE(tree(folder()).join(' ').contains(".install-")) << "a temporary file was left";
}

TEST_F(Installation, ModesComeFromWhatAFileIsNeverFromTheMedium) {
    // A FAT or NTFS medium shows every file as 0777.
    const auto mode = [](int bits) { return QFileDevice::Permissions::fromInt(bits); };
    const struct {
        const char* line;
        const char* path;  // below "Quillmar2007/"
        QFileDevice::Permissions onMedium;
        int installed;
    } files[] = {
        // A medium mounted without execution shows the program as not runnable.
        {"Quillmar2007\\Quillmar2007.bin", "Quillmar2007.bin", mode(0x6444), 0755},
        {"Quillmar2007\\help.txt", "help.txt", mode(0x6666), 0644},
        {"Quillmar2007\\readme.txt", "readme.txt", mode(0x7777), 0644},
        {"Quillmar2007\\private.txt", "private.txt", mode(0x6000), 0644},
        {"Quillmar2007\\DB\\customer.db", "DB/customer.db", mode(0x7777), 0600},
        {"Quillmar2007\\DB\\notes.txt", "DB/notes.txt", mode(0x6666), 0600},
    };
    QStringList lines{"Quillmar2007\\DB"};
    for (const auto& f : files) {
        const QString source = onMedium(QStringLiteral("Quillmar2007/") + f.path);
        put(source, "bytes");
        ASSERT_TRUE(QFile::setPermissions(source, f.onMedium));
        lines << f.line;
    }
    install(lines);
    // The installation folder and DB get the same mode whatever the medium says.
    EXPECT_EQ(fileMode(folder()), 0700);
    EXPECT_EQ(fileMode(installed("DB")), 0700);
    for (const auto& f : files) {
        EXPECT_EQ(fileMode(installed(f.path)), f.installed) << f.path;
        // Every installed file is opened up to all permissions. The second install shows which
        // files get their mode reset.
        QFile::setPermissions(installed(f.path), mode(0x7777));
    }
    install(lines);  // a replaced file gets its mode again; a kept one is left as it is
    for (const auto& f : files)
        EXPECT_EQ(fileMode(installed(f.path)), QString(f.line).contains("db") ? 0777 : f.installed)
            << f.path;
}

TEST_F(Installation, AFileEntryNeverWritesThroughALinkAtItsTarget) {
    put(root.file("victim.txt"), "the victim");
    QDir().mkpath(folder() + "/DB");
    put(installed("inside.txt"), "inside");
    const struct {
        const char* line;
        const char* path;
        QString linkTo;
    } cases[] = {
        {"Quillmar2007\\Quillmar2007.bin", "Quillmar2007.bin", root.file("victim.txt")},
        {"Quillmar2007\\DB\\customer.db", "DB/customer.db", root.file("victim.txt")},
        {"Quillmar2007\\readme.txt", "readme.txt", root.file("missing.txt")},  // dangling
        {"Quillmar2007\\help.txt", "help.txt", installed("inside.txt")},       // back inside
    };
    QStringList lines;
    for (const auto& c : cases) {
        put(onMedium(QStringLiteral("Quillmar2007/") + c.path), "from the medium");
        // Each target is a symbolic link before the install: to an outside file, one inside DB, a
        // dangling one to a missing file, and one back to a file inside the folder.
        ASSERT_TRUE(QFile::link(c.linkTo, installed(c.path))) << c.path;
        lines << c.line;
    }

    const QStringList refusals = InstallList::install(lines, medium.path(), folder());

    EXPECT_EQ(contents(root.file("victim.txt")), "the victim");
    EXPECT_EQ(contents(installed("inside.txt")), "inside");
    EXPECT_FALSE(QFileInfo::exists(root.file("missing.txt")));
    // Exactly one refusal per entry, in list order. Each refusal names its target path, and the
    // link is left in place, still pointing where it did.
    ASSERT_EQ(refusals.size(), qsizetype(std::size(cases))) << refusals.join('\n').toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(QFileInfo(installed(cases[i].path)).symLinkTarget(), cases[i].linkTo);
        EXPECT_TRUE(refusals[qsizetype(i)].contains(installed(cases[i].path)))
            << refusals[qsizetype(i)].toStdString();
    }
}

TEST_F(Installation, NothingOutsideTheInstallationFolderIsCreatedOrReplaced) {
    put(root.file("Programs/outside.txt"), "keep me");
    put(onMedium("outside.txt"), "from the medium");
    put(onMedium("Quillmar2007/x.txt"), "x");
    put(onMedium("Quillmar2007/link/x.txt"), "through the link");
    // A link inside the installation folder that leads out of it.
    QDir().mkpath(folder());
    QDir().mkpath(root.file("elsewhere"));
    ASSERT_TRUE(QFile::link(root.file("elsewhere"), installed("link")));

    // Lines try to escape with ".." parts, with absolute paths, with a drive path, and through a
    // link inside the folder that points outside it.
    install({
        "Quillmar2007\\..\\outside.txt",
        "Quillmar2007\\DB\\..\\..\\outside.txt",
        "Quillmar2007\\..\\..\\escaped",
        "..\\outside.txt",
        "\\" + QDir::toNativeSeparators(onMedium("Quillmar2007/x.txt")).mid(1),
        onMedium("Quillmar2007/x.txt"),
        "C:\\x.txt",
        "Quillmar2007\\link\\x.txt",
        "Quillmar2007\\link\\made",
    });

    EXPECT_EQ(contents(root.file("Programs/outside.txt")), "keep me");
    // Only the link itself appears under the installation folder. "elsewhere" stays empty and
    // nothing named "escaped" appears anywhere.
    EXPECT_EQ(tree(root.path()),
              (QStringList{"Programs/", "Programs/Quillmar2007/", "Programs/Quillmar2007/link/",
                           "Programs/outside.txt", "elsewhere/"}));
}

TEST_F(Installation, AnInstallationFolderThatCannotBeMadeIsAnError) {
    // A plain file where the parent folder belongs makes the installation folder impossible to
    // create. install then throws AppError instead of returning refusals.
    put(root.file("Programs"), "a file where the folder's parent should be");
    EXPECT_THROW(install({"Quillmar2007\\DB"}), AppError);
}

}  // namespace
