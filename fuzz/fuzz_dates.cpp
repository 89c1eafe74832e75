// The dates and the cited invoice that the record reads off a page: the date of issue from the
// number line, the invoice a note cites from its reference line, and the page's date written in
// any short date format of the system.
//
// The input: a date (four bytes, a day between the years 1900 and 2199), then the text, which
// is at once a system's date format, the number line's date and the note's cited number.
//
// Invariants:
// - a date of issue read is the day, month and year written in the line (a two-digit year of
//   this century);
// - a date the page writes in any system format is read back as that date (a two-digit year
//   when it is of this century);
// - the cited invoice is empty or the cited whole number as the counter keeps it (at least ten
//   digits), and reading it never fails: a page is issued whatever its reference line holds.

#include "core/document/Document.h"
#include "core/document/DocumentNumber.h"
#include "core/document/ShortDate.h"
#include "core/invoice/DocumentChoices.h"
#include "core/platform/AppError.h"
#include "core/record/IssuedDocumentFacts.h"
#include "fuzz/FuzzCheck.h"

#include <QRegularExpression>

namespace {

using F = DocumentField;

Document withDateText(const QString& date) {
    Document d;
    d.setText(F::NumberLine, DocumentNumber::numberLine(QStringLiteral("0000000042"), date));
    return d;
}

void checkIssueDate(const QString& text) {
    const QDate date = IssuedDocumentFacts::issueDate(withDateText(text));
    if (!date.isValid())
        return;
    const QStringList parts = text.trimmed().split(u'.');
    FUZZ_REQUIRE(parts.size() == 3, text);
    const int year = parts[2].size() <= 2 ? 2000 + parts[2].toInt() : parts[2].toInt();
    FUZZ_REQUIRE(
        date.day() == parts[0].toInt() && date.month() == parts[1].toInt() && date.year() == year,
        text + u'\n' + date.toString(Qt::ISODate));
}

void checkWrittenDate(const QDate& date, const QString& systemFormat) {
    const QString format = ShortDate::formatFor(systemFormat);
    const QString written = ShortDate::text(date, systemFormat);
    const QDate read = IssuedDocumentFacts::issueDate(withDateText(written));
    const bool twoDigitYear = !format.contains(QLatin1String("yyyy"));
    if (twoDigitYear && (date.year() < 2000 || date.year() > 2099))
        return;
    FUZZ_REQUIRE(read == date, format + u' ' + written + u' ' + read.toString(Qt::ISODate));
}

void checkCitedInvoice(const QString& text) {
    Document d;
    d.noteShown = true;
    d.setText(F::NoteKind, DocumentChoices::noteTypes()[1]);
    d.setText(F::NoteReference, QStringLiteral("от дата / from date: 02.03.2026, към фактура № / "
                                               "to invoice No: ") +
                                    text);
    QString cited;
    try {
        cited = IssuedDocumentFacts::citedInvoice(d);
    } catch (const AppError& e) {
        fuzzFail("the cited invoice cannot be read", text + u'\n' + e.message());
    }
    if (cited.isEmpty())
        return;
    static const QRegularExpression counterForm(QStringLiteral("^\\d{10,}$"));
    FUZZ_REQUIRE(counterForm.match(cited).hasMatch(), cited);
    bool ok = false;
    FUZZ_REQUIRE(cited.toULongLong(&ok) == text.trimmed().toULongLong() && ok, text + u' ' + cited);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const quint32 day =
        quint32(data[0]) | quint32(data[1]) << 8 | quint32(data[2]) << 16 | quint32(data[3]) << 24;
    const QDate first(1900, 1, 1);
    const QDate date = first.addDays(qint64(day % quint32(first.daysTo(QDate(2199, 12, 31)))));
    const QString text = fuzzText(reinterpret_cast<const char*>(data) + 4, size - 4);
    checkIssueDate(text);
    checkWrittenDate(date, text);
    checkCitedInvoice(text);
    return 0;
}
