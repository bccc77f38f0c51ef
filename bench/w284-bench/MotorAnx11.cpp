// Annex XI against the plain grouped scan of the tables it reads: the revenue
// forecast by code, its changes and receipts by account up to the year's end,
// the year's payments by order (outside SP, the demo's state being SP, the
// bench times the rule of the other states, which walks every payment) and
// the bank accounts' opening balances by kind.

#include "Motores.h"

#include "rreo/anexo11/RREO_ANX11_REC_DES.h"
#include "rreo/frame/ConsultaSql.h"

using namespace rreo;

namespace {

std::vector<bench::PeriodoMedido> periodos(const bench::Ambiente &)
{
    // The whole exercise under each expense rule.
    return {{"sp", 1}, {"outros", 2}};
}

int calculo(bench::Ambiente &a, int regra)
{
    Anx11Estatisticas est;
    TRREO_ANX11_REC_DES::Calcula(a.atual,
                                 ParametrosAnx11::exercicio(a.ano, regra == 1 ? QStringLiteral("SP") : QStringLiteral("GO")),
                                 &est);
    return est.consultas;
}

qint64 piso(bench::Ambiente &a, int regra)
{
    const QString di = DataSql(bench::dataSql(a.ano, 1, 1)), df = DataSql(bench::dataSql(a.ano, 12, 31));
    qint64 n = bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT CODRE, SUM(TOTOR) AS V FROM RECDIS GROUP BY 1)"));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VALOR) AS V FROM RECALP"
                                                    " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VAREC) AS V FROM RECEIT"
                                                    " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    if (regra == 1) {
        n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VALOR) AS V FROM DESALD"
                                                        " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
        n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, DOTAC FROM DESDIS)"));
        n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT PKEMP, SUM(VADEM) AS V FROM VIEWLIQ"
                                                        " WHERE DATAE <= %1 GROUP BY 1)").arg(df));
    } else {
        n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT ORDPG, SUM(VAPAG) AS V"
                                                        " FROM VIEWVAPAG_ORDPG(%1, %2) GROUP BY 1)").arg(di, df));
    }
    n += bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT TIPO, SUM(SALDOINICIAL) AS V FROM DESCON GROUP BY 1)"));
    return n;
}

// The demo entity is of SP: its print runs the SP rule.
const bool registrado = bench::registraMotor(
    {"anx11", periodos, calculo, piso, QStringLiteral("RREO11"), [](int) { return 1; }});

} // namespace
