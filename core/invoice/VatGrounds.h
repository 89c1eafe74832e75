#pragma once

#include <QString>
#include <span>

// One legal ground on which a document charges no VAT.
struct VatGroundEntry {
    QString citation;   // as the grounds list offers it and the page prints it
    QString legalText;  // its line(s) in the "?" message; empty where the message has none
    bool oldLaw;        // the law of 2007, kept so that settings files naming it still work
    QString category;   // the EN 16931 VAT category: "AE", "O", "K", "G" or "E"
    // Whether the supply rests on the buyer's VAT registration in another member state, so that
    // a document citing it must name the buyer's VAT number.
    bool buyerVatNumberRequired;
};

// The table of grounds, in the order of the grounds list after its dotted "no ground" item: those
// of the law of 2007 at their old places, then those of today.
namespace VatGrounds {

std::span<const VatGroundEntry> all();
// The ground a text names: its citation, with spaces and the word "от" ("чл. 28 от ЗДДС" and
// "чл. 28 ЗДДС") not counted; none for a text that names no ground of the table.
const VatGroundEntry* find(const QString& text);

}  // namespace VatGrounds
