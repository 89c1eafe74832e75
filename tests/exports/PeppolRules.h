#pragma once

#include "XmlTree.h"

#include <QStringList>

// The rules Peppol BIS Billing 3.0 adds to EN 16931 that matter for the documents the program
// issues (PEPPOL-EN16931-R001, R002, R003, R004, R010, R020, R120, CL008, P0100/P0101), written
// from the published rules. Each broken rule is one text naming it; empty when the document
// meets them.
namespace PeppolRules {

QStringList violations(const XmlNode& root);

}  // namespace PeppolRules
