/*
 * Owns the run's state and its screens, creates them once in a fixed order and wires them together
 * with MenuActions callbacks and Qt connections. Later screens are given references to earlier
 * ones and to the run, so the creation order matters and the destructor removes them in reverse.
 * The menu's operations are methods here that drive the run and the screens; the issued documents
 * window alone is made on first use. Backups and restores cover the start folder together with the
 * picture folder derived from the install directory.
 */
#include "app/Program.h"

#include "app/MainMenu.h"
#include "document/ComposeDocument.h"
#include "document/DocumentPage.h"
#include "document/DocumentTakeTarget.h"
#include "document/InvoiceRun.h"
#include "document/ShortDate.h"
#include "exports/AutoBackup.h"
#include "exports/BackupRestore.h"
#include "exports/RecordDocuments.h"
#include "exports/UblInvoice.h"
#include "invoice/LineTableWindow.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"
#include "platform/Shell.h"
#include "platform/StartFolder.h"
#include "print/DocPrintablePage.h"
#include "print/IssuedDocumentsWindow.h"
#include "print/PrintDialog.h"
#include "registers/RegisterBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>

// The install directory defaults to userDataFolder() and today to the current date.
Program::Program(const QString& startDirectory) : Program(startDirectory, userDataFolder()) {}

Program::Program(const QString& startDirectory, const QString& installDirectory, const QDate& today)
    : startDirectory_(startDirectory), installDirectory_(installDirectory) {
    // The run comes first, since the line table screen, the taker and the document page are all
    // built on it.
    run_ = std::make_unique<InvoiceRun>(startDirectory_);

    // The callbacks capture this and are called later from the menu, after the constructor has
    // finished, so the ones that use form4_ find it made even though the menu is created before
    // it.
    MenuActions actions;
    actions.printAndStore = [this] { printAndStore(); };
    actions.showTable = [this] { showTable(); };
    actions.openGoods = [this] { form4_->OpenGoods(); };
    actions.compose = [this] { compose(); };
    actions.openOwnFirms = [this] { form4_->OpenFirmProfile(); };
    actions.openBankAccounts = [this] { form4_->OpenBankDetails(); };
    actions.openCustomers = [this] { form4_->OpenCustomers(); };
    actions.openCurrencies = [this] { form4_->OpenCurrencies(); };
    actions.openIssuedDocuments = [this] { showIssuedDocuments(); };
    actions.saveSettings = [this] { return saveSettings(); };
    actions.backUp = [this] { backUp(); };
    actions.restore = [this] { restore(); };
    actions.backUpOnClose = [this] { backUpOnClose(); };
    main_ = std::make_unique<MainMenu>(std::move(actions));

    // The line table screen works on the run's own table and settings, the same settings that
    // saveSettings writes.
    form1_ = std::make_unique<LineTableWindow>(startDirectory_, run_->table(), run_->settings(),
                                               Dialogs::current(), today);
    followLists(*form1_, *run_);

    // taker_ is made before form4_, which is given it as the target of its takes.
    taker_ = std::make_unique<DocumentTakeTarget>(*run_, Dialogs::current());
    form4_ = std::make_unique<RegisterBrowser>(startDirectory_, *taker_);
    doc_ = std::make_unique<DocumentPage>(*run_);

    printablePage_ = std::make_unique<DocPrintablePage>(*doc_);
    printDlgNik_ = std::make_unique<PrintDialog>(*printablePage_, *run_, imageFolder(), doc_.get());
    // With the print dialog as the context object, this connection ends if the dialog is destroyed
    // first.
    QObject::connect(doc_.get(), &DocumentPage::printClicked, printDlgNik_.get(),
                     [this] { showPrintDialog(); });
    QObject::connect(doc_.get(), &DocumentPage::pageClosed, printDlgNik_.get(), &QWidget::close);
}

void Program::followLists(LineTableWindow& lineTableScreen, InvoiceRun& run) {
    // Each list choice on the screen is passed on to the matching InvoiceRun setter.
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
    issuedDocuments_.reset();
    // The print dialog was built from the printable page and the document page, so it goes before
    // them.
    printDlgNik_.reset();
    printablePage_.reset();
    doc_.reset();
    form4_.reset();
    taker_.reset();
    form1_.reset();
    // run_ is left to the member destruction that follows, so every screen is gone before the run
    // it refers to.
    main_.reset();
}

QString Program::imageFolder() const {
    return pictureFolder(installDirectory_);
}

void Program::compose() {
    // A change still being typed in the browser belongs to the records composition reads.
    form4_->storeOpenRecord();
    form4_->close();
    ComposeDocument(*run_, ShortDate::today(), Dialogs::current());
    doc_->showComposed();
}

void Program::printAndStore() {
    // One document per composition: the page is composed once; later it is only shown again.
    if (!run_->composed()) {
        compose();
    } else {
        doc_->show();
        doc_->raise();
    }
    // Either way the print dialog ends up in front of the page.
    showPrintDialog();
}

void Program::showPrintDialog() {
    printDlgNik_->show();
    printDlgNik_->raise();
}

void Program::showTable() {
    form1_->show();
    form1_->raise();
    form1_->activateWindow();
}

bool Program::saveSettings() {
    // runGuarded's result is what the menu's close handler tests before it asks about quitting
    // without saved settings.
    return runGuarded([&] { run_->settings().save(startDirectory_); });
}

void Program::showIssuedDocuments() {
    // Created on first use and kept; later calls reuse the same window and call showList again.
    if (!issuedDocuments_)
        issuedDocuments_ = std::make_unique<IssuedDocumentsWindow>(
            run_->registerFolder(), imageFolder(),
            IssuedDocumentsWindow::Exports{&UblInvoiceXml, [this](int year, int month) {
                                               // The ledger export captures this to reach the start
                                               // folder; the XML export is a plain function.
                                               return MonthLedgerCsv(startDirectory_, year, month);
                                           }});
    issuedDocuments_->showList();
}

BackupFolders Program::backupFolders() const {
    return BackupFolders{startDirectory_, imageFolder()};
}

void Program::backUp() {
    const BackupFolders folders = backupFolders();
    // The backups folder is created first so the save dialog can propose a name inside it; mkpath
    // also succeeds when the folder already exists.
    QDir().mkpath(folders.backups());
    const std::optional<QString> path = Dialogs::current().saveFile(
        QStringLiteral("Резервно копие"),
        QDir(folders.backups()).filePath(backupFileName(folders, QDate::currentDate())),
        QStringLiteral("Архив ZIP (*.zip)"));
    // A cancelled dialog gives no path, and nothing is written.
    if (!path)
        return;
    // A null cancel text leaves the dialog without a Cancel button, so a backup that has started
    // runs to its end.
    QProgressDialog progress(QStringLiteral("Резервното копие се записва..."), QString(), 0, 1000,
                             main_.get());
    progress.setObjectName(QStringLiteral("BackupProgress"));
    progress.setWindowTitle(QStringLiteral("Резервно копие"));
    progress.setWindowModality(Qt::WindowModal);
    // A backup of a few seconds shows no bar.
    progress.setMinimumDuration(700);
    const BackupManifest made = makeBackup(folders, *path, [&](qint64 done, qint64 total) {
        // Progress is scaled to 0..1000: 3 MB done of 12 MB gives 250, and a zero total goes
        // straight to 1000 rather than dividing by zero.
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
    Dialogs::current().message(said);
}

void Program::restore() {
    const std::optional<QString> path = Dialogs::current().openFile(
        QStringLiteral("Възстанови"), QStringLiteral("Архив ZIP (*.zip)"));
    // Nothing is touched unless a file was picked and the person agreed that the current files be
    // moved aside.
    if (!path || !Dialogs::current().question(
                     QStringLiteral("Да бъде ли възстановено резервното копие \"%1\"?\n"
                                    "Сегашните регистри, издадени документи, настройки и картини "
                                    "ще бъдат преместени в папката \"%2\", а програмата ще "
                                    "започне отначало с възстановените.")
                         .arg(QDir::toNativeSeparators(*path),
                              QDir::toNativeSeparators(backupFolders().backups()))))
        return;
    // A refused archive throws before anything changed; the error box names what is wrong.
    const RestoredBackup restored = restoreBackup(*path, backupFolders());
    Dialogs::current().message(
        QStringLiteral("Резервното копие е възстановено. Файловете, които то замени, са в "
                       "\"%1\".\nПрограмата започва отначало.")
            .arg(QDir::toNativeSeparators(restored.movedAside)));
    // This run's open registers are the replaced ones: it ends without writing anything, and a
    // new run of this very program starts on the restored files, with the same arguments.
    Shell::current().startProgram(QCoreApplication::applicationFilePath(),
                                  QCoreApplication::arguments().mid(1));
    // exit leaves the event loop without closing the menu window, so the menu's close handler and
    // its settings save do not run.
    QCoreApplication::exit(0);
}

void Program::backUpOnClose() {
    // Only AppError becomes a message and the close goes on; any other exception leaves this
    // method.
    try {
        AutoBackup::run(backupFolders(), QDate::currentDate());
    } catch (const AppError& e) {
        Dialogs::current().message(
            QStringLiteral("Днешното автоматично резервно копие не беше направено:\n%1\n"
                           "Програмата се затваря; данните ви не са променени.")
                .arg(e.message()));
    }
}
