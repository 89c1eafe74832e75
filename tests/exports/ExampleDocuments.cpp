#include "ExampleDocuments.h"

#include "document/ComposeDocument.h"
#include "document/InvoiceRun.h"
#include "document/TakeRecord.h"
#include "exports/RecordDocuments.h"
#include "invoice/ArticleEntry.h"
#include "invoice/DocumentChoices.h"
#include "invoice/LineTable.h"
#include "print/NumberCommit.h"
#include "registers/RegisterTable.h"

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

IssuedDocument ExampleDocuments::make(const Spec& spec) {
    InvoiceRun run(folder_.path());
    LineTable& table = run.table();
    if (spec.euro)
        table.setHomeCurrency(HomeCurrency::euro());
    SetVatRate(table, spec.vatRate);
    run.setDocumentType(spec.proforma ? DocumentChoices::kProforma : DocumentChoices::kInvoice);
    run.setNoteType(spec.noteType);
    run.setGround(spec.ground.isEmpty() ? DocumentChoices::kNoGround : spec.ground);
    for (const Article& a : spec.articles) {
        ArticleEntry entry;
        entry.description = a.description;
        entry.measure = a.measure;
        entry.quantity = a.quantity;
        entry.unitPrice = a.price;
        AddArticle(table, entry);
    }

    RegisterTable customers;
    customers.open(run.registerFolder(), QStringLiteral("customer.db"));
    customers.setRecNo(spec.customer);
    TakeSteps::takeCustomer(customers, run);

    ComposeDocument(run, spec.date, dialogs_);
    if (!spec.noteReference.isEmpty())
        run.setField(F::NoteReference, spec.noteReference);
    run.setField(F::PaymentWay, spec.paymentWay);
    // The first print marks the page as the original, issues the number and keeps the document
    // in the record; the export reads it back from there.
    run.setField(F::PrintMark, QStringLiteral("Оригинал / Original"));
    const QString stem =
        QStringLiteral("%1Firm%2_%3_")
            .arg(spec.proforma ? QStringLiteral("EProform") : QStringLiteral("EInv"))
            .arg(run.firmRecNo)
            .arg(run.document().number);
    CommitNumber(run, stem + QStringLiteral(".bmp"), stem + QStringLiteral(".pdf"));
    return RecordedDocuments(folder_.path()).last();
}

QList<std::pair<QString, ExampleDocuments::Spec>> ExampleDocuments::exampleSpecs() {
    QList<std::pair<QString, Spec>> specs;

    // Issued in leva in 2025, with the euro beside: exported in the printed euro amounts.
    Spec leva;
    leva.date = QStringLiteral("15.12.2025");
    leva.euro = false;
    leva.articles = {{QStringLiteral("Доставка на резервни части за машини тип АБВ"),
                      QStringLiteral("кг"), QStringLiteral("2.5"), QStringLiteral("12.40")},
                     {QStringLiteral("Монтаж"), QStringLiteral("час."), QStringLiteral("3"),
                      QStringLiteral("45")}};
    specs.append({QStringLiteral("leva-2025-in-euro.xml"), leva});

    Spec euro;
    euro.date = QStringLiteral("12.01.2026");
    // Each line's VAT is rounded on its own: 1.81 + 9.11 = 10.92, a cent above the VAT on the
    // base (54.56 × 20 % = 10.912).
    euro.articles = {{QStringLiteral("Хартия А4, 500 листа"), QStringLiteral("бр."),
                      QStringLiteral("7"), QStringLiteral("1.29")},
                     {QStringLiteral("Тонер за лазерен принтер"), QStringLiteral("бр"),
                      QStringLiteral("1"), QStringLiteral("45.53")}};
    specs.append({QStringLiteral("invoice-eur.xml"), euro});

    Spec intraCommunity;
    intraCommunity.date = QStringLiteral("14.01.2026");
    intraCommunity.vatRate = QStringLiteral("0");
    intraCommunity.ground = DocumentChoices::kGroundIntraCommunity;
    intraCommunity.customer = 2;
    intraCommunity.articles = {{QStringLiteral("Дървени палети 1200 × 800"), QStringLiteral("бр."),
                                QStringLiteral("40"), QStringLiteral("11.50")}};
    specs.append({QStringLiteral("intra-community.xml"), intraCommunity});

    Spec exportOutsideEu;
    exportOutsideEu.date = QStringLiteral("16.01.2026");
    exportOutsideEu.vatRate = QStringLiteral("0");
    exportOutsideEu.ground = DocumentChoices::kGroundExport;
    exportOutsideEu.customer = 3;
    exportOutsideEu.articles = {{QStringLiteral("Мед, буркан 400 г"), QStringLiteral("кг"),
                                 QStringLiteral("120.5"), QStringLiteral("8.40")}};
    specs.append({QStringLiteral("export.xml"), exportOutsideEu});

    Spec zero;
    zero.date = QStringLiteral("20.01.2026");
    zero.vatRate = QStringLiteral("0");
    zero.ground = DocumentChoices::kGroundServicesEu;
    zero.customer = 2;
    zero.articles = {{QStringLiteral("Разработка на софтуер"), QStringLiteral("час"),
                      QStringLiteral("10"), QStringLiteral("50")}};
    specs.append({QStringLiteral("zero-rated.xml"), zero});

    Spec credit;
    credit.date = QStringLiteral("25.01.2026");
    credit.noteType = kCreditNote;
    credit.noteReference = QStringLiteral(
        "от дата / from date: 12.01.2026, към фактура № / to invoice No: 0000000043");
    credit.articles = {{QStringLiteral("Върнати листове хартия А4"), QStringLiteral("бр."),
                        QStringLiteral("2"), QStringLiteral("1.29")}};
    specs.append({QStringLiteral("credit-note.xml"), credit});

    Spec debit;
    debit.date = QStringLiteral("28.01.2026");
    debit.noteType = kDebitNote;
    debit.noteReference = QStringLiteral(
        "от дата / from date: 12.01.2026, към фактура № / to invoice No: 0000000043");
    debit.articles = {{QStringLiteral("Допълнителен транспорт"), QStringLiteral("услуга"),
                       QStringLiteral("1"), QStringLiteral("30")}};
    specs.append({QStringLiteral("debit-note.xml"), debit});

    return specs;
}
