#pragma once
// The engines' grouped reads: one statement opened, every row handed over,
// closed, and counted for the benchmark's statement figures.

#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include "platform/data/DataSet.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace rreo {

template <typename F>
void PercorreConsulta(TSQLConnection &conexao, const QString &sql, int *contador, F &&linha)
{
    TSQLQuery q(QStringLiteral("qrClasse"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    q.Open();
    if (contador)
        ++*contador;
    for (; !q.Eof(); q.Next())
        linha(q);
    q.Close();
}

// The same, counted in an engine's statistics (their field `consultas`).
template <typename Estatisticas, typename F>
    requires requires(Estatisticas e) { e.consultas; }
void PercorreConsulta(TSQLConnection &conexao, const QString &sql, Estatisticas *est, F &&linha)
{
    PercorreConsulta(conexao, sql, est ? &est->consultas : static_cast<int *>(nullptr), std::forward<F>(linha));
}

// A grouped read with bound values (":NAME" -> value), counted as above.
template <typename Estatisticas, typename F>
    requires requires(Estatisticas e) { e.consultas; }
void PercorreConsulta(TSQLConnection &conexao, const QString &sql,
                      const std::vector<std::pair<QString, QVariant>> &valores, Estatisticas *est, F &&linha)
{
    TSQLQuery q(QStringLiteral("qrClasse"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    for (const auto &[nome, valor] : valores)
        q.ParamByName(nome).SetValue(valor);
    q.Open();
    if (est)
        ++est->consultas;
    for (; !q.Eof(); q.Next())
        linha(q);
    q.Close();
}

// A column's amount, 0 when null.
inline double ValorOuZero(const TField *f)
{
    return f->IsNull() ? 0.0 : f->AsFloat();
}

// A column's text; nothing when null, so SQL's null stays apart from "".
inline std::optional<QString> TextoOuNulo(const TField *f)
{
    if (f->IsNull())
        return std::nullopt;
    return f->AsString();
}

} // namespace rreo
