#include "app/Program.h"

#include "app/DocumentTaker.h"
#include "app/MainMenu.h"
#include "document/ComposeDocument.h"
#include "document/DocumentPage.h"
#include "document/InvoiceRun.h"
#include "document/ShortDate.h"
#include "exports/RecordDocuments.h"
#include "exports/UblInvoice.h"
#include "invoice/LineTableWindow.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"
#include "platform/StartFolder.h"
#include "print/DocPrintablePage.h"
#include "print/IssuedDocumentsWindow.h"
#include "print/PrintDialog.h"
#include "registers/RegisterBrowser.h"

#include <QDir>

Program::Program(const QString& startDirectory) : Program(startDirectory, userDataFolder()) {}

Program::Program(const QString& startDirectory, const QString& installDirectory, const QDate& today)
    : startDirectory_(startDirectory), installDirectory_(installDirectory) {
    run_ = std::make_unique<InvoiceRun>(startDirectory_);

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
    main_ = std::make_unique<MainMenu>(std::move(actions));

    form1_ =
        std::make_unique<LineTableWindow>(startDirectory_, run_->table(), run_->settings(), today);
    followLists(*form1_, *run_);

    taker_ = std::make_unique<DocumentTaker>(*run_, *form1_);
    form4_ = std::make_unique<RegisterBrowser>(startDirectory_, *taker_);
    doc_ = std::make_unique<DocumentPage>(*run_);

    printablePage_ = std::make_unique<DocPrintablePage>(*doc_);
    printDlgNik_ = std::make_unique<PrintDialog>(*printablePage_, *run_, imageFolder(), doc_.get());
    QObject::connect(doc_.get(), &DocumentPage::printClicked, printDlgNik_.get(), [this] {
        printDlgNik_->show();
        printDlgNik_->raise();
    });
    QObject::connect(doc_.get(), &DocumentPage::pageClosed, printDlgNik_.get(), &QWidget::close);
}

void Program::followLists(LineTableWindow& lineTableScreen, InvoiceRun& run) {
    QObject::connect(&lineTableScreen, &LineTableWindow::documentTypeChanged, &run,
                     &InvoiceRun::setDocumentType);
    QObject::connect(&lineTableScreen, &LineTableWindow::noteTypeChanged, &run,
                     &InvoiceRun::setNoteType);
    QObject::connect(&lineTableScreen, &LineTableWindow::groundChanged, &run,
                     &InvoiceRun::setGround);
}

Program::~Program() {
    // Screens go in the reverse order of their creation.
    issuedDocuments_.reset();
    printDlgNik_.reset();
    printablePage_.reset();
    doc_.reset();
    form4_.reset();
    taker_.reset();
    form1_.reset();
    main_.reset();
}

QString Program::imageFolder() const {
    return pictureFolder(installDirectory_);
}

void Program::compose() {
    // A change still being typed in the browser belongs to the records composition reads.
    form4_->commitOpenEditor();
    form4_->Table1.post();
    form4_->close();
    ComposeDocument(*run_, ShortDate::today(), Dialogs::current());
    doc_->showComposed();
}

void Program::printAndStore() {
    // One document per composition: the page is composed once; later it is only shown again.
    if (!run_->composed) {
        compose();
    } else {
        doc_->show();
        doc_->raise();
    }
    doc_->printClickedOnPage();
}

void Program::showTable() {
    form1_->show();
    form1_->raise();
    form1_->activateWindow();
}

bool Program::saveSettings() {
    return runGuarded([&] { run_->settings().save(startDirectory_); });
}

void Program::showIssuedDocuments() {
    if (!issuedDocuments_)
        issuedDocuments_ = std::make_unique<IssuedDocumentsWindow>(
            run_->registerFolder(), imageFolder(),
            IssuedDocumentsWindow::Exports{&UblInvoiceXml, [this](int year, int month) {
                                               return MonthLedgerCsv(startDirectory_, year, month);
                                           }});
    issuedDocuments_->showList();
}
