/*
 * Normalises a typed VAT number and checks everything after its two-letter prefix against a
 * pattern. Member states, and XI, each have their own pattern. Any other ISO 3166-1 prefix takes a
 * generic two-to-thirteen letters-or-digits form. A number passes only when both the prefix and
 * the rest fit.
 */
#include "core/exports/VatIdentifier.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace {

// What follows the prefix in each member state (and in Northern Ireland's "XI").
const QHash<QString, QString>& memberStateForms() {
    // Patterns describe only the part after the prefix. anchoredPattern wraps the whole pattern in
    // one group, so an alternation such as LT's "\d{9}|\d{12}" must match the entire rest.
    static const QHash<QString, QString> forms{
        {"AT", "U\\d{8}"},
        {"BE", "[01]\\d{9}"},
        {"BG", "\\d{9,10}"},
        {"CY", "\\d{8}[A-Z]"},
        {"CZ", "\\d{8,10}"},
        {"DE", "\\d{9}"},
        {"DK", "\\d{8}"},
        {"EE", "\\d{9}"},
        {"EL", "\\d{9}"},
        {"ES", "[A-Z0-9]\\d{7}[A-Z0-9]"},
        {"FI", "\\d{8}"},
        {"FR", "[A-HJ-NP-Z0-9]{2}\\d{9}"},
        {"HR", "\\d{11}"},
        {"HU", "\\d{8}"},
        {"IE", "\\d[A-Z0-9+*]\\d{5}[A-Z]{1,2}"},
        {"IT", "\\d{11}"},
        {"LT", "\\d{9}|\\d{12}"},
        {"LU", "\\d{8}"},
        {"LV", "\\d{11}"},
        {"MT", "\\d{8}"},
        {"NL", "\\d{9}B\\d{2}"},
        {"PL", "\\d{10}"},
        {"PT", "\\d{9}"},
        {"RO", "[1-9]\\d{1,9}"},
        {"SE", "\\d{10}01"},
        {"SI", "\\d{8}"},
        {"SK", "\\d{10}"},
        {"XI", "\\d{9}|\\d{12}|GD\\d{3}|HA\\d{3}"},
    };
    return forms;
}

bool isLatinCapital(QChar c) {
    return c >= u'A' && c <= u'Z';
}

// QLocale::codeToTerritory answers AnyTerritory for a code it does not know, which rejects the
// prefix.
bool isIsoCountry(const QString& code) {
    // Greece's VAT prefix is "EL"; its country code "GR" never starts a VAT number.
    return code != QStringLiteral("GR") && QLocale::codeToTerritory(code) != QLocale::AnyTerritory;
}

}  // namespace

namespace VatIdentifier {

std::optional<QString> wellFormed(const QString& typed) {
    // Spaces are removed anywhere in the number, so "bg 123 456 789" becomes "BG123456789".
    QString number = typed.trimmed().remove(u' ').toUpper();
    // A bare number such as "123456789" is taken as Bulgarian and becomes "BG123456789", which the
    // BG pattern accepts.
    if (!number.isEmpty() && number[0].isDigit())
        number.prepend(QStringLiteral("BG"));
    // At least two characters must follow the prefix. isLatinCapital checks the ASCII range only,
    // so a Cyrillic prefix is rejected even after toUpper.
    if (number.size() < 4 || !isLatinCapital(number[0]) || !isLatinCapital(number[1]))
        return std::nullopt;
    const QString prefix = number.left(2);
    const QString rest = number.mid(2);
    const auto form = memberStateForms().constFind(prefix);
    QString pattern;
    // The member-state table is consulted before the ISO check, so "EL" is accepted here and "GR"
    // never is.
    if (form != memberStateForms().constEnd())
        pattern = *form;
    else if (isIsoCountry(prefix))
        pattern = QStringLiteral("[A-Z0-9]{2,13}");
    else
        return std::nullopt;
    const QRegularExpression exact(QRegularExpression::anchoredPattern(pattern));
    if (!exact.match(rest).hasMatch())
        return std::nullopt;
    return number;
}

QString country(const QString& wellFormedNumber) {
    const QString prefix = wellFormedNumber.left(2);
    // Only Greece's prefix differs from its ISO code; every other prefix is returned as it stands.
    return prefix == QStringLiteral("EL") ? QStringLiteral("GR") : prefix;
}

}  // namespace VatIdentifier
