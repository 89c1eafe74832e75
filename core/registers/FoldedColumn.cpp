#include "core/registers/FoldedColumn.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kHalfUnits = 4;
constexpr int kKeyUnits = 2 * kHalfUnits;

quint64 packed(const QString& text, int from) {
    quint64 half = 0;
    for (int i = from; i < from + kHalfUnits; ++i)
        half = (half << 16) | (i < text.size() ? text[i].unicode() : 0u);
    return half;
}

quint64 halfMask(qsizetype units) {
    const int filled = int(std::clamp<qsizetype>(units, 0, kHalfUnits));
    return filled == 0 ? 0 : ~quint64(0) << (16 * (kHalfUnits - filled));
}

}  // namespace

// A shorter text is less than any text it begins, and QString orders by UTF-16 units too, so
// unequal keys order as their texts do. Equal keys say no more than that the first units agree,
// unless a text lies wholly in its key.
FoldedColumn::Key FoldedColumn::keyOf(const QString& text) {
    return Key{packed(text, 0), packed(text, kHalfUnits)};
}

FoldedColumn::Probe::Probe(QString text)
    : text_(std::move(text)),
      key_(keyOf(text_)),
      mask_{halfMask(text_.size()), halfMask(text_.size() - kHalfUnits)},
      // A zero unit would read as a missing one.
      inKey_(text_.size() <= kKeyUnits && !text_.contains(QChar(0))) {}

FoldedColumn::FoldedColumn(QList<QString> texts) : texts_(std::move(texts)) {
    keys_.reserve(texts_.size());
    for (const QString& text : std::as_const(texts_))
        keys_ << keyOf(text);
}

void FoldedColumn::set(qsizetype position, QString text) {
    keys_[position] = keyOf(text);
    texts_[position] = std::move(text);
}

void FoldedColumn::insert(qsizetype position, QString text) {
    keys_.insert(position, keyOf(text));
    texts_.insert(position, std::move(text));
}

void FoldedColumn::removeAt(qsizetype position) {
    keys_.removeAt(position);
    texts_.removeAt(position);
}

bool FoldedColumn::equals(qsizetype position, const Probe& probe) const {
    if (keys_[position] != probe.key_)
        return false;
    // The probe lies wholly in the key, so the text begins with it.
    if (probe.inKey_)
        return texts_[position].size() == probe.text_.size();
    return texts_[position] == probe.text_;
}

bool FoldedColumn::atLeast(qsizetype position, const Probe& probe) const {
    const Key& key = keys_[position];
    if (key != probe.key_)
        return key > probe.key_;
    return probe.inKey_ || texts_[position] >= probe.text_;
}

bool FoldedColumn::startsWith(qsizetype position, const Probe& probe) const {
    const Key& key = keys_[position];
    if ((key.high & probe.mask_.high) != probe.key_.high ||
        (key.low & probe.mask_.low) != probe.key_.low)
        return false;
    return probe.inKey_ || texts_[position].startsWith(probe.text_);
}
