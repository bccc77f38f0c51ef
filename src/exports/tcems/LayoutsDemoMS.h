#pragma once
// Demo layout files of the transparency document, in the court's data-packet
// format, covering every line the annex writers place. w284-demodb writes
// them into the table-definitions folder of the installation it makes; a
// real installation carries the court's own files there.

#include <QString>
#include <QStringList>

#include "exports/tcems/LayoutMS.h"

namespace tcems {

// The file names and their contents.
struct LayoutDemoMS {
    QString arquivo; // "ID_ANX1_RGF_2013.XML"
    QString texto;   // the definition: "A|numero|tipo|descricao", "G|numero|descricao", "L|numero|descricao"
};
const QList<LayoutDemoMS> &LayoutsDemoMS();

// A layout from the definition text of LayoutDemoMS.
LayoutMS LayoutDeTexto(const QString &arquivo, const QString &texto);

// Writes every demo layout into `pastaTD` (created when missing), replacing
// files of the same names. Returns the files written; throws ErroMS.
QStringList GravaLayoutsDemoMS(const QString &pastaTD);

} // namespace tcems
