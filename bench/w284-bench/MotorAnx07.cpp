// Annex VII against the grouped reads of what it reads: the carried
// commitments of the restos accounts with their payments and liquidations up
// to the period's end, the commitment balances procedure's rows at that date,
// and every account's commitments (the organs' kinds), each grouped by the
// key the engine groups it by, without the joins that classify the groups.

#include "Motores.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo07/RREO_ANX7.h"

#include <QDate>

using namespace rreo;

namespace {

TAnx7Parametros parametros(int ano, int bimestre)
{
    TAnx7Parametros p;
    p.dataAnterior = QDate(ano - 1, 12, 31);
    p.dataFinal = QDate(ano, 2 * bimestre, QDate(ano, 2 * bimestre, 1).daysInMonth());
    p.divisor = 1;
    p.bimestre = QString::number(bimestre);
    return p;
}

int calculo(bench::Ambiente &a, int bimestre)
{
    TClientDataSet cds(QStringLiteral("CdsTemp"));
    Anx7Estatisticas est;
    TRREO_ANX7::GeraQuadro(a.atual, a.store, parametros(a.ano, bimestre), false, cds, nullptr, &est);
    return est.consultas;
}

qint64 piso(bench::Ambiente &a, int bimestre)
{
    const QString fim = bench::fimBimestre(a.ano, bimestre);
    const QString restos = QStringLiteral(" FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.BALCO LIKE '3211%'");
    qint64 n = bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT D.RPROC, E.CODLO_ANT, E.CATEC_ANT,"
                                                          " SUM(E.VADEM) V") + restos +
                                               QStringLiteral(" GROUP BY 1, 2, 3)"));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT D.RPROC, E.CODLO_ANT, E.CATEC_ANT, SUM(P.VAPAG) V") +
                                         restos.left(restos.indexOf(QStringLiteral(" WHERE"))) +
                                         QStringLiteral(" JOIN VIEWVAPAG P ON P.PKEMP = E.PKEMP WHERE D.BALCO LIKE '3211%'"
                                                        " AND P.DTPAG <= %1 GROUP BY 1, 2, 3)")
                                             .arg(fim));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT D.RPROC, E.CODLO_ANT, E.CATEC_ANT, SUM(L.VADEM) V") +
                                         restos.left(restos.indexOf(QStringLiteral(" WHERE"))) +
                                         QStringLiteral(" JOIN VIEWLIQ L ON L.PKEMP = E.PKEMP WHERE D.BALCO LIKE '3211%'"
                                                        " AND L.DATAE <= %1 GROUP BY 1, 2, 3)")
                                             .arg(fim));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(APAGAR) V FROM CALCULA_APAGAR(%1)"
                                                    " GROUP BY 1)")
                                         .arg(fim));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT D.FICHA, MAX(E.CATEC_ANT) V FROM DESDIS D"
                                                    " LEFT JOIN DESPES E ON E.FICHA = D.FICHA GROUP BY 1)"));
    return n;
}

const bool registrado = bench::registraMotor({"anx7", {}, calculo, piso});

} // namespace
