/*
 * Turns a measure as typed on the page into a UN/ECE Recommendation 20 unit code by looking it up
 * in one fixed table, with C62 for anything the table lacks. Several spellings of the same measure
 * lead to one code. Before the lookup, the measure is trimmed, lowered and stripped of trailing
 * points.
 */
#include "core/exports/UnitCode.h"

#include <QHash>

namespace {

const QHash<QString, QString>& codes() {
    // The table is built once, on the first call, as a function-local static. Its keys must be
    // written in lower case and with no trailing point, because keys written any other way never
    // match a normalised measure.
    static const QHash<QString, QString> table{
        {QStringLiteral("бр"), QStringLiteral("H87")},
        {QStringLiteral("брой"), QStringLiteral("H87")},
        {QStringLiteral("броя"), QStringLiteral("H87")},
        {QStringLiteral("кг"), QStringLiteral("KGM")},
        {QStringLiteral("г"), QStringLiteral("GRM")},
        {QStringLiteral("гр"), QStringLiteral("GRM")},
        {QStringLiteral("т"), QStringLiteral("TNE")},
        {QStringLiteral("тон"), QStringLiteral("TNE")},
        {QStringLiteral("м"), QStringLiteral("MTR")},
        {QStringLiteral("км"), QStringLiteral("KMT")},
        {QStringLiteral("м2"), QStringLiteral("MTK")},
        {QStringLiteral("кв.м"), QStringLiteral("MTK")},
        {QStringLiteral("м²"), QStringLiteral("MTK")},
        {QStringLiteral("м3"), QStringLiteral("MTQ")},
        {QStringLiteral("куб.м"), QStringLiteral("MTQ")},
        {QStringLiteral("м³"), QStringLiteral("MTQ")},
        {QStringLiteral("л"), QStringLiteral("LTR")},
        {QStringLiteral("литър"), QStringLiteral("LTR")},
        {QStringLiteral("мин"), QStringLiteral("MIN")},
        {QStringLiteral("ч"), QStringLiteral("HUR")},
        {QStringLiteral("час"), QStringLiteral("HUR")},
        {QStringLiteral("часа"), QStringLiteral("HUR")},
        {QStringLiteral("ден"), QStringLiteral("DAY")},
        {QStringLiteral("дни"), QStringLiteral("DAY")},
        {QStringLiteral("седмица"), QStringLiteral("WEE")},
        {QStringLiteral("мес"), QStringLiteral("MON")},
        {QStringLiteral("месец"), QStringLiteral("MON")},
        {QStringLiteral("месеца"), QStringLiteral("MON")},
        {QStringLiteral("год"), QStringLiteral("ANN")},
        {QStringLiteral("година"), QStringLiteral("ANN")},
        {QStringLiteral("услуга"), QStringLiteral("E48")},
        {QStringLiteral("усл"), QStringLiteral("E48")},
        {QStringLiteral("к-т"), QStringLiteral("SET")},
        {QStringLiteral("комплект"), QStringLiteral("SET")},
        {QStringLiteral("чифт"), QStringLiteral("PR")},
        {QStringLiteral("опак"), QStringLiteral("XPK")},
        {QStringLiteral("пакет"), QStringLiteral("XPK")},
        {QStringLiteral("кутия"), QStringLiteral("XBX")},
    };
    return table;
}

}  // namespace

QString UnitCode(const QString& measure) {
    // Example: " Бр. " is trimmed and lowered to "бр.". The loop below then drops the point,
    // giving the key "бр", which maps to H87.
    QString key = measure.trimmed().toLower();
    // Every trailing point is removed, not only one, so "кг.." looks up "кг".
    while (key.endsWith(u'.'))
        key.chop(1);
    // An empty measure, or any text not among the keys, gets C62.
    return codes().value(key, QStringLiteral("C62"));
}
