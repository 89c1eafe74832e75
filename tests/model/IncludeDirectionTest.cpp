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
    {"platform", {"platform"}},
    {"invoice", {"platform", "invoice"}},
    {"words", {"platform", "invoice", "words"}},
    {"registers", {"platform", "invoice", "registers"}},
    {"document", {"platform", "invoice", "words", "registers", "document"}},
    {"print", {"platform", "invoice", "words", "registers", "document", "print"}},
    {"exports", {"platform", "invoice", "words", "registers", "document", "print", "exports"}},
    {"app", {"platform", "invoice", "words", "registers", "document", "print", "exports", "app"}},
    {"install", {"platform", "install"}},
    {"medium", {}},
};

// Qt headers that only screens may use.
const QRegularExpression kWidgetHeader(
    QStringLiteral("^<(QtWidgets/|QtPrintSupport/|QtGui/)?Q(Widget|Label|LineEdit|ComboBox|"
                   "TableView|AbstractItemView|Application|Painter|Pixmap|Image|Font|Printer|"
                   "ToolButton|PlainTextEdit|ScrollArea|Menu|Action|MessageBox|InputDialog|"
                   "FileDialog|Frame|CheckBox|HeaderView|StyledItemDelegate|Palette|Color)\\b"));

const QString kRoot = QStringLiteral(QM_SOURCE_DIR);

QString read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList includesOf(const QString& path) {
    static const QRegularExpression line(QStringLiteral("^\\s*#\\s*include\\s*([\"<][^\">]+[\">])"),
                                         QRegularExpression::MultilineOption);
    QStringList found;
    for (const auto& match : line.globalMatch(read(path)))
        found << match.captured(1);
    return found;
}

// The sources a folder's build file hands to the model library and to the screens.
struct Sources {
    QSet<QString> model;    // "document/Document" (no extension)
    QSet<QString> screens;  // "document/DocumentPage"
};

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
    ASSERT_GT(files.size(), 100) << "the sources were not found under " << kRoot.toStdString();
    QStringList wrong;
    for (const QString& file : files) {
        const QString folder = file.section('/', 0, 0);
        for (const QString& include : includesOf(kRoot + "/" + file)) {
            if (!include.startsWith('"'))
                continue;
            const QString target = include.mid(1).section('/', 0, 0);
            if (kAllowed.contains(target) && !kAllowed[folder].contains(target))
                wrong << file + " includes " + include;
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

TEST(IncludeDirection, TheModelLibraryIncludesNoScreenAndNoWidget) {
    const Sources s = sources();
    ASSERT_TRUE(s.model.contains("document/Document")) << "the build files were not read";
    ASSERT_TRUE(s.screens.contains("document/DocumentPage"));
    QStringList wrong;
    for (const QString& unit : s.model) {
        for (const char* ext : {".cpp", ".h"}) {
            for (const QString& include : includesOf(kRoot + "/" + unit + ext)) {
                const QString header = include.mid(1, include.size() - 2).section('.', 0, 0);
                if (include.startsWith('"') && s.screens.contains(header))
                    wrong << unit + ext + " includes the screen " + include;
                if (kWidgetHeader.match(include).hasMatch())
                    wrong << unit + ext + " includes " + include;
            }
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

TEST(IncludeDirection, TheRulesCatchAWrongInclude) {
    // The checks above read real files; this one shows that a wrong line would be seen.
    const QString folder = QStringLiteral("registers");
    EXPECT_FALSE(kAllowed[folder].contains("document"));
    EXPECT_TRUE(kWidgetHeader.match("<QWidget>").hasMatch());
    EXPECT_TRUE(kWidgetHeader.match("<QtWidgets/QLabel>").hasMatch());
    EXPECT_FALSE(kWidgetHeader.match("<QString>").hasMatch());
    EXPECT_FALSE(kWidgetHeader.match("<QSqlQuery>").hasMatch());
}

}  // namespace
