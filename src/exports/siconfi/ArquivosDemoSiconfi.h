#pragma once
// The demo installation's SICONFI files in the table-definitions folder: the
// five account lists, made from the demo database's relationships with their
// synthetic parents, so that the look-up and the automatic relationship find
// the demo's codes. The treasury's real lists come with a real installation.

#include "exports/siconfi/ListasSiconfi.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

class TSQLConnection;

namespace siconfi {

// The SICONFI accounts of an annex that the demo's relationships use, with
// every level above them (synthetic, "S"), by code: what the demo lists and
// workbook hold. Functions (I-E/G) are the related pairs alone.
std::map<QString, ContaSiconfi> ContasDemo(TSQLConnection &conexao, AnexoLista anexo);

// Writes the lists into the folder (created when missing); returns the files written.
QStringList EscreveListasDemo(TSQLConnection &conexao, const QString &pastaTD);

// One sheet of a demo annual-statement workbook: column A from `primeira`
// down (an account code and its description), texts in other cells (headings,
// labels), A3 and A10 markers (over the texts), numbers already in cells (a
// template's leftovers), and protection of the whole sheet.
struct FolhaDemo {
    QString nome;
    int primeira = 21;
    QStringList colunaA;
    QString a3, a10;
    std::vector<std::pair<QString, double>> numeros;
    bool protegida = false;
    std::vector<std::pair<QString, QString>> textos;
};
// Writes a minimal .xlsx with the sheets in order (the first one active).
void EscrevePlanilha(const QString &arquivo, const std::vector<FolhaDemo> &folhas);

// The demo workbook's sheets, laid out as the treasury's: headings in rows 1
// to the first account row, the total row above it, then every SICONFI
// account of the demo's relationships with its upper levels in code order,
// the category rows where the sheets' totals read them (I-C rows 21, 212,
// 276 and 302; I-D and I-F rows 21 and 168; I-HI rows 21 and 432, or 428
// outside the 2014 model) and the balance sheets' fixed cells labelled. The
// workbook of an exercise before 2014 is the QDCC model.
std::vector<FolhaDemo> FolhasDemo(TSQLConnection &conexao, int exercicio, bool modelo2014);
// "SICONFI_DCA_<year>.xlsx" in the folder, from FolhasDemo; returns its path.
QString EscrevePlanilhaDemo(TSQLConnection &conexao, int exercicio, const QString &pasta);

// The publication site's templates of the exercise (index, RGF and RREO
// menus, as data packets) and small banner images; nothing for an exercise
// without templates (2010, from 2015 on). Returns the files written.
QStringList EscreveModelosPaginasDemo(const QString &pastaTD, int exercicio);

// Everything above for a demo database file, into the table-definitions
// folder; returns the files written.
QStringList EscreveArquivosDemoSiconfi(const QString &baseDados, int exercicio, const QString &pastaTD);

} // namespace siconfi
