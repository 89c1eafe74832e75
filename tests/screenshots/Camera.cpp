/*
 * Camera grabs windows, parts of windows, the screen or finished images into files in one folder,
 * and keeps the names that failed to save. Person stands in for the program's dialogs while it is
 * alive. Before it hands each message, input or payment form to the desktop's real dialog, it arms
 * a timer that waits for the modal dialog, shoots it, fills in the next queued answer and accepts
 * it. Steps are queued with next() in the order the dialogs will appear. Print, open-picture,
 * question and save-file calls are answered at once, with no dialog shown.
 */
#include "Camera.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <utility>

Camera::Camera(const QString& folder) : folder_(folder) {
    QDir().mkpath(folder_);
}

// Runs the event loop in slices of up to 20 ms with 10 ms pauses until `ms` have passed, so
// pending paints and timers are done before a grab.
void Camera::settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

void Camera::window(QWidget* window, const QString& name) {
    window->raise();
    window->activateWindow();
    settle();
    save(window->screen()->grabWindow(window->winId()), name);
}

void Camera::part(QWidget* widget, const QRect& area, const QString& name) {
    QWidget* window = widget->window();
    window->raise();
    settle();
    // `area` is in widget coordinates, so it is shifted by the widget's offset in its window: a
    // widget at (10,40) with area (0,0,100,20) grabs (10,40,100,20) of the window.
    const QRect inWindow = area.translated(widget->mapTo(window, QPoint(0, 0)));
    save(window->screen()->grabWindow(window->winId(), inWindow.x(), inWindow.y(), inWindow.width(),
                                      inWindow.height()),
         name);
}

void Camera::screen(const QString& name) {
    settle();
    save(QGuiApplication::primaryScreen()->grabWindow(0), name);
}

void Camera::picture(const QImage& image, const QString& name) {
    save(QPixmap::fromImage(image), name);
}

void Camera::save(const QPixmap& pixmap, const QString& name) {
    const QString path = QDir(folder_).filePath(name);
    // A null pixmap from a failed grab counts as failed without any save being tried.
    const bool saved = !pixmap.isNull() && pixmap.save(path);
    if (!saved)
        failed_ << name;
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
}

Person::Person(Camera& camera) : camera_(camera), previous_(Dialogs::install(this)) {}

Person::~Person() {
    Dialogs::install(previous_);
}

void Person::next(const QString& name, const std::optional<QString>& answer) {
    steps_.push_back({name, answer.value_or(QString()), answer.has_value()});
}

// On an empty queue this gives a default Step: no shot and no answer, so the dialog is just
// accepted.
Person::Step Person::take() {
    if (steps_.empty())
        return {};
    Step step = steps_.front();
    steps_.pop_front();
    return step;
}

void Person::answerWhenShown(const Step& step) {
    // The timer is armed before the blocking desktop_ call, so it fires inside the modal dialog's
    // own event loop, checking again every 300 ms until a visible modal dialog is active.
    QTimer::singleShot(300, [this, step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            answerWhenShown(step);  // not up yet
            return;
        }
        if (!step.name.isEmpty())
            camera_.window(dialog, step.name);
        if (auto* input = qobject_cast<QInputDialog*>(dialog); input && step.answered)
            input->setTextValue(step.answer);
        if (auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("PaymentAmount"));
            amount && step.answered)
            amount->setText(step.answer);
        dialog->accept();
    });
}

void Person::message(const QString& text) {
    answerWhenShown(take());
    desktop_.message(text);
}

std::optional<QString> Person::input(const QString& title, const QString& prompt,
                                     const QString& preset) {
    answerWhenShown(take());
    return desktop_.input(title, prompt, preset);
}

std::optional<PaymentForm> Person::payment(const PaymentForm& proposed) {
    answerWhenShown(take());
    return desktop_.payment(proposed);
}

void Person::error(const QString& text) {
    ++errors_;
    std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    // Error boxes are numbered from 1, so the second one is shot as "error-2.png".
    answerWhenShown({QStringLiteral("error-%1.png").arg(errors_), QString(), false});
    desktop_.error(text);
}

bool Person::print(QPrinter&) {
    return false;
}

std::optional<QString> Person::openPicture(const QString&) {
    return std::nullopt;
}

// The person goes on where the program asks.
bool Person::question(const QString&) {
    return true;
}

std::optional<QString> Person::saveFile(const QString&, const QString& suggested, const QString&) {
    // Clearing the flag here means only the next save-file dialog takes the offered file.
    if (!std::exchange(saveWhereOffered_, false))
        return std::nullopt;
    return suggested;
}
