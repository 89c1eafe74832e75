/*
 * Classifies a typed payment text by the first table word found in its lower-cased form. Table
 * order decides overlaps: "банкова карта" holds both "банк" and "карт", and "карт" comes first, so
 * the text counts as Card. A blank text stays None, with its text emptied.
 */
#include "core/document/PaymentWay.h"

#include <utility>

PaymentWay PaymentWay::typed(const QString& text) {
    PaymentWay way;
    way.text = text.trimmed();
    if (way.text.isEmpty())
        return way;
    // The usual ways a page writes, by a word each holds; the first that matches decides.
    static const std::pair<const char16_t*, Kind> ways[] = {
        {u"брой", Kind::Cash},         {u"кеш", Kind::Cash},          {u"cash", Kind::Cash},
        {u"карт", Kind::Card},         {u"card", Kind::Card},         {u"дебит", Kind::DirectDebit},
        {u"debit", Kind::DirectDebit}, {u"банк", Kind::Transfer},     {u"превод", Kind::Transfer},
        {u"bank", Kind::Transfer},     {u"transfer", Kind::Transfer}, {u"сметка", Kind::Transfer},
    };
    const QString lower = way.text.toLower();
    way.kind = Kind::Other;
    for (const auto& [word, kind] : ways)
        if (lower.contains(QStringView(word))) {
            way.kind = kind;
            break;
        }
    return way;
}
