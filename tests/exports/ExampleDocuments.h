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
        // The customer's record: 1 in Bulgaria, 2 in Germany, 3 in Switzerland (records of the
        // earlier form), 4 in the United States without a VAT number, 5 a Bulgarian public body
        // and 6 a German firm, both on the Peppol network.
        int customer = 1;
        // A currency taken for the second column ("USD"), with its rate; none keeps the
        // home currency's own.
        QString currency;
        double rate = 0;
        bool peppol = false;  // exported as a Peppol invoice
        QString paymentWay = QStringLiteral("по банков път");
        QList<Article> articles;
    };

    static const QString kCreditNote;
    static const QString kDebitNote;

    // Registers of today's form, or of the form before they kept a country and addresses.
    enum class Form { Current, Earlier };

    explicit ExampleDocuments(Form form = Form::Current);

    IssuedDocument make(const Request& request);

    // The documents of the examples with their file names, in the order of their numbers; the
    // first seven are those of the earlier record's fixture.
    static QList<std::pair<QString, Request>> exampleRequests();
    static constexpr int kEarlierExamples = 7;

    const StartFolder& folder() const { return folder_; }
    // The dialogs the issue may show: a test expects what it asks before `make`.
    ScriptedDialogs& dialogs() { return dialogs_; }

private:
    StartFolder folder_;
    ScriptedDialogs dialogs_;
};
