#include "core/platform/AppError.h"
#include "core/registers/RegisterTable.h"
#include "core/registers/Registers.h"
#include "core/registers/SeedRegisters.h"
#include "support/FileMode.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

const QString kMedium = QStringLiteral(QM_MEDIUM_DB_DIR);

TEST(SeedRegisters, PutsTheMediumsTablesIntoANewStartFolder) {
    TempFolder start;
    const QStringList copied = seedRegisters(start.path(), kMedium);
    EXPECT_EQ(copied, (QStringList{u"customer.db"_qs, u"stock.db"_qs, u"Details.db"_qs,
                                   u"Firm.db"_qs, u"currency.db"_qs}));

    RegisterTable table;
    const QString db = start.file(QStringLiteral("DB"));
    // The fixed rate for either document currency: euro in leva, and a lev in euro.
    table.open(db, QStringLiteral("currency.db"));
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.text(QStringLiteral("Валута")), u"EUR");
    EXPECT_EQ(table.text(QStringLiteral("Курс")), u"1.95583");
    table.last();
    EXPECT_EQ(table.text(QStringLiteral("Валута")), u"BGN");
    EXPECT_NEAR(table.text(QStringLiteral("Курс")).toDouble() * 1.95583, 1.0, 1e-13);

    table.open(db, QStringLiteral("Firm.db"));
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.text(QStringLiteral("Фактура №")), u"0000000000");
    EXPECT_EQ(table.text(QStringLiteral("Проформа №")), u"0000000000");
    EXPECT_EQ(table.text(QStringLiteral("ДОСТАВЧИК")), u"");
    EXPECT_TRUE(table.picture(QStringLiteral("Лого")).isEmpty());

    for (const char* name : {"customer.db", "stock.db", "Details.db"}) {
        table.open(db, QString::fromLatin1(name));
        EXPECT_TRUE(table.isEmpty()) << name;
    }
}

TEST(SeedRegisters, TheRegistersAndTheirFolderAreTheUsersAlone) {
    TempFolder start;
    seedRegisters(start.file("new"), kMedium);
    EXPECT_EQ(fileMode(start.file("new")), 0700);
    EXPECT_EQ(fileMode(start.file("new/DB")), 0700);
    for (const Registers::Info& r : Registers::all())
        EXPECT_EQ(fileMode(start.file("new/DB/" + r.fileName)), 0600) << r.fileName.toStdString();
}

TEST(SeedRegisters, NeverReplacesARegisterThatIsThere) {
    TempFolder start;
    QDir(start.path()).mkpath(QStringLiteral("DB"));
    start.write(QStringLiteral("DB/Firm.db"), "the user's own firms");
    EXPECT_EQ(seedRegisters(start.path(), kMedium).size(), 4);
    EXPECT_EQ(start.read(QStringLiteral("DB/Firm.db")), "the user's own firms");
    EXPECT_TRUE(seedRegisters(start.path(), kMedium).isEmpty());
}

TEST(SeedRegisters, ADeskOnAServerGetsNoRegisterFiles) {
    TempFolder start;
    start.write("server.txt", "host=server.firm.lan dbname=quillmar user=deskb\n");
    EXPECT_TRUE(seedRegisters(start.path(), kMedium).isEmpty());
    EXPECT_TRUE(QDir(start.file("DB")).exists());
    EXPECT_EQ(QDir(start.file("DB")).entryList(QDir::Files), QStringList());
}

TEST(SeedRegisters, AMissingMediumFileIsAnError) {
    TempFolder start;
    TempFolder emptyMedium;
    EXPECT_THROW(seedRegisters(start.path(), emptyMedium.path()), AppError);
}

}  // namespace
