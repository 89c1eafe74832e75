#pragma once

#include <QList>
#include <QString>

// The five registers: the file each is kept in and the browser's caption while it is open.
// The caption is how every operation tells which register is open.
namespace Registers {

enum class Id { Customers, Goods, BankDetails, FirmProfile, Currencies };

struct Info {
    Id id;
    QString fileName;
    QString caption;
};

const Info& info(Id id);
const QList<Info>& all();

}  // namespace Registers
