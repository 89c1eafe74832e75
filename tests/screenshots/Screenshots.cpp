// Walks the program's windows as a person would on a desktop, and saves each as a PNG in the
// folder given as the first argument: the VAT question, the menu, the five registers in the
// browser (a few records each), the quantity question of a goods take, the line table screen
// with its articles and its grounds message, the composed page (whole window and the sheet at
// full size), a field question, the print dialog over the page, and the stored picture of the
// printed original; then the issued documents with their payments, and a backup's message.
// Exits with 1 when a file could not be saved or an error box came up.
#include "Camera.h"
#include "core/platform/Dialogs.h"
#include "core/platform/QtBulgarian.h"
#include "core/record/IssuedDocumentList.h"
#include "core/registers/SeedRegisters.h"
#include "gui/document/DocumentPage.h"
#include "gui/document/PageGrid.h"
#include "gui/document/PageLabel.h"
#include "gui/invoice/LineTableWindow.h"
#include "gui/platform/Shell.h"
#include "gui/print/IssuedDocumentViewer.h"
#include "gui/print/IssuedDocumentsWindow.h"
#include "gui/reports/ReportsWindow.h"
#include "gui/print/PrintDialog.h"
#include "gui/program/MainMenu.h"
#include "gui/program/Program.h"
#include "gui/registers/RegisterBrowser.h"
#include "support/Child.h"
#include "support/RecordingShell.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>

namespace {

using Fields = QList<std::pair<QString, QString>>;

QByteArray logoBitmap() {
    QImage logo(240, 100, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(52, 101, 164));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(8, 10, 80, 80), 16, 16);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(56);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 10, 80, 80), Qt::AlignCenter, QStringLiteral("Q"));
    f.setPixelSize(30);
    p.setFont(f);
    p.setPen(QColor(40, 52, 72));
    p.drawText(QRectF(100, 10, 140, 80), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Квилмар"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    return bytes;
}

// Records typed into the browser: each new one goes in before the current record, so they are
// put in from the last, at the top, to stand in the order given.
void addRecords(RegisterTable& table, const QList<Fields>& records) {
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        table.first();
        table.edit();  // on an empty register this starts a new record
        if (table.recordCount() > 0)
            table.insert();
        for (const auto& [field, text] : *record)
            table.setText(field, text);
        table.post();
    }
}

void fillRegisters(RegisterBrowser& form4) {
    RegisterTable& t = form4.table();
    // The medium's one empty own firm becomes the second; the first, with its logo, goes before.
    form4.openFirmProfile();
    t.first();
    const Fields second = {{"ДОСТАВЧИК", "Квилмар Сервиз ЕООД"},
                           {"ДОСТАВЧИК (втори ред)", "Quillmar Service Ltd"},
                           {"Адрес", "Варна 9000, бул. Приморски 40"},
                           {"Адрес (втори ред)", "Varna 9000, 40 Primorski Blvd."},
                           {"МОЛ", "Петя Колева"},
                           {"Resp.Person", "Petya Koleva"},
                           {"Местоиздаване", "Варна"},
                           {"Place of publishment", "Varna"},
                           {"Фактура №", "0000000003"}};
    for (const auto& [field, text] : second)
        t.setText(field, text);
    t.post();
    addRecords(t, {{{"ДОСТАВЧИК", "Квилмар ООД"},
                    {"ДОСТАВЧИК (втори ред)", "Quillmar Ltd"},
                    {"Адрес", "София 1000, ул. Шипка 1"},
                    {"Адрес (втори ред)", "Sofia 1000, 1 Shipka St."},
                    {"МОЛ", "Иван Петров"},
                    {"Resp.Person", "Ivan Petrov"},
                    {"ИН по ЗДДС BG", "123456789"},
                    {"ИН", "123456789"},
                    {"Местоиздаване", "София"},
                    {"Place of publishment", "Sofia"},
                    {"Фактура №", "0000000041"},
                    {"Проформа №", "0000000007"}}});
    t.first();
    t.setPicture(QStringLiteral("Лого"), logoBitmap());
    t.post();

    form4.openBankDetails();
    addRecords(
        t, {{{"Bank", "Банка ДСК ЕАД"}, {"IBAN", "BG80STSA93000012345678"}, {"SWIFT", "STSABGSF"}},
            {{"Bank", "УниКредит Булбанк АД"},
             {"IBAN", "BG18UNCR70001512345678"},
             {"SWIFT", "UNCRBGSF"}}});

    form4.openCustomers();
    addRecords(t, {{{"Фирма", "Строителна къща Орел ООД"},
                    {"Customer", "Orel Building House Ltd"},
                    {"Идент №", "987654321"},
                    {"ИН по ЗДДС", "BG987654321"},
                    {"Адрес", "Пловдив 4000, бул. Марица 15"},
                    {"Address", "Plovdiv 4000, 15 Maritsa Blvd."},
                    {"МОЛ", "Мария Георгиева"},
                    {"Resp.Person", "Maria Georgieva"}},
                   {{"Фирма", "Агро Тракия АД"},
                    {"Customer", "Agro Thrace JSC"},
                    {"Идент №", "204512345"},
                    {"ИН по ЗДДС", "BG204512345"},
                    {"Адрес", "Стара Загора 6000, ул. Цар Симеон 7"},
                    {"Address", "Stara Zagora 6000, 7 Tsar Simeon St."},
                    {"МОЛ", "Георги Димитров"},
                    {"Resp.Person", "Georgi Dimitrov"}},
                   {{"Фирма", "Бистра ЕТ"},
                    {"Customer", "Bistra Sole Trader"},
                    {"Идент №", "831234567"},
                    {"Адрес", "Русе 7000, ул. Александровска 3"},
                    {"Address", "Ruse 7000, 3 Aleksandrovska St."},
                    {"МОЛ", "Бистра Иванова"},
                    {"Resp.Person", "Bistra Ivanova"}}});

    form4.openGoods();
    addRecords(t, {{{"Пор. №", "1001"},
                    {"Описание на стока/услуга", "Цимент сив, торба 25 кг"},
                    {"Мярка", "бр."},
                    {"К-во", "100"},
                    {"Продажна цена", "12.50"}},
                   {{"Пор. №", "1002"},
                    {"Описание на стока/услуга", "Монтаж на PVC дограма с доставка до обекта"},
                    {"Мярка", "час"},
                    {"К-во", "40"},
                    {"Продажна цена", "45"}},
                   {{"Пор. №", "1003"},
                    {"Описание на стока/услуга", "Болт М8 х 60 поцинкован"},
                    {"Мярка", "бр."},
                    {"К-во", "2500"},
                    {"Продажна цена", "0.18"}},
                   {{"Пор. №", "1004"},
                    {"Описание на стока/услуга", "Тръба PPR ф20, 4 м"},
                    {"Мярка", "бр."},
                    {"К-во", "3"},
                    {"Продажна цена", "6.90"}}});

    form4.openCurrencies();
    t.last();
    addRecords(
        t, {{{"Валута", "USD"}, {"Курс", "1.80219"}}, {{"Валута", "GBP"}, {"Курс", "2.31154"}}});
    form4.close();
}

// Takes the register's record `row` (0 the first) with the browser's "Добави".
void take(RegisterBrowser& form4, int row) {
    form4.table().first();
    for (int i = 0; i < row; ++i)
        form4.table().setRecNo(form4.table().recNo() + 1);
    form4.findChild<QToolButton*>("SpeedButton2")->click();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installQtBulgarian(app);  // the dialogs' buttons in Bulgarian, as the program shows them
    QApplication::setApplicationName(QStringLiteral("QUILLMAR 2007"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: qm_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    Camera camera(QString::fromLocal8Bit(argv[1]));
    Person person(camera);
    RecordingShell shell;  // starts nothing: no viewer, no browser, no second program
    QTemporaryDir start, install;
    QDir(install.path()).mkdir(QStringLiteral("DB"));
    try {
        seedRegisters(start.path(), QStringLiteral(QM_MEDIUM_DB_DIR));

        person.next(QStringLiteral("01-vat-question.png"));
        Program program(start.path(), install.path(), Dialogs::current(), Shell::current());
        MainMenu* menu = program.menu();
        LineTableWindow* form1 = program.lineTableWindow();
        RegisterBrowser* form4 = program.registerBrowser();
        DocumentPage* doc = program.documentPage();
        menu->show();
        camera.window(menu, QStringLiteral("02-menu.png"));

        fillRegisters(*form4);
        const std::pair<QToolButton*, const char*> tiles[] = {
            {menu->findChild<QToolButton*>("SpeedButton5"), "03-register-own-firms.png"},
            {menu->findChild<QToolButton*>("SpeedButton6"), "04-register-bank-accounts.png"},
            {menu->findChild<QToolButton*>("SpeedButton3"), "05-register-goods.png"},
            {menu->findChild<QToolButton*>("SpeedButton7"), "06-register-customers.png"},
            {menu->findChild<QToolButton*>("SpeedButton9"), "07-register-currencies.png"},
        };
        for (const auto& [tile, name] : tiles) {
            tile->click();
            camera.window(form4, QString::fromLatin1(name));
        }

        // A search typed into the goods register.
        form4->openGoods();
        form4->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(1);
        emit form4->findChild<QComboBox*>("ComboBox1")->activated(0);
        form4->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("мон"));
        camera.window(form4, QStringLiteral("08-register-goods-search.png"));
        form4->findChild<QLineEdit*>("Edit1")->clear();

        // A customer, then four goods, the first asked for as a person sees it; the pipes take
        // the last of their stock.
        form4->openCustomers();
        take(*form4, 0);
        form4->openGoods();
        person.next(QStringLiteral("09-quantity-question.png"), QStringLiteral("20"));
        take(*form4, 0);
        person.next(QString(), QStringLiteral("6.5"));
        take(*form4, 1);
        person.next(QString(), QStringLiteral("120"));
        take(*form4, 2);
        person.next(QString(), QStringLiteral("3"));
        take(*form4, 3);
        camera.window(form4, QStringLiteral("10-register-goods-taken.png"));
        form4->close();

        menu->findChild<QToolButton*>("SpeedButton2")->click();
        form1->findChild<QComboBox*>("ComboBox1")
            ->setCurrentText(QStringLiteral("Кредитно известие / Credit note"));
        camera.window(form1, QStringLiteral("11-line-table.png"));
        person.next(QStringLiteral("12-grounds-message.png"));
        form1->findChild<QToolButton*>("SpeedButton2")->click();
        form1->close();

        // "Към фактурата". Without a window manager nothing maximizes: the page takes the screen.
        menu->findChild<QToolButton*>("SpeedButton4")->click();
        doc->showNormal();
        doc->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        child<PageGrid>(*doc, "StringGrid1")->setCell(0, 2, QStringLiteral("1"));
        child<PageGrid>(*doc, "StringGrid1")->setCell(1, 2, QStringLiteral("411"));
        child<PageGrid>(*doc, "StringGrid1")->setCell(2, 2, QStringLiteral("105.00"));
        camera.window(doc, QStringLiteral("13-page.png"));
        QWidget* sheet = doc->sheet();
        const int half = sheet->height() / 2;
        camera.part(sheet, QRect(0, 0, sheet->width(), half), QStringLiteral("14-sheet-top.png"));
        camera.part(sheet, QRect(0, half, sheet->width(), sheet->height() - half),
                    QStringLiteral("15-sheet-bottom.png"));

        // Fields clicked and filled in, as a click does it (the page shows each answer at once):
        // a customer name too wide for its line, which breaks and pushes the block down; the
        // invoice a credit note corrects; a VAT ground.
        person.next(QStringLiteral("16-field-question.png"),
                    QStringLiteral("Строителна къща Орел и Синове Пловдив ООД"));
        emit doc->fieldLabel(DocumentField::CustomerName)->clicked();
        person.next(QString(), QStringLiteral("01.12.2026"));
        person.next(QString(), QStringLiteral("0000000040"));
        emit doc->fieldLabel(DocumentField::NoteReference)->clicked();
        person.next(
            QString(),
            QStringLiteral("чл. 113, ал. 9 - за доставките на нерегистрирани по закона лица"));
        emit doc->fieldLabel(DocumentField::Ground)->clicked();
        camera.part(sheet, QRect(0, 0, sheet->width(), half),
                    QStringLiteral("17-sheet-edited.png"));

        // "Отпечатай": the print dialog at the top right of the page; an original printed.
        child<QToolButton>(*doc, "SpeedButton1")->click();
        PrintDialog* printDialog = program.printDialog();
        camera.window(printDialog, QStringLiteral("18-print-dialog.png"));
        camera.screen(QStringLiteral("19-print-dialog-over-page.png"));
        printDialog->findChild<QToolButton*>("SpeedButton1")->click();
        camera.part(sheet, QRect(0, 0, sheet->width(), half),
                    QStringLiteral("20-sheet-printed.png"));
        const QStringList stored =
            QDir(program.imageFolder()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
        if (stored.isEmpty()) {
            std::fprintf(stderr, "no page was stored\n");
            return 1;
        }
        camera.picture(QImage(QDir(program.imageFolder()).filePath(stored.first())),
                       QStringLiteral("21-stored-original.png"));
        printDialog->close();
        doc->hide();

        // A second document, an invoice, composed and printed; the record of issued
        // documents from the ninth tile, then the first document reopened from it as it was
        // printed.
        form1->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);
        menu->findChild<QToolButton*>("SpeedButton4")->click();
        child<QToolButton>(*doc, "SpeedButton1")->click();
        printDialog->findChild<QToolButton*>("SpeedButton1")->click();
        printDialog->close();
        doc->hide();
        menu->findChild<QToolButton*>("IssuedDocumentsButton")->click();
        IssuedDocumentsWindow* issued = program.issuedDocumentsWindow();
        camera.window(issued, QStringLiteral("22-issued-documents.png"));
        issued->findChild<QLineEdit*>(QStringLiteral("Search"))->setText(QStringLiteral("орел"));
        camera.window(issued, QStringLiteral("23-issued-documents-search.png"));
        issued->findChild<QLineEdit*>(QStringLiteral("Search"))->clear();
        issued->openRow(issued->list().rowCount() - 1);
        DocumentPage* reopened = issued->viewer().page();
        reopened->showNormal();
        reopened->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        camera.window(reopened, QStringLiteral("24-issued-document-reopened.png"));
        reopened->hide();

        // A part of the newest invoice paid through "Плащане…": the list with its statuses,
        // the only unpaid ones, and what each customer owes.
        issued->findChild<QTableView*>(QStringLiteral("Grid"))
            ->setCurrentIndex(issued->list().index(0, 0));
        person.next(QStringLiteral("25-payment-dialog.png"), QStringLiteral("50"));
        issued->findChild<QToolButton*>(QStringLiteral("Pay"))->click();
        camera.window(issued, QStringLiteral("26-issued-documents-statuses.png"));
        auto* owing = issued->findChild<QComboBox*>(QStringLiteral("Owing"));
        owing->setCurrentIndex(1);
        owing->activated(1);
        camera.window(issued, QStringLiteral("27-issued-documents-unpaid.png"));
        issued->findChild<QToolButton*>(QStringLiteral("Summary"))->click();
        auto* summary = issued->findChild<QWidget*>(QStringLiteral("CustomerSummary"));
        if (summary)
            camera.window(summary, QStringLiteral("28-customer-summary.png"));
        if (summary)
            summary->close();

        // The paid invoice opened: its payments beside its page, the payment undone there.
        issued->openRow(0);
        DocumentPage* paidPage = issued->viewer().page();
        auto* payments = paidPage->findChild<QWidget*>(QStringLiteral("DocumentPayments"));
        if (payments) {
            camera.screen(QStringLiteral("29-opened-invoice-payments.png"));
            auto* grid = payments->findChild<QTableWidget*>(QStringLiteral("PaymentsGrid"));
            grid->setCurrentCell(0, 0);
            payments->findChild<QToolButton*>(QStringLiteral("ReversePayment"))->click();
            camera.window(payments, QStringLiteral("30-payment-reversed.png"));
        } else {
            std::fprintf(stderr, "the opened invoice shows no payments\n");
            return 1;
        }
        paidPage->hide();
        issued->hide();

        // "Резервно копие" into the folder it offers, and the message that says where it went.
        person.saveWhereOffered();
        person.next(QStringLiteral("31-backup-saved.png"));
        menu->findChild<QToolButton*>("BackupButton")->click();

        // "Справки" for this year: each report beside its chart.
        menu->findChild<QToolButton*>("ReportsButton")->click();
        ReportsWindow* reports = program.reportsWindow();
        auto* tabs = reports->findChild<QTabWidget*>(QStringLiteral("Tabs"));
        const char* const reportShots[] = {"32-reports-months.png", "33-reports-customers.png",
                                           "34-reports-rates.png", "35-reports-owed.png"};
        for (int tab = 0; tab < 4; ++tab) {
            tabs->setCurrentIndex(tab);
            camera.window(reports, QString::fromLatin1(reportShots[tab]));
        }
        reports->hide();
        return camera.allSaved() && person.errors() == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
