// RGF annex VI's unpaid-commitments engine as its print run calls it for the
// exercise (the executive's own entity, by application code), annex V's
// cash engine included, against the plain grouped reads of the unpaid
// commitments at the year's end (the exercise's and the earlier ones'), of
// the bank movements and of the commitments by application code and sources
// (annex V's cash gives a destination whose code no bank account carries a
// row).

#include "Motores.h"

#include "rgf/anexo05/ApagarExercicio.h"
#include "rgf/anexo05/RGFDispCaixa.h"
#include "rgf/anexo06/ClasseRGFRestosPagar.h"

namespace {

std::vector<bench::PeriodoMedido> periodos(const bench::Ambiente &) { return {{"ano", 1}}; }

int calculo(bench::Ambiente &a, int)
{
    rgf::OpcoesRestos o;
    o.empresaExcluida = QString::number(
        bench::contaLinhas(a.atual, QStringLiteral("SELECT COALESCE(MIN(EMPRESA), 0) FROM TABEMPRESA WHERE TIPO = 2")));
    int consultas = 0, caixa = 0;
    const rgf::FonteCaixaRestos fonte = [&a, &caixa](const rgf::OpcoesRestos &op, const rgf::ApagarExercicio &apagar) {
        rgf::OpcoesDispCaixa oc;
        oc.DispCaixa_EmpresaExcluida = op.empresaExcluida;
        rgf::DispCaixaEstatisticas est;
        std::vector<rgf::LinhaCaixaRestos> r;
        for (const rgf::LinhaDispCaixa &l : rgf::TRGFDispCaixa::Calcula(a.atual, oc, nullptr, &est, &apagar)) {
            rgf::LinhaCaixaRestos c;
            c.chave = {l.vingrupo, l.vincodigo, l.vinculado, l.foninduso, l.fongrupo, l.foncodigo, l.fonro, l.poder};
            c.liquido = l.liquido;
            r.push_back(c);
        }
        caixa = est.consultas;
        return r;
    };
    rgf::TRGFRestosPagar::Calcula(a.atual, o, fonte, &consultas);
    return consultas + caixa;
}

qint64 piso(bench::Ambiente &a, int)
{
    const QString apagar = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT B.VINGRUPO, B.VINCODIGO, C.EMPRESA, EXTRACT(YEAR FROM B.DATAE) Y, SUM(A.PROCESSADO) P, "
        "SUM(A.NPROCESSADO) N FROM CALCULA_APAGAR('31.12.' || (SELECT MEXER FROM CADCLI)) A INNER JOIN DESPES B ON "
        "B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA GROUP BY 1, 2, 3, 4)");
    const QString bancos = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT D.EMPRESA, D.VINGRUPO, D.VINCODIGO, SUM(O.CREDI) - SUM(O.DEBIT) V FROM ORDCAI O "
        "INNER JOIN DESCON D ON D.CONTA = O.CONTA GROUP BY 1, 2, 3)");
    return bench::contaLinhas(a.atual, apagar) + bench::contaLinhas(a.atual, bancos) + bench::contaEmpenhosPorCodigo(a.atual);
}

const bool registrado = bench::registraMotor({"rgf6", periodos, calculo, piso, QStringLiteral("RGF6"), [](int) { return 1; }});

} // namespace
