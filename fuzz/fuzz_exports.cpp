// The e-invoice and the sales ledger fed arbitrary recorded documents: any kind, any texts in
// the fields, the totals and the article rows, as a record changed by another tool could hold.
//
// The input: a byte for the kind and the currencies, a byte for the day of February 2026, then
// texts separated by 0x1F: the number, the customer's name, VAT number, identification number
// and address, the supplier's name and VAT number, the ground, the date and way of payment, the
// IBAN, the VAT rate, the six totals, the note's reference line, then the article rows' cells,
// eight to a row.
//
// Invariants:
// - the e-invoice is refused with the program's error, or it is well-formed XML that carries the
//   customer's name as recorded (as far as XML can hold it: its line ends are LF to a reader,
//   and it has no control characters);
// - the ledger is UTF-8 CSV whose every row has the header's number of fields, with one row for
//   the document unless it is a proforma, carrying its number and its customer's name.

#include "core/document/Document.h"
#include "core/document/RecoveredFacts.h"
#include "core/exports/SalesLedger.h"
#include "core/exports/UblInvoice.h"
#include "core/invoice/DocumentChoices.h"
#include "core/platform/AppError.h"
#include "core/record/IssuedDocument.h"
#include "fuzz/FuzzCheck.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <utility>

namespace {

using F = DocumentField;
using Kind = IssuedDocument::Kind;

IssuedDocument documentOf(const std::uint8_t* data, std::size_t size) {
    IssuedDocument issued;
    const int flags = data[0];
    issued.kind = Kind(flags % 4);
    issued.series = issued.kind == Kind::Proforma ? IssuedDocument::Series::Proforma
                                                  : IssuedDocument::Series::Invoice;
    issued.homeCurrency = flags & 4 ? QStringLiteral("EUR") : QStringLiteral("BGL");
    issued.foreignCurrency = flags & 8 ? QStringLiteral("USD") : QStringLiteral("EUR");
    issued.issueDate = QDate(2026, 2, 1 + data[1] % 28);
    const QStringList texts =
        fuzzText(reinterpret_cast<const char*>(data) + 2, size - 2).split(QChar(0x1F));
    const auto at = [&](int i) { return texts.value(i); };

    Document& d = issued.document;
    issued.number = at(0);
    d.number = at(0);
    d.setText(F::Title, issued.kind == Kind::Proforma ? DocumentChoices::kProforma
                                                      : QStringLiteral("ФАКТУРА / INVOICE"));
    d.setText(F::NumberLine, QStringLiteral("№ %1 / Дата(Date): %2")
                                 .arg(at(0), issued.issueDate.toString("dd.MM.yyyy")));
    d.noteShown = issued.kind == Kind::CreditNote || issued.kind == Kind::DebitNote;
    if (d.noteShown)
        d.setText(F::NoteKind,
                  DocumentChoices::noteTypes()[issued.kind == Kind::CreditNote ? 1 : 2]);
    const F fields[] = {F::CustomerName, F::CustomerVatNumber,
                        F::CustomerId,   F::CustomerAddress,
                        F::SupplierName, F::SupplierVatNumber,
                        F::Ground,       F::PaymentDate,
                        F::PaymentWay,   F::Iban};
    int i = 1;
    for (F field : fields)
        d.setText(field, at(i++));
    d.vatRateText = at(i++);
    for (F field :
         {F::NetHome, F::VatHome, F::PayableHome, F::NetForeign, F::VatForeign, F::PayableForeign})
        d.setText(field, at(i++));
    d.setText(F::NoteReference, at(i++));
    d.articleRows = {{"Пор. №", "Наименование"}, {"No", "Description"}};
    for (; i < texts.size(); i += 8)
        d.articleRows << texts.mid(i, 8);
    d.markAmounts(issued.homeCurrency, issued.foreignCurrency);
    // A page as an older program kept it: its facts are read off it, as the record reads them.
    d.facts = RecoveredFacts(d);
    return issued;
}

// A text as an XML reader gets it back from the e-invoice: line ends made LF, and each character
// XML 1.0 cannot hold written as a space.
QString asXmlReadsIt(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if ((c < 0x20 && c != u'\t' && c != u'\n') || QChar::isSurrogate(c) || c == 0xFFFE ||
            c == 0xFFFF)
            text[i] = u' ';
    }
    return text;
}

void checkEInvoice(const IssuedDocument& issued) {
    QByteArray xml;
    try {
        xml = UblInvoiceXml(issued);
    } catch (const AppError&) {
        return;
    }
    // The text of every element, whole.
    QXmlStreamReader reader(xml);
    QStringList texts;
    QString text;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters)
            text += reader.text();
        else if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement)
            texts << std::exchange(text, QString());
    }
    FUZZ_REQUIRE(!reader.hasError(),
                 reader.errorString() + u'\n' + QString::fromUtf8(xml.left(4000)));
    const QString name = asXmlReadsIt(issued.document.text(F::CustomerName).trimmed());
    if (!name.isEmpty() && name.count(u'.') != name.size() &&
        name != Document::placeholder(F::CustomerName).trimmed())
        FUZZ_REQUIRE(texts.contains(name), name + u'\n' + QString::fromUtf8(xml.left(4000)));
}

// The records of a CSV text: fields separated by commas, records by CR LF, a field in double
// quotes when it holds either or a quote, which is then doubled.
QList<QStringList> csvRecords(const QString& text) {
    QList<QStringList> records{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            records.last() << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            records.last() << field;
            field.clear();
            records << QStringList();
            ++i;
        } else {
            FUZZ_REQUIRE(c != u'"' && c != u'\r' && c != u'\n', text);
            field += c;
        }
    }
    FUZZ_REQUIRE(!quoted && field.isEmpty() && records.last().isEmpty(), text);
    records.removeLast();
    return records;
}

void checkLedger(const IssuedDocument& issued) {
    QByteArray csv;
    try {
        csv = SalesLedgerCsv({issued}, 2026, 2);
    } catch (const AppError& e) {
        // A total that is no amount is refused, naming the document, never written as 0.00.
        FUZZ_REQUIRE(e.message().contains(issued.number), e.message() + u'\n' + issued.number);
        return;
    }
    FUZZ_REQUIRE(csv.startsWith("\xEF\xBB\xBF"), QString::fromUtf8(csv));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(csv.mid(3));
    FUZZ_REQUIRE(!utf8.hasError(), text);
    const QList<QStringList> records = csvRecords(text);
    FUZZ_REQUIRE(records.size() >= 2, text);
    for (const QStringList& record : records)
        FUZZ_REQUIRE(record.size() == records.first().size(), text);
    const bool listed = issued.kind != Kind::Proforma;
    FUZZ_REQUIRE(records.size() == (listed ? 3 : 2), text);
    if (!listed)
        return;
    // A cell may be kept from reading as a spreadsheet formula by a sign in front of it.
    const auto carries = [](const QString& cell, const QString& recorded) {
        return cell == recorded || (cell.size() == recorded.size() + 1 && cell.endsWith(recorded));
    };
    FUZZ_REQUIRE(carries(records[1][1], issued.number), records[1][1] + u'\n' + issued.number);
    const QString name = issued.document.facts.buyer.name;
    FUZZ_REQUIRE(carries(records[1][4], name), records[1][4] + u'\n' + name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const IssuedDocument issued = documentOf(data, size);
    checkEInvoice(issued);
    checkLedger(issued);
    return 0;
}
