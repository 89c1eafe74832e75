#include "core/exports/EInvoiceData.h"

#include "core/document/Document.h"
#include "core/document/DocumentNumber.h"
#include "core/exports/EInvoiceLines.h"
#include "core/exports/VatIdentifier.h"
#include "core/platform/AppError.h"
#include "core/record/IssuedDocument.h"

#include <QLocale>

namespace {

using F = DocumentField;
__extension__ typedef __int128 Wide;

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

bool isCountryCode(const QString& code) {
    return code.size() == 2 && code[0] >= u'A' && code[0] <= u'Z' && code[1] >= u'A' &&
           code[1] <= u'Z' && QLocale::codeToTerritory(code) != QLocale::AnyTerritory;
}

EInvoiceData::Party party(const InvoiceParty& from, const QString& name, const QString& street,
                          const QString& street2, const QString& vat, const QString& id,
                          const PartySource& source, const QString& number) {
    EInvoiceData::Party p;
    p.name = name;
    p.street = street;
    p.street2 = street2;
    p.vatNumber = vat;
    p.companyId = id;
    p.email = from.email.trimmed();
    // The country is the register's: a VAT number names where the party is registered, not
    // always where it is, and a party without one is nowhere in particular.
    p.country = from.country.trimmed().toUpper();
    if (!isCountryCode(p.country))
        throw AppError(QStringLiteral("В документ № %1 не е посочена държавата на %2 (\"%3\" не е "
                                      "двубуквен код по ISO 3166, като BG, DE, US): попълнете "
                                      "полето \"Държава\" на %2 и вземете записа отново.")
                           .arg(number, source.record, from.country.trimmed()));
    return p;
}

Amount negated(Amount a) {
    return Amount() - a;
}

// A total of the column the e-invoice carries, or AppError when the document, recovered from an
// older record, printed no amount there.
Amount total(const InvoiceFacts& f, Amount InvoiceTotals::*member, DocumentField field,
             const QString& number) {
    if (f.unreadableTotal && f.unreadableField == field)
        throw AppError(QStringLiteral("Сумата \"%1\" в документ № %2 не е число.")
                           .arg(f.unreadableTotal->trimmed(), number));
    return f.totals.*member;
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

// The invoice a note cites: a whole number as the record keeps it, the way the list links them;
// anything else as typed.
void readCitation(const InvoiceFacts& f, EInvoiceData& data) {
    data.citedDate = f.citedDate;
    bool fits = false;
    if (DocumentNumber::isWholeNumber(f.citedNumber))
        f.citedNumber.toULongLong(&fits);
    data.citedNumber = fits ? DocumentNumber::normalised(f.citedNumber) : f.citedNumber;
}

// A leva document with a second currency other than the euro, converted to euro at the fixed
// rate: the note gives the leva and the second currency's totals as the page printed them.
QString convertedNote(const InvoiceFacts& f, const QString& foreign) {
    const InvoiceTotals& t = f.totals;
    const QString figures = QStringLiteral("данъчна основа %1, ДДС %2, сума за плащане %3");
    QString note =
        QStringLiteral(
            "Документът е издаден в лева; сумите в евро са превърнати по "
            "фиксирания курс 1 EUR = 1.95583 BGN. Суми в BGN: ") +
        figures.arg(t.netHome.textCents(), t.vatHome.textCents(), t.payableHome.textCents());
    if (!foreign.isEmpty() && !f.unreadableTotal)
        note += QStringLiteral(". Суми в %1 (1 %1 = %2 BGN): ")
                    .arg(foreign, QLocale::c().toString(f.exchangeRate, 'g', 15)) +
                figures.arg(t.netForeign.textCents(), t.vatForeign.textCents(),
                            t.payableForeign.textCents());
    return note;
}

// Where a party receives a Peppol invoice: the address typed in its record, else its Bulgarian
// VAT number; AppError naming the record's field when it has none.
ElectronicAddress endpointOf(const InvoiceParty& from, const EInvoiceData::Party& p,
                             const PartySource& source, const QString& number) {
    const QString typed = from.electronicAddress.trimmed();
    if (!typed.isEmpty()) {
        if (const std::optional<ElectronicAddress> address = ElectronicAddress::parse(typed))
            return *address;
        throw AppError(QStringLiteral("В документ № %1 електронният адрес \"%2\" на %3 не е във "
                                      "вида \"схема:идентификатор\" (например "
                                      "\"9926:BG123456789\", \"0088:5790000435951\"), по схема "
                                      "от списъка на мрежата: поправете полето \"Електронен "
                                      "адрес\".")
                           .arg(number, typed, source.record));
    }
    if (const std::optional<ElectronicAddress> address = ElectronicAddress::implied(p.vatNumber))
        return *address;
    throw AppError(QStringLiteral("Документ № %1 не може да бъде фактура по Peppol: %2 няма "
                                  "електронен адрес в мрежата (български ИН по ЗДДС или адрес "
                                  "по друга схема; имейл мрежата не приема). Попълнете полето "
                                  "\"Електронен адрес\" на %2 и вземете записа отново.")
                       .arg(number, source.record));
}

// The currency column the e-invoice does not carry, in words a reader of the e-invoice finds
// beside the amounts it carries: the second column of a euro document, the leva of a leva one.
QString otherColumnNote(const InvoiceFacts& f, const QString& home, const QString& foreign,
                        bool fromEuroColumn) {
    const InvoiceTotals& t = f.totals;
    const Amount net = fromEuroColumn ? t.netHome : t.netForeign;
    const Amount vat = fromEuroColumn ? t.vatHome : t.vatForeign;
    const Amount payable = fromEuroColumn ? t.payableHome : t.payableForeign;
    const QString other = fromEuroColumn ? home : foreign;
    // A recovered document whose other column printed no amount says nothing of it.
    const bool unreadable =
        f.unreadableTotal && (fromEuroColumn ? Document::isHomeAmount(f.unreadableField)
                                             : Document::isForeignAmount(f.unreadableField));
    if (other.isEmpty() || unreadable)
        return QString();
    QString rate;
    if ((home == QStringLiteral("EUR") && foreign == QStringLiteral("BGN")) || fromEuroColumn)
        rate = QStringLiteral("1 EUR = 1.95583 BGN");
    else
        rate = QStringLiteral("1 %1 = %2 %3")
                   .arg(foreign, QLocale::c().toString(f.exchangeRate, 'g', 15), home);
    return QStringLiteral("Суми в %1 (%2): данъчна основа %3, ДДС %4, сума за плащане %5")
        .arg(other, rate, net.textCents(), vat.textCents(), payable.textCents());
}

void readPayment(const InvoiceFacts& f, EInvoiceData& data) {
    data.paymentTerms = f.payment.text;
    data.paymentMeansCode = PaymentMeansCode(f.payment.kind);
    // An account number is written in capitals without spaces, however it was typed.
    const QString iban = f.bank.iban.simplified().remove(u' ').toUpper();
    const bool transfer = data.paymentMeansCode == QStringLiteral("30");
    // The account goes with a transfer, or with a way the page does not name; paid in cash or
    // by card, the bank details printed below are no means of this payment.
    if (!iban.isEmpty() && (transfer || data.paymentMeansCode.isEmpty())) {
        data.iban = iban;
        data.bic = f.bank.bic.simplified().remove(u' ').toUpper();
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

    if (data.vat.groundUnknown)
        throw AppError(QStringLiteral("Документ № %1 е без ДДС по основание \"%2\", което не е "
                                      "нито едно от основанията в списъка: не е ясно дали "
                                      "доставката е освободена, вътреобщностна, износ или с "
                                      "обратно начисляване, и е-фактура не може да го каже.")
                           .arg(n, data.vat.reasonText));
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
    if (data.profile == EInvoiceData::Profile::Peppol) {
        if (data.type == EInvoiceData::Type::Proforma)
            throw AppError(QStringLiteral("Документ № %1 е проформа: по Peppol се изпращат "
                                          "фактури и известия, не проформи.")
                               .arg(n));
        if (data.buyerReference.isEmpty())
            throw AppError(QStringLiteral("Документ № %1 не може да бъде фактура по Peppol: липсва "
                                          "референцията на получателя. Попълнете полето "
                                          "\"Референция\" на получателя \"%2\" в регистъра на "
                                          "клиентите и вземете клиента отново.")
                               .arg(n, data.buyer.name));
        if (data.paymentMeansCode == QStringLiteral("49"))
            throw AppError(QStringLiteral("Документ № %1 не може да бъде фактура по Peppol: "
                                          "плащането с директен дебит изисква номер на "
                                          "мандата, а документът няма такъв.")
                               .arg(n));
    }
}

}  // namespace

QString IsoCurrency(const QString& mark) {
    const QString code = mark.trimmed().toUpper();
    return code == QStringLiteral("BGL") ? QStringLiteral("BGN") : code;
}

QString VatNumberWithPrefix(const QString& text) {
    QString number = text.trimmed().remove(u' ').toUpper();
    if (!number.isEmpty() && number[0].isDigit())
        number.prepend(QStringLiteral("BG"));
    return number;
}

QString PaymentMeansCode(PaymentWay::Kind way) {
    switch (way) {
        case PaymentWay::Kind::Cash:
            return QStringLiteral("10");
        case PaymentWay::Kind::Card:
            return QStringLiteral("48");
        case PaymentWay::Kind::Transfer:
            return QStringLiteral("30");
        case PaymentWay::Kind::DirectDebit:
            return QStringLiteral("49");
        case PaymentWay::Kind::None:
        case PaymentWay::Kind::Other:
            break;
    }
    return QString();
}

VatCategory VatCategoryOf(const InvoiceFacts& facts) {
    return VatCategory::of(facts.vatRate.text(), facts.ground.legalText);
}

EInvoiceData EInvoiceData::read(const IssuedDocument& issued, Profile profile) {
    const InvoiceFacts& f = issued.document.facts;
    EInvoiceData data;
    data.profile = profile;
    data.buyerReference = f.buyerReference.trimmed();
    data.type = typeOf(issued.kind);
    data.number = issued.number.isEmpty() ? f.number : issued.number;
    const QString& n = data.number;
    data.issueDate = issued.issueDate;
    data.taxPointDate = f.taxEventDate;
    data.dueDate = f.paymentDueDate;
    QString home =
        IsoCurrency(issued.homeCurrency.isEmpty() ? f.homeCurrency : issued.homeCurrency);
    if (home.isEmpty())
        home = QStringLiteral("BGN");
    const QString foreign =
        IsoCurrency(issued.foreignCurrency.isEmpty() ? f.foreignCurrency : issued.foreignCurrency);
    // The lev left the currency lists when the euro replaced it: a leva document is exported in
    // the euro amounts printed beside its leva ones.
    const bool leva = home == QStringLiteral("BGN");
    // A leva document with another second currency has no euro column: its leva amounts are
    // converted at the fixed rate.
    const bool fromEuroColumn = leva && foreign == QStringLiteral("EUR");
    const bool convertedFromLeva = leva && !fromEuroColumn;
    data.currency = leva ? QStringLiteral("EUR") : home;
    data.note = convertedFromLeva ? convertedNote(f, foreign)
                                  : otherColumnNote(f, home, foreign, fromEuroColumn);
    if (data.type == Type::CreditNote || data.type == Type::DebitNote)
        readCitation(f, data);

    data.vat = VatCategoryOf(f);
    // Supplies outside the VAT system name no VAT number on either side.
    const bool notSubject = data.vat.kind == VatCategory::Kind::NotSubject;
    const PartySource ownFirm{QStringLiteral("собствената фирма (запис %1 в регистъра на "
                                             "фирмите)")
                                  .arg(issued.firmRecNo),
                              QStringLiteral("ИН по ЗДДС BG")};
    const QString& buyerName = f.buyer.name;
    const PartySource customer{
        QStringLiteral("получателя \"%1\" в регистъра на клиентите").arg(buyerName),
        QStringLiteral("ИН по ЗДДС")};
    // The own firm's name and address go over two lines of the page.
    data.seller = party(f.seller, joined(f.seller.name, f.seller.nameEn), f.seller.address,
                        f.seller.addressEn,
                        notSubject ? QString() : vatNumberOf(f.seller.vatNumber, n, ownFirm),
                        f.seller.id, ownFirm, n);
    data.buyer = party(f.buyer, buyerName, f.buyer.address, QString(),
                       notSubject ? QString() : vatNumberOf(f.buyer.vatNumber, n, customer),
                       f.buyer.id, customer, n);
    if (profile == Profile::Peppol) {
        data.seller.endpoint = endpointOf(f.seller, data.seller, ownFirm, n);
        data.buyer.endpoint = endpointOf(f.buyer, data.buyer, customer, n);
    }
    if (notSubject && data.seller.companyId.isEmpty())
        throw AppError(QStringLiteral("Документ № %1 е по чл. 113, ал. 9: доставчикът няма ИН по "
                                      "ЗДДС и се посочва с идентификационния си номер, а полето "
                                      "\"ИН\" на %2 е празно.")
                           .arg(n, ownFirm.record));

    using EInvoiceLines::Source;
    const EInvoiceLines::Columns columns{convertedFromLeva ? Source::HomeConvertedToEuro
                                         : fromEuroColumn  ? Source::Foreign
                                                           : Source::Home,
                                         data.currency, home, foreign};
    data.lines = EInvoiceLines::read(f, columns, n);
    if (convertedFromLeva) {
        // The lines are converted one by one and the totals are theirs: the base is the sum of
        // the lines, the VAT the leva VAT converted.
        for (const Line& line : data.lines)
            data.net += line.amount;
        data.vatAmount =
            EInvoiceLines::euroOfLeva(total(f, &InvoiceTotals::vatHome, F::VatHome, n));
        data.payable = data.net + data.vatAmount;
    } else {
        data.net = fromEuroColumn ? total(f, &InvoiceTotals::netForeign, F::NetForeign, n)
                                  : total(f, &InvoiceTotals::netHome, F::NetHome, n);
        data.vatAmount = fromEuroColumn ? total(f, &InvoiceTotals::vatForeign, F::VatForeign, n)
                                        : total(f, &InvoiceTotals::vatHome, F::VatHome, n);
        data.payable = fromEuroColumn
                           ? total(f, &InvoiceTotals::payableForeign, F::PayableForeign, n)
                           : total(f, &InvoiceTotals::payableHome, F::PayableHome, n);
    }
    // A credit note states the credit: a page that wrote it as negative amounts says the same.
    if (data.type == Type::CreditNote && data.payable.isNegative()) {
        for (Line& line : data.lines) {
            line.quantity = EInvoiceLines::negatedDecimal(line.quantity);
            line.amount = negated(line.amount);
        }
        data.net = negated(data.net);
        data.vatAmount = negated(data.vatAmount);
        data.payable = negated(data.payable);
    }
    readPayment(f, data);
    // An intra-Community supply says when and to which member state the goods went.
    if (data.vat.kind == VatCategory::Kind::IntraCommunity) {
        data.deliveryDate = data.taxPointDate.isValid() ? data.taxPointDate : data.issueDate;
        data.deliveryCountry = data.buyer.country;
    }
    check(data);
    return data;
}
