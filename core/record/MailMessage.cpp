/*
 * Builds the message that carries an issued document, turns it into the argument list for the
 * desktop's mail program, and clears old files out of the folder written for messages. of() takes
 * the kind and number from the issued document and the date from its number line. arguments()
 * gives every option first and the recipient last.
 */
#include "core/record/MailMessage.h"

#include "core/record/IssuedDocumentFacts.h"
#include "core/record/IssuedDocumentList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

MailMessage MailMessage::of(const IssuedDocument& issued, const QStringList& attachments) {
    MailMessage m;
    // The subject gets " от " and the date only when the number line holds a date.
    const QString date = IssuedDocumentFacts::issueDateText(issued.document);
    m.subject =
        QStringLiteral("%1 № %2").arg(IssuedDocumentList::kindText(issued.kind), issued.number);
    if (!date.isEmpty())
        m.subject += QStringLiteral(" от %1").arg(date);
    m.body = QStringLiteral(
                 "Здравейте,\n\nизпращаме Ви %1 № %2 в приложение.\n\nПоздрави\n\n"
                 "Hello,\n\nplease find attached document No %2.\n\nKind regards\n")
                 .arg(IssuedDocumentList::kindText(issued.kind).toLower(), issued.number);
    m.attachments = attachments;
    // Only a plain address is handed over: anything else could be read as an option or carry
    // further headers into the message; the person then types the recipient.
    static const QRegularExpression mailbox(
        QStringLiteral("^[A-Za-z0-9._%+'][A-Za-z0-9._%+'-]*@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    const QString to = issued.document.facts.buyer.email.trimmed();
    // An address that does not match leaves `to` empty, and arguments() then adds no recipient.
    if (mailbox.match(to).hasMatch())
        m.to = to;
    return m;
}

QStringList MailMessage::arguments() const {
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                     QStringLiteral("--body"), body};
    // Each file gets an --attach of its own.
    for (const QString& file : attachments)
        args << QStringLiteral("--attach") << file;
    if (!to.isEmpty())
        args << to;
    return args;
}

void MailMessage::removeOldFiles(const QString& folder, const QDateTime& now) {
    // The cut-off is exactly a day before `now`; a file changed at that instant or later stays.
    // Hidden files are removed as well.
    const QDateTime before = now.addDays(-1);
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        if (file.lastModified() < before)
            QFile::remove(file.absoluteFilePath());
}
