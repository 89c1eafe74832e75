#pragma once

#include "core/document/InvoiceFacts.h"

#include <QJsonObject>

// The typed invoice as the record keeps it beside the page's texts: amounts as exact decimal
// texts, dates as ISO dates ("" for none), the kinds by names that never change.
namespace InvoiceFactsJson {

QJsonObject write(const InvoiceFacts& facts);
InvoiceFacts read(const QJsonObject& object);

}  // namespace InvoiceFactsJson
