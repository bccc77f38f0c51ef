#pragma once
// The account filters of annex V's financial obligations,
// "ANX5_RGF_OBRIGACOES.XML": one row per chart of accounts (the federal
// SIAFI chart, the family's own chart "ZORV"), the chart in use marked
// "S", each with its nested list of account masks to include ("FILTRA") or
// leave out ("NÃO FILTRA"). Kept for the user; no computation reads it.
//
// A stored table that cannot be read is told in Portuguese and left as it
// is: it is never replaced by the defaults behind the user's back.

#include "rreo/frame/StoredTables.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TClientDataSet;

namespace rgf {

inline const QString kObrigacoesRGF = QStringLiteral("ANX5_RGF_OBRIGACOES.XML");
inline const QString kFiltra = QStringLiteral("FILTRA");
inline const QString kNaoFiltra = QStringLiteral("NÃO FILTRA");

struct PlanoObrigacoes {
    QString tipoplano; // "SIAFI" or "ZORV"
    QString ativo;     // "S" in use
    std::vector<std::pair<QString, QString>> contas; // (TIPO, CONTA)
};

// The states where the SIAFI chart is in use and cannot be switched.
bool UsaSiafi(const QString &estado);
// The two default charts for the state.
std::vector<PlanoObrigacoes> ObrigacoesPadrao(const QString &estado);

// The table's layout (`contas` nested) and its contents.
void DefineCamposObrigacoes(TClientDataSet &cds);
void ParaDataSet(const std::vector<PlanoObrigacoes> &planos, TClientDataSet &cds);
// Throws std::runtime_error when the dataset lacks the table's columns.
std::vector<PlanoObrigacoes> DoDataSet(TClientDataSet &cds);

// Stores the defaults when the store has no table (annex V's show).
void GaranteObrigacoes(rreo::IStoredTables &store, const QString &estado);
// The stored charts: the defaults (stored) when the table is missing or
// empty; nothing, and the user told, when it cannot be read.
std::optional<std::vector<PlanoObrigacoes>> CarregaObrigacoes(rreo::IStoredTables &store, const QString &estado);
// Replaces the stored table.
void GravaObrigacoes(rreo::IStoredTables &store, const std::vector<PlanoObrigacoes> &planos);
// Marks the chart in use ("SIAFI" or "ZORV") and the other as not in use.
void AtivaPlano(std::vector<PlanoObrigacoes> &planos, const QString &tipoplano);
PlanoObrigacoes *PlanoAtivo(std::vector<PlanoObrigacoes> &planos);

} // namespace rgf
