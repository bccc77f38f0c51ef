#pragma once
// Which annexes the court requires in a transparency file: by entity kind
// ("CAM" chamber, "PRE" executive), population ("INF" under 50 thousand
// inhabitants, "SUP"), period kind ("BIM", "QUA", "SEM") and reference
// period. In a four-month or semester file annexes 1 to 7 are the RGF's.

#include <QList>
#include <QString>

namespace tcems {

struct AnexosExigidos {
    QList<int> anexos;      // annex numbers, ascending
    bool pularPermitido = true; // the "skip the prints" box may be used
};

AnexosExigidos AnexosExigidosMS(const QString &tipoENT, const QString &tipoPOP, const QString &tipoPER,
                                const QString &tipoREF);

// Roman numeral of 1..14 ("I" .. "XIV").
QString RomanoMS(int n);

} // namespace tcems
