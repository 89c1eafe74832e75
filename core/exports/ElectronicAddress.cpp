/*
 * Parses and derives Peppol electronic addresses. parse accepts only a four-digit scheme, a colon
 * and an identifier without blanks, and it also requires the scheme to be in the fixed set that
 * isPeppolScheme holds. implied builds an address from a VAT number without checking that set.
 */
#include "core/exports/ElectronicAddress.h"

#include <QRegularExpression>
#include <QSet>

bool ElectronicAddress::isPeppolScheme(const QString& scheme) {
    // The list as the network's rules of May 2025 give it.
    static const QSet<QString> schemes = [] {
        QSet<QString> set;
        const QString list = QStringLiteral(
            "0002 0007 0009 0037 0060 0088 0096 0097 0106 0130 0135 0142 0147 0151 0154 0158 "
            "0170 0177 0183 0184 0188 0190 0191 0192 0193 0194 0195 0196 0198 0199 0200 0201 "
            "0202 0203 0204 0205 0208 0209 0210 0211 0212 0213 0215 0216 0217 0218 0221 0225 "
            "0230 0235 0240 9910 9913 9914 9915 9918 9919 9920 9922 9923 9924 9925 9926 9927 "
            "9928 9929 9930 9931 9932 9933 9934 9935 9936 9937 9938 9939 9940 9941 9942 9943 "
            "9944 9945 9946 9947 9948 9949 9950 9951 9952 9953 9957 9959");
        for (const QString& code : list.split(u' '))
            set.insert(code);
        return set;
    }();
    return schemes.contains(scheme);
}

std::optional<ElectronicAddress> ElectronicAddress::parse(const QString& typed) {
    // Blanks may stand around the scheme, the colon and the identifier, but not inside the
    // identifier: " 0088 : 5790000435951 " gives "0088" and "5790000435951".
    static const QRegularExpression shape(QStringLiteral("^\\s*([0-9]{4})\\s*:\\s*(\\S+)\\s*$"));
    const QRegularExpressionMatch m = shape.match(typed);
    if (!m.hasMatch() || !isPeppolScheme(m.captured(1)))
        return std::nullopt;
    return ElectronicAddress{m.captured(1), m.captured(2)};
}

std::optional<ElectronicAddress> ElectronicAddress::implied(const QString& vatNumber) {
    // Only the "BG" prefix is checked, and the whole VAT number, prefix included, becomes the
    // identifier.
    if (vatNumber.startsWith(QStringLiteral("BG")))
        return ElectronicAddress{QStringLiteral("9926"), vatNumber};
    return std::nullopt;
}
