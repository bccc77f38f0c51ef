#pragma once
// The TCE-MS export's data module: the choices of a run (entity kind,
// population, period kind and reference, output folder), the annex flags the
// annex forms set when they print for the export, and CriandoXML, which runs
// the annex writers of the period kind over the court's layouts and the
// stored tables and saves the transparency document.
//
// The writers read only the stored tables (and the few queries their annexes
// need), each table once per run. A writer that cannot do its work (a layout
// file missing, a stored table absent or damaged) ends the run with the
// reason and no file is written; a layout line that a writer cannot place is
// told (the layout error) and left without values.

#include "exports/tcems/DocumentoLrf.h"
#include "exports/tcems/LayoutMS.h"

#include <QString>
#include <QStringList>

#include <functional>

class TSQLConnection;

namespace rreo {
class IStoredTables;
}

namespace tcems {

// What a generation reads.
struct FontesMS {
    rreo::IStoredTables &tabelas;
    TSQLConnection &conexao;
    QString pastaTD;        // the table-definitions folder (layouts)
    QString schemaLocation; // the court's schema location
    // The layout errors go here as they are found (the program shows them).
    std::function<void(const QString &)> avisaLayout;
};

struct ResultadoMS {
    bool ok = false;
    QString arquivo;       // the file written
    QString erro;          // the failure's message
    QStringList avisos;    // the layout errors, in order
};

class TDMMS {
public:
    // --- choices of the run (set by the export form or the headless export)
    QString TipoENT;    // "CAM" or "PRE"
    QString TipoPOP;    // "INF" or "SUP"
    QString TipoPER;    // "BIM", "QUA" or "SEM"
    QString TipoREF;    // "1".."6"
    QString CaminhoXML; // output folder, ending with a separator
    QString ExercicioMS;

    // Annex n (1..14) was produced for the export: an RREO annex in a
    // bimester run, an RGF annex (1..7) otherwise.
    bool FazAnexo(int n) const;
    void DefineFazAnexo(int n, bool feito);
    // Clears the fourteen flags of both report families.
    void LimpaFlags();
    // The numerals of the annexes in `anexos` not yet produced, each followed
    // by ", " ("II, V, "), as the missing-annex messages list them; empty when
    // all were.
    QString AnexosNaoGerados(const QList<int> &anexos) const;

    // Builds and saves the document of the current choices: the exercise is
    // read, the writers of the period kind run in annex order, and the file
    // is written into CaminhoXML. Nothing is shown here.
    ResultadoMS Gera(FontesMS &fontes);

    // The program's generation: reads from the program's store and
    // connection, tells the layout errors as they come, then success
    // ("XML <file> gerado com sucesso!!!") or failure ("Erro ao Gerar o
    // XML!!!\rErro: <reason>").
    ResultadoMS CriandoXML();
};

// The one export data module of the program.
TDMMS &DMMS();

// Why a file of exercise `exercicio` (CADCLI.MEXER) must not be written
// from the database of the configured year (ZORV.INI [ZORV] ano): it would
// carry another exercise's layout over this year's figures. Empty when they
// agree, or when no year is configured.
QString ExercicioDivergenteMS(const QString &exercicio);

// The court's schema location written into the root: parSTN.ini [LRFMS]
// SCHEMALOCATION, else the default.
QString SchemaLocationMS();
inline const QString kSchemaLocationPadrao = QStringLiteral("LRF_TRANSPARENCIA.xsd");

// The layout-error message of annex `anexo` for a line and its key.
QString MensagemErroLayout(const QString &anexo, const QString &linha, const QString &chave);

} // namespace tcems
