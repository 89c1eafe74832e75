// The desktop's own dialogs, shown for real and answered from the keyboard as a person answers
// them: the VAT question at the start of a run and the grounds message of the line table.

#include "UserPath.h"
#include "core/platform/Dialogs.h"
#include "gui/platform/QtDialogs.h"
#include "gui/platform/Shell.h"
#include "gui/program/Program.h"
#include "support/Printers.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Answers the next modal dialog once it is up, from inside its own event loop. A dialog that
// the answer leaves open is closed after a while, with a failure, so that the test goes on.
class NextModalDialog {
public:
    explicit NextModalDialog(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start();
    }
    ~NextModalDialog() { poll_.stop(); }

    bool answered() const { return answered_; }

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll_.stop();
        answered_ = true;
        // The keyboard reaches the dialog once it is the active window, as it is for a person.
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; }))
            << "the dialog never became the active window";
        QPointer<QWidget> open(modal);
        answer_(modal);
        QTimer::singleShot(5000, [open] {
            if (open && open->isVisible()) {
                ADD_FAILURE() << "the answer left the dialog open";
                open->close();
            }
        });
    }

    std::function<void(QWidget*)> answer_;
    QTimer poll_;
    bool answered_ = false;
};

// Puts the desktop's dialogs in place of the scripted ones for one scope.
class RealDialogsInPlace {
public:
    RealDialogsInPlace() : previous_(Dialogs::install(&real_)) {}
    ~RealDialogsInPlace() { Dialogs::install(previous_); }
    RealDialogsInPlace(const RealDialogsInPlace&) = delete;
    RealDialogsInPlace& operator=(const RealDialogsInPlace&) = delete;

private:
    QtDialogs real_;
    Dialogs* previous_;
};

TEST_F(UserPath, RealDialogsAreAnsweredFromTheKeyboard) {
    const RealDialogsInPlace real;

    // The VAT question: the offered rate replaced by typing.
    QString prompt, offered, typed;
    {
        NextModalDialog vat([&](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(input, nullptr) << "not an input dialog";
            prompt = input->labelText();
            offered = input->textValue();
            ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
            pressKey(Qt::Key_A, Qt::ControlModifier);
            typeIntoFocus("18");
            typed = input->textValue();
            pressKey(Qt::Key_Return);
        });
        program = std::make_unique<Program>(start.path(), install.path(), Dialogs::current(),
                                            Shell::current());
        EXPECT_TRUE(vat.answered());
    }
    EXPECT_EQ(prompt, "ДДС");
    EXPECT_EQ(offered, "20%");
    EXPECT_EQ(typed, "18");
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);

    window("Main")->show();
    clickTile("Таблица");
    ASSERT_TRUE(isActive("Form1"));
    auto* caption = control<QLabel>("Form1", "Label2");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Данъчна ставка 18%\nразмер на данъка");

    // "?" shows the grounds in a message box, closed with Enter.
    QString message;
    {
        NextModalDialog grounds([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << "not a message box";
            message = box->text();
            pressKey(Qt::Key_Return);
        });
        QTest::mouseClick(control<QToolButton>("Form1", "SpeedButton2"), Qt::LeftButton);
        EXPECT_TRUE(grounds.answered());
    }
    EXPECT_TRUE(message.startsWith("Основания за документи от 2026 г.:")) << message.toStdString();
    EXPECT_TRUE(
        message.contains("чл. 28с(Е)(3) 77/388/ЕЕС-за доставки на стоки като "
                         "посредник в тристранна операция"));
    EXPECT_TRUE(
        message.contains("чл. 113, ал. 9 от ЗДДС - Данъчно задължените лица, които не са "
                         "регистрирани"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    endProgram();
    EXPECT_TRUE(startFile("Emem.txt").startsWith("18\r\n"));
}

}  // namespace
