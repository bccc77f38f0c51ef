// Annex VII against the grouped reads of what it reads: the carried
// commitments of the restos accounts, their payments, liquidations and
// cancellations up to the period's end, and every account's commitments (the
// organs' kinds), each grouped by the key the engine groups it by, without
// the joins that classify the groups.

#include "Motores.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo07/RREO_ANX7.h"
#include "rreo/frame/ConsultaSql.h"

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
    const QString fim = DataSql(bench::fimBimestre(a.ano, bimestre));
    const QString restos = QStringLiteral(" FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA");
    const QString onde = QStringLiteral(" WHERE E.CODLO_ANT IS NOT NULL");
    // The carried commitments, grouped by the codes that classify them.
    qint64 n = bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT D.RPROC, E.CODLO_ANT, E.CATEC_ANT,"
                                                          " SUM(E.VADEM) V") + restos + onde +
                                               QStringLiteral(" GROUP BY 1, 2, 3) X (A, B, C, V)"));
    // Their payments, liquidations and cancellations up to the period's end,
    // each grouped by commitment.
    const std::pair<const char *, const char *> movimentos[] = {
        {"VIEWVAPAG M ON M.PKEMP = E.PKEMP AND M.DTPAG <= %1", "M.VAPAG"},
        {"VIEWLIQ M ON M.PKEMP = E.PKEMP AND M.DATAE <= %1", "M.VADEM"},
        {"DESPES M ON M.PKEMPA = E.PKEMP AND M.DATAE <= %1", "M.VADEM"}};
    for (const auto &[juncao, valor] : movimentos)
        n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT E.PKEMP, SUM(%1) V").arg(QLatin1String(valor)) +
                                             restos + QStringLiteral(" LEFT JOIN ") + QString::fromLatin1(juncao).arg(fim) +
                                             onde + QStringLiteral(" GROUP BY 1) X (A, V)"));
    // Every account's commitments (the organs' kinds).
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT D.FICHA, MAX(E.CATEC_ANT) V FROM DESDIS D"
                                                    " LEFT JOIN DESPES E ON E.FICHA = D.FICHA GROUP BY 1) X (A, V)"));
    return n;
}

const bool registrado = bench::registraMotor({"anx7", {}, calculo, piso, QStringLiteral("RREO7"), {}});

} // namespace
