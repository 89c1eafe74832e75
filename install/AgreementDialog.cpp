/*
 * Shows the end-user agreement in a fixed-size dialog laid out at absolute pixel positions, with
 * an agree and a disagree button beneath the text. Agreeing reads the medium's install list and
 * installs it through InstallList. It then hides the dialog, reports any refused entries in a
 * single error message and starts the medium's setup program through the Shell. Disagreeing only
 * hides the dialog. Both button handlers are connected through guarded, and showEvent has
 * centreOnFirstShow position the dialog, passing the shownBefore_ flag.
 */
#include "install/AgreementDialog.h"
#include "gui/platform/Fonts.h"

#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "gui/platform/Shell.h"
#include "install/AgreementText.h"
#include "install/InstallList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>

namespace {

#ifdef Q_OS_WIN
// This path is relative to the medium folder; agree resolves it with absoluteFilePath.
const QString kSetupProgram = QStringLiteral("Setup/SETUP.EXE");
#else
const QString kSetupProgram = QStringLiteral("Setup/setup");
#endif

// The desktop's dialog font where it has one, otherwise the Arial-metric sans serif, which
// keeps the texts within the widths the screen was laid out for.
QFont dialogFont() {
    const QString dialogFamily = QStringLiteral("MS Sans Serif");
    // The preferred family is used only when the font database lists it; otherwise Arial is used.
    QFont font(QFontDatabase::families().contains(dialogFamily) ? dialogFamily
                                                                : QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption,
                         const QRect& geometry) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setFont(dialogFont());
    button->setGeometry(geometry);
    // With NoFocus, the buttons are skipped by the Tab key and clicking one does not take focus
    // from the text.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

namespace Installer {

AgreementDialog::AgreementDialog(const QString& installFolder, const QString& mediumFolder,
                                 Dialogs& dialogs, Shell& shell, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      installFolder_(installFolder),
      mediumFolder_(mediumFolder),
      dialogs_(dialogs),
      shell_(shell) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Лицензно споразумение"));
    // The child geometries below are absolute and assume exactly this size.
    setFixedSize(539, 444);

    auto* agreement = new QTextEdit(this);
    agreement->setObjectName(QStringLiteral("RichEdit1"));
    agreement->setGeometry(8, 8, 521, 393);
    agreement->setFrameShape(QFrame::NoFrame);
    // Both scroll bars are always shown, so the text area's usable size does not change with the
    // length of the text.
    agreement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    agreement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    agreement->setFont(dialogFont());
    agreement->setHtml(agreementText());

    QToolButton* agreeButton = speedButton(this, QStringLiteral("SpeedButton1"),
                                           QStringLiteral("Съгласен съм"), QRect(8, 408, 201, 33));
    QToolButton* disagreeButton =
        speedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Не съм съгласен"),
                    QRect(328, 407, 201, 33));
    connect(agreeButton, &QToolButton::clicked, this, guarded([this] { agree(); }));
    connect(disagreeButton, &QToolButton::clicked, this, guarded([this] { disagree(); }));
}

void AgreementDialog::agree() {
    // The medium is where the launcher itself lies, whatever folder it was started from.
    const QString medium =
        mediumFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : mediumFolder_;
    // read throws AppError when the list is missing. Nothing below then runs, and the dialog stays
    // open.
    const QStringList refusals =
        InstallList::install(InstallList::read(medium), medium, installFolder_);
    // The dialog is hidden before any message appears and before the setup program starts.
    close();
    if (!refusals.isEmpty())
        dialogs_.error(refusals.join(u'\n'));
    // The setup program is started even when some entries were refused.
    shell_.startProgram(QDir(medium).absoluteFilePath(kSetupProgram), {});
}

void AgreementDialog::disagree() {
    close();
}

void AgreementDialog::showEvent(QShowEvent* event) {
    centreOnFirstShow(this, shownBefore_);
    QDialog::showEvent(event);
}

}  // namespace Installer
