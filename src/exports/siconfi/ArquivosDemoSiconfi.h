#pragma once
// The demo installation's SICONFI files in the table-definitions folder: the
// five account lists, made from the demo database's relationships with their
// synthetic parents, so that the look-up and the automatic relationship find
// the demo's codes. The treasury's real lists come with a real installation.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TSQLConnection;

namespace siconfi {

// Writes the lists into the folder (created when missing); returns the files written.
QStringList EscreveListasDemo(TSQLConnection &conexao, const QString &pastaTD);

// One sheet of a demo annual-statement workbook: column A from `primeira`
// down (an account code and its description), A3 and A10 markers, numbers
// already in cells (a template's leftovers), and protection of the whole sheet.
struct FolhaDemo {
    QString nome;
    int primeira = 21;
    QStringList colunaA;
    QString a3, a10;
    std::vector<std::pair<QString, double>> numeros;
    bool protegida = false;
};
// Writes a minimal .xlsx with the sheets in order (the first one active).
void EscrevePlanilha(const QString &arquivo, const std::vector<FolhaDemo> &folhas);

// The demo workbook's sheets: every SICONFI account of the demo's
// relationships in its sheet, in code order, named for the model.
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
