/*
 * Makes issued example documents by driving the program's own issuing path over a start folder.
 * The constructor fills the firm, bank-details and customer registers with SQL. For the earlier
 * form it then drops every column that RegisterUpgrade lists as added since, so the registers look
 * as older ones did. make turns one Request into a run: currency and VAT rate on the line table,
 * document and note type, ground, articles, the chosen customer, composition and the page's
 * fields. CommitNumber then issues the number and keeps the document, which make reads back from
 * the record. Each make call continues the firm's number series, so the order of calls decides
 * which number each document gets.
 */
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
#include "core/registers/RegisterUpgrade.h"

#include <QFileInfo>

using F = DocumentField;

// The note-type items passed to InvoiceRun::setNoteType; the credit and debit requests below use
// them, and an empty noteType leaves the document a plain invoice or proforma.
const QString ExampleDocuments::kCreditNote = QStringLiteral("Кредитно известие / Credit note");
const QString ExampleDocuments::kDebitNote = QStringLiteral("Дебитно известие / Debit note");

ExampleDocuments::ExampleDocuments(Form form) {
    // The UPDATE has no WHERE clause, so every firm row gets these values. The two counters hold
    // the last numbers issued in each series. With the invoice counter at 0000000041, the first
    // invoice made is 0000000042 and the first proforma 0000000008, as the export tests list them.
    folder_.exec(
        QStringLiteral("Firm.db"),
        QStringLiteral("UPDATE Firm SET \"ДОСТАВЧИК\" = ?, \"Адрес\" = ?, \"МОЛ\" = ?, "
                       "\"ИН по ЗДДС BG\" = ?, \"ИН\" = ?, \"Местоиздаване\" = ?, "
                       "\"Фактура №\" = ?, \"Проформа №\" = ?"),
        {QStringLiteral("Квилмар ООД"), QStringLiteral("София 1000, ул. Шипка 1"),
         QStringLiteral("Иван Петров"), QStringLiteral("123456789"), QStringLiteral("123456789"),
         QStringLiteral("София"), QStringLiteral("0000000041"), QStringLiteral("0000000007")});
    // One bank-details row; the three values fill the Details table's columns by position, so
    // their order must follow the table's.
    folder_.exec(QStringLiteral("Details.db"),
                 QStringLiteral("INSERT INTO Details VALUES (?, ?, ?)"),
                 {QStringLiteral("Банка ДСК"), QStringLiteral("BG80 STSA 9300 0012 3456 78"),
                  QStringLiteral("STSABGSF")});
    // The first three customers are as registers of the earlier form held them, with the
    // country their records got; the others use what e-invoices over the network need.
    const QString customer =
        QStringLiteral("INSERT INTO customer VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Each row fills the twelve columns by position. The ninth is the country code; the last three
    // are empty for the first three records, which matches the registers of the earlier form.
    // Request::customer picks a row by its record number, 1 to 6, so reordering these rows changes
    // which buyer each example gets.
    const QList<QVariantList> customers{
        {QStringLiteral("Клиент ЕООД"), QStringLiteral("Client Ltd"), QStringLiteral("987654321"),
         QStringLiteral("BG987654321"), QStringLiteral("Пловдив 4000, бул. Марица 5"),
         QStringLiteral("Plovdiv 4000, 5 Maritsa Blvd"), QStringLiteral("Мария Иванова"),
         QStringLiteral("Maria Ivanova"), QStringLiteral("BG"), QString(), QString(), QString()},
        {QStringLiteral("Kunde GmbH"), QStringLiteral("Kunde GmbH"), QString(),
         QStringLiteral("DE123456789"), QStringLiteral("10115 Berlin, Hauptstraße 1"),
         QStringLiteral("10115 Berlin, Hauptstrasse 1"), QStringLiteral("Hans Müller"),
         QStringLiteral("Hans Mueller"), QStringLiteral("DE"), QString(), QString(), QString()},
        {QStringLiteral("Kunde AG"), QStringLiteral("Kunde AG"), QString(),
         QStringLiteral("CHE123456789"), QStringLiteral("8001 Zürich, Bahnhofstrasse 1"),
         QStringLiteral("8001 Zurich, Bahnhofstrasse 1"), QStringLiteral("Anna Meier"),
         QStringLiteral("Anna Meier"), QStringLiteral("CH"), QString(), QString(), QString()},
        {QStringLiteral("Acme Inc."), QStringLiteral("Acme Inc."), QString(), QString(),
         QStringLiteral("New York, NY 10001, 5th Avenue 1"),
         QStringLiteral("New York, NY 10001, 5th Avenue 1"), QStringLiteral("John Smith"),
         QStringLiteral("John Smith"), QStringLiteral("US"), QStringLiteral("ap@acme.example"),
         QString(), QString()},
        {QStringLiteral("Община Примерно"), QStringLiteral("Primerno Municipality"),
         QStringLiteral("000123456"), QStringLiteral("BG000123456"),
         QStringLiteral("Примерно 5000, пл. Централен 1"),
         QStringLiteral("Primerno 5000, 1 Central Sq"), QStringLiteral("Петър Георгиев"),
         QStringLiteral("Petar Georgiev"), QStringLiteral("BG"),
         QStringLiteral("fakturi@primerno.example"), QString(), QStringLiteral("DOG-2026-003")},
        {QStringLiteral("Handel GmbH"), QStringLiteral("Handel GmbH"), QString(),
         QStringLiteral("DE987654321"), QStringLiteral("80331 München, Marienplatz 2"),
         QStringLiteral("80331 Muenchen, Marienplatz 2"), QStringLiteral("Eva Schulz"),
         QStringLiteral("Eva Schulz"), QStringLiteral("DE"), QStringLiteral("ap@handel.example"),
         QStringLiteral("9930:DE987654321"), QStringLiteral("Bestellung 4711")},
    };
    // Rows are inserted in list order, and that order gives them the record numbers that setRecNo
    // uses in make.
    for (const QVariantList& values : customers)
        folder_.exec(QStringLiteral("customer.db"), customer, values);
    // Registers of the earlier form: the fields added since are dropped again, the records
    // keep theirs.
    if (form == Form::Earlier)
        for (const RegisterUpgrade::AddedField& f : RegisterUpgrade::addedFields())
            folder_.exec(f.fileName, QStringLiteral("ALTER TABLE %1 DROP COLUMN \"%2\"")
                                         .arg(QFileInfo(f.fileName).completeBaseName(), f.name));
}

// Each call opens a fresh InvoiceRun over the same folder, so the line table starts empty and the
// number comes from the counters left by the previous call. The steps follow the order of the
// program's own path: table setup and articles, then the customer, then composition, then the page
// fields and the commit.
IssuedDocument ExampleDocuments::make(const Request& request) {
    InvoiceRun run(folder_.path());
    LineTable& table = run.table();
    // With euro false the home currency is left as the run sets it; the header describes this as
    // leva with a euro column.
    if (request.euro)
        table.setHomeCurrency(HomeCurrency::euro());
    // A second-column currency is set with its rate, and its caption rows are built for it. An
    // empty currency keeps the home currency's own column.
    if (!request.currency.isEmpty()) {
        table.setCurrency(request.currency, request.rate);
        BuildCaptionRows(table, request.currency);
    }
    // The rate is passed as typed text: "20" by default, "0" for the zero-VAT examples.
    SetVatRate(table, request.vatRate);
    // The proforma flag selects the document type here and the "EProform" or "EInv" file stem
    // below, so the two always agree.
    run.setDocumentType(request.proforma ? DocumentChoices::kProforma : DocumentChoices::kInvoice);
    run.setNoteType(request.noteType);
    // An empty ground becomes DocumentChoices::kNoGround, which the zero-rated example relies on.
    run.setGround(request.ground.isEmpty() ? DocumentChoices::kNoGround : request.ground);
    // Articles are entered in request order, each with its quantity and price as text, exactly as
    // a user would type them.
    for (const Article& a : request.articles) {
        ArticleEntry entry;
        entry.description = a.description;
        entry.measure = a.measure;
        entry.quantity = a.quantity;
        entry.unitPrice = a.price;
        AddArticle(table, entry);
    }

    // The customer register is read from the run's own register folder and positioned on the
    // requested record number. takeCustomer then copies that record into the run, which must
    // happen before ComposeDocument.
    RegisterTable customers;
    customers.open(run.registerFolder(), QStringLiteral("customer.db"));
    customers.setRecNo(request.customer);
    TakeSteps::takeCustomer(customers, run);

    // Composition takes the page's date from the request; any dialog it opens is answered from
    // dialogs_. The page fields below are set on the composed document.
    ComposeDocument(run, request.date, dialogs_);
    // Only a note carries a reference; for other documents the field stays as composition left it.
    if (!request.noteReference.isEmpty())
        run.setField(F::NoteReference, request.noteReference);
    run.setField(F::PaymentWay, request.paymentWay);
    // The first print marks the page as the original, issues the number and keeps the document
    // in the record; the export reads it back from there.
    run.setField(F::PrintMark, QStringLiteral("Оригинал / Original"));
    // For firm record 1, an invoice stem reads "EInvFirm1_", then the run's document number, then
    // "_". The bitmap and PDF names differ only by their extension.
    const QString stem =
        QStringLiteral("%1Firm%2_%3_")
            .arg(request.proforma ? QStringLiteral("EProform") : QStringLiteral("EInv"))
            .arg(run.firmRecNo)
            .arg(run.document().number);
    // CommitNumber issues the number and keeps the document in the record; any dialog it asks must
    // already be scripted in dialogs_. The last recorded document is then taken as the one just
    // issued.
    CommitNumber(run, stem + QStringLiteral(".bmp"), stem + QStringLiteral(".pdf"), dialogs_);
    return RecordedDocuments(folder_.path()).last();
}

// The requests must stay in this order. Made in sequence from a fresh folder, they take invoice
// numbers 42 upward, and the note references below cite those numbers. The first seven, 42 to 48,
// are the documents the earlier record's fixture holds.
QList<std::pair<QString, ExampleDocuments::Request>> ExampleDocuments::exampleRequests() {
    QList<std::pair<QString, Request>> requests;

    // Issued in leva in 2025, with the euro beside: exported in the printed euro amounts.
    Request leva;
    leva.date = QStringLiteral("15.12.2025");
    leva.euro = false;
    // 2.5 × 12.40 = 31.00 and 3 × 45 = 135.00 give a base of 166.00. 20 % VAT adds 33.20, for the
    // 199.20 BGN that the earlier record lists for 0000000042.
    leva.articles = {{QStringLiteral("Доставка на резервни части за машини тип АБВ"),
                      QStringLiteral("кг"), QStringLiteral("2.5"), QStringLiteral("12.40")},
                     {QStringLiteral("Монтаж"), QStringLiteral("час."), QStringLiteral("3"),
                      QStringLiteral("45")}};
    // Each request is paired with the file name of its expected export in the examples folder.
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
    // Record 2 is the German buyer. At 0 % with the intra-Community ground, 40 × 11.50 gives a
    // payable of 460.00.
    intraCommunity.customer = 2;
    intraCommunity.articles = {{QStringLiteral("Дървени палети 1200 × 800"), QStringLiteral("бр."),
                                QStringLiteral("40"), QStringLiteral("11.50")}};
    requests.append({QStringLiteral("intra-community.xml"), intraCommunity});

    Request exportOutsideEu;
    exportOutsideEu.date = QStringLiteral("16.01.2026");
    exportOutsideEu.vatRate = QStringLiteral("0");
    exportOutsideEu.ground = DocumentChoices::kGroundExport;
    exportOutsideEu.customer = 3;
    // Record 3 is the Swiss buyer: 120.5 × 8.40 = 1012.20 with no VAT.
    exportOutsideEu.articles = {{QStringLiteral("Мед, буркан 400 г"), QStringLiteral("кг"),
                                 QStringLiteral("120.5"), QStringLiteral("8.40")}};
    requests.append({QStringLiteral("export.xml"), exportOutsideEu});

    // Services to a firm in another member state: the buyer pays the VAT (reverse charge).
    Request zero;
    zero.date = QStringLiteral("20.01.2026");
    zero.vatRate = QStringLiteral("0");
    zero.ground = DocumentChoices::kGroundServicesEu;
    zero.customer = 2;
    // 10 × 50 = 500.00, with no VAT charged on the document.
    zero.articles = {{QStringLiteral("Разработка на софтуер"), QStringLiteral("час"),
                      QStringLiteral("10"), QStringLiteral("50")}};
    requests.append({QStringLiteral("reverse-charge.xml"), zero});

    Request credit;
    credit.date = QStringLiteral("25.01.2026");
    credit.noteType = kCreditNote;
    // The reference cites 0000000043, the number the euro request of 12.01.2026 gets as the second
    // example. The credit is 2 × 1.29 = 2.58; 20 % VAT of 0.516 brings it to 3.096, shown as 3.10.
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
    // 30.00 plus 20 % VAT of 6.00 gives the debit note's payable of 36.00.
    debit.articles = {{QStringLiteral("Допълнителен транспорт"), QStringLiteral("услуга"),
                       QStringLiteral("1"), QStringLiteral("30")}};
    requests.append({QStringLiteral("debit-note.xml"), debit});

    // Exempt: land is sold without VAT (чл. 45 ЗДДС).
    Request exempt;
    exempt.date = QStringLiteral("02.02.2026");
    exempt.vatRate = QStringLiteral("0");
    // This ground is given as free text rather than as a DocumentChoices constant; setGround takes
    // it as it stands.
    exempt.ground = QStringLiteral("чл. 45 от ЗДДС");
    exempt.articles = {{QStringLiteral("Земеделска земя, имот 12345.67.89"), QStringLiteral("кв.м"),
                        QStringLiteral("2500"), QStringLiteral("3.20")}};
    requests.append({QStringLiteral("exempt.xml"), exempt});

    // Zero-rated without a ground of the table: a supply taxed at 0 %.
    Request zeroRated;
    zeroRated.date = QStringLiteral("03.02.2026");
    zeroRated.vatRate = QStringLiteral("0");
    // With no ground, make sets kNoGround, so this is a plain 0 % supply.
    zeroRated.articles = {{QStringLiteral("Учебници за 1. клас"), QStringLiteral("бр."),
                           QStringLiteral("30"), QStringLiteral("12.90")}};
    requests.append({QStringLiteral("zero-rated.xml"), zeroRated});

    // Outside the scope of VAT: the own firm is not registered (чл. 113, ал. 9), the buyer in
    // Germany stays in Germany though neither VAT number is given.
    Request notSubject;
    notSubject.date = QStringLiteral("04.02.2026");
    notSubject.vatRate = QStringLiteral("0");
    notSubject.ground = QStringLiteral("чл. 113, ал. 9");
    notSubject.customer = 2;
    notSubject.articles = {{QStringLiteral("Превод на техническа документация"),
                            QStringLiteral("стр."), QStringLiteral("42"), QStringLiteral("15")}};
    requests.append({QStringLiteral("not-subject.xml"), notSubject});

    // An export outside the Union to a buyer without a VAT number: the buyer is where its
    // record says, not in Bulgaria.
    Request exportUs;
    exportUs.date = QStringLiteral("05.02.2026");
    exportUs.vatRate = QStringLiteral("0");
    exportUs.ground = QStringLiteral("чл. 28 ЗДДС");
    // Record 4 has no VAT number, so only its country places the buyer.
    exportUs.customer = 4;
    exportUs.articles = {{QStringLiteral("Розово масло, флакон 10 мл"), QStringLiteral("бр."),
                          QStringLiteral("868"), QStringLiteral("49.60")}};
    requests.append({QStringLiteral("export-us.xml"), exportUs});

    // Issued in leva in 2025 with a dollar column: exported in euro at the fixed rate, the
    // quantity large enough that the euro price rounded to the cent would not give the line.
    Request dollars;
    dollars.date = QStringLiteral("17.12.2025");
    dollars.euro = false;
    dollars.currency = QStringLiteral("USD");
    // The currency and rate go to setCurrency, and captions are built for "USD"; the home currency
    // stays as the run sets it, because euro is false.
    dollars.rate = 1.6718;
    dollars.articles = {{QStringLiteral("Болтове М8, кутия"), QStringLiteral("кутия"),
                         QStringLiteral("868"), QStringLiteral("97")},
                        {QStringLiteral("Торба за инструменти"), QStringLiteral("бр."),
                         QStringLiteral("3"), QStringLiteral("24.90")}};
    requests.append({QStringLiteral("leva-2025-usd-in-euro.xml"), dollars});

    // Peppol invoices: a public body that quotes its contract, a credit note to it, and an
    // intra-Community supply to a firm with an address of another scheme.
    Request peppol;
    peppol.date = QStringLiteral("09.02.2026");
    peppol.customer = 5;
    // make never reads the peppol flag; it only tells the caller to export the document as a
    // Peppol invoice. As the thirteenth example this document gets 0000000054. Its base is 1840 +
    // 24 × 38.75 = 2770.00.
    peppol.peppol = true;
    peppol.articles = {{QStringLiteral("Поддръжка на уличното осветление, януари"),
                        QStringLiteral("месец"), QStringLiteral("1"), QStringLiteral("1840")},
                       {QStringLiteral("Лампи LED 60 W"), QStringLiteral("бр."),
                        QStringLiteral("24"), QStringLiteral("38.75")}};
    requests.append({QStringLiteral("peppol-invoice.xml"), peppol});

    Request peppolCredit;
    peppolCredit.date = QStringLiteral("11.02.2026");
    peppolCredit.customer = 5;
    peppolCredit.peppol = true;
    peppolCredit.noteType = kCreditNote;
    // The reference cites 0000000054, the number of the Peppol invoice made just before.
    peppolCredit.noteReference = QStringLiteral(
        "от дата / from date: 09.02.2026, към фактура № / to invoice No: 0000000054");
    peppolCredit.articles = {{QStringLiteral("Върнати лампи LED 60 W"), QStringLiteral("бр."),
                              QStringLiteral("2"), QStringLiteral("38.75")}};
    requests.append({QStringLiteral("peppol-credit-note.xml"), peppolCredit});

    Request peppolIntra;
    peppolIntra.date = QStringLiteral("12.02.2026");
    peppolIntra.vatRate = QStringLiteral("0");
    peppolIntra.ground = QStringLiteral("чл. 53, ал. 1 от ЗДДС (ВОД)");
    // Record 6 is the only customer row with a value in the eleventh column, alongside its mail
    // address and order reference.
    peppolIntra.customer = 6;
    peppolIntra.peppol = true;
    peppolIntra.articles = {{QStringLiteral("Стъклени бутилки 0.75 л"), QStringLiteral("бр."),
                             QStringLiteral("12000"), QStringLiteral("0.37")}};
    requests.append({QStringLiteral("peppol-intra-community.xml"), peppolIntra});

    return requests;
}
