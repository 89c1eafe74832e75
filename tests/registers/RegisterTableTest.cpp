#include "StartFolder.h"
#include "core/platform/AppError.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/RegisterTableModel.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

const QString kStock = QStringLiteral("stock.db");
const QString kCustomers = QStringLiteral("customer.db");
const QString kQuantity = QStringLiteral("К-во");
const QString kNumber = QStringLiteral("Пор. №");
const QString kFirm = QStringLiteral("Фирма");

// The values of one field over the records of the view, in order.
QStringList column(RegisterTable& table, const QString& field) {
    QStringList values;
    const int keep = table.recNo();
    table.first();
    for (int row = 0; row < table.recordCount(); ++row) {
        table.moveToRow(row);
        values << table.text(field);
    }
    table.setRecNo(keep);
    return values;
}

// Every register test runs on both engines: the start folder's own files, and a server.
using Engine = StartFolder::Engine;

std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Server ? "Server" : "Files";
}

class RegisterTableTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        folder.addGoods(QStringLiteral("A1"), QStringLiteral("Болт"), QStringLiteral("бр."),
                        QStringLiteral("10"), QStringLiteral("0.5"));
        folder.addGoods(QStringLiteral("B2"), QStringLiteral("Гайка"), QStringLiteral("бр."),
                        QStringLiteral("2"), QStringLiteral("0.25"));
        folder.addGoods(QStringLiteral("C3"), QStringLiteral("Шайба"), QStringLiteral("кг"),
                        QStringLiteral("5"), QStringLiteral("12"));
    }

    void openStock() { table.open(folder.dbFolder() + u'/', kStock); }

    StartFolder folder{GetParam()};
    RegisterTable table;
};

TEST_P(RegisterTableTest, OpensOnTheFirstRecordWithTheFieldsOfTheFile) {
    openStock();
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.fieldNames(),
              (QStringList{kNumber, QStringLiteral("Описание на стока/услуга"),
                           QStringLiteral("Мярка"), kQuantity, QStringLiteral("Продажна цена")}));
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.text(kNumber), u"A1");
    EXPECT_EQ(table.field(kQuantity).kind, RegisterField::Kind::Decimal);
    EXPECT_EQ(table.field(QStringLiteral("Описание на стока/услуга")).kind,
              RegisterField::Kind::LongText);
}

TEST_P(RegisterTableTest, MissingOrForeignFileIsAnErrorAndOpensNothing) {
    QSignalSpy closed(&table, &RegisterTable::afterClose);
    try {
        table.open(folder.path(), kStock);  // the start folder itself holds no registers
        FAIL() << "opened a missing file";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("stock.db"))) << e.message().toStdString();
    }
    EXPECT_FALSE(table.isOpen());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(kStock)))
        << "opening must not create the file";

    TempFolder other;
    other.write(QStringLiteral("stock.db"), "this is not a register");
    EXPECT_THROW(table.open(other.path(), kStock), AppError);
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(closed.count(), 0);
}

TEST_P(RegisterTableTest, CloseNotifiesOnceAndOnlyWhenOpen) {
    QSignalSpy closed(&table, &RegisterTable::afterClose);
    table.close();
    EXPECT_EQ(closed.count(), 0);
    openStock();
    table.close();
    table.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(table.isOpen());
}

TEST_P(RegisterTableTest, FieldsAreFoundWithoutRegardToCyrillicCase) {
    openStock();
    EXPECT_EQ(table.field(QStringLiteral("описание на стока/услуга")).name,
              u"Описание на стока/услуга");
    EXPECT_EQ(table.field(QStringLiteral("пор. №")).name, kNumber);
    EXPECT_EQ(table.text(QStringLiteral("мЯРКА")), u"бр.");
    try {
        table.text(QStringLiteral("Цена"));
        FAIL() << "a missing field was found";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Цена\""))) << e.message().toStdString();
    }
}

TEST_P(RegisterTableTest, DecimalFieldsKeepTheWrittenTextAndRefuseOthers) {
    openStock();
    struct Case {
        const char16_t* written;
        const char16_t* readBack;  // nullptr: refused, the old value stays
    } cases[] = {{u"0", u"0"},      {u"12.5", u"12.5"}, {u"0.00", u"0.00"}, {u"-3", u"-3"},
                 {u"abc", nullptr}, {u"1,5", nullptr},  {u"1.2.3", nullptr}};
    for (const Case& c : cases) {
        const QString written = QString::fromUtf16(c.written);
        const QString before = table.text(kQuantity);
        if (!c.readBack) {
            EXPECT_THROW(table.setText(kQuantity, written), AppError) << written.toStdString();
            EXPECT_EQ(table.text(kQuantity), before);
            continue;
        }
        table.setText(kQuantity, written);
        table.post();
        table.close();
        openStock();
        EXPECT_EQ(table.text(kQuantity), QString::fromUtf16(c.readBack));
    }
    // Stored as text, never turned into a number by the engine.
    EXPECT_EQ(folder.rows(kStock, folder.onServer()
                                      ? QStringLiteral("SELECT pg_typeof(\"К-во\") FROM stock LIMIT 1")
                                      : QStringLiteral("SELECT typeof(\"К-во\") FROM stock LIMIT 1")),
              QStringList{u"text"_qs});
}

TEST_P(RegisterTableTest, RecordNumbersOutsideTheTableLeaveTheRecordWhereItIs) {
    openStock();
    table.setRecNo(3);
    EXPECT_EQ(table.text(kNumber), u"C3");
    for (int n : {4, 0, -1, 100}) {
        table.setRecNo(n);
        EXPECT_EQ(table.recNo(), 3) << n;
    }
    table.first();
    EXPECT_EQ(table.recNo(), 1);
    table.last();
    EXPECT_EQ(table.text(kNumber), u"C3");
}

TEST_P(RegisterTableTest, EditIsSavedWhenTheCursorLeavesTheRecord) {
    openStock();
    table.setText(QStringLiteral("Мярка"), QStringLiteral("кутия"));
    EXPECT_EQ(table.state(), RegisterTable::State::Edit);
    table.setRecNo(2);
    EXPECT_EQ(table.state(), RegisterTable::State::Browse);
    EXPECT_EQ(folder.rows(kStock, QStringLiteral("SELECT \"Мярка\" FROM stock ORDER BY rowid")),
              (QStringList{u"кутия"_qs, u"бр."_qs, u"кг"_qs}));

    table.setText(QStringLiteral("Мярка"), QStringLiteral("пакет"));
    table.cancel();
    EXPECT_EQ(table.text(QStringLiteral("Мярка")), u"бр.");
    table.refresh();
    EXPECT_EQ(table.text(QStringLiteral("Мярка")), u"бр.");
}

TEST_P(RegisterTableTest, InsertPutsTheNewRecordAtTheCurrentPlace) {
    openStock();
    table.setRecNo(2);
    table.insert();
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.currentRow(), 1);
    table.setText(kNumber, QStringLiteral("X"));
    table.post();
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_EQ(column(table, kNumber), (QStringList{u"A1"_qs, u"X"_qs, u"B2"_qs, u"C3"_qs}));

    // The order is the file's own: it holds when the register is opened again.
    table.close();
    openStock();
    EXPECT_EQ(column(table, kNumber), (QStringList{u"A1"_qs, u"X"_qs, u"B2"_qs, u"C3"_qs}));

    table.first();
    table.insert();
    table.setText(kNumber, QStringLiteral("Y"));
    table.last();  // leaving the new record saves it
    EXPECT_EQ(column(table, kNumber),
              (QStringList{u"Y"_qs, u"A1"_qs, u"X"_qs, u"B2"_qs, u"C3"_qs}));
}

TEST_P(RegisterTableTest, AnUntouchedNewRecordIsDroppedWhenLeftButStoredWhenPosted) {
    openStock();
    table.insert();
    table.last();
    EXPECT_EQ(table.recordCount(), 3);

    folder.exec(kStock, QStringLiteral("DELETE FROM stock"));
    table.refresh();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.recNo(), 0);
    table.edit();  // on an empty view editing starts a new record
    table.post();
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.text(kNumber), u"");
}

TEST_P(RegisterTableTest, DeleteMovesToTheNextRecordOrTheLast) {
    openStock();
    table.setRecNo(2);
    table.remove();
    EXPECT_EQ(table.text(kNumber), u"C3");
    table.remove();
    EXPECT_EQ(table.text(kNumber), u"A1");
    table.remove();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(folder.rows(kStock, QStringLiteral("SELECT count(*) FROM stock")),
              QStringList{u"0"_qs});
}

TEST_P(RegisterTableTest, AFailedWriteIsRolledBackAndReportedWithTheEnginesMessage) {
    if (folder.onServer()) {
        folder.exec(kStock, QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE "
                                           "plpgsql AS $$ BEGIN RAISE EXCEPTION 'запис отказан'; "
                                           "END $$"));
        folder.exec(kStock, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON stock FOR EACH "
                                           "ROW WHEN (NEW.\"Пор. №\" = 'bad') EXECUTE FUNCTION "
                                           "refuse()"));
    } else {
        folder.exec(kStock, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON stock "
                                           "WHEN NEW.\"Пор. №\" = 'bad' "
                                           "BEGIN SELECT RAISE(ABORT, 'запис отказан'); END"));
    }
    openStock();
    table.setRecNo(1);  // rows from here on must move to make room
    table.insert();
    table.setText(kNumber, QStringLiteral("bad"));
    try {
        table.post();
        FAIL() << "the write went through";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("запис отказан")))
            << e.message().toStdString();
    }
    EXPECT_EQ(table.state(), RegisterTable::State::Insert);
    table.cancel();
    EXPECT_EQ(folder.rows(kStock, QStringLiteral("SELECT rowid, \"Пор. №\" FROM stock "
                                                 "ORDER BY rowid")),
              (QStringList{u"1|A1"_qs, u"2|B2"_qs, u"3|C3"_qs}));
}

TEST_P(RegisterTableTest, RefreshReadsWhatAnotherProgramWrote) {
    openStock();
    table.setRecNo(2);
    folder.exec(kStock, QStringLiteral("UPDATE stock SET \"К-во\" = '9' WHERE \"Пор. №\" = 'B2'"));
    folder.exec(kStock, QStringLiteral("DELETE FROM stock WHERE \"Пор. №\" = 'A1'"));
    table.refresh();
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.text(kNumber), u"B2");
    EXPECT_EQ(table.text(kQuantity), u"9");
    EXPECT_EQ(table.recNo(), 1);
}

// This program's own changes are not taken for another program's, nor do they hide one: a
// search after a refresh finds what another program wrote before, between and after them.
TEST_P(RegisterTableTest, OwnChangesDoNotHideAnotherProgramsChanges) {
    openStock();
    ASSERT_TRUE(table.locate(kNumber, "a1"));  // the searched column is read
    const auto otherRenames = [&](const char* from, const char* to) {
        folder.exec(kStock, "UPDATE stock SET \"Пор. №\" = ? WHERE \"Пор. №\" = ?", {to, from});
    };
    table.setText(kQuantity, "11");
    table.post();
    otherRenames("C3", "Z7");
    table.refresh();
    ASSERT_TRUE(table.locate(kNumber, "z7"));
    EXPECT_EQ(table.recNo(), 3);

    otherRenames("B2", "Y8");
    table.setRecNo(1);
    table.setText(kQuantity, "12");
    table.post();
    table.refresh();
    ASSERT_TRUE(table.locate(kNumber, "y8"));
    EXPECT_EQ(table.recNo(), 2);

    table.setRecNo(1);
    table.insert();
    table.setText(kNumber, "N0");
    table.post();
    otherRenames("A1", "X9");
    table.refresh();
    ASSERT_TRUE(table.locate(kNumber, "x9"));
    EXPECT_EQ(table.recNo(), 2);
    ASSERT_TRUE(table.locate(kNumber, "n0"));
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(column(table, kQuantity), (QStringList{"", "12", "2", "5"}));
}

TEST_P(RegisterTableTest, PicturesAreStoredAsTheirBytes) {
    table.open(folder.dbFolder(), QStringLiteral("Firm.db"));
    const QByteArray bitmap("BM\x01\x02\x00\xff", 6);
    table.setPicture(QStringLiteral("лого"), bitmap);
    table.post();
    table.close();
    table.open(folder.dbFolder(), QStringLiteral("Firm.db"));
    EXPECT_EQ(table.picture(QStringLiteral("Лого")), bitmap);
    EXPECT_EQ(table.text(QStringLiteral("Фактура №")), u"0000000000");
    EXPECT_THROW(table.setText(QStringLiteral("Лого"), QStringLiteral("x")), AppError);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterTableTest,
                         ::testing::Values(Engine::Files, Engine::Server), engineName);

class RegisterFilterTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        for (const char16_t* firm : {u"Бета ООД", u"алфа ЕООД", u"АЛФА АД", u"O'Brien Ltd",
                                     u"100% Био", u"Гама_1", u"Алфа"})
            folder.addCustomer(QString::fromUtf16(firm));
        table.open(folder.dbFolder(), kCustomers);
    }
    StartFolder folder{GetParam()};
    RegisterTable table;
};

INSTANTIATE_TEST_SUITE_P(Engines, RegisterFilterTest,
                         ::testing::Values(Engine::Files, Engine::Server), engineName);

TEST_P(RegisterFilterTest, LocateFindsThePrefixInEitherCase) {
    struct Case {
        const char16_t* prefix;
        const char16_t* found;  // nullptr: nothing found, the record stays
    } cases[] = {{u"алфа", u"алфа ЕООД"},  {u"АЛФА А", u"АЛФА АД"}, {u"бЕТа", u"Бета ООД"},
                 {u"o'b", u"O'Brien Ltd"}, {u"100%", u"100% Био"},  {u"гама_", u"Гама_1"},
                 {u"%", nullptr},          {u"_", nullptr},         {u"' OR 1=1 --", nullptr},
                 {u"Алфаа", nullptr}};
    for (const Case& c : cases) {
        table.setRecNo(2);
        const bool found = table.locate(kFirm, QString::fromUtf16(c.prefix));
        EXPECT_EQ(found, c.found != nullptr) << QString::fromUtf16(c.prefix).toStdString();
        EXPECT_EQ(table.text(kFirm), c.found ? QString::fromUtf16(c.found) : u"алфа ЕООД"_qs);
    }
}

TEST_P(RegisterFilterTest, EqualAndAtLeastFiltersFoldCyrillicCase) {
    table.setFilter(kFirm, RegisterTable::Condition::Equal, QStringLiteral("алфа"));
    table.setFiltered(true);
    EXPECT_EQ(column(table, kFirm), QStringList{u"Алфа"_qs});

    table.setFilter(kFirm, RegisterTable::Condition::AtLeast, QStringLiteral("АЛФА "));
    // "Алфа" sorts before "алфа ", the Latin and the digits before the Cyrillic.
    EXPECT_EQ(column(table, kFirm),
              (QStringList{u"Бета ООД"_qs, u"алфа ЕООД"_qs, u"АЛФА АД"_qs, u"Гама_1"_qs}));

    table.setFilter(kFirm, RegisterTable::Condition::Equal, QStringLiteral("o'brien ltd"));
    EXPECT_EQ(column(table, kFirm), QStringList{u"O'Brien Ltd"_qs});

    // Locate looks only among the records the filter lets through.
    EXPECT_FALSE(table.locate(kFirm, QStringLiteral("Бета")));
    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 7);
    EXPECT_TRUE(table.locate(kFirm, QStringLiteral("Бета")));
}

TEST_P(RegisterFilterTest, RecordNumbersNameTheSameRecordUnderAFilter) {
    table.setFilter(kFirm, RegisterTable::Condition::AtLeast, QStringLiteral("б"));
    table.setFiltered(true);
    ASSERT_TRUE(table.locate(kFirm, QStringLiteral("Гама")));
    EXPECT_EQ(table.recNo(), 6);
    table.setRecNo(4);  // "O'Brien Ltd" is filtered out: the record stays
    EXPECT_EQ(table.text(kFirm), u"Гама_1");
    table.setFiltered(false);
    EXPECT_EQ(table.recNo(), 6);
}

TEST_P(RegisterFilterTest, SearchesSeeTheRecordsAddedAndDeletedHere) {
    table.readForSearch(kFirm);
    table.setRecNo(3);
    table.insert();
    table.setText(kFirm, QStringLiteral("Нова"));
    table.post();
    ASSERT_TRUE(table.locate(kFirm, QStringLiteral("НОВ")));
    EXPECT_EQ(table.recNo(), 3);
    ASSERT_TRUE(table.locate(kFirm, QStringLiteral("алфа а")));  // after the new record
    EXPECT_EQ(table.text(kFirm), u"АЛФА АД");

    table.setRecNo(1);
    table.remove();
    EXPECT_FALSE(table.locate(kFirm, QStringLiteral("бета")));
    ASSERT_TRUE(table.locate(kFirm, QStringLiteral("гама")));
    EXPECT_EQ(table.recNo(), 6);
    EXPECT_EQ(table.text(kFirm), u"Гама_1");
}

TEST_P(RegisterFilterTest, GridModelFollowsTheTable) {
    RegisterTableModel model(table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), kFirm);
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), RegisterTableModel::kCurrentMark);

    table.moveFieldFirst(QStringLiteral("адрес"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), u"Адрес");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), kFirm);

    model.setCellText(model.index(2, 0), QStringLiteral("София"));
    EXPECT_EQ(table.recNo(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), RegisterTableModel::kCurrentMark);
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QString());
    table.insert();
    EXPECT_EQ(model.rowCount(), 8);
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), QString());
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), u"София");
    table.cancel();
    table.setFilter(kFirm, RegisterTable::Condition::Equal, QStringLiteral("алфа"));
    table.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 1);
    table.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);

    // The order of the fields returns to the table's own on the next opening.
    table.open(folder.dbFolder(), kCustomers);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), kFirm);
}

}  // namespace
