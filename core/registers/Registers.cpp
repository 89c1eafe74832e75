/*
 * Keeps the fixed list of registers. info indexes that list by the enum's value, so the entries
 * must stay in Id's declaration order.
 */
#include "core/registers/Registers.h"

namespace Registers {

const QList<Info>& all() {
    static const QList<Info> registers{
        {Id::Customers, QStringLiteral("customer.db"), QStringLiteral("КЛИЕНТИ")},
        {Id::Goods, QStringLiteral("stock.db"), QStringLiteral("СТОКИ")},
        {Id::BankDetails, QStringLiteral("Details.db"), QStringLiteral("Банкови детайли")},
        {Id::FirmProfile, QStringLiteral("Firm.db"), QStringLiteral("Фирмен профил")},
        {Id::Currencies, QStringLiteral("currency.db"), QStringLiteral("Валута")},
    };
    return registers;
}

const Info& info(Id id) {
    // Id::FirmProfile is 3 and picks the fourth entry, Firm.db.
    return all()[int(id)];
}

}  // namespace Registers
