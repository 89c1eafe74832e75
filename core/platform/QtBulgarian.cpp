/*
 * Loads Qt's Bulgarian translations and installs them on the application.
 */
#include "core/platform/QtBulgarian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtBulgarian(QCoreApplication& app) {
    // Parented to `app`, so it lives as long as the application does, and deleted at once when
    // loading fails.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_bg"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
