/*
 * Opens the modal dialogs the program asks for through Dialogs, each over the active window.
 * Messages, errors and questions share one message box that shows its text as plain text and, when
 * the wrapped text would be taller than three fifths of the screen, moves it into a scroll area.
 * Text and password input share one input dialog. The payment form is built on the spot and
 * returns a copy of the proposal with the person's amount, date and way. The file and folder
 * pickers turn a cancelled choice, which Qt reports as an empty path, into an empty optional.
 */
#include "gui/platform/QtDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

// A text taller than the screen (the list of grounds with their explanations) scrolls inside the
// box, so that the box and its buttons stay on the screen.
void fitToScreen(QMessageBox& box) {
    // The text label is found by the object name the message box gives it; when it, the grid
    // layout or the screen is missing, the box is left as it is.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* screen = box.screen();
    if (!label || !grid || !screen)
        return;
    const QRect room = screen->availableGeometry();
    // A 1920 × 1080 free area gives a width of min(1440, 720) = 720 and a height limit of 1080 × 3
    // / 5 = 648 pixels.
    const int width = std::min(room.width() * 3 / 4, 720);
    const int height = room.height() * 3 / 5;
    // The height the text needs when wrapped at that width; the very tall rectangle leaves it all
    // the room it wants.
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, width, 1 << 24),
                                                           Qt::TextWordWrap, label->text());
    // Text that fits keeps the box's own layout untouched.
    if (needed.height() <= height)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    // The label's cell is noted before the label leaves the grid, so that the scroll area takes
    // exactly its place.
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    label->setWordWrap(true);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("messageScroll"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(label);
    // The scroll bar's width is added so that the bar does not narrow the text below the width it
    // was measured at.
    area->setMinimumSize(width + area->verticalScrollBar()->sizeHint().width(), height);
    grid->addWidget(area, row, column, rows, columns);
}

// A message box whose text shows as written: a server's error or a register's text that looks
// like HTML is never rendered, and no link in it can be clicked open.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton preferred) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // question() passes No here, so Enter alone never confirms.
    box.setDefaultButton(preferred);
    fitToScreen(box);
    // exec() returns the standard button that closed the box.
    return QMessageBox::StandardButton(box.exec());
}

std::optional<QString> askText(const QString& title, const QString& prompt,
                               QLineEdit::EchoMode echo, const QString& preset) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(echo);
    dialog.setTextValue(preset);
    // The prompt label is made plain text too, so a prompt shows as written, as in the message
    // boxes.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // Cancel or closing the dialog gives no text; an accepted empty field gives an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

}  // namespace

void QtDialogs::message(const QString& text) {
    showBox(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Only the Yes button gives true; No, which is the default, and any other way of closing the box
// give false.
bool QtDialogs::question(const QString& text) {
    return showBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::input(const QString& title, const QString& prompt,
                                        const QString& preset) {
    return askText(title, prompt, QLineEdit::Normal, preset);
}

std::optional<QString> QtDialogs::password(const QString& title, const QString& prompt) {
    return askText(title, prompt, QLineEdit::Password, QString());
}

void QtDialogs::error(const QString& text) {
    showBox(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::print(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The bounds and the preset range are both page 1, so only the first page can be chosen.
    dialog.setMinMax(1, 1);
    dialog.setFromTo(1, 1);
    return dialog.exec() == QDialog::Accepted;
}

// Works on a copy of the proposal: only the amount, date and way are replaced, and the title,
// labels and list of ways come back as proposed; cancel gives nothing.
std::optional<PaymentForm> QtDialogs::payment(const PaymentForm& proposed) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("PaymentForm"));
    dialog.setWindowTitle(proposed.title);
    auto* amount = new QLineEdit(proposed.amount, &dialog);
    amount->setObjectName(QStringLiteral("PaymentAmount"));
    // Selected and, below, focused, so typing replaces the proposed amount at once.
    amount->selectAll();
    auto* date = new QDateEdit(proposed.date, &dialog);
    date->setObjectName(QStringLiteral("PaymentDate"));
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date->setCalendarPopup(true);
    auto* way = new QComboBox(&dialog);
    way->setObjectName(QStringLiteral("PaymentWay"));
    way->addItems(proposed.ways);
    // A proposed way missing from the list gives index -1, which std::max turns into the first
    // way.
    way->setCurrentIndex(std::max(0, int(proposed.ways.indexOf(proposed.way))));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    // The amount's caption comes from the proposal and is shown as plain text.
    auto* amountLabel = new QLabel(proposed.amountLabel, &dialog);
    amountLabel->setTextFormat(Qt::PlainText);
    form->addRow(amountLabel, amount);
    form->addRow(QStringLiteral("Дата на плащането:"), date);
    form->addRow(QStringLiteral("Начин на плащане:"), way);
    form->addRow(buttons);
    amount->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PaymentForm entered = proposed;
    entered.amount = amount->text();
    entered.date = date->date();
    entered.way = way->currentText();
    return entered;
}

std::optional<QString> QtDialogs::openPicture(const QString& title) {
    const QString file = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), title, QString(),
        QStringLiteral("Картини (*.bmp *.png *.jpg *.jpeg *.gif);;Всички файлове (*)"));
    // The picker returns an empty path when cancelled; that becomes no file.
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

std::optional<QString> QtDialogs::openFolder(const QString& title) {
    const QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

// `suggested` is the name the save picker starts with.
std::optional<QString> QtDialogs::saveFile(const QString& title, const QString& suggested,
                                           const QString& filter) {
    const QString file =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}
