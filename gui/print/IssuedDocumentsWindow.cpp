/*
 * Lists the record of issued documents through an IssuedDocumentList model shown in a table view.
 * A search line and three combo filters each pass their choice to that list and refresh the count.
 * The buttons act on the grid's current row: opening hands the id to the one IssuedDocumentViewer
 * the window owns, paying goes through PaymentStep and reloads the list, mailing builds an
 * xdg-email call, and the exports call the functions given in Exports and save what they return.
 * showList reads the record into the list, refills the filters and checks the record's chain. An
 * undone payment comes back from the viewer as paymentsChanged and reloads the list, keeping the
 * chosen document chosen.
 */
#include "gui/print/IssuedDocumentsWindow.h"

#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "core/platform/ReplaceFile.h"
#include "core/platform/StartFolder.h"
#include "core/record/DocumentRecord.h"
#include "core/record/IssuedDocumentList.h"
#include "core/record/MailMessage.h"
#include "core/record/PaymentBook.h"
#include "core/record/PaymentStep.h"
#include "core/record/StoredPdf.h"
#include "gui/platform/Fonts.h"
#include "gui/platform/Shell.h"
#include "gui/print/IssuedDocumentViewer.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The 13 px caption font used for the filter captions, the count and the chain warning.
QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFont(arialPx(13));
    return label;
}

// How long a mail program's start is waited for: long enough for xdg-email to find none.
constexpr int kMailWaitMs = 3000;

// A month value is the year times a hundred plus the month, so a value ending in 03 shows as "03."
// followed by the year.
QString monthText(int month) {
    return QStringLiteral("%1.%2").arg(month % 100, 2, 10, QLatin1Char('0')).arg(month / 100);
}

}  // namespace

// Qt::Window makes this a top-level window of its own even when a parent is given.
IssuedDocumentsWindow::IssuedDocumentsWindow(const QString& registerFolder,
                                             const QString& imageFolder, Dialogs& dialogs,
                                             Shell& shell, Exports exports, QWidget* parent)
    : QWidget(parent, Qt::Window),
      registerFolder_(registerFolder),
      imageFolder_(imageFolder),
      dialogs_(dialogs),
      shell_(shell),
      today_(QDate::currentDate()),
      exports_(std::move(exports)) {
    setObjectName(QStringLiteral("IssuedDocuments"));
    setWindowTitle(QStringLiteral("Издадени документи"));
    setFont(arialPx(11));
    setBackground(this, kScreenGrey);
    resize(1240, 540);
    move(18, 120);

    // The list and the viewer must exist before the create steps and the connections, which use
    // both; each create step must run before layOut and the connect steps, whose pointers stay
    // null until then.
    list_ = new IssuedDocumentList(this);
    viewer_ = new IssuedDocumentViewer(registerFolder, imageFolder, dialogs_, shell_, this);
    createFilters();
    createGrid();
    createButtons();
    createLabels();
    layOut();
    connectFilters();
    connectButtons();
}

void IssuedDocumentsWindow::createFilters() {
    searchLine_ = new QLineEdit(this);
    searchLine_->setObjectName(QStringLiteral("Search"));
    searchLine_->setFont(arialPx(13));
    searchLine_->setFrame(false);
    searchLine_->setPlaceholderText(QStringLiteral("номер или част от името на клиента"));
    searchLine_->setStyleSheet(QStringLiteral("QLineEdit { border: none; %1 }").arg(desktopText()));
    searchLine_->setMinimumHeight(24);
    firmFilter_ = new QComboBox(this);
    firmFilter_->setObjectName(QStringLiteral("Firms"));
    firmFilter_->setFont(arialPx(13));
    firmFilter_->setMinimumWidth(200);
    monthFilter_ = new QComboBox(this);
    monthFilter_->setObjectName(QStringLiteral("Months"));
    monthFilter_->setFont(arialPx(13));
    monthFilter_->setMinimumWidth(130);
    owingFilter_ = new QComboBox(this);
    owingFilter_->setObjectName(QStringLiteral("Owing"));
    owingFilter_->setFont(arialPx(13));
    // Each item's data is the Owing value as an int; the owing handler casts it back.
    owingFilter_->addItem(QStringLiteral("Всички"), int(IssuedDocumentList::Owing::All));
    owingFilter_->addItem(QStringLiteral("Неплатени"), int(IssuedDocumentList::Owing::Unpaid));
    owingFilter_->addItem(QStringLiteral("Просрочени"), int(IssuedDocumentList::Owing::Overdue));
}

void IssuedDocumentsWindow::createGrid() {
    documentGrid_ = new QTableView(this);
    documentGrid_->setObjectName(QStringLiteral("Grid"));
    documentGrid_->setModel(list_);
    documentGrid_->setFrameShape(QFrame::NoFrame);
    documentGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    documentGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    documentGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    documentGrid_->setStyleSheet(
        QStringLiteral("QHeaderView::section { %1 border: 1px solid rgb(223, 223, 223); }"
                       "QHeaderView::section:horizontal { padding-left: 2px; }"
                       "QTableCornerButton::section { %1 }")
            .arg(desktopText()));
    documentGrid_->verticalHeader()->setDefaultSectionSize(18);
    documentGrid_->verticalHeader()->hide();
    documentGrid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A hundred thousand rows: the columns keep set widths rather than measuring every row.
    const int widths[] = {86, 78, 120, 230, 96, 80, 96, 50, 80, 80, 150};
    // One set width per column before the Link column; the last column stretches to fill what is
    // left.
    for (int column = 0; column < IssuedDocumentList::Link; ++column)
        documentGrid_->setColumnWidth(column, widths[column]);
    documentGrid_->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter catch Enter and Return pressed in the grid and open the current row.
    documentGrid_->installEventFilter(this);
}

void IssuedDocumentsWindow::createButtons() {
    // Every button gets the same bold 13 px font and height; its object name is the one tests look
    // it up by.
    const auto button = [this](const char* name, const QString& text) {
        auto* made = new QToolButton(this);
        made->setObjectName(QLatin1String(name));
        made->setText(text);
        made->setFont(arialPx(13, true));
        made->setMinimumHeight(24);
        return made;
    };
    openButton_ = button("Open", QStringLiteral("Отвори"));
    eInvoiceButton_ = button("EInvoice", QStringLiteral("Е-фактура (XML)"));
    peppolButton_ = button("Peppol", QStringLiteral("Peppol (XML)"));
    ledgerButton_ = button("Ledger", QStringLiteral("Дневник за месеца"));
    payButton_ = button("Pay", QStringLiteral("Плащане…"));
    mailButton_ = button("Mail", QStringLiteral("Изпрати по имейл"));
    summaryButton_ = button("Summary", QStringLiteral("По клиенти"));
}

void IssuedDocumentsWindow::createLabels() {
    countLabel_ = caption(this, QString());
    countLabel_->setObjectName(QStringLiteral("Count"));
    chainWarning_ = caption(this, QString());
    chainWarning_->setObjectName(QStringLiteral("ChainWarning"));
    chainWarning_->setFont(arialPx(13, true));
    chainWarning_->setStyleSheet(QStringLiteral("QLabel { color: rgb(176, 0, 0); }"));
    chainWarning_->setWordWrap(true);
    chainWarning_->setTextFormat(Qt::PlainText);
    chainWarning_->hide();
}

void IssuedDocumentsWindow::layOut() {
    auto* top = new QHBoxLayout;
    top->addWidget(caption(this, QStringLiteral("Търси :")));
    top->addWidget(searchLine_, 1);
    top->addWidget(caption(this, QStringLiteral("Фирма :")));
    top->addWidget(firmFilter_);
    top->addWidget(caption(this, QStringLiteral("Месец :")));
    top->addWidget(monthFilter_);
    top->addWidget(owingFilter_);
    top->addWidget(openButton_);
    // The exports sit under the list, beside the count, so the search line keeps its room.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(countLabel_, 1);
    for (QWidget* button :
         {payButton_, mailButton_, summaryButton_, eInvoiceButton_, peppolButton_, ledgerButton_})
        bottom->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(chainWarning_);
    layout->addWidget(documentGrid_, 1);
    layout->addLayout(bottom);
}

void IssuedDocumentsWindow::connectFilters() {
    // The combo boxes react to activated, which Qt emits only for a choice made by the person, so
    // fillFilters can clear and refill them without running these handlers.
    connect(searchLine_, &QLineEdit::textChanged, this, guarded([this](const QString& text) {
                list_->setSearch(text);
                showCount();
            }));
    connect(firmFilter_, &QComboBox::activated, this, guarded([this] {
                list_->setFirm(firmFilter_->currentData().toInt());
                showCount();
            }));
    connect(monthFilter_, &QComboBox::activated, this, guarded([this] {
                list_->setMonth(monthFilter_->currentData().toInt());
                showCount();
            }));
    connect(owingFilter_, &QComboBox::activated, this, guarded([this] {
                list_->setOwing(IssuedDocumentList::Owing(owingFilter_->currentData().toInt()));
                showCount();
            }));
}

void IssuedDocumentsWindow::connectButtons() {
    // The row is read at click time; row() is -1 when no row is current, and each act returns
    // early when idAt yields no id for its row.
    const auto onChosenRow = [this](QToolButton* button, void (IssuedDocumentsWindow::*act)(int)) {
        connect(button, &QToolButton::clicked, this,
                guarded([this, act] { (this->*act)(documentGrid_->currentIndex().row()); }));
    };
    onChosenRow(openButton_, &IssuedDocumentsWindow::openRow);
    onChosenRow(eInvoiceButton_, &IssuedDocumentsWindow::saveEInvoice);
    onChosenRow(peppolButton_, &IssuedDocumentsWindow::savePeppolInvoice);
    onChosenRow(payButton_, &IssuedDocumentsWindow::payRow);
    onChosenRow(mailButton_, &IssuedDocumentsWindow::mailRow);
    connect(ledgerButton_, &QToolButton::clicked, this, guarded([this] { saveLedger(); }));
    connect(summaryButton_, &QToolButton::clicked, this, guarded([this] { showSummary(); }));
    connect(documentGrid_, &QTableView::doubleClicked, this,
            guarded([this](const QModelIndex& index) { openRow(index.row()); }));
    // An undone payment changes what the invoice owes, so the list's amounts and the count are
    // read again.
    connect(viewer_, &IssuedDocumentViewer::paymentsChanged, this,
            guarded([this] { reloadKeepingChoice(); }));
}

// The grid is deleted here, while the window is still whole, rather than later among QWidget's
// children; the grid shows list_ and is watched by this window's eventFilter.
IssuedDocumentsWindow::~IssuedDocumentsWindow() {
    delete documentGrid_;
}

void IssuedDocumentsWindow::showList() {
    // The day is passed before open so that what the list reads is weighed against today_.
    list_->setToday(today_);
    list_->open(registerFolder_);
    // The firms and months come from the list just read, so the filters are filled only after
    // open.
    fillFilters();
    showCount();
    // The chain is checked again at every showing, so a change made by another tool since the last
    // one is reported.
    showChain();
    show();
    raise();
    activateWindow();
    searchLine_->setFocus();
}

void IssuedDocumentsWindow::fillFilters() {
    // The choices are remembered before clearing. findData gives -1 for a firm or month that is no
    // longer listed, and std::max turns that into index 0, the "all" item whose data is 0.
    const int firm = firmFilter_->currentData().toInt();
    const int month = monthFilter_->currentData().toInt();
    firmFilter_->clear();
    firmFilter_->addItem(QStringLiteral("Всички фирми"), 0);
    for (const IssuedDocumentList::Firm& f : list_->firms())
        firmFilter_->addItem(QStringLiteral("%1. %2").arg(f.recNo).arg(f.name), f.recNo);
    monthFilter_->clear();
    monthFilter_->addItem(QStringLiteral("Всички месеци"), 0);
    for (int m : list_->months())
        monthFilter_->addItem(monthText(m), m);
    firmFilter_->setCurrentIndex(std::max(0, firmFilter_->findData(firm)));
    monthFilter_->setCurrentIndex(std::max(0, monthFilter_->findData(month)));
    // Setting the index does not emit activated, so the list is told the restored choices here.
    list_->setFirm(firmFilter_->currentData().toInt());
    list_->setMonth(monthFilter_->currentData().toInt());
}

void IssuedDocumentsWindow::showCount() {
    countLabel_->setText(
        QStringLiteral("%1 от %2 документа").arg(list_->rowCount()).arg(list_->documentCount()));
}

void IssuedDocumentsWindow::showChain() {
    const RecordChain::Verdict verdict = DocumentRecord(registerFolder_).verifyChain();
    // An intact chain clears and hides the warning; a broken one shows RecordChain's text, taken
    // as plain text.
    chainWarning_->setText(verdict.intact ? QString() : RecordChain::brokenText(verdict));
    chainWarning_->setVisible(!verdict.intact);
}

void IssuedDocumentsWindow::openRow(int row) {
    const qint64 id = list_->idAt(row);
    if (!id)
        return;
    // The viewer gets the window's day, so the payments beside the page are weighed against the
    // same day as the list.
    viewer_->setToday(today_);
    viewer_->open(id);
}

void IssuedDocumentsWindow::reloadKeepingChoice() {
    // The id is taken before the reload, since after it the same row number may hold another
    // document.
    const qint64 id = list_->idAt(documentGrid_->currentIndex().row());
    list_->reload();
    showCount();
    const int shown = list_->rowOf(id);
    // rowOf is negative when the reloaded list no longer shows the document, for instance under
    // the "Неплатени" filter once it is paid; the current index is then left as the reload left
    // it.
    if (shown >= 0)
        documentGrid_->setCurrentIndex(list_->index(shown, 0));
}

void IssuedDocumentsWindow::payRow(int row) {
    const qint64 id = list_->idAt(row);
    if (!id) {
        dialogs_.message(QStringLiteral("Изберете фактура от списъка."));
        return;
    }
    DocumentRecord record(registerFolder_);
    // The row given here becomes the current one, so reloadKeepingChoice keeps this invoice chosen
    // even when the row came from a caller rather than the grid.
    documentGrid_->setCurrentIndex(list_->index(row, 0));
    // When the person does not record a payment, the list and the viewer are left as they are.
    if (!PaymentStep::ask(record, id, today_, dialogs_))
        return;
    reloadKeepingChoice();
    // Updates the payments window beside an opened page, if one is shown.
    viewer_->refreshPayments();
}

void IssuedDocumentsWindow::mailRow(int row) {
    const qint64 id = list_->idAt(row);
    if (!id) {
        dialogs_.message(QStringLiteral("Изберете документ от списъка."));
        return;
    }
    const IssuedDocument issued = DocumentRecord(registerFolder_).load(id);
    const QString pdf = StoredPdfPath(imageFolder_, issued.pdfFile);
    // StoredPdfPath is empty when the record names no PDF; isFile also catches a named file that
    // is no longer there.
    if (pdf.isEmpty() || !QFileInfo(pdf).isFile()) {
        dialogs_.message(
            QStringLiteral("Запазеният PDF на документ № %1 липсва; отворете документа и го "
                           "запишете като PDF.")
                .arg(issued.number));
        return;
    }
    QStringList attachments{pdf};
    const QString mailFolder = QDir(imageFolder_).filePath(QStringLiteral("mail"));
    // Earlier messages' files are removed before this message's files are written.
    MailMessage::removeOldFiles(mailFolder, QDateTime::currentDateTime());
    if (exports_.eInvoice) {
        QByteArray xml;
        try {
            xml = exports_.eInvoice(issued);
        } catch (const AppError&) {
            // A document that cannot be an e-invoice goes with its PDF alone.
        }
        // The XML is attached only when it is not empty and the mail folder could be made; its
        // name carries the document's number.
        if (!xml.isEmpty() && makeOwnFolder(mailFolder)) {
            attachments
                << QDir(mailFolder).filePath(QStringLiteral("e-invoice-%1.xml").arg(issued.number));
            replaceFile(attachments.last(), xml);
        }
    }
    // xdg-email says 3 when it finds no mail program; one that opens keeps it running or ends
    // it with 0.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    // runProgram waits up to kMailWaitMs; it returns the exit code, kStillRunning when the program
    // has not ended by then, or kFailed, which is also used when xdg-email is not found.
    const int status =
        program.isEmpty()
            ? Shell::kFailed
            : shell_.runProgram(program, MailMessage::of(issued, attachments).arguments(),
                                kMailWaitMs);
    // Exit code 0 or a program still running means the message opened; nothing more is said.
    if (status == 0 || status == Shell::kStillRunning)
        return;
    // No xdg-email or its code 3 means no mail program; kFailed means it did not start; any other
    // code is shown as it is.
    const QString reason =
        program.isEmpty() || status == 3
            ? QStringLiteral("Няма настроена програма за електронна поща.")
        : status == Shell::kFailed
            ? QStringLiteral("Програмата за електронна поща не се отвори.")
            : QStringLiteral("Програмата за електронна поща не се отвори (xdg-email: код %1).")
                  .arg(status);
    if (dialogs_.question(reason +
                          QStringLiteral(" Да се отвори ли папката с PDF файла, за да го приложите "
                                         "сами?")))
        shell_.openFolder(QFileInfo(pdf).path());
}

void IssuedDocumentsWindow::showSummary() {
    DocumentRecord record(registerFolder_);
    // owed lists what is owed on today_; byCustomer groups it into one row per customer.
    const QList<PaymentBook::Customer> customers =
        PaymentBook::byCustomer(PaymentBook(record).owed(today_));
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("CustomerSummary"));
    // The dialog is not modal and is deleted when closed, so each "По клиенти" click opens a fresh
    // one with the current sums.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Дължимо по клиенти"));
    dialog->setFont(arialPx(11));
    dialog->resize(800, 360);
    auto* table = new QTableWidget(int(customers.size()), 5, dialog);
    table->setObjectName(QStringLiteral("SummaryGrid"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Клиент"), QStringLiteral("Дължимо"), QStringLiteral("От тях просрочени"),
         QStringLiteral("Най-старата неплатена"), QStringLiteral("Валута")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int r = 0; r < customers.size(); ++r) {
        const PaymentBook::Customer& c = customers[r];
        const QStringList cells{c.name, c.due.textCents(), c.overdue.textCents(),
                                c.oldestUnpaid.toString(QStringLiteral("dd.MM.yyyy")), c.currency};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Only the two amount columns, what is owed and what is overdue, are right-aligned.
            if (column == 1 || column == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, column, item);
        }
    }
    const int widths[] = {280, 100, 130, 170};
    // Widths are set for the first four columns; the currency column stretches.
    for (int column = 0; column < 4; ++column)
        table->setColumnWidth(column, widths[column]);
    table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    dialog->show();
}

void IssuedDocumentsWindow::saveEInvoice(int row) {
    // The file name's %1 becomes the document's number in saveXml.
    saveXml(row, exports_.eInvoice, QStringLiteral("Е-фактура (XML)"),
            QStringLiteral("e-invoice-%1.xml"));
}

void IssuedDocumentsWindow::savePeppolInvoice(int row) {
    saveXml(row, exports_.peppolInvoice, QStringLiteral("Peppol (XML)"),
            QStringLiteral("peppol-%1.xml"));
}

void IssuedDocumentsWindow::saveXml(int row,
                                    const std::function<QByteArray(const IssuedDocument&)>& make,
                                    const QString& title, const QString& fileName) {
    const qint64 id = list_->idAt(row);
    if (!id) {
        dialogs_.message(QStringLiteral("Изберете документ от списъка."));
        return;
    }
    const IssuedDocument issued = DocumentRecord(registerFolder_).load(id);
    // make is called before the save dialog, so an AppError, such as the Peppol form naming what
    // it lacks, leaves the guarded caller before anything is asked or written.
    const QByteArray xml = make(issued);
    const std::optional<QString> path = dialogs_.saveFile(
        title, QDir::home().filePath(fileName.arg(issued.number)), QStringLiteral("XML (*.xml)"));
    if (path)
        replaceExportedFile(*path, xml);
}

void IssuedDocumentsWindow::saveLedger() {
    const int month = monthFilter_->currentData().toInt();
    // 0 is the "Всички месеци" item, and a ledger is made only for one month.
    if (month <= 0) {
        dialogs_.message(QStringLiteral("Изберете месец за дневника."));
        return;
    }
    // The month value splits into year and month: one ending in 03 asks for month 3 of its year
    // and is offered as sales-ledger-<year>-03.csv.
    const QByteArray csv = exports_.ledger(month / 100, month % 100);
    const std::optional<QString> path =
        dialogs_.saveFile(QStringLiteral("Дневник за месеца"),
                          QDir::home().filePath(QStringLiteral("sales-ledger-%1-%2.csv")
                                                    .arg(month / 100)
                                                    .arg(month % 100, 2, 10, QLatin1Char('0'))),
                          QStringLiteral("CSV (*.csv)"));
    if (path)
        replaceExportedFile(*path, csv);
}

bool IssuedDocumentsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == documentGrid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter and Return in the grid open the current row and are consumed; runGuarded gives
            // this key path the same error handling as the guarded slots.
            runGuarded([this] { openRow(documentGrid_->currentIndex().row()); });
            return true;
        }
    }
    // Every other event, and every other watched object, goes on to QWidget's handling.
    return QWidget::eventFilter(watched, event);
}
