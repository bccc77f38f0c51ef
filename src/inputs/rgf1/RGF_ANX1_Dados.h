#pragma once
// The typed-data table of RGF annex I (personnel expense against the net
// current revenue): one table per entity ("RGF_ANEXO01_DADOS" + code +
// ".XML"; code empty for the default entity, "0" for the consolidated
// figures), its default lines by state, the three limits by the entity's
// kind, and the upgrades of older tables.
//
// Every run works on a copy in memory and stores it once, at its end: a run
// that fails stores nothing, and the table keeps what it held.

#include "platform/data/ClientDataSet.h"

#include <QString>

namespace inputs {

inline const QString kBaseAnx1Rgf = QStringLiteral("RGF_ANEXO01_DADOS");

// The three limits, as printed ("54", "51,3", "48,6").
struct LimitesAnx1Rgf {
    QString maximo, prudencial, alerta;
    friend bool operator==(const LimitesAnx1Rgf &, const LimitesAnx1Rgf &) = default;
};

// The limits of an entity's table: the consolidated table's "0" gets
// 60/57/54; an entity (the one of the code, or CADCLI's for an empty code)
// whose TABEMPRESA.TIPO is 2, a municipal chamber, 6/5,7/5,4; any other
// 54/51,3/48,6. The entity's own kind decides, whichever entity the main
// window has chosen.
LimitesAnx1Rgf LimitesAnx1(const QString &codigoEntidade);

// The table's path for the store: data folder + base + code + ".XML" (base
// "ANX1_RGF_P407_Dados" when empty).
QString CaminhoAnx1Rgf(const QString &pastaDados, const QString &codigoEntidade,
                       const QString &base = kBaseAnx1Rgf);

// Field list of the table.
void DefineCamposAnx1Rgf(TClientDataSet &cds);

// Creates the table when the store lacks it, then writes its default lines.
// A failure shows the structure message and aborts silently (EAbort).
void Cria_Tabela_Anx1_RGF_Dados(TClientDataSet &DataSet, const QString &pastaDados,
                                const QString &codigoEntidade, const QString &base = kBaseAnx1Rgf);

// Writes the default lines into the stored table at `caminho` (adding the
// EXPORTAR column to a table without it). Typed values are kept.
void Carrega_Linhas_Anx1_RGF(TClientDataSet &DataSet, const QString &caminho, const QString &codigoEntidade);

// Writes one line by SEQ into an open dataset: the line is found by SEQ and
// its listed columns overwritten, or appended. TOTAL is written empty on a
// new line only: on an existing line it holds what the user typed.
void Grava_Linha_Anx1_RGF(TClientDataSet &DataSet, int PAGINA, const QString &CATEC, int LINHAMA,
                          const QString &CALCULO, const QString &TPEM, const QString &TIPO, int SEQ,
                          const QString &EXPORTAR, const QString &NOCAT, const QString &SIGAPLRF_RO,
                          const QString &RECUR);

// The upgrade of a table of a state RO entity (nothing for any other state):
// the SIGAPLRF_RO column, line 19 and line 5's formula. A failure shows the
// upgrade message and aborts silently.
void Atualiza_Linhas_Anx1_RGF(const QString &caminho);

} // namespace inputs
