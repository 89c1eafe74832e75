#pragma once

#include "XmlTree.h"

#include <QStringList>

// Checks of an e-invoice against the rules that matter for the documents the program issues:
// the element order of the UBL 2.1 schema's sequences, and the EN 16931 business rules (BR-…,
// BR-CO-…, BR-S/Z/E/AE/O-…, BR-DEC-…, BR-CL-… for the codes used). Each returns the broken rules,
// one text each naming the rule; empty when the document meets them.
namespace UblRules {

QStringList orderViolations(const XmlNode& root);
QStringList businessRuleViolations(const XmlNode& root);

}  // namespace UblRules
