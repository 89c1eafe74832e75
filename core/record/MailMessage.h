#pragma once

#include "core/record/IssuedDocument.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// A new message that carries an issued document, for the desktop's mail program: its subject
// names the document ("Фактура № 0000000042 от 14.12.2026"), a short Bulgarian and English
// body, and the files attached, to the customer's address. The arguments are a list, never one
// command line.
struct MailMessage {
    QString to;  // the customer's e-mail address from its record; empty when it has none
    QString subject;
    QString body;
    QStringList attachments;  // full paths

    static MailMessage of(const IssuedDocument& issued, const QStringList& attachments);
    // The arguments of the desktop's "xdg-email" for this message.
    QStringList arguments() const;

    // Removes the files of `folder` (the files written to go with a message) last changed more
    // than a day before `now`: by then the mail program has long read them.
    static void removeOldFiles(const QString& folder, const QDateTime& now);
};
