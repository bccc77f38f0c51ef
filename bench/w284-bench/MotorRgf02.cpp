// RGF annex II's engines as its print run calls them for a four-month period
// (the second): the account lists, the ledger of both tables and the pension
// cash book read once, grouped; then the consolidated table and the pension
// table for the exercise and for each four-month period, all from the
// groups. Against the plain grouped scan of the same ledger rows.

#include "Motores.h"

#include "rgf/anexo02/RGF_ANX2.h"

#include <QDate>

namespace {

std::vector<bench::PeriodoMedido> periodos(const bench::Ambiente &) { return {{"q2", 2}, {"q3", 3}}; }

int calculo(bench::Ambiente &a, int periodo)
{
    rgf::Anx2Estatisticas est;
    const rgf::LeituraAnx2 l = rgf::LeAnx2(a.atual, {}, &est);
    rgf::TAnx2Consolidado c;
    c.dataFinal = QDate(a.ano, 4 * periodo, 1).addMonths(1).addDays(-1);
    c.semestre = periodo;
    rgf::TRGF_ANX2::Calcula(l, c);
    rgf::TAnx2Previdencia p;
    p.dataInicial = QDate(a.ano, 1, 1);
    p.dataFinal = QDate(a.ano, 12, 31);
    rgf::TRGF_ANX2_PR::Calcula(l, p);
    for (int k = 1; k <= 3; ++k) {
        p.dataInicial = QDate(a.ano, 4 * k - 3, 1);
        p.dataFinal = QDate(a.ano, 4 * k, 1).addMonths(1).addDays(-1);
        rgf::TRGF_ANX2_PR::Calcula(l, p);
    }
    return est.consultas;
}

qint64 piso(bench::Ambiente &a, int)
{
    const QString razao = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT C.BALCO, C.IE, EXTRACT(MONTH FROM C.DATAE) M, SUM(C.CREDI) CR, SUM(C.DEBIT) DB "
        "FROM CONDIA_TCE C WHERE C.BALCO IN (SELECT S.BALCO FROM STN_SQL S WHERE S.ANEXO IN ('RGF02', 'RGF02_PR')) "
        "GROUP BY 1, 2, 3)");
    const QString caixa = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT D.BALCO_TCE, EXTRACT(MONTH FROM G.DTLAN) M, SUM(G.CREDI) CR, SUM(G.DEBIT) DB "
        "FROM ORDCAI G JOIN DESCON D ON D.CONTA = G.CONTA GROUP BY 1, 2)");
    return bench::contaLinhas(a.atual, razao) + bench::contaLinhas(a.atual, caixa);
}

const bool registrado = bench::registraMotor({"rgf2", periodos, calculo, piso, QStringLiteral("RGF2"), {}});

} // namespace
