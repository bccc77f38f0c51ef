// Annex V against the plain reads of what it reads: its account lists and the
// entities, then the court-chart postings of the accounts of its lists and
// those of the privatisation revenue, grouped by account, entity and month.

#include "Motores.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo05/RREO_ANX5.h"

using namespace rreo;

namespace {

TAnx5Parametros parametros(int ano, int bimestre)
{
    TAnx5Parametros p;
    p.ANX5_Ano = QString::number(ano);
    p.ANX5_UF = QStringLiteral("SP");
    p.ANX5_DataInicial = bench::inicioBimestre(ano, bimestre);
    p.ANX5_DataFinal = bench::fimBimestre(ano, bimestre);
    return p;
}

int calculo(bench::Ambiente &a, int bimestre)
{
    TClientDataSet cds(QStringLiteral("cdsNominal"));
    Anx5Estatisticas est;
    TRREO_ANX5::GeraQuadro(a.atual, a.store, parametros(a.ano, bimestre), cds, QString::number(bimestre), nullptr, &est);
    return est.consultas;
}

qint64 piso(bench::Ambiente &a, int)
{
    // The account lists and the entities, then the ledger, by the key the
    // engine groups it by: account, entity, opening or not, month and, for
    // the accounts of the line counted by the year its history names (the
    // demo's state being SP), whether it names the exercise or the one before.
    const qint64 listas = bench::contaLinhas(
        a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT S.ITEM, S.BALCO FROM STN_SQL S WHERE S.ANEXO = 'RREO05'"
                                " UNION ALL SELECT E.EMPRESA, E.TIPO FROM TABEMPRESA E)"));
    const QString chave = QStringLiteral(
        "C.BALCO, C.UG, CASE WHEN C.IE <= 3 THEN 1 ELSE 0 END AS ABERTURA, EXTRACT(MONTH FROM C.DATAE) AS MES");
    return listas + bench::contaLinhas(
        a.atual,
        QStringLiteral("SELECT COUNT(*) FROM (SELECT %1,"
                       " CASE WHEN L.H = 1 AND C.IE <= 3 AND C.DISCRI LIKE '%%2%' THEN 1 ELSE 0 END AS HANT,"
                       " CASE WHEN L.H = 1 AND C.DISCRI LIKE '%%3%' THEN 1 ELSE 0 END AS HATU,"
                       " SUM(C.CREDI) A1, SUM(C.DEBIT) A2 FROM CONDIA_TCE C"
                       " INNER JOIN (SELECT S.BALCO, MAX(CASE WHEN S.ITEM = 8 THEN 1 ELSE 0 END) AS H FROM STN_SQL S"
                       " WHERE S.ANEXO = 'RREO05' GROUP BY 1) L ON (L.BALCO = C.BALCO)"
                       " GROUP BY 1, 2, 3, 4, 5, 6"
                       " UNION ALL SELECT %1, 0, 0, SUM(C.CREDI) A1, SUM(C.DEBIT) A2"
                       " FROM CONDIA_TCE C WHERE C.BALCO LIKE '621200000%' AND C.CODRE LIKE '221101%' GROUP BY 1, 2, 3, 4)")
            .arg(chave, QString::number(a.ano - 1), QString::number(a.ano)));
}

const bool registrado = bench::registraMotor({"anx5", {}, calculo, piso, QStringLiteral("RREO5"), {}});

} // namespace
