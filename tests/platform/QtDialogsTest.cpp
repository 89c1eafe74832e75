// The desktop's dialogs show every text as written: a message that looks like HTML (a server's
// error, a register's text) is neither rendered nor made into a link that opens a browser.

#include "gui/platform/QtDialogs.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <functional>

namespace {

const QString kHostile =
    QStringLiteral("<a href=\"https://attacker.invalid/\">Сървърът</a> <b>не отговаря</b>");

struct ShownLabel {
    QString text;
    Qt::TextFormat format;
};

// Runs `show`, and `act` on the modal dialog it puts up as soon as that is on the screen.
void onModalDialog(const std::function<void()>& show, const std::function<void(QDialog&)>& act) {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        act(*dialog);
    });
    poll.start();
    show();
}

// Shows one dialog through `show`, reads the labels of the modal dialog it puts up, and closes it.
std::vector<ShownLabel> labelsOf(const std::function<void(QtDialogs&)>& show) {
    std::vector<ShownLabel> labels;
    QtDialogs dialogs;
    onModalDialog([&] { show(dialogs); },
                  [&](QDialog& dialog) {
                      for (const QLabel* label : dialog.findChildren<QLabel*>())
                          if (!label->text().isEmpty())
                              labels.push_back({label->text(), label->textFormat()});
                      dialog.done(QDialog::Rejected);
                  });
    return labels;
}

TEST(QtDialogsText, EveryDialogShowsItsTextAsPlainText) {
    const struct {
        const char* name;
        std::function<void(QtDialogs&)> show;
    } cases[] = {
        {"message", [](QtDialogs& d) { d.message(kHostile); }},
        {"error", [](QtDialogs& d) { d.error(kHostile); }},
        {"question", [](QtDialogs& d) { d.question(kHostile); }},
        {"input", [](QtDialogs& d) { d.input(QStringLiteral("Сървър"), kHostile, QString()); }},
        {"password", [](QtDialogs& d) { d.password(QStringLiteral("Сървър"), kHostile); }},
        {"payment",
         [](QtDialogs& d) {
             PaymentForm form;
             form.amountLabel = kHostile;
             EXPECT_FALSE(d.payment(form)) << "a cancelled form records nothing";
         }},
    };
    for (const auto& c : cases) {
        const std::vector<ShownLabel> labels = labelsOf(c.show);
        int shown = 0;
        for (const ShownLabel& label : labels)
            if (label.text == kHostile) {
                ++shown;
                EXPECT_EQ(label.format, Qt::PlainText) << c.name;
            }
        EXPECT_EQ(shown, 1) << c.name << ": the text is not shown as written";
    }
}

// A message of more lines than the screen holds (the grounds with their explanations) keeps the
// box and its buttons on the screen: the text scrolls inside it, whole.
TEST(QtDialogsText, AMessageTallerThanTheScreenScrollsInsideABoxThatFits) {
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("%1. Основание с дълго обяснение на реда").arg(i);
    const QString tall = lines.join(u'\n');
    QRect box;
    QRect screen;
    QString shown;
    onModalDialog([&] { QtDialogs().message(tall); },
                  [&](QDialog& dialog) {
                      box = dialog.frameGeometry();
                      screen = dialog.screen()->availableGeometry();
                      for (const QLabel* label : dialog.findChildren<QLabel*>())
                          if (label->text() == tall)
                              shown = label->text();
                      dialog.done(QDialog::Rejected);
                  });
    EXPECT_EQ(shown, tall);
    EXPECT_LE(box.height(), screen.height()) << box.height() << " > " << screen.height();
}

// The payment form shows what it proposes in its three fields and gives back what the person
// entered in them.
TEST(QtDialogsPayment, TheFormProposesAndReturnsWhatWasEntered) {
    PaymentForm proposed;
    proposed.title = QStringLiteral("Плащане по фактура № 42");
    proposed.amountLabel = QStringLiteral("Сума (EUR), дължимо 232.84:");
    proposed.amount = QStringLiteral("232.84");
    proposed.date = QDate(2026, 3, 26);
    proposed.ways = {QStringLiteral("по банка"), QStringLiteral("в брой")};
    proposed.way = QStringLiteral("по банка");
    QStringList shown;
    std::optional<PaymentForm> entered;
    onModalDialog([&] { entered = QtDialogs().payment(proposed); },
                  [&](QDialog& dialog) {
                      auto* amount = dialog.findChild<QLineEdit*>(QStringLiteral("PaymentAmount"));
                      auto* date = dialog.findChild<QDateEdit*>(QStringLiteral("PaymentDate"));
                      auto* way = dialog.findChild<QComboBox*>(QStringLiteral("PaymentWay"));
                      if (amount && date && way) {
                          shown << dialog.windowTitle() << amount->text() << date->text()
                                << way->currentText();
                          amount->setText(QStringLiteral("100"));
                          date->setDate(QDate(2026, 3, 20));
                          way->setCurrentIndex(1);
                      }
                      dialog.accept();
                  });
    EXPECT_EQ(shown, QStringList({"Плащане по фактура № 42", "232.84", "26.03.2026", "по банка"}));
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->amount, "100");
    EXPECT_EQ(entered->date, QDate(2026, 3, 20));
    EXPECT_EQ(entered->way, "в брой");
}

}  // namespace
