#pragma once

#include "registers/StartFolder.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

class Program;
class QAbstractItemView;

// One run of the program in a start folder of its own, reached only as a person reaches it: the
// windows and their controls are found by their design names ("Main", "Form4", "Edit1"), the
// menu's tiles by their captions, and everything is done with the mouse and the keyboard.
class UserPath : public ::testing::Test {
protected:
    UserPath();
    ~UserPath() override;

    // Starts the program, answering its VAT question with the offered rate, and shows the menu.
    void startProgram();
    void endProgram();

    // The top-level window with this name, or null.
    static QWidget* window(const QString& name);
    // The control `name` of window `windowName`, or null.
    template <class T>
    static T* control(const QString& windowName, const QString& name) {
        QWidget* w = window(windowName);
        return w ? w->findChild<T*>(name) : nullptr;
    }
    // A click on the menu's tile with this caption.
    static void clickTile(const QString& caption);
    // Whether the window is up and active, waiting for it a little.
    static bool isActive(const QString& windowName);

    // Keys as the keyboard sends them: to the active window, which hands them to its focused
    // control. Any text, Cyrillic included, one key a character.
    static void typeIntoFocus(const QString& text);
    static void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The name of the control that has the keyboard focus, or of the named control that holds
    // it (an editable list's line, a grid's cell editor).
    static QString focusedControl();

    // The column whose caption is `caption`, -1 when there is none.
    static int columnOf(const QAbstractItemView* view, const QString& caption);
    // The centre of a cell, in the coordinates of the view's viewport.
    static QPoint cellCentre(const QAbstractItemView* view, int row, int column);
    // A click on the grid row whose `caption` column shows `text`; false when no row shows it.
    static bool clickRow(QAbstractItemView* view, const QString& caption, const QString& text);

    // The text of the document page's field `name`.
    static QString pageText(const QString& name);
    // The bytes of a file of the start folder.
    QByteArray startFile(const QString& name) const;

    StartFolder start;   // the folder the program starts in, with the medium's registers
    TempFolder install;  // the installation folder, whose "DB" keeps the printed pages
    ScriptedDialogs dialogs;
    RecordingShell shell;
    std::unique_ptr<Program> program;
};
