/*
 * Gives a condition two readings: avalia decides it on a record held in memory, and sql writes it
 * as text for the database. Both walk the same OR of AND-groups, so a change to one operator has
 * to be made in both. prefixos builds conditions on code prefixes for either use.
 */
#include "rreo/anexo01/CondicaoAnx1.h"

#include <QStringList>

namespace rreo::anx1 {

namespace {

// U is what a Null column gives; kept apart from F, it stops NOT LIKE or <> on a Null from
// becoming a match.
enum class Tri { F, T, U };

// Matches the pattern from j against the text from i, calling itself only after a '%'. For text
// 4111 and pattern 41%1, the '%' first tries position 2, which leaves one character over, then
// position 3, which ends both and matches.
bool casaDesde(const QString &t, int i, const QString &p, int j)
{
    while (j < p.size()) {
        const QChar c = p[j];
        if (c == QLatin1Char('%')) {
            while (j < p.size() && p[j] == QLatin1Char('%'))
                ++j;
            if (j == p.size())
                return true;
            for (int k = i; k <= t.size(); ++k)
                if (casaDesde(t, k, p, j))
                    return true;
            return false;
        }
        if (i >= t.size())
            return false;
        if (c != QLatin1Char('_') && c != t[i])
            return false;
        ++i;
        ++j;
    }
    return i == t.size();
}

// '=' and '<>' of SQL ignore trailing blanks.
QString semBrancosFinais(const QString &s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

Tri testa(const Teste &t, const Registro &r)
{
    const std::optional<QString> &v = r[size_t(t.coluna)];
    if (!v)
        return Tri::U;
    bool b = false;
    switch (t.op) {
    case Op::Like: b = casaLike(*v, t.valor); break;
    case Op::NotLike: b = !casaLike(*v, t.valor); break;
    case Op::Eq: b = semBrancosFinais(*v) == semBrancosFinais(t.valor); break;
    case Op::Ne: b = semBrancosFinais(*v) != semBrancosFinais(t.valor); break;
    }
    return b ? Tri::T : Tri::F;
}

QString aspas(const QString &s)
{
    QString e = s;
    e.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + e + QLatin1Char('\'');
}

} // namespace

bool casaLike(const QString &texto, const QString &padrao)
{
    return casaDesde(texto, 0, padrao, 0);
}

// One true group settles the OR, and one false test settles its group even after an unknown one. A
// condition with no groups is false, as sql's (1=0) is.
bool avalia(const Condicao &c, const Registro &r)
{
    Tri ou = Tri::F;
    for (const Grupo &g : c) {
        Tri e = Tri::T;
        for (const Teste &t : g) {
            const Tri x = testa(t, r);
            if (x == Tri::F) {
                e = Tri::F;
                break;
            }
            if (x == Tri::U)
                e = Tri::U;
        }
        if (e == Tri::T)
            return true;
        if (e == Tri::U)
            ou = Tri::U;
    }
    (void)ou; // unknown fails a WHERE as false does
    return false;
}

QString sql(const Condicao &c, const std::array<QString, 3> &nomes)
{
    QStringList ou;
    for (const Grupo &g : c) {
        QStringList e;
        for (const Teste &t : g) {
            const QString &col = nomes[size_t(t.coluna)];
            switch (t.op) {
            // Both texts go in through one arg call, so a '%' followed by a digit inside a value
            // is not taken for a placeholder.
            case Op::Like: e << QStringLiteral("(%1 LIKE %2)").arg(col, aspas(t.valor)); break;
            case Op::NotLike: e << QStringLiteral("(%1 NOT LIKE %2)").arg(col, aspas(t.valor)); break;
            case Op::Eq: e << QStringLiteral("(%1 = %2)").arg(col, aspas(t.valor)); break;
            case Op::Ne: e << QStringLiteral("(%1 <> %2)").arg(col, aspas(t.valor)); break;
            }
        }
        ou << QStringLiteral("(") + e.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    }
    if (ou.isEmpty())
        return QStringLiteral("(1=0)");
    return QStringLiteral("(") + ou.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// Every included prefix gets its own group, which repeats all the exclusions: 11 and 12 without
// 112 give (11% and not 112%) or (12% and not 112%).
Condicao prefixos(const QStringList &inclui, const QStringList &exclui, int coluna)
{
    Condicao c;
    for (const QString &p : inclui) {
        Grupo g{{coluna, Op::Like, p + QLatin1Char('%')}};
        for (const QString &e : exclui)
            g.push_back({coluna, Op::NotLike, e + QLatin1Char('%')});
        c.push_back(g);
    }
    return c;
}

} // namespace rreo::anx1
