#include "core/registers/RegisterSearch.h"

#include "core/registers/RegisterTable.h"

#include <exception>

void SearchRegister(RegisterTable& table, const QString& section, const QString& text) {
    try {
        // An empty text searches for nothing: every record shows again. (Compared as a value it
        // would narrow the view to the records whose section is empty.)
        const bool found = !text.isEmpty() && table.locate(section, text);
        if (found) {
            table.setFilter(section, RegisterTable::Condition::Equal, text);
            table.setFiltered(true);
            if (table.recordCount() == 0)
                table.setFilter(section, RegisterTable::Condition::AtLeast, text);
        } else {
            table.setFiltered(false);
        }
    } catch (const std::exception&) {
    }
    table.refresh();
}
