#pragma once
// The engines' grouped reads: one statement opened, every row handed over,
// closed, and counted for the benchmark's statement figures.

#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QString>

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

} // namespace rreo
