// Annex VI on both exercises at once, as its print reads them, against the
// grouped reads of the rows it reads on each, both at once too: receipts and
// forecast changes by account and deducted account, forecasts by code,
// dotations, appropriation changes and liquidations by category, and the
// unpaid commitments of the sixth bimester.

#include "Motores.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/anexo06/RREO_ANX6_REC_DES.h"
#include "rreo/frame/AmbosExercicios.h"
#include "rreo/frame/ConsultaSql.h"

using namespace rreo;

namespace {

TAnx6Parametros parametros(int ano, int bimestre)
{
    TAnx6Parametros p;
    p.ANX6_DataInicial = bench::inicioBimestre(ano, bimestre);
    p.ANX6_DataFinal = bench::fimBimestre(ano, bimestre);
    p.ANX6_Bimestre = bimestre;
    return p;
}

// Runs the two reads together and returns after both, turning a stored failure back into an
// exception. The current exercise's error takes precedence, and callers may use what the lambdas
// filled only if this returns normally.
void ambos(const std::function<void()> &anterior, const std::function<void()> &atual)
{
    const ErrosExercicios e = AmbosExercicios(anterior, atual);
    for (const std::exception_ptr &x : {e.atual, e.anterior})
        if (x)
            std::rethrow_exception(x);
}

int calculo(bench::Ambiente &a, int bimestre)
{
    TClientDataSet cds(QStringLiteral("cdsReceita")), cdsAnt(QStringLiteral("cdsDRP_Ant"));
    // One statistics object per exercise, because the two calculations run at the same time and
    // would otherwise update the same counter.
    Anx6Estatisticas est, estAnt;
    const TAnx6Parametros pAnt = parametros(a.ano - 1, bimestre);
    std::vector<LinhaAnx6> anterior;
    // The two sides differ: the prior exercise yields plain lines in a vector, while the current
    // one fills its table directly and is the only one given the store.
    ambos([&] { anterior = TRREO_ANX6_REC_DES::Calcula(a.anterior, pAnt, &estAnt); },
          [&] { TRREO_ANX6_REC_DES::GeraQuadro(a.atual, a.store, parametros(a.ano, bimestre), cds, nullptr, &est); });
    // Has to wait for ambos, since it turns the prior exercise's finished lines into their table.
    TRREO_ANX6_REC_DES::PreencheTabela(anterior, pAnt, cdsAnt);
    return est.consultas + estAnt.consultas;
}

qint64 pisoExercicio(TSQLConnection &c, int ano, int bimestre)
{
    const TAnx6Parametros p = parametros(ano, bimestre);
    const QString di = DataSql(p.ANX6_DataInicial), df = DataSql(p.ANX6_DataFinal);
    qint64 linhas = 0;
    // The texts share one numbering, %1 for the period's start and %2 for its end, though some use
    // just one or neither. The liquidations are summed by commitment first, so DESPES is joined
    // once per commitment and not once per liquidation.
    const QStringList consultas = {
        QStringLiteral("SELECT COUNT(*) FROM (SELECT R.CODRE, T.CODRE AS CT, SUM(CASE WHEN E.DTLAN >= %1 THEN E.VAREC ELSE 0 END) A,"
                       " SUM(E.VAREC) B FROM RECEIT E INNER JOIN RECDIS R ON (R.FICHA = E.FICHA)"
                       " LEFT JOIN RECDIS T ON (T.FICHA = E.FICHADEDUZ) WHERE E.DTLAN <= %2 GROUP BY 1, 2)"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT R.CODRE, T.CODRE AS CT, SUM(A.VALOR) V FROM RECALP A"
                       " INNER JOIN RECDIS R ON (R.FICHA = A.FICHA) LEFT JOIN RECDIS T ON (T.FICHA = A.FICHA_DEDUZ)"
                       " WHERE A.DTLAN <= %2 GROUP BY 1, 2)"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT CODRE, SUM(TOTOR) V FROM RECORC GROUP BY 1)"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT CATEC, SUM(DOTAC) V FROM DESORC GROUP BY 1)"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT CATEC, TIPO, SUM(DOTAC) V FROM DESDIS GROUP BY 1, 2)"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT D.CATEC, D.TIPO, SUM(A.VALOR) V FROM DESALD A"
                       " LEFT JOIN DESDIS D ON (D.FICHA = A.FICHA) WHERE A.DTLAN <= %2 GROUP BY 1, 2)"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT D.CATEC, SUM(L.A) A, SUM(L.B) B FROM (SELECT PKEMP,"
                       " SUM(CASE WHEN DATAE >= %1 THEN VADEM ELSE 0 END) A, SUM(VADEM) B FROM VIEWLIQ WHERE DATAE <= %2"
                       " GROUP BY 1) L INNER JOIN DESPES D ON (D.PKEMP = L.PKEMP) GROUP BY 1)"),
    };
    // Markers are replaced by name because arg fills the lowest number present: in the RECALP
    // text, which has only %2, arg(di, df) would put the start date where the end belongs. The
    // loop takes a copy, as replace changes the string.
    for (QString q : consultas)
        linhas += bench::contaLinhas(c, q.replace(QStringLiteral("%1"), di).replace(QStringLiteral("%2"), df));
    // Here a single arg is enough: it fills both %1 places, the procedure's argument and the date
    // limit, with the period's end.
    if (bimestre == 6)
        linhas += bench::contaLinhas(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT D.CATEC, SUM(A.NPROCESSADO) V"
                                                             " FROM CALCULA_APAGAR(%1) A INNER JOIN DESPES D ON"
                                                             " (D.PKEMP = A.PKEMP) WHERE D.DATAE <= %1 GROUP BY 1)")
                                                  .arg(df));
    return linhas;
}

qint64 piso(bench::Ambiente &a, int bimestre)
{
    qint64 anterior = 0, atual = 0;
    // The prior side gets its own year, so its dates match the database it reads: with a.ano 2013,
    // a.anterior is read for 2012.
    ambos([&] { anterior = pisoExercicio(a.anterior, a.ano - 1, bimestre); },
          [&] { atual = pisoExercicio(a.atual, a.ano, bimestre); });
    return anterior + atual;
}

const bool registrado = bench::registraMotor({"anx6", {}, calculo, piso, QStringLiteral("RREO6"), {}});

} // namespace
