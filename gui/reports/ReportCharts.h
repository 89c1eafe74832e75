#pragma once

#include "core/exports/SalesReports.h"

class QChart;

// The charts of the owner's reports, one per table, drawn from the tables the model computed.
// A bar's height is the only place an amount becomes a floating-point number: it is drawn,
// never summed or shown as a figure.
namespace ReportCharts {

// Bars of the twelve months: the tax base and the VAT.
QChart* months(const SalesReports::Reports& reports);
// Horizontal bars of the ten largest customers and the rest.
QChart* customers(const SalesReports::Reports& reports);
// Bars of each rate: the tax base and the VAT.
QChart* rates(const SalesReports::Reports& reports);
// Bars of what is owed, by how long it is overdue.
QChart* ages(const SalesReports::Reports& reports);

}  // namespace ReportCharts
