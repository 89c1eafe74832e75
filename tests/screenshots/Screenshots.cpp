// Shows the screens one after the other on the display and saves each as a PNG in the folder
// given as the first argument. Dialogs are answered as a person pressing OK would.
#include "app/Program.h"
#include "app/TMain.h"
#include "invoice/TForm1.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <cstdio>

namespace {

class PressOk : public Dialogs {
public:
    void message(const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    std::optional<QString> input(const QString&, const QString&, const QString& preset) override {
        return preset;
    }
    void error(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    bool print(QPrinter&) override { return false; }
    std::optional<QString> openPicture(const QString&) override { return std::nullopt; }
};

void settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
}

bool shoot(const QString& folder, const QString& name) {
    settle();
    const QString path = QDir(folder).filePath(name);
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUILLMAR 2007"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: qm_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir start;
    PressOk dialogs;
    Dialogs::install(&dialogs);

    Program program(start.path());
    program.Main()->show();
    bool ok = shoot(out, QStringLiteral("menu.png"));

    program.Main()->SpeedButton2->click();
    ok = shoot(out, QStringLiteral("line-table-empty.png")) && ok;

    TForm1* form1 = program.Form1();
    const std::pair<const char*, const char*> articles[] = {
        {"12.5", "3"}, {"1.11", "1.5"}, {"240", "2"}};
    const char* names[] = {"Болтове М8 с гайки", "Доставка на резервни части за машини тип АБВ",
                           "Монтаж и настройка"};
    for (int i = 0; i < 3; ++i) {
        ArticleEntry e;
        e.unitPrice = QString::fromUtf8(articles[i].first);
        e.quantity = QString::fromUtf8(articles[i].second);
        e.description = QString::fromUtf8(names[i]);
        e.measure = QStringLiteral("бр.");
        form1->setEntry(e);
        form1->SpeedButton1->click();
    }
    ok = shoot(out, QStringLiteral("line-table-articles.png")) && ok;
    return ok ? 0 : 1;
}
