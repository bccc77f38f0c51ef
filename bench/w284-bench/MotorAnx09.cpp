// Annex IX against the plain grouped scan of the tables it reads: revenue
// receipts and forecast changes by account, appropriations by classification,
// their changes by account, liquidations by commitment up to the period's
// end and, in the sixth bimester, the year-end balance procedure's rows by
// account.

#include "Motores.h"

#include "rreo/anexo09/RREO_ANX9.h"
#include "rreo/frame/ConsultaSql.h"

#include <QDate>

using namespace rreo;

namespace {

int calculo(bench::Ambiente &a, int bimestre)
{
    const QDate fim(a.ano, 2 * bimestre, QDate(a.ano, 2 * bimestre, 1).daysInMonth());
    Anx9Estatisticas est;
    TRREO_ANX9::Calcula(a.atual, fim, &est);
    return est.consultas;
}

qint64 piso(bench::Ambiente &a, int bimestre)
{
    const QString df = DataSql(bench::fimBimestre(a.ano, bimestre));
    qint64 n = bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT CODRE, SUM(TOTOR) AS V FROM RECDIS GROUP BY 1)"));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VALOR) AS V FROM RECALP"
                                                    " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VAREC) AS V FROM RECEIT"
                                                    " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT CATEC, SUM(DOTAC) AS V FROM DESORC GROUP BY 1)"));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VALOR) AS V FROM DESALD"
                                                    " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT PKEMP, SUM(VADEM) AS V FROM VIEWLIQ"
                                                    " WHERE DATAE <= %1 GROUP BY 1)").arg(df));
    if (bimestre == 6)
        n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(NPROCESSADO) AS V"
                                                        " FROM CALCULA_APAGAR(%1) GROUP BY 1)").arg(df));
    return n;
}

const bool registrado = bench::registraMotor({"anx9", {}, calculo, piso, QStringLiteral("RREO9"), {}});

} // namespace
