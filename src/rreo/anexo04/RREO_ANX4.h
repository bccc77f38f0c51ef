#pragma once
// RREO annex IV, the revenues and expenses of the own pension regime (RPPS):
// the statement's 86 rows in eight blocks, their amounts up to the bimester,
// the previous exercise's figures and the total rows, and the stored table
// "RREO_ANEXO04.XML" that the report, the import file, the workbook, annex
// XIV and the TCE-MS export read by SEQ.
//
// The regime's records are those of the entities of type 8; a database
// without such an entity marks them "PR" in their own TIPO column. The
// postings are read grouped by the columns the row conditions test (a fixed
// number of statements whatever the rows), and each row's condition is then
// applied to the groups. Each row keeps, as FILTRO, the one query that gives
// its year-to-date amount on its own.
//
// Headless: connections, the typed previous-exercise table and the inputs
// come from the caller; nothing is shown and errors are thrown.

#include "rreo/frame/StoredTables.h"

#include <QString>

#include <array>
#include <stdexcept>
#include <vector>

class TClientDataSet;
class TSQLConnection;

namespace rreo {

inline const QString kAnx4 = QStringLiteral("RREO_ANEXO04.XML");
inline const QString kAnx4Prev = QStringLiteral("RREO_ANEXO04_PREV.XML");
inline const QString kAnx4MA = QStringLiteral("RREO_ANEXO04_MA.XML");
inline const QString kSufixoSigapAnx4 = QStringLiteral("_RREO_ANEXO04_SIGAP.XML");

// The seven amounts of a row, in the table's order.
enum ColunaAnx4 { a4PrevInicial, a4PrevAtual, a4Periodo, a4Acumulado, a4AcumuladoAnt, a4RpNaoProc, a4RpNaoProcAnt };
using ValoresAnx4 = std::array<double, 7>;

// How the regime's records were found.
enum class SelecaoRPPS {
    Entidade8, // entities whose TABEMPRESA.TIPO is 8
    MarcaPR    // no such entity: records whose own TIPO is "PR"
};

// Where the previous exercise's figures came from.
enum class OrigemAnterior { BancoAnterior, TabelaDigitada, Nenhuma };

struct TAnx4Parametros {
    int bimestre = 1;   // 1..6
    int exercicio = 0;  // CADCLI.MEXER
    bool empenhadoStn = false; // PARAMORC.EMPENHADOSTN = 'S'
    bool empenhadoPr = false;  // PARAMORC.EMPENHADOSPR = 'S'
    // Row 15 leaves out the postings that deduct from a revenue of 1328 when
    // the entity record's CNPJ is this one (digits compared); empty: never.
    QString cnpjExclusao1328;
    bool sextoBimestre() const { return bimestre == 6; }
};

// The typed figures of the previous exercise: SEQ -> VALOR01 ... VALOR06.
using DigitadoAnx4 = std::vector<std::pair<int, std::array<double, 6>>>;

// One statement row, amounts in R$.
struct LinhaAnx4 {
    int quadro = 0;
    int seq = 0;
    QString exportar;
    QString nome;
    ValoresAnx4 v{};
    int linhaMA = 0;
    QString filtro;
    QString sigap;
};

struct Anx4Estatisticas {
    int consultas = 0;
    SelecaoRPPS selecao = SelecaoRPPS::Entidade8;
    OrigemAnterior anterior = OrigemAnterior::Nenhuma;
};

// The typed table cannot be used; the message is the user's.
class ETabelaDigitadaAnx4 : public std::runtime_error {
public:
    explicit ETabelaDigitadaAnx4(const QString &m) : std::runtime_error(m.toStdString()), mensagem(m) {}
    QString mensagem;
};

class TRREO_ANX4 {
public:
    // The rows in the statement's order (SEQ order). `anterior` is the
    // previous exercise's database, null when it cannot be reached; `digitado`
    // (may be null) the typed figures used in its place.
    static std::vector<LinhaAnx4> Calcula(TSQLConnection &atual, TSQLConnection *anterior,
                                          const DigitadoAnx4 *digitado, const TAnx4Parametros &p,
                                          Anx4Estatisticas *estatisticas = nullptr);

    // Reads the typed table "RREO_ANEXO04_PREV.XML" when the store holds it;
    // false when it does not. Throws ETabelaDigitadaAnx4 when it is damaged.
    static bool CarregaDigitado(IStoredTables &store, DigitadoAnx4 &digitado);

    // The fifteen columns, in the stored table's order; the last, BIMESTRE,
    // tells annex XIV which bimester the table was printed for.
    static void DefineCampos(TClientDataSet &cds);
    // The table in R$ for the bimester (1-6); the two RP columns only in the sixth.
    static void PreencheTabela(const std::vector<LinhaAnx4> &linhas, int bimestre, TClientDataSet &cds);
    // The workbook table of the annex ("RREO_ANEXO04_MA.XML"), empty.
    static void DefineCamposPlanilha(TClientDataSet &cds);
};

} // namespace rreo
