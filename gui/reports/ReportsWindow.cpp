/*
 * Builds the reports window: a top row with year and firm spin boxes and Show, Print and PDF
 * buttons, above four tabs that each hold a chart view beside a read-only table. Show calls the
 * Source with the two spin-box values and keeps the result in reports_. It then refills every tab
 * through fill, which swaps in a chart from ReportCharts and rewrites the table from rows of text
 * built here. Print and PDF render only the current tab's widget through drawScaled, either to the
 * printer or to an in-memory PDF that savePdf writes to the chosen file.
 */
#include "gui/reports/ReportsWindow.h"

#include "core/platform/Dialogs.h"
#include "core/platform/ErrorGuard.h"
#include "core/platform/ReplaceFile.h"
#include "gui/platform/Fonts.h"
#include "gui/reports/ReportCharts.h"

#include <QBuffer>
#include <QChartView>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

// All three top-row buttons share a bold 13-pixel font and a minimum height of 24, so they look
// alike.
QToolButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* made = new QToolButton(parent);
    made->setObjectName(QLatin1String(name));
    made->setText(text);
    made->setFont(arialPx(13, true));
    made->setMinimumHeight(24);
    return made;
}

QLabel* label(QWidget* parent, const QString& text) {
    auto* made = new QLabel(text, parent);
    made->setFont(arialPx(13));
    return made;
}

// Draws `widget` on the painter's device, scaled the same both ways to fit `area`.
void drawScaled(QPainter& painter, QWidget* widget, const QRect& area) {
    // The smaller of the two ratios keeps the widget's proportions. A 1000×500 tab in a 4000×3000
    // area gives min(4, 6) = 4, so it is drawn 4000×2000 from the area's top-left, with the rest
    // of the area left blank.
    const QSize size = widget->size();
    const double scale =
        std::min(double(area.width()) / size.width(), double(area.height()) / size.height());
    // save and restore keep the translation and scale from reaching any later drawing on the same
    // painter.
    painter.save();
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
}

}  // namespace

// Qt::Window makes this a top-level window even when it has a parent.
ReportsWindow::ReportsWindow(Source source, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source)), dialogs_(dialogs) {
    setObjectName(QStringLiteral("ReportsWindow"));
    setWindowTitle(QStringLiteral("Справки"));
    setBackground(this, kScreenGrey);
    resize(1100, 620);

    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("Year"));
    // The year is limited to 2000–2999 and starts at the current year. The firm starts at 1, its
    // minimum.
    year_->setRange(2000, 2999);
    year_->setValue(QDate::currentDate().year());
    firm_ = new QSpinBox(this);
    firm_->setObjectName(QStringLiteral("Firm"));
    firm_->setRange(1, 9999);
    show_ = button(this, "Show", QStringLiteral("Покажи"));
    print_ = button(this, "Print", QStringLiteral("Печат"));
    pdf_ = button(this, "SavePdf", QStringLiteral("Запиши PDF"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    tabs_->setFont(arialPx(13));
    // This order fixes the indices showReports relies on: pages_[0] months, [1] customers, [2]
    // rates, [3] ages.
    pages_ << addPage("Months", QStringLiteral("По месеци"))
           << addPage("Customers", QStringLiteral("По клиенти"))
           << addPage("Rates", QStringLiteral("ДДС по ставки"))
           << addPage("Ages", QStringLiteral("Дължимо по просрочие"));

    auto* top = new QHBoxLayout;
    top->addWidget(label(this, QStringLiteral("Година :")));
    top->addWidget(year_);
    top->addWidget(label(this, QStringLiteral("Собствена фирма № :")));
    top->addWidget(firm_);
    top->addWidget(show_);
    top->addStretch(1);
    top->addWidget(print_);
    top->addWidget(pdf_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(tabs_, 1);

    connect(show_, &QToolButton::clicked, this, guarded([this] { showReports(); }));
    connect(print_, &QToolButton::clicked, this, guarded([this] { printShown(); }));
    connect(pdf_, &QToolButton::clicked, this, guarded([this] { savePdf(); }));
}

ReportsWindow::Page ReportsWindow::addPage(const char* name, const QString& title) {
    // The page is created without a parent; addTab makes the tab widget its parent and owner.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    page->setAutoFillBackground(true);
    auto* chart = new QChartView(page);
    chart->setObjectName(QLatin1String(name) + QStringLiteral("Chart"));
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setMinimumWidth(560);
    auto* table = new QTableWidget(page);
    table->setObjectName(QLatin1String(name) + QStringLiteral("Table"));
    // The table is read-only and has no row-number column.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setFont(arialPx(13));
    auto* layout = new QHBoxLayout(page);
    // The chart and table share the width 3:2, and the chart never gets narrower than 560 pixels.
    layout->addWidget(chart, 3);
    layout->addWidget(table, 2);
    tabs_->addTab(page, title);
    return {page, chart, table};
}

void ReportsWindow::fill(Page& page, QChart* chart, const QStringList& header,
                         const QList<QStringList>& rows) {
    // setChart passes the new chart to the view and releases the old one without deleting it. The
    // old chart is therefore deleted here, after the swap. Deleting it before the swap would leave
    // the view holding a freed chart.
    QChart* old = page.chart->chart();
    page.chart->setChart(chart);
    delete old;
    // clear removes both the items and the header labels, so nothing from the previous report
    // remains before the new sizes are set.
    page.table->clear();
    page.table->setColumnCount(int(header.size()));
    page.table->setHorizontalHeaderLabels(header);
    page.table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            // A row shorter than the header leaves its last cells empty.
            auto* item = new QTableWidgetItem(rows[r][c]);
            // The first column names the row; the others are figures.
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            page.table->setItem(r, c, item);
        }
    page.table->resizeColumnsToContents();
}

void ReportsWindow::showReports() {
    // If source_ throws, the assignment never happens, so reports_ and every tab keep the previous
    // report.
    reports_ = source_(year_->value(), firm_->value());
    const SalesReports::Reports& r = reports_;
    // The currency goes into the column headers instead of each cell, which hold textCents only.
    const QString net = QStringLiteral("Данъчна основа (%1)").arg(r.currency);
    const QString vat = QStringLiteral("ДДС (%1)").arg(r.currency);

    QList<QStringList> rows;
    // The month label is month and year: month 3 becomes "03." followed by the year.
    for (const SalesReports::MonthRow& m : r.months)
        rows << QStringList{QStringLiteral("%1.%2").arg(m.month, 2, 10, QChar(u'0')).arg(r.year),
                            m.net.textCents(), m.vat.textCents()};
    fill(pages_[0], ReportCharts::months(r), {QStringLiteral("Месец"), net, vat}, rows);

    rows.clear();
    for (const SalesReports::CustomerRow& c : r.customers)
        rows << QStringList{c.customer, QString::number(c.documents), c.net.textCents(),
                            c.vat.textCents()};
    fill(pages_[1], ReportCharts::customers(r),
         {QStringLiteral("Клиент"), QStringLiteral("Документи"), net, vat}, rows);

    rows.clear();
    for (const SalesReports::RateRow& rate : r.rates)
        rows << QStringList{rate.rate, rate.net.textCents(), rate.vat.textCents()};
    fill(pages_[2], ReportCharts::rates(r), {QStringLiteral("Ставка"), net, vat}, rows);

    rows.clear();
    for (const SalesReports::AgeRow& a : r.ages)
        rows << QStringList{a.age, QString::number(a.invoices), a.due.textCents()};
    fill(pages_[3], ReportCharts::ages(r),
         {QStringLiteral("Просрочие"), QStringLiteral("Фактури"),
          QStringLiteral("Дължимо (%1)").arg(r.currency)},
         rows);
    // The window appears, or comes to the front, only once all four tabs are filled.
    show();
    raise();
}

void ReportsWindow::printShown() {
    // The printer starts at high resolution and in landscape; the print dialog may still change
    // either.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // If the dialog is cancelled, nothing is printed.
    if (!dialogs_.print(printer))
        return;
    QPainter painter(&printer);
    // Only the size of the paint rectangle is used, because the painter's origin is already the
    // top-left of the printable area.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // The page is finished when the painter is destroyed at return.
    drawScaled(painter, tabs_->currentWidget(), QRect(QPoint(), area.size()));
}

QByteArray ReportsWindow::pdfOfShown() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // On A4 landscape with 12 mm margins, the printable area is 273×186 mm. At 300 dpi that is
        // about 3224×2197 pixels, and the tab is scaled to fit this area.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        pdf.setResolution(300);
        pdf.setTitle(windowTitle());
        QPainter painter(&pdf);
        drawScaled(painter, tabs_->currentWidget(),
                   QRect(QPoint(), pdf.pageLayout().paintRectPixels(pdf.resolution()).size()));
    }
    return bytes;
}

void ReportsWindow::savePdf() {
    // The default file name comes from the current tab's object name in lower case: the "Months"
    // tab becomes "report-months-" followed by reports_.year.
    const QString name = tabs_->currentWidget()->objectName().toLower();
    const std::optional<QString> path = dialogs_.saveFile(
        QStringLiteral("Запиши PDF"),
        QDir::home().filePath(QStringLiteral("report-%1-%2.pdf").arg(name).arg(reports_.year)),
        QStringLiteral("PDF (*.pdf)"));
    // If the dialog is cancelled, no PDF is made or written.
    if (path)
        replaceExportedFile(*path, pdfOfShown());
}
