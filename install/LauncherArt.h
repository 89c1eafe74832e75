#pragma once

#include <QIcon>
#include <QPixmap>

// The launcher's pictures, drawn here rather than shipped as files.
namespace LauncherArt {

// The window's background, 735 x 551.
QPixmap background();
// A picture button at rest and pressed, 191 x 34 each.
QPixmap button();
QPixmap pressedButton();
// The program's icon.
QIcon icon();

}  // namespace LauncherArt
