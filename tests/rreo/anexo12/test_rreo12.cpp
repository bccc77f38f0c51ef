// RREO annex XII on the demo databases: rows against sums computed directly
// in SQL, the totals by their formulas, a bounded number of statements; the
// rows the lists, the state, the exercise and the carried years decide, over
// sums given by hand; the print-time percentage rows; the whole print run of
// bimesters 1 and 6 (SP, and PR with the thousands unit) against golden dumps
// of the stored table and AN16-560.TXT, with the PDF's text and the SIGAP
// copy; the health parameters written in one transaction, and refused with
// nothing written for a link that does not exist; the Maranhão cells of a real workbook; the
// minimum-percentage table kept on post and on closing its panel; the link
// lists and the lookup's search.

#include "support/ContextoRreoTeste.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaTeste.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo12/LocalizaVinculo.h"
#include "rreo/anexo12/RREO12Impressao.h"
#include "rreo/anexo12/RREO_ANX12.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/PlanilhaMA.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace rreo;
using testsupport::escalar;

namespace {

using testsupport::arquivoSemMomento;
using testsupport::textoPdf;

// Both the connection and the parameters take this year, so the database opened and the date range
// agree. Moving it is not enough by itself: the year-end literal '31.12.2014' and the expected
// code of row 51 also belong to 2014.
constexpr int kAno = 2014;

// The tests that look at or insert database rows afterwards pass a temporary directory. They
// declare it before the connection, so the connection is destroyed first and the directory
// outlives it.
std::unique_ptr<TSQLConnection> conecta(QTemporaryDir *copia = nullptr) { return testsupport::conectaDemo(kAno, copia); }

// The period runs from 1 January to the last day of month 2 * bimestre: bimester 1 ends on
// 28.02.2014 and bimester 6 on 31.12.2014. The pair 002/212 is the same one the SQL for row 133
// filters by, so the two must change together.
TAnx12Parametros parametros(int bimestre, int divisor = 1)
{
    TAnx12Parametros p;
    p.dataInicial = QDate(kAno, 1, 1);
    p.dataFinal = QDate(kAno, 2 * bimestre, QDate(kAno, 2 * bimestre, 1).daysInMonth());
    p.divisor = divisor;
    p.estado = QStringLiteral("SP");
    p.susGrupo = QStringLiteral("002");
    p.susCodigo = QStringLiteral("212");
    p.bim = QString::number(bimestre);
    return p;
}

// Rounds to two decimals, halves away from zero. Expected amounts and percentages pass through it
// before the comparison: 250 / 900 * 100 gives 27.78.
double r2(double v) { return std::round(v * 100) / 100; }
// In a Qt date format two single quotes stand for one literal quote, so the result already carries
// its SQL quotes, as in '28.02.2014'. The statements below therefore put %1 in place without
// quotes of their own.
QString d(const QDate &x) { return x.toString(QStringLiteral("''dd.MM.yyyy''")); }

// ---------------------------------------------------------------- the rows on the demo data

class Anx12Linhas : public ::testing::TestWithParam<int> {};

// Le does the reading and Monta builds the rows from what was read, without the connection. Each
// expected amount is summed again by a separate statement, so an error in a filter of the reading
// can't repeat itself in the expectation.
TEST_P(Anx12Linhas, RowsMatchSqlSumsAndTotalsFollowTheirFormulas)
{
    const int b = GetParam();
    auto c = conecta();
    const TAnx12Parametros p = parametros(b);
    Anx12Estatisticas est;
    const DadosAnx12 dados = TRREO_ANX12::Le(*c, p, &est);
    const ResultadoAnx12 r = TRREO_ANX12::Monta(dados, p);
    // The bound is on statements, not on time: a reading that issued one query for each row of the
    // annex would go past it.
    EXPECT_LE(est.consultas, 9);
    const QString di = d(p.dataInicial), df = d(p.dataFinal);
    // A missing row gives NaN instead of a null dereference. Comparisons with NaN are false, so
    // the expectation that asked for the row fails and the rest of the test still runs.
    auto v = [&](int ordem, int col) {
        const LinhaAnx12 *l = r.linha(ordem);
        return l ? l->v[col] : std::nan("");
    };

    // IPTU: receipts less the deduction entries of its lines.
    const double iptu = escalar(*c, QStringLiteral("SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS R ON R.FICHA = E.FICHA"
                                                   " WHERE R.CODRE LIKE '1112.02%' AND E.DTLAN <= %1").arg(df));
    // F is the line being reduced and R the deduction's own line; FICHADEDUZ ties the entry to the
    // first. Only codes starting with 9 count, without 95, 97 and 99. The sum is added to the
    // receipts further down, so it enters with the sign the entries carry.
    const double deducao = escalar(*c, QStringLiteral("SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS R ON R.FICHA = E.FICHA"
                                                      " JOIN RECDIS F ON F.FICHA = E.FICHADEDUZ WHERE F.CODRE LIKE '1112.02%'"
                                                      " AND R.CODRE LIKE '9%' AND R.CODRE NOT LIKE '95%' AND R.CODRE NOT LIKE '97%'"
                                                      " AND R.CODRE NOT LIKE '99%' AND E.DTLAN <= %1").arg(df));
    // With no receipts the comparison below could hold with zero on both sides and prove nothing.
    EXPECT_GT(iptu, 0);
    EXPECT_NEAR(v(2, c12Acumulada), r2(iptu + deducao), 0.005);
    EXPECT_NEAR(v(2, c12PrevInicial), escalar(*c, QStringLiteral("SELECT SUM(TOTOR) FROM RECDIS WHERE CODRE LIKE '1112.02%'")),
                0.005);
    // SUS transfers from the Union: kind SD.
    EXPECT_NEAR(v(51, c12Acumulada),
                escalar(*c, QStringLiteral("SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS R ON R.FICHA = E.FICHA"
                                           " WHERE (R.CODRE LIKE '1721.33%' OR R.CODRE LIKE '2421%') AND UPPER(R.TIPO) = 'SD'"
                                           " AND E.DTLAN BETWEEN %1 AND %2").arg(di, df)),
                0.005);
    EXPECT_GT(v(51, c12Acumulada), 0);

    // Personnel of health, intra-budget left out: committed and liquidated.
    const QString pessoal = QStringLiteral("D.CFPRO LIKE '10%' AND D.CATEC LIKE '3.1%' AND COALESCE(D.MODALIDADE, '') <> '91'");
    // COALESCE matters in the shared condition: with a null MODALIDADE a plain <> '91' is neither
    // true nor false in SQL, and the expense would drop out of the expected sum.
    const double emp = escalar(*c, QStringLiteral("SELECT SUM(E.VADEM) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                                                  " WHERE %1 AND E.DATAE <= %2").arg(pessoal, df));
    const double liq = escalar(*c, QStringLiteral("SELECT SUM(L.VADEM) FROM VIEWLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP"
                                                  " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE %1 AND L.DATAE <= %2").arg(pessoal, df));
    const double dot = escalar(*c, QStringLiteral("SELECT SUM(D.DOTAC) FROM DESDIS D WHERE %1").arg(pessoal));
    EXPECT_GT(liq, 0);
    // In expense rows c12Periodo holds the committed amount and c12Acumulada the liquidated one,
    // both up to the final date. In the receipt rows above, c12Acumulada is the amount received.
    EXPECT_NEAR(v(101, c12Periodo), r2(emp), 0.005);
    EXPECT_NEAR(v(101, c12Acumulada), r2(liq), 0.005);
    EXPECT_NEAR(v(101, c12PrevInicial), r2(dot), 0.005);
    // The intra-budget ficha of personnel is really there and really left out.
    EXPECT_GT(escalar(*c, QStringLiteral("SELECT SUM(D.DOTAC) FROM DESDIS D WHERE D.CFPRO LIKE '10%' AND D.CATEC LIKE '3.1%'"
                                         " AND D.MODALIDADE = '91'")),
              0);
    // The balance is taken at the year's end whichever bimester is tested. It is only expected in
    // the row for bimester 6; in bimester 1 the column must stay at zero although this sum may not
    // be.
    const double nproc = escalar(*c, QStringLiteral("SELECT SUM(A.NPROCESSADO) FROM CALCULA_APAGAR('31.12.2014') A"
                                                    " JOIN DESPES E ON E.PKEMP = A.PKEMP JOIN DESDIS D ON D.FICHA = E.FICHA"
                                                    " WHERE %1 AND E.DATAE <= %2").arg(pessoal, df));
    EXPECT_NEAR(v(101, c12NProcessado), b == 6 ? r2(nproc) : 0.0, 0.005);
    const LinhaAnx12 *l101 = r.linha(101);
    // The percentage is liquidated plus unprocessed over the updated appropriation. It is
    // recomputed here from amounts already rounded, so the tolerance leaves room for a difference
    // of one hundredth.
    EXPECT_NEAR(l101->perc, r2((l101->v[c12Acumulada] + l101->v[c12NProcessado]) / l101->v[c12PrevAtual] * 100), 0.011);

    // SUS resources (the stored pair 002/212) over the commitments' link.
    const QString sus = QStringLiteral("D.FUNCAO = '10' AND COALESCE(D.MODALIDADE, '') <> '91' AND E.VINGRUPO = '002'"
                                       " AND E.VINCODIGO = '212'");
    // This row selects by the link stored on the commitment, in E, and by function 10 alone: no
    // category condition applies, so it covers more than the personnel row above.
    EXPECT_NEAR(v(133, c12Acumulada),
                r2(escalar(*c, QStringLiteral("SELECT SUM(L.VADEM) FROM VIEWLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP"
                                              " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE %1 AND L.DATAE <= %2").arg(sus, df))),
                0.005);
    EXPECT_GT(v(133, c12Acumulada), 0);

    // Totals.
    EXPECT_NEAR(v(1, c12Acumulada), v(2, c12Acumulada) + v(3, c12Acumulada) + v(4, c12Acumulada) + v(5, c12Acumulada) +
                                        v(6, c12Acumulada) + v(7, c12Acumulada) + v(8, c12Acumulada) + v(9, c12Acumulada),
                0.005);
    // Row 10 exists for Paraná and these parameters say SP, which is why row 1 is the plain sum of
    // rows 2 to 9 just above.
    EXPECT_EQ(r.linha(10), nullptr);
    EXPECT_NEAR(v(40, c12Acumulada), v(1, c12Acumulada) + v(20, c12Acumulada), 0.005);
    EXPECT_NEAR(v(124, c12Periodo), v(100, c12Periodo) + v(110, c12Periodo), 0.005);
    // Row 170 is what remains of the total in row 124 once row 160 is taken away, and row 160 in
    // turn adds rows 130, 131 and 132. A change in one of those three therefore moves 170 in the
    // opposite direction.
    EXPECT_NEAR(v(170, c12Acumulada), v(124, c12Acumulada) - v(160, c12Acumulada), 0.005);
    EXPECT_NEAR(v(160, c12Acumulada), v(130, c12Acumulada) + v(131, c12Acumulada) + v(132, c12Acumulada), 0.005);
    EXPECT_NEAR(r.totalEmpenhado, v(124, c12Periodo), 1e-9);
    // Unlike row 101, which is measured against its own appropriation, this row is a share of the
    // total liquidated. The unprocessed amount joins the numerator only in bimester 6.
    EXPECT_NEAR(r.linha(133)->perc,
                r2((v(133, c12Acumulada) + (b == 6 ? v(133, c12NProcessado) : 0)) / r.totalLiquidado * 100), 0.011);
    EXPECT_EQ(r.linha(140), nullptr); // no actions list
    EXPECT_TRUE(r.linha(180)->nome.contains(b == 6 ? QStringLiteral("(VIh / IIIb") : QStringLiteral("(VIi / IIIb")));
    EXPECT_EQ(r.linha(51)->sigap, QStringLiteral("0116010401010000"));

    // Carried-over health commitments: one row per year, named and coded in turn.
    const double inscritos = escalar(*c, QStringLiteral("SELECT SUM(E.VADEM) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                                                        " WHERE D.EXTRA = 'S' AND D.BALCO LIKE '3211%' AND D.RPROC = 'N'"
                                                        " AND E.CFPRO_ANT LIKE '10%' AND E.VADEM > 0 AND E.DATAE <= %1").arg(df));
    EXPECT_GT(inscritos, 0);
    EXPECT_NEAR(v(250, c12PrevInicial), r2(inscritos), 0.01);
    // The map keeps its keys in ascending order, so walking it meets the years in the order the
    // rows from 201 on must have.
    std::map<int, double> apagar;
    {
        TSQLQuery q;
        q.SetSQLConnection(c.get());
        q.SQL.SetText(QStringLiteral("SELECT CAST(E.ANO_RESTO AS INTEGER), SUM(A.APAGAR) FROM CALCULA_APAGAR(%1) A"
                                     " JOIN DESPES E ON E.PKEMP = A.PKEMP JOIN DESDIS D ON D.FICHA = E.FICHA"
                                     " WHERE D.EXTRA = 'S' AND D.BALCO LIKE '3211%' AND D.RPROC = 'N'"
                                     " AND E.CFPRO_ANT LIKE '10%' GROUP BY 1 ORDER BY 1").arg(df));
        q.Open();
        for (; !q.Eof(); q.Next())
            apagar[q.Fields()[0]->AsInteger()] = q.Fields()[1]->AsFloat();
        q.Close();
    }
    // With no carried year the loop would not run once and the total would be compared with zero,
    // so the test stops here instead.
    ASSERT_GE(apagar.size(), 1u);
    int n = 0;
    double soma = 0;
    for (const auto &[ano, valor] : apagar) {
        ++n;
        // The first year is row 201. Its code takes the position in two digits, not the year: n =
        // 1 gives 01160701 followed by eight zeros, and the sheet line counts from 0.
        const LinhaAnx12 *l = r.linha(200 + n);
        ASSERT_NE(l, nullptr) << ano;
        EXPECT_EQ(l->nome, QStringLiteral("Inscritos em %1").arg(ano));
        EXPECT_EQ(l->sigap, QStringLiteral("011607%1").arg(n, 2, 10, QLatin1Char('0')) + QStringLiteral("00000000"));
        EXPECT_EQ(l->linhaMA, n - 1);
        EXPECT_NEAR(l->v[c12Acumulada], r2(valor), 0.005);
        soma += l->v[c12Acumulada];
    }
    // The total is compared with the sum of the rows as already rounded, so the printed column
    // must add up to its own total.
    EXPECT_NEAR(v(250, c12Acumulada), soma, 0.005);

    // Subfunctions 301-306 always, then "Outras Subfunções".
    EXPECT_EQ(r.linha(401)->nome.left(7), QStringLiteral("Atenção"));
    // This is the line of the Maranhão sheet; the workbook test finds the same row in cell B133.
    EXPECT_EQ(r.linha(401)->linhaMA, 133);
    EXPECT_EQ(r.linha(407)->nome, QStringLiteral("Outras Subfunções(inclui contr. Patronal)"));
    EXPECT_EQ(r.linha(407)->linhaRN, 41);
    // Rows 401 to 407 are the six subfunctions and the row of the others, and 450 is their total.
    // The lambda is called on the spot only to have the sum as an argument.
    EXPECT_NEAR(v(450, c12PrevAtual), [&] {
        double s = 0;
        for (int o = 401; o <= 407; ++o)
            s += v(o, c12PrevAtual);
        return s;
    }(), 0.005);
}

// Bimesters 1 and 6 cover both sides of the rule for the unprocessed amounts, which changes a
// column, some percentages and the name of row 180.
INSTANTIATE_TEST_SUITE_P(Bimestres, Anx12Linhas, ::testing::Values(1, 6));

// One reading serves three builds, so the differences between the results come only from the
// divisor and from the flag set between them.
TEST(Anx12Linhas, ThousandsKeepThePercentagesAndCommittedStandsForLiquidatedWhenAsked)
{
    auto c = conecta();
    TAnx12Parametros p = parametros(6);
    DadosAnx12 dados = TRREO_ANX12::Le(*c, p);
    const ResultadoAnx12 r = TRREO_ANX12::Monta(dados, p);
    TAnx12Parametros mil = p;
    mil.divisor = 1000;
    const ResultadoAnx12 m = TRREO_ANX12::Monta(dados, mil);
    for (int o : {2, 51, 101, 124, 133, 401}) {
        EXPECT_NEAR(m.linha(o)->perc, r.linha(o)->perc, 0.011) << o;
        // A value in thousands keeps two decimals: 1234560.00 becomes 1234.56. The percentages
        // above must not move, since the divisor applies to both parts of the fraction.
        EXPECT_NEAR(m.linha(o)->v[c12Acumulada], r2(r.linha(o)->v[c12Acumulada] / 1000), 0.006) << o;
    }
    EXPECT_GT(r.linha(101)->v[c12NProcessado], 0);

    // The flag lives in the data, not in the parameters, and is set after r was built. The older
    // result therefore still holds the committed amount that the liquidated column of row 101 must
    // now show.
    dados.empenhadoStn = true;
    const ResultadoAnx12 e = TRREO_ANX12::Monta(dados, p);
    EXPECT_NEAR(e.linha(101)->v[c12Acumulada], r.linha(101)->v[c12Periodo], 0.005);
}

// ---------------------------------------------------------------- the rows over sums given by hand

DadosAnx12 dadosMinimos()
{
    // Four expenses with round amounts, so each rule can be checked by head. Their appropriations,
    // committed and liquidated amounts are keyed by the same attributes, which is what lets Monta
    // choose rows without the database.
    DadosAnx12 d;
    // The list decides which subfunctions have a row of their own. With 122 in front, it takes row
    // 401, 301 to 306 move to 402 to 407, and the others end up in 408.
    d.subfuncoes = {{QStringLiteral("122"), QStringLiteral("Administração Geral")},
                    {QStringLiteral("301"), QStringLiteral("Atenção Básica")},
                    {QStringLiteral("302"), QStringLiteral("Assistência Hospitalar")},
                    {QStringLiteral("303"), QStringLiteral("Suporte Profilático")},
                    {QStringLiteral("304"), QStringLiteral("Vigilância Sanitária")},
                    {QStringLiteral("305"), QStringLiteral("Vigilância Epidemiológica")},
                    {QStringLiteral("306"), QStringLiteral("Alimentação e Nutrição")}};
    auto despesa = [&](const char *cfpro, const char *catec, const char *mod, const char *sub, const char *g, const char *k,
                       double dot, double emp, double liq) {
        // The attributes are the key of both maps and the amounts are added, so two expenses equal
        // in all of them would merge into one entry instead of replacing each other.
        AtributosDespesa12 a;
        a.cfpro = QString::fromLatin1(cfpro);
        a.catec = QString::fromLatin1(catec);
        a.modalidade = QString::fromLatin1(mod);
        a.funcao = QStringLiteral("10");
        a.subfuncao = QString::fromLatin1(sub);
        a.tipo = QStringLiteral("SD");
        a.grupo = QString::fromLatin1(g);
        a.codigo = QString::fromLatin1(k);
        d.dotacoes[a].dotacao += dot;
        d.execucao[a].empenhado += emp;
        d.execucao[a].liquidado += liq;
    };
    // The last three arguments are appropriation, committed and liquidated. Without the modality
    // 91 expense, the liquidated total is 500 + 250 + 150 = 900, the denominator used further
    // down.
    despesa("10.301.0020.2032", "3.1.90.11.00", "90", "301", "001", "120", 1000, 600, 500);
    // The only expense of modality 91. Its appropriation of 300 is the whole difference between
    // 1400 and 1700 in row 101.
    despesa("10.301.0020.2032", "3.1.91.13.00", "91", "301", "001", "120", 300, 200, 100);
    // Element 01 puts this expense in row 130, and category 3.1 also in row 101. Its link 002/212
    // is what the stored SUS pair must find.
    despesa("10.122.0020.2040", "3.1.90.01.00", "90", "122", "002", "212", 400, 300, 250);
    // Category 4.6.90 would suit row 134, but the kind is SD, so that row stays at zero. The link
    // shares group 002 with the expense above under another code, which tells a whole-group filter
    // from an exact pair.
    despesa("10.846.0020.0010", "4.6.90.71.00", "90", "846", "002", "240", 200, 150, 150);
    return d;
}

// The divisor, the SUS pair and both lists keep their defaults, so each test turns on only what it
// is about. The final day is fixed at 28 February, right for 2013 to 2015; a leap year would need
// the 29th.
TAnx12Parametros parametrosMinimos(int exercicio = 2014)
{
    TAnx12Parametros p;
    p.dataInicial = QDate(exercicio, 1, 1);
    p.dataFinal = QDate(exercicio, 2, 28);
    p.estado = QStringLiteral("SP");
    return p;
}

// The parameters and the result are carried from one block to the next, each changing a little
// more. The order counts: a value left over from one block would alter the sums expected in the
// following ones.
TEST(Anx12Regras, StateExerciseListsAndExpenseConditionsDecideTheRows)
{
    const DadosAnx12 d = dadosMinimos();
    // Paraná adds row 10 and row 1 subtracts it; the exercise decides the codes of 50-90.
    struct Caso {
        const char *estado;
        int exercicio;
        bool temLinha10;
        const char *sigap51;
    } casos[] = {{"PR", 2014, true, "0116010401010000"}, {"SP", 2013, false, "0116010401000000"}, {"SP", 2015, false, ""}};
    // Row 10 follows the state and the code of row 51 follows the exercise. SP in 2014 has the
    // same code as PR here, as the test on the demo data shows; for 2015 the row stays, with an
    // empty code.
    for (const Caso &k : casos) {
        TAnx12Parametros p = parametrosMinimos(k.exercicio);
        p.estado = QString::fromLatin1(k.estado);
        const ResultadoAnx12 r = TRREO_ANX12::Monta(d, p);
        EXPECT_EQ(r.linha(10) != nullptr, k.temLinha10) << k.estado;
        EXPECT_EQ(r.linha(51)->sigap, QString::fromLatin1(k.sigap51)) << k.exercicio;
    }

    TAnx12Parametros p = parametrosMinimos();
    ResultadoAnx12 r = TRREO_ANX12::Monta(d, p);
    // Intra-budget (modality 91) left out unless asked for.
    EXPECT_DOUBLE_EQ(r.linha(101)->v[c12PrevInicial], 1400);
    // From 1000 + 400 = 1400 the intra-budget 300 brings the row to 1700. The option is switched
    // off again right after, because p is reused below.
    p.intra = true;
    EXPECT_DOUBLE_EQ(TRREO_ANX12::Monta(d, p).linha(101)->v[c12PrevInicial], 1700);
    p.intra = false;
    // Inactive and pensioners (element 01), credit operations (4.6.90, kind not SD: none here).
    EXPECT_DOUBLE_EQ(r.linha(130)->v[c12Acumulada], 250);
    EXPECT_DOUBLE_EQ(r.linha(134)->v[c12Acumulada], 0);
    // Outside universal access: 10.846 only (10.122 and 10.301-306 are universal).
    EXPECT_DOUBLE_EQ(r.linha(131)->v[c12Acumulada], 150);
    // Row-124 totals as the denominators of group 7.
    EXPECT_DOUBLE_EQ(r.totalLiquidado, 500 + 250 + 150);
    // The denominator is the liquidated total of 900, not the row's own appropriation of 400: 250
    // / 900 gives 27.78, where the other would give 62.50.
    EXPECT_NEAR(r.linha(130)->perc, r2(250.0 / 900 * 100), 1e-9);
    // No SUS pair and no list: row 133 with zeros; no actions list: no row 140.
    EXPECT_DOUBLE_EQ(r.linha(133)->v[c12PrevInicial], 0);
    EXPECT_EQ(r.linha(140), nullptr);
    // The subfunction 122 row comes first, with the row of the others' line.
    EXPECT_EQ(r.linha(401)->nome, QStringLiteral("Administração Geral"));
    EXPECT_EQ(r.linha(401)->linhaMA, 139);
    EXPECT_EQ(r.linha(402)->linhaMA, 133);
    EXPECT_EQ(r.linha(408)->nome, QStringLiteral("Outras Subfunções(inclui contr. Patronal)"));

    // With an SUS list, the list decides row 133 and row 131 leaves its expenses out.
    p.listaSus = std::vector<ParVinculo>{{QStringLiteral("002"), QString()}};
    p.listaAcoes = std::vector<ParVinculo>{};
    r = TRREO_ANX12::Monta(d, p);
    // The listed pair has group 002 and an empty code, which takes the whole group: 250 from code
    // 212 and 150 from code 240.
    EXPECT_DOUBLE_EQ(r.linha(133)->v[c12Acumulada], 250 + 150);
    // Without the list this row held the 150 of 10.846. That expense is now in row 133, so leaving
    // it here too would deduct it twice in row 160.
    EXPECT_DOUBLE_EQ(r.linha(131)->v[c12Acumulada], 0);
    ASSERT_NE(r.linha(140), nullptr); // an empty stored list: the row with zeros
    EXPECT_DOUBLE_EQ(r.linha(140)->v[c12Acumulada], 0);
    // Row 160 takes 250 from row 130, nothing from row 131, and the 400 of the SUS link through
    // row 132: 650 in all. Row 170 then keeps 900 - 650 = 250.
    EXPECT_NEAR(r.linha(160)->v[c12Acumulada], 250 + 0 + 400, 1e-9);
    EXPECT_NEAR(r.linha(170)->v[c12Acumulada], 900 - 650, 1e-9);
    // The code in a list is matched by its beginning: 12 finds the link 001/120 and its liquidated
    // 500. The intra-budget expense with the same link, 100, is still left out.
    p.listaAcoes = std::vector<ParVinculo>{{QStringLiteral("001"), QStringLiteral("12")}};
    EXPECT_DOUBLE_EQ(TRREO_ANX12::Monta(d, p).linha(140)->v[c12Acumulada], 500);

    // The typed pair only counts with the stored pair of the parameters.
    TAnx12Parametros par = parametrosMinimos();
    // Only the group is typed, yet the row shows 250, not the 400 of the whole group: the stored
    // pair 002/212 of the data is what selects the expenses.
    par.susGrupo = QStringLiteral("002");
    DadosAnx12 comPar = d;
    comPar.parSus = ParVinculo{QStringLiteral("002"), QStringLiteral("212")};
    EXPECT_DOUBLE_EQ(TRREO_ANX12::Monta(comPar, par).linha(133)->v[c12Acumulada], 250);
}

TEST(Anx12Regras, ThreeCarriedYearsGiveThreeRowsInOrder)
{
    DadosAnx12 d = dadosMinimos();
    // After the year come four amounts. The first feeds the column of row 250 that totals 10 + 20
    // + 30 = 60, and the last the one that totals 3 + 15 + 30 = 48.
    d.anos = {{2011, 10, 1, 2, 3}, {2012, 20, 0, 5, 15}, {2013, 30, 0, 0, 30}};
    const ResultadoAnx12 r = TRREO_ANX12::Monta(d, parametrosMinimos());
    const char *codigos[] = {"0116070100000000", "0116070200000000", "0116070300000000"};
    for (int i = 0; i < 3; ++i) {
        const LinhaAnx12 *l = r.linha(201 + i);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->nome, QStringLiteral("Inscritos em %1").arg(2011 + i));
        EXPECT_EQ(l->sigap, QString::fromLatin1(codigos[i]));
        EXPECT_EQ(l->linhaMA, i);
    }
    EXPECT_EQ(r.linha(204), nullptr);
    EXPECT_DOUBLE_EQ(r.linha(250)->v[c12Acumulada], 48);
    EXPECT_DOUBLE_EQ(r.linha(250)->v[c12PrevInicial], 60);
    // With no carried years the rows from 201 on have nothing to show, but the total row 250 must
    // still be there, with zero.
    d.anos.clear();
    EXPECT_DOUBLE_EQ(TRREO_ANX12::Monta(d, parametrosMinimos()).linha(250)->v[c12Acumulada], 0);
}

// Row 180 is 170 over 40 in per cent, and row 190 is 170 less 15% of row 40: 200 of 1000 gives 20
// and 200 - 150 = 50, while 100 gives 10 and -50. With row 40 at zero or row 170 negative, nothing
// is applied and the function returns false.
TEST(Anx12Regras, PercentageRowsAtPrintTime)
{
    struct Caso {
        double iii, vi;
        bool aplica;
        double r180, r190;
    } casos[] = {{1000, 200, true, 20, 50}, {1000, 100, true, 10, -50}, {0, 200, false, 0, 0}, {1000, -5, false, 0, 0}};
    for (const Caso &k : casos) {
        ResultadoAnx12 r;
        LinhaAnx12 l40, l170, l180, l190;
        l40.ordem = 40;
        l40.v[c12Acumulada] = k.iii;
        l170.ordem = 170;
        l170.v[c12Acumulada] = k.vi;
        // A value that must not be used: with false as the second argument the amount comes from
        // c12Acumulada. If the committed column were read, row 180 would show 99.9.
        l170.v[c12Periodo] = 999;
        l180.ordem = 180;
        l180.v[c12Acumulada] = 7;
        l190.ordem = 190;
        r.linhas = {l40, l170, l180, l190};
        EXPECT_EQ(TRREO_ANX12::AplicaPercentuais(r, false), k.aplica) << k.iii << " " << k.vi;
        if (k.aplica) {
            EXPECT_DOUBLE_EQ(r.linha(180)->v[c12Acumulada], k.r180);
            // Besides the percentage, row 180 keeps the amount it was computed from in another
            // column.
            EXPECT_DOUBLE_EQ(r.linha(180)->v[c12Alteracao], k.vi);
            EXPECT_DOUBLE_EQ(r.linha(190)->v[c12Acumulada], k.r190);
        } else {
            EXPECT_DOUBLE_EQ(r.linha(180)->v[c12Acumulada], 7); // row 124's copy stays
        }
    }
}

// Each year climbs one fifth of the distance from the starting percentage to 15, and a start below
// 7 counts as 7: (15 - 7) / 5 = 1.6 gives 8.6, 10.2 and 11.8. The fourth value is 15 itself, not
// the next step of 13.4.
TEST(Anx12Regras, MinimumsOfTheFollowingYears)
{
    struct Caso {
        double m;
        std::array<double, 4> esperado;
    } casos[] = {{5, {8.6, 10.2, 11.8, 15}}, {7, {8.6, 10.2, 11.8, 15}}, {10, {11, 12, 13, 15}}, {15, {15, 15, 15, 15}},
                 {12.5, {13, 13.5, 14, 15}}};
    for (const Caso &k : casos)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(MinimosSaude(k.m)[size_t(i)], k.esperado[size_t(i)], 1e-9) << k.m << " " << i;
}

// A record has 85 characters: 21 of head (16, Des or Rec, a ten-character name, the year and a
// two-digit number) and four signed values of 16, starting at 21, 37, 53 and 69.
TEST(Anx12Arquivo, RecordLayout)
{
    const QString des = RegistroAN16(false, QStringLiteral("Pess Encar"), 2014, 2, 1000.5, -2, 300, 250);
    ASSERT_EQ(des.size(), 85);
    EXPECT_EQ(des.left(21), QStringLiteral("16DesPess Encar201402"));
    EXPECT_EQ(des.mid(21, 16), FormataValorSinal(1000.5));
    EXPECT_EQ(des.mid(37, 16), FormataValorSinal(-2));
    EXPECT_EQ(des.mid(69, 16), FormataValorSinal(250));
    // A value that does not apply is written as 16 spaces, not as a zero, and the short name is
    // filled out, so the record keeps its full width.
    const QString rec = RegistroAN16(true, QStringLiteral("X"), 2014, 12, 1, 2, 2, std::nullopt);
    ASSERT_EQ(rec.size(), 85);
    EXPECT_EQ(rec.right(16), QString(16, QLatin1Char(' ')));
}

// ---------------------------------------------------------------- the print run

using ContextoTeste = testsupport::ContextoRreoTeste;
using Execucao = testsupport::ExecucaoRreo<TRREO12Impressao>;

// Joining all the messages lets a test look for one text without depending on how many others came
// with it or in what order.
QString textos(const TInterfaceLote &ui)
{
    QStringList t;
    for (const TInterfaceLote::Mensagem &m : ui.mensagens())
        t << TInterfaceLote::linha(m);
    return t.join(QLatin1Char('|'));
}

struct CasoImpressao {
    int bimestre;
    const char *estado;
    // 0 prints in R$ and 1 in thousands; the golden file of the second ends in _MIL.
    int grunid;
};

class Anx12Impressao : public ::testing::TestWithParam<CasoImpressao> {};

TEST_P(Anx12Impressao, StoredTablesImportFilePdfAndSigapCopy)
{
    const CasoImpressao caso = GetParam();
    const int b = caso.bimestre;
    QTemporaryDir copia;
    auto c = conecta(&copia);
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    // The state is set before the form is opened, since options that depend on it are already
    // decided by then.
    x.ctx.estado = QString::fromLatin1(caso.estado);
    TRREO12Impressao &run = x.abre();
    EXPECT_EQ(run.editvincpre, QStringLiteral("002"));
    EXPECT_EQ(run.editvinccod, QStringLiteral("212"));
    // Opening the form is enough to store the table of minimum percentages; no print is needed for
    // it.
    EXPECT_TRUE(x.store.exists(kAnx12Indice));
    // The combo counts from 0, so bimester 1 is index 0 and bimester 6 is index 5.
    run.c.combomes = b - 1;
    run.c.grunid = caso.grunid;
    ASSERT_TRUE(x.imprime());
    EXPECT_EQ(textos(x.ui).contains(kAvisoRestosSaude), b == 6);
    EXPECT_EQ(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM PARAMORC WHERE STN_ANX16_TIPO = 'D'")), 1);

    TClientDataSet t, aux, sigap;
    ASSERT_TRUE(x.store.load(kAnx12, t));
    ASSERT_TRUE(x.store.load(kAnx12Aux, aux));
    ASSERT_TRUE(x.store.load(TAnnexRun::chaveSigap(b, kSufixoSigapAnx12), sigap));
    // Both tables are dumped under the same name, so a difference can only come from their
    // contents.
    EXPECT_EQ(testsupport::dumpTable(sigap, kAnx12Aux), testsupport::dumpTable(aux, kAnx12Aux));
    EXPECT_EQ(t.RecordCount(), aux.RecordCount());
    EXPECT_TRUE(x.store.exists(kAnx12Ma));
    // The percentage applied: row 170 (liquidated, or committed in the sixth
    // bimester) over row 40.
    std::map<int, std::pair<double, double>> v; // PERIODO, ACUMULADA
    for (aux.First(); !aux.Eof(); aux.Next())
        v[aux.FieldByName(QStringLiteral("ORDEM"))->AsInteger()] = {aux.FieldByName(QStringLiteral("PERIODO"))->AsFloat(),
                                                                    aux.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat()};
    // In the sixth bimester the committed amount counts in place of the liquidated one, so the
    // expectation must switch columns just as the run does.
    const double vi = b == 6 ? v[170].first : v[170].second;
    ASSERT_GT(vi, 0);
    EXPECT_NEAR(v[180].second, r2(vi / v[40].second * 100), 1e-6);
    // Over the whole year the demo town spends a plausible share of its own
    // money on health.
    if (b == 6) {
        EXPECT_GE(v[180].second, 15.0);
        EXPECT_LE(v[180].second, 20.0);
    }
    // The 15% is rounded to cents before the subtraction. With 1000.33 in row 40 it is 150.05 and
    // not 150.0495, a difference that the tolerance of 1e-6 would not let through.
    EXPECT_NEAR(v[190].second, r2(vi - r2(v[40].second * 0.15)), 1e-6);

    const QString arquivo = arquivoSemMomento(run.ultimoArquivoTexto());
    EXPECT_TRUE(run.ultimoArquivoTexto().endsWith(QStringLiteral("AN16-560.TXT"), Qt::CaseInsensitive))
        << run.ultimoArquivoTexto().toStdString();
    // The line break in the search requires the code to begin a record, so the same text in the
    // middle of a line does not count. This run writes expense records and no receipt records.
    for (const char *codigo : {"Pess Encar", "Juro Encar", "Outr Despe", "Investimen", "Inver Fina", "Amort Divi"})
        EXPECT_TRUE(arquivo.contains(QStringLiteral("\n16Des") + QString::fromLatin1(codigo))) << codigo;
    EXPECT_FALSE(arquivo.contains(QStringLiteral("\n16Rec")));

    // Table and text file share one golden file, named by state, bimester and unit, as in
    // RREO12_PR_BIM1_MIL.txt. A change meant for only one of them still calls for renewing the
    // whole file.
    const QString dump = testsupport::dumpTable(aux, kAnx12Aux) + QStringLiteral("# AN16-560.TXT\n") + arquivo;
    EXPECT_TRUE(testsupport::matchesGolden(
        dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo12/golden/RREO12_%1_BIM%2%3.txt")
                  .arg(x.ctx.estado)
                  .arg(b)
                  .arg(caso.grunid == 1 ? QStringLiteral("_MIL") : QString())));

    ASSERT_FALSE(run.ultimoPdf().isEmpty());
    EXPECT_TRUE(run.ultimoPdf().endsWith(QStringLiteral("STN_RREO_ANX12%1.PDF").arg(b)));
    const QString pdf = textoPdf(run.ultimoPdf(), testsupport::LeituraPdf::Corrida);
    EXPECT_TRUE(pdf.contains(QStringLiteral("DESPESAS PRÓPRIAS COM SAÚDE")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("RREO – ANEXO 12 (LC 141/2012, art. 35)")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("(Por Subfunção)")));
    // The sixth bimester's layout: the unprocessed commitments' column.
    EXPECT_EQ(pdf.contains(QStringLiteral("PROCESSADOS (g)")), b == 6);
    EXPECT_TRUE(pdf.contains(b == 6 ? QStringLiteral("(Jan a Dez") : QStringLiteral("(Jan a Fev")));
    // The mask only appears in the failure message. The text sought is formatted by the Brazilian
    // locale: 1234567.8 becomes 1.234.567,80 in R$ and 1.234.568 in thousands.
    const QString mascara = caso.grunid == 1 ? QStringLiteral("#,0;-#,0") : QStringLiteral("#,0.00;-#,0.00");
    EXPECT_TRUE(pdf.contains(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v[40].second, 'f', caso.grunid == 1 ? 0 : 2)))
        << mascara.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BimestresEstados, Anx12Impressao,
                         ::testing::Values(CasoImpressao{1, "SP", 0}, CasoImpressao{6, "SP", 0}, CasoImpressao{1, "PR", 1},
                                           CasoImpressao{6, "PR", 1}));

// The import text file carries reais whatever unit was printed: the run in
// thousands writes the same records as the run in R$.
TEST(Anx12Impressao, ImportFileInReaisWhateverTheUnit)
{
    auto c = conecta();
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    TRREO12Impressao &run = x.abre();
    run.c.combomes = 5;
    QString arquivos[2];
    // The unit is also the index of the array. Both prints use the same form and connection, so
    // nothing but the unit differs between them.
    for (int grunid : {0, 1}) {
        run.c.grunid = grunid;
        ASSERT_TRUE(run.BtnImprimirClick()) << x.erros();
        arquivos[grunid] = arquivoSemMomento(run.ultimoArquivoTexto());
    }
    // Two files without records would also be equal, so the first must be seen to hold some before
    // they are compared.
    EXPECT_TRUE(arquivos[0].contains(QStringLiteral("\n16Des")));
    EXPECT_EQ(arquivos[1], arquivos[0]);
}

TEST(Anx12Parametros, PairWrittenBoundAndRefusedWhenTheLinkDoesNotExist)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    Execucao x(*c);
    TRREO12Impressao &run = x.abre();

    // No period: the pair is kept all the same; a quote in the text is a value, not SQL.
    run.editvincpre = QStringLiteral("001");
    // An empty code reaches the table as NULL, not as an empty text; the query below counts on
    // that.
    run.editvinccod = QString();
    run.c.combomes = -1;
    EXPECT_FALSE(run.BtnImprimirClick());
    EXPECT_TRUE(textos(x.ui).contains(kEspecifiqueBimestre));
    EXPECT_EQ(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM PARAMORC WHERE VINGRUPO_SUS = '001' AND VINCODIGO_SUS IS NULL")), 1);

    // A group or a code that no link begins with: told, nothing written.
    for (auto [g, k, esperado] : {std::tuple{"9'9", "", "Não existem vinculos iniciando com 9'9"},
                                  std::tuple{"002", "999", "Não existe o código de vínculo 999 no grupo 002."}}) {
        // The messages of the previous attempt are cleared, so the text found below belongs to
        // this one.
        x.ui.limpaMensagens();
        run.editvincpre = QString::fromLatin1(g);
        run.editvinccod = QString::fromLatin1(k);
        // A valid period is chosen here, so the refusal can only come from the link.
        run.c.combomes = 0;
        EXPECT_FALSE(run.BtnImprimirClick());
        EXPECT_TRUE(textos(x.ui).contains(QString::fromUtf8(esperado))) << textos(x.ui).toStdString();
        // The pair saved by the first part is still in place: a refused pair does not overwrite
        // it, and the print stops before its table is stored.
        EXPECT_EQ(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM PARAMORC WHERE VINGRUPO_SUS = '001'")), 1);
        EXPECT_FALSE(x.store.exists(kAnx12));
    }
}

TEST(Anx12Impressao, MaranhaoSheets14And15OfARealWorkbook)
{
    auto c = conecta();
    for (int b : {1, 6}) {
        testsupport::ExecucaoPlanilhaRreo<TRREO12Impressao, ContextoTeste, testsupport::PlanilhaRealMA> x(*c);
        ASSERT_TRUE(x.planilhaCriada);
        if (b == 6) // the notice about the unpaid commitments comes first
            x.mensagens->answerNext(w284::ui::mrYes);
        // The answer is queued before the click, because the notice comes up in the middle of the
        // print and waits for it.
        TRREO12Impressao &run = x.abre();
        run.c.combomes = b - 1;
        ASSERT_TRUE(run.BtnImprimirClick()) << x.textos();
        const QString copia = x.ui.planilhaMA.caminhoPreenchida();
        ASSERT_FALSE(copia.isEmpty());
        // The sixth bimester has its own sheet, 15; the other bimester tested goes to 14. The
        // cells checked keep the same addresses on both.
        const int folha = b == 6 ? 15 : 14;
        auto celula = [&](const char *n) { return testsupport::leCelula(copia, folha, n); };
        // A cell that is empty or not numeric reads as 0, since the conversion returns 0 when it
        // fails. Where a blank must be told from a zero, the cell itself is examined, as for F50.
        auto num = [&](const char *n) { return QString::fromStdString(celula(n).valor).toDouble(); };
        const ResultadoAnx12 &r = run.resultado;
        EXPECT_NEAR(num("D14"), r.linha(2)->v[c12Acumulada], 1e-6);
        EXPECT_NEAR(num("C37"), r.linha(51)->v[c12PrevAtual], 1e-6);
        // Column D changes meaning with the sheet: liquidated in the sixth bimester, committed
        // before it. Column F is only filled on sheet 14.
        EXPECT_NEAR(num("D50"), b == 6 ? r.linha(101)->v[c12Acumulada] : r.linha(101)->v[c12Periodo], 1e-6);
        EXPECT_EQ(celula("F50").existe && !celula("F50").valor.empty(), b != 6);
        EXPECT_NEAR(num("B133"), r.linha(401)->v[c12PrevInicial], 1e-6); // subfunction 301
        EXPECT_NEAR(num("F82"), r.linha(250)->v[c12Acumulada], 1e-6);
        EXPECT_NEAR(num("C139"), 0.0, 1e-9); // no health subfunction outside 301-306
        EXPECT_FALSE(celula("A141").valor.empty());
        EXPECT_EQ(QString::fromStdString(celula("A7").valor).left(12), QStringLiteral("Referência: "));
    }
}

// ---------------------------------------------------------------- the panels

TEST(Anx12Paineis, MinimumTableKeptOnPostAndOnClosingThePanel)
{
    auto c = conecta();
    Execucao x(*c);
    TRREO12Impressao &run = x.abre();
    // The five columns ANO1 to ANO5 end at the exercise itself, so for 2014 the titles begin four
    // years back, in 2010.
    EXPECT_EQ(run.titulosAnos(), (QStringList{QStringLiteral("2010"), QStringLiteral("2011"), QStringLiteral("2012"),
                                              QStringLiteral("2013"), QStringLiteral("2014")}));
    // The same call opens the panel and, the second time, closes it, saving on the way.
    run.parametros();
    ASSERT_TRUE(run.panelsaudeVisivel);
    ASSERT_TRUE(run.cdsXML.Locate(QStringLiteral("SEQ"), {1.0}));
    run.cdsXML.Edit();
    run.cdsXML.FieldByName(QStringLiteral("ANO1"))->SetAsFloat(16.5);
    run.cdsXML.Post(); // a posted row is stored at once
    // The value is read from the store into a fresh data set. Looking at the form's own cdsXML
    // would only show what was typed, not that it was kept.
    auto ano = [&](double seq, const char *campo) {
        TClientDataSet t;
        EXPECT_TRUE(x.store.load(kAnx12Indice, t));
        EXPECT_TRUE(t.Locate(QStringLiteral("SEQ"), {seq}));
        return t.FieldByName(QString::fromLatin1(campo))->AsFloat();
    };
    EXPECT_DOUBLE_EQ(ano(1, "ANO1"), 16.5);
    // This row is edited but never posted by the test; only the closing of the panel can bring its
    // value to the store.
    ASSERT_TRUE(run.cdsXML.Locate(QStringLiteral("SEQ"), {2.0}));
    run.cdsXML.Edit();
    run.cdsXML.FieldByName(QStringLiteral("ANO5"))->SetAsFloat(15);
    run.parametros(); // closing the panel with a row still being typed keeps it
    EXPECT_FALSE(run.panelsaudeVisivel);
    EXPECT_DOUBLE_EQ(ano(2, "ANO5"), 15);
}

TEST(Anx12Paineis, StateDecidesTheIntraBudgetOptionAndTheSixthBimesterHidesThePercentageOne)
{
    auto c = conecta();
    struct Caso {
        const char *estado;
        bool intra, ms;
    } casos[] = {{"RO", true, false}, {"MS", false, true}, {"SP", false, false}};
    for (const Caso &k : casos) {
        // Each state gets a form of its own, because the options are decided when it opens.
        Execucao x(*c);
        x.ctx.estado = QString::fromLatin1(k.estado);
        TRREO12Impressao &run = x.abre();
        EXPECT_EQ(run.chINTRA, k.intra) << k.estado;
        EXPECT_EQ(run.c.ckmsVisivel, k.ms) << k.estado;
        run.c.combomes = 5;
        // The change handler is called by hand after the index is set. Going on to index 2
        // afterwards shows that the option comes back and does not stay hidden once bimester 6 has
        // been chosen.
        run.combomesChange();
        EXPECT_FALSE(run.ChPercentualVisivel);
        run.c.combomes = 2;
        run.combomesChange();
        EXPECT_TRUE(run.ChPercentualVisivel);
    }
}

TEST(Anx12Paineis, ListsPanelKeepsTheListsAndDisablesThePair)
{
    auto c = conecta();
    Execucao x(*c);
    TRREO12Impressao &run = x.abre();
    EXPECT_TRUE(run.vinculoHabilitado);
    run.usarLista();
    EXPECT_TRUE(run.pnlVinculosVisivel);
    EXPECT_TRUE(x.store.exists(kAnx12Sus));
    EXPECT_TRUE(x.store.exists(kAnx12Acoes));
    run.adicionaVinculo(true, QStringLiteral("002"), QStringLiteral("212"));
    // The same pair added twice stays a single row, so a link can't be listed again by mistake.
    run.adicionaVinculo(true, QStringLiteral("002"), QStringLiteral("212"));
    EXPECT_EQ(run.cdsSUS.RecordCount(), 1);
    run.voltar();
    EXPECT_FALSE(run.pnlVinculosVisivel);
    EXPECT_FALSE(run.vinculoHabilitado);

    // Opening the panel again with the actions list gone stores it empty and keeps the SUS list.
    x.store.remove(kAnx12Acoes);
    run.usarLista();
    EXPECT_EQ(run.cdsSUS.RecordCount(), 1);
    EXPECT_EQ(run.cdsAcoes.RecordCount(), 0);
    EXPECT_TRUE(x.store.exists(kAnx12Acoes));
    // True stands for the SUS list. Its only row goes and the actions list is empty too, so on
    // returning the typed pair is enabled again.
    run.remover(true);
    run.voltar();
    EXPECT_TRUE(run.vinculoHabilitado);

    // A new form sees the stored list.
    run.usarLista();
    run.adicionaVinculo(true, QStringLiteral("001"), QStringLiteral("120"));
    run.voltar();
    // The second form shares the context, and so the store, with the first. FormCreate and
    // FormShow are called in that order by hand, as this form is not opened through x.abre.
    TRREO12Impressao outro(x.ctx, x.ui);
    outro.FormCreate();
    outro.FormShow();
    EXPECT_FALSE(outro.vinculoHabilitado);
}

TEST(Anx12Vinculos, SearchUsedLinksAndCodesWithoutGroup)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    // Flattens the groups into group plus code, so 002 and 212 read as 002212 and the lists can be
    // compared as plain texts in the order they came.
    auto codigos = [](const std::vector<GrupoVinculos> &gs) {
        QStringList r;
        for (const GrupoVinculos &g : gs)
            for (const VinculoEncontrado &v : g.codigos)
                r << v.vingrupo + v.vincodigo;
        return r;
    };
    // First term the name's beginning, the others a part of it; upper-cased.
    EXPECT_EQ(codigos(CarregaVinculos(*c, QStringLiteral("sus;fundo"), false)), QStringList{QStringLiteral("002212")});
    // Alone, the word becomes the first term and must begin the name. The link found above only
    // contains it, so nothing comes back.
    EXPECT_TRUE(codigos(CarregaVinculos(*c, QStringLiteral("fundo"), false)).isEmpty());
    // The quote is searched for as part of the text. If it closed the SQL literal, the condition
    // would be true for every row and the list would not be empty.
    EXPECT_TRUE(codigos(CarregaVinculos(*c, QStringLiteral("x' OR 1=1 --"), false)).isEmpty());

    // Group 009 has no name of its own, so this link tests that it is still listed, under a group
    // with an empty name, instead of being lost for lack of a match.
    c->ExecuteDirect(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('009', '901', 'SEM GRUPO')"));
    // The account makes link 004/510 one in use, while 009/901 is used by nothing. The two inserts
    // together let the last argument be tested both ways.
    c->ExecuteDirect(QStringLiteral("INSERT INTO DESCON (CONTA, NOME, VINGRUPO, VINCODIGO) VALUES (99901, 'CONTA', '004', '510')"));
    const std::vector<GrupoVinculos> todos = CarregaVinculos(*c, QString(), false);
    EXPECT_TRUE(codigos(todos).contains(QStringLiteral("009901")));
    for (const GrupoVinculos &g : todos) {
        if (g.vingrupo == QLatin1String("009")) {
            EXPECT_TRUE(g.nome.isEmpty());
        }
    }
    // The code takes the first three characters, so the separating space is expected in the
    // fourth.
    EXPECT_EQ(TextoNoCodigo(todos.front().codigos.front()).mid(3, 1), QStringLiteral(" "));
    const QStringList usados = codigos(CarregaVinculos(*c, QString(), true));
    EXPECT_FALSE(usados.contains(QStringLiteral("009901")));
    EXPECT_TRUE(usados.contains(QStringLiteral("004510"))); // used by a ledger account
    EXPECT_TRUE(usados.contains(QStringLiteral("002212")));
    // The order is checked over the flattened list, so it has to hold between groups as well as
    // inside each one.
    EXPECT_TRUE(std::is_sorted(usados.begin(), usados.end()));
}

} // namespace
