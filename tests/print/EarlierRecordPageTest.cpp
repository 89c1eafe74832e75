// A record written before the typed invoice was kept: each of its documents opens on the
// viewer's page exactly as the same document issued by today's program, and showing it writes
// nothing into it.

#include "../exports/ExampleDocuments.h"
#include "core/document/DocumentJson.h"
#include "core/exports/RecordDocuments.h"
#include "gui/document/DocumentPage.h"
#include "gui/print/IssuedDocumentViewer.h"
#include "registers/StartFolder.h"
#include "support/Printers.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>

namespace {

QImage drawn(const QString& registerFolder, const QString& pictures, qint64 id) {
    ScriptedDialogs dialogs;  // showing a document asks nothing
    RecordingShell shell;
    IssuedDocumentViewer viewer(registerFolder, pictures, dialogs, shell);
    viewer.open(id);
    QWidget* sheet = viewer.page()->sheet();
    QImage image(sheet->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    sheet->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(EarlierRecordPage, ShowsEachDocumentAsTodaysProgramIssuesIt) {
    StartFolder earlier;
    const QString record = earlier.dbFile(QStringLiteral("documents.db"));
    QFile::remove(record);
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(QM_SOURCE_DIR "/tests/exports/fixtures/record-before-facts.db"), record));
    QFile::setPermissions(record, QFile::ReadOwner | QFile::WriteOwner);

    const QList<IssuedDocument> old = RecordedDocuments(earlier.path());
    const auto examples =
        ExampleDocuments::exampleRequests().mid(0, ExampleDocuments::kEarlierExamples);
    ASSERT_EQ(old.size(), examples.size());
    // Each made again today, citing its ground in the spelling the old document has.
    ExampleDocuments today(ExampleDocuments::Form::Earlier);
    for (qsizetype i = 0; i < old.size(); ++i) {
        ExampleDocuments::Request request = examples[i].second;
        if (!old[i].document.facts.ground.isNone())
            request.ground = old[i].document.facts.ground.legalText;
        today.make(request);
    }
    TempFolder pictures;
    for (qint64 id = 1; id <= old.size(); ++id) {
        SCOPED_TRACE(id);
        const QImage page = drawn(earlier.dbFolder(), pictures.path(), id);
        EXPECT_FALSE(page.isNull());
        EXPECT_TRUE(page == drawn(today.folder().dbFolder(), pictures.path(), id));
    }
    // Shown, the documents are as they were read.
    const QList<IssuedDocument> again = RecordedDocuments(earlier.path());
    for (qsizetype i = 0; i < old.size(); ++i)
        EXPECT_EQ(DocumentJson::write(again[i].document), DocumentJson::write(old[i].document));
}

}  // namespace
