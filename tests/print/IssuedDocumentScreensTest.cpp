// The screens of the record against a record that another tool changed. "Запиши PDF": the
// record's PDF name is only ever a file name in the pictures folder; a record that names any
// other file (a way up, an absolute path) gets the page drawn again instead, and no file outside
// the folder is read. The list says when the record's chain is broken.

#include "core/document/InvoiceRun.h"
#include "core/invoice/HomeCurrency.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/record/IssuedDocumentList.h"
#include "core/record/NumberCommit.h"
#include "gui/document/DocumentPage.h"
#include "gui/print/IssuedDocumentViewer.h"
#include "gui/print/IssuedDocumentsWindow.h"
#include "registers/StartFolder.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>

namespace {

using F = DocumentField;

// A start folder whose record holds invoice 42, its PDF named `pdfFile` ("{base}" standing for
// the folder below); its pictures are kept in that folder's "pictures", beside a file that is
// not theirs.
struct RecordWithPdfName {
    explicit RecordWithPdfName(const QString& pdfFile) {
        QDir(base.path()).mkdir("pictures");
        base.write("secret.pdf", "%PDF-1.4 a file of another user");
        base.write("pictures/EInvFirm1_0000000042_.pdf", "%PDF-1.4 the page as printed");
        start.exec("Firm.db", "UPDATE \"Firm\" SET \"Фактура №\" = '0000000041' WHERE rowid = 1");
        InvoiceRun run(start.path());
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
        run.table().setHomeCurrency(HomeCurrency::euro());  // issued in 2026
        Document& d = run.document();
        d.number = "42";
        d.setText(F::Title, "ФАКТУРА / INVOICE");
        d.setText(F::NumberLine, "№ 0000000042 / Дата(Date): 20.03.2026");
        d.setText(F::CustomerName, "Алфа Трейд ЕООД");
        run.startNewDocument("0000000041");
        CommitNumber(run, "EInvFirm1_0000000042_.bmp",
                     QString(pdfFile).replace("{base}", base.path()));
        id = DocumentRecord(start.dbFolder())
                 .find(1, IssuedDocument::Series::Invoice, "0000000042")
                 ->id;
    }
    // "Запиши PDF" into `out`; what the save dialog suggested.
    QString savePdf(const QString& out) {
        IssuedDocumentViewer viewer(start.dbFolder(), base.file("pictures"), dialogs, shell);
        viewer.open(id);
        dialogs.expectSaveFile(out);
        viewer.savePdf();
        EXPECT_TRUE(dialogs.allAnswered());
        return dialogs.shown().back().preset;
    }

    TempFolder base;
    StartFolder start;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    qint64 id = 0;
};

TEST(IssuedDocumentViewer, SavePdfReadsOnlyAPlainFileNameInThePicturesFolder) {
    TempFolder out;
    {
        RecordWithPdfName record("EInvFirm1_0000000042_.pdf");
        const QString suggested = record.savePdf(out.file("plain.pdf"));
        EXPECT_EQ(out.read("plain.pdf"), "%PDF-1.4 the page as printed");
        EXPECT_EQ(QFileInfo(suggested).fileName(), "EInvFirm1_0000000042_.pdf");
    }
    const char* const hostile[] = {"../secret.pdf",
                                   "sub/../../secret.pdf",
                                   "{base}/secret.pdf",
                                   "..",
                                   "../../../../../../../../etc/passwd",
                                   ""};
    for (const char* pdfFile : hostile) {
        SCOPED_TRACE(pdfFile);
        RecordWithPdfName record(QString::fromUtf8(pdfFile));
        const QString suggested = record.savePdf(out.file("saved.pdf"));
        // The page drawn again from the record, never the other file.
        const QByteArray saved = out.read("saved.pdf");
        EXPECT_TRUE(saved.startsWith("%PDF-")) << saved.left(40).toStdString();
        EXPECT_FALSE(saved.contains("another user"));
        EXPECT_FALSE(saved.contains("root:"));
        EXPECT_GT(saved.size(), 1000);
        EXPECT_EQ(suggested, QDir::home().filePath("0000000042.pdf"));
    }
}

// Changes a column of the record's documents as another tool can, putting the trigger back.
void changeAround(const StartFolder& start, const QString& update) {
    const QString trigger =
        start
            .rows("documents.db",
                  "SELECT sql FROM sqlite_master WHERE name = 'documents_never_changed'")
            .value(0);
    start.exec("documents.db", "DROP TRIGGER documents_never_changed");
    start.exec("documents.db", update);
    start.exec("documents.db", trigger);
}

TEST(IssuedDocumentsWindow, SaysWhichDocumentIsNoLongerAsIssued) {
    RecordWithPdfName record("EInvFirm1_0000000042_.pdf");
    IssuedDocumentsWindow window(record.start.dbFolder(), record.base.file("pictures"));
    const auto* warning = window.findChild<QLabel*>("ChainWarning");
    window.showList();
    EXPECT_FALSE(warning->isVisible());

    changeAround(record.start, "UPDATE documents SET customer = 'Друг'");
    window.showList();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(warning->text().contains("фактура № 0000000042 на фирма 1"))
        << warning->text().toStdString();
    EXPECT_EQ(window.list().rowCount(), 1);
}

// A number that is not a number would name the pictures of a copy outside their folder.
TEST(IssuedDocumentViewer, ARecordedNumberThatIsNotANumberIsNotOpened) {
    RecordWithPdfName record("EInvFirm1_0000000042_.pdf");
    changeAround(record.start, "UPDATE documents SET number = '../../../x'");
    IssuedDocumentViewer viewer(record.start.dbFolder(), record.base.file("pictures"),
                                record.dialogs, record.shell);
    try {
        viewer.open(record.id);
        ADD_FAILURE() << "opened";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("../../../x")) << e.message().toStdString();
    }
    EXPECT_EQ(viewer.page(), nullptr);
}

}  // namespace
