#pragma once

#include <QString>
#include <QStringList>

class RegisterTableModel;

// What the register benchmarks share: the goods they search, the texts typed into the search box
// and the grid's first screen.
namespace goods {

inline constexpr int kScreenRows = 20;  // rows the grid shows at its designed height

inline const QString kNumber = QStringLiteral("Пор. №");
inline const QString kDescription = QStringLiteral("Описание на стока/услуга");

// Every prefix of each typed text is one keystroke; after each text the box is emptied.
QStringList keystrokes();

// Adds `records` generated goods to the goods register file `stockFile`, in one transaction. The
// same count gives the same goods. Throws std::runtime_error with the engine's message.
void fill(const QString& stockFile, int records);

// Reads every value of the grid's first screen, as painting it does.
void showFirstScreen(RegisterTableModel& model);

}  // namespace goods
