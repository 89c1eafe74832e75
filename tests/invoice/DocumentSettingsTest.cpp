#include "core/invoice/DocumentChoices.h"
#include "core/invoice/DocumentSettings.h"
#include "core/platform/AppError.h"
#include "support/Printers.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>

namespace {

// Tests of the file's form start before the euro, where a new folder holds four lines.
const QDate kBefore2026(2025, 12, 31);

QByteArray cp1251(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        const ushort u = c.unicode();
        bytes += u < 0x80 ? char(u) : char(0xC0 + (u - 0x0410));  // А..я only
    }
    return bytes;
}

TEST(DocumentSettings, MissingFileGivesTheDefaults) {
    TempFolder folder;
    const DocumentSettings s = DocumentSettings::load(folder.path(), kBefore2026);
    EXPECT_EQ(s.lines(), QStringList({"20%", "ФАКТУРА / INVOICE", "", QString(76, u'.')}));
    EXPECT_FALSE(QFile::exists(folder.file("Emem.txt")));
}

TEST(DocumentSettings, RoundTripInWindows1251WithCrLf) {
    TempFolder folder;
    DocumentSettings s;
    s.setLine(DocumentSettings::VatRate, "18");
    s.setLine(DocumentSettings::NoteType, "Кредитно известие / Credit note");
    s.save(folder.path());
    const QByteArray expected = "18\r\n" + cp1251("ФАКТУРА") + " / INVOICE\r\n" +
                                cp1251("Кредитно известие") + " / Credit note\r\n" +
                                QByteArray(76, '.') + "\r\n";
    EXPECT_EQ(folder.read("Emem.txt"), expected);
    EXPECT_EQ(DocumentSettings::load(folder.path(), kBefore2026).lines(), s.lines());
}

TEST(DocumentSettings, ReadsEveryLineEndAndKeepsExtraLines) {
    TempFolder folder;
    folder.write("Emem.txt", "7%\r" + cp1251("ПРОФОРМА") + "\n\r\nx\r\n" + cp1251("пето") + "\n" +
                                 cp1251("шесто"));
    const DocumentSettings s = DocumentSettings::load(folder.path(), kBefore2026);
    EXPECT_EQ(s.lines(), QStringList({"7%", "ПРОФОРМА", "", "x", "пето", "шесто"}));
    s.save(folder.path());
    EXPECT_EQ(DocumentSettings::load(folder.path(), kBefore2026).lines(), s.lines());
    EXPECT_TRUE(folder.read("Emem.txt").endsWith(cp1251("шесто") + "\r\n"));
}

TEST(DocumentSettings, ShortFileIsCompletedWithDefaults) {
    TempFolder folder;
    folder.write("Emem.txt", "9%\r\n");
    const DocumentSettings s = DocumentSettings::load(folder.path(), kBefore2026);
    EXPECT_EQ(s.lines(), QStringList({"9%", "ФАКТУРА / INVOICE", "", QString(76, u'.')}));
}

TEST(DocumentSettings, FailedWriteLeavesTheOldFileWhole) {
    TempFolder folder;
    DocumentSettings old;
    old.save(folder.path());
    const QByteArray before = folder.read("Emem.txt");

    // A file size limit makes the temporary file fail half-way, even for root.
    {
        const ScopedFileSizeLimit tiny(16);
        ASSERT_TRUE(tiny.active());
        DocumentSettings changed;
        changed.setLine(DocumentSettings::VatRate, "0%");
        EXPECT_THROW(changed.save(folder.path()), AppError);
    }

    EXPECT_EQ(folder.read("Emem.txt"), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"Emem.txt"}));
}

TEST(DocumentSettings, WriteIntoAMissingFolderFails) {
    TempFolder folder;
    EXPECT_THROW(DocumentSettings().save(folder.file("no/such/folder")), AppError);
}

TEST(DocumentSettings, HomeCurrencyIsAFifthLineOnlyOnceChosen) {
    TempFolder folder;
    folder.write("Emem.txt", "20%\r\nx\r\n\r\ny\r\n");
    DocumentSettings s = DocumentSettings::load(folder.path(), kBefore2026);
    EXPECT_EQ(s.homeCurrencyCode(), "BGL");
    s.save(folder.path());
    EXPECT_EQ(folder.read("Emem.txt"), "20%\r\nx\r\n\r\ny\r\n") << "an old file stays as it was";
    s.setHomeCurrencyCode("EUR");
    s.save(folder.path());
    EXPECT_EQ(folder.read("Emem.txt"), "20%\r\nx\r\n\r\ny\r\nEUR\r\n");
    EXPECT_EQ(DocumentSettings::load(folder.path(), kBefore2026).homeCurrencyCode(), "EUR");
}

// The document's currency of a start folder: a new one (no settings file) takes the euro from the
// day the euro replaced the lev; a file keeps the currency it names, and a file of four lines
// the lev. The choice is stored, so later starts keep it whatever the date.
TEST(DocumentSettings, DocumentCurrencyOfANewStartFollowsTheDate) {
    const QByteArray fourLines = "20%\r\nx\r\n\r\ny\r\n";
    const struct {
        std::optional<QByteArray> file;
        QDate today;
        QString currency;
    } cases[] = {
        {std::nullopt, {2025, 12, 31}, "BGL"},         // the last day of the lev
        {std::nullopt, {2026, 1, 1}, "EUR"},           // the first day of the euro
        {std::nullopt, {2031, 7, 15}, "EUR"},          // any later day
        {fourLines, {2026, 1, 1}, "BGL"},              // an older folder keeps the lev
        {fourLines + "BGL\r\n", {2027, 3, 1}, "BGL"},  // a named currency stays
        {fourLines + "EUR\r\n", {2025, 6, 1}, "EUR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " +
                     c.file.value_or("(no file)").toStdString());
        TempFolder folder;
        if (c.file)
            folder.write("Emem.txt", *c.file);
        const DocumentSettings s = DocumentSettings::load(folder.path(), c.today);
        EXPECT_EQ(s.homeCurrencyCode(), c.currency);
        EXPECT_EQ(s.line(DocumentSettings::DocumentType), c.file ? "x" : "ФАКТУРА / INVOICE");
        s.save(folder.path());
        EXPECT_EQ(DocumentSettings::load(folder.path(), {2020, 1, 1}).homeCurrencyCode(),
                  c.currency);
        if (c.file) {
            EXPECT_EQ(folder.read("Emem.txt"), *c.file) << "a file stays as it was";
        }
    }
}

TEST(DocumentChoices, ListsAndGroundsMessage) {
    EXPECT_EQ(DocumentChoices::documentTypes(),
              QStringList({"ФАКТУРА / INVOICE", "ПРОФОРМА ФАКТУРА / PROFORMA INVOICE"}));
    EXPECT_EQ(DocumentChoices::noteTypes(), QStringList({"", "Кредитно известие / Credit note",
                                                         "Дебитно известие / Debit note"}));
    // The fourteen grounds of 2007 keep their places, so settings files that name them still
    // work; the grounds of 2026 follow.
    const QStringList grounds = DocumentChoices::grounds();
    ASSERT_EQ(grounds.size(), 24);
    EXPECT_EQ(grounds[0], QString(76, u'.'));
    EXPECT_EQ(grounds[1], "чл. 28с(Е)(3) 77/388/ЕЕС");
    EXPECT_EQ(grounds[13], "чл. 50, т. 1");
    EXPECT_EQ(grounds[14], DocumentChoices::kGroundServicesEu);

    // In the "?" text the grounds in force come first; the others stand under the line that
    // calls them the old law.
    const QStringList texts = DocumentChoices::groundsMessage().split('\n');
    const qsizetype oldLaw =
        texts.indexOf("Основания по закона от 2007 г. (стара уредба, за документи по нея):");
    ASSERT_GT(oldLaw, 0);
    const auto textOf = [&](const QString& ground) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (texts[i].startsWith(ground + " "))
                return i;
        return qsizetype(-1);
    };
    for (const QString& current :
         {"чл. 113, ал. 9", "чл. 21, ал. 2 от ЗДДС", "чл. 53, ал. 1 от ЗДДС", "чл. 28 от ЗДДС",
          "чл. 163а, ал. 2 от ЗДДС", "чл. 141 от Директива 2006/112/ЕО", "чл. 46 от ЗДДС"}) {
        EXPECT_GT(textOf(current), 0) << current.toStdString();
        EXPECT_LT(textOf(current), oldLaw) << current.toStdString();
    }
    for (const QString& old : {"чл. 28с(Е)(3)", "чл. 22, ал. 2", "чл. 24, ал. 3", "чл. 86, ал. 1"})
        EXPECT_GT(textOf(old), oldLaw) << old.toStdString();
    EXPECT_TRUE(texts.last().endsWith("в които не се посочва данък."));
}

}  // namespace
