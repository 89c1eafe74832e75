#include "app/Program.h"

#include "app/TMain.h"
#include "document/TDoc.h"
#include "invoice/TForm1.h"
#include "platform/StartFolder.h"
#include "print/DocPrintablePage.h"
#include "print/FirmCounterCommitter.h"
#include "print/TPrintDlgNik.h"
#include "registers/TForm4.h"

#include <QDir>
#include <stdexcept>

namespace {
Program* running = nullptr;
}

Program::Program(const QString& startDirectory) : Program(startDirectory, userDataFolder()) {}

Program::Program(const QString& startDirectory, const QString& installDirectory)
    : startDirectory_(startDirectory), installDirectory_(installDirectory) {
    if (running)
        throw std::logic_error("the program is already running");
    running = this;
    try {
        main_ = std::make_unique<TMain>();
        form1_ = std::make_unique<TForm1>(startDirectory_);
        form4_ = std::make_unique<TForm4>(startDirectory_);
        form4_->setLineTableScreen(form1_.get());
        doc_ = std::make_unique<TDoc>(form1_.get());
        form4_->setDocumentPage(doc_.get());

        printablePage_ = std::make_unique<DocPrintablePage>(*doc_);
        committer_ = std::make_unique<FirmCounterCommitter>(*form4_);
        printDlgNik_ = std::make_unique<TPrintDlgNik>(
            *printablePage_, *committer_,
            [this] {
                PrintStep::Context context;
                context.documentType = form1_->documentType();
                context.firmRecNo = form4_->FirmRecNo;
                context.imageFolder = imageFolder();
                return context;
            },
            doc_.get());
        QObject::connect(doc_.get(), &TDoc::printClicked, printDlgNik_.get(), [this] {
            printDlgNik_->show();
            printDlgNik_->raise();
        });
        QObject::connect(doc_.get(), &TDoc::pageClosed, printDlgNik_.get(), &QWidget::close);
    } catch (...) {
        running = nullptr;
        throw;
    }
}

Program::~Program() {
    // Screens go in the reverse order of their creation.
    printDlgNik_.reset();
    committer_.reset();
    printablePage_.reset();
    doc_.reset();
    form4_.reset();
    form1_.reset();
    main_.reset();
    running = nullptr;
}

Program& Program::instance() {
    if (!running)
        throw std::logic_error("the program is not running");
    return *running;
}

QString Program::imageFolder() const {
    return pictureFolder(installDirectory_);
}
