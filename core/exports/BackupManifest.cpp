/*
 * Turns a backup's description into indented JSON and back. toJson writes the program tag, format,
 * version, creation time, firm, server flag, record counts by firm and series, and the member
 * list, and adds the chain head only when there is one. fromJson reads the same keys, taking
 * absent or mistyped values as zero or empty. It refuses a document that is not an object, carries
 * another program tag, or has too small a format, no version, no members, or a version that is not
 * plain numbers and dots. isLaterThan compares the stored version and format with the running
 * program's.
 */
#include "core/exports/BackupManifest.h"

#include "core/platform/AppError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVersionNumber>

const QString BackupManifest::kMemberName = QStringLiteral("manifest.json");

namespace {

// Written into every manifest and required by fromJson; it is what tells this program's manifest
// from any other JSON.
const QString kProgram = QStringLiteral("Quillmar 2007");

AppError notOurs(const QString& why) {
    return AppError(QStringLiteral("не е резервно копие на Quillmar 2007: %1").arg(why));
}

}  // namespace

QByteArray BackupManifest::toJson() const {
    QJsonArray counts;
    for (const RecordCount& c : record)
        counts.append(QJsonObject{{"firm", c.firm},
                                  {"series", c.series},
                                  {"documents", c.documents},
                                  {"last_number", c.lastNumber}});
    QJsonArray files;
    for (const Member& m : members)
        files.append(QJsonObject{
            {"name", m.name}, {"sha256", QString::fromLatin1(m.sha256)}, {"size", m.size}});
    QJsonObject root{{"program", kProgram},       {"format", format},
                     {"version", programVersion}, {"created", created.toString(Qt::ISODate)},
                     {"firm", firmName},          {"on_server", onServer},
                     {"record", counts},          {"members", files}};
    // Left out when empty, and fromJson reads an absent key back as an empty chainHead.
    if (!chainHead.isEmpty())
        root.insert(QStringLiteral("chain_head"), chainHead);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

BackupManifest BackupManifest::fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject())
        throw notOurs(QStringLiteral("описът му не се чете (%1)").arg(error.errorString()));
    const QJsonObject root = document.object();
    if (root.value("program").toString() != kProgram)
        throw notOurs(QStringLiteral("описът му не е от тази програма"));
    BackupManifest m;
    m.format = root.value("format").toInt();
    m.programVersion = root.value("version").toString();
    // A missing or malformed date gives an invalid QDateTime rather than an error.
    m.created = QDateTime::fromString(root.value("created").toString(), Qt::ISODate);
    m.firmName = root.value("firm").toString();
    m.onServer = root.value("on_server").toBool();
    m.chainHead = root.value("chain_head").toString();
    for (const QJsonValue& v : root.value("record").toArray()) {
        const QJsonObject c = v.toObject();
        m.record << RecordCount{c.value("firm").toInt(), c.value("series").toString(),
                                c.value("documents").toInteger(),
                                c.value("last_number").toInteger()};
    }
    for (const QJsonValue& v : root.value("members").toArray()) {
        const QJsonObject f = v.toObject();
        m.members << Member{f.value("name").toString(), f.value("sha256").toString().toLatin1(),
                            f.value("size").toInteger()};
    }
    // A format key that is absent or not a number reads as 0, so the test against 1 catches it.
    if (m.format < 1 || m.programVersion.isEmpty() || m.members.isEmpty())
        throw notOurs(QStringLiteral("описът му е непълен"));
    // A version read only in part ("v9.0" reads as none) would pass for an older one.
    static const QRegularExpression plainVersion(
        QStringLiteral("\\A[0-9]{1,9}(\\.[0-9]{1,9}){0,3}\\z"));
    // Up to four parts of one to nine digits each, for example "1.4.2"; nine digits keep each part
    // within an int for QVersionNumber.
    if (!plainVersion.match(m.programVersion).hasMatch())
        throw notOurs(QStringLiteral("версията в описа му не се чете (%1)").arg(m.programVersion));
    return m;
}

bool BackupManifest::isLaterThan(const QString& ours) const {
    // Either test alone is enough: version 1.5 is later than 1.4, and format 2 is later whatever
    // the version.
    return QVersionNumber::fromString(programVersion) > QVersionNumber::fromString(ours) ||
           format > kFormat;
}
