/*
 * Plays the dialogs for an unattended start check: inputs take their preset, the print and picture
 * requests decline, and every message, error, question or save request is recorded as a failure
 * and written to the error output. quitWhenShown() then polls every ten milliseconds until the
 * window is exposed or twenty seconds pass, and ends the event loop with status 0 only when the
 * window came up and no failure was recorded.
 */
#include "gui/platform/StartCheck.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

void StartCheck::message(const QString& text) {
    fail(text);
}

std::optional<QString> StartCheck::input(const QString&, const QString&, const QString& preset) {
    return preset;
}

void StartCheck::error(const QString& text) {
    fail(text);
}

bool StartCheck::question(const QString& text) {
    fail(text);
    return false;
}

bool StartCheck::print(QPrinter&) {
    return false;
}

std::optional<QString> StartCheck::openPicture(const QString&) {
    return std::nullopt;
}

void StartCheck::fail(const QString& text) {
    failures_ << text;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void StartCheck::quitWhenShown(QWidget* window) {
    // A window server exposes a window some time after show(), so the check waits for it.
    auto* poll = new QTimer(window);
    const QDeadlineTimer deadline(20'000);
    QObject::connect(poll, &QTimer::timeout, window, [this, window, poll, deadline] {
        const bool shown =
            window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
        if (!shown && !deadline.hasExpired())
            return;
        poll->stop();
        if (shown)
            std::printf("%s\n", window->windowTitle().toLocal8Bit().constData());
        else
            fail(QStringLiteral("Прозорецът \"%1\" не се показа").arg(window->windowTitle()));
        std::fflush(stdout);
        // A failure recorded at any earlier time, such as a message during start-up, still gives
        // status 1.
        QCoreApplication::exit(shown && failures_.isEmpty() ? 0 : 1);
    });
    poll->start(10);
}

std::optional<QString> StartCheck::saveFile(const QString& title, const QString&, const QString&) {
    fail(title);
    return std::nullopt;
}
