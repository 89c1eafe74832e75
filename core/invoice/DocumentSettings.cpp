#include "core/invoice/DocumentSettings.h"

#include "core/invoice/DocumentChoices.h"
#include "core/invoice/HomeCurrency.h"
#include "core/platform/LineFile.h"

#include <QDir>

const QString DocumentSettings::kFileName = QStringLiteral("Emem.txt");

DocumentSettings::DocumentSettings()
    : lines_{DocumentChoices::kDefaultVatRate, DocumentChoices::kInvoice, QString(),
             DocumentChoices::kNoGround} {}

QString DocumentSettings::filePath(const QString& folder) {
    return QDir(folder).filePath(kFileName);
}

DocumentSettings DocumentSettings::forNewStart(const QDate& today) {
    // Invoices are issued in euro from the day the euro replaced the lev. The choice is written
    // out, so that the folder keeps it; a file of four lines still means the lev.
    static const QDate euroDay(2026, 1, 1);
    DocumentSettings settings;
    if (today >= euroDay)
        settings.setHomeCurrencyCode(HomeCurrency::euro().code);
    return settings;
}

DocumentSettings DocumentSettings::load(const QString& folder, const QDate& today) {
    const std::optional<QStringList> lines = LineFile::read(filePath(folder));
    if (!lines)
        return forNewStart(today);
    DocumentSettings settings;
    // No choice is anywhere near this long: such a line is damage, and its default stands.
    constexpr qsizetype kLongestChoice = 1024;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        if (i < KnownLines) {
            if (lines->at(i).size() <= kLongestChoice)
                settings.lines_[i] = lines->at(i);
        } else {
            settings.lines_ << lines->at(i);
        }
    }
    return settings;
}

void DocumentSettings::save(const QString& folder) const {
    LineFile::write(filePath(folder), lines_);
}

QString DocumentSettings::homeCurrencyCode() const {
    return lines_.size() > HomeCurrency ? lines_[HomeCurrency] : ::HomeCurrency::lev().code;
}

void DocumentSettings::setHomeCurrencyCode(const QString& code) {
    if (lines_.size() > HomeCurrency)
        lines_[HomeCurrency] = code;
    else
        lines_ << code;
}
