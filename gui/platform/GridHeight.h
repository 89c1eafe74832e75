#pragma once

class QTableView;

// The height rule of the text grids of the line table and the page: every row is its default
// height plus the one-pixel line under it, and the frame takes three pixels.
void fitGridHeight(QTableView* grid);
