/*
 * Rebuilds the facts from an old page by offering every field's text to InvoiceFacts::take. It
 * then fills, from the page's own members, what no field carries. Only the first total that fails
 * to parse is kept as unreadable; dates that fail are dropped. The countries come from
 * earlierCountry, applied to the VAT numbers read off the page.
 */
#include "core/document/RecoveredFacts.h"

#include "core/document/Document.h"
#include "core/registers/RegisterUpgrade.h"

InvoiceFacts RecoveredFacts(const Document& page) {
    using F = DocumentField;
    InvoiceFacts facts;
    for (int i = 0; i < int(F::Count); ++i) {
        const F field = F(i);
        const QString text = page.text(field);
        const bool total = Document::isHomeAmount(field) || Document::isForeignAmount(field);
        // A date that names none stays unknown; a total that is no amount is kept as it was.
        if (!facts.take(field, text) && total && !facts.unreadableTotal) {
            facts.unreadableTotal = text;
            facts.unreadableField = field;
        }
    }
    facts.totals.computed = true;
    facts.number = page.number;
    facts.kind = page.kindShown();
    facts.articles = InvoiceArticle::fromRows(page.articleRows);
    // The percent sign and everything after it are cut before parsing, so "20%" parses as 20. An
    // unparseable rate becomes a default Amount.
    QString rate = page.vatRateText.trimmed();
    if (const qsizetype percent = rate.indexOf(u'%'); percent >= 0)
        rate.truncate(percent);
    facts.vatRate = Amount::parse(rate).value_or(Amount());
    facts.homeCurrency = page.homeMark;
    facts.foreignCurrency = page.foreignMark;
    facts.exchangeRate = page.exchangeRate;
    facts.seller.country = RegisterUpgrade::earlierCountry(facts.seller.vatNumber);
    facts.buyer.country = RegisterUpgrade::earlierCountry(facts.buyer.vatNumber);
    return facts;
}
