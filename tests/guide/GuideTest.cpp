#include "ProgramTexts.h"
#include "gui/document/DocumentPage.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/print/PrintDialog.h"
#include "gui/program/GuideKey.h"
#include "gui/program/MainMenu.h"
#include "gui/program/Program.h"
#include "gui/registers/RegisterBrowser.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/UnreachableDesktop.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

namespace {

QString readText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QString guideSource() {
    return readText(QStringLiteral(QM_GUIDE_SOURCE));
}

QString guideHtmlPath() {
    return QDir(QStringLiteral(QM_GUIDE_BUILD)).filePath(QStringLiteral("index.html"));
}

QStringList matches(const QString& text, const QString& pattern) {
    QStringList found;
    const QRegularExpression re(pattern);
    for (auto m = re.globalMatch(text); m.hasNext();)
        found << m.next().captured(1);
    return found;
}

// The texts of the program's own sources, but for the files named in `leftOut`.
QStringList programTexts(const QStringList& leftOut = {}) {
    QStringList folders;
    for (const char* folder :
         {"core/platform", "gui/platform", "core/invoice", "gui/invoice", "core/words",
          "core/registers", "gui/registers", "core/document", "gui/document", "core/record",
          "gui/print", "core/exports", "cli", "gui/reports", "gui/program", "app"})
        folders << QDir(QStringLiteral(QM_SOURCE_DIR)).filePath(QString::fromLatin1(folder));
    return ProgramTexts::ofFolders(folders, leftOut);
}

TEST(ProgramTexts, ReadsLiteralsAsTheCompilerJoinsThem) {
    const struct {
        const char* source;
        QStringList texts;
    } cases[] = {
        {R"(f(QStringLiteral("Изчисти всичко"));)", {"Изчисти всичко"}},
        // Neighbouring literals are one text, across lines and comments.
        {"m(\"Документът не е \" // why\n  \"отпечатан.\");", {"Документът не е отпечатан."}},
        {"m(\"a, \" /* b */ \"c\");", {"a, c"}},
        // Escapes read; white space made one space.
        {R"(m("Папката \"%1\"\nне е");)", {"Папката \"%1\" не е"}},
        {R"(m("C:\\\\DB");)", {"C:\\\\DB"}},
        // Quotes in comments and character literals are no texts; a digit separator is no
        // character literal.
        {"// \"Изход\"\n/* \"Добави\" */ c = '\"'; d = u'\\''; t(20'000); m(\"x\");", {"x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramTexts::ofSource(QString::fromUtf8(c.source)), c.texts) << c.source;
}

// Every caption, button and message the guide quotes in «…» is one the program shows: a part
// of one of its texts.
TEST(Guide, QuotesOnlyTheProgramsOwnTexts) {
    const QStringList texts = programTexts();
    ASSERT_GT(texts.size(), 1000);

    const QStringList quotes = matches(guideSource(), QStringLiteral("«([^»]*)»"));
    ASSERT_GT(quotes.size(), 50);
    QStringList missing;
    for (const QString& quote : quotes) {
        const QString wanted = ProgramTexts::oneLine(quote);
        const bool found = std::any_of(texts.begin(), texts.end(),
                                       [&](const QString& text) { return text.contains(wanted); });
        if (!found)
            missing << wanted;
    }
    EXPECT_TRUE(missing.isEmpty()) << "not in the program: " << missing.join(" | ").toStdString();
}

// Every picture the guide shows was made by the screenshot program, and the HTML shows the
// same pictures.
TEST(Guide, ShowsOnlyPicturesOfTheProgram) {
    const QStringList pictures =
        matches(guideSource(), QStringLiteral("!\\[[^\\]]*\\]\\((pictures/[^)]+)\\)"));
    ASSERT_GT(pictures.size(), 20);
    const QDir built(QStringLiteral(QM_GUIDE_BUILD));
    for (const QString& picture : pictures)
        EXPECT_TRUE(QFileInfo(built.filePath(picture)).isFile()) << picture.toStdString();

    QStringList shown = matches(readText(guideHtmlPath()), QStringLiteral("<img src=\"([^\"]+)\""));
    QStringList wanted = pictures;
    shown.sort();
    wanted.sort();
    EXPECT_EQ(shown, wanted);
}

// Every chapter F1 opens is a heading of the built guide, and every window with a chapter of
// its own is one the program has.
TEST(Guide, HasEveryChapterF1Opens) {
    const QString html = readText(guideHtmlPath());
    QStringList anchors{GuideKey::messagesChapter()};
    for (const auto& [window, anchor] : GuideKey::chapters())
        anchors << anchor;
    for (const QString& anchor : anchors)
        EXPECT_TRUE(html.contains(QStringLiteral("<h1 id=\"%1\">").arg(anchor)))
            << anchor.toStdString();
    // The windows' names as the screens give them, not as the table of chapters has them.
    const QStringList names = programTexts({QStringLiteral("GuideKey.cpp")});
    for (const auto& [window, anchor] : GuideKey::chapters())
        EXPECT_TRUE(names.contains(window)) << window.toStdString();
}

class GuideKeyOnScreens : public ::testing::Test {
protected:
    GuideKeyOnScreens() {
        dialogs.expectInput(std::nullopt);  // the VAT question keeps its offer
        program = std::make_unique<Program>(start.path(), start.path(), dialogs, shell);
        qApp->installEventFilter(&key);
    }
    ~GuideKeyOnScreens() override { qApp->removeEventFilter(&key); }

    // F1 pressed in `window`, made the active one.
    void pressF1In(QWidget* window) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                        Qt::Key_F1);
    }

    TempFolder start, guideFolder;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    // The key speaks to the dialogs and the shell it was given, never to the installed ones.
    UnreachableDesktop elsewhere;
    std::unique_ptr<Program> program;
    QString guide = guideFolder.file(QStringLiteral("index.html"));
    GuideKey key{guide, dialogs, shell};
};

TEST_F(GuideKeyOnScreens, OpensTheGuideAtTheChapterOfTheActiveWindow) {
    guideFolder.write(QStringLiteral("index.html"), "<html></html>");
    const QString address = QUrl::fromLocalFile(guide).toString();

    pressF1In(program->menu());
    pressF1In(program->registerBrowser());
    EXPECT_EQ(shell.log,
              QStringList({"openUrl " + address + "#menu", "openUrl " + address + "#registers"}));

    // Every screen of the program has its chapter.
    const std::pair<QWidget*, const char*> screens[] = {
        {program->menu(), "menu"},
        {program->lineTableWindow(), "table"},
        {program->registerBrowser(), "registers"},
        {program->documentPage(), "page"},
        {program->printDialog(), "printing"},
    };
    for (const auto& [screen, chapter] : screens)
        EXPECT_EQ(GuideKey::chapterFor(screen), chapter) << screen->objectName().toStdString();

    // A message box over a screen opens the chapter on messages; a window without a chapter
    // of its own the chapter of the window it belongs to, or the guide's beginning.
    QMessageBox box(program->lineTableWindow());
    EXPECT_EQ(key.addressFor(&box).fragment(), "messages");
    QWidget child(program->registerBrowser(), Qt::Dialog);
    EXPECT_EQ(key.addressFor(&child).fragment(), "registers");
    QWidget stray;
    EXPECT_EQ(key.addressFor(&stray), QUrl::fromLocalFile(guide));
}

TEST_F(GuideKeyOnScreens, SaysSoWhenTheGuideIsMissing) {
    dialogs.expectMessage();
    pressF1In(program->menu());
    EXPECT_TRUE(shell.log.isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].text,
              "Ръководството не е намерено: \"" + QDir::toNativeSeparators(guide) + "\".");
}

TEST(GuideKey, FindsTheInstalledGuideBeforeTheBuiltOne) {
    TempFolder tree;
    QDir(tree.path()).mkpath(QStringLiteral("usr/bin"));
    QDir(tree.path()).mkpath(QStringLiteral("usr/share/doc/quillmar2007/guide"));
    QDir(tree.path()).mkpath(QStringLiteral("build/app"));
    QDir(tree.path()).mkpath(QStringLiteral("build/guide"));
    const QString installed =
        tree.file(QStringLiteral("usr/share/doc/quillmar2007/guide/index.html"));
    const QString built = tree.file(QStringLiteral("build/guide/index.html"));
    // Neither there: the installed place, for the message to name.
    EXPECT_EQ(GuideKey::guideFile(tree.file(QStringLiteral("usr/bin"))), installed);
    tree.write(QStringLiteral("build/guide/index.html"), "built");
    EXPECT_EQ(GuideKey::guideFile(tree.file(QStringLiteral("build/app"))), built);
    tree.write(QStringLiteral("usr/share/doc/quillmar2007/guide/index.html"), "installed");
    EXPECT_EQ(GuideKey::guideFile(tree.file(QStringLiteral("usr/bin"))), installed);
}

}  // namespace
