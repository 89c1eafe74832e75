/*
 * Qt versions of the program's modal dialogs: message, error and yes/no boxes, text and password
 * input, the print dialog and the file pickers. Each one opens over the application's active
 * window, and the message boxes take the application name as their title. The input and file
 * dialogs return an empty optional on cancel, so a caller can tell a cancel from an accepted
 * entry.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

void QtDialogs::message(const QString& text) {
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(), text);
}

// The default button is No, so pressing Enter without choosing answers false; only the Yes button
// returns true.
bool QtDialogs::question(const QString& text) {
    return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(),
                                 text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::input(const QString& title, const QString& prompt,
                                        const QString& preset) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, preset, &ok);
    // ok is false only after Cancel; an empty text accepted with OK still comes back, as an empty
    // string.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::password(const QString& title, const QString& prompt) {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtDialogs::error(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

bool QtDialogs::print(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // Limits the page range to page 1 alone and preselects that page.
    dialog.setMinMax(1, 1);
    dialog.setFromTo(1, 1);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> QtDialogs::openPicture(const QString& title) {
    const QString file = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), title, QString(),
        QStringLiteral("Картини (*.bmp *.png *.jpg *.jpeg *.gif);;Всички файлове (*)"));
    // The file dialog returns an empty name on cancel, which becomes no value here.
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> QtDialogs::openFile(const QString& title, const QString& filter) {
    const QString file =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> QtDialogs::saveFile(const QString& title, const QString& suggested,
                                           const QString& filter) {
    const QString file =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}
