// Annex XII against the plain grouped scan of the rows it reads: the revenue
// fichas with their forecast changes and receipts, the deduction entries by
// account, the health fichas' appropriations and changes, their commitments
// and liquidations by account and link, in the sixth bimester the
// commitments still to pay at 31 December, and the carried-over health
// commitments with their payments and what is left to pay.

#include "Motores.h"

#include "rreo/anexo12/RREO_ANX12.h"
#include "rreo/frame/ConsultaSql.h"

#include <QDate>

using namespace rreo;

namespace {

TAnx12Parametros parametros(int ano, int bimestre)
{
    TAnx12Parametros p;
    p.dataInicial = QDate(ano, 1, 1);
    p.dataFinal = QDate(ano, 2 * bimestre, QDate(ano, 2 * bimestre, 1).daysInMonth());
    p.susGrupo = QStringLiteral("002");
    p.estado = QStringLiteral("SP");
    p.bim = QString::number(bimestre);
    return p;
}

int calculo(bench::Ambiente &a, int bimestre)
{
    const TAnx12Parametros p = parametros(a.ano, bimestre);
    Anx12Estatisticas est;
    const DadosAnx12 d = TRREO_ANX12::Le(a.atual, p, &est);
    TRREO_ANX12::Monta(d, p);
    return est.consultas;
}

qint64 piso(bench::Ambiente &a, int bimestre)
{
    const QString di = DataSql(bench::dataSql(a.ano, 1, 1)), df = DataSql(bench::fimBimestre(a.ano, bimestre));
    auto conta = [&](const QString &sql) {
        return bench::contaLinhas(a.atual, QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"));
    };
    const QString saude = QStringLiteral(" JOIN DESDIS D ON D.FICHA = E.FICHA WHERE (D.CFPRO LIKE '10%' OR D.FUNCAO = '10')");
    qint64 n = conta(QStringLiteral("SELECT FICHA, SUM(VAREC) A FROM RECEIT WHERE DTLAN <= %1 GROUP BY 1").arg(df));
    n += conta(QStringLiteral("SELECT FICHA, SUM(VALOR) A FROM RECALP WHERE DTLAN <= %1 GROUP BY 1").arg(df));
    n += conta(QStringLiteral("SELECT FICHA, FICHADEDUZ, SUM(VAREC) A FROM RECEIT WHERE DTLAN BETWEEN %1 AND %2"
                              " AND FICHADEDUZ IS NOT NULL GROUP BY 1, 2").arg(di, df));
    n += conta(QStringLiteral("SELECT E.FICHA, SUM(E.VALOR) A FROM DESALD E") + saude +
               QStringLiteral(" AND E.DTLAN <= %1 GROUP BY 1").arg(df));
    n += conta(QStringLiteral("SELECT E.FICHA, E.VINGRUPO, E.VINCODIGO, SUM(E.VADEM) A FROM DESPES E") + saude +
               QStringLiteral(" AND E.DATAE <= %1 GROUP BY 1, 2, 3").arg(df));
    n += conta(QStringLiteral("SELECT E.FICHA, E.VINGRUPO, E.VINCODIGO, SUM(L.VADEM) A FROM VIEWLIQ L"
                              " JOIN DESPES E ON E.PKEMP = L.PKEMP WHERE L.DATAE <= %1 GROUP BY 1, 2, 3").arg(df));
    if (bimestre == 6)
        n += conta(QStringLiteral("SELECT E.FICHA, E.VINGRUPO, E.VINCODIGO, SUM(A.NPROCESSADO) A FROM CALCULA_APAGAR(%1) A"
                                  " JOIN DESPES E ON E.PKEMP = A.PKEMP GROUP BY 1, 2, 3").arg(df));
    n += conta(QStringLiteral("SELECT E.ANO_RESTO, SUM(A.APAGAR) A FROM CALCULA_APAGAR(%1) A JOIN DESPES E ON E.PKEMP = A.PKEMP"
                              " WHERE E.CFPRO_ANT LIKE '10%' GROUP BY 1").arg(df));
    n += conta(QStringLiteral("SELECT E.ANO_RESTO, SUM(P.VAPAG) A FROM VIEWVAPAG P JOIN DESPES E ON E.PKEMP = P.PKEMP"
                              " WHERE P.DTPAG <= %1 AND E.CFPRO_ANT LIKE '10%' GROUP BY 1").arg(df));
    return n;
}

const bool registrado = bench::registraMotor({"anx12", {}, calculo, piso, QStringLiteral("RREO12"), {}});

} // namespace
