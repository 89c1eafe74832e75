#pragma once

#include <QString>

// The permission bits of the file or folder at `path` as the system keeps them (0644, 0700);
// -1 when it cannot be read. Qt's own permission flags mix the owner and the running user.
int fileMode(const QString& path);
