// Reads the #include lines of the production sources and checks the direction of every
// dependency: a folder includes only the folders below it, and the model library includes no
// screen and no widget. The allowed table is written here once.

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace {

// Which project folders the sources of a folder may include.
const QMap<QString, QStringList> kAllowed{
    {"core/platform", {"core/platform"}},
    {"core/invoice", {"core/platform", "core/invoice"}},
    {"core/words", {"core/platform", "core/invoice", "core/words"}},
    {"core/registers", {"core/platform", "core/invoice", "core/registers"}},
    {"core/document",
     {"core/platform", "core/invoice", "core/words", "core/registers", "core/document"}},
    {"core/record",
     {"core/platform", "core/invoice", "core/words", "core/registers", "core/document",
      "core/record"}},
    {"core/exports",
     {"core/platform", "core/invoice", "core/words", "core/registers", "core/document",
      "core/record", "core/exports"}},
    {"gui/platform", {"core/platform", "gui/platform"}},
    {"gui/invoice", {"core/platform", "gui/platform", "core/invoice", "gui/invoice"}},
    {"gui/registers",
     {"core/platform", "gui/platform", "core/invoice", "gui/invoice", "core/registers",
      "gui/registers"}},
    {"gui/document",
     {"core/platform", "gui/platform", "core/invoice", "gui/invoice", "core/words",
      "core/registers", "gui/registers", "core/document", "gui/document"}},
    {"gui/print",
     {"core/platform", "gui/platform", "core/invoice", "gui/invoice", "core/words",
      "core/registers", "gui/registers", "core/document", "gui/document", "core/record",
      "gui/print"}},
    {"gui/reports",
     {"core/platform", "gui/platform", "core/invoice", "core/words", "core/registers",
      "core/document", "core/record", "core/exports", "gui/reports"}},
    {"gui/program",
     {"core/platform", "gui/platform", "core/invoice", "gui/invoice", "core/words",
      "core/registers", "gui/registers", "core/document", "gui/document", "core/record",
      "gui/print", "core/exports", "gui/reports", "gui/program"}},
    {"app",
     {"core/platform", "gui/platform", "core/invoice", "gui/invoice", "core/words",
      "core/registers", "gui/registers", "core/document", "gui/document", "core/record",
      "gui/print", "core/exports", "gui/reports", "gui/program"}},
    {"install", {"core/platform", "gui/platform", "install"}},
    {"medium", {}},
    {"cli",
     {"core/platform", "core/invoice", "core/words", "core/registers", "core/document",
      "core/record", "core/exports", "cli"}},
};

// The folder a project path belongs to: "core/invoice" for "core/invoice/Amount.h", "app" for
// "app/main.cpp".
QString folderOf(const QString& path) {
    // Takes the text before the first slash, and for "core" and "gui" the text before the second
    // as well, so "gui/print/Sheet.h" gives "gui/print" while "cli/Main.cpp" gives "cli"; a path
    // with no slash comes back whole.
    const QString first = path.section('/', 0, 0);
    return first == "core" || first == "gui" ? path.section('/', 0, 1) : first;
}

// Qt headers that only screens may use.
const QRegularExpression kWidgetHeader(
    QStringLiteral("^<(QtWidgets/|QtPrintSupport/|QtGui/)?Q(Widget|Label|LineEdit|ComboBox|"
                   "TableView|AbstractItemView|Application|Painter|Pixmap|Image|Font|Printer|"
                   "ToolButton|PlainTextEdit|ScrollArea|Menu|Action|MessageBox|InputDialog|"
                   "FileDialog|Frame|CheckBox|HeaderView|StyledItemDelegate|Palette|Color)\\b"));

// Every path below is built from this build-time root, and the first test's count check reports it
// when nothing is found under it.
const QString kRoot = QStringLiteral(QM_SOURCE_DIR);

// An unreadable or missing file gives an empty string, so it yields no includes instead of
// failing; this lets a unit with no header, or a folder with no build file, simply add nothing.
QString read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList includesOf(const QString& path) {
    // The pattern captures the name with its delimiters: `# include "core/words/X.h"` gives
    // `"core/words/X.h"`. MultilineOption lets ^ match at every line start, so each include line
    // in the file is found, including ones inside comments or disabled #if blocks.
    static const QRegularExpression line(QStringLiteral("^\\s*#\\s*include\\s*([\"<][^\">]+[\">])"),
                                         QRegularExpression::MultilineOption);
    QStringList found;
    for (const auto& match : line.globalMatch(read(path)))
        found << match.captured(1);
    return found;
}

// The sources a folder's build file hands to the model library and to the screens.
struct Sources {
    QSet<QString> model;    // "core/document/Document" (no extension)
    QSet<QString> screens;  // "gui/document/DocumentPage"
};

// Scans each table folder's build file for target_sources(qm_model PRIVATE ...) and qm_screens
// calls; the second capture is everything up to the first closing parenthesis, split on whitespace
// into file names.
Sources sources() {
    Sources s;
    static const QRegularExpression call(
        QStringLiteral("target_sources\\(qm_(model|screens)\\s+PRIVATE([^)]*)\\)"));
    for (const QString& folder : kAllowed.keys()) {
        for (const auto& match : call.globalMatch(read(kRoot + "/" + folder + "/CMakeLists.txt"))) {
            QSet<QString>& into = match.captured(1) == "model" ? s.model : s.screens;
            for (const QString& file :
                 match.captured(2).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                into.insert(folder + "/" + file.section('.', 0, 0));
        }
    }
    return s;
}

// Walks each folder named in the table with its subfolders and keeps .cpp and .h paths relative to
// the root, so they start with the folder name folderOf expects; folders outside the table are
// never read.
QStringList productionFiles() {
    QStringList files;
    for (const QString& folder : kAllowed.keys()) {
        QDirIterator it(kRoot + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(kRoot).relativeFilePath(it.next());
    }
    return files;
}

TEST(IncludeDirection, FoldersIncludeOnlyTheFoldersBelowThem) {
    const QStringList files = productionFiles();
    // More than 100 files guards against a wrong root that would otherwise pass with nothing
    // checked.
    ASSERT_GT(files.size(), 100) << "the sources were not found under " << kRoot.toStdString();
    QStringList wrong;
    for (const QString& file : files) {
        const QString folder = folderOf(file);
        for (const QString& include : includesOf(kRoot + "/" + file)) {
            // Only quoted includes name project headers; angle-bracket system and Qt headers are
            // left to the widget check.
            if (!include.startsWith('"'))
                continue;
            // mid(1) drops the opening quote, so the include must be written from the source root:
            // "core/words/X.h" gives "core/words". A bare "X.h" gives "X.h" itself, which is not
            // in the table and is skipped below.
            const QString target = folderOf(include.mid(1));
            // Targets outside the table are ignored; a target in it must appear in the including
            // folder's own list, which also lists the folder itself.
            if (kAllowed.contains(target) && !kAllowed[folder].contains(target))
                wrong << file + " includes " + include;
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

TEST(IncludeDirection, TheModelLibraryIncludesNoScreenAndNoWidget) {
    const Sources s = sources();
    // Both known units must be present, proving the build files were parsed; empty sets would let
    // the loop below pass trivially.
    ASSERT_TRUE(s.model.contains("core/document/Document")) << "the build files were not read";
    ASSERT_TRUE(s.screens.contains("gui/document/DocumentPage"));
    QStringList wrong;
    for (const QString& unit : s.model) {
        // Both extensions are tried for every unit; one that does not exist reads as empty.
        for (const char* ext : {".cpp", ".h"}) {
            for (const QString& include : includesOf(kRoot + "/" + unit + ext)) {
                // Strips the two delimiters and the extension, so `"gui/document/DocumentPage.h"`
                // becomes "gui/document/DocumentPage" and can be looked up among the screen units.
                const QString header = include.mid(1, include.size() - 2).section('.', 0, 0);
                if (include.startsWith('"') && s.screens.contains(header))
                    wrong << unit + ext + " includes the screen " + include;
                // Every include is tried, but only the angle-bracket form can match, since the
                // pattern begins with "<".
                if (kWidgetHeader.match(include).hasMatch())
                    wrong << unit + ext + " includes " + include;
            }
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

TEST(IncludeDirection, TheRulesCatchAWrongInclude) {
    // The checks above read real files; this one shows that a wrong line would be seen.
    const QString folder = QStringLiteral("core/registers");
    // registers sits below document in the table, so an include of document from registers would
    // be reported.
    EXPECT_FALSE(kAllowed[folder].contains("core/document"));
    EXPECT_TRUE(kWidgetHeader.match("<QWidget>").hasMatch());
    EXPECT_TRUE(kWidgetHeader.match("<QtWidgets/QLabel>").hasMatch());
    EXPECT_FALSE(kWidgetHeader.match("<QString>").hasMatch());
    EXPECT_FALSE(kWidgetHeader.match("<QSqlQuery>").hasMatch());
}

}  // namespace
