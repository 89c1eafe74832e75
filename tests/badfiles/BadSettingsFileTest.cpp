// A settings file "Emem.txt" that is damaged: the line table screen still starts, takes from the
// file what it can understand and falls back to the defaults for the rest.

#include "core/invoice/DocumentChoices.h"
#include "core/invoice/DocumentSettings.h"
#include "core/platform/LineFile.h"
#include "gui/invoice/LineTableWindow.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <memory>

namespace {

// A text short enough for a failure message.
QString brief(const QString& text) {
    return text.size() <= 60
               ? text
               : text.left(60) + QStringLiteral("... (%1 characters)").arg(text.size());
}

class BadSettingsFile : public ::testing::Test {
protected:
    // Starts the line table screen on `bytes` as its settings file, answering the VAT question
    // with Cancel.
    void startWith(const QByteArray& bytes) {
        folder.write(DocumentSettings::kFileName, bytes);
        dialogs.expectInput(std::nullopt);
        form1 = std::make_unique<LineTableWindow>(folder.path(), table, settings, dialogs);
        EXPECT_TRUE(dialogs.allAnswered());
    }

    QString offeredRate() const {
        for (const ScriptedDialogs::Shown& shown : dialogs.shown())
            if (shown.kind == ScriptedDialogs::Kind::Input)
                return shown.preset;
        return QStringLiteral("(not asked)");
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    LineTable table;
    DocumentSettings settings;
    std::unique_ptr<LineTableWindow> form1;
};

// Bytes that are no text (the one byte Windows-1251 has no letter for, NULs, control
// characters): the lines read as whatever they decode to, and a rate that is no number falls
// back to 20 %, which is what the file keeps.
TEST_F(BadSettingsFile, InvalidBytesAreReadAndAnUnreadableRateFallsBackTo20Percent) {
    static const char raw[] = "\x98\x00\x01%\r\n\xff\x98\x00\x1b[2J\r\n\r\n\x98\x98";
    const QByteArray bytes(raw, sizeof raw - 1);
    startWith(bytes);
    const QStringList lines = LineFile::decode(bytes);
    EXPECT_EQ(offeredRate(), lines[0]);
    EXPECT_EQ(form1->table().vatPercent, 20);
    EXPECT_EQ(form1->documentType(), lines[1]);
    EXPECT_EQ(form1->ground(), lines[3]);
    // Only a rate that was taken is kept for the next start.
    EXPECT_EQ(form1->settings().line(DocumentSettings::VatRate), "20%");
}

TEST_F(BadSettingsFile, AFileWithoutLineEndsIsOneLineAndTheRestAreDefaults) {
    startWith("9%");
    EXPECT_EQ(offeredRate(), u"9%");
    EXPECT_EQ(form1->table().vatPercent, 9);
    EXPECT_EQ(form1->documentType(), DocumentChoices::kInvoice);
    EXPECT_EQ(form1->noteType(), QString());
    EXPECT_EQ(form1->ground(), DocumentChoices::kNoGround);
}

// A line of thousands of characters is no rate, no document type and no ground: each falls
// back to its default, rather than megabytes of text being offered in the VAT question, repeated in
// its error box and laid out in the lists, the captions and the document page.
TEST_F(BadSettingsFile, AHugeLineFallsBackToItsDefault) {
    const QByteArray huge(400 * 1024, 'x');  // the whole file stays within a settings file's bound
    startWith(QByteArray(64 * 1024, '7') + "\r\n" + huge + "\r\n\r\n" + huge + "\r\n");
    EXPECT_EQ(brief(offeredRate()), QStringLiteral("20%"));
    EXPECT_EQ(form1->table().vatPercent, 20);
    EXPECT_EQ(brief(form1->documentType()), DocumentChoices::kInvoice);
    EXPECT_EQ(brief(form1->ground()), brief(DocumentChoices::kNoGround));
}

// A settings file far larger than a few lines is not read whole: the start goes on with the
// defaults, and one message names the file.
TEST_F(BadSettingsFile, AFileLargerThanASettingsFileStartsWithTheDefaultsAndSaysSo) {
    folder.write(DocumentSettings::kFileName, "18\r\n" + QByteArray(8 * 1024 * 1024, 'x'));
    dialogs.expectMessage();
    dialogs.expectInput(std::nullopt);
    form1 = std::make_unique<LineTableWindow>(folder.path(), table, settings, dialogs);
    EXPECT_EQ(offeredRate(), u"20%");
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString message = dialogs.messages()[0];
    EXPECT_TRUE(message.contains(DocumentSettings::filePath(folder.path())) &&
                message.contains("KB"))
        << message.toStdString();
}

// A settings file that exists but cannot be read (here a folder in its place): the start goes on
// with the defaults, and one message says so, with the path and the reason.
TEST_F(BadSettingsFile, AFileThatCannotBeReadStartsWithTheDefaultsAndSaysSo) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(DocumentSettings::kFileName));
    dialogs.expectMessage();
    dialogs.expectInput(std::nullopt);
    form1 = std::make_unique<LineTableWindow>(folder.path(), table, settings, dialogs);
    EXPECT_EQ(offeredRate(), u"20%");
    EXPECT_EQ(form1->documentType(), DocumentChoices::kInvoice);
    EXPECT_EQ(form1->ground(), DocumentChoices::kNoGround);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString message = dialogs.messages()[0];
    const QString path = DocumentSettings::filePath(folder.path());
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    // Nothing but a plain file is read: a folder (or a pipe) is named as such.
    EXPECT_TRUE(message.contains("не е обикновен файл")) << message.toStdString();
    EXPECT_TRUE(message.contains("по подразбиране")) << message.toStdString();
}

}  // namespace
