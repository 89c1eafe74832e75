#pragma once

#include "core/exports/SalesReports.h"

#include <QWidget>
#include <functional>

class Dialogs;
class QChart;
class QChartView;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;

// "Справки": for a year and an own firm, the four reports of the model, each a chart beside
// its table on a tab of its own ("Months", "Customers", "Rates", "Ages"); the tab shown prints
// ("Печат") or is saved as a one-page PDF ("Запиши PDF"). The window only shows what the model
// computed. Its controls keep their object names ("Year", "Firm", "Show", "Tabs", ...), by which
// tests find them.
class ReportsWindow : public QWidget {
    Q_OBJECT

public:
    // The reports of a year and an own firm; throws AppError when they cannot be made.
    using Source = std::function<SalesReports::Reports(int year, int firmRecNo)>;

    ReportsWindow(Source source, Dialogs& dialogs, QWidget* parent = nullptr);

    // Shows the reports of the year and firm chosen (the current year and firm 1 at first).
    void showReports();
    // "Печат": the tab shown, through the print dialog.
    void printShown();
    // "Запиши PDF": the tab shown as a one-page A4 PDF, saved where the person chooses.
    void savePdf();

    const SalesReports::Reports& reports() const { return reports_; }

private:
    struct Page {
        QWidget* page;
        QChartView* chart;
        QTableWidget* table;
    };
    Page addPage(const char* name, const QString& title);
    void fill(Page& page, QChart* chart, const QStringList& header, const QList<QStringList>& rows);
    QByteArray pdfOfShown() const;

    Source source_;
    Dialogs& dialogs_;
    SalesReports::Reports reports_;
    QSpinBox* year_{};
    QSpinBox* firm_{};
    QToolButton* show_{};
    QToolButton* print_{};
    QToolButton* pdf_{};
    QTabWidget* tabs_{};
    QList<Page> pages_;
};
