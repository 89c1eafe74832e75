#include "app/Program.h"

#include "app/TMain.h"
#include "document/TDoc.h"
#include "invoice/TForm1.h"
#include "registers/TForm4.h"

#include <stdexcept>

namespace {
Program* running = nullptr;
}

Program::Program(const QString& startDirectory) : startDirectory_(startDirectory) {
    if (running)
        throw std::logic_error("the program is already running");
    running = this;
    try {
        main_ = std::make_unique<TMain>();
        form1_ = std::make_unique<TForm1>(startDirectory_);
        form4_ = std::make_unique<TForm4>(startDirectory_);
        form4_->setLineTableScreen(form1_.get());
        doc_ = std::make_unique<TDoc>();
        printDlgNik_ = std::make_unique<QWidget>();
        printDlgNik_->setObjectName(QStringLiteral("PrintDlgNik"));
    } catch (...) {
        running = nullptr;
        throw;
    }
}

Program::~Program() {
    // Screens go in the reverse order of their creation.
    printDlgNik_.reset();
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
