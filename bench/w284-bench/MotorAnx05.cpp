// Annex V against the grouped read of the ledger rows it reads: the court-chart
// postings of the accounts of its lists and those of the privatisation
// revenue, grouped by account, entity and month.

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
    return bench::contaLinhas(
        a.atual,
        QStringLiteral("SELECT COUNT(*) FROM (SELECT C.BALCO, C.UG, EXTRACT(MONTH FROM C.DATAE) AS MES,"
                       " SUM(C.CREDI) A1, SUM(C.DEBIT) A2 FROM CONDIA_TCE C"
                       " INNER JOIN (SELECT DISTINCT S.BALCO FROM STN_SQL S WHERE S.ANEXO = 'RREO05') L ON (L.BALCO = C.BALCO)"
                       " GROUP BY 1, 2, 3"
                       " UNION ALL SELECT C.BALCO, C.UG, EXTRACT(MONTH FROM C.DATAE) AS MES, SUM(C.CREDI) A1, SUM(C.DEBIT) A2"
                       " FROM CONDIA_TCE C WHERE C.BALCO LIKE '621200000%' AND C.CODRE LIKE '221101%' GROUP BY 1, 2, 3)"));
}

const bool registrado = bench::registraMotor({"anx5", {}, calculo, piso, QStringLiteral("RREO5"), {}});

} // namespace
