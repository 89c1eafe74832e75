#include "core/platform/QtBulgarian.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

// The texts Qt gives the standard buttons of its own dialogs (message boxes, input boxes, the
// print and file dialogs), without their shortcut marks.
QStringList buttonTexts() {
    const QDialogButtonBox::StandardButton buttons[] = {
        QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Yes, QDialogButtonBox::No,
        QDialogButtonBox::Close};
    QDialogButtonBox box;
    QStringList texts;
    for (const QDialogButtonBox::StandardButton button : buttons)
        texts << box.addButton(button)->text().remove(u'&');
    return texts;
}

TEST(QtBulgarian, QtsOwnButtonsSpeakBulgarianOnceInstalled) {
    ASSERT_EQ(buttonTexts(), QStringList({"OK", "Cancel", "Yes", "No", "Close"}))
        << "Qt's English before start-up's loading";
    ASSERT_TRUE(installQtBulgarian(*qApp));
    EXPECT_EQ(buttonTexts(), QStringList({"Добре", "Отказ", "Да", "Не", "Затваряне"}));
}

}  // namespace
