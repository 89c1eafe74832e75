#include "exports/EInvoiceData.h"

#include "print/IssuedDocumentFacts.h"

#include "document/Document.h"
#include "exports/UnitCode.h"
#include "platform/AppError.h"
#include "print/IssuedDocument.h"

#include <QLocale>
#include <QRegularExpression>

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

QString countryOf(const QString& vatNumber) {
    const QString prefix = vatNumber.left(2);
    if (prefix.size() < 2 || !prefix[0].isLetter() || !prefix[1].isLetter())
        return QStringLiteral("BG");
    // Greece writes "EL" before its VAT numbers; its country code is "GR".
    return prefix == QStringLiteral("EL") ? QStringLiteral("GR") : prefix;
}

EInvoiceData::Party party(const QString& name, const QString& street, const QString& street2,
                          const QString& vat, const QString& id) {
    EInvoiceData::Party p;
    p.name = name;
    p.street = street;
    p.street2 = street2;
    p.vatNumber = VatNumberWithPrefix(vat);
    p.companyId = id;
    p.country = countryOf(p.vatNumber);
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

Amount totalAmount(const Document& d, DocumentField field, const QString& number) {
    const QString text = d.text(field).trimmed();
    const std::optional<Amount> amount = Amount::parse(text);
    if (!amount)
        throw AppError(
            QStringLiteral("Сумата \"%1\" в документ № %2 не е число.").arg(text, number));
    return *amount;
}

// Article rows: a row with a number starts an article, rows with only a description continue
// its name; empty rows (and rows whose computation failed) carry nothing.
QList<EInvoiceData::Line> readLines(const Document& d, const QString& number) {
    QList<EInvoiceData::Line> lines;
    for (qsizetype row = 2; row < d.articleRows.size(); ++row) {
        const QStringList& cells = d.articleRows[row];
        const auto cell = [&](int column) { return cells.value(column).trimmed(); };
        if (cell(0).isEmpty()) {
            if (!lines.isEmpty() && !cell(1).isEmpty())
                lines.last().name = joined(lines.last().name, cell(1));
            continue;
        }
        if (cell(6).isEmpty())
            continue;
        EInvoiceData::Line line;
        line.id = cell(0);
        line.name = cell(1);
        line.unitCode = UnitCode(cell(2));
        line.quantity = cellAmount(cell(3), int(row - 1), number);
        line.price = cellAmount(cell(4), int(row - 1), number);
        line.amount = cellAmount(cell(6), int(row - 1), number);
        // A price is never negative in an e-invoice: the sign moves to the quantity.
        if (line.price.isNegative()) {
            line.price = negated(line.price);
            line.quantity = negated(line.quantity);
        }
        lines << line;
    }
    for (EInvoiceData::Line& line : lines)
        if (line.name.isEmpty())
            line.name = QStringLiteral("Артикул %1").arg(line.id);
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

// The page's second currency column, in words a reader of the e-invoice finds beside the
// amounts it carries.
QString foreignNote(const IssuedDocument& issued) {
    const Document& d = issued.document;
    const QString foreignMark =
        issued.foreignCurrency.isEmpty() ? d.foreignMark : issued.foreignCurrency;
    if (foreignMark.isEmpty() || !Amount::parse(d.text(F::PayableForeign).trimmed()))
        return QString();
    const QString home =
        IsoCurrency(issued.homeCurrency.isEmpty() ? d.homeMark : issued.homeCurrency);
    const QString foreign = IsoCurrency(foreignMark);
    QString rate;
    if (home == QStringLiteral("EUR") && foreign == QStringLiteral("BGN"))
        rate = QStringLiteral("1 EUR = 1.95583 BGN");
    else
        rate = QStringLiteral("1 %1 = %2 %3")
                   .arg(foreign, QLocale::c().toString(d.exchangeRate, 'g', 15), home);
    return QStringLiteral("Суми в %1 (%2): данъчна основа %3, ДДС %4, сума за плащане %5")
        .arg(foreign, rate, amountText(d.text(F::NetForeign)), amountText(d.text(F::VatForeign)),
             amountText(d.text(F::PayableForeign)));
}

void readPayment(const Document& d, EInvoiceData& data) {
    data.iban = filled(d, F::Iban).remove(u' ');
    data.bic = filled(d, F::Bic).remove(u' ');
    data.paymentTerms = filled(d, F::PaymentWay);
    if (!data.iban.isEmpty())
        data.paymentMeansCode = QStringLiteral("30");
    else if (data.paymentTerms.contains(QStringLiteral("брой"), Qt::CaseInsensitive))
        data.paymentMeansCode = QStringLiteral("10");
    else if (data.isCreditNote() && data.dueDate.isValid())
        // A credit note carries its payment date only inside a payment means.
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

EInvoiceData EInvoiceData::read(const IssuedDocument& issued) {
    const Document& d = issued.document;
    EInvoiceData data;
    data.type = typeOf(issued.kind);
    data.number = issued.number.isEmpty() ? d.number : issued.number;
    data.issueDate = issued.issueDate;
    data.taxPointDate = ReadPageDate(d.text(F::TaxEventDate));
    data.dueDate = ReadPageDate(d.text(F::PaymentDate));
    data.currency = IsoCurrency(issued.homeCurrency.isEmpty() ? d.homeMark : issued.homeCurrency);
    if (data.currency.isEmpty())
        data.currency = QStringLiteral("BGN");
    data.note = foreignNote(issued);
    if (data.type == Type::CreditNote || data.type == Type::DebitNote)
        readCitation(d, data);

    data.seller = party(joined(filled(d, F::SupplierName), filled(d, F::SupplierNameLine2)),
                        filled(d, F::SupplierAddress), filled(d, F::SupplierAddressLine2),
                        filled(d, F::SupplierVatNumber), filled(d, F::SupplierId));
    data.buyer = party(filled(d, F::CustomerName), filled(d, F::CustomerAddress), QString(),
                       filled(d, F::CustomerVatNumber), filled(d, F::CustomerId));

    data.vat = VatCategory::of(d.vatRateText, d.text(F::Ground));
    if (data.vat.kind == VatCategory::Kind::NotSubject) {
        // Supplies outside the VAT system name no VAT number on either side.
        data.seller.vatNumber.clear();
        data.buyer.vatNumber.clear();
    }

    data.lines = readLines(d, data.number);
    data.net = totalAmount(d, F::NetHome, data.number);
    data.vatAmount = totalAmount(d, F::VatHome, data.number);
    data.payable = totalAmount(d, F::PayableHome, data.number);
    // A credit note states the credit: a page that wrote it as negative amounts says the same.
    if (data.type == Type::CreditNote && data.payable.isNegative()) {
        for (Line& line : data.lines) {
            line.quantity = negated(line.quantity);
            line.amount = negated(line.amount);
        }
        data.net = negated(data.net);
        data.vatAmount = negated(data.vatAmount);
        data.payable = negated(data.payable);
    }
    readPayment(d, data);
    check(data);
    return data;
}
