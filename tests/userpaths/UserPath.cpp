/*
 * Sets up a gtest fixture that reaches the program only through its windows. The constructor fills
 * a fresh start folder with two customers, two goods, the firm row and a settings file, and makes
 * the install folder's DB directory. Each test must call startProgram first: it queues the VAT
 * answer, builds the Program on the current dialogs and shell, and shows the menu. The other
 * helpers find windows and controls by object name, send real mouse clicks and key events, and
 * read back page fields and start-folder files.
 */
#include "UserPath.h"

#include "core/invoice/DocumentSettings.h"
#include "core/platform/Dialogs.h"
#include "gui/document/DocumentPage.h"
#include "gui/document/PageLabel.h"
#include "gui/platform/Shell.h"
#include "gui/program/Program.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <QWindow>

UserPath::UserPath() {
    QDir(install.path()).mkdir(QStringLiteral("DB"));
    start.addCustomer(QStringLiteral("Бета Строй АД"), QStringLiteral("131313131"),
                      QStringLiteral("Варна, ул. Морска 3"));
    start.addCustomer(QStringLiteral("Алфа Трейд ЕООД"), QStringLiteral("203040506"),
                      QStringLiteral("Пловдив, бул. Марица 12"));
    // The tests depend on these rows: X-1's quantity 5 is the value the grid test edits, and
    // A-100's price 12.50 times 2 gives the 25.00 that the print test checks.
    start.addGoods(QStringLiteral("X-1"), QStringLiteral("Кабел HDMI 2 м"), QStringLiteral("бр."),
                   QStringLiteral("5"), QStringLiteral("9.90"));
    start.addGoods(QStringLiteral("A-100"), QStringLiteral("Тонер касета"), QStringLiteral("бр."),
                   QStringLiteral("40"), QStringLiteral("12.50"));
    // Writes both columns of the firm row in one statement; the counter 0000000041 is why the
    // print test expects 0000000042 on the page.
    start.exec(QStringLiteral("Firm.db"),
               QStringLiteral("UPDATE Firm SET \"ДОСТАВЧИК\" = ?, \"Фактура №\" = ?"),
               {QStringLiteral("Квилмар Софт ООД"), QStringLiteral("0000000041")});
    // A settings file of four lines keeps the lev these paths are written in.
    DocumentSettings().save(start.path());
}

UserPath::~UserPath() {
    program.reset();
}

void UserPath::startProgram() {
    // Queued before the Program is built, because the question is asked while it starts; nullopt
    // takes the offered value.
    dialogs.expectInput(std::nullopt);  // the VAT rate: the offered one
    program = std::make_unique<Program>(start.path(), install.path(), Dialogs::current(),
                                        Shell::current());
    QWidget* menu = window(QStringLiteral("Main"));
    ASSERT_NE(menu, nullptr);
    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
}

void UserPath::endProgram() {
    if (QWidget* menu = window(QStringLiteral("Main"))) {
        EXPECT_TRUE(menu->close());
    }
    program.reset();
}

QWidget* UserPath::window(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

void UserPath::clickTile(const QString& caption) {
    QWidget* menu = window(QStringLiteral("Main"));
    // An ASSERT inside a helper returns only from the helper, so the calling test carries on after
    // a missing menu or tile, with the failure logged.
    ASSERT_NE(menu, nullptr);
    for (QToolButton* tile : menu->findChildren<QToolButton*>()) {
        if (tile->text() == caption) {
            ASSERT_TRUE(tile->isVisible()) << caption.toStdString();
            QTest::mouseClick(tile, Qt::LeftButton);
            return;
        }
    }
    FAIL() << "no tile " << caption.toStdString();
}

bool UserPath::isActive(const QString& windowName) {
    QWidget* w = window(windowName);
    return w && w->isVisible() &&
           QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

void UserPath::typeIntoFocus(const QString& text) {
    QWidget* active = QApplication::activeWindow();
    ASSERT_NE(active, nullptr) << "no window has the keyboard";
    ASSERT_NE(active->windowHandle(), nullptr);
    // Each character is sent as a key click with Qt::Key_unknown and that character as its text,
    // through the window handle, so Cyrillic arrives as text input at whichever widget has focus.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, active->windowHandle(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

void UserPath::pressKey(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* active = QApplication::activeWindow();
    ASSERT_NE(active, nullptr) << "no window has the keyboard";
    QTest::keyClick(active->windowHandle(), Qt::Key(key), modifiers);
}

QString UserPath::focusedControl() {
    // Walks up from the focus widget: a combo box's unnamed line edit reports "ComboBox2", and a
    // grid's cell editor passes over the qt_-prefixed viewport to report "DBGrid1". With no focus
    // it returns an empty string.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return name;
    }
    return QString();
}

int UserPath::columnOf(const QAbstractItemView* view, const QString& caption) {
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    return -1;
}

QPoint UserPath::cellCentre(const QAbstractItemView* view, int row, int column) {
    return view->visualRect(view->model()->index(row, column)).center();
}

bool UserPath::clickRow(QAbstractItemView* view, const QString& caption, const QString& text) {
    const int column = columnOf(view, caption);
    if (column < 0)
        return false;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        // Matches on the display text of the caption column and clicks only the first matching
        // row, at its cell centre in viewport coordinates.
        if (view->model()->index(row, column).data().toString() == text) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, column));
            return true;
        }
    }
    return false;
}

QString UserPath::pageText(const QString& name) {
    // The page makes its fields when it is first shown; a field is read here before that.
    if (auto* page = qobject_cast<DocumentPage*>(window(QStringLiteral("Doc"))))
        page->build();
    const auto* field = control<PageLabel>(QStringLiteral("Doc"), name);
    // A missing field yields a placeholder that names it, so a failing EXPECT_EQ shows which field
    // was absent rather than dereferencing null.
    return field ? field->text() : QStringLiteral("<no field %1>").arg(name);
}

QByteArray UserPath::startFile(const QString& name) const {
    QFile file(QDir(start.path()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
