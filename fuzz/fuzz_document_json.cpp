// The document as the record keeps it, JSON, with any bytes in it (a damaged file, or one
// written by another tool).
//
// Invariants:
// - reading gives a document or refuses with the program's error, which names the record;
// - a document read is written back as JSON that reads again without an error, and writing
//   that again gives the same bytes: nothing read is lost or changed on the way back;
// - every field, row and cell of the document read again is the one first read, and so is
//   its typed invoice.

#include "core/document/Document.h"
#include "core/document/DocumentJson.h"
#include "core/platform/AppError.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString what = QStringLiteral("documents.db");
    Document first;
    try {
        first = DocumentJson::read(bytes, what);
    } catch (const AppError& e) {
        FUZZ_REQUIRE(e.message().contains(what), e.message());
        return 0;
    }
    const QByteArray written = DocumentJson::write(first);
    Document again;
    try {
        again = DocumentJson::read(written, what);
    } catch (const AppError& e) {
        fuzzFail("what was written is refused", e.message() + u'\n' + QString::fromUtf8(written));
    }
    FUZZ_REQUIRE(DocumentJson::write(again) == written, QString::fromUtf8(written));
    for (int i = 0; i < int(DocumentField::Count); ++i)
        FUZZ_REQUIRE(again.text(DocumentField(i)) == first.text(DocumentField(i)),
                     DocumentJson::fieldName(i));
    FUZZ_REQUIRE(again.articleRows == first.articleRows, QString::fromUtf8(written));
    for (int row = 0; row < Document::kNoteRows; ++row)
        for (int column = 0; column < Document::kNoteColumns; ++column)
            FUZZ_REQUIRE(again.noteCell(column, row) == first.noteCell(column, row),
                         QString::fromUtf8(written));
    FUZZ_REQUIRE(again.number == first.number && again.linesAdded == first.linesAdded &&
                     again.noteShown == first.noteShown &&
                     again.amountsMarked == first.amountsMarked &&
                     again.homeMark == first.homeMark && again.foreignMark == first.foreignMark &&
                     again.vatRateText == first.vatRateText,
                 QString::fromUtf8(written));
    FUZZ_REQUIRE(again.exchangeRate == first.exchangeRate, QString::fromUtf8(written));
    // The typed invoice, read from the document's facts or off an older page, reads again alike.
    InvoiceFacts facts = again.facts;
    InvoiceFacts firstFacts = first.facts;
    FUZZ_REQUIRE(facts == firstFacts, QString::fromUtf8(written));
    return 0;
}
