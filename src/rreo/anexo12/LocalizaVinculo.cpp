/*
 * Reads the resource links from the database and shapes them into groups with their codes. One
 * query is chosen out of three, by search text, by use or without a condition; its rows are sorted
 * in memory and then cut into groups in a single pass. The node texts are made from the resulting
 * structures without further reads.
 */
#include "rreo/anexo12/LocalizaVinculo.h"

#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <algorithm>

namespace rreo {

namespace {

// A null column and a blank one both become an empty string.
QString texto(TSQLQuery &q, int i) { return q.Fields()[i]->IsNull() ? QString() : q.Fields()[i]->AsString().trimmed(); }

} // namespace

std::vector<GrupoVinculos> CarregaVinculos(TSQLConnection &conexao, const QString &busca, bool somenteUsados)
{
    const QString colunas = QStringLiteral("SELECT C.VINGRUPO, C.VINCODIGO, G.VINGRUPONOME, C.VINCODIGONOME FROM VINCODIGO C");
    QString sql;
    QStringList termos;
    // Empty pieces are dropped before the terms are numbered. " ; fundo; saude" gives FUNDO as
    // term 0, which must begin the name, and SAUDE as term 1, which may stand anywhere in it.
    for (const QString &t : busca.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!t.trimmed().isEmpty())
            termos << t.trimmed().toUpper();
    if (!termos.isEmpty()) {
        QStringList cond;
        for (int i = 0; i < termos.size(); ++i)
            cond << (i == 0 ? QStringLiteral("UPPER(C.VINCODIGONOME) STARTING WITH :T%1")
                            : QStringLiteral("UPPER(C.VINCODIGONOME) CONTAINING :T%1"))
                        .arg(i);
        // The left join keeps codes whose group has no record, with an empty group name; the inner
        // join used for somenteUsados leaves them out. A search takes precedence, and
        // somenteUsados is then ignored.
        sql = colunas + QStringLiteral(" LEFT JOIN VINGRUPO G ON G.VINGRUPO = C.VINGRUPO WHERE ") +
              cond.join(QStringLiteral(" AND "));
    } else if (somenteUsados) {
        sql = colunas + QStringLiteral(
                            " JOIN VINGRUPO G ON G.VINGRUPO = C.VINGRUPO WHERE"
                            " EXISTS (SELECT 1 FROM RECDIS R WHERE R.VINGRUPO = C.VINGRUPO AND R.VINCODIGO = C.VINCODIGO)"
                            " OR EXISTS (SELECT 1 FROM DESDIS D WHERE D.VINGRUPO = C.VINGRUPO AND D.VINCODIGO = C.VINCODIGO)"
                            " OR EXISTS (SELECT 1 FROM DESCON K WHERE K.VINGRUPO = C.VINGRUPO AND K.VINCODIGO = C.VINCODIGO)");
    } else {
        sql = colunas + QStringLiteral(" LEFT JOIN VINGRUPO G ON G.VINGRUPO = C.VINGRUPO");
    }
    TSQLQuery q;
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    // Both loops number the terms alike, so the names T0, T1 and so on match the conditions.
    for (int i = 0; i < termos.size(); ++i)
        q.ParamByName(QStringLiteral("T%1").arg(i)).SetValue(termos[i]);
    q.Open();
    std::vector<VinculoEncontrado> todos;
    for (; !q.Eof(); q.Next())
        todos.push_back({texto(q, 0), texto(q, 1), texto(q, 2), texto(q, 3)});
    q.Close();
    // The tree is always in group and code order, whatever the query's.
    std::stable_sort(todos.begin(), todos.end(), [](const VinculoEncontrado &a, const VinculoEncontrado &b) {
        // The comparison is of text, so "10" comes before "9".
        return std::tie(a.vingrupo, a.vincodigo) < std::tie(b.vingrupo, b.vincodigo);
    });
    std::vector<GrupoVinculos> r;
    for (const VinculoEncontrado &v : todos) {
        // Comparing with the last group alone is enough because the sort has put equal groups
        // together. The group's name is taken from its first code.
        if (r.empty() || r.back().vingrupo != v.vingrupo)
            r.push_back({v.vingrupo, v.vinGRUPONOME, {}});
        r.back().codigos.push_back(v);
    }
    return r;
}

QString TextoNoGrupo(const GrupoVinculos &g) { return g.vingrupo + QStringLiteral("   ") + g.nome; }

QString TextoNoCodigo(const VinculoEncontrado &v)
{
    return v.vingrupo + QLatin1Char(' ') + v.vincodigo + QStringLiteral("   ") + v.vinCODIGONOME;
}

} // namespace rreo
