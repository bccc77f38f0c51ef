// Annex VIII against the plain grouped scan of the rows it reads: the revenue
// level procedure's rows, the appropriations and their changes, the
// deduction entries by account, the FUNDEB contributions by classification, the commitments or liquidations by
// account and pair, the commitments still to pay at the period's end (and,
// in the sixth bimester, at 1 January and the year-end situation), the
// payments, their apportionments, the cancellations and the cash book.

#include "Motores.h"

#include "rreo/anexo08/RREO_ANX8.h"
#include "rreo/frame/ConsultaSql.h"

#include <QDate>

using namespace rreo;

namespace {

TAnx8Parametros parametros(int ano, int bimestre)
{
    TAnx8Parametros p;
    p.dataInicial = QDate(ano, 2 * bimestre - 1, 1);
    p.dataFinal = QDate(ano, 2 * bimestre, QDate(ano, 2 * bimestre, 1).daysInMonth());
    return p;
}

int calculo(bench::Ambiente &a, int bimestre)
{
    const TAnx8Parametros p = parametros(a.ano, bimestre);
    Anx8Estatisticas est;
    const DadosAnx8 d = TRREO_ANX8::Le(a.atual, p, &est);
    TRREO_ANX8::Monta(d, p);
    return est.consultas;
}

qint64 piso(bench::Ambiente &a, int bimestre)
{
    const QString di = DataSql(bench::inicioBimestre(a.ano, bimestre)), df = DataSql(bench::fimBimestre(a.ano, bimestre));
    auto conta = [&](const QString &sql) { return bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")")); };
    qint64 n = conta(QStringLiteral("SELECT FICHA, SUM(ORCADA_ATUAL) A, SUM(ATUAL) B FROM RECEITA_NIVEL(%1, %2) GROUP BY 1").arg(di, df));
    n += conta(QStringLiteral("SELECT FICHA, FICHADEDUZ, SUM(VAREC) A FROM RECEIT WHERE DTLAN <= %1 GROUP BY 1, 2").arg(df));
    n += conta(QStringLiteral("SELECT FICHA, SUM(VALOR) A FROM DESALD WHERE DTLAN <= %1 GROUP BY 1").arg(df));
    n += conta(QStringLiteral("SELECT FICHA, DOTAC FROM DESDIS"));
    n += conta(QStringLiteral("SELECT E.FICHA, E.VINGRUPO, E.VINCODIGO, SUM(L.VADEM) A FROM VIEWLIQ L"
                              " JOIN DESPES E ON E.PKEMP = L.PKEMP WHERE L.DATAE <= %1 GROUP BY 1, 2, 3").arg(df));
    n += conta(QStringLiteral("SELECT E.FICHA, E.VINGRUPO, E.VINCODIGO, E.TIPO, SUM(A.APAGAR) A FROM CALCULA_APAGAR(%1) A"
                              " JOIN DESPES E ON E.PKEMP = A.PKEMP GROUP BY 1, 2, 3, 4").arg(df));
    if (bimestre == 6) {
        n += conta(QStringLiteral("SELECT FICHA, SUM(APAGAR) A FROM CALCULA_APAGAR('01.01.%1') GROUP BY 1").arg(a.ano));
        n += conta(QStringLiteral("SELECT FICHA, SUM(VADEM) A FROM CALCULA_SITUACAO('31.12.%1') GROUP BY 1").arg(a.ano));
        n += conta(QStringLiteral("SELECT CONTA, SUM(CREDI - DEBIT) A FROM ORDCAI WHERE DTLAN <= %1 GROUP BY 1").arg(df));
    }
    n += conta(QStringLiteral("SELECT E.TIPO, SUM(P.VAPAG) A FROM VIEWVAPAG P JOIN DESPES E ON E.PKEMP = P.PKEMP"
                              " WHERE P.DTPAG <= %1 GROUP BY 1").arg(df));
    n += conta(QStringLiteral("SELECT CONTA, SUM(VALOR) A FROM RATEIO_PAGAMENTO WHERE DTLAN <= %1 GROUP BY 1").arg(df));
    n += conta(QStringLiteral("SELECT FICHA, SUM(VADEM) A FROM DESPES WHERE VADEM < 0 AND DATAE <= %1 GROUP BY 1").arg(df));
    return n;
}

const bool registrado = bench::registraMotor({"anx8", {}, calculo, piso, QStringLiteral("RREO8"), {}});

} // namespace
