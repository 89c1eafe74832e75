#pragma once

#include "support/AnsweringDialogs.h"
#include "support/RecordingShell.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;
class LineTableWindow;

namespace bench {

// Dialogs that answer as a person pressing OK would: an input box gets the next queued answer or
// else keeps its preset (the start-up's VAT question keeps the stored rate), a question is
// answered No, the system print dialog is never confirmed. Installs itself while alive.
class AutoDialogs : public AnsweringDialogs {
public:
    AutoDialogs() { keepPreset = true; }
};

// A shell that starts nothing: the stored page is not handed to a viewer while measuring.
using QuietShell = RecordingShell;

// Waits until `window` is on the screen, then lets the event loop run until it has nothing left
// to do (layouts, the first paint). Throws std::runtime_error when the window never appears.
void waitUntilIdle(QWidget* window);
// Runs the event loop until it has nothing left to do.
void drainEvents();

// A start folder and an installation folder for one run: the medium's registers, filled with an
// own firm (with a logo and its counters), its bank details, a customer and `goods` goods.
class StartFolder {
public:
    explicit StartFolder(int goods = 30);
    QString path() const { return start_.path(); }
    QString installPath() const { return install_.path(); }
    QString registerFile(const QString& name) const;

private:
    QTemporaryDir start_;
    QTemporaryDir install_;
};

// Puts the medium's registers into `startDirectory` and fills them as StartFolder does.
void fillStartFolder(const QString& startDirectory, int goods);

// Adds `count` generated goods to the goods register of `startDirectory`, in one transaction.
void addGoods(const QString& startDirectory, int count);

// Enters `count` one-line articles on the line table screen through its entry line and its
// hidden "Добави", as the goods take does.
void enterArticles(LineTableWindow& form1, int count);

// The text of the figure a benchmark reports beside its name, e.g. peak memory in megabytes.
double peakResidentMegabytes();

}  // namespace bench
