// Annex I's revenue and expense engines, each against its own floor: the
// tables it reads, grouped by the key the engine groups them by, without the
// joins that classify the groups.

#include "Motores.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo01/RREO_ANX1_DESPESA.h"
#include "rreo/anexo01/RREO_ANX1_RECEITA.h"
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

int calculoRec(bench::Ambiente &a, int bimestre)
{
    TSQLConnection &atual = a.atual;
    const int ano = a.ano;
    TClientDataSet cds(QStringLiteral("cdsRREO_ANX1_REC"));
    Anx1Estatisticas est;
    TRREO_ANX1_RECEITA::GeraQuadro(atual, &a.store, parametrosAnx1Rec(ano, bimestre), cds, nullptr, &est);
    return est.consultas;
}

int calculoDes(bench::Ambiente &a, int bimestre)
{
    TSQLConnection &atual = a.atual;
    const int ano = a.ano;
    TClientDataSet cds(QStringLiteral("cdsRREO_ANX1_DES"));
    Anx1Estatisticas est;
    TRREO_ANX1_DESPESA::GeraQuadro(atual, parametrosAnx1Des(ano, bimestre), cds, nullptr, &est);
    return est.consultas;
}

// Each floor reads every table its engine reads, grouped by the key the
// engine groups it by, without the joins that give the groups their class;
// the sixth bimester adds the year-end balances procedure's rows, grouped.
qint64 pisoRec(bench::Ambiente &a, int bimestre)
{
    TSQLConnection &atual = a.atual;
    const int ano = a.ano;
    const TAnx1RecParametros p = parametrosAnx1Rec(ano, bimestre);
    const QString &di = p.ANX1REC_DataInicial, &df = p.ANX1REC_DataFinal;
    qint64 n = bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, FICHADEDUZ,"
                                           " SUM(CASE WHEN DTLAN BETWEEN %1 AND %2 THEN VAREC ELSE 0 END) AS PER,"
                                           " SUM(VAREC) AS ACU FROM RECEIT WHERE DTLAN <= %2 GROUP BY 1, 2)").arg(di, df));
    n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, FICHA_DEDUZ, SUM(VALOR) AS V FROM RECALP"
                                     " WHERE DTLAN <= %1 GROUP BY 1, 2)").arg(df));
    n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT CODRE, SUM(TOTOR) AS V FROM RECORC GROUP BY 1)"));
    n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT PKEMP, SUM(VADEM) AS V FROM VIEWLIQ"
                                     " WHERE DATAE <= %1 GROUP BY 1)").arg(df));
    if (bimestre == 6)
        n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(NPROCESSADO) AS V"
                                         " FROM CALCULA_APAGAR('31.12.%1') GROUP BY 1)").arg(ano));
    n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VALOR) AS V FROM DESALD"
                                     " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    return n;
}

qint64 pisoDes(bench::Ambiente &a, int bimestre)
{
    TSQLConnection &atual = a.atual;
    const int ano = a.ano;
    const TAnx1DesParametros p = parametrosAnx1Des(ano, bimestre);
    const QString &di = p.ANX1DES_DataInicial, &df = p.ANX1DES_DataFinal;
    qint64 n = bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT CATEC, TIPO, ELEMENTO, SUM(DOTAC) AS V"
                                           " FROM DESDIS GROUP BY 1, 2, 3)"));
    n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VALOR) AS V FROM DESALD"
                                     " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT CATEC, TIPO, ELEMENTO,"
                                     " SUM(CASE WHEN DATAE BETWEEN %1 AND %2 THEN VADEM ELSE 0 END) AS PER,"
                                     " SUM(VADEM) AS ACU FROM DESPES WHERE DATAE <= %2 GROUP BY 1, 2, 3)").arg(di, df));
    if (bimestre == 6)
        n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(NPROCESSADO) AS V"
                                         " FROM CALCULA_APAGAR('31.12.%1') GROUP BY 1)").arg(ano));
    n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT PKEMP,"
                                     " SUM(CASE WHEN DATAE BETWEEN %1 AND %2 THEN VADEM ELSE 0 END) AS PER,"
                                     " SUM(VADEM) AS ACU FROM VIEWLIQ WHERE DATAE <= %2 GROUP BY 1)").arg(di, df));
    n += bench::contaLinhas(atual, QStringLiteral("SELECT COUNT(*) FROM (SELECT FICHA, SUM(VAREC) AS V FROM RECEIT"
                                     " WHERE DTLAN <= %1 GROUP BY 1)").arg(df));
    return n;
}

const bool registradoRec = bench::registraMotor({"anx1rec", {}, calculoRec, pisoRec, QStringLiteral("RREO1"), {}});
const bool registradoDes = bench::registraMotor({"anx1des", {}, calculoDes, pisoDes, QStringLiteral("RREO1"), {}});

} // namespace
