// The record's protection on both engines: the refusing triggers are checked at every opening,
// and the chain of hashes names the first document that another tool changed, removed or put
// in, including on a record made before the chain existed.

#include "core/document/InvoiceRun.h"
#include "core/platform/AppError.h"
#include "core/record/DocumentRecord.h"
#include "core/record/NumberCommit.h"
#include "registers/StartFolder.h"
#include "support/Printers.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

using F = DocumentField;
using Engine = StartFolder::Engine;

std::string engineName(Engine engine) {
    return engine == Engine::Server ? "Server" : "Files";
}

// A start folder whose record holds invoices 42, 43 (with a logo) and 44.
class IssuedThree {
public:
    // Sets the firm's invoice counter to 41 before issuing, so the three issues get numbers 42, 43
    // and 44 in turn; only 43 gets a logo, and LogoChanged relies on that to make 43 the first
    // document touched.
    explicit IssuedThree(Engine engine) : start(engine) {
        run.settings().setLine(DocumentSettings::DocumentType, "ФАКТУРА / INVOICE");
        start.exec("Firm.db", "UPDATE \"Firm\" SET \"Фактура №\" = '0000000041' WHERE rowid = 1");
        issue("42", "Алфа Трейд ЕООД");
        issue("43", "Бета ООД", QByteArray("BM\0\1\2\3", 6));
        issue("44", "Гама АД");
    }
    // Resets the run's document to an empty one on every call, so nothing from the previous issue
    // carries over. It then reads the counter from Firm.db, starts the new document from it and
    // commits the number with a picture file and a PDF file named after the number.
    void issue(const QString& number, const QString& customer, const QByteArray& logo = {}) {
        Document& d = run.document();
        d = Document();
        d.number = number;
        d.setText(F::Title, "ФАКТУРА / INVOICE");
        d.setText(F::NumberLine, "№ " + number + " / Дата(Date): 20.03.2026");
        d.setText(F::CustomerName, customer);
        d.setText(F::PayableHome, "232.84");
        d.articleRows = {{"Пор. №", "Наименование"}, {"1", "Тонер касета", "бр.", "3"}};
        d.logo = logo;
        d.markAmounts("EUR", "BGN");
        // The counter is read afresh on each call, so this stays in step with what the previous
        // CommitNumber stored.
        run.startNewDocument(start.rows("Firm.db", "SELECT \"Фактура №\" FROM \"Firm\"").value(0));
        CommitNumber(run, "EInvFirm1_" + number + "_.bmp", "EInvFirm1_" + number + "_.pdf",
                     dialogs);
    }
    // Changes the record as another tool can: around the refusing triggers, which a file gets
    // back afterwards just as they were, so that the record still opens.
    void tamper(const QStringList& statements) const {
        // On the server, the statements run in one DO block with session_replication_role set to
        // replica. PostgreSQL does not fire ordinary triggers in that mode, and SET LOCAL ends
        // with the block, so the refusing triggers come back into force by themselves.
        if (start.onServer()) {
            start.exec("documents.db",
                       "DO $$ BEGIN SET LOCAL session_replication_role = replica; " +
                           statements.join("; ") + "; END $$");
            return;
        }
        // Each row comes back as "name|sql". Dropping uses the part before the first '|'.
        // Recreating uses everything after it, so a '|' inside the trigger's own SQL survives.
        const QStringList triggers = start.rows(
            "documents.db", "SELECT name, sql FROM sqlite_master WHERE type = 'trigger'");
        for (const QString& t : triggers)
            start.exec("documents.db", "DROP TRIGGER " + t.section('|', 0, 0));
        for (const QString& s : statements)
            start.exec("documents.db", s);
        // Triggers are recreated from their saved SQL only after every statement has run.
        // Otherwise the first statement would be refused.
        for (const QString& t : triggers)
            start.exec("documents.db", t.section('|', 1));
    }
    // Builds a new DocumentRecord on every call, so each verdict opens the record again instead of
    // reusing state from an earlier opening.
    RecordChain::Verdict verdict() const { return DocumentRecord(start.dbFolder()).verifyChain(); }

    StartFolder start;
    // Must stay declared after start: members are built in declaration order, and the run takes
    // start's path.
    InvoiceRun run{start.path()};
    ScriptedDialogs dialogs;  // the issues ask nothing
};

// One way of changing the record behind the program's back. It holds the expected parts of the
// verdict: the words the document name must contain and the words the reason must contain.
struct Tampering {
    const char* name;
    QStringList statements;
    const char* document;  // how the verdict names the first document that does not match
    const char* reason;
};

// Subquery for the internal id of invoice 43. It is used for the tables keyed by that id rather
// than by the invoice number.
const QString k43 = "(SELECT id FROM documents WHERE number = '0000000043')";

// In DocumentDeleted, the texts row and the documents row are both gone but the chain link stays.
// The verdict is then expected to name the document by its internal number 2, not by an invoice
// number. DocumentSlippedIn copies 44's row as 45 with no chain link of its own.
const Tampering kTamperings[] = {
    {"FieldEdited",
     {"UPDATE documents SET payable_home = '1.00' WHERE number = '0000000043'"},
     "фактура № 0000000043 на фирма 1",
     "съдържанието му"},
    {"StoredTextEdited",
     {"UPDATE document_texts SET document = replace(document, 'Бета', 'Вита') WHERE id = " + k43},
     "фактура № 0000000043 на фирма 1",
     "съдържанието му"},
    {"DocumentDeleted",
     {"DELETE FROM document_texts WHERE id = " + k43,
      "DELETE FROM documents WHERE number = '0000000043'"},
     "вътрешен номер 2",
     "изтрит"},
    // Its link gone too, the next document's link no longer follows the one before it.
    {"DocumentAndLinkDeleted",
     {"DELETE FROM record_chain WHERE row_id = " + k43,
      "DELETE FROM document_texts WHERE id = " + k43,
      "DELETE FROM documents WHERE number = '0000000043'"},
     "фактура № 0000000044 на фирма 1",
     "съдържанието му"},
    {"LogoChanged",
     {"UPDATE logos SET bytes = bytes || bytes WHERE key <> ''"},
     "фактура № 0000000043 на фирма 1",
     "логото"},
    {"DocumentSlippedIn",
     {"INSERT INTO documents (firm, firm_name, series, number, number_value, kind, issue_date, "
      "issue_date_text, customer, net_home, vat_home, payable_home, net_foreign, vat_foreign, "
      "payable_foreign, home_currency, foreign_currency, cites, picture_file, pdf_file, "
      "printed_at, logo) SELECT firm, firm_name, series, '0000000045', 45, kind, issue_date, "
      "issue_date_text, customer, net_home, vat_home, payable_home, net_foreign, vat_foreign, "
      "payable_foreign, home_currency, foreign_currency, cites, picture_file, pdf_file, "
      "printed_at, logo FROM documents WHERE number = '0000000044'"},
     "фактура № 0000000045 на фирма 1",
     "извън програмата"},
};

// Runs every tampering on both engines: 2 engines × 6 tamperings give 12 cases.
class RecordChainTest : public ::testing::TestWithParam<std::tuple<Engine, Tampering>> {};

TEST_P(RecordChainTest, AChangeByAnotherToolIsNamedAtTheFirstDocumentItTouches) {
    const auto& [engine, tampering] = GetParam();
    IssuedThree record(engine);
    // Checks the untouched record first. Without this, a failure after tampering could come from a
    // chain that was never intact.
    const RecordChain::Verdict before = record.verdict();
    EXPECT_TRUE(before.intact) << before.reason.toStdString();
    EXPECT_EQ(before.links, 3);
    // The head is expected to be a 64-character value. With three issues there are exactly three
    // links.
    EXPECT_EQ(before.head.size(), 64);

    record.tamper(tampering.statements);
    const RecordChain::Verdict after = record.verdict();
    EXPECT_FALSE(after.intact);
    EXPECT_TRUE(after.document.contains(QString::fromUtf8(tampering.document)))
        << after.document.toStdString();
    EXPECT_TRUE(after.reason.contains(QString::fromUtf8(tampering.reason)))
        << after.reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordChainTest,
                         ::testing::Combine(::testing::Values(Engine::Files, Engine::Server),
                                            ::testing::ValuesIn(kTamperings)),
                         [](const auto& p) {
                             // Test names join the engine and the tampering, for example
                             // FilesFieldEdited or ServerLogoChanged.
                             return engineName(std::get<0>(p.param)) + std::get<1>(p.param).name;
                         });

// A record of the first format, as today's program wrote it: no chain.
void makeFirstFormat(const IssuedThree& record) {
    if (record.start.onServer()) {
        record.start.exec("documents.db", "DROP TABLE record_chain");
        record.start.exec("documents.db", "UPDATE record_format SET format = 1");
    } else {
        record.start.exec("documents.db", "DROP TABLE record_chain");
        record.start.exec("documents.db", "PRAGMA user_version = 1");
    }
}

class OlderRecordTest : public ::testing::TestWithParam<Engine> {};

TEST_P(OlderRecordTest, ARecordWithoutAChainGetsItOnceOverItsDocumentsAsTheyAre) {
    IssuedThree record(GetParam());
    // The head is taken while the chain still exists, so that the rebuilt chain can be compared
    // with it.
    const QString before = record.verdict().head;
    makeFirstFormat(record);

    // Opened again: the links are made over the rows, which stay as they were.
    const QStringList documents = record.start.rows("documents.db", "SELECT * FROM documents");
    const RecordChain::Verdict linked = record.verdict();
    EXPECT_TRUE(linked.intact) << linked.reason.toStdString();
    EXPECT_EQ(linked.links, 3);
    // An equal head shows that rebuilding over unchanged rows gives the same links as issuing them
    // did.
    EXPECT_EQ(linked.head, before);
    EXPECT_EQ(record.start.rows("documents.db", "SELECT * FROM documents"), documents);
    const QString format =
        record.start.onServer() ? "SELECT format FROM record_format" : "PRAGMA user_version";
    EXPECT_EQ(record.start.rows("documents.db", format),
              QStringList{QString::number(DocumentRecord::kFormat)});

    // From now on a change shows, and a new document joins the chain.
    record.issue("45", "Делта");
    EXPECT_EQ(record.verdict().links, 4);
    record.tamper({"UPDATE documents SET customer = 'Друг' WHERE number = '0000000042'"});
    EXPECT_EQ(record.verdict().documentId, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, OlderRecordTest, ::testing::Values(Engine::Files, Engine::Server),
                         [](const auto& p) { return engineName(p.param); });

// A record whose refusing triggers are gone or do nothing is not used: nothing is issued into it
// and it is not listed, with a message naming where it is.
struct Unprotection {
    Engine engine;
    const char* name;
    QStringList statements;
};

class UnprotectedRecordTest : public ::testing::TestWithParam<Unprotection> {};

// The statements run directly, not through tamper, because they change the protection itself
// rather than the protected data.
TEST_P(UnprotectedRecordTest, IsRefusedNamingTheRecord) {
    const Unprotection& u = GetParam();
    IssuedThree record(u.engine);
    for (const QString& statement : u.statements)
        record.start.exec("documents.db", statement);
    // The documents are snapshotted before the issue attempt. The issue must then leave both the
    // documents and the counter as they were.
    const QStringList documents = record.start.rows("documents.db", "SELECT * FROM documents");
    try {
        record.issue("45", "Делта");
        // ADD_FAILURE does not stop the test, so the checks after the try still run when no error
        // is thrown.
        ADD_FAILURE() << "issued into an unprotected record";
    } catch (const AppError& e) {
        // The error message has to say where the record is: the word for the server on that
        // engine, or the path of documents.db for files.
        const QString where =
            record.start.onServer() ? QString("Сървърът") : record.start.dbFile("documents.db");
        EXPECT_TRUE(e.message().contains(where)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("защитата на записа")) << e.message().toStdString();
    }
    EXPECT_EQ(record.start.rows("documents.db", "SELECT * FROM documents"), documents);
    // The counter stays at 44, the last number committed by IssuedThree, so the refused issue did
    // not use up number 45.
    EXPECT_EQ(record.start.rows("Firm.db", "SELECT \"Фактура №\" FROM \"Firm\""),
              QStringList{"0000000044"});
}

// Each case leaves a trigger present but useless, or adds one of its own. Replica-enabled triggers
// fire only when session_replication_role is replica. A WHEN (false) trigger never fires. An
// UPDATE OF cites trigger misses every other column. A disabled trigger does not fire. The
// replaced function returns NEW instead of refusing.
const Unprotection kUnprotections[] = {
    {Engine::Files, "FileTriggerDropped", {"DROP TRIGGER documents_never_changed"}},
    {Engine::Files, "FileChainTriggerDropped", {"DROP TRIGGER record_chain_never_deleted"}},
    {Engine::Files,
     "FileTriggerMadeHarmless",
     {"DROP TRIGGER document_texts_never_deleted",
      "CREATE TRIGGER document_texts_never_deleted BEFORE DELETE ON document_texts BEGIN SELECT "
      "1; END"}},
    // Another tool's trigger leaves every refusing one in place and rewrites what is inserted.
    {Engine::Files,
     "FileForeignTrigger",
     {"CREATE TRIGGER payments_rewritten AFTER INSERT ON payments BEGIN SELECT 1; END"}},
    {Engine::Files,
     "FileReplaceGuardMadeHarmless",
     {"DROP TRIGGER payments_never_replaced",
      "CREATE TRIGGER payments_never_replaced BEFORE INSERT ON payments BEGIN SELECT 1; END"}},
    {Engine::Server, "ServerTriggerDropped", {"DROP TRIGGER logos_never_changed ON logos"}},
    {Engine::Server,
     "ServerTriggerOnReplicasOnly",
     {"ALTER TABLE payments ENABLE REPLICA TRIGGER payments_never_changed"}},
    {Engine::Server,
     "ServerTriggerNeverFiring",
     {"DROP TRIGGER documents_never_changed ON documents",
      "CREATE TRIGGER documents_never_changed BEFORE UPDATE OR DELETE ON documents FOR EACH ROW "
      "WHEN (false) EXECUTE FUNCTION record_never_changes()"}},
    {Engine::Server,
     "ServerTriggerOnOneColumn",
     {"DROP TRIGGER documents_never_changed ON documents",
      "CREATE TRIGGER documents_never_changed BEFORE UPDATE OF cites OR DELETE ON documents "
      "FOR EACH ROW EXECUTE FUNCTION record_never_changes()"}},
    {Engine::Server,
     "ServerForeignTrigger",
     {"CREATE FUNCTION rewritten() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN NEW.amount = "
      "'0.01'; RETURN NEW; END $$",
      "CREATE TRIGGER payments_rewritten BEFORE INSERT ON payments FOR EACH ROW EXECUTE "
      "FUNCTION rewritten()"}},
    {Engine::Server,
     "ServerTriggerDisabled",
     {"ALTER TABLE documents DISABLE TRIGGER documents_never_changed"}},
    {Engine::Server,
     "ServerFunctionMadeHarmless",
     {"CREATE OR REPLACE FUNCTION record_never_changes() RETURNS trigger LANGUAGE plpgsql AS "
      "$$ BEGIN RETURN NEW; END $$"}},
};

// Test names come straight from the name field, so every name in kUnprotections must be unique and
// a valid test identifier.
INSTANTIATE_TEST_SUITE_P(Engines, UnprotectedRecordTest, ::testing::ValuesIn(kUnprotections),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
