#include "core/document/VatGround.h"

#include "core/invoice/VatGrounds.h"

VatGround VatGround::named(const QString& text) {
    VatGround ground;
    const QString item = text.trimmed();
    if (item.isEmpty() || item.count(u'.') == item.size())
        return ground;
    // A ground the table does not hold has no category: nothing tells what the supply is.
    const VatGroundEntry* known = VatGrounds::find(item);
    ground.category = known ? known->category : QString();
    ground.legalText = item;
    return ground;
}
