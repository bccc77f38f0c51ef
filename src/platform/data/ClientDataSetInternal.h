#pragma once
// Internals shared by the client dataset, its filter expressions and the
// provider: the row store and value comparison. Not for use outside data/.

#include "platform/data/ClientDataSet.h"

#include <optional>

namespace cds_detail {

struct Record {
    qint64 id = 0;
    QVariantList values;     // current values (for a deleted row: its original values)
    QVariantList oldValues;  // original values while modified or deleted
    TUpdateStatus status = usUnmodified;
    quint64 changeSeq = 0;   // order of the row's latest change
};

// The rows every cursor over the same data shares.
struct Store {
    TFieldDefs defs;
    std::vector<std::unique_ptr<Record>> rows; // physical order, deleted rows included
    quint64 version = 1;
    qint64 nextId = 1;
    quint64 nextSeq = 1;
    bool showDeleted = false; // a delta: deleted rows are rows like the others

    Record *add(QVariantList values, TUpdateStatus status, int beforeIndex = -1);
    int indexOf(qint64 id) const;
    Record *find(qint64 id) const;
    void remove(qint64 id);
    void touch() { ++version; }
};

// Ordering of two values of any of the canonical kinds: nulls first, numbers
// across int/double/Bcd, strings by code point (or without case), dates,
// booleans, bytes. Values of unrelated kinds compare by their text.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive = false);
bool valueEquals(const QVariant &a, const QVariant &b);
bool isNumberVariant(const QVariant &v);

} // namespace cds_detail
