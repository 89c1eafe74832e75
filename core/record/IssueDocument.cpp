#include "core/record/IssueDocument.h"

#include "core/document/InvoiceRun.h"
#include "core/invoice/DocumentChoices.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ReplaceFile.h"
#include "core/platform/StartFolder.h"
#include "core/record/IssueChecks.h"
#include "core/record/IssueRefusal.h"
#include "core/record/NumberCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>
#include <vector>

namespace {

using Result = IssueOutcome::Result;

IssueOutcome outcome(Result result, const QString& number, const QString& reason = {}) {
    IssueOutcome o;
    o.result = result;
    o.number = number;
    o.reason = reason;
    return o;
}

// The files a first issue writes, with what they held before, so that a failed issue can put
// them back as they were.
class StoredPictures {
public:
    StoredPictures(InvoiceRun& run, std::initializer_list<QString> files) : run_(run) {
        for (const QString& file : files) {
            QFile old(file);
            before_.emplace_back(file, old.open(QIODevice::ReadOnly)
                                           ? std::optional<QByteArray>(old.readAll())
                                           : std::nullopt);
        }
    }

    void takeBack() {
        for (const auto& [file, bytes] : before_) {
            if (!run_.pictureTakenBack(file))
                continue;
            if (bytes)
                replaceFile(file, *bytes);
            else
                QFile::remove(file);
        }
    }

private:
    InvoiceRun& run_;
    std::vector<std::pair<QString, std::optional<QByteArray>>> before_;
};

}  // namespace

QString PictureFileName(const QString& documentType, int firmRecNo, const QString& number,
                        const QString& marker) {
    const QString prefix = documentType == DocumentChoices::kProforma ? QStringLiteral("EProform")
                                                                      : QStringLiteral("EInv");
    const QString suffix = marker == kCopyMark ? QStringLiteral("copy") : QString();
    return prefix + QStringLiteral("Firm") + QString::number(firmRecNo) + u'_' + number + u'_' +
           suffix + QStringLiteral(".bmp");
}

IssueOutcome IssueDocument(InvoiceRun& run, const QString& marker, const QString& imageFolder,
                           const std::function<PagePictures()>& capture, Dialogs& dialogs,
                           const std::function<void()>& prepare) {
    // A document that is not one to issue stops here, before anything is marked or written.
    if (!run.numberIssued()) {
        try {
            IssueChecks::refuseEmptyDocument(run.document());
        } catch (const AppError& e) {
            return outcome(Result::Refused, QString(), e.message());
        }
        if (const std::optional<QString> question =
                IssueChecks::rowsDisagreeQuestion(run.document()))
            if (!dialogs.question(*question))
                return outcome(Result::Declined, QString());
        if (const std::optional<QString> question =
                IssueChecks::unknownGroundQuestion(run.document()))
            if (!dialogs.question(*question))
                return outcome(Result::Declined, QString());
    }
    if (prepare)
        prepare();
    Document& document = run.document();
    document.enter(DocumentField::PrintMark, marker);
    // A document printed without composing carries the currencies its page showed.
    if (!document.amountsMarked)
        document.markAmounts(run.table().homeCurrency.code, run.table().currencyCode);
    run.announceDocument();

    const QString number = NumberToPrint(run);
    // An issued document's pictures keep its own type: a list changed after the issue is for
    // the next document.
    const QString type =
        run.numberIssued() ? document.text(DocumentField::Title) : run.documentType();
    const QString path =
        QDir(imageFolder).filePath(PictureFileName(type, run.firmRecNo, number, marker));
    const QString pdfPath = path.left(path.size() - 4) + QStringLiteral(".pdf");
    const PagePictures pictures = capture();
    if (!makeOwnFolder(imageFolder))
        return outcome(Result::Failed, number,
                       QStringLiteral("Папката \"%1\" за съхранените документи не може да бъде "
                                      "създадена. Документът не е отпечатан.")
                           .arg(QDir::toNativeSeparators(imageFolder)));

    const auto storePictures = [&] {
        replaceFile(path, pictures.bitmap);
        run.pictureStored(path);
        replaceFile(pdfPath, pictures.pdf);
        run.pictureStored(pdfPath);
    };
    IssueOutcome done = outcome(Result::Issued, number);
    done.picturePath = path;
    if (run.numberIssued()) {
        // A stored picture is the record of a document that was issued: a later print may
        // replace this document's own, never another's.
        for (const QString& file : {path, pdfPath})
            if (QFileInfo::exists(file) && !run.storedPictures().contains(file))
                return outcome(Result::Refused, number,
                               QStringLiteral("Документ с номер %1 вече е съхранен като \"%2\" и "
                                              "няма да бъде заменен. Документът не е отпечатан; "
                                              "съставете го отново или сменете номера му.")
                                   .arg(number, QDir::toNativeSeparators(file)));
        storePictures();
        run.announceDocument();
        done.result = Result::Reprinted;
        return done;
    }

    if (const std::optional<QString> warning = CitationWarning(run))
        if (!dialogs.question(*warning))
            return outcome(Result::Declined, number);
    // The number is issued, the document recorded and its pictures stored in one transaction,
    // before anything is printed: no picture is kept under a number another run has issued,
    // and no document is printed that the record does not hold. Pictures under a number that
    // is still free are what a print cut off before its commit left.
    StoredPictures stored(run, {path, pdfPath});
    try {
        CommitNumber(run, QFileInfo(path).fileName(), QFileInfo(pdfPath).fileName(), dialogs,
                     storePictures);
    } catch (const IssueRefusal& e) {
        stored.takeBack();
        return outcome(Result::Refused, number, e.message());
    } catch (const AppError& e) {
        stored.takeBack();
        // The person must know that nothing went to the printer and the number is still free,
        // also when the server went away.
        return outcome(Result::Failed, number,
                       e.message().trimmed() +
                           QStringLiteral(" Документът не е отпечатан и номерът %1 не е издаден.")
                               .arg(number));
    } catch (...) {
        stored.takeBack();
        throw;
    }
    run.announceDocument();
    return done;
}
