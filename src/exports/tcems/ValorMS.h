#pragma once
// The value texts of the transparency document's `coluna` elements.
//
// A stored float is taken as its shortest decimal form of up to 15
// significant digits: 1234.5678901234 stays whole, while the binary residue
// the statement's arithmetic leaves beyond them goes (1045842.2999999999 is
// 1045842.3). Sums and differences are exact on those decimals, and the text
// never has an exponent: "1234.5", "-0.05", "0.00" for zero or an empty
// value. An exact decimal holds 18 decimals, so a value under 10^-4 keeps
// fewer than 15 digits, and one under 10^-18 is 0.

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
