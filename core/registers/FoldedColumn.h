#pragma once

#include <QList>
#include <QString>
#include <compare>

// The folded text forms of one field of every record, by position, as the searches and the
// filter compare them. Beside each text its first eight UTF-16 units are kept packed in two
// numbers that order as the texts do, so that a search over a million records settles nearly
// every comparison on numbers read one after another, without reaching the texts themselves.
class FoldedColumn {
public:
    // The first units of a text, most significant first, the missing ones as zero.
    struct Key {
        quint64 high = 0;
        quint64 low = 0;
        friend bool operator==(const Key&, const Key&) = default;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    // A folded text searched for, with its packed first units.
    class Probe {
    public:
        explicit Probe(QString text);

    private:
        friend class FoldedColumn;
        QString text_;
        Key key_;
        Key mask_;            // the units of the key that the text fills
        bool inKey_ = false;  // the whole text is in the key: the key settles every comparison
    };

    FoldedColumn() = default;
    explicit FoldedColumn(QList<QString> texts);

    qsizetype size() const { return texts_.size(); }
    const QString& at(qsizetype position) const { return texts_[position]; }
    void set(qsizetype position, QString text);
    void insert(qsizetype position, QString text);
    void removeAt(qsizetype position);

    bool equals(qsizetype position, const Probe& probe) const;
    bool atLeast(qsizetype position, const Probe& probe) const;
    bool startsWith(qsizetype position, const Probe& probe) const;

private:
    static Key keyOf(const QString& text);

    QList<QString> texts_;
    QList<Key> keys_;
};
