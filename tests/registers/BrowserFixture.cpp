/*
 * Sets up the register browser fixture on one start folder and records what the invoice run writes
 * into its document. The constructor builds the run, the line table window, the take target and
 * the browser, each from the ones before it, and puts a fatal model tester on the grid's model.
 * RecordedPage follows the run's signals through a DocumentPage of its own.
 */
#include "BrowserFixture.h"

#include "core/registers/RegisterTableModel.h"
#include "gui/document/PageLabel.h"

#include <QTableView>
#include <QTest>

// Each written field is logged as the object name of the label the page shows it in, paired with
// the text; the page is the connection context, so the lambdas stop once it is destroyed.
void RecordedPage::follow(InvoiceRun& run, Dialogs& dialogs, Shell& shell) {
    names_ = std::make_unique<DocumentPage>(run, dialogs, shell);
    names_->build();
    QObject::connect(&run, &InvoiceRun::fieldWritten, names_.get(),
                     [this](DocumentField field, const QString& text) {
                         labels.append({names_->fieldLabel(field)->objectName(), text});
                     });
    QObject::connect(&run, &InvoiceRun::logoWritten, names_.get(), [this, &run] {
        logo = QImage::fromData(run.document().logo);
        ++logoWrites;
    });
}

BrowserFixture::BrowserFixture() {
    // Queued before the window is created and built, so that the question is already answered when
    // it comes.
    dialogs.expectInput(std::nullopt);  // the line table screen asks for the VAT rate
    run = std::make_unique<InvoiceRun>(folder.path());
    // Before the euro, so that a new start folder keeps the lev these cases are written in.
    form1 = std::make_unique<LineTableWindow>(folder.path(), run->table(), run->settings(), dialogs,
                                              QDate(2025, 12, 31));
    form1->build();
    taker = std::make_unique<DocumentTakeTarget>(*run, dialogs);
    form4 = std::make_unique<RegisterBrowser>(folder.path(), *taker, dialogs);
    form4->build();
    page.follow(*run, dialogs, shell);
    // Fatal reporting ends the test at the first inconsistency the grid's model shows, in any test
    // using the fixture.
    tester = std::make_unique<QAbstractItemModelTester>(
        child<QTableView>(form4, "DBGrid1")->model(),
        QAbstractItemModelTester::FailureReportingMode::Fatal);
}

BrowserFixture::~BrowserFixture() {
    // The tester goes first because it watches form4's model, and form4 goes before taker, which
    // it was built on; page and run are then destroyed in member order.
    tester.reset();
    form4.reset();
    taker.reset();
    form1.reset();
}

QStringList BrowserFixture::shownValues(const QString& field) {
    QStringList values;
    RegisterTable& t = form4->table();
    int column = 0;
    while (column < t.fieldCount() && t.fieldAt(column).name != field)
        ++column;
    for (int row = 0; row < t.rowCount(); ++row)
        values
            << child<QTableView>(form4, "DBGrid1")->model()->index(row, column).data().toString();
    return values;
}

// Each QChar is sent as key text with Qt::Key_unknown, so characters that have no key code still
// arrive as typed text.
void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
