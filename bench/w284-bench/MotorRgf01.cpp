// RGF annex I's personnel-expense engine on both exercises at once, as its
// print run calls it for a four-month period (the second) and a month (June),
// against the plain grouped reads of the rows it reads, both exercises at
// once too: the liquidations by month and category with their allocations on
// each exercise, and the unpaid commitments at the year's end where the run
// reads them.

#include "Motores.h"

#include "rreo/frame/AmbosExercicios.h"

#include "rgf/anexo01/RGF_ANX1.h"

namespace {

constexpr int kQuadrimestre = 1000; // periods above this are months

std::vector<bench::PeriodoMedido> periodos(const bench::Ambiente &)
{
    return {{"q2", 2}, {"m06", kQuadrimestre + 6}};
}

int mesFinal(int periodo) { return periodo > kQuadrimestre ? periodo - kQuadrimestre : 4 * periodo; }

int calculo(bench::Ambiente &a, int periodo)
{
    rgf::TAnx1Parametros pAnt, pAtual;
    pAnt.Anx1_MesFinal = pAtual.Anx1_MesFinal = mesFinal(periodo);
    pAnt.Anx1_Ano = a.ano - 1;
    pAnt.Anx1_ExercicioAnterior = true;
    pAtual.Anx1_Ano = a.ano;
    rgf::Anx1Estatisticas estAnt, estAtual;
    const rreo::ErrosExercicios e =
        rreo::AmbosExercicios([&] { rgf::TRGF_ANX1::Calcula(a.anterior, pAnt, nullptr, &estAnt); },
                              [&] { rgf::TRGF_ANX1::Calcula(a.atual, pAtual, nullptr, &estAtual); });
    for (const std::exception_ptr &x : {e.anterior, e.atual})
        if (x)
            std::rethrow_exception(x);
    return estAnt.consultas + estAtual.consultas;
}

qint64 piso(bench::Ambiente &a, int periodo)
{
    const QString liquidacoes = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT EXTRACT(MONTH FROM L.DATAE) M, B.CATEC, C.EMPRESA, C.TIPO, SUM(L.VADEM) V "
        "FROM VIEWLIQ L INNER JOIN DESPES B ON B.PKEMP = L.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
        "WHERE B.CATEC LIKE '3.%' GROUP BY 1, 2, 3, 4)");
    const QString apagar = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT B.CATEC, C.EMPRESA, SUM(A.NPROCESSADO) V "
        "FROM CALCULA_APAGAR('31.12.' || (SELECT MEXER FROM CADCLI)) A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS C ON C.FICHA = B.FICHA GROUP BY 1, 2)");
    // The previous exercise's run always reads the unpaid commitments; the
    // current one at the year's end, or outside SP. A period that ends in
    // December reads no previous exercise: its window lies in the current one.
    qint64 nAnt = 0, nAtual = 0;
    std::function<void()> anterior;
    if (mesFinal(periodo) < 12)
        anterior = [&] { nAnt = bench::contaLinhas(a.anterior, liquidacoes) + bench::contaLinhas(a.anterior, apagar); };
    const rreo::ErrosExercicios e = rreo::AmbosExercicios(
        anterior,
        [&] {
            nAtual = bench::contaLinhas(a.atual, liquidacoes);
            const bool sp = bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM CADCLI WHERE EST = 'SP'")) > 0;
            if (mesFinal(periodo) == 12 || !sp)
                nAtual += bench::contaLinhas(a.atual, apagar);
        });
    for (const std::exception_ptr &x : {e.anterior, e.atual})
        if (x)
            std::rethrow_exception(x);
    return nAnt + nAtual;
}

const bool registrado = bench::registraMotor({"rgf1", periodos, calculo, piso, QStringLiteral("RGF1"), {}});

} // namespace
