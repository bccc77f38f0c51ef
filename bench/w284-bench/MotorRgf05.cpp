// RGF annex V's cash-availability engine for the exercise (the executive's
// report, the chamber left out), by application code and by source of funds,
// against the plain grouped reads of the rows it reads: the bank movements
// by account, the unpaid commitments at the year's end, the court ledger's
// financial deposits and the commitments by application code and sources
// (the engine gives a destination whose code no bank account carries a row).

#include "Motores.h"

#include "rgf/anexo05/RGFDispCaixa.h"

namespace {

std::vector<bench::PeriodoMedido> periodos(const bench::Ambiente &)
{
    return {{"aplicacao", 0}, {"fonte", 1}};
}

int calculo(bench::Ambiente &a, int periodo)
{
    rgf::OpcoesDispCaixa o;
    o.DispCaixa_EmpresaExcluida = QStringLiteral("2");
    o.DispCaixa_PorFonte = periodo == 1;
    rgf::DispCaixaEstatisticas est;
    rgf::TRGFDispCaixa::Calcula(a.atual, o, nullptr, &est);
    return est.consultas;
}

qint64 piso(bench::Ambiente &a, int)
{
    return bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT O.CONTA, SUM(O.CREDI - O.DEBIT) V "
                                                      "FROM ORDCAI O GROUP BY 1)")) +
           bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT B.VINGRUPO, B.VINCODIGO, C.EMPRESA, "
                                                      "SUM(A.APAGAR) V FROM CALCULA_APAGAR('31.12.' || (SELECT MEXER FROM "
                                                      "CADCLI)) A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN "
                                                      "DESDIS C ON C.FICHA = B.FICHA GROUP BY 1, 2, 3)")) +
           bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT A.UG, SUM(A.CREDI - A.DEBIT) V FROM "
                                                      "CONDIA_TCE A WHERE A.BALCO LIKE '2188%' GROUP BY 1)")) +
           bench::contaEmpenhosPorCodigo(a.atual);
}

// The RGF list prints annex V by application code.
const bool registrado = bench::registraMotor(
    {"rgf5", periodos, calculo, piso, QStringLiteral("RGF5"), [](int) { return 0; }});

} // namespace
