// RGF annex IV's credit-operations engine for the second four-month period
// and the second semester, against the plain grouped read of the court
// ledger's movements of the listed accounts by item and month.

#include "Motores.h"

#include "rgf/anexo04/RGF_ANX4.h"

#include <QDate>

namespace {

constexpr int kSemestre = 10; // periods above this are semesters

std::vector<bench::PeriodoMedido> periodos(const bench::Ambiente &)
{
    return {{"q2", 2}, {"s2", kSemestre + 2}};
}

int calculo(bench::Ambiente &a, int periodo)
{
    rgf::TAnx4Parametros p;
    const bool semestre = periodo > kSemestre;
    const int mesFinal = semestre ? 6 * (periodo - kSemestre) : 4 * periodo;
    p.ANX4_DataInicial = semestre ? QDate(a.ano, 1, 1) : QDate(a.ano, mesFinal - 3, 1);
    p.ANX4_DataFinal = QDate(a.ano, mesFinal, 1);
    p.ANX4_TipoGeracao = semestre ? QStringLiteral("S") : QStringLiteral("Q");
    int consultas = 0;
    rgf::TRGF_ANX4::Calcula(a.atual, p, &consultas);
    return consultas;
}

qint64 piso(bench::Ambiente &a, int periodo)
{
    const int mesFinal = periodo > kSemestre ? 6 * (periodo - kSemestre) : 4 * periodo;
    return bench::contaLinhas(
        a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT S.ITEM, EXTRACT(MONTH FROM C.DATAE) M, SUM(C.CREDI - C.DEBIT) V "
                                "FROM CONDIA_TCE C INNER JOIN STN_SQL S ON S.BALCO = C.BALCO AND S.ANEXO = 'RGF04' "
                                "WHERE EXTRACT(MONTH FROM C.DATAE) <= %1 GROUP BY 1, 2)")
                     .arg(mesFinal));
}

const bool registrado = bench::registraMotor({"rgf4", periodos, calculo, piso, QStringLiteral("RGF4"), {}});

} // namespace
