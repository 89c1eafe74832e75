#include "exports/EInvoiceData.h"

#include "print/IssuedDocumentFacts.h"

#include "document/Document.h"
#include "exports/UnitCode.h"
#include "exports/VatIdentifier.h"
#include "invoice/DecimalText.h"
#include "invoice/LineTable.h"
#include "platform/AppError.h"
#include "print/IssuedDocument.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {

using F = DocumentField;
__extension__ typedef __int128 Wide;

// A field holds data when it has text other than its placeholder and other than dots.
QString filled(const Document& d, DocumentField field) {
    const QString text = d.text(field).trimmed();
    if (text.isEmpty() || text == Document::placeholder(field).trimmed() ||
        text.count(u'.') == text.size())
        return QString();
    return text;
}

QString joined(const QString& first, const QString& second) {
    return second.isEmpty() ? first : first.isEmpty() ? second : first + u' ' + second;
}

// Whose identifiers a party carries, for the message that refuses a malformed one: the register
// record and the field they were taken from.
struct PartySource {
    QString record;
    QString vatField;
};

// A typed VAT number, well formed, or AppError naming the document, the record and the field.
QString vatNumberOf(const QString& typed, const QString& number, const PartySource& source) {
    if (typed.isEmpty())
        return QString();
    const std::optional<QString> vat = VatIdentifier::wellFormed(typed);
    if (!vat)
        throw AppError(QStringLiteral("В документ № %1 \"%2\" не е ИН по ЗДДС (две латински букви "
                                      "за държавата и номерът по нейния образец): поправете "
                                      "полето \"%3\" на %4.")
                           .arg(number, typed, source.vatField, source.record));
    return *vat;
}

EInvoiceData::Party party(const QString& name, const QString& street, const QString& street2,
                          const QString& vat, const QString& id) {
    EInvoiceData::Party p;
    p.name = name;
    p.street = street;
    p.street2 = street2;
    p.vatNumber = vat;
    p.companyId = id;
    // Without a VAT number the party is taken to be in Bulgaria, where the program's firms are.
    p.country = vat.isEmpty() ? QStringLiteral("BG") : VatIdentifier::country(vat);
    return p;
}

Amount negated(Amount a) {
    return Amount() - a;
}

// The amount of a cell, or AppError naming the row and the text.
Amount cellAmount(const QString& text, int row, const QString& number) {
    const std::optional<Amount> amount = Amount::parse(text);
    if (!amount)
        throw AppError(QStringLiteral("Ред %1 на документ № %2: \"%3\" не е число.")
                           .arg(row)
                           .arg(number, text));
    return *amount;
}

bool isZeroDecimal(const QString& plain) {
    return std::all_of(plain.begin(), plain.end(),
                       [](QChar c) { return c == u'0' || c == u'.' || c == u'-'; });
}

// A decimal cell as the page prints it, in the plain form of the standard ("+2,50" is "2.50"),
// or AppError naming the row and the text.
QString cellDecimal(const QString& text, int row, const QString& number) {
    DecimalText parts;
    if (!DecimalText::split(QString(text).replace(u',', u'.'), parts))
        throw AppError(QStringLiteral("Ред %1 на документ № %2: \"%3\" не е число.")
                           .arg(row)
                           .arg(number, text));
    QString plain = parts.whole.isEmpty() ? QStringLiteral("0") : parts.whole;
    if (!parts.fraction.isEmpty())
        plain += u'.' + parts.fraction;
    return parts.negative && !isZeroDecimal(plain) ? u'-' + plain : plain;
}

QString negatedDecimal(const QString& plain) {
    if (plain.startsWith(u'-'))
        return plain.mid(1);
    return isZeroDecimal(plain) ? plain : u'-' + plain;
}

Amount totalAmount(const Document& d, DocumentField field, const QString& number) {
    const QString text = d.text(field).trimmed();
    const std::optional<Amount> amount = Amount::parse(text);
    if (!amount)
        throw AppError(
            QStringLiteral("Сумата \"%1\" в документ № %2 не е число.").arg(text, number));
    return *amount;
}

// Where an e-invoice's figures are on the page: the home columns and totals, or, for a leva
// document, the euro ones.
struct Columns {
    int price = InvoiceLine::UnitPrice;
    int amount = InvoiceLine::Value;
    DocumentField net = F::NetHome;
    DocumentField vat = F::VatHome;
    DocumentField payable = F::PayableHome;

    static Columns foreign() {
        return {InvoiceLine::UnitPriceForeign, InvoiceLine::ValueForeign, F::NetForeign,
                F::VatForeign, F::PayableForeign};
    }
};

// Article rows: a row with a number starts an article, rows with only a description continue
// its name; empty rows (and rows whose computation failed) carry nothing. The line table wraps
// a description at a space, which it drops, or cuts a word after a full line: a full line goes
// on without a space, any other with the space the wrap took.
QList<EInvoiceData::Line> readLines(const Document& d, const Columns& columns,
                                    const QString& number) {
    QList<EInvoiceData::Line> lines;
    qsizetype lastPiece = 0;
    for (qsizetype row = 2; row < d.articleRows.size(); ++row) {
        const QStringList& cells = d.articleRows[row];
        const auto cell = [&](int column) { return cells.value(column).trimmed(); };
        if (cell(InvoiceLine::Number).isEmpty()) {
            const QString piece = cells.value(InvoiceLine::Description);
            if (!lines.isEmpty() && !piece.trimmed().isEmpty()) {
                QString& name = lines.last().name;
                if (lastPiece < LineTable::kDescriptionWidth && !name.isEmpty())
                    name += u' ';
                name += piece;
                lastPiece = piece.size();
            }
            continue;
        }
        if (cell(columns.amount).isEmpty())
            continue;
        const int shownRow = int(row - 1);
        EInvoiceData::Line line;
        line.id = cell(InvoiceLine::Number);
        line.name = cells.value(InvoiceLine::Description);
        lastPiece = line.name.size();
        line.unitCode = UnitCode(cell(InvoiceLine::Measure));
        line.quantity = cellDecimal(cell(InvoiceLine::Quantity), shownRow, number);
        line.price = cellDecimal(cell(columns.price), shownRow, number);
        line.amount = cellAmount(cell(columns.amount), shownRow, number);
        // A price is never negative in an e-invoice: the sign moves to the quantity.
        if (line.price.startsWith(u'-')) {
            line.price = negatedDecimal(line.price);
            line.quantity = negatedDecimal(line.quantity);
        }
        lines << line;
    }
    for (EInvoiceData::Line& line : lines) {
        line.name = line.name.trimmed();
        if (line.name.isEmpty())
            line.name = QStringLiteral("Артикул %1").arg(line.id);
    }
    return lines;
}

EInvoiceData::Type typeOf(IssuedDocument::Kind kind) {
    switch (kind) {
        case IssuedDocument::Kind::Invoice:
            return EInvoiceData::Type::Invoice;
        case IssuedDocument::Kind::Proforma:
            return EInvoiceData::Type::Proforma;
        case IssuedDocument::Kind::CreditNote:
            return EInvoiceData::Type::CreditNote;
        case IssuedDocument::Kind::DebitNote:
            return EInvoiceData::Type::DebitNote;
    }
    return EInvoiceData::Type::Invoice;
}

// "от дата / from date: 01.03.2007, към фактура № / to invoice No: 0000000041"
void readCitation(const Document& d, EInvoiceData& data) {
    static const QRegularExpression citation(QStringLiteral("date:\\s*([^,]*),.*No:\\s*(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = citation.match(d.text(F::NoteReference));
    if (!match.hasMatch())
        return;
    data.citedDate = ReadPageDate(match.captured(1));
    // A whole number cites the invoice as the record keeps it, the way the list links them.
    const QString cited = IssuedDocumentFacts::citedInvoice(d);
    data.citedNumber = cited.isEmpty() ? match.captured(2).trimmed() : cited;
}

QString amountText(const QString& text) {
    const std::optional<Amount> amount = Amount::parse(text.trimmed());
    return amount ? amount->textCents() : text.trimmed();
}

// The currency column the e-invoice does not carry, in words a reader of the e-invoice finds
// beside the amounts it carries: the second column of a euro document, the leva of a leva one.
QString otherColumnNote(const Document& d, const QString& home, const QString& foreign,
                        bool fromEuroColumn) {
    const DocumentField net = fromEuroColumn ? F::NetHome : F::NetForeign;
    const DocumentField vat = fromEuroColumn ? F::VatHome : F::VatForeign;
    const DocumentField payable = fromEuroColumn ? F::PayableHome : F::PayableForeign;
    const QString other = fromEuroColumn ? home : foreign;
    if (other.isEmpty() || !Amount::parse(d.text(payable).trimmed()))
        return QString();
    QString rate;
    if ((home == QStringLiteral("EUR") && foreign == QStringLiteral("BGN")) || fromEuroColumn)
        rate = QStringLiteral("1 EUR = 1.95583 BGN");
    else
        rate = QStringLiteral("1 %1 = %2 %3")
                   .arg(foreign, QLocale::c().toString(d.exchangeRate, 'g', 15), home);
    return QStringLiteral("Суми в %1 (%2): данъчна основа %3, ДДС %4, сума за плащане %5")
        .arg(other, rate, amountText(d.text(net)), amountText(d.text(vat)),
             amountText(d.text(payable)));
}

void readPayment(const Document& d, EInvoiceData& data) {
    data.paymentTerms = filled(d, F::PaymentWay);
    data.paymentMeansCode = PaymentMeansCode(data.paymentTerms);
    const QString iban = filled(d, F::Iban).remove(u' ');
    const bool transfer = data.paymentMeansCode == QStringLiteral("30");
    // The account goes with a transfer, or with a way the page does not name; paid in cash or
    // by card, the bank details printed below are no means of this payment.
    if (!iban.isEmpty() && (transfer || data.paymentMeansCode.isEmpty())) {
        data.iban = iban;
        data.bic = filled(d, F::Bic).remove(u' ');
    }
    // A transfer names the account it goes to; a page without one leaves its way in the terms.
    if (transfer && data.iban.isEmpty())
        data.paymentMeansCode.clear();
    // A credit note carries its payment date only inside a payment means.
    if (data.paymentMeansCode.isEmpty() &&
        (!data.iban.isEmpty() || (data.isCreditNote() && data.dueDate.isValid())))
        data.paymentMeansCode = QStringLiteral("1");
}

// The VAT of a base at a whole percent, rounded half up to the cent, in ten-thousandths.
std::int64_t vatOnBase(Amount base, int percent) {
    const Wide units =
        Wide(base.tenThousandths() < 0 ? -base.tenThousandths() : base.tenThousandths()) * percent;
    // units / 100 is the VAT in ten-thousandths; cents are 100 of them.
    const Wide cents = (units + 5000) / 10000;
    return std::int64_t(cents * 100);
}

void check(const EInvoiceData& data) {
    const QString& n = data.number;
    if (data.lines.isEmpty())
        throw AppError(
            QStringLiteral("Документ № %1 няма артикули: е-фактура без редове не е възможна.")
                .arg(n));
    if (!data.issueDate.isValid())
        throw AppError(QStringLiteral("Документ № %1 няма дата на издаване.").arg(n));
    if (data.seller.name.isEmpty())
        throw AppError(QStringLiteral("В документ № %1 липсва името на доставчика.").arg(n));
    if (data.buyer.name.isEmpty())
        throw AppError(QStringLiteral("В документ № %1 липсва името на получателя.").arg(n));

    Amount sum;
    for (const EInvoiceData::Line& line : data.lines)
        sum += line.amount;
    if (sum != data.net)
        throw AppError(QStringLiteral("В документ № %1 сборът от стойностите на редовете (%2) не "
                                      "е равен на данъчната основа (%3).")
                           .arg(n, sum.textCents(), data.net.textCents()));
    if (data.net + data.vatAmount != data.payable)
        throw AppError(QStringLiteral("В документ № %1 данъчната основа и ДДС (%2 + %3) не дават "
                                      "сумата за плащане (%4).")
                           .arg(n, data.net.textCents(), data.vatAmount.textCents(),
                                data.payable.textCents()));

    using K = VatCategory::Kind;
    const K kind = data.vat.kind;
    if (kind == K::Standard) {
        const std::int64_t expected = vatOnBase(data.net, *data.vat.percent);
        const std::int64_t printed = data.vatAmount.isNegative() ? -data.vatAmount.tenThousandths()
                                                                 : data.vatAmount.tenThousandths();
        // The standard lets the VAT of a category differ from the VAT on its base by less
        // than one unit of the currency, the room that rounding each line's VAT needs.
        if (printed - expected >= Amount::kScale || expected - printed >= Amount::kScale)
            throw AppError(QStringLiteral("В документ № %1 ДДС (%2) не отговаря на ставката %3% "
                                          "върху данъчната основа (%4).")
                               .arg(n, data.vatAmount.textCents())
                               .arg(*data.vat.percent)
                               .arg(data.net.textCents()));
    } else if (data.vatAmount != Amount()) {
        throw AppError(
            QStringLiteral("Документ № %1 посочва основание \"%2\", но начислява ДДС (%3).")
                .arg(n, data.vat.reasonText, data.vatAmount.textCents()));
    }
    if (kind != K::NotSubject && data.seller.vatNumber.isEmpty())
        throw AppError(QStringLiteral("В документ № %1 липсва ИН по ЗДДС на доставчика: без него "
                                      "е-фактурата не е валидна.")
                           .arg(n));
    if (kind == K::ReverseCharge && data.buyer.vatNumber.isEmpty() &&
        data.buyer.companyId.isEmpty())
        throw AppError(QStringLiteral("Документ № %1 е по основание \"%2\": нужен е ИН по ЗДДС или "
                                      "идентификационен номер на получателя.")
                           .arg(n, data.vat.reasonText));
    if (data.vat.buyerVatNumberRequired && data.buyer.vatNumber.isEmpty())
        throw AppError(QStringLiteral("Документ № %1 е по основание \"%2\", което изисква "
                                      "получател, регистриран за ДДС в друга държава членка: "
                                      "нужен е ИН по ДДС на получателя.")
                           .arg(n, data.vat.reasonText));
    if ((data.type == EInvoiceData::Type::CreditNote ||
         data.type == EInvoiceData::Type::DebitNote) &&
        data.citedNumber.isEmpty())
        throw AppError(QStringLiteral("Известие № %1 не посочва фактурата, към която е издадено "
                                      "(\"към фактура №\").")
                           .arg(n));
    if (!data.payable.isNegative() && data.payable != Amount() && !data.dueDate.isValid() &&
        data.paymentTerms.isEmpty())
        throw AppError(QStringLiteral("В документ № %1 липсват дата и начин на плащане.").arg(n));
}

}  // namespace

QString IsoCurrency(const QString& mark) {
    const QString code = mark.trimmed().toUpper();
    return code == QStringLiteral("BGL") ? QStringLiteral("BGN") : code;
}

QDate ReadPageDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return QDate();
    int year = match.captured(3).toInt();
    if (match.captured(3).size() == 2)
        year += 2000;
    return QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
}

QString VatNumberWithPrefix(const QString& text) {
    QString number = text.trimmed().remove(u' ').toUpper();
    if (!number.isEmpty() && number[0].isDigit())
        number.prepend(QStringLiteral("BG"));
    return number;
}

QString PaymentMeansCode(const QString& paymentWay) {
    // The usual ways a page writes, by a word each holds; the first that matches decides.
    static const std::pair<const char16_t*, const char*> ways[] = {
        {u"брой", "10"},   {u"кеш", "10"},   {u"cash", "10"},     {u"карт", "48"},
        {u"card", "48"},   {u"дебит", "49"}, {u"debit", "49"},    {u"банк", "30"},
        {u"превод", "30"}, {u"bank", "30"},  {u"transfer", "30"}, {u"сметка", "30"},
    };
    const QString way = paymentWay.toLower();
    for (const auto& [word, code] : ways)
        if (way.contains(QStringView(word)))
            return QString::fromLatin1(code);
    return QString();
}

EInvoiceData EInvoiceData::read(const IssuedDocument& issued) {
    const Document& d = issued.document;
    EInvoiceData data;
    data.type = typeOf(issued.kind);
    data.number = issued.number.isEmpty() ? d.number : issued.number;
    const QString& n = data.number;
    data.issueDate = issued.issueDate;
    data.taxPointDate = ReadPageDate(d.text(F::TaxEventDate));
    data.dueDate = ReadPageDate(d.text(F::PaymentDate));
    QString home = IsoCurrency(issued.homeCurrency.isEmpty() ? d.homeMark : issued.homeCurrency);
    if (home.isEmpty())
        home = QStringLiteral("BGN");
    const QString foreign =
        IsoCurrency(issued.foreignCurrency.isEmpty() ? d.foreignMark : issued.foreignCurrency);
    // The lev left the currency lists when the euro replaced it: a leva document is exported in
    // the euro amounts printed beside its leva ones.
    const bool fromEuroColumn = home == QStringLiteral("BGN");
    if (fromEuroColumn && foreign != QStringLiteral("EUR"))
        throw AppError(QStringLiteral("Документ № %1 е в лева, а втората му валута е %2, не "
                                      "евро. Левът вече не е валута на е-фактурите, а суми в "
                                      "евро на документа няма: е-фактура не може да бъде "
                                      "съставена.")
                           .arg(n, foreign.isEmpty() ? QStringLiteral("няма") : foreign));
    const Columns columns = fromEuroColumn ? Columns::foreign() : Columns();
    data.currency = fromEuroColumn ? QStringLiteral("EUR") : home;
    data.note = otherColumnNote(d, home, foreign, fromEuroColumn);
    if (data.type == Type::CreditNote || data.type == Type::DebitNote)
        readCitation(d, data);

    data.vat = VatCategory::of(d.vatRateText, d.text(F::Ground));
    // Supplies outside the VAT system name no VAT number on either side.
    const bool notSubject = data.vat.kind == VatCategory::Kind::NotSubject;
    const PartySource ownFirm{QStringLiteral("собствената фирма (запис %1 в регистъра на "
                                             "фирмите)")
                                  .arg(issued.firmRecNo),
                              QStringLiteral("ИН по ЗДДС BG")};
    const QString buyerName = filled(d, F::CustomerName);
    const PartySource customer{
        QStringLiteral("получателя \"%1\" в регистъра на клиентите").arg(buyerName),
        QStringLiteral("ИН по ЗДДС")};
    data.seller =
        party(joined(filled(d, F::SupplierName), filled(d, F::SupplierNameLine2)),
              filled(d, F::SupplierAddress), filled(d, F::SupplierAddressLine2),
              notSubject ? QString() : vatNumberOf(filled(d, F::SupplierVatNumber), n, ownFirm),
              filled(d, F::SupplierId));
    data.buyer =
        party(buyerName, filled(d, F::CustomerAddress), QString(),
              notSubject ? QString() : vatNumberOf(filled(d, F::CustomerVatNumber), n, customer),
              filled(d, F::CustomerId));
    if (notSubject && data.seller.companyId.isEmpty())
        throw AppError(QStringLiteral("Документ № %1 е по чл. 113, ал. 9: доставчикът няма ИН по "
                                      "ЗДДС и се посочва с идентификационния си номер, а полето "
                                      "\"ИН\" на %2 е празно.")
                           .arg(n, ownFirm.record));

    data.lines = readLines(d, columns, n);
    data.net = totalAmount(d, columns.net, n);
    data.vatAmount = totalAmount(d, columns.vat, n);
    data.payable = totalAmount(d, columns.payable, n);
    // A credit note states the credit: a page that wrote it as negative amounts says the same.
    if (data.type == Type::CreditNote && data.payable.isNegative()) {
        for (Line& line : data.lines) {
            line.quantity = negatedDecimal(line.quantity);
            line.amount = negated(line.amount);
        }
        data.net = negated(data.net);
        data.vatAmount = negated(data.vatAmount);
        data.payable = negated(data.payable);
    }
    readPayment(d, data);
    // An intra-Community supply says when and to which member state the goods went.
    if (data.vat.kind == VatCategory::Kind::IntraCommunity) {
        data.deliveryDate = data.taxPointDate.isValid() ? data.taxPointDate : data.issueDate;
        data.deliveryCountry = data.buyer.country;
    }
    check(data);
    return data;
}
