#pragma once
// The choices of one SIGAP export run, so that the writers read no widget:
// layout, the court's entity code, the exercise, the period (kind and
// position in its list), the reference date, the output folder and the store.
// The export form fills it from its controls; the headless tool from its
// options; tests directly.

#include <QString>
#include <QStringList>

#include <functional>

namespace rreo {
class IStoredTables;
}
namespace w284::io {
class FileSet;
}

namespace sigap {

enum class Layout { Ate2013, De2014 };
// The layout of an exercise: 2013 and earlier, the older one.
Layout LayoutDoExercicio(int exercicio);

// The period lists of the export form. RREO runs use the bimesters; RGF runs
// the list of their reference kind ("Mensal", "Quadrimestre", "Semestre").
enum class TipoReferencia { Bimestre, Mensal, Quadrimestre, Semestre };
const QStringList &ListaPeriodos(TipoReferencia tipo);
// "BIM", "MES", "QUA", "SEM".
QString PrefixoPeriodo(TipoReferencia tipo);

// One annex of the export, in the order of the generation runs.
enum class Anexo {
    RREO1, RREO2, RREO3, RREO4, RREO5, RREO6, RREO7, RREO8, RREO9, RREO10, RREO11, RREO12, RREO13, RREO14,
    RGF1, RGF2, RGF3, RGF4, RGF5, RGF6, RGF7
};
inline constexpr int kNumAnexos = 21;
bool EhRREO(Anexo a);
// "RREO3", "RGF1": the catalogue's code of the statement.
QString CodigoAnexo(Anexo a);
// "I".."XIV", by the annex's number.
QString Romano(Anexo a);

struct Periodo {
    TipoReferencia tipo = TipoReferencia::Bimestre;
    int indice = 0; // position of the chosen item in its list, from 0

    QString texto() const;          // the list item, "1 - Janeiro - Fevereiro"
    int numero() const { return indice + 1; }
    // "BIM1", "QUA2", "SEM7", "MES10": the period part of the SIGAP keys.
    QString parte() const;
    // "Fevereiro": the last month's name, the run's folder.
    QString nomeMes() const;
    // "02": the last month's number.
    QString mes() const;
    // The court's period code: bimesters 1-6, four-month periods 7-9,
    // semesters 10-11; monthly periods have none ("").
    QString codigoTribunal() const;
    // Whether the period ends in December (RGF V and VI exist only then).
    bool terminaEmDezembro() const;
};

// "yyyy-mm-dd": the last day of the period's last month in the exercise.
QString DataReferencia(const QString &exercicio, const Periodo &p);
// The run's folder: the base folder, a separator unless it ends in one, the
// month name and a separator.
QString PastaDoMes(const QString &pastaBase, const Periodo &p);

// The name of the file an annex gives ("RREORestosAPagar.xml"; annex I of
// the RGF by month, "RGFDespesaComPessoalDetalhada.xml").
QString NomeArquivoAnexo(Anexo a, const Periodo &p);
// "RREO - Anexo VII (RREORestosAPagar.xml)": how the run's messages name an
// annex and its file.
QString DescricaoAnexo(Anexo a, const Periodo &p);

// The stored keys whose presence marks an annex ready for the period (all
// of them must be stored); empty when the store decides nothing for it
// (RREO XIII; RGF V-VII by month; RGF V and VI outside the December periods;
// RREO X in the older layout).
QStringList ChavesProntidao(Anexo a, const Periodo &p, Layout layout);

struct ContextoSigap {
    Layout layout = Layout::De2014;
    QString CodEntidade;   // TABEMPRESA.CODAUDESP, as stored
    QString Exercicio;     // CADCLI.MEXER
    Periodo periodo;
    QString PastaSIGAP;    // the run's folder, ending in a separator
    QString DataReferencia;
    bool camara = false;   // the entity is a municipal chamber
    rreo::IStoredTables *tabelas = nullptr;
    // Developer mode: each output dataset is also kept as a data packet in
    // this folder (empty: not kept).
    QString pastaDesenvolvedor;
    // The run's files, renamed into place together once every one is
    // written (GerarXML puts each there); none: each file is written and
    // renamed by itself.
    w284::io::FileSet *arquivos = nullptr;
    // The per-file progress (position, total); may be empty.
    std::function<void(int, int)> progresso;

    int BimestreRREO() const { return periodo.numero(); }
    int PeriodoRGF() const { return periodo.numero(); }
    QString MesFinalRGF() const { return periodo.mes(); }
    rreo::IStoredTables &armazem() const;
};

} // namespace sigap
