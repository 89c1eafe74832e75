/*
 * A row is empty only when all eight of its cells are.
 */
#include "core/invoice/InvoiceLine.h"

#include <algorithm>

bool InvoiceLine::isEmpty() const {
    return std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.isEmpty(); });
}
