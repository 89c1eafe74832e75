#include "gui/program/GuideKey.h"

#include "core/platform/Dialogs.h"
#include "gui/platform/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

GuideKey::GuideKey(const QString& guideFile, Dialogs& dialogs, Shell& shell, QObject* parent)
    : QObject(parent), guideFile_(guideFile), dialogs_(dialogs), shell_(shell) {}

QList<std::pair<QString, QString>> GuideKey::chapters() {
    return {
        {QStringLiteral("Main"), QStringLiteral("menu")},
        {QStringLiteral("Form1"), QStringLiteral("table")},
        {QStringLiteral("Form4"), QStringLiteral("registers")},
        {QStringLiteral("Doc"), QStringLiteral("page")},
        {QStringLiteral("PrintDlgNik"), QStringLiteral("printing")},
        {QStringLiteral("IssuedDocuments"), QStringLiteral("issued-documents")},
        {QStringLiteral("CustomerSummary"), QStringLiteral("payments")},
        {QStringLiteral("BackupProgress"), QStringLiteral("backup")},
    };
}

QString GuideKey::messagesChapter() {
    return QStringLiteral("messages");
}

QString GuideKey::chapterFor(const QWidget* window) {
    // A message box is explained in the chapter on messages, whichever window it came from.
    if (qobject_cast<const QMessageBox*>(window))
        return messagesChapter();
    const QList<std::pair<QString, QString>> known = chapters();
    for (const QWidget* w = window; w; w = w->parentWidget())
        for (const auto& [name, anchor] : known)
            if (w->objectName() == name)
                return anchor;
    return {};
}

QUrl GuideKey::addressFor(const QWidget* window) const {
    QUrl address = QUrl::fromLocalFile(QFileInfo(guideFile_).absoluteFilePath());
    const QString chapter = chapterFor(window);
    if (!chapter.isEmpty())
        address.setFragment(chapter);
    return address;
}

void GuideKey::open(const QWidget* window) const {
    if (!QFileInfo(guideFile_).isFile()) {
        dialogs_.message(QStringLiteral("Ръководството не е намерено: \"%1\".")
                             .arg(QDir::toNativeSeparators(guideFile_)));
        return;
    }
    shell_.openUrl(addressFor(window));
}

bool GuideKey::eventFilter(QObject* watched, QEvent* event) {
    // A key press comes first to the window's QWindow, then to the widget with the focus and
    // its parents: taken at its first stop, it opens the guide once.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    const QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        if (const auto* widget = qobject_cast<const QWidget*>(watched))
            window = widget->window();
    open(window);
    return true;
}

QString GuideKey::guideFile(const QString& programFolder) {
    const QDir bin(programFolder);
    // QM_GUIDE_FROM_BIN is the installed layout's path from the commands' folder to the guide.
    const QString installed = QDir::cleanPath(
        bin.filePath(QStringLiteral(QM_GUIDE_FROM_BIN) + QStringLiteral("/index.html")));
    // The build tree: app/<program> beside guide/.
    const QString built = QDir::cleanPath(bin.filePath(QStringLiteral("../guide/index.html")));
    if (!QFileInfo(installed).isFile() && QFileInfo(built).isFile())
        return built;
    return installed;
}
