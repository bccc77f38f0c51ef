#pragma once
// RREO annex X, the actuarial projection of the own pension regime: nothing
// is read from the accounts. The user types the projected pension revenue and
// expense of 75 years (the exercise before the current one and the 74 that
// follow) and the previous exercise's financial balance; the table derives
// each year's result and the cumulative balance. These routines keep the
// typed table whole: a table that cannot be read or whose years are not the
// projection's is told and left as it is, never dropped or rebuilt.
#include "rreo/frame/StoredTables.h"

#include "platform/data/ClientDataSet.h"

#include <QString>

#include <stdexcept>

namespace rreo {

inline const QString kAnx10Projecao = QStringLiteral("RREO_ANEXO10.XML");
inline const QString kAnx10Saldo = QStringLiteral("RREO_ANEXO10_SALDO.XML");
inline const QString kAnx10Aux = QStringLiteral("RREO_ANEXO10_AUX.XML");
inline const QString kAnx10Sigap = QStringLiteral("RREO_ANEXO10_SIGAP.XML");
inline const QString kAnx10MS = QStringLiteral("RREO_ANEXO10_MS.XML");

inline constexpr int kAnx10Anos = 75;

// Messages of the annex.
inline const QString kAnx10CliqueParametros = QStringLiteral("Clique em Parâmetros para Digitar as Infomações!");
inline const QString kAnx10Recalcular = QStringLiteral("Necessário Recalcular, clique em Parâmetros!");
inline const QString kAnx10ParametrosNovamente = QStringLiteral("Clique em Parâmetros Novamente!");
inline const QString kAnx10AvisoExportacao = QStringLiteral(
    "Layout COP - LRF)\r\rEsse Quadro não é possível Exportar, pois há incompatibilidades com o Layout Disponível.!");

// The projection table cannot be used as it is stored (unreadable, columns
// missing, a year out of the projection's sequence). The text is the user's.
class EProjecaoAnx10 : public std::runtime_error {
public:
    explicit EProjecaoAnx10(const QString &texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString &texto() const { return m_texto; }

private:
    QString m_texto;
};

namespace anx10 {

// An empty projection (ANO, RECEITA, DESPESA, SALDO, RECALCULADO, RESULTADO), open.
void CriaProjecao(TClientDataSet &cds);
// Stores an empty projection when the store has none. Returns whether it did.
bool CriaTabela(IStoredTables &store);

// Loads the stored projection into `cds` ordered by year, with RECALCULADO
// and RESULTADO added (0) to an older table that lacks them. Returns false
// when nothing is stored. Throws EProjecaoAnx10 when the stored table cannot
// be read or lacks ANO, RECEITA, DESPESA or SALDO; the store is not touched.
bool Carrega(IStoredTables &store, TClientDataSet &cds);

// Appends the years of the projection from `anoInicial` that are missing,
// with RECEITA, DESPESA and SALDO 0; existing rows keep their amounts.
// Returns how many rows were appended.
int CompletaAnos(TClientDataSet &cds, int anoInicial);

// Empty when the rows are exactly the 75 years from `anoInicial`, one each;
// otherwise the message that names the first year out of the sequence.
QString VerificaAnos(TClientDataSet &cds, int anoInicial);

// What closing the entry grid settles, in year order: RESULTADO and
// RECALCULADO = RECEITA − DESPESA; the first year keeps its SALDO (the
// previous exercise's balance) and every later one gets RECALCULADO plus the
// balance of the year before.
void Recalcula(TClientDataSet &cds);

// Whether the table agrees with a typed balance: the first year's SALDO is
// the balance and every later SALDO follows from the year before (amounts
// rounded to cents). False on an empty table.
bool ConfereSaldos(TClientDataSet &cds, double saldoAnterior);

// RESULTADO = RECEITA − DESPESA of the current row (the dataset's post).
void CalculaResultado(TDataSet &cds);

// "RREO_ANEXO10_SALDO.XML": one row SEQ 1 with the previous exercise's
// balance. Creates it (SALDO empty) when absent and returns its SALDO.
double LeSaldo(IStoredTables &store);
// Writes the balance; nothing happens when the table does not exist.
void GravaSaldo(IStoredTables &store, double saldo);

} // namespace anx10
} // namespace rreo
