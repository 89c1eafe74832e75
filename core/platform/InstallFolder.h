#pragma once

#include <QString>

// The folder the installer fills and in whose "DB" sub-folder the program keeps its stored
// document images. On Windows the fixed folder under Program Files; elsewhere the per-user
// folder "Quillmar2007" under the XDG data home, because a normal user must be able to write
// there and the desktop menu entry made by the medium's setup program points at it.
QString installFolder();
