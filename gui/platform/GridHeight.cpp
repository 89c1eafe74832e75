/*
 * Sizes a grid's height to its rows: four rows of default height 18 give 4 × 19 + 3 = 79 pixels,
 * and a grid without a model gets 3.
 */
#include "gui/platform/GridHeight.h"

#include <QHeaderView>
#include <QTableView>

void fitGridHeight(QTableView* grid) {
    const int rows = grid->model() ? grid->model()->rowCount() : 0;
    grid->resize(grid->width(), rows * (grid->verticalHeader()->defaultSectionSize() + 1) + 3);
}
