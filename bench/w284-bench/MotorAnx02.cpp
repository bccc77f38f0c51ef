// Annex II against the grouped read of the expense-level procedure's rows
// of the bimester, grouped by the columns the annex's lines depend on.

#include "Motores.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo02/RREO_ANX2_DESPESA.h"

using namespace rreo;

namespace {

TAnx2Parametros parametros(int ano, int bimestre)
{
    TAnx2Parametros p;
    p.ANX2_DataInicial = bench::inicioBimestre(ano, bimestre);
    p.ANX2_DataFinal = bench::fimBimestre(ano, bimestre);
    p.ANX2_OpcaoRD = QStringLiteral("F");
    return p;
}

int calculo(bench::Ambiente &a, int bimestre)
{
    TClientDataSet cds(QStringLiteral("cdsRREO_ANX2_DES"));
    Anx2Estatisticas est;
    // The calculation's table is local and dropped on return; what the bench gets back is the
    // number of queries counted in est.
    TRREO_ANX2_DESPESA::GeraQuadro(a.atual, a.store, parametros(a.ano, bimestre), cds, nullptr, &est);
    return est.consultas;
}

// Takes its dates from the same parametros as the calculation, so both sides cover the same
// bimester.
qint64 piso(bench::Ambiente &a, int bimestre)
{
    const TAnx2Parametros p = parametros(a.ano, bimestre);
    // The outer COUNT(*) makes the server form the groups yet send back a single row, which leaves
    // the transfer of the groups out of the floor. The inner join drops procedure rows whose FICHA
    // has no DESDIS record.
    return bench::contaLinhas(
        a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT D.FUNCAO, D.SUBFUNCAO, D.MODALIDADE, D.EXTRA,"
                                " SUM(N.DOTAC) A1, SUM(N.ALTDO) A2, SUM(N.EMPMES) A3, SUM(N.EMPATUAL) A4,"
                                " SUM(N.LIQMES) A5, SUM(N.LIQATUAL) A6, SUM(N.PAGOATUAL) A7"
                                " FROM DESPESA_NIVEL(%1, %2) N INNER JOIN DESDIS D ON (D.FICHA = N.FICHA)"
                                " GROUP BY 1, 2, 3, 4)")
                     .arg(p.ANX2_DataInicial, p.ANX2_DataFinal));
}

// Initialising this constant is what registers the engine at start; nothing else in the file
// refers to it.
const bool registrado = bench::registraMotor({"anx2", {}, calculo, piso, QStringLiteral("RREO2"), {}});

} // namespace
