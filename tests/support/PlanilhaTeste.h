#pragma once
// A small .xlsx written part by part for the tests of the workbook exports:
// sheets "Folha1" ... "FolhaN", each with a bold title in A1 (a shared
// string) and a formula in B2, and helpers to read a filled copy back.

#include <QByteArray>
#include <QString>

#include <string>

namespace testsupport {

void criaPlanilhaTeste(const QString &caminho, int folhas);

// The text of one part of a zip file; empty when the part is missing.
std::string leParteZip(const QString &caminho, const std::string &parte);

// The parts of a zip file in memory, names and contents in their order,
// without the moments the archive records: two archives of the same parts
// give the same bytes. Bytes that are not a whole zip file give themselves
// after a mark no archive gives.
QByteArray partesZip(const QByteArray &arquivo);

// What the worksheet holds at a cell: the number or inline text written
// into it ("" when the cell is missing or empty), and its style index.
struct CelulaLida {
    bool existe = false;
    std::string tipo;    // attribute t
    std::string valor;   // <v> or <is><t>
    std::string estilo;  // attribute s
    std::string formula; // <f>
};
CelulaLida leCelula(const QString &caminho, int folha, const std::string &celula);

}  // namespace testsupport
