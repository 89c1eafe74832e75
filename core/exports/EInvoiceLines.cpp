#include "core/exports/EInvoiceLines.h"

#include "core/exports/LinePrice.h"
#include "core/exports/UnitCode.h"
#include "core/invoice/DecimalText.h"
#include "core/platform/AppError.h"

#include <QStringList>
#include <algorithm>

namespace {

using Source = EInvoiceLines::Source;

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

// One column's figures of the line, for the note: "В BGN: единична цена 97.00, стойност 84203.20".
QString columnFigures(const QString& currency, const QString& price,
                      const std::optional<Amount>& value) {
    if (currency.isEmpty() || !value)
        return QString();
    return QStringLiteral("В %1: единична цена %2, стойност %3")
        .arg(currency, price.trimmed(), value->textCents());
}

QString lineNote(const InvoiceArticle& a, const EInvoiceLines::Columns& c,
                 const QString& printedPrice, const QString& price) {
    QStringList parts;
    if (c.source != Source::HomeConvertedToEuro && price != printedPrice)
        parts << QStringLiteral("Единична цена по документа %1 %2").arg(printedPrice, c.currency);
    if (c.source != Source::Home)
        parts << columnFigures(c.home, a.unitPrice, a.value);
    if (c.source != Source::Foreign)
        parts << columnFigures(c.foreign, a.unitPriceForeign, a.valueForeign);
    parts.removeAll(QString());
    return parts.join(QStringLiteral("; "));
}

}  // namespace

namespace EInvoiceLines {

QString negatedDecimal(const QString& plain) {
    if (plain.startsWith(u'-'))
        return plain.mid(1);
    return isZeroDecimal(plain) ? plain : u'-' + plain;
}

Amount euroOfLeva(Amount leva) {
    // Cents = ten-thousandths × 100000 / 195583 / 100, rounded half up in magnitude.
    __extension__ typedef __int128 Wide;
    const Wide units = leva.tenThousandths();
    const Wide magnitude = units < 0 ? -units : units;
    const Wide cents = (magnitude * 2000 + 195583) / (195583 * 2);
    const std::int64_t tenThousandths = std::int64_t(cents) * 100;
    return Amount::fromTenThousandths(units < 0 ? -tenThousandths : tenThousandths);
}

QList<EInvoiceData::Line> read(const InvoiceFacts& f, const Columns& c, const QString& number) {
    QList<EInvoiceData::Line> lines;
    for (const InvoiceArticle& a : f.articles) {
        if (!a.unreadable.isEmpty())
            throw AppError(QStringLiteral("Ред %1 на документ № %2: \"%3\" не е число.")
                               .arg(a.row)
                               .arg(number, a.unreadable));
        const std::optional<Amount>& value = c.source == Source::Foreign ? a.valueForeign : a.value;
        if (!value)
            continue;
        EInvoiceData::Line line;
        line.id = a.number;
        line.name = a.description.trimmed();
        if (line.name.isEmpty())
            line.name = QStringLiteral("Артикул %1").arg(line.id);
        line.unitCode = UnitCode(a.measure);
        line.quantity = cellDecimal(a.quantity, a.row, number);
        const bool converted = c.source == Source::HomeConvertedToEuro;
        line.amount = converted ? euroOfLeva(*value) : *value;
        line.price = cellDecimal(c.source == Source::Foreign ? a.unitPriceForeign : a.unitPrice,
                                 a.row, number);
        // A price is never negative in an e-invoice: the sign moves to the quantity.
        if (line.price.startsWith(u'-')) {
            line.price = negatedDecimal(line.price);
            line.quantity = negatedDecimal(line.quantity);
        }
        // A price rounded to the cent after its amount was converted from another currency
        // may no longer give that amount: the line carries the price that does.
        const QString printed = line.price;
        if (converted || !LinePrice::agrees(line.quantity, line.price, line.amount))
            if (const std::optional<QString> fitting =
                    LinePrice::fitting(line.quantity, line.amount))
                line.price = *fitting;
        line.note = lineNote(a, c, printed, line.price);
        lines << line;
    }
    return lines;
}

}  // namespace EInvoiceLines
