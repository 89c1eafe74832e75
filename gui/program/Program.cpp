/*
 * Builds the program's run and its screens, and carries out the main menu's operations. The
 * constructor makes the InvoiceRun first, gives the menu a MenuActions whose lambdas call back
 * into this object, then makes the line table window, take target, register browser, document
 * page, printable page and print dialog, each on references to what came before. The issued
 * documents and reports windows are made on first use. Backup and restore work on BackupFolders
 * built from the start folder and the picture folder, and a finished restore ends this run and
 * starts a new one.
 */
#include "gui/program/Program.h"

#include "core/document/ComposeDocument.h"
#include "core/document/DocumentTakeTarget.h"
#include "core/document/InvoiceRun.h"
#include "core/document/ShortDate.h"
#include "core/exports/AutoBackup.h"
#include "core/exports/BackupRestore.h"
#include "core/exports/RecordDocuments.h"
#include "core/exports/UblInvoice.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "core/platform/StartFolder.h"
#include "gui/document/DocumentPage.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/platform/Shell.h"
#include "gui/print/DocPrintablePage.h"
#include "gui/print/IssuedDocumentsWindow.h"
#include "gui/print/PrintDialog.h"
#include "gui/program/MainMenu.h"
#include "gui/registers/RegisterBrowser.h"
#include "gui/reports/ReportsWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>

// Delegates with the folder userDataFolder() gives as the install directory and today's date.
Program::Program(const QString& startDirectory, Dialogs& dialogs, Shell& shell)
    : Program(startDirectory, userDataFolder(), dialogs, shell) {}

Program::Program(const QString& startDirectory, const QString& installDirectory, Dialogs& dialogs,
                 Shell& shell, const QDate& today)
    : startDirectory_(startDirectory),
      installDirectory_(installDirectory),
      dialogs_(dialogs),
      shell_(shell) {
    // The run comes first because the line table window, take target, document page and print
    // dialog are all built on references to it.
    run_ = std::make_unique<InvoiceRun>(startDirectory_);

    // The lambdas read browser_ and the other members only when called, so it is enough that they
    // exist by the time the menu is used, not when the menu is made.
    MenuActions actions;
    actions.printAndStore = [this] { printAndStore(); };
    actions.showTable = [this] { showTable(); };
    actions.openGoods = [this] { browser_->openGoods(); };
    actions.compose = [this] { compose(); };
    actions.openOwnFirms = [this] { browser_->openFirmProfile(); };
    actions.openBankAccounts = [this] { browser_->openBankDetails(); };
    actions.openCustomers = [this] { browser_->openCustomers(); };
    actions.openCurrencies = [this] { browser_->openCurrencies(); };
    actions.openIssuedDocuments = [this] { showIssuedDocuments(); };
    actions.openReports = [this] { showReports(); };
    actions.saveSettings = [this] { return saveSettings(); };
    actions.backUp = [this] { backUp(); };
    actions.restore = [this] { restore(); };
    actions.backUpOnClose = [this] { backUpOnClose(); };
    menu_ = std::make_unique<MainMenu>(std::move(actions), dialogs_);

    // The window edits the run's own table and settings, so changes land in the run without
    // copying back.
    lineTableWindow_ = std::make_unique<LineTableWindow>(startDirectory_, run_->table(),
                                                         run_->settings(), dialogs_, today);
    // Without these connections the lists picked in the line table window would never reach the
    // run's document.
    followLists(*lineTableWindow_, *run_);

    // The browser hands what is taken from a register to this target, which puts it into the run.
    takeTarget_ = std::make_unique<DocumentTakeTarget>(*run_, dialogs_);
    browser_ = std::make_unique<RegisterBrowser>(startDirectory_, *takeTarget_, dialogs_);
    page_ = std::make_unique<DocumentPage>(*run_, dialogs_, shell_);

    printablePage_ = std::make_unique<DocPrintablePage>(*page_);
    // The print dialog prints through the printable page, which draws from the document page, so
    // both must outlive it; the destructor resets it first.
    printDialog_ = std::make_unique<PrintDialog>(*printablePage_, *run_, imageFolder(), page_.get(),
                                                 dialogs_, shell_);
    // The print dialog is the context object, so this connection goes away with the dialog.
    QObject::connect(page_.get(), &DocumentPage::printClicked, printDialog_.get(),
                     [this] { showPrintDialog(); });
    // Closing the document page also closes its print dialog.
    QObject::connect(page_.get(), &DocumentPage::pageClosed, printDialog_.get(), &QWidget::close);
}

// The captured references must outlive the connection; here they are the program's own window and
// run.
void Program::followLists(LineTableWindow& lineTableScreen, InvoiceRun& run) {
    QObject::connect(&lineTableScreen, &LineTableWindow::documentTypeChanged, &run,
                     &InvoiceRun::setDocumentType);
    QObject::connect(&lineTableScreen, &LineTableWindow::noteTypeChanged, &run,
                     &InvoiceRun::setNoteType);
    QObject::connect(&lineTableScreen, &LineTableWindow::groundChanged, &run,
                     &InvoiceRun::setGround);
    // The hidden entry line shows what the goods take put into the run's entry.
    QObject::connect(&run, &InvoiceRun::entryChanged, &lineTableScreen,
                     [&] { lineTableScreen.setEntry(run.entry()); });
}

Program::~Program() {
    // Screens go in the reverse order of their creation.
    issuedDocumentsWindow_.reset();
    reportsWindow_.reset();
    printDialog_.reset();
    printablePage_.reset();
    page_.reset();
    browser_.reset();
    takeTarget_.reset();
    lineTableWindow_.reset();
    menu_.reset();
}

QString Program::imageFolder() const {
    return pictureFolder(installDirectory_);
}

// The browser is closed before composing so that nothing can change the records while the run
// reads them.
void Program::compose() {
    // A change still being typed in the browser belongs to the records composition reads.
    browser_->storeOpenRecord();
    browser_->close();
    // Composes with today's date in the run's short form.
    ComposeDocument(*run_, ShortDate::today(), dialogs_);
    page_->showComposed();
}

// Either way the print dialog is shown: after a fresh compose the page is already shown by
// compose(), otherwise the existing page is brought forward.
void Program::printAndStore() {
    // One document per composition: the page is composed once; later it is only shown again.
    if (!run_->composed()) {
        compose();
    } else {
        page_->show();
        page_->raise();
    }
    showPrintDialog();
}

void Program::showPrintDialog() {
    printDialog_->show();
    printDialog_->raise();
}

void Program::showTable() {
    lineTableWindow_->show();
    lineTableWindow_->raise();
    lineTableWindow_->activateWindow();
}

bool Program::saveSettings() {
    // Returns whatever runGuarded reports for the save; a false result reaches the menu's close
    // through MenuActions::saveSettings.
    return runGuarded([&] { run_->settings().save(startDirectory_); });
}

void Program::showIssuedDocuments() {
    // Made once; later calls reuse the same window and its four exports: UBL XML, UBL XML with the
    // Peppol profile, and the month ledger as CSV or as text for one firm.
    if (!issuedDocumentsWindow_)
        issuedDocumentsWindow_ = std::make_unique<IssuedDocumentsWindow>(
            run_->registerFolder(), imageFolder(), dialogs_, shell_,
            IssuedDocumentsWindow::Exports{
                [](const IssuedDocument& issued) { return UblInvoiceXml(issued); },
                [](const IssuedDocument& issued) {
                    return UblInvoiceXml(issued, EInvoiceData::Profile::Peppol);
                },
                [this](int year, int month) {
                    return MonthLedgerCsv(startDirectory_, year, month);
                },
                [this](int year, int month, int firmRecNo) {
                    return MonthLedgerTxt(startDirectory_, year, month, firmRecNo);
                }});
    issuedDocumentsWindow_->showList();
}

void Program::showReports() {
    // Made once; each report still takes the current date at the moment it is computed, not when
    // the window was made.
    if (!reportsWindow_)
        reportsWindow_ = std::make_unique<ReportsWindow>(
            [this](int year, int firmRecNo) {
                return SalesReports::ofRecord(startDirectory_, year, firmRecNo,
                                              QDate::currentDate());
            },
            dialogs_);
    reportsWindow_->showReports();
}

BackupFolders Program::backupFolders() const {
    return BackupFolders{startDirectory_, imageFolder()};
}

void Program::backUp() {
    const BackupFolders folders = backupFolders();
    // The folder is made first so the save dialog can open in it with the proposed name.
    QDir().mkpath(folders.backups());
    const std::optional<QString> path = dialogs_.saveFile(
        QStringLiteral("Резервно копие"),
        QDir(folders.backups()).filePath(backupFileName(folders, QDate::currentDate())),
        QStringLiteral("Архив ZIP (*.zip)"));
    // No path means the person cancelled the dialog.
    if (!path)
        return;
    // QString() as the cancel text leaves the dialog without a cancel button, so a manual backup
    // cannot be stopped part way. The range 0 to 1000 is filled in thousandths.
    QProgressDialog progress(QStringLiteral("Резервното копие се записва..."), QString(), 0, 1000,
                             menu_.get());
    progress.setObjectName(QStringLiteral("BackupProgress"));
    progress.setWindowTitle(QStringLiteral("Резервно копие"));
    progress.setWindowModality(Qt::WindowModal);
    // A backup of a few seconds shows no bar.
    progress.setMinimumDuration(700);
    const BackupManifest made = makeBackup(folders, *path, [&](qint64 done, qint64 total) {
        // Works out the bar in thousandths, for example 250 of 1000 bytes gives 250; a total of 0
        // shows a full bar. The multiplication is done in qint64 before the cast.
        progress.setValue(total > 0 ? int(done * 1000 / total) : 1000);
    });
    progress.close();
    QString said = QStringLiteral("Резервното копие е записано в \"%1\" (%2 файла).")
                       .arg(QDir::toNativeSeparators(*path))
                       .arg(made.members.size());
    if (made.onServer)
        said += QStringLiteral(
            "\nРегистрите и издадените документи са на сървъра: то съдържа само настройките и "
            "картините на това работно място. Копието на регистрите е копието на сървъра.");
    dialogs_.message(said);
    // After each manual backup the person is offered a second place for the automatic ones.
    chooseSecondPlace();
}

void Program::chooseSecondPlace() {
    const BackupFolders folders = backupFolders();
    const QString second = AutoBackup::secondPlace(folders);
    // An empty second place means the automatic backups stay only in the backup folder.
    const QString now = second.isEmpty()
                            ? QStringLiteral(
                                  "Автоматичните резервни копия се пазят само в \"%1\", на същия "
                                  "диск като данните.")
                                  .arg(QDir::toNativeSeparators(folders.backups()))
                            : QStringLiteral("Автоматичните резервни копия се пазят и в \"%1\".")
                                  .arg(QDir::toNativeSeparators(second));
    if (!dialogs_.question(now + QStringLiteral("\nДа бъде ли избрано друго място (USB диск, "
                                                "мрежова папка), където всяко от тях да се "
                                                "записва и проверява?")))
        return;
    // Nothing changes if the folder dialog is cancelled.
    if (const std::optional<QString> folder =
            dialogs_.openFolder(QStringLiteral("Второ място за резервните копия")))
        AutoBackup::setSecondPlace(folders, *folder);
}

void Program::restore() {
    const std::optional<QString> path =
        dialogs_.openFile(QStringLiteral("Възстанови"), QStringLiteral("Архив ZIP (*.zip)"));
    if (!path)
        return;
    // A refused archive throws before anything changed; the error box names what is wrong. The
    // person is asked once the archive is checked, reading what it holds, and asked again when
    // the archive would move this desk onto another server.
    const auto confirm = [&](const RestorePreview& preview) {
        return dialogs_.question(
            preview.text() +
            QStringLiteral("\n\nДа бъде ли възстановено? Сегашните регистри, издадени документи, "
                           "настройки и картини ще бъдат преместени в папката \"%1\", а "
                           "програмата ще започне отначало с възстановените.")
                .arg(QDir::toNativeSeparators(backupFolders().backups())));
    };
    // The first argument is not used; the person sees only the question text restoreBackup builds.
    const auto acceptServer = [this](const QString&, const QString& question) {
        return dialogs_.question(question);
    };
    RestoredBackup restored;
    try {
        restored = restoreBackup(*path, backupFolders(), confirm, acceptServer);
    } catch (const RestoreDeclined&) {
        return;
    }
    dialogs_.message(
        QStringLiteral("Резервното копие е възстановено. Файловете, които то замени, са в "
                       "\"%1\".\nПрограмата започва отначало.")
            .arg(QDir::toNativeSeparators(restored.movedAside)));
    // This run's open registers are the replaced ones: it ends without writing anything, and a
    // new run of this very program starts on the restored files, with the same arguments.
    shell_.startProgram(QCoreApplication::applicationFilePath(),
                        QCoreApplication::arguments().mid(1));
    QCoreApplication::exit(0);
}

void Program::backUpOnClose() {
    // A large folder takes a while: the bar shows it, and "Отложи" leaves the backup to the
    // next close.
    QProgressDialog progress(QStringLiteral("Днешното автоматично резервно копие се записва..."),
                             QStringLiteral("Отложи"), 0, 1000, menu_.get());
    progress.setObjectName(QStringLiteral("AutoBackupProgress"));
    progress.setWindowTitle(QStringLiteral("Резервно копие"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(700);
    try {
        const AutoBackup::Outcome outcome =
            AutoBackup::run(backupFolders(), QDate::currentDate(), [&](qint64 done, qint64 total) {
                // The value stops at 999, one below the maximum, so Qt's default auto-reset never
                // resets and hides the bar while the copy is still running; for example 500 of
                // 1000 bytes gives 499.
                progress.setValue(total > 0 ? int(done * 999 / total) : 999);
                // Lets the dialog repaint and register a click on the cancel button between steps.
                QCoreApplication::processEvents();
                if (progress.wasCanceled())
                    throw AutoBackup::Postponed();
            });
        progress.close();
        if (!outcome.notice.isEmpty())
            dialogs_.message(outcome.notice);
    } catch (const AppError& e) {
        progress.close();
        dialogs_.message(
            QStringLiteral("Днешното автоматично резервно копие не беше направено:\n%1\n"
                           "Програмата се затваря; данните ви не са променени.")
                .arg(e.message()));
    }
}
