#pragma once
// RREO annex VII, the unpaid commitments of earlier exercises (restos a pagar)
// by power and organ: the checks that stop the print while carried
// commitments lack their previous-exercise codes, and the engine that builds
// the table — one row per power and organ outside the intra-budget block, one
// per power inside it, the three totals — and stores it ("RREO_ANEXO07.XML",
// the SIGAP copy, "RREO_ANEXO07_AUX.XML").
//
// Headless: it takes a connection, the stored-table store, a progress sink and
// the run's inputs; it never shows anything. Errors are thrown to the caller.

#include "rreo/anexo03/RREO_ANX3_RCL.h" // IProgresso
#include "rreo/frame/StoredTables.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx7 = QStringLiteral("RREO_ANEXO07.XML");

// The exercise a commitment belongs to, as SQL over the commitment's alias
// (a 4-character text): a carried commitment is dated on the first day of
// the exercise that carries it and keeps the exercise it was inscribed in
// in ANO_RESTO; a cancellation counts in the year it was made. Every
// statement that asks whether a commitment is of an earlier exercise uses it.
QString AnoDoEmpenho(const QString &alias);
inline const QString kAnx7Aux = QStringLiteral("RREO_ANEXO07_AUX.XML");
inline const QString kSufixoSigapAnx7 = QStringLiteral("_RREO_ANEXO07_SIGAP.XML");

inline const QString kRestosSemPoderOrgao = QStringLiteral(
    "Operação Cancelada!\rExistem Registros de Restos a Pagar sem Poder e Orgão Definidos,\r"
    "clique no botão restos e altere as informações!!!");
inline const QString kRestosSemModalidade = QStringLiteral(
    "Operação Cancelada!\rExistem Registros de Restos a Pagar sem definir a Modalidade da Categoria Econômica,\r"
    "clique no botão restos e altere as informações!!!");

inline const QString kTotalAnx7I = QStringLiteral("RESTOS A PAGAR (EXCETO INTRA-ORÇAMENTÁRIOS) (I)");
inline const QString kTotalAnx7II = QStringLiteral("RESTOS A PAGAR (INTRA-ORÇAMENTÁRIOS) (II)");
inline const QString kTotalAnx7III = QStringLiteral("TOTAL (III) = (I+II)");

// The eleven amounts of a row, in the table's field order.
enum ValorAnx7 {
    RP_ANT, RP_EXER, RP_CANC, RP_PAGO, RP_APAGAR,
    RPN_ANT, RPN_EXER, RPN_LIQUIDADO, RPN_PAGO, RPN_CANC, RPN_APAGAR,
    kValoresAnx7
};
extern const std::array<const char *, kValoresAnx7> kCamposValorAnx7;

struct TAnx7Parametros {
    QDate dataAnterior;   // 31 December of the previous exercise
    QDate dataFinal;      // the period's last day
    int divisor = 1;      // 1 or 1000
    QString bimestre;     // the bimester digit
};

// One row of the table; amounts in R$ (not divided).
struct LinhaAnx7 {
    int ordem = 0;        // 1 outside intra-budget, 9 intra-budget, 99 grand total
    int grupo = 0;        // 1 power, 2 organ, 9 intra-budget power, 0 block total, 99 grand total
    QString poder, orgao, nome;
    std::array<double, kValoresAnx7> v{};
    int linhaMA = 0;
    bool total = false;   // BIM, UNIDADE and TIPOENTIDADE stay empty
    QString tipoEntidade; // organ rows: "I", "L" or "E"
    QString exportar;
    QString sigapRO, sigapRONproc;
};

struct Anx7Estatisticas {
    int consultas = 0;
};

class TRREO_ANX7 {
public:
    // The two checks of the print: carried commitments of the restos
    // accounts without power and organ, then without the modality of their
    // category. Returns the message that stops the print, or nothing.
    static QString VerificaRestos(TSQLConnection &conexao, Anx7Estatisticas *est = nullptr);

    // Every row of the table, in append order (powers and organs, intra-budget
    // powers, then the three totals), from a fixed number of grouped reads.
    static std::vector<LinhaAnx7> Calcula(TSQLConnection &conexao, const TAnx7Parametros &p,
                                          Anx7Estatisticas *est = nullptr, IProgresso *progresso = nullptr);

    // The rows as the stored table: amounts divided by `divisor`, totals the
    // sums of the divided values (as they were computed).
    static void PreencheTabela(const std::vector<LinhaAnx7> &linhas, const TAnx7Parametros &p, TClientDataSet &CDS);
    static void DefineCampos(TClientDataSet &cds);
    // The rows in the report's order: ORDEM, PODER, ORGAO (stable).
    static std::vector<LinhaAnx7> OrdemRelatorio(std::vector<LinhaAnx7> linhas);

    // The whole computation of a print: builds the rows, saves
    // "RREO_ANEXO07.XML", the SIGAP copy when `sigap` is set and
    // "RREO_ANEXO07_AUX.XML"; leaves `CDS` in the report's order. Returns the
    // rows in R$ (append order).
    static std::vector<LinhaAnx7> GeraQuadro(TSQLConnection &conexao, IStoredTables &store, const TAnx7Parametros &p,
                                             bool sigap, TClientDataSet &CDS, IProgresso *progresso = nullptr,
                                             Anx7Estatisticas *est = nullptr);
};

} // namespace rreo
