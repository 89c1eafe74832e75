/*
 * Shows the record of issued documents as a filterable list and acts on the row that is current:
 * open it, record a payment, mail its stored PDF, save it as an e-invoice, or save the month's
 * ledger. The window owns the list model and the viewer, and hands both the same date taken when
 * the window is made. showList() has to run first: it loads the record, refills the firm and month
 * filters from what was loaded, then shows the count and the chain check. Every filter change
 * narrows the model and refreshes the count, and a payment from either place reloads the list and
 * keeps the chosen document selected.
 */
#include "print/IssuedDocumentsWindow.h"

#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/ErrorGuard.h"
#include "platform/Fonts.h"
#include "platform/ReplaceFile.h"
#include "platform/Shell.h"
#include "platform/StartFolder.h"
#include "print/DocumentRecord.h"
#include "print/IssuedDocumentList.h"
#include "print/IssuedDocumentViewer.h"
#include "print/MailMessage.h"
#include "print/PaymentBook.h"
#include "print/PaymentStep.h"
#include "print/StoredPdf.h"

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

// Every caption gets the 13 px Arial font; the label is parented to the window, so it is freed
// with it.
QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFont(arialPx(13));
    return label;
}

// How long a mail program's start is waited for: long enough for xdg-email to find none.
constexpr int kMailWaitMs = 3000;

// Months are held as year*100+month: 202603 gives month 3 and year 2026, shown as "03.2026".
QString monthText(int month) {
    return QStringLiteral("%1.%2").arg(month % 100, 2, 10, QLatin1Char('0')).arg(month / 100);
}

}  // namespace

// today_ is read once, here; the list, the viewer, the payment step and the summary all work from
// that one date.
IssuedDocumentsWindow::IssuedDocumentsWindow(const QString& registerFolder,
                                             const QString& imageFolder, Exports exports,
                                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      registerFolder_(registerFolder),
      imageFolder_(imageFolder),
      today_(QDate::currentDate()),
      exports_(std::move(exports)) {
    setObjectName(QStringLiteral("IssuedDocuments"));
    setWindowTitle(QStringLiteral("Издадени документи"));
    setFont(arialPx(11));
    setBackground(this, kScreenGrey);
    resize(1240, 540);
    move(18, 120);

    // The list is both the model shown by Grid and the source of every row-to-document id lookup
    // below.
    list_ = new IssuedDocumentList(this);
    viewer_ = new IssuedDocumentViewer(registerFolder, imageFolder, this);

    const QString desktopText =
        QStringLiteral("background-color: %1; color: white;").arg(kDesktopBlue.name());
    // Search is drawn in the desktop colours with no frame; its text drives the list's search on
    // every change.
    Search = new QLineEdit(this);
    Search->setObjectName(QStringLiteral("Search"));
    Search->setFont(arialPx(13));
    Search->setFrame(false);
    Search->setPlaceholderText(QStringLiteral("номер или част от името на клиента"));
    Search->setStyleSheet(QStringLiteral("QLineEdit { border: none; %1 }").arg(desktopText));
    Search->setMinimumHeight(24);
    Firms = new QComboBox(this);
    Firms->setObjectName(QStringLiteral("Firms"));
    Firms->setFont(arialPx(13));
    Firms->setMinimumWidth(200);
    Months = new QComboBox(this);
    Months->setObjectName(QStringLiteral("Months"));
    Months->setFont(arialPx(13));
    Months->setMinimumWidth(130);
    Open = new QToolButton(this);
    Open->setObjectName(QStringLiteral("Open"));
    Open->setText(QStringLiteral("Отвори"));
    Open->setFont(arialPx(13, true));
    Open->setMinimumHeight(24);
    // The five action buttons share one look; each gets its object name from the given text so it
    // can be found by name.
    const auto exportButton = [this](const char* name, const QString& text) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(text);
        button->setFont(arialPx(13, true));
        button->setMinimumHeight(24);
        return button;
    };
    EInvoice = exportButton("EInvoice", QStringLiteral("Е-фактура (XML)"));
    Ledger = exportButton("Ledger", QStringLiteral("Дневник за месеца"));
    Pay = exportButton("Pay", QStringLiteral("Плащане…"));
    Mail = exportButton("Mail", QStringLiteral("Изпрати по имейл"));
    Summary = exportButton("Summary", QStringLiteral("По клиенти"));
    Owing = new QComboBox(this);
    Owing->setObjectName(QStringLiteral("Owing"));
    Owing->setFont(arialPx(13));
    // Each Owing entry carries the filter's enum value as an int; its handler casts the data back
    // to IssuedDocumentList::Owing.
    Owing->addItem(QStringLiteral("Всички"), int(IssuedDocumentList::Owing::All));
    Owing->addItem(QStringLiteral("Неплатени"), int(IssuedDocumentList::Owing::Unpaid));
    Owing->addItem(QStringLiteral("Просрочени"), int(IssuedDocumentList::Owing::Overdue));

    auto* top = new QHBoxLayout;
    top->addWidget(caption(this, QStringLiteral("Търси :")));
    top->addWidget(Search, 1);
    top->addWidget(caption(this, QStringLiteral("Фирма :")));
    top->addWidget(Firms);
    top->addWidget(caption(this, QStringLiteral("Месец :")));
    top->addWidget(Months);
    top->addWidget(Owing);
    top->addWidget(Open);

    // Grid shows one whole row at a time, single selection, no editing, so the current row is
    // always the one the buttons act on.
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(list_);
    Grid->setFrameShape(QFrame::NoFrame);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setStyleSheet(
        QStringLiteral("QHeaderView::section { %1 border: 1px solid rgb(223, 223, 223); }"
                       "QHeaderView::section:horizontal { padding-left: 2px; }"
                       "QTableCornerButton::section { %1 }")
            .arg(desktopText));
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A hundred thousand rows: the columns keep set widths rather than measuring every row.
    const int widths[] = {86, 78, 120, 230, 96, 80, 96, 50, 80, 80, 150};
    // Only the columns before IssuedDocumentList::Link take widths from the table, in order; the
    // last section stretches to fill the rest.
    for (int column = 0; column < IssuedDocumentList::Link; ++column)
        Grid->setColumnWidth(column, widths[column]);
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The filter lets Enter and Return on the grid open the current row (see eventFilter).
    Grid->installEventFilter(this);

    Count = caption(this, QString());
    Count->setObjectName(QStringLiteral("Count"));
    // ChainWarning starts hidden and shows plain text only, so a verdict's text cannot be read as
    // markup.
    ChainWarning = caption(this, QString());
    ChainWarning->setObjectName(QStringLiteral("ChainWarning"));
    ChainWarning->setFont(arialPx(13, true));
    ChainWarning->setStyleSheet(QStringLiteral("QLabel { color: rgb(176, 0, 0); }"));
    ChainWarning->setWordWrap(true);
    ChainWarning->setTextFormat(Qt::PlainText);
    ChainWarning->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(ChainWarning);
    layout->addWidget(Grid, 1);
    // The exports sit under the list, beside the count, so the search line keeps its room.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Count, 1);
    bottom->addWidget(Pay);
    bottom->addWidget(Mail);
    bottom->addWidget(Summary);
    bottom->addWidget(EInvoice);
    bottom->addWidget(Ledger);
    layout->addLayout(bottom);

    // Each filter passes its value to the list and then refreshes the count, because the number of
    // rows shown changes with it.
    connect(Search, &QLineEdit::textChanged, this, guarded([this](const QString& text) {
                list_->setSearch(text);
                showCount();
            }));
    // activated fires only on a person's choice, not on the setCurrentIndex calls in fillFilters,
    // which push their values to the list themselves.
    connect(Firms, &QComboBox::activated, this, guarded([this] {
                list_->setFirm(Firms->currentData().toInt());
                showCount();
            }));
    connect(Months, &QComboBox::activated, this, guarded([this] {
                list_->setMonth(Months->currentData().toInt());
                showCount();
            }));
    // A double click opens the clicked row; the buttons act on Grid's current index, which is -1
    // when no row is current.
    connect(Grid, &QTableView::doubleClicked, this,
            guarded([this](const QModelIndex& index) { openRow(index.row()); }));
    connect(Open, &QToolButton::clicked, this,
            guarded([this] { openRow(Grid->currentIndex().row()); }));
    connect(EInvoice, &QToolButton::clicked, this,
            guarded([this] { saveEInvoice(Grid->currentIndex().row()); }));
    connect(Ledger, &QToolButton::clicked, this, guarded([this] { saveLedger(); }));
    connect(Owing, &QComboBox::activated, this, guarded([this] {
                list_->setOwing(IssuedDocumentList::Owing(Owing->currentData().toInt()));
                showCount();
            }));
    connect(Pay, &QToolButton::clicked, this,
            guarded([this] { payRow(Grid->currentIndex().row()); }));
    connect(Mail, &QToolButton::clicked, this,
            guarded([this] { mailRow(Grid->currentIndex().row()); }));
    connect(Summary, &QToolButton::clicked, this, guarded([this] { showSummary(); }));
    // When the viewer changes a document's payments, the list is reloaded so the owing columns and
    // filters match.
    connect(viewer_, &IssuedDocumentViewer::paymentsChanged, this,
            guarded([this] { reloadKeepingChoice(); }));
}

IssuedDocumentsWindow::~IssuedDocumentsWindow() {
    delete Grid;
}

// Order matters: the date goes in before open() so owing and overdue are judged against it, and
// the filters are filled after open() because their firms and months come from the loaded record.
void IssuedDocumentsWindow::showList() {
    list_->setToday(today_);
    list_->open(registerFolder_);
    fillFilters();
    showCount();
    showChain();
    show();
    raise();
    activateWindow();
    Search->setFocus();
}

// Remembers the current firm and month, rebuilds both combos from the loaded list, then chooses
// the same values again where they still exist.
void IssuedDocumentsWindow::fillFilters() {
    const int firm = Firms->currentData().toInt();
    const int month = Months->currentData().toInt();
    Firms->clear();
    // Data 0 stands for "all" in both combos; the list is given 0 when that entry is chosen.
    Firms->addItem(QStringLiteral("Всички фирми"), 0);
    for (const IssuedDocumentList::Firm& f : list_->firms())
        Firms->addItem(QStringLiteral("%1. %2").arg(f.recNo).arg(f.name), f.recNo);
    Months->clear();
    Months->addItem(QStringLiteral("Всички месеци"), 0);
    for (int m : list_->months())
        Months->addItem(monthText(m), m);
    // findData returns -1 for a value no longer present, so max(0, …) falls back to the "all"
    // entry.
    Firms->setCurrentIndex(std::max(0, Firms->findData(firm)));
    Months->setCurrentIndex(std::max(0, Months->findData(month)));
    // Setting the index does not emit activated, so the chosen values are handed to the list here.
    list_->setFirm(Firms->currentData().toInt());
    list_->setMonth(Months->currentData().toInt());
}

// Shows the rows left after the filters against all documents in the record, e.g. "12 от 340
// документа".
void IssuedDocumentsWindow::showCount() {
    Count->setText(
        QStringLiteral("%1 от %2 документа").arg(list_->rowCount()).arg(list_->documentCount()));
}

// The record's chain is checked on every showList; the warning text is cleared and hidden when the
// chain is intact.
void IssuedDocumentsWindow::showChain() {
    const RecordChain::Verdict verdict = DocumentRecord(registerFolder_).verifyChain();
    ChainWarning->setText(verdict.intact ? QString() : RecordChain::brokenText(verdict));
    ChainWarning->setVisible(!verdict.intact);
}

// A zero id is taken as no document at that row; nothing opens then.
void IssuedDocumentsWindow::openRow(int row) {
    const qint64 id = list_->idAt(row);
    if (!id)
        return;
    viewer_->setToday(today_);
    viewer_->open(id);
}

// Keeps the chosen document across a reload: its id is read before reload(), then its new row is
// looked up; if the filters now hide it, no row is set current.
void IssuedDocumentsWindow::reloadKeepingChoice() {
    const qint64 id = list_->idAt(Grid->currentIndex().row());
    list_->reload();
    showCount();
    const int shown = list_->rowOf(id);
    if (shown >= 0)
        Grid->setCurrentIndex(list_->index(shown, 0));
}

// Refuses with a message when the row holds no document; otherwise the payment dialogs run against
// a fresh record.
void IssuedDocumentsWindow::payRow(int row) {
    const qint64 id = list_->idAt(row);
    if (!id) {
        Dialogs::current().message(QStringLiteral("Изберете фактура от списъка."));
        return;
    }
    DocumentRecord record(registerFolder_);
    // The row is made current before asking, because reloadKeepingChoice reads the current index
    // to keep the same document chosen.
    Grid->setCurrentIndex(list_->index(row, 0));
    if (PaymentStep::ask(record, id, today_))
        reloadKeepingChoice();
}

// Mails the stored PDF of the row's document, with its e-invoice XML when one can be made, through
// xdg-email; when no mail program opens, offers the PDF's folder instead.
void IssuedDocumentsWindow::mailRow(int row) {
    const qint64 id = list_->idAt(row);
    if (!id) {
        Dialogs::current().message(QStringLiteral("Изберете документ от списъка."));
        return;
    }
    const IssuedDocument issued = DocumentRecord(registerFolder_).load(id);
    const QString pdf = StoredPdfPath(imageFolder_, issued.pdfFile);
    // Without the stored PDF nothing is sent; the person is told to open the document and save it
    // as PDF.
    if (pdf.isEmpty() || !QFileInfo(pdf).isFile()) {
        Dialogs::current().message(
            QStringLiteral("Запазеният PDF на документ № %1 липсва; отворете документа и го "
                           "запишете като PDF.")
                .arg(issued.number));
        return;
    }
    QStringList attachments{pdf};
    const QString mailFolder = QDir(imageFolder_).filePath(QStringLiteral("mail"));
    // Stale files in the mail folder are cleared before new attachments are written there.
    MailMessage::removeOldFiles(mailFolder, QDateTime::currentDateTime());
    // An AppError from the e-invoice export is swallowed; an empty result is treated the same, and
    // the mail goes with the PDF alone.
    if (exports_.eInvoice) {
        QByteArray xml;
        try {
            xml = exports_.eInvoice(issued);
        } catch (const AppError&) {
            // A document that cannot be an e-invoice goes with its PDF alone.
        }
        // The XML is written only when the mail folder exists or can be made; its name carries the
        // document number, e.g. "e-invoice-42.xml".
        if (!xml.isEmpty() && makeOwnFolder(mailFolder)) {
            attachments
                << QDir(mailFolder).filePath(QStringLiteral("e-invoice-%1.xml").arg(issued.number));
            replaceFile(attachments.last(), xml);
        }
    }
    // xdg-email says 3 when it finds no mail program; one that opens keeps it running or ends
    // it with 0.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    // A missing xdg-email counts as kFailed without trying to start anything; otherwise the start
    // is waited for up to kMailWaitMs.
    const int status =
        program.isEmpty()
            ? Shell::kFailed
            : Shell::current().runProgram(program, MailMessage::of(issued, attachments).arguments(),
                                          kMailWaitMs);
    // Status 0 or a program still running after the wait means a mail program opened; nothing more
    // is done.
    if (status == 0 || status == Shell::kStillRunning)
        return;
    // Exit code 3 and a missing xdg-email share one message; kFailed and any other code each get
    // their own, the latter naming the code.
    const QString reason =
        program.isEmpty() || status == 3
            ? QStringLiteral("Няма настроена програма за електронна поща.")
        : status == Shell::kFailed
            ? QStringLiteral("Програмата за електронна поща не се отвори.")
            : QStringLiteral("Програмата за електронна поща не се отвори (xdg-email: код %1).")
                  .arg(status);
    // Opens the folder only when the person answers yes; the PDF itself is left where it is.
    if (Dialogs::current().question(
            reason + QStringLiteral(" Да се отвори ли папката с PDF файла, за да го приложите "
                                    "сами?")))
        Shell::current().openFolder(QFileInfo(pdf).path());
}

// Shows what each customer owes as of today_, in a dialog that is shown without blocking and frees
// itself when closed.
void IssuedDocumentsWindow::showSummary() {
    DocumentRecord record(registerFolder_);
    const QList<PaymentBook::Customer> customers =
        PaymentBook::byCustomer(PaymentBook(record).owed(today_));
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("CustomerSummary"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Дължимо по клиенти"));
    dialog->setFont(arialPx(11));
    dialog->resize(800, 360);
    // One row per customer and five columns: name, due, overdue, oldest unpaid date, currency.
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
            // Only the two amount columns are right-aligned.
            if (column == 1 || column == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, column, item);
        }
    }
    // Widths are set for the first four columns; the currency column stretches to the dialog's
    // edge.
    const int widths[] = {280, 100, 130, 170};
    for (int column = 0; column < 4; ++column)
        table->setColumnWidth(column, widths[column]);
    table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    dialog->show();
}

// Saves the row's document as e-invoice XML, proposing "e-invoice-<number>.xml" in the home
// folder.
void IssuedDocumentsWindow::saveEInvoice(int row) {
    const qint64 id = list_->idAt(row);
    if (!id) {
        Dialogs::current().message(QStringLiteral("Изберете документ от списъка."));
        return;
    }
    const IssuedDocument issued = DocumentRecord(registerFolder_).load(id);
    // The XML is built before the save dialog, so an export that fails stops here, before a path
    // is asked for.
    const QByteArray xml = exports_.eInvoice(issued);
    const std::optional<QString> path = Dialogs::current().saveFile(
        QStringLiteral("Е-фактура (XML)"),
        QDir::home().filePath(QStringLiteral("e-invoice-%1.xml").arg(issued.number)),
        QStringLiteral("XML (*.xml)"));
    // Nothing is written when the save dialog is cancelled.
    if (path)
        replaceExportedFile(*path, xml);
}

// Saves the sales ledger of the month chosen in Months; with "all months" (0) it refuses.
void IssuedDocumentsWindow::saveLedger() {
    const int month = Months->currentData().toInt();
    if (month <= 0) {
        Dialogs::current().message(QStringLiteral("Изберете месец за дневника."));
        return;
    }
    // 202603 splits into year 2026 and month 3 for the export; the proposed name is
    // "sales-ledger-2026-03.csv".
    const QByteArray csv = exports_.ledger(month / 100, month % 100);
    const std::optional<QString> path = Dialogs::current().saveFile(
        QStringLiteral("Дневник за месеца"),
        QDir::home().filePath(QStringLiteral("sales-ledger-%1-%2.csv")
                                  .arg(month / 100)
                                  .arg(month % 100, 2, 10, QLatin1Char('0'))),
        QStringLiteral("CSV (*.csv)"));
    if (path)
        replaceExportedFile(*path, csv);
}

// Enter or Return on the grid opens the current row through runGuarded; returning true keeps the
// table from also handling the key.
bool IssuedDocumentsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { openRow(Grid->currentIndex().row()); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
