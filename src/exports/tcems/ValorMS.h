#pragma once
// The value texts of the transparency document's `coluna` elements.
//
// Values are carried in exact decimal: a stored float is taken at six decimals
// (the stored tables hold amounts and percentages; what lies beyond is binary
// residue of the statement's arithmetic), sums and differences are computed
// on those decimals, and the text never has an exponent: "1234.5", "-0.05",
// "0.00" for zero or an empty value.

#include "platform/data/Bcd.h"

#include <QString>
#include <QVariant>

namespace tcems {

// A stored value as an exact decimal; null, empty or unreadable text is 0.
Bcd DecimalMS(const QVariant &valor);

// Plain form: the shortest decimal text with "." ("1234.5", "0.25"); "0.00"
// for zero.
QString TextoMS(const Bcd &valor);
inline QString TextoMS(const QVariant &valor) { return TextoMS(DecimalMS(valor)); }

// Two-decimal form ("###0.00", rounded half away from zero, "."): 1234.5 ->
// "1234.50", -1234.567 -> "-1234.57"; a null value "0.00".
QString TextoDuasCasasMS(const QVariant &valor);

inline const QString kZeroMS = QStringLiteral("0.00");

} // namespace tcems
