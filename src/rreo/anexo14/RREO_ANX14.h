#pragma once
// RREO annex XIV, the simplified statement of the budget execution summary:
// for the chosen bimester, the key figures of the other annexes copied from
// the tables they stored when they were last printed (annexes I, III-X and
// XII), the asset sales of annex XI computed afresh, the unpaid commitments
// of annex VII by branch, the education minimum of annex VIII and the
// credit operations of annex IX.
//
// Headless: the store and the period in, the summary rows out, every amount
// in reais. Annexes IV and VI store the tables read here in reais whatever
// unit they were printed in; annexes I, V, VIII and XII store a copy in
// reais beside the tables the courts read as printed, and the copy is read. A
// source of an older version that carries its unit (UNIDADE) is brought
// back to reais by it; a source that carries its
// bimester must be of the bimester chosen, else the build is refused naming
// that source; annexes I and IV (stored in reais) must carry it. Nothing is
// stored here; the print run stores the tables.

#include "rreo/frame/StoredTables.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

class TClientDataSet;

namespace rreo {

inline const QString kAnx14Resumo = QStringLiteral("RREO_ANEXO14_RESUMO.XML");
inline const QString kAnx14MS = QStringLiteral("RREO_ANEXO14_MS.XML");
inline const QString kSufixoSigapAnx14Resumo = QStringLiteral("_RREO_ANEXO14_SIGAP1.XML");
inline const QString kSufixoSigapAnx14Mde = QStringLiteral("_RREO_ANEXO14_SIGAP2.XML");
inline const QString kSufixoSigapAnx14Creditos = QStringLiteral("_RREO_ANEXO14_SIGAP3.XML");

// One row of the summary table.
struct LinhaAnx14 {
    QString natu;      // section: A B C R P N G H S U
    int grupo = 0;
    double ordem = 0;  // sub-rows carry one decimal (10.1)
    QString discricao;
    double prevInicial = 0, prevAtual = 0, periodo = 0, acumulada = 0, perc = 0, saldo = 0;
    int linhaMA = 0;   // row of sheet 19 of the Maranhão workbook; 0: none
    QString sigap;     // SIGAP account code; empty where the row has none
};

// One row of the credit-operation table (SEQ 1 revenue, SEQ 5 capital expenses).
struct CreditoAnx14 {
    int seq = 0;
    QString nome;
    double acumulada = 0, saldo = 0;
};

// What the summary takes of annex XI, in reais: its revenue row (ORDEM 1)
// and its application row (ORDEM 6).
struct AlienacaoAnx14 {
    double receita = 0, receitaSaldo = 0;
    double aplicacao = 0, aplicacaoSaldo = 0;
};

struct ParametrosAnx14 {
    int exercicio = 0;
    int bimestre = 0;  // 1..6
    // Annex XI's whole-exercise figures; used in the sixth bimester only.
    std::optional<AlienacaoAnx14> alienacao;
};

struct ResumoAnx14 {
    std::vector<LinhaAnx14> linhas;     // the fixed rows, then the unpaid-commitment rows
    std::vector<CreditoAnx14> creditos; // at most two rows
};

// A source table whose layout is not what its annex writes (a column
// missing): the user is told to delete it and print its annex again.
class EEstruturaAnx14 : public std::runtime_error {
public:
    explicit EEstruturaAnx14(const QString &chave);
    QString chave;
};

// Texts of the refusals.
QString MensagemEstruturaAnx14(const QString &chave);
inline const QString kAnx14SemMde = QStringLiteral("Atenção : Calcule o Anexo 08 da Portaria %1 para Esse Periodo");
inline const QString kAnx14CalculoCancelado = QStringLiteral("Calculo cancelado");

class TRREO_ANX14 {
public:
    // The checks before anything is built, in order: every source annex is
    // stored, the net current revenue of the bimester is not 0, and no source
    // that records its bimester was printed for another one. Returns the
    // message of the first failure; empty: the build may run.
    static QString VerificaFontes(IStoredTables &store, int exercicio, int bimestre);

    // The 45 fixed rows with their descriptions and codes, all amounts 0.
    static std::vector<LinhaAnx14> LinhasFixas();

    // The summary from the stored sources (already checked). Throws
    // EEstruturaAnx14 for a source table of another layout.
    static ResumoAnx14 Monta(IStoredTables &store, const ParametrosAnx14 &p);

    // The education table of annex VIII (two rows) in reais, or false when
    // annex VIII has not stored it.
    static bool CarregaMde(IStoredTables &store, TClientDataSet &cds);

    static void DefineCampos(TClientDataSet &cds);
    // The summary table: columns made afresh, the rows in the order given.
    static void PreencheTabela(const std::vector<LinhaAnx14> &linhas, TClientDataSet &cds);
    // The credit-operation table: SEQ, NOME, ACUMULADA, SALDO.
    static void PreencheCreditos(const std::vector<CreditoAnx14> &creditos, TClientDataSet &cds);
};

} // namespace rreo
