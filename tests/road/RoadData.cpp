// The registers' rows, the own firms and the pages worked out by hand that the road of one
// document takes and expects.

#include "RoadData.h"

#include "core/registers/RegisterTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

namespace road {

const QString kInvoice = "ФАКТУРА / INVOICE";
const QString kProforma = "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE";
const QString kCreditNote = "Кредитно известие / Credit note";
const QString kGround = "чл. 113, ал. 9";  // item 2 of the grounds list
const QString kNoGround = QString(76, u'.');
const QString kExhausted = "Количеството на стоката е изчерпано!";
const QString kQuantityPrompt = "Въведете количество за избраната стока:";

// The rows added to the medium's nearly empty registers. Each register's new records come first,
// in this order, ahead of what the medium holds.
const QList<Record> kCurrencies = {
    {{"Валута", "CHF"}, {"Курс", "1.83"}},
    {{"Валута", "USD"}, {"Курс", "1.8"}},  // row 1; the medium's euro follows as row 2
};

const QList<Record> kCustomers = {
    {{"Фирма", "Бета Строй АД"},
     {"Customer", "Beta Stroy Plc"},
     {"Идент №", "131313131"},
     {"ИН по ЗДДС", "BG131313131"},
     {"Адрес", "Варна, ул. Морска 3"},
     {"Address", "3 Morska St, Varna"},
     {"МОЛ", "Мария Колева"},
     {"Resp.Person", "Maria Koleva"}},
    {{"Фирма", "Алфа Трейд ЕООД"},
     {"Customer", "Alfa Trade Ltd"},
     {"Идент №", "203040506"},
     {"ИН по ЗДДС", "BG203040506"},
     {"Адрес", "Пловдив, бул. Марица 12"},
     {"Address", "12 Maritsa Blvd, Plovdiv"},
     {"МОЛ", "Иван Петров"},
     {"Resp.Person", "Ivan Petrov"}},
};

Record goods(const QString& number, const QString& description, const QString& measure,
             const QString& stock, const QString& price) {
    return {{"Пор. №", number},
            {"Описание на стока/услуга", description},
            {"Мярка", measure},
            {"К-во", stock},
            {"Продажна цена", price}};
}

const QList<Record> kGoods = {
    goods("X-1", "Кабел HDMI 2 м", "бр.", "5", "9.90"),  // never taken
    goods("A-100", "Хартия за принтер А4, 80 г/м2, 500 листа в пакет", "пак.", "40", "12.50"),
    goods("B-200", "Тонер касета", "бр.", "3", "33.35"),
    goods("C-300", "Монтаж и настройка", "ч.", "10", "17.59"),
};

const QList<Record> kBanks = {
    {{"Bank", "Банка ДСК / DSK Bank"}, {"IBAN", "BG80STSA93000012345678"}, {"SWIFT", "STSABGSF"}},
};

Record firm(const QStringList& texts) {
    static const QStringList fields = {
        "ДОСТАВЧИК",     "ДОСТАВЧИК (втори ред)", "Адрес",         "Адрес (втори ред)",
        "МОЛ",           "Resp.Person",           "ИН по ЗДДС BG", "ИН",
        "Местоиздаване", "Place of publishment",  "Фактура №",     "Проформа №"};
    Record record;
    for (qsizetype i = 0; i < fields.size(); ++i)
        record.append({fields[i], texts[i]});
    // Both firms are Bulgarian; the e-invoice takes the country from the register.
    record.append({QStringLiteral("Държава"), QStringLiteral("BG")});
    return record;
}

// Two own firms ahead of the medium's empty one; the first is the one a run starts with.
const QStringList kFirmA = {"Квилмар Софт ООД",
                            "Quillmar Soft Ltd",
                            "София 1000, ул. Шипка 1",
                            "1 Shipka St, Sofia 1000",
                            "Георги Димитров",
                            "Georgi Dimitrov",
                            "175123456",
                            "175123450",
                            "София",
                            "Sofia",
                            "0000000041",
                            "0000000007"};
const QStringList kFirmB = {"Квилмар Трейд ЕООД",
                            "Quillmar Trade Ltd",
                            "Бургас 8000, ул. Александровска 20",
                            "20 Aleksandrovska St, Burgas",
                            "Елена Стоянова",
                            "Elena Stoyanova",
                            "202987654",
                            "202987650",
                            "Бургас",
                            "Burgas",
                            "0000000100",
                            "0000000019"};

// Adds the records through the program's own register engine, in the given order, ahead of the
// records the register holds already.
void addRecords(const QString& dbFolder, const QString& file, const QList<Record>& records) {
    RegisterTable table;
    table.open(dbFolder, file);
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        table.first();
        table.insert();
        for (const auto& [field, text] : *r)
            table.setText(field, text);
        table.post();
    }
}

// One field of every record, in the register's order.
QStringList fieldOfEvery(const QString& dbFolder, const QString& file, const QString& field) {
    RegisterTable table;
    table.open(dbFolder, file);
    QStringList texts;
    for (int recNo = 1; recNo <= table.recordCount(); ++recNo) {
        table.setRecNo(recNo);
        texts << table.text(field);
    }
    return texts;
}

BmpHeader readBmp(const QString& path) {
    QFile file(path);
    BmpHeader h;
    if (!file.open(QIODevice::ReadOnly))
        return h;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 54)
        return h;
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    h.magic = bytes.left(2);
    h.declaredSize = qFromLittleEndian<quint32>(b + 2);
    h.width = qFromLittleEndian<qint32>(b + 18);
    h.height = qFromLittleEndian<qint32>(b + 22);
    h.bitsPerPixel = qFromLittleEndian<quint16>(b + 28);
    h.fileSize = bytes.size();
    return h;
}

QByteArray fileStart(const QString& path, int bytes) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// Whether `leva` is the euro amount `euro` at the fixed rate of 1.95583 leva, to the nearest
// cent: both are texts with two decimals, and the leva differ from the exact product by no more
// than half a cent. Checked in whole numbers of 10^-5 cents, not by rounding the product.
::testing::AssertionResult levaAtTheFixedRate(const QString& euro, const QString& leva) {
    static const QRegularExpression twoDecimals(QStringLiteral("^(\\d+)\\.(\\d\\d)$"));
    const QRegularExpressionMatch e = twoDecimals.match(euro), l = twoDecimals.match(leva);
    if (!e.hasMatch() || !l.hasMatch())
        return ::testing::AssertionFailure() << euro.toStdString() << " EUR or "
                                             << leva.toStdString() << " BGN has no two decimals";
    const qint64 euroCents = e.captured(1).toLongLong() * 100 + e.captured(2).toLongLong();
    const qint64 levCents = l.captured(1).toLongLong() * 100 + l.captured(2).toLongLong();
    const qint64 off = levCents * 100000 - euroCents * 195583;
    if (off > 50000 || off < -50000)
        return ::testing::AssertionFailure()
               << leva.toStdString() << " BGN is not " << euro.toStdString()
               << " EUR at 1.95583 to the cent (off by " << off << " x 10^-5 cents)";
    return ::testing::AssertionSuccess();
}

// Leva documents with the dollar taken at 1.8 leva. A line's dollar value is its leva value
// before rounding divided by 1.8; the dollar unit price is the rounded leva price divided by 1.8.
//   A: 12.50 × 4 = 50       -> 27.777 -> 27.78; VAT 10.00 -> 5.555 -> 5.56; 12.50 / 1.8 = 6.944
//   B: 33.35 × 3 = 100.05   -> 55.583 -> 55.58; VAT 20.01 -> 11.116 -> 11.12; 33.35 / 1.8 = 18.527
//   C: 17.59 × 2.5 = 43.975 -> 43.98, 43.975 / 1.8 = 24.430 -> 24.43;
//      VAT 43.98 × 0.2 = 8.796 -> 8.80, 8.796 / 1.8 = 4.886 -> 4.89;  17.59 / 1.8 = 9.772
// Leva: net 50 + 100.05 + 43.98 = 194.03, VAT 10 + 20.01 + 8.80 = 38.81, payable 232.84.
// Dollars: VAT 5.56 + 11.12 + 4.89 = 21.57, payable 27.78 + 55.58 + 24.43 + 21.57 = 129.36,
// net 129.36 - 21.57 = 107.79.
const PageAmounts kLevaAndDollars = {
    {{"Пор. №", "Наименование на стоките или услугите", "Мярка", "К-во", "Ед. цена BGL",
      "Ед. цена USD", "Стойност BGL", "Стойност USD"},
     {"Part №", "Description", "Measure", "Quantity", "Unit Price BGL", "Unit Price USD",
      "Total BGL", "Total USD"},
     {"1", "Хартия за принтер А4, 80 г/м2, 500", "пак.", "4", "12.50", "6.94", "50.00", "27.78"},
     {"", "листа в пакет", "", "", "", "", "", ""},
     {"2", "Тонер касета", "бр.", "3", "33.35", "18.53", "100.05", "55.58"},
     {"3", "Монтаж и настройка", "ч.", "2.5", "17.59", "9.77", "43.98", "24.43"}},
    {"194.03 BGL", "38.81 BGL", "232.84 BGL", "107.79 USD", "21.57 USD", "129.36 USD"},
    "двеста тридесет и два и  0.84 BGL\none hundred twenty nine and  0.36 USD",
};

// Euro documents: the leva beside them are each euro amount on the page times 1.95583, rounded
// to the cent.
//   A: 50.00 -> 97.7915 -> 97.79; VAT 10.00 -> 19.5583 -> 19.56; 12.50 -> 24.447875 -> 24.45
//   B: 100.05 -> 195.6807915 -> 195.68; VAT 20.01 -> 39.1361583 -> 39.14;
//      33.35 -> 65.2269305 -> 65.23
//   C: 43.98 -> 86.0174034 -> 86.02; VAT 8.80 -> 17.211304 -> 17.21; 17.59 -> 34.4030497 -> 34.40
// Leva: VAT 19.56 + 39.14 + 17.21 = 75.91 (38.81 -> 75.9057623), payable 97.79 + 195.68 + 86.02
// + 75.91 = 455.40 (232.84 -> 455.3954572), net 379.49 (194.03 -> 379.4896949).
// The euro words take the neuter "две" that agrees with "евро".
const PageAmounts kEuroAndLeva = {
    {{"Пор. №", "Наименование на стоките или услугите", "Мярка", "К-во", "Ед. цена EUR",
      "Ед. цена BGN", "Стойност EUR", "Стойност BGN"},
     {"Part №", "Description", "Measure", "Quantity", "Unit Price EUR", "Unit Price BGN",
      "Total EUR", "Total BGN"},
     {"1", "Хартия за принтер А4, 80 г/м2, 500", "пак.", "4", "12.50", "24.45", "50.00", "97.79"},
     {"", "листа в пакет", "", "", "", "", "", ""},
     {"2", "Тонер касета", "бр.", "3", "33.35", "65.23", "100.05", "195.68"},
     {"3", "Монтаж и настройка", "ч.", "2.5", "17.59", "34.40", "43.98", "86.02"}},
    {"194.03 EUR", "38.81 EUR", "232.84 EUR", "379.49 BGN", "75.91 BGN", "455.40 BGN"},
    "двеста тридесет и две и  0.84 EUR\nfour hundred fifty five and  0.40 BGN",
};

}  // namespace road
