#include "BrowserFixture.h"

#include "registers/RegisterTableModel.h"

#include <QTest>

void RecordedPage::setLabelText(const QString& label, const QString& text) {
    labels.append({label, text});
}

void RecordedPage::setLogo(const QImage& image) {
    logo = image;
    ++logoWrites;
}

BrowserFixture::BrowserFixture() {
    dialogs.expectInput(std::nullopt);  // the line table screen asks for the VAT rate
    // Before the euro, so that a new start folder keeps the lev these cases are written in.
    form1 = std::make_unique<TForm1>(folder.path(), QDate(2025, 12, 31));
    form4 = std::make_unique<TForm4>(folder.path());
    form4->setLineTableScreen(form1.get());
    form4->setDocumentPage(&page);
    tester = std::make_unique<QAbstractItemModelTester>(
        form4->DataSource1, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

BrowserFixture::~BrowserFixture() {
    tester.reset();
    form4.reset();
    form1.reset();
}

QStringList BrowserFixture::shownValues(const QString& field) {
    QStringList values;
    RegisterTable& t = form4->Table1;
    int column = 0;
    while (column < t.fieldCount() && t.fieldAt(column).name != field)
        ++column;
    for (int row = 0; row < t.rowCount(); ++row)
        values << form4->DataSource1->index(row, column).data().toString();
    return values;
}

void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
