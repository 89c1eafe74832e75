#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A parsed XML document small enough to walk in tests. Element names carry the UBL prefixes
// ("cbc:ID", "cac:Party"), whatever prefixes the document itself used; the root has none.
struct XmlNode {
    QString name;
    QMap<QString, QString> attributes;
    QString text;
    QList<XmlNode> children;

    // The first child on the path "cac:Party/cac:PostalAddress"; nullptr when absent.
    const XmlNode* find(const QString& path) const;
    // Every node on the path.
    QList<const XmlNode*> all(const QString& path) const;
    QString textAt(const QString& path) const;
    QStringList childNames() const;

    // Throws std::runtime_error on malformed XML.
    static XmlNode parse(const QByteArray& xml);
};
