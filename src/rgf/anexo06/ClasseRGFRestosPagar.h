#pragma once
// The unpaid-commitments table behind RGF annex VI: for every resource
// destination (application code or source of funds, keyed as annex V's cash
// table), the commitments liquidated and unpaid and those not liquidated at
// the end of the exercise, of earlier exercises and of the exercise itself,
// and the destination's net cash before the exercise's unliquidated
// commitments are carried over.
//
// A fixed number of statements whatever the number of commitments: the
// year-end balances of every commitment in one grouped read (the
// exercise's and the earlier exercises', the pension regime's with the
// others), the names of the destinations in another, and the net cash that
// the caller computes from the same balances; the rows are merged by key in
// memory.

#include <QString>

#include <functional>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rgf {

struct ApagarExercicio;

inline const QString kAnexo6 = QStringLiteral("RGF_ANEXO06.XML");
inline const QString kAnexo6Sigap = QStringLiteral("RGF_ANEXO06_SIGAP.XML");

// The key of a destination row, shared with the cash table.
struct ChaveDestino {
    QString vingrupo, vincodigo, vinculado; // VINCULADO "A", "B", "C"
    int foninduso = 0;
    QString fongrupo, foncodigo;
    int fonro = 0;
    QString poder; // "E", "L", "P"
    QString texto() const;
};

// One row of the cash table as the unpaid-commitments table meets it.
struct LinhaCaixaRestos {
    ChaveDestino chave;
    QString nome;
    double liquido = 0;
};

struct LinhaRestos {
    ChaveDestino chave;
    QString nome;
    double saldoAntPR = 0, saldoAntNP = 0, inscPR = 0, inscNP = 0, disponibilidade = 0;
    QString sigap, filtro;
    // Whether any of its amounts is not zero (a line of zeros is not printed).
    bool temValor() const { return saldoAntPR != 0 || inscPR != 0 || saldoAntNP != 0 || inscNP != 0 || disponibilidade != 0; }
};

struct OpcoesRestos {
    QString empresaExcluida;     // an entity left out (the chamber of an executive run); empty: none
    bool porFonte = false;       // by source of funds instead of application code
    QString entidadeSelecionada; // the entity chosen in the main window; empty: the default one
};

// Annex V's cash table for the same options (rows whose net cash is not 0),
// given the commitments left to pay that annex VI has read.
using FonteCaixaRestos = std::function<std::vector<LinhaCaixaRestos>(const OpcoesRestos &, const ApagarExercicio &)>;

class TRGFRestosPagar {
public:
    // The rows in reais, ordered by name; `consultas` (when given) receives
    // the number of statements run here (the cash source's are its own).
    static std::vector<LinhaRestos> Calcula(TSQLConnection &conexao, const OpcoesRestos &opcoes,
                                            const FonteCaixaRestos &caixa, int *consultas = nullptr);
    // Fills `cds` with the table (its columns made when it has none), the
    // amounts divided by `unidade` (1 or 1000), ordered by VINCODIGONOME.
    static void GeraQuadro(TClientDataSet &cds, const std::vector<LinhaRestos> &linhas, int unidade);
};

// The SIGAP account code of a row: the class's prefix ("02060101" linked,
// "02060201" unlinked, "02060500" pension regime) and the four source parts
// padded to two digits.
QString SigapRestos(const ChaveDestino &c);

} // namespace rgf
