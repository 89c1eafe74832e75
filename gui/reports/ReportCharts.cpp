/*
 * Builds the four report charts from the tables of a computed Reports. Each public function fills
 * one or two QBarSets from a table's rows in order, adds one category label per row, and passes
 * them to chartOf. chartOf adds the category and amount axes, fits the amount axis over every bar,
 * and returns a new chart that the caller owns. The bar sets belong to their series through
 * append, and the series and axes belong to the chart through addSeries and addAxis, so the
 * returned QChart is the only thing to dispose of.
 */
#include "gui/reports/ReportCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace ReportCharts {

namespace {

// These colours are shared by every chart, so the tax base, the VAT and the amount owed look the
// same on each tab that shows them.
const QColor kNet(52, 101, 164);
const QColor kVat(226, 170, 40);
const QColor kOwed(190, 50, 40);

QBarSet* barSet(const QString& name, const QColor& colour) {
    auto* set = new QBarSet(name);
    set->setColor(colour);
    // The outline is a shade darker than the fill, which keeps neighbouring bars of the same set
    // apart.
    set->setBorderColor(colour.darker(130));
    return set;
}

// A chart of `series` with `categories` on its category axis and amounts on the other.
QChart* chartOf(const QString& title, QAbstractBarSeries* series, const QStringList& categories,
                const QString& currency, bool horizontal = false) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->addSeries(series);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    auto* amounts = new QValueAxis;
    amounts->setTitleText(currency);
    // A horizontal chart swaps the sides: names go on the left and amounts along the bottom.
    chart->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(amounts, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(names);
    series->attachAxis(amounts);
    // An empty report (nothing owed) still gets an axis from zero, not one without a range.
    double low = 0;
    double high = 1;
    // low starts at 0 and high at 1, so the axis always includes zero. Bars of 120 and -30 give
    // the range -30..120; a chart with no bars gives 0..1.
    for (const QBarSet* set : series->barSets())
        for (int i = 0; i < set->count(); ++i) {
            low = std::min(low, set->at(i));
            high = std::max(high, set->at(i));
        }
    amounts->setRange(low, high);
    // applyNiceNumbers widens the range to round tick steps. The label format below still uses the
    // span computed before that rounding.
    amounts->applyNiceNumbers();
    // Whole units on a large scale; cents where the scale is a few units.
    amounts->setLabelFormat(high - low < 10 ? QStringLiteral("%.2f") : QStringLiteral("%.0f"));
    // Only the two-set charts (months and rates) show a legend; a single set needs none.
    chart->legend()->setVisible(series->count() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

double height(Amount amount) {
    return amount.toDouble();
}

}  // namespace

QChart* months(const SalesReports::Reports& reports) {
    QBarSet* net = barSet(QStringLiteral("Данъчна основа"), kNet);
    QBarSet* vat = barSet(QStringLiteral("ДДС"), kVat);
    QStringList names;
    for (const SalesReports::MonthRow& m : reports.months) {
        *net << height(m.net);
        *vat << height(m.vat);
        // The month is padded to two digits, so month 3 is labelled "03".
        names << QStringLiteral("%1").arg(m.month, 2, 10, QChar(u'0'));
    }
    auto* series = new QBarSeries;
    series->append({net, vat});
    return chartOf(QStringLiteral("Продажби по месеци, %1").arg(reports.year), series, names,
                   reports.currency);
}

QChart* customers(const SalesReports::Reports& reports) {
    QBarSet* net = barSet(QStringLiteral("Данъчна основа"), kNet);
    QStringList names;
    // The largest on top: a horizontal chart draws its first category at the bottom.
    for (auto it = reports.customers.crbegin(); it != reports.customers.crend(); ++it) {
        *net << height(it->net);
        // A name over 28 characters is cut to its first 27 plus an ellipsis, so a 30-character
        // name is shown as 28 characters. A name of exactly 28 characters is kept whole.
        names << (it->customer.size() > 28 ? it->customer.left(27) + u'…' : it->customer);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(net);
    return chartOf(QStringLiteral("Продажби по клиенти, %1").arg(reports.year), series, names,
                   reports.currency, true);
}

QChart* rates(const SalesReports::Reports& reports) {
    QBarSet* net = barSet(QStringLiteral("Данъчна основа"), kNet);
    QBarSet* vat = barSet(QStringLiteral("ДДС"), kVat);
    QStringList names;
    for (const SalesReports::RateRow& r : reports.rates) {
        *net << height(r.net);
        *vat << height(r.vat);
        names << r.rate;
    }
    auto* series = new QBarSeries;
    series->append({net, vat});
    return chartOf(QStringLiteral("ДДС по ставки, %1").arg(reports.year), series, names,
                   reports.currency);
}

QChart* ages(const SalesReports::Reports& reports) {
    QBarSet* due = barSet(QStringLiteral("Дължимо"), kOwed);
    QStringList names;
    for (const SalesReports::AgeRow& a : reports.ages) {
        *due << height(a.due);
        names << a.age;
    }
    auto* series = new QBarSeries;
    series->append(due);
    // This is the only title that names the year as the invoices' year, because the ages are
    // counted over invoices issued in it.
    return chartOf(QStringLiteral("Дължимо по просрочие (фактури от %1)").arg(reports.year), series,
                   names, reports.currency);
}

}  // namespace ReportCharts
