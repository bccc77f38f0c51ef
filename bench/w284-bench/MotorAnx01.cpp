// Annex I's revenue and expense sections from one reading, as the print
// builds them, against the floor of every table either reads.

#include "Motores.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo01/LeituraAnx1.h"
#include "rreo/anexo01/RREO_ANX1_DESPESA.h"
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"

using namespace rreo;

namespace {

TAnx1RecParametros parametrosAnx1Rec(int ano, int bimestre)
{
    TAnx1RecParametros p;
    p.ANX1REC_DataInicial = bench::inicioBimestre(ano, bimestre);
    p.ANX1REC_DataFinal = bench::fimBimestre(ano, bimestre);
    p.ANX1REC_Detalhar = QStringLiteral("N");
    p.ANX1REC_UF = QStringLiteral("SP");
    return p;
}

TAnx1DesParametros parametrosAnx1Des(int ano, int bimestre)
{
    TAnx1DesParametros p;
    p.ANX1DES_DataInicial = bench::inicioBimestre(ano, bimestre);
    p.ANX1DES_DataFinal = bench::fimBimestre(ano, bimestre);
    p.ANX1DES_Detalhar = QStringLiteral("N");
    return p;
}

// Both sections from one reading, as the print builds them.
int calculo(bench::Ambiente &a, int bimestre)
{
    const TAnx1RecParametros rec = parametrosAnx1Rec(a.ano, bimestre);
    Anx1Estatisticas est;
    const anx1::LeituraAnx1 l =
        anx1::LeAnx1(a.atual, rec.ANX1REC_DataInicial, rec.ANX1REC_DataFinal, anx1::SecoesAnx1, &est);
    TClientDataSet cdsRec(QStringLiteral("cdsRREO_ANX1_REC")), cdsDes(QStringLiteral("cdsRREO_ANX1_DES"));
    TRREO_ANX1_RECEITA::GeraQuadro(l, &a.store, rec, cdsRec);
    TRREO_ANX1_DESPESA::GeraQuadro(l, parametrosAnx1Des(a.ano, bimestre), cdsDes);
    return est.consultas;
}

// Every table either section reads, once, grouped by the key the reading
// groups it by; the liquidations (and in the sixth bimester the year-end
// balances procedure's rows) joined with the commitment that gives them
// their class, as the other annexes' floors join it, the line's class left
// out.
qint64 piso(bench::Ambiente &a, int bimestre)
{
    TSQLConnection &atual = a.atual;
    const QString di = DataSql(bench::inicioBimestre(a.ano, bimestre)), df = DataSql(bench::fimBimestre(a.ano, bimestre));
    auto conta = [&](const QString &sql) {
        return bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"));
    };
    qint64 n = conta(QStringLiteral("SELECT FICHA, FICHADEDUZ, SUM(CASE WHEN DTLAN BETWEEN %1 AND %2 THEN VAREC ELSE 0 END) AS PER,"
                                    " SUM(VAREC) AS ACU FROM RECEIT WHERE DTLAN <= %2 GROUP BY 1, 2").arg(di, df));
    n += conta(QStringLiteral("SELECT FICHA, FICHA_DEDUZ, SUM(VALOR) AS V FROM RECALP WHERE DTLAN <= %1 GROUP BY 1, 2").arg(df));
    n += conta(QStringLiteral("SELECT CODRE, SUM(TOTOR) AS V FROM RECORC GROUP BY 1"));
    n += conta(QStringLiteral("SELECT CATEC, TIPO, ELEMENTO, SUM(DOTAC) AS V FROM DESDIS GROUP BY 1, 2, 3"));
    n += conta(QStringLiteral("SELECT FICHA, IE, SUM(VALOR) AS V FROM DESALD WHERE DTLAN <= %1 GROUP BY 1, 2").arg(df));
    n += conta(QStringLiteral("SELECT CATEC, TIPO, ELEMENTO, SUM(CASE WHEN DATAE BETWEEN %1 AND %2 THEN VADEM ELSE 0 END) AS PER,"
                              " SUM(VADEM) AS ACU FROM DESPES WHERE DATAE <= %2 GROUP BY 1, 2, 3").arg(di, df));
    n += conta(QStringLiteral("SELECT E.CATEC, E.FICHA, SUM(CASE WHEN L.DATAE BETWEEN %1 AND %2 THEN L.VADEM ELSE 0 END) AS PER,"
                              " SUM(L.VADEM) AS ACU FROM VIEWLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP"
                              " WHERE L.DATAE <= %2 GROUP BY 1, 2").arg(di, df));
    if (bimestre == 6)
        n += conta(QStringLiteral("SELECT E.CATEC, E.TIPO, E.ELEMENTO, A.FICHA, SUM(A.NPROCESSADO) AS V"
                                  " FROM CALCULA_APAGAR('31.12.%1') A JOIN DESPES E ON E.PKEMP = A.PKEMP"
                                  " GROUP BY 1, 2, 3, 4").arg(a.ano));
    return n;
}

const bool registrado = bench::registraMotor({"anx1", {}, calculo, piso, QStringLiteral("RREO1"), {}});

} // namespace
