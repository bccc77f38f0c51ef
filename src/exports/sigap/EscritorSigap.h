#pragma once
// The frame every SIGAP file writer follows: the output dataset of string
// fields with the run's common fields first, the heading rows, the line
// selection by SIGAP account code, the loading of the stored copies, and the
// steps a generation run calls for each annex.

#include "exports/sigap/ContextoSigap.h"
#include "exports/sigap/GerarXML.h"
#include "platform/data/DataSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TClientDataSet;

namespace sigap {

struct DefCampo {
    QString nome;
    TFieldType tipo = ftString;
    int tamanho = 0;
};

// Value elements: texts of 30.
QList<DefCampo> CamposValor(const QString &prefixo, const QStringList &nomes);
// prefix + CodigoEntidade (integer), Bimestre (integer), MesAnoMovimento
// (15), ContaLRF (20), DescricaoContaLRF (255).
QList<DefCampo> CamposComunsRREO(const QString &prefixo);
// prefix + CodigoEntidade, Quadrimestre, Semestre (integers), MesAnoMovimento,
// ContaLRF, DescricaoContaLRF.
QList<DefCampo> CamposComunsRGF(const QString &prefixo);

// Closes the dataset, gives it these fields, creates and opens it empty.
void PreparaSaida(TClientDataSet &cds, const QList<DefCampo> &campos);

// The entity code as the court's integer: Retorna "N" 4, then as a number
// (0012 -> 12; 12345 stays 12345).
qint64 CodigoEntidadeInteiro(const ContextoSigap &ctx);

// Sets the common fields of the current row (it must be in edit or insert
// state): entity, period, reference date, code and description.
void PreencheComunsRREO(TClientDataSet &cds, const QString &prefixo, const ContextoSigap &ctx, const QString &conta,
                        const QString &descricao);
void PreencheComunsRGF(TClientDataSet &cds, const QString &prefixo, const ContextoSigap &ctx, const QString &conta,
                       const QString &descricao);
// Every named value field of the current row to "0.00".
void ZeraValores(TClientDataSet &cds, const QStringList &campos);
// Appends a row of an RGF file with these values at "0.00" and the common
// fields set; the caller fills the rest and posts it.
void NovaLinhaRGF(TClientDataSet &saida, const QString &prefixo, const ContextoSigap &ctx, const QStringList &valores,
                  const QString &conta, const QString &descricao);

// A source line goes into the file when its SIGAP code, trimmed, is neither
// empty nor sixteen zeros.
bool LinhaSelecionada(const QVariant &codigo);

// Loads a stored table into `fonte` (emptied first), sorted by `ordem` when
// given, and names the dataset after the key so that a damaged copy is told
// by name. False when the store has no such table (the dataset is then closed
// and without fields, so no row of an earlier load can be read).
bool CarregaFonte(const ContextoSigap &ctx, const QString &chave, TClientDataSet &fonte, const QString &ordem = {});
// The same for a copy the file cannot do without: its absence fails the file.
void CarregaCopia(const ContextoSigap &ctx, const QString &chave, TClientDataSet &fonte, const QString &ordem = {});

// A column of the current source row; a column the copy lacks is a damaged
// copy and fails the file, naming the copy.
QVariant Coluna(TClientDataSet &fonte, const QString &coluna, const QString &chave);
double ColunaNumero(TClientDataSet &fonte, const QString &coluna, const QString &chave);

// Visits the rows of a loaded copy in its order, handing the SIGAP code of
// each selected one (SIGAPLRF_RO) to `linha`; the file's bar steps for every
// row.
void PercorreSelecionadas(const ContextoSigap &ctx, TClientDataSet &fonte,
                          const std::function<void(const QString &codigo)> &linha);

// The frame's walk over a copy for an RGF file: each selected line (by its
// SIGAPLRF_RO) becomes an output row with its values at "0.00", the common
// fields and the description `descricao` gives; `preenche` then sets the
// values from the current source row. The file bar steps for every row.
void LinhasRGF(const ContextoSigap &ctx, TClientDataSet &fonte, TClientDataSet &saida, const QString &prefixo,
               const QStringList &valores, const std::function<QString()> &descricao, const std::function<void()> &preenche);

// The per-file progress bar.
void Progresso(const ContextoSigap &ctx, int posicao, int total);

// ---------------------------------------------------------------- run steps
using EscritorArquivo = std::function<ResultadoArquivo(ContextoSigap &)>;

// One step of a generation run for a ready annex.
struct EtapaGeracao {
    QString rotulo;                                      // "Gerando Anexo I - Tabela Complementar"
    std::function<bool(const ContextoSigap &)> devida;   // empty: always
    EscritorArquivo escreve;
    bool contaNoTotal = true;                            // complementary tables step the bar uncounted
};

// The steps of an annex, registered by the writers' units (a later call for
// the same annex replaces them). An annex without steps writes nothing and
// is reported as not available.
void RegistraEtapas(Anexo anexo, QList<EtapaGeracao> etapas);
QList<EtapaGeracao> EtapasDoAnexo(Anexo anexo);
// Registers every writer this module has (idempotent).
void RegistraEscritoresSigap();

} // namespace sigap
