#pragma once
// RREO annex XII, the statement of tax revenue and of the entity's own
// spending on public health (LC 141/2012, art. 35): the fixed list of rows,
// the grouped reads that feed them and the table they make.
//
// As annex VIII, the work is split in two: `Le` reads every sum the rows need
// in a fixed number of grouped statements (in reais) and `Monta` walks the
// rows in the annex's order over those sums for a unit divisor, with no
// database access. The print-time percentage rows (180 and 190) are applied
// by `AplicaPercentuais` on the finished rows.
//
// Headless: no widgets; errors are thrown to the caller.

#include "rreo/anexo03/RREO_ANX3_RCL.h" // IProgresso

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx12 = QStringLiteral("RREO_ANEXO12.XML");
inline const QString kAnx12Aux = QStringLiteral("RREO_ANEXO12_AUX.XML");
// The finished table again in reais (UNIDADE 1) whatever unit was printed,
// its percentages computed from reais: annex XIV's health spending. The
// auxiliary table itself stays the statement as printed, which the TCE-MS
// file and the Maranhão workbook carry.
inline const QString kAnx12AuxReais = QStringLiteral("RREO_ANEXO12_AUX_REAIS.XML");
inline const QString kSufixoSigapAnx12 = QStringLiteral("_RREO_ANEXO12_SIGAP.XML");
inline const QString kAnx12Sus = QStringLiteral("RREO_ANEXO12_SUS.XML");
inline const QString kAnx12Acoes = QStringLiteral("RREO_ANEXO12_ACOES.XML");
inline const QString kAnx12Indice = QStringLiteral("RREO_ANEXO12_INDICE.XML");
inline const QString kAnx12Ma = QStringLiteral("RREO_ANEXO12_MA.XML");

// A resource link as typed or listed: each part matches as a prefix; an empty
// part matches any value that is present.
struct ParVinculo {
    QString grupo, codigo;
    bool atende(const std::optional<QString> &g, const std::optional<QString> &c) const;
};

// Inputs of a run.
struct TAnx12Parametros {
    QDate dataInicial; // 1 January of the exercise
    QDate dataFinal;   // last day of month 2b
    int divisor = 1;   // 1 or 1000
    QString estado;    // "PR" adds row 10
    // The SUS pair typed on the form (either part may be blank).
    QString susGrupo, susCodigo;
    // Intra-budget expenses (modality 91) count as spending.
    bool intra = false;
    // "ChPercentual": the percentage of application uses committed amounts.
    bool percentualEmpenhado = false;
    QString bim = QStringLiteral("1");
    // The stored link lists; nothing when the list is not stored.
    std::optional<std::vector<ParVinculo>> listaSus, listaAcoes;
    int exercicio() const { return dataFinal.year(); }
    bool sextoBimestre() const { return dataFinal.month() == 12; }
};

// What an expense group is known by.
struct AtributosDespesa12 {
    std::optional<QString> cfpro, catec, modalidade, funcao, subfuncao, tipo;
    std::optional<QString> grupo, codigo; // the ficha's link (appropriation) or the commitment's (execution)
    bool vinculoCadastrado = true;        // the commitment's link exists in VINCODIGO
    auto chave() const
    {
        return std::tie(cfpro, catec, modalidade, funcao, subfuncao, tipo, grupo, codigo, vinculoCadastrado);
    }
    friend bool operator<(const AtributosDespesa12 &a, const AtributosDespesa12 &b) { return a.chave() < b.chave(); }
};

struct SomasDespesa12 {
    double dotacao = 0, alteracao = 0;         // appropriation groups
    double empenhado = 0, empenhadoPeriodo = 0; // commitment groups (up to the end date; between the dates)
    double liquidado = 0, naoProcessado = 0;
};

struct SomasReceita12 {
    double prevInicial = 0, alteracao = 0, periodo = 0, acumulado = 0;
};

// One year of previous-year unpaid health commitments.
struct AnoRestos12 {
    int ano = 0;
    double inscritos = 0, cancelados = 0, pagos = 0, apagar = 0;
};

// Everything the rows read, in reais.
struct DadosAnx12 {
    // Revenue by (CODRE, upper-cased TIPO).
    std::map<std::pair<QString, QString>, SomasReceita12> receitas;
    // Deductions by the deducted ficha's CODRE (sums of the deduction entries).
    std::map<QString, SomasReceita12> deducoes;
    std::map<AtributosDespesa12, SomasDespesa12> dotacoes; // by ficha attributes and ficha link
    std::map<AtributosDespesa12, SomasDespesa12> execucao;  // by ficha attributes and commitment link
    std::vector<AnoRestos12> anos;
    std::vector<std::pair<QString, QString>> subfuncoes; // code, name, ascending
    bool empenhadoStn = false;                           // PARAMORC.EMPENHADOSTN = "S"
    std::optional<ParVinculo> parSus;                    // PARAMORC.VINGRUPO_SUS, VINCODIGO_SUS
};

enum ColunaAnx12 { c12PrevInicial = 0, c12PrevAtual, c12Periodo, c12Acumulada, c12NProcessado, c12Alteracao, kColunasAnx12 };

// One row of the table, amounts in the run's unit rounded to two decimals.
struct LinhaAnx12 {
    int pagina = 0, grupo = 0, ordem = 0;
    QString natu, nome, exportar, sigap, filtro;
    int linhaMA = 0, linhaRN = 0;
    double v[kColunasAnx12] = {};
    double perc = 0;
    std::optional<double> percEmp; // empty on zero rows
};

struct ResultadoAnx12 {
    std::vector<LinhaAnx12> linhas; // in the order appended (ascending ORDEM)
    // Totals of row 124, in the table's unit.
    double totalEmpenhado = 0, totalLiquidado = 0, totalAtualizado = 0;
    const LinhaAnx12 *linha(int ordem) const;
    LinhaAnx12 *linha(int ordem);
};

struct Anx12Estatisticas {
    int consultas = 0;
};

class TRREO_ANX12 {
public:
    // Every sum the rows need, in a fixed number of statements whatever the
    // number of fichas and postings.
    static DadosAnx12 Le(TSQLConnection &conexao, const TAnx12Parametros &p, Anx12Estatisticas *est = nullptr);
    // The rows for the run's divisor, in the annex's order of computation.
    static ResultadoAnx12 Monta(const DadosAnx12 &dados, const TAnx12Parametros &p, IProgresso *progresso = nullptr);
    // The print-time rows 180 (percentage applied) and 190 (gap to the
    // constitutional 15 %). Returns false when they keep row 124's copies.
    static bool AplicaPercentuais(ResultadoAnx12 &r, bool usaEmpenhado);

    static void DefineCampos(TClientDataSet &cds);
    static void PreencheTabela(const ResultadoAnx12 &r, const TAnx12Parametros &p, TClientDataSet &cds);

    // The SUS condition in use (nothing: no condition) and the actions one.
    static std::optional<std::vector<ParVinculo>> CondicaoSus(const TAnx12Parametros &p, const DadosAnx12 &d);
    static std::optional<std::vector<ParVinculo>> CondicaoAcoes(const TAnx12Parametros &p);
};

// The minimum-percentage table's computed minimums for the four years after
// the first, from the first year's minimum m.
std::array<double, 4> MinimosSaude(double m);

} // namespace rreo
