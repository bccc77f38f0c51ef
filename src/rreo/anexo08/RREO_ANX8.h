#pragma once
// RREO annex VIII, the education statement (MDE and FUNDEB): the fixed list
// of rows, the grouped reads that feed them and the table they make, with the
// FUNDEB limit-deduction side table and the table of the two legal minimums.
//
// The computation is split in two: `Le` reads every sum the rows need from
// the database in a fixed number of grouped statements (in reais), and
// `Monta` walks the rows in the annex's order over those sums for a unit
// divisor, with no database access, so the print run builds the printed table
// and the import file's reais from one read.
//
// Headless: no widgets; errors are thrown to the caller.

#include "rreo/anexo03/RREO_ANX3_RCL.h" // IProgresso
#include "rreo/frame/StoredTables.h"

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx8 = QStringLiteral("RREO_ANEXO08.XML");
inline const QString kSufixoSigapAnx8 = QStringLiteral("_RREO_ANEXO08_SIGAP.XML");
inline const QString kAnx8DeduzLimite = QStringLiteral("RREO_ANEXO08_DEDUZ_LIMITE.XML");
inline const QString kAnx8Mde = QStringLiteral("RREO_ANEXO08_MDE.XML");
// The education table again from the rows in reais whatever unit was
// printed: annex XIV's education minimum. The education table itself stays
// in the unit printed, as the TCE-MS file carries it.
inline const QString kAnx8MdeReais = QStringLiteral("RREO_ANEXO08_MDE_REAIS.XML");
inline const QString kAnx8Ma = QStringLiteral("RREO_ANEXO08_MA.XML");

// One row of the annex's list as data.
struct DefLinhaAnx8 {
    int seq;
    int quadro;
    int brancos;        // leading blanks of the printed name
    const char *nome;   // UTF-8; '|' marks where the previous exercise goes
    const char *exportar;
    int linhaMS;
    int linhaMA;
    const char *sigap;
    const char *formula; // total rows only
    // 'A' revenue, 'B' FUNDEB contribution, 'C' expense, 'D' FUNDEB limit
    // deduction, 'E' FUNDEB indicator, 'F' tax share bound to education,
    // 'G' constitutional limit, 'H' unpaid commitments of education,
    // 'I' FUNDEB cash flow, 'J' Paraná adjustment, 'F'ormula rows carry a
    // formula, '-' title, '0' no value.
    char tipo;
    // Name built with the exercise: 0 none, 1 previous exercise at '|',
    // 2 previous exercise appended, 3 exercise appended.
    int nomeComExercicio;
};

// The 139 rows (131 outside Paraná: SEQ 200-207 only for "PR").
const std::vector<DefLinhaAnx8> &LinhasAnx8();

// Value columns of a row, in the order the formula evaluator reads them
// (PREV_INICIAL first: a divisor row whose first column is 0 zeroes all).
enum ColunaAnx8 { cPrevInicial = 0, cPrevAtual, cPeriodo, cAcumulado, cPercentual, cRestos, kColunasAnx8 };
using ValoresAnx8 = std::array<double, kColunasAnx8>;

// Inputs of a run.
struct TAnx8Parametros {
    QDate dataInicial; // day 1 of month 2b - 1
    QDate dataFinal;   // last day of month 2b
    int divisor = 1;   // 1 or 1000
    // The expense rows read commitments instead of liquidations ("chValor").
    bool empenhado = false;
    bool parana = false; // state "PR": section 15
    QString bim = QStringLiteral("01");  // BIM
    QString unidade = QStringLiteral("1"); // UNIDADE
    int exercicio() const { return dataFinal.year(); }
    bool sextoBimestre() const { return dataFinal.month() == 12; }
};

// What a revenue or expense group is known by: the row conditions apply to
// these attributes; null columns stay null.
struct AtributosAnx8 {
    std::optional<QString> codre;     // revenue: RECDIS.CODRE (deduction rows: the deducted line's)
    std::optional<QString> tipo;      // RECDIS.TIPO / DESDIS.TIPO
    std::optional<QString> tipoVinculo; // VINCODIGO.TIPO of the pair
    std::optional<QString> par;       // VINGRUPO || VINCODIGO
    std::optional<QString> cfpro, funcao, subfuncao, extra, edCreche, edPreEscola; // expense lines
    auto chave() const
    {
        return std::tie(codre, tipo, tipoVinculo, par, cfpro, funcao, subfuncao, extra, edCreche, edPreEscola);
    }
    friend bool operator<(const AtributosAnx8 &a, const AtributosAnx8 &b) { return a.chave() < b.chave(); }
};

// Sums of one group, in reais.
struct SomasAnx8 {
    double prevInicial = 0, prevAtual = 0, periodo = 0, acumulado = 0, restos = 0;
};

// Everything the rows read from the database, in reais.
struct DadosAnx8 {
    std::map<AtributosAnx8, SomasAnx8> receitas;   // RECEITA_NIVEL by line attributes
    std::map<AtributosAnx8, SomasAnx8> deducoes;   // deductions by the deducted line's code and kind
    std::map<AtributosAnx8, SomasAnx8> despesas;   // forecast, realised and unpaid by line and commitment pair
    std::map<QString, SomasAnx8> fundeb;           // DEDUCOES_FUNDEB by pattern (absolute values, PERCENTUAL in acumulado of perc)
    std::map<QString, double> fundebPerc;
    std::vector<std::pair<QString, std::optional<QString>>> paresReceita; // (CODRE, pair) of every revenue line
    std::set<QString> paresDespesaR;               // pairs of expense lines whose link is R
    // Kind D
    double saldoFU = 0, apagarFM0101 = 0, situacaoFO = 0, rateioFM = 0, rateioFO = 0;
    // Kinds G and H: by commitment kind, unpaid at the end date and negative entries of carried commitments
    std::map<QString, double> apagarRestos, cancelRestos;
    // Kind I
    double saldoInicialFundeb = 0, ingressoFundeb = 0, pagoOrcamento = 0, pagoRestos = 0, aplicacaoFundeb = 0;
    // Kind J
    double ajusteParana = 0;
};

// One row of the table, values in the run's unit (unrounded: the store's).
struct LinhaAnx8 {
    int seq = 0, quadro = 0;
    QString nome, exportar, sigap, filtro;
    int linhaMS = 0, linhaMA = 0, linhaRR = 0;
    ValoresAnx8 v{};
};

// A row of the FUNDEB limit-deduction side table.
struct LinhaDeduzLimite {
    int seq = 0;
    QString nome;
    double saldo = 0, valor = 0, resultado = 0;
};

struct ResultadoAnx8 {
    std::vector<LinhaAnx8> linhas;          // in the order they are added (ascending SEQ)
    std::array<LinhaDeduzLimite, 4> deduz;  // 101, 102, 106, 107
    // The per-row value store (index = SEQ), unrounded, as the formulas read it.
    std::array<ValoresAnx8, 211> loja{};
};

struct Anx8Estatisticas {
    int consultas = 0;
};

class TRREO_ANX8 {
public:
    // Every sum the rows need, in a fixed number of statements whatever the
    // number of lines and postings.
    static DadosAnx8 Le(TSQLConnection &conexao, const TAnx8Parametros &p, Anx8Estatisticas *est = nullptr);
    // The rows for the run's divisor, in the annex's order of computation.
    static ResultadoAnx8 Monta(const DadosAnx8 &dados, const TAnx8Parametros &p, IProgresso *progresso = nullptr);

    // The table's columns, and the rows as the table keeps them (values
    // rounded to two decimals, EXPORTAR cut to 10 characters).
    static void DefineCampos(TClientDataSet &cds);
    static void PreencheTabela(const ResultadoAnx8 &r, const TAnx8Parametros &p, TClientDataSet &cds);
    // The side table with its four rows.
    static void PreencheDeduzLimite(const ResultadoAnx8 &r, TClientDataSet &cds);
    // The table of the two legal minimums from the stored annex table.
    static void PreencheMde(TClientDataSet &anexo, TClientDataSet &mde);

    // The row's printed name for an exercise.
    static QString NomeLinha(const DefLinhaAnx8 &d, int exercicio);
    // The row's condition as SQL-like text (FILTRO) and whether a group meets it.
    static QString CondicaoTexto(int seq);
    static bool Atende(int seq, const AtributosAnx8 &a, const DadosAnx8 &d);
};

// Rows of a FUNDEB limit deduction: the part of V not covered by the balance
// S, and the balance left for the next row.
struct DeducaoLimite {
    double deducao = 0, saldoRestante = 0;
};
DeducaoLimite CalculaDeducaoLimite(double saldo, double valor);

} // namespace rreo
