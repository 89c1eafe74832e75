#pragma once

#include "core/record/IssuedDocument.h"
#include "registers/StartFolder.h"
#include "support/ScriptedDialogs.h"

#include <QList>
#include <QString>

// Issued documents made through the program's own path: a start folder with registers, the line
// table, composition, the takes and the page's fields, the number issued as the print issues it.
class ExampleDocuments {
public:
    struct Article {
        QString description, measure, quantity, price;
    };
    struct Request {
        QString date;      // the page's date of issue, "12.01.2026"
        bool euro = true;  // the home currency: euro, or leva with a euro column
        QString vatRate = QStringLiteral("20");
        bool proforma = false;
        QString noteType;       // empty, or the credit or debit note item
        QString ground;         // empty: no ground
        QString noteReference;  // typed on the page
        int customer = 1;  // the customer's record: 1 in Bulgaria, 2 in Germany, 3 in Switzerland
        QString paymentWay = QStringLiteral("по банков път");
        QList<Article> articles;
    };

    static const QString kCreditNote;
    static const QString kDebitNote;

    ExampleDocuments();

    IssuedDocument make(const Request& request);

    // The documents of the examples with their file names, in the order of their numbers.
    static QList<std::pair<QString, Request>> exampleRequests();

    const StartFolder& folder() const { return folder_; }
    // The dialogs the issue may show: a test expects what it asks before `make`.
    ScriptedDialogs& dialogs() { return dialogs_; }

private:
    StartFolder folder_;
    ScriptedDialogs dialogs_;
};
