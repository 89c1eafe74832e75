#pragma once

#include "core/exports/LedgerEntry.h"
#include "core/invoice/Amount.h"
#include "core/record/IssuedDocument.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The owner's reports over a year of one own firm's tax documents (proformas stay out), every
// figure in the year's return currency (leva up to 2025, euro from 2026, a document in the
// other converted at the fixed rate): sales by month, sales by customer, VAT by rate and what is
// owed by age. The screens and the command line show these tables; nothing is computed twice.
namespace SalesReports {

// What a report reads of one document.
struct Document {
    int firm = 1;
    QDate issueDate;
    QString customer;   // the buyer's name as printed
    LedgerEntry entry;  // signed base, VAT and payable in the document's currency
};

// What an invoice still owes, as the payment book weighs it.
struct Owed {
    int firm = 1;
    QDate issueDate;
    QString currency;  // ISO 4217
    Amount due;
    int daysOverdue = 0;
};

struct MonthRow {
    int month = 1;  // 1..12
    Amount net;
    Amount vat;
};
struct CustomerRow {
    QString customer;  // "Останалите" for the rest after the ten largest
    Amount net;
    Amount vat;
    int documents = 0;
};
struct RateRow {
    QString rate;  // "20 %", "9 %", "0 % износ", ...
    Amount net;
    Amount vat;
};
struct AgeRow {
    QString age;  // "ненастъпил падеж", "1–30 дни", ...
    Amount due;
    int invoices = 0;
};

struct Reports {
    int year = 0;
    int firm = 1;
    QString currency;
    QList<MonthRow> months;        // always twelve
    QList<CustomerRow> customers;  // the ten largest by net, then the rest in one row
    QList<RateRow> rates;          // in a fixed order, rates with documents only
    QList<AgeRow> ages;            // always five
};

// The reports of `year` for the own firm `firm`. `owed` is every invoice's due as of the day
// the person asks; the age table takes the firm's invoices of the year that still owe.
Reports compute(const QList<Document>& documents, const QList<Owed>& owed, int year, int firm);

// The reports of a start folder's record, what is owed weighed on `today`. Throws AppError
// when the record is missing or cannot be read, or a total is no amount.
Reports ofRecord(const QString& startFolder, int year, int firm, const QDate& today);

// The tables as CSV (UTF-8 with a byte order mark, comma separated, CR LF): "months",
// "customers", "rates" or "ages"; empty for another name.
QByteArray csv(const Reports& reports, const QString& table);

// The names csv() takes, in the order the screen shows the reports.
QStringList tableNames();

}  // namespace SalesReports
