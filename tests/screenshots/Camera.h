#pragma once

#include "core/platform/Dialogs.h"
#include "gui/platform/QtDialogs.h"
#include "gui/platform/Shell.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <deque>

class QImage;
class QPixmap;
class QWidget;

// Saves what the display shows, as PNG files in one folder, and remembers whether every file was
// saved.
class Camera {
public:
    explicit Camera(const QString& folder);

    // Lets the event loop run for `ms` milliseconds, so that windows are drawn.
    static void settle(int ms = 400);

    // The window (raised first), without the frame a window manager would add.
    void window(QWidget* window, const QString& name);
    // A part of a window: `area` in the coordinates of `widget`, one of the window's children.
    void part(QWidget* widget, const QRect& area, const QString& name);
    // The whole screen, to see windows over each other.
    void screen(const QString& name);
    // A picture the program made, as it is.
    void picture(const QImage& image, const QString& name);

    bool allSaved() const { return failed_.isEmpty(); }
    const QString& folder() const { return folder_; }

private:
    void save(const QPixmap& pixmap, const QString& name);

    QString folder_;
    QStringList failed_;
};

// The desktop's real dialogs, answered as a person would: each is shot while it is up, then an
// input box gets its answer (or keeps its preset) and a message box its OK. The system print
// dialog is cancelled without being shown, so nothing is printed. An error box is a fault: it is
// shot as "error-N.png" and counted. Installs itself while alive.
class Person : public Dialogs {
public:
    explicit Person(Camera& camera);
    ~Person() override;
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    // The next dialog: shot as `name` (not shot when empty), an input box (or the payment form's
    // amount) answered with `answer`.
    void next(const QString& name, const std::optional<QString>& answer = std::nullopt);
    // The next save-file dialog takes the file it offers; the others are cancelled.
    void saveWhereOffered() { saveWhereOffered_ = true; }

    void message(const QString& text) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& preset) override;
    void error(const QString& text) override;
    bool print(QPrinter& printer) override;
    std::optional<PaymentForm> payment(const PaymentForm& proposed) override;
    std::optional<QString> openPicture(const QString& title) override;
    bool question(const QString& text) override;
    std::optional<QString> saveFile(const QString& title, const QString& suggested,
                                    const QString& filter) override;

    int errors() const { return errors_; }

private:
    struct Step {
        QString name;
        QString answer;
        bool answered = false;  // otherwise an input box keeps its preset
    };
    // Arms a timer that shoots and answers the modal dialog about to be shown.
    void answerWhenShown(const Step& step);
    Step take();

    Camera& camera_;
    QtDialogs desktop_;
    std::deque<Step> steps_;
    int errors_ = 0;
    bool saveWhereOffered_ = false;
    Dialogs* previous_;
};
