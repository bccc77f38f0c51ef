/*
 * Keeps the engines sorted by name as each annex file registers its own during static
 * initialisation, and supplies the count queries and quoted dates their floors are built from.
 */
#include "Motores.h"

#include "sqlset/SQLDataSet.h"

#include <QDate>

#include <algorithm>

namespace bench {

namespace {
std::vector<Motor> &registro()
{
    // Built on the first call, so registrations find it ready whatever order the files initialise
    // in.
    static std::vector<Motor> r;
    return r;
}
} // namespace

bool registraMotor(Motor m)
{
    auto &r = registro();
    // Names compare as bytes, so "anx14" sorts before "anx8"; a repeated name is kept, ahead of
    // the earlier one.
    const auto pos = std::lower_bound(r.begin(), r.end(), m.nome,
                                      [](const Motor &a, const QByteArray &n) { return a.nome < n; });
    r.insert(pos, std::move(m));
    return true;
}

const std::vector<Motor> &motores() { return registro(); }

qint64 contaLinhas(TSQLConnection &c, const QString &sql)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    q.Open();
    // The value comes from the query's own COUNT(*), not from walking rows.
    const qint64 n = q.Fields()[0]->AsLargeInt();
    q.Close();
    return n;
}

qint64 contaEmpenhosPorCodigo(TSQLConnection &c)
{
    return contaLinhas(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, VINGRUPO, VINCODIGO, FRI, FRG, FRC, FONRO "
                                         "FROM DESPES GROUP BY 1, 2, 3, 4, 5, 6, 7)"));
}

QString dataSql(int ano, int mes, int dia)
{
    return QStringLiteral("'%1.%2.%3'").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
}

QString inicioBimestre(int ano, int bimestre) { return dataSql(ano, 2 * bimestre - 1, 1); }

QString fimBimestre(int ano, int bimestre)
{
    // Bimester 1 ends on 28 or 29 February, by the year.
    return dataSql(ano, 2 * bimestre, QDate(ano, 2 * bimestre, 1).daysInMonth());
}

} // namespace bench
