// RGF annex III's ledger lines as its print run computes them for a
// four-month period: the guarantee and counter-guarantee postings of the
// court-chart ledger and the entity's ledger read once, grouped by account
// prefix and month, and every period column computed from the groups.
// Against the plain grouped scan of the same rows.

#include "Motores.h"

#include "rgf/anexo03/RGF03Quadro.h"
#include "rreo/frame/ConsultaSql.h"

namespace {

std::vector<bench::PeriodoMedido> periodos(const bench::Ambiente &) { return {{"q2", 2}, {"q3", 3}}; }

int calculo(bench::Ambiente &a, int periodo)
{
    const rgf::PeriodoRGF p = rgf::PeriodoRGF::quadrimestre(periodo, a.ano);
    rgf::Anx3Estatisticas est;
    const rgf::LeituraAnx3 l = rgf::LeAnx3(a.atual, a.ano, p.dataFinal(), {}, &est);
    std::vector<rgf::LinhaAnx3> linhas = rgf::LinhasPadraoAnx3(QStringLiteral("Q"));
    rgf::Gera_Despesa(linhas, l, p, 1);
    return est.consultas;
}

qint64 piso(bench::Ambiente &a, int periodo)
{
    // Typed, as the engine binds its dates.
    const QString fim = rreo::DataSql(bench::dataSql(a.ano, 4 * periodo, periodo == 2 ? 31 : periodo == 1 ? 30 : 31));
    const QString inicio = rreo::DataSql(bench::dataSql(a.ano, 1, 1));
    // By month, 1 January apart, as the engine groups them.
    const QString mes = QStringLiteral("CASE WHEN DATAE = %1 THEN 0 ELSE EXTRACT(MONTH FROM DATAE) END").arg(inicio);
    const QString tce = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT SUBSTRING(BALCO FROM 1 FOR 7) P, %3 M, SUM(CREDI) CR, SUM(DEBIT) DB FROM CONDIA_TCE "
        "WHERE (BALCO LIKE '8111%' OR BALCO LIKE '71213%' OR BALCO LIKE '71214%') AND DATAE BETWEEN %1 AND %2 GROUP BY 1, 2)")
                            .arg(inicio, fim, mes);
    const QString propria = QStringLiteral("SELECT COUNT(*) FROM (SELECT %3 M, SUM(CREDI) CR, SUM(DEBIT) DB FROM CONDIA "
                                           "WHERE BALCO LIKE '812%' AND DATAE BETWEEN %1 AND %2 GROUP BY 1)")
                                .arg(inicio, fim, mes);
    return bench::contaLinhas(a.atual, tce) + bench::contaLinhas(a.atual, propria);
}

const bool registrado = bench::registraMotor({"rgf3", periodos, calculo, piso, QStringLiteral("RGF3"), {}});

} // namespace
