#include "ExampleDocuments.h"

#include "core/document/ComposeDocument.h"
#include "core/document/InvoiceRun.h"
#include "core/document/TakeRecord.h"
#include "core/exports/RecordDocuments.h"
#include "core/invoice/ArticleEntry.h"
#include "core/invoice/DocumentChoices.h"
#include "core/invoice/LineTable.h"
#include "core/record/NumberCommit.h"
#include "core/registers/RegisterTable.h"

using F = DocumentField;

const QString ExampleDocuments::kCreditNote = QStringLiteral("Кредитно известие / Credit note");
const QString ExampleDocuments::kDebitNote = QStringLiteral("Дебитно известие / Debit note");

ExampleDocuments::ExampleDocuments() {
    folder_.exec(
        QStringLiteral("Firm.db"),
        QStringLiteral("UPDATE Firm SET \"ДОСТАВЧИК\" = ?, \"Адрес\" = ?, \"МОЛ\" = ?, "
                       "\"ИН по ЗДДС BG\" = ?, \"ИН\" = ?, \"Местоиздаване\" = ?, "
                       "\"Фактура №\" = ?, \"Проформа №\" = ?"),
        {QStringLiteral("Квилмар ООД"), QStringLiteral("София 1000, ул. Шипка 1"),
         QStringLiteral("Иван Петров"), QStringLiteral("123456789"), QStringLiteral("123456789"),
         QStringLiteral("София"), QStringLiteral("0000000041"), QStringLiteral("0000000007")});
    folder_.exec(QStringLiteral("Details.db"),
                 QStringLiteral("INSERT INTO Details VALUES (?, ?, ?)"),
                 {QStringLiteral("Банка ДСК"), QStringLiteral("BG80 STSA 9300 0012 3456 78"),
                  QStringLiteral("STSABGSF")});
    const QString customer = QStringLiteral("INSERT INTO customer VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    folder_.exec(
        QStringLiteral("customer.db"), customer,
        {QStringLiteral("Клиент ЕООД"), QStringLiteral("Client Ltd"), QStringLiteral("987654321"),
         QStringLiteral("BG987654321"), QStringLiteral("Пловдив 4000, бул. Марица 5"),
         QStringLiteral("Plovdiv 4000, 5 Maritsa Blvd"), QStringLiteral("Мария Иванова"),
         QStringLiteral("Maria Ivanova")});
    folder_.exec(QStringLiteral("customer.db"), customer,
                 {QStringLiteral("Kunde GmbH"), QStringLiteral("Kunde GmbH"), QString(),
                  QStringLiteral("DE123456789"), QStringLiteral("10115 Berlin, Hauptstraße 1"),
                  QStringLiteral("10115 Berlin, Hauptstrasse 1"), QStringLiteral("Hans Müller"),
                  QStringLiteral("Hans Mueller")});
    folder_.exec(QStringLiteral("customer.db"), customer,
                 {QStringLiteral("Kunde AG"), QStringLiteral("Kunde AG"), QString(),
                  QStringLiteral("CHE123456789"), QStringLiteral("8001 Zürich, Bahnhofstrasse 1"),
                  QStringLiteral("8001 Zurich, Bahnhofstrasse 1"), QStringLiteral("Anna Meier"),
                  QStringLiteral("Anna Meier")});
}

IssuedDocument ExampleDocuments::make(const Request& request) {
    InvoiceRun run(folder_.path());
    LineTable& table = run.table();
    if (request.euro)
        table.setHomeCurrency(HomeCurrency::euro());
    SetVatRate(table, request.vatRate);
    run.setDocumentType(request.proforma ? DocumentChoices::kProforma : DocumentChoices::kInvoice);
    run.setNoteType(request.noteType);
    run.setGround(request.ground.isEmpty() ? DocumentChoices::kNoGround : request.ground);
    for (const Article& a : request.articles) {
        ArticleEntry entry;
        entry.description = a.description;
        entry.measure = a.measure;
        entry.quantity = a.quantity;
        entry.unitPrice = a.price;
        AddArticle(table, entry);
    }

    RegisterTable customers;
    customers.open(run.registerFolder(), QStringLiteral("customer.db"));
    customers.setRecNo(request.customer);
    TakeSteps::takeCustomer(customers, run);

    ComposeDocument(run, request.date, dialogs_);
    if (!request.noteReference.isEmpty())
        run.setField(F::NoteReference, request.noteReference);
    run.setField(F::PaymentWay, request.paymentWay);
    // The first print marks the page as the original, issues the number and keeps the document
    // in the record; the export reads it back from there.
    run.setField(F::PrintMark, QStringLiteral("Оригинал / Original"));
    const QString stem =
        QStringLiteral("%1Firm%2_%3_")
            .arg(request.proforma ? QStringLiteral("EProform") : QStringLiteral("EInv"))
            .arg(run.firmRecNo)
            .arg(run.document().number);
    CommitNumber(run, stem + QStringLiteral(".bmp"), stem + QStringLiteral(".pdf"), dialogs_);
    return RecordedDocuments(folder_.path()).last();
}

QList<std::pair<QString, ExampleDocuments::Request>> ExampleDocuments::exampleRequests() {
    QList<std::pair<QString, Request>> requests;

    // Issued in leva in 2025, with the euro beside: exported in the printed euro amounts.
    Request leva;
    leva.date = QStringLiteral("15.12.2025");
    leva.euro = false;
    leva.articles = {{QStringLiteral("Доставка на резервни части за машини тип АБВ"),
                      QStringLiteral("кг"), QStringLiteral("2.5"), QStringLiteral("12.40")},
                     {QStringLiteral("Монтаж"), QStringLiteral("час."), QStringLiteral("3"),
                      QStringLiteral("45")}};
    requests.append({QStringLiteral("leva-2025-in-euro.xml"), leva});

    Request euro;
    euro.date = QStringLiteral("12.01.2026");
    // Each line's VAT is rounded on its own: 1.81 + 9.11 = 10.92, a cent above the VAT on the
    // base (54.56 × 20 % = 10.912).
    euro.articles = {{QStringLiteral("Хартия А4, 500 листа"), QStringLiteral("бр."),
                      QStringLiteral("7"), QStringLiteral("1.29")},
                     {QStringLiteral("Тонер за лазерен принтер"), QStringLiteral("бр"),
                      QStringLiteral("1"), QStringLiteral("45.53")}};
    requests.append({QStringLiteral("invoice-eur.xml"), euro});

    Request intraCommunity;
    intraCommunity.date = QStringLiteral("14.01.2026");
    intraCommunity.vatRate = QStringLiteral("0");
    intraCommunity.ground = DocumentChoices::kGroundIntraCommunity;
    intraCommunity.customer = 2;
    intraCommunity.articles = {{QStringLiteral("Дървени палети 1200 × 800"), QStringLiteral("бр."),
                                QStringLiteral("40"), QStringLiteral("11.50")}};
    requests.append({QStringLiteral("intra-community.xml"), intraCommunity});

    Request exportOutsideEu;
    exportOutsideEu.date = QStringLiteral("16.01.2026");
    exportOutsideEu.vatRate = QStringLiteral("0");
    exportOutsideEu.ground = DocumentChoices::kGroundExport;
    exportOutsideEu.customer = 3;
    exportOutsideEu.articles = {{QStringLiteral("Мед, буркан 400 г"), QStringLiteral("кг"),
                                 QStringLiteral("120.5"), QStringLiteral("8.40")}};
    requests.append({QStringLiteral("export.xml"), exportOutsideEu});

    Request zero;
    zero.date = QStringLiteral("20.01.2026");
    zero.vatRate = QStringLiteral("0");
    zero.ground = DocumentChoices::kGroundServicesEu;
    zero.customer = 2;
    zero.articles = {{QStringLiteral("Разработка на софтуер"), QStringLiteral("час"),
                      QStringLiteral("10"), QStringLiteral("50")}};
    requests.append({QStringLiteral("zero-rated.xml"), zero});

    Request credit;
    credit.date = QStringLiteral("25.01.2026");
    credit.noteType = kCreditNote;
    credit.noteReference = QStringLiteral(
        "от дата / from date: 12.01.2026, към фактура № / to invoice No: 0000000043");
    credit.articles = {{QStringLiteral("Върнати листове хартия А4"), QStringLiteral("бр."),
                        QStringLiteral("2"), QStringLiteral("1.29")}};
    requests.append({QStringLiteral("credit-note.xml"), credit});

    Request debit;
    debit.date = QStringLiteral("28.01.2026");
    debit.noteType = kDebitNote;
    debit.noteReference = QStringLiteral(
        "от дата / from date: 12.01.2026, към фактура № / to invoice No: 0000000043");
    debit.articles = {{QStringLiteral("Допълнителен транспорт"), QStringLiteral("услуга"),
                       QStringLiteral("1"), QStringLiteral("30")}};
    requests.append({QStringLiteral("debit-note.xml"), debit});

    return requests;
}
