#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class Dialogs;
class QWidget;
class Shell;

// F1 anywhere in the program opens the user guide in the desktop's browser at the chapter of
// the window the person is working in. Installed once on the application as an event filter.
class GuideKey : public QObject {
public:
    // `guideFile` is the guide's HTML page (guideFile() below finds it). The guide opens
    // through `shell`; a missing guide is told through `dialogs`.
    GuideKey(const QString& guideFile, Dialogs& dialogs, Shell& shell, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The window's chapter: for a message box the chapter on messages, otherwise the anchor of
    // the nearest window, itself or one it belongs to, that has a chapter of its own; empty for
    // the guide's beginning.
    static QString chapterFor(const QWidget* window);
    // The guide's address at the chapter of `window`.
    QUrl addressFor(const QWidget* window) const;
    // Every window object name with a chapter, and that chapter's anchor.
    static QList<std::pair<QString, QString>> chapters();
    // The chapter of every message box.
    static QString messagesChapter();

    // The guide's page as installed with the program, or else the one of the build tree
    // beside the program; the installed place when neither exists, so that a message names it.
    static QString guideFile(const QString& programFolder);

private:
    void open(const QWidget* window) const;

    QString guideFile_;
    Dialogs& dialogs_;
    Shell& shell_;
};
