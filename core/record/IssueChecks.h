#pragma once

#include <QString>
#include <optional>

class Document;

// What is looked at before a document's number is issued, beside the number itself.
namespace IssueChecks {

// A document without an article, or without the customer's name, is no document to issue:
// AppError saying what is missing, before anything is written.
void refuseEmptyDocument(const Document& document);

// The question asked before the first print of a document whose article rows do not add up to
// its totals (a cell changed by hand in the line table), naming the first row that does not;
// nothing when they agree.
std::optional<QString> rowsDisagreeQuestion(const Document& document);

// The question asked before the first print of a document without VAT whose ground names none
// of the table of grounds, listing the grounds the table knows; nothing for a ground it knows,
// or a document that charges VAT.
std::optional<QString> unknownGroundQuestion(const Document& document);

}  // namespace IssueChecks
