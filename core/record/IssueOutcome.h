#pragma once

#include <QString>

// What issuing a composed document came to.
struct IssueOutcome {
    enum class Result {
        Issued,     // the number issued: recorded, stock sold, chain linked, pictures stored
        Reprinted,  // an issued document printed again: its pictures stored, nothing recorded
        Declined,   // the person answered no to a question before the issue; nothing written
        Refused,    // not a document to issue as it stands; nothing written
        Failed,     // the issue failed and was undone: nothing recorded, no picture left
    };

    Result result = Result::Declined;
    QString reason;       // for Refused and Failed: the message for the person
    QString number;       // the document's number, normalised
    QString picturePath;  // the stored bitmap, once stored

    bool printable() const { return result == Result::Issued || result == Result::Reprinted; }
};
