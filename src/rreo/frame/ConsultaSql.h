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

// A date for an engine's own read: a quoted literal ('31.12.2014') becomes a
// typed one (DATE '31.12.2014'), converted once when the statement is
// prepared; a plain string compared with a date column is converted again for
// every row, a sixth to a third of a grouped read's time. A bound parameter
// (":DF") or a literal already typed is left as it is. The statements a line
// shows the user (FILTRO) keep their plain literals.
inline QString DataSql(const QString &data)
{
    return data.startsWith(QLatin1Char('\'')) ? QStringLiteral("DATE ") + data : data;
}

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

// A derived table of every expense line's appropriation and its changes up
// to `dataFinal` (an SQL date literal, typed here, or a ":NAME" parameter), with the
// columns FICHA, CATEC, VINGRUPO, VINCODIGO, DOTAC and ALTDO as DESPESA_NIVEL
// gives them (lines of carried-over commitments, BALCO 3211, left out, nulls
// as 0). For an engine that needs only those columns: the procedure also
// sums every line's commitments, liquidations and payments one line at a
// time, which costs several times this read.
inline QString DotacoesAte(const QString &dataFinal)
{
    return QStringLiteral("(SELECT X.FICHA, X.CATEC, X.VINGRUPO, X.VINCODIGO, COALESCE(X.DOTAC, 0) AS DOTAC,"
                          " COALESCE(L.ALTDO, 0) AS ALTDO FROM DESDIS X LEFT JOIN (SELECT FICHA, SUM(VALOR) AS ALTDO"
                          " FROM DESALD WHERE DTLAN <= %1 GROUP BY 1) L ON L.FICHA = X.FICHA"
                          " WHERE X.BALCO IS NULL OR X.BALCO NOT LIKE '3211%')")
        .arg(DataSql(dataFinal));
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
