#include "core/exports/SalesLedgerFile.h"

#include "core/exports/EInvoiceData.h"
#include "core/exports/LedgerEntry.h"
#include "core/invoice/VatGrounds.h"
#include "core/platform/AppError.h"
#include "core/record/IssuedDocument.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace {

// The record of the sales ledger, field by field, as the annex on the files of the ledgers to
// the regulations for applying the VAT Act lays it out (the revenue agency publishes the same
// description with its program for the return). "кл." is the ledger's column of that name.
// clang-format off
enum Field {
    kFilerVatNumber,     // 1  ИН по ДДС на лицето                         текст 15
    kPeriod,             // 2  данъчен период, ггггмм                      число  6
    kBranch,             // 3  номер на клон, 0 без клонове                число  4
    kSequence,           // 4  пореден номер на документа в дневника       число 15
    kDocumentType,       // 5  вид на документа: 01, 02, 03               текст  2
    kDocumentNumber,     // 6  номер на документа                         текст 20
    kDocumentDate,       // 7  дата на документа, дд/мм/гггг               дата  10
    kCounterpartId,      // 8  ИН на контрагента (по ДДС, иначе ЕИК)       текст 15
    kCounterpartName,    // 9  име на контрагента                          текст 50
    kGoods,              // 10  вид на стоката или обхват на услугата       текст 30
    kTotalBase,          // 11  кл. 09 общ размер на данъчните основи       сума  15
    kTotalVat,           // 12  кл. 10 всичко начислен ДДС                  сума  15
    kBase20,             // 13  кл. 11 ДО на облагаемите доставки 20 %      сума  15
    kVat20,              // 14  кл. 12 начислен ДДС 20 %                    сума  15
    kBaseAcquisitions,   // 15  кл. 13 ДО на ВОП                            сума  15
    kBaseArticle82,      // 16  кл. 14 ДО на получени доставки по чл. 82    сума  15
    kVatAcquisitions,    // 17  кл. 15 ДДС за ВОП и доставки по чл. 82      сума  15
    kVatPersonalUse,     // 18  кл. 16 ДДС за доставки за лични нужди       сума  15
    kBase9,              // 19  кл. 17 ДО на облагаемите доставки 9 %       сума  15
    kVat9,               // 20  кл. 18 начислен ДДС 9 %                     сума  15
    kBaseChapterThree,   // 21  кл. 19 ДО 0 % по глава трета               сума  15
    kBaseIntraCommunity, // 22  кл. 20 ДО 0 % на ВОД на стоки               сума  15
    kBaseArticle140,     // 23  кл. 21 ДО 0 % по чл. 140, 146 и 173        сума  15
    kBaseServicesEu,     // 24  кл. 22 ДО на услуги по чл. 21, ал. 2 в друга държава членка
    kBaseDistanceSales,  // 25  кл. 23 ДО по чл. 69, ал. 2                  сума  15
    kBaseExempt,         // 26  кл. 24 ДО на освободени доставки            сума  15
    kBaseTriangular,     // 27  кл. 25 ДО като посредник в тристранна операция
    kSpecialSupplyCode,  // 28  код на доставка по особен режим, празно     текст  2
    kFieldCount
};
// clang-format on

struct Layout {
    int width;
    bool number;       // right-aligned
    const char* name;  // as a refusal names the field
};

constexpr int kAmountWidth = 15;

constexpr std::array<Layout, kFieldCount> kLayout{{
    {15, false, "ИН по ДДС на лицето"},
    {6, true, "данъчен период"},
    {4, true, "клон"},
    {15, true, "пореден номер"},
    {2, false, "вид на документа"},
    {20, false, "номер на документа"},
    {10, false, "дата на документа"},
    {15, false, "ИН на контрагента"},
    {50, false, "име на контрагента"},
    {30, false, "вид на стоката или обхват на услугата"},
    {kAmountWidth, true, "общ размер на данъчните основи"},
    {kAmountWidth, true, "всичко начислен ДДС"},
    {kAmountWidth, true, "данъчна основа 20 %"},
    {kAmountWidth, true, "ДДС 20 %"},
    {kAmountWidth, true, "данъчна основа на ВОП"},
    {kAmountWidth, true, "данъчна основа по чл. 82"},
    {kAmountWidth, true, "ДДС за ВОП и по чл. 82"},
    {kAmountWidth, true, "ДДС за лични нужди"},
    {kAmountWidth, true, "данъчна основа 9 %"},
    {kAmountWidth, true, "ДДС 9 %"},
    {kAmountWidth, true, "данъчна основа 0 % по глава трета"},
    {kAmountWidth, true, "данъчна основа на ВОД"},
    {kAmountWidth, true, "данъчна основа по чл. 140, 146 и 173"},
    {kAmountWidth, true, "данъчна основа на услуги по чл. 21, ал. 2"},
    {kAmountWidth, true, "данъчна основа по чл. 69, ал. 2"},
    {kAmountWidth, true, "данъчна основа на освободени доставки"},
    {kAmountWidth, true, "данъчна основа като посредник в тристранна операция"},
    {2, false, "код на доставката"},
}};

constexpr int kRecordWidth = [] {
    int sum = 0;
    for (const Layout& field : kLayout)
        sum += field.width;
    return sum;
}();
static_assert(kRecordWidth == 424, "the ledger's record is 424 characters wide");

constexpr Field kBaseColumns[] = {kBase20,         kBaseAcquisitions, kBaseArticle82,
                                  kBase9,          kBaseChapterThree, kBaseIntraCommunity,
                                  kBaseArticle140, kBaseServicesEu,   kBaseDistanceSales,
                                  kBaseExempt,     kBaseTriangular};
constexpr Field kVatColumns[] = {kVat20, kVatAcquisitions, kVatPersonalUse, kVat9};

QString typeCode(IssuedDocument::Kind kind) {
    switch (kind) {
        case IssuedDocument::Kind::DebitNote:
            return QStringLiteral("02");
        case IssuedDocument::Kind::CreditNote:
            return QStringLiteral("03");
        default:
            return QStringLiteral("01");
    }
}

bool citesAnyOf(const VatCategory& category, std::initializer_list<const char*> citations) {
    const VatGroundEntry* ground = VatGrounds::find(category.reasonText);
    if (!ground)
        return false;
    return std::any_of(citations.begin(), citations.end(), [&](const char* citation) {
        return ground->citation == QString::fromUtf8(citation);
    });
}

// The columns of the ledger a document's base and VAT go to.
std::pair<Field, std::optional<Field>> columnsOf(const IssuedDocument& issued,
                                                 const VatCategory& category) {
    using K = VatCategory::Kind;
    switch (category.kind) {
        case K::Standard:
            if (category.percent == 20)
                return {kBase20, kVat20};
            if (category.percent == 9)
                return {kBase9, kVat9};
            throw AppError(QStringLiteral("Документ № %1 е със ставка на ДДС %2 %: дневникът за "
                                          "НАП има колони само за 20 % и 9 %.")
                               .arg(issued.number)
                               .arg(category.percent.value_or(0)));
        case K::Export:
        case K::ZeroRated:
            return {kBaseChapterThree, std::nullopt};
        case K::IntraCommunity:
            return {kBaseIntraCommunity, std::nullopt};
        case K::ReverseCharge:
            if (citesAnyOf(category,
                           {"чл. 141 от Директива 2006/112/ЕО", "чл. 28с(Е)(3) 77/388/ЕЕС"}))
                return {kBaseTriangular, std::nullopt};
            // The tax is the domestic buyer's: no column of the supplier charges it.
            if (citesAnyOf(category, {"чл. 163а, ал. 2 от ЗДДС"}))
                return {kBaseExempt, std::nullopt};
            // A service whose place of supply is where its buyer, registered in another member
            // state, is established.
            return {kBaseServicesEu, std::nullopt};
        case K::Exempt:
        case K::NotSubject:
            return {kBaseExempt, std::nullopt};
    }
    return {kBaseExempt, std::nullopt};
}

class RecordWriter {
public:
    explicit RecordWriter(const IssuedDocument& issued) : issued_(issued) {
        fields_.fill(QString());
    }

    void set(Field field, const QString& text) { fields_[field] = text; }
    void setAmount(Field field, Amount amount) { fields_[field] = amount.textCents(); }

    // The record in Windows-1251, or AppError naming the document and the field whose text
    // the code page cannot hold or that is longer than the field.
    QByteArray bytes() const {
        QByteArray record;
        for (int i = 0; i < kFieldCount; ++i) {
            const Layout& layout = kLayout[i];
            const QString& text = fields_[i];
            if (text.size() > layout.width)
                throw refused(layout,
                              QStringLiteral("е %1 знака, а полето на дневника е %2: "
                                             "текстът не се съкращава")
                                  .arg(text.size())
                                  .arg(layout.width),
                              text);
            const QString padded = layout.number ? text.rightJustified(layout.width)
                                                 : text.leftJustified(layout.width);
            QStringEncoder encoder("windows-1251");
            const QByteArray encoded = encoder.encode(padded);
            QStringDecoder decoder("windows-1251");
            if (encoder.hasError() || QString(decoder.decode(encoded)) != padded)
                throw refused(layout,
                              QStringLiteral("съдържа знаци, които кодовата таблица "
                                             "Windows-1251 няма"),
                              text);
            record += encoded;
        }
        return record + "\r\n";
    }

private:
    AppError refused(const Layout& layout, const QString& reason, const QString& text) const {
        return AppError(QStringLiteral("Дневникът за НАП не може да бъде съставен: в документ "
                                       "№ %1 полето \"%2\" (\"%3\") %4.")
                            .arg(issued_.number, QString::fromUtf8(layout.name), text, reason));
    }

    const IssuedDocument& issued_;
    std::array<QString, kFieldCount> fields_;
};

QString firstLine(const QString& text) {
    return text.section(u'\n', 0, 0).trimmed();
}

int chosenFirm(const QList<const IssuedDocument*>& documents, int firmRecNo) {
    if (firmRecNo > 0)
        return firmRecNo;
    std::set<int> firms;
    for (const IssuedDocument* d : documents)
        firms.insert(d->firmRecNo);
    if (firms.size() <= 1)
        return firms.empty() ? 0 : *firms.begin();
    QStringList numbers;
    for (int firm : firms)
        numbers << QString::number(firm);
    throw AppError(QStringLiteral("През месеца са издавали документи собствените фирми %1: "
                                  "изберете една (--firm N); всяка подава своя дневник.")
                       .arg(numbers.join(QStringLiteral(", "))));
}

}  // namespace

QByteArray SalesLedgerTxt(const QList<IssuedDocument>& documents, int year, int month,
                          int firmRecNo) {
    QList<const IssuedDocument*> rows;
    for (const IssuedDocument& issued : documents)
        if (LedgerEntry::isTaxDocument(issued) && issued.issueDate.year() == year &&
            issued.issueDate.month() == month)
            rows << &issued;
    const int firm = chosenFirm(rows, firmRecNo);
    rows.removeIf([firm](const IssuedDocument* d) { return d->firmRecNo != firm; });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const IssuedDocument* a, const IssuedDocument* b) {
                         if (a->issueDate != b->issueDate)
                             return a->issueDate < b->issueDate;
                         return a->number < b->number;
                     });

    const QString currency = LedgerEntry::returnCurrency(year);
    const QString period =
        QStringLiteral("%1%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
    QByteArray file;
    int sequence = 0;
    for (const IssuedDocument* issued : rows) {
        const InvoiceFacts& f = issued->document.facts;
        const LedgerEntry entry = LedgerEntry::of(*issued).in(currency);
        RecordWriter record(*issued);
        const QString filer = VatNumberWithPrefix(f.seller.vatNumber);
        if (filer.isEmpty())
            throw AppError(QStringLiteral("Документ № %1 не носи ИН по ДДС на собствената фирма: "
                                          "дневник за НАП подава само регистрирано по ЗДДС "
                                          "лице.")
                               .arg(issued->number));
        record.set(kFilerVatNumber, filer);
        record.set(kPeriod, period);
        record.set(kBranch, QStringLiteral("0"));
        record.set(kSequence, QString::number(++sequence));
        record.set(kDocumentType, typeCode(issued->kind));
        record.set(kDocumentNumber, issued->number);
        record.set(kDocumentDate, issued->issueDate.toString(QStringLiteral("dd/MM/yyyy")));
        record.set(kCounterpartId, f.buyer.vatNumber.trimmed().isEmpty()
                                       ? f.buyer.id.trimmed()
                                       : VatNumberWithPrefix(f.buyer.vatNumber));
        record.set(kCounterpartName, f.buyer.name.simplified());
        record.set(kGoods,
                   f.articles.isEmpty() ? QString() : firstLine(f.articles.first().description));
        for (Field column : kBaseColumns)
            record.setAmount(column, Amount());
        for (Field column : kVatColumns)
            record.setAmount(column, Amount());
        const auto [baseColumn, vatColumn] = columnsOf(*issued, entry.category);
        record.setAmount(baseColumn, entry.base);
        if (vatColumn)
            record.setAmount(*vatColumn, entry.vat);
        // The totals are the sums of the columns: a document fills one base and at most one VAT.
        record.setAmount(kTotalBase, entry.base);
        record.setAmount(kTotalVat, vatColumn ? entry.vat : Amount());
        file += record.bytes();
    }
    return file;
}
