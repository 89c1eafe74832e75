/*
 * Checks the install medium found under the build-supplied source folder in two ways. First, its
 * install list must give a target for every line, mark the program's .bin file as replaced, and
 * mark five register tables as kept, each listed after the DB folder. Second, its setup script is
 * run as a child process with a chosen HOME and XDG_DATA_HOME. It must write a menu entry and an
 * icon copy under the data folder those variables select. desktopEntry, unescapeString and
 * execArgument read that entry back so paths can be compared exactly.
 */
#include "install/InstallList.h"
#include "support/FileMode.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Set by the build; the install list, the setup script and the shipped icon are all found under
// it.
const QString kMedium = QStringLiteral(QM_MEDIUM_SOURCE_DIR);

TEST(MediumInstallList, InstallsTheProgramAndKeepsTheRegisterTables) {
    const QStringList lines = InstallList::read(kMedium);
    for (const QString& line : lines)
        EXPECT_TRUE(InstallList::targetOf(line)) << line.toStdString();
    // Gives the index of an exact line, or -1 when it is absent. ASSERT_GE(..., 0) therefore
    // checks presence, and comparing indexes checks order.
    const auto at = [&](const char* line) { return lines.indexOf(QString::fromLatin1(line)); };

    ASSERT_GE(at("Quillmar2007\\Quillmar2007.bin"), 0);
    EXPECT_EQ(InstallList::kindOf("Quillmar2007\\Quillmar2007.bin"),
              InstallList::Kind::ReplacedFile);
    // The folder line must be present before its index serves as the lower bound for each table
    // line below.
    ASSERT_GE(at("Quillmar2007\\DB"), 0);
    for (const char* table : {"customer.db", "stock.db", "Details.db", "Firm.db", "currency.db"}) {
        const QString line = QStringLiteral("Quillmar2007\\DB\\") + table;
        EXPECT_GT(lines.indexOf(line), at("Quillmar2007\\DB")) << table;
        // Kept, unlike the replaced .bin file above, is what the test name calls keeping the
        // register tables.
        EXPECT_EQ(InstallList::kindOf(line), InstallList::Kind::KeptFile) << table;
    }
}

// Runs the medium's setup script with `environment` and returns its exit code.
int runSetup(const QProcessEnvironment& environment, QString* errors) {
    QProcess setup;
    setup.setProcessEnvironment(environment);
    // No arguments are passed; only the environment set by the caller steers where setup writes.
    setup.start(kMedium + "/setup/setup", {});
    // A run still going after 30 seconds counts as failure (-1), and its stderr is then not read.
    if (!setup.waitForFinished(30000))
        return -1;
    *errors = QString::fromLocal8Bit(setup.readAllStandardError());
    // A crash yields -1 rather than whatever exitCode holds, so only a normal exit with code 0
    // passes.
    return setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1;
}

// Reads key=value lines into a map, splitting at the first '=' so values may themselves hold '='.
// Lines with no '=', or one in first place such as group headers, are skipped. An unreadable file
// gives an empty map, so every later value() is an empty string and the checks fail rather than
// crash.
QMap<QString, QString> desktopEntry(const QString& path) {
    QFile file(path);
    QMap<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// A desktop entry's string value: "\\" stands for "\".
QString unescapeString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i)
        out += (value[i] == '\\' && i + 1 < value.size()) ? value[++i] : value[i];
    return out;
}

// The one argument of an Exec value written in double quotes.
QString execArgument(const QString& value) {
    const QString s = unescapeString(value);
    // Unquoted text yields a marker that can never equal the expected path, and the failure output
    // shows what was found.
    if (s.size() < 2 || !s.startsWith('"') || !s.endsWith('"'))
        return "<not quoted: " + s + ">";
    QString out;
    // Exec carries a second layer of escaping inside the quotes, which this loop removes. A
    // backslash just before the closing quote is kept. A doubled %% then becomes a single %.
    for (qsizetype i = 1; i + 1 < s.size(); ++i)
        out += (s[i] == '\\' && i + 2 < s.size()) ? s[++i] : s[i];
    return out.replace("%%", "%");
}

TEST(MediumSetup, AddsTheMenuEntryAndIconUnderTheXdgDataHome) {
    TempFolder temp;
    // A data home whose name needs every kind of escaping, and the plain fallback under HOME.
    const QString awkward = temp.file("data home $x `y` \"q\" 100% back\\slash");
    // Both the unset and the relative XDG_DATA_HOME cases expect the HOME/.local/share fallback.
    const struct {
        const char* name;
        const char* dataHome;  // nullptr: unset
        QString folder;
    } cases[] = {
        {"awkward", "awkward", awkward},
        {"unset", nullptr, temp.file("home/.local/share")},
        {"relative", "relative/path", temp.file("home/.local/share")},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", temp.file("home"));
        // Removed first so a value inherited from the running session cannot reach the unset case.
        environment.remove("XDG_DATA_HOME");
        if (c.dataHome)
            environment.insert("XDG_DATA_HOME",
                               QString(c.dataHome) == "awkward" ? awkward : c.dataHome);
        QString errors;
        ASSERT_EQ(runSetup(environment, &errors), 0) << c.name << ": " << errors.toStdString();

        const QString installFolder = c.folder + "/Quillmar2007";
        const QString icon = c.folder + "/icons/hicolor/scalable/apps/quillmar2007.svg";
        const auto entry = desktopEntry(c.folder + "/applications/quillmar2007.desktop");
        EXPECT_EQ(entry.value("Type"), "Application") << c.name;
        EXPECT_EQ(execArgument(entry.value("Exec")), installFolder + "/Quillmar2007.bin") << c.name;
        EXPECT_EQ(unescapeString(entry.value("Path")), installFolder) << c.name;
        EXPECT_EQ(unescapeString(entry.value("Icon")), icon) << c.name;
        QFile shipped(kMedium + "/setup/quillmar2007.svg");
        QFile copied(icon);
        // Both files must open, so a missing icon fails here instead of comparing empty data.
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly))
            << c.name;
        // The icon must be a byte-for-byte copy of the shipped SVG.
        EXPECT_EQ(copied.readAll(), shipped.readAll()) << c.name;
    }
}

// A link planted at the icon's or the menu entry's name is replaced, and what it points to is
// left as it was.
TEST(MediumSetup, NeverWritesThroughALinkPlantedAtItsFiles) {
    TempFolder temp;
    const QString data = temp.file("data");
    const QString victim = temp.file("victim.txt");
    // These are the two names setup writes. Links are placed there before setup runs.
    const QStringList planted{data + "/icons/hicolor/scalable/apps/quillmar2007.svg",
                              data + "/applications/quillmar2007.desktop"};
    for (const QString& link : planted) {
        QDir().mkpath(QFileInfo(link).path());
        // The link target does not exist yet; it is written just below.
        ASSERT_TRUE(QFile::link(victim, link));
    }
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the victim");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", temp.file("home"));
    environment.insert("XDG_DATA_HOME", data);
    QString errors;
    ASSERT_EQ(runSetup(environment, &errors), 0) << errors.toStdString();
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The linked-to file still holds its own text, so setup did not write through either link.
    EXPECT_EQ(kept.readAll(), "the victim");
    for (const QString& file : planted) {
        EXPECT_FALSE(QFileInfo(file).isSymLink()) << file.toStdString();
        // Each name is now a regular file with mode 0644, not a link.
        EXPECT_EQ(fileMode(file), 0644) << file.toStdString();
    }
}

}  // namespace
