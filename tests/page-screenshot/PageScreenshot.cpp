// Fills the registers of a fresh start folder, takes a customer and two goods, composes a credit
// note and saves the page as the screen shows it: the whole window, the sheet at full size in two
// halves, and the top half again after two fields were filled in too wide for their lines, as PNG
// files in the folder given as the first argument.
#include "document/ComposeDocument.h"
#include "document/PageGrid.h"
#include "document/PageLabel.h"
#include "document/TDoc.h"
#include "invoice/TForm1.h"
#include "platform/Dialogs.h"
#include "registers/SeedRegisters.h"
#include "registers/TForm4.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

// Answers as a person would: the quantities asked for the goods in turn, OK everywhere else.
class Answers : public Dialogs {
public:
    // Handed out front first, one for each quantity prompt; once empty, quantity prompts get their
    // preset like any other question.
    QStringList quantities;

    void message(const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    std::optional<QString> input(const QString&, const QString& prompt,
                                 const QString& preset) override {
        // Only prompts starting with the quantity text consume a value; every other question
        // returns its preset unchanged, which is how "OK" is given.
        if (prompt.startsWith(QStringLiteral("Въведете количество")) && !quantities.isEmpty())
            return quantities.takeFirst();
        return preset;
    }
    void error(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    bool print(QPrinter&) override { return false; }
    std::optional<QString> openPicture(const QString&) override { return std::nullopt; }
};

// Draws a 240×100 picture, a rounded blue square with a letter beside the firm name, and returns
// it encoded as BMP bytes for the firm's logo field.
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
    // The painter must end before the image is saved, or the drawing may not be complete in the
    // bytes.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    return bytes;
}

// Both paths end with exactly one new record: an empty register gets one from edit, a filled one
// gets one from insert after the last record.
void newRecord(RegisterTable& table, const QList<std::pair<QString, QString>>& fields) {
    table.last();
    table.edit();  // on an empty register this starts a new record
    if (table.recordCount() > 0)
        table.insert();
    for (const auto& [field, text] : fields)
        table.setText(field, text);
    table.post();
}

// The firm profile's first record is edited in place rather than added; each Open call switches
// Table1 to another register, so every block writes through the same table.
void fillRegisters(TForm4& form4) {
    RegisterTable& t = form4.Table1;
    form4.OpenFirmProfile();
    t.first();
    t.edit();
    const QList<std::pair<QString, QString>> firm = {
        {"ДОСТАВЧИК", "Квилмар ООД"},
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
    };
    for (const auto& [field, text] : firm)
        t.setText(field, text);
    // The logo is set before post so it is stored with the rest of the firm record.
    t.setPicture(QStringLiteral("Лого"), logoBitmap());
    t.post();

    form4.OpenBankDetails();
    newRecord(
        t, {{"Bank", "Банка ДСК ЕАД"}, {"IBAN", "BG80STSA93000012345678"}, {"SWIFT", "STSABGSF"}});

    form4.OpenCustomers();
    newRecord(t, {{"Фирма", "Строителна къща Орел ООД"},
                  {"Customer", "Orel Building House Ltd"},
                  {"Идент №", "987654321"},
                  {"ИН по ЗДДС", "BG987654321"},
                  {"Адрес", "Пловдив 4000, бул. Марица 15"},
                  {"Address", "Plovdiv 4000, 15 Maritsa Blvd."},
                  {"МОЛ", "Мария Георгиева"},
                  {"Resp.Person", "Maria Georgieva"}});

    form4.OpenGoods();
    newRecord(t, {{"Пор. №", "1001"},
                  {"Описание на стока/услуга", "Цимент сив, торба 25 кг"},
                  {"Мярка", "бр."},
                  {"К-во", "100"},
                  {"Продажна цена", "12.50"}});
    newRecord(t, {{"Пор. №", "1002"},
                  {"Описание на стока/услуга", "Монтаж на PVC дограма с доставка до обекта"},
                  {"Мярка", "час"},
                  {"К-во", "40"},
                  {"Продажна цена", "45"}});
}

// Twenty rounds of event processing with 25 ms pauses, about half a second, give layout and
// painting time to finish before the screen is grabbed.
void settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
}

// Prints the outcome with the path and returns it, so main can fold every save into its exit code.
bool save(const QPixmap& picture, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    const bool saved = picture.save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUILLMAR 2007"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: qm_page_screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // mkpath creates the folder and any missing parents and succeeds if it already exists.
    QDir().mkpath(out);
    // The start folder lives in a temporary directory, so each run begins from freshly seeded
    // registers.
    QTemporaryDir start;
    Answers dialogs;
    // The answering object is declared outside the try block, so it outlives every dialog call
    // made inside it.
    Dialogs::install(&dialogs);
    try {
        seedRegisters(start.path(), QStringLiteral(QM_MEDIUM_DB_DIR));
        TForm1 form1(start.path());
        TForm4 form4(start.path());
        // The page is built over form1, and form4 is told of both screens so its add button can
        // reach the line table and the page.
        TDoc doc(&form1);
        form4.setLineTableScreen(&form1);
        form4.setDocumentPage(&doc);
        fillRegisters(form4);

        // A customer and two goods through the browser's "Добави".
        form4.OpenCustomers();
        form4.Table1.first();
        form4.SpeedButton2Click();
        // Set just before the goods, so the first click takes 1.5 and the second takes 3; the
        // customer click above asks no quantity.
        dialogs.quantities = {QStringLiteral("1.5"), QStringLiteral("3")};
        form4.OpenGoods();
        form4.Table1.first();
        form4.SpeedButton2Click();
        form4.Table1.last();
        form4.SpeedButton2Click();
        form4.close();

        form1.ComboBox1->setCurrentText(QStringLiteral("Кредитно известие / Credit note"));
        ComposeDocument(form1, form4, doc);
        doc.StringGrid1->setCell(0, 2, QStringLiteral("1"));
        doc.StringGrid1->setCell(1, 2, QStringLiteral("411"));
        doc.StringGrid1->setCell(2, 2, QStringLiteral("105.00"));

        // Without a window manager nothing maximizes: the window takes the screen itself.
        doc.showNormal();
        doc.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        settle();
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window id 0 grabs the whole screen, not only this window.
        bool ok = save(screen->grabWindow(0), out, QStringLiteral("page.png"));
        // Screen grabs take global coordinates, so the sheet's corner is mapped from the panel.
        const QPoint sheet = doc.Panel1->mapToGlobal(QPoint(0, 0));
        // The bottom half takes height minus half, so an odd height loses no row: 1123 gives 561
        // and 562.
        const int half = doc.Panel1->height() / 2;
        // save is called before "&& ok", so every picture is still attempted after an earlier
        // failure.
        ok = save(screen->grabWindow(0, sheet.x(), sheet.y(), doc.Panel1->width(), half), out,
                  QStringLiteral("sheet-top.png")) &&
             ok;
        ok = save(screen->grabWindow(0, sheet.x(), sheet.y() + half, doc.Panel1->width(),
                                     doc.Panel1->height() - half),
                  out, QStringLiteral("sheet-bottom.png")) &&
             ok;

        // Fields filled in on the page: a customer name too wide for its line, which breaks and
        // pushes the block down, and a VAT ground broken in the lower block.
        doc.Label33->setText(QStringLiteral("Строителна къща Орел и Синове Пловдив ООД"));
        doc.Label33Click(doc.Label33);
        doc.Label19->setText(
            QStringLiteral("чл. 113, ал. 9 - за доставките на нерегистрирани по закона лица"));
        doc.Label18Click(doc.Label19);
        settle();
        // The panel's position is read again after the edits settle; the same half height is
        // reused so this picture matches sheet-top in size.
        const QPoint moved = doc.Panel1->mapToGlobal(QPoint(0, 0));
        ok = save(screen->grabWindow(0, moved.x(), moved.y(), doc.Panel1->width(), half), out,
                  QStringLiteral("sheet-edited.png")) &&
             ok;
        // Exit code 0 only when all four pictures were saved.
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        // Any std::exception from seeding, filling or composing is reported and ends the run with
        // 1.
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
