#pragma once

#include <QPixmap>

// The pictures of the page's two buttons, drawn here rather than shipped.
namespace PageButtonPictures {

// A printer with a sheet coming out: "Отпечатай".
QPixmap print(int size = 40);
// A blank sheet with a star of newness: "Нова фактура".
QPixmap newInvoice(int size = 40);
// A sheet marked PDF with an arrow down into a tray: "Запиши PDF".
QPixmap savePdf(int size = 40);

}  // namespace PageButtonPictures
