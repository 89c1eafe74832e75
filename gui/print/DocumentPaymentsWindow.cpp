/*
 * Shows one document's payments in a tool window over the page and lets the person reverse one.
 * showPayments() reads the register folder afresh, fills the due line and the grid, and keeps each
 * row's payment id in paymentIds_. The reverse button passes the current row to reverseRow(),
 * which looks the id up there, asks PaymentStep to reverse it, then shows the payments again and
 * emits paymentsChanged(). Between calls the window keeps no record open, only the folder, the
 * document and the date.
 */
#include "gui/print/DocumentPaymentsWindow.h"

#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "core/record/DocumentRecord.h"
#include "core/record/PaymentBook.h"
#include "core/record/PaymentStep.h"
#include "gui/platform/Fonts.h"

#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

DocumentPaymentsWindow::DocumentPaymentsWindow(const QString& registerFolder, qint64 document,
                                               const QDate& today, Dialogs& dialogs, QWidget* page)
    : QWidget(page, Qt::Tool),
      registerFolder_(registerFolder),
      document_(document),
      today_(today),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("DocumentPayments"));
    setFont(arialPx(11));
    setBackground(this, kScreenGrey);
    resize(470, 220);
    createControls();
}

void DocumentPaymentsWindow::createControls() {
    dueLine_ = new QLabel(this);
    dueLine_->setObjectName(QStringLiteral("DueLine"));
    dueLine_->setFont(arialPx(13, true));
    dueLine_->setTextFormat(Qt::PlainText);
    paymentGrid_ = new QTableWidget(0, 5, this);
    paymentGrid_->setObjectName(QStringLiteral("PaymentsGrid"));
    paymentGrid_->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Сума"),
                                             QStringLiteral("Валута"), QStringLiteral("Начин"),
                                             QStringLiteral("Сторно")});
    paymentGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    paymentGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    paymentGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    paymentGrid_->verticalHeader()->hide();
    paymentGrid_->verticalHeader()->setDefaultSectionSize(18);
    // The widths cover the first four columns; the reversal column stretches over the remaining
    // width.
    const int widths[] = {76, 76, 50, 120};
    for (int column = 0; column < 4; ++column)
        paymentGrid_->setColumnWidth(column, widths[column]);
    paymentGrid_->horizontalHeader()->setStretchLastSection(true);
    reverseButton_ = new QToolButton(this);
    reverseButton_->setObjectName(QStringLiteral("ReversePayment"));
    reverseButton_->setText(QStringLiteral("Сторнирай плащане…"));
    reverseButton_->setFont(arialPx(13, true));
    reverseButton_->setMinimumHeight(24);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(dueLine_);
    layout->addWidget(paymentGrid_, 1);
    layout->addWidget(reverseButton_, 0, Qt::AlignRight);

    // With no current row currentRow() gives -1, which reverseRow() answers with a message.
    connect(reverseButton_, &QToolButton::clicked, this,
            guarded([this] { reverseRow(paymentGrid_->currentRow()); }));
}

void DocumentPaymentsWindow::showPayments() {
    DocumentRecord record(registerFolder_);
    PaymentBook book(record);
    const PaymentBook::Owed owed = book.owedOf(document_, today_);
    const QList<RecordPayments::Payment> payments = book.payments(document_);
    setWindowTitle(QStringLiteral("Плащания по фактура № %1").arg(owed.number));
    // The arguments fill %1 to %5 in order, so the currency (%4) lands right after the payable
    // amount, the first figure of the line.
    dueLine_->setText(QStringLiteral("За плащане %1 %4, платено %2, дължимо %3: %5")
                          .arg(owed.facts.payable.textCents(), owed.facts.paid.textCents(),
                               owed.due.due.textCents(), owed.currency,
                               AmountDue::statusText(owed.due)));
    // Ids that some payment reverses: a payment 12 with reverses = 5 puts 5 here, so payment 5
    // reads "сторнирано" and payment 12 "сторно на плащане"; a reverses of 0 adds nothing.
    QSet<qint64> reversed;
    for (const RecordPayments::Payment& p : payments)
        if (p.reverses)
            reversed.insert(p.reverses);
    paymentGrid_->setRowCount(int(payments.size()));
    // The ids are rebuilt in row order, so each filled row n maps to paymentIds_[n].
    paymentIds_.clear();
    for (int row = 0; row < payments.size(); ++row) {
        const RecordPayments::Payment& p = payments[row];
        paymentIds_ << p.id;
        const QString state = p.reverses ? QStringLiteral("сторно на плащане")
                              : reversed.contains(p.id) ? QStringLiteral("сторнирано")
                                                        : QString();
        const QStringList cells{p.paidOn.toString(QStringLiteral("dd.MM.yyyy")),
                                p.amount.textCents(), p.currency, p.way, state};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column == 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            paymentGrid_->setItem(row, column, item);
        }
    }
    // With no payments, one spanning row shows the notice; paymentIds_ stays empty, so that row
    // can never be reversed.
    if (payments.isEmpty()) {
        paymentGrid_->setRowCount(1);
        paymentGrid_->setSpan(0, 0, 1, paymentGrid_->columnCount());
        paymentGrid_->setItem(0, 0,
                              new QTableWidgetItem(QStringLiteral("Няма записани плащания.")));
    } else {
        // A span left from an earlier empty showing would otherwise cover the first payment row.
        paymentGrid_->clearSpans();
    }
    reverseButton_->setEnabled(!payments.isEmpty());
}

void DocumentPaymentsWindow::reverseRow(int row) {
    // Row -1, when nothing is current, and the notice row of an empty list both end here.
    if (row < 0 || row >= paymentIds_.size()) {
        dialogs_.message(QStringLiteral("Изберете плащане от списъка."));
        return;
    }
    DocumentRecord record(registerFolder_);
    // When reverse() returns false the grid is not refreshed and nothing is emitted.
    if (!PaymentStep::reverse(record, document_, paymentIds_[row], today_, dialogs_))
        return;
    // The grid is refreshed from the register before listeners hear of the change.
    showPayments();
    emit paymentsChanged();
}
