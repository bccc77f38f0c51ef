#pragma once
// Small helpers of the SICONFI reads: date literals, column texts and counts.

#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QString>

namespace siconfi {

// "'31.12.2014'": a date as the family's procedures take it.
inline QString DataSql(int dia, int mes, int ano)
{
    return QStringLiteral("'%1.%2.%3'").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
}

// A column's text, trimmed; empty for a null.
inline QString TextoColuna(TSQLQuery &q, int i)
{
    const TField *f = q.Fields().at(size_t(i)).get();
    return f->IsNull() ? QString() : f->AsString().trimmed();
}

// The first column of a one-row read ("SELECT COUNT(*) ..."); 0 when it gives no row.
inline qint64 ContaSql(TSQLConnection &c, const QString &sql)
{
    qint64 n = 0;
    rreo::PercorreConsulta(c, sql, static_cast<int *>(nullptr), [&](TSQLQuery &q) { n = q.Fields().at(0)->AsLargeInt(); });
    return n;
}

} // namespace siconfi
