/*
 * previous_ is declared before entered_, so the old path is captured before setCurrent runs. The
 * destructor returns there even when entering failed.
 */
#include "support/ScopedCurrentFolder.h"

#include <QDir>

ScopedCurrentFolder::ScopedCurrentFolder(const QString& folder)
    : previous_(QDir::currentPath()), entered_(QDir::setCurrent(folder)) {}

ScopedCurrentFolder::~ScopedCurrentFolder() {
    QDir::setCurrent(previous_);
}
