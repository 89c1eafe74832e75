// The one writer of CSV cells and the one of terminal lines, with the hostile texts a record,
// a manifest or a register can hold.

#include "core/exports/CsvWriter.h"
#include "core/exports/OutputText.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvWriter, NoTextCellStartsAFormulaOrLeavesItsColumnWhateverTheSeparator) {
    const struct {
        const char* cell;
        bool number;
        const char* written;
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", false, "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"@SUM(A1:A9)", false, "'@SUM(A1:A9)"},
        {"-2+3", false, "'-2+3"},
        {"+359 2 000", false, "'+359 2 000"},
        // A spreadsheet whose list separator is ";" splits this into three cells otherwise.
        {"ACME;=1+1;x", false, "\"ACME;=1+1;x\""},
        {"Алфа, ООД", false, "\"Алфа, ООД\""},
        {"ред\nдруг", false, "\"ред\nдруг\""},
        {"\tTAB", false, "'\tTAB"},
        {"Бета ООД", false, "Бета ООД"},
        {"-12.50", true, "-12.50"},
        {"0.00", true, "0.00"},
        {"=1+1", true, "'=1+1"},
        {"1;2", true, "\"1;2\""},
    };
    for (const auto& c : cases) {
        CsvWriter csv({});
        if (c.number)
            csv.number(QString::fromUtf8(c.cell));
        else
            csv.text(QString::fromUtf8(c.cell));
        csv.endRow();
        EXPECT_EQ(QString::fromUtf8(csv.bytes()), QString::fromUtf8(c.written) + "\n") << c.cell;
    }
}

TEST(OutputText, TerminalLinesShowControlsAndDirectionMarksAsTheirCodes) {
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {"\x1B]0;hacked\x07Фирма", "\\x1B]0;hacked\\x07Фирма"},
        {"\x1B[2J", "\\x1B[2J"},
        {QString(QChar(0x9B)) + "2J", "\\x9B2J"},
        {QString(QChar(0x202E)) + "fdp.exe", "\\u202Efdp.exe"},
        {QString(QChar(0x2066)) + "x" + QChar(0x200F), "\\u2066x\\u200F"},
        {"a\rb", "a\\x0Db"},
        {"ред 1\r\nред 2\tколона\n", "ред 1\r\nред 2\tколона\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputText::terminalLines(c.text), c.shown) << c.text.toStdString();
}

}  // namespace
