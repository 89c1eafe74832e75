/*
 * Builds an XmlNode tree from XML bytes with QXmlStreamReader and answers slash-separated path
 * queries over it. parse skips to the first start element and hands the reader to readElement,
 * which recurses once per child element until it meets its own end element. Names in the two UBL
 * component namespaces get "cac:"/"cbc:" from their namespace URI, so queries do not depend on the
 * prefixes the document chose. find and textAt are built on all.
 */
#include "XmlTree.h"

#include <QXmlStreamReader>
#include <stdexcept>

namespace {

QString prefixed(const QXmlStreamReader& r) {
    const QString ns = r.namespaceUri().toString();
    const QString local = r.name().toString();
    if (ns.endsWith(QStringLiteral("CommonAggregateComponents-2")))
        return QStringLiteral("cac:") + local;
    if (ns.endsWith(QStringLiteral("CommonBasicComponents-2")))
        return QStringLiteral("cbc:") + local;
    return local;
}

XmlNode readElement(QXmlStreamReader& r) {
    XmlNode node;
    node.name = prefixed(r);
    for (const QXmlStreamAttribute& a : r.attributes())
        node.attributes[a.name().toString()] = a.value().toString();
    // Each child's end element is consumed inside its own recursive call, so the first EndElement
    // seen here is this element's own.
    while (r.readNext() != QXmlStreamReader::EndElement) {
        if (r.hasError())
            throw std::runtime_error(r.errorString().toStdString());
        if (r.isStartElement())
            node.children << readElement(r);
        else if (r.isCharacters() && !r.isWhitespace())
            node.text += r.text();
    }
    return node;
}

}  // namespace

const XmlNode* XmlNode::find(const QString& path) const {
    const QList<const XmlNode*> nodes = all(path);
    return nodes.isEmpty() ? nullptr : nodes.first();
}

QList<const XmlNode*> XmlNode::all(const QString& path) const {
    QList<const XmlNode*> current{this};
    // Each step keeps every matching child of every node from the step before, so two cac:A each
    // holding one cbc:B give both Bs in document order; an empty path matches nothing.
    for (const QString& step : path.split(u'/')) {
        QList<const XmlNode*> next;
        for (const XmlNode* n : current)
            for (const XmlNode& c : n->children)
                if (c.name == step)
                    next << &c;
        current = next;
    }
    return current;
}

QString XmlNode::textAt(const QString& path) const {
    const XmlNode* n = find(path);
    // An absent node and an empty element both give an empty string.
    return n ? n->text : QString();
}

QStringList XmlNode::childNames() const {
    QStringList names;
    for (const XmlNode& c : children)
        names << c.name;
    return names;
}

XmlNode XmlNode::parse(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            return readElement(r);
        if (r.hasError())
            break;
    }
    // Reached when the stream ends or fails before any start element.
    throw std::runtime_error("no root element: " + r.errorString().toStdString());
}
