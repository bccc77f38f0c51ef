// RREO annex VIII on the demo databases: rows against sums computed directly
// in SQL, the totals by their formulas, a bounded number of statements; the
// whole print run of bimesters 1 and 6 for an entity of SP and one of PR
// against golden dumps of the stored table and AN10-560.TXT, with the PDF's
// text, the SIGAP copy, the legal-minimum and limit-deduction tables; the
// thousands unit; the workbook cells; the refusal while early-education lines
// are unmarked; the marking grid's writes, each in its own transaction; the
// module's reserve option on the session with CADCLI left as it was.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo08/EDInfantil.h"
#include "rreo/anexo08/RREO08Impressao.h"
#include "rreo/anexo08/RREO_ANX8.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace rreo;
using testsupport::escalar;

namespace {

using testsupport::arquivoSemMomento;
using testsupport::textoPdf;

// Checks run in layers against a demo database for 2014. TRREO_ANX8::Le reads the data and Monta
// turns it into rows, which the first tests compare with sums asked of the same connection. The
// print tests drive TRREO08Impressao through a harness that holds its context, interface and table
// store: open, choose the bimester, print, then inspect what was stored and written. The
// early-education tests mark lines through TEDInfantilDados, whose confirmed marks decide whether
// a later print may run. Bimesters are numbered from 1 in the parameters but from 0 in combomes.
constexpr int kAno = 2014;

// Tests that issue their own UPDATE, DELETE or DDL pass a temporary directory. They declare it
// before the connection, so that destruction in reverse order closes the connection before the
// directory goes.
std::unique_ptr<TSQLConnection> conecta(QTemporaryDir *copia = nullptr) { return testsupport::conectaDemo(kAno, copia); }

// Bimester is 1 to 6, one more than the index into ItensBimestre(). Divisor 1 keeps reais and 1000
// gives thousands.
TAnx8Parametros parametros(int bimestre, bool parana = false, int divisor = 1)
{
    const PeriodoBimestre p = PeriodoBimestre::de(ItensBimestre().at(bimestre - 1), kAno);
    TAnx8Parametros par;
    par.dataInicial = p.dataInicial();
    par.dataFinal = p.dataFinal();
    par.parana = parana;
    par.divisor = divisor;
    return par;
}

// Searches by sequence number, because the positions in r.linhas do not follow it: 131 rows end at
// sequence 171. The result is null for an absent sequence, and most callers dereference it at
// once, so they must ask for one the statement has.
const LinhaAnx8 *linha(const ResultadoAnx8 &r, int seq)
{
    for (const LinhaAnx8 &l : r.linhas)
        if (l.seq == seq)
            return &l;
    return nullptr;
}

// In a Qt date format two single quotes print one, so 30 June 2014 becomes '30.06.2014' with its
// quotes, ready to be placed in the SQL text as a literal.
QString d(const QDate &x) { return x.toString(QStringLiteral("''dd.MM.yyyy''")); }

// ---------------------------------------------------------------- the rows

class Anx8Linhas : public ::testing::TestWithParam<int> {};

// Runs once for a bimester before the year's end and once for the last, since unprocessed
// commitments and the limit deductions follow different rules there.
TEST_P(Anx8Linhas, RowsMatchSqlSumsAndTotalsFollowTheirFormulas)
{
    const int b = GetParam();
    auto c = conecta();
    const TAnx8Parametros p = parametros(b);
    Anx8Estatisticas est;
    const DadosAnx8 dados = TRREO_ANX8::Le(*c, p, &est);
    const ResultadoAnx8 r = TRREO_ANX8::Monta(dados, p);
    // A fixed number of statements whatever the number of lines.
    EXPECT_LE(est.consultas, 26);
    // Fatal on purpose: the lookups below dereference rows by sequence, and a short statement
    // would crash them instead of failing.
    ASSERT_EQ(r.linhas.size(), 131u);
    EXPECT_EQ(r.linhas.back().seq, 171);
    const QString di = d(p.dataInicial), df = d(p.dataFinal);

    // Revenue: FUNDEB transfers (code 1724.01, kind FU).
    const LinhaAnx8 *l88 = linha(r, 88);
    // The accumulated column has no lower date, while the period column below starts at the
    // bimester's first day. Swapping the two would go unseen where both ranges hold the same
    // entries.
    EXPECT_NEAR(l88->v[cAcumulado],
                escalar(*c, QStringLiteral("SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS R ON R.FICHA = E.FICHA"
                                           " WHERE R.CODRE LIKE '1724.01%' AND R.TIPO = 'FU' AND E.DTLAN <= %1").arg(df)),
                0.005);
    EXPECT_NEAR(l88->v[cPeriodo],
                escalar(*c, QStringLiteral("SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS R ON R.FICHA = E.FICHA"
                                           " WHERE R.CODRE LIKE '1724.01%' AND R.TIPO = 'FU' AND E.DTLAN BETWEEN %1 AND %2")
                                .arg(di, df)),
                0.005);
    // The initial forecast comes from the budget lines themselves, so no entry date limits it.
    EXPECT_NEAR(l88->v[cPrevInicial],
                escalar(*c, QStringLiteral("SELECT SUM(TOTOR) FROM RECDIS WHERE CODRE LIKE '1724.01%' AND TIPO = 'FU'")), 0.005);
    // Two zeros would also satisfy the comparisons above; this makes sure the demo really has such
    // revenue. The same guard follows the other sums.
    EXPECT_GT(l88->v[cAcumulado], 0);

    // FUNDEB contribution from FPM: the deductions' absolute value.
    const LinhaAnx8 *l81 = linha(r, 81);
    const double fpm = escalar(*c, QStringLiteral("SELECT SUM(E.VAREC) FROM RECEIT E JOIN RECDIS R ON R.FICHA = E.FICHA"
                                                  " WHERE R.CODRE LIKE '9721.01.02%' AND E.DTLAN <= %1").arg(df));
    EXPECT_NEAR(l81->v[cAcumulado], std::abs(fpm), 0.005);
    EXPECT_GT(l81->v[cAcumulado], 0);

    // Expense: FUNDEB 60 % on basic education, liquidated.
    const QString fundamental = QStringLiteral("(D.CFPRO LIKE '12.361%' OR D.CFPRO LIKE '12.366%' OR D.CFPRO LIKE '12.367%')");
    const LinhaAnx8 *l94 = linha(r, 94);
    EXPECT_NEAR(l94->v[cAcumulado],
                escalar(*c, QStringLiteral("SELECT SUM(L.VADEM) FROM VIEWLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP"
                                           " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE %1 AND D.TIPO = 'FM' AND L.DATAE <= %2")
                                .arg(fundamental, df)),
                0.005);
    // The updated appropriation is the original one plus the alterations dated up to the end of
    // the bimester. With 1000 budgeted, 200 added in February and 300 in May, bimester 1 shows
    // 1200.
    EXPECT_NEAR(l94->v[cPrevAtual],
                escalar(*c, QStringLiteral("SELECT SUM(D.DOTAC) FROM DESDIS D WHERE %1 AND D.TIPO = 'FM'").arg(fundamental)) +
                    escalar(*c, QStringLiteral("SELECT SUM(A.VALOR) FROM DESALD A JOIN DESDIS D ON D.FICHA = A.FICHA"
                                               " WHERE %1 AND D.TIPO = 'FM' AND A.DTLAN <= %2").arg(fundamental, df)),
                0.005);
    EXPECT_GT(l94->v[cAcumulado], 0);
    // Creche, FUNDEB: lines of 12.365 marked creche.
    EXPECT_NEAR(linha(r, 122)->v[cAcumulado],
                escalar(*c, QStringLiteral("SELECT SUM(L.VADEM) FROM VIEWLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP"
                                           " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.CFPRO LIKE '12.365%'"
                                           " AND D.TIPO IN ('FM', 'FO') AND D.EDCRECHE = 'S' AND L.DATAE <= %1").arg(df)),
                0.005);

    // Unprocessed commitments only in the sixth bimester; the percentage counts them.
    const double nproc = escalar(*c, QStringLiteral("SELECT SUM(A.NPROCESSADO) FROM CALCULA_APAGAR('31.12.2014') A"
                                                    " JOIN DESPES E ON E.PKEMP = A.PKEMP JOIN DESDIS D ON D.FICHA = E.FICHA"
                                                    " WHERE %1 AND D.TIPO = 'FM' AND COALESCE(E.TPEM, '') <> 'RD'").arg(fundamental));
    EXPECT_NEAR(l94->v[cRestos], b == 6 ? nproc : 0.0, 0.005);
    // Without an appropriation there is no ratio to test. Otherwise 600 liquidated and 50
    // unprocessed out of 1000 give 65.
    if (l94->v[cPrevAtual] > 0) {
        EXPECT_NEAR(l94->v[cPercentual], (l94->v[cAcumulado] + l94->v[cRestos]) / l94->v[cPrevAtual] * 100, 1e-6);
    }

    // Totals.
    auto acu = [&](int s) { return r.loja[size_t(s)][cAcumulado]; };
    EXPECT_NEAR(acu(92), acu(93) + acu(94), 0.005);
    EXPECT_NEAR(acu(98), acu(93) + acu(94) + acu(96) + acu(97), 0.005);
    // The difference between what was received and the six contributions may be negative, and its
    // sign picks the row's title further down.
    EXPECT_NEAR(acu(91), acu(88) - (acu(81) + acu(82) + acu(83) + acu(84) + acu(85) + acu(86)), 0.005);
    EXPECT_NEAR(acu(60), acu(1) + acu(50), 0.005);
    EXPECT_NEAR(acu(118), acu(60) * 0.25, 0.005);
    EXPECT_NEAR(acu(135), acu(91), 1e-9);
    EXPECT_NEAR(acu(110), acu(98) - acu(108), 0.005);
    // Row 113 is the remainder to 100, not a ratio of its own: 62.50 and 30.00 leave 7.50.
    EXPECT_NEAR(acu(113), 100 - (acu(111) + acu(112)), 0.005);
    if (acu(87) != 0) {
        // The percentage is rounded to two decimals after the deductions are taken off. For 700
        // less 50 over 960, 0.677083 times 10000 rounds to 6771, giving 67.71. The tolerance
        // leaves room for a half-cent rounding difference.
        EXPECT_NEAR(acu(111), std::round((acu(92) - (acu(101) + acu(106))) / acu(87) * 10000) / 100, 0.006);
    }
    // Received 120 against contributions of 100 gives 20 and the title of an increase. Zero falls
    // on the decrease side, because the comparison is strict.
    EXPECT_TRUE(linha(r, 91)->nome.startsWith(acu(91) > 0 ? QStringLiteral("12. ACRÉSCIMO") : QStringLiteral("12. DECRÉSCIMO")));
    const LinhaAnx8 *l144 = linha(r, 144);
    const double restos = b == 6 ? r.loja[120][cRestos] + r.loja[127][cRestos] : 0.0;
    // With 500 and 300 accumulated, 40 unprocessed and 143 at 90, the row is 750 in bimester 6 and
    // 710 earlier, when the 40 must stay out.
    EXPECT_NEAR(l144->v[cAcumulado], acu(120) + acu(127) + restos - acu(143), 0.01);
    // Its percentage counts the unpaid commitments once (ACUMULADO holds them
    // in the sixth bimester).
    ASSERT_GT(l144->v[cPrevAtual], 0);
    ASSERT_GT(l144->v[cAcumulado], 0);
    EXPECT_NEAR(l144->v[cPercentual],
                (l144->v[cAcumulado] + (b == 6 ? 0.0 : l144->v[cRestos])) / l144->v[cPrevAtual] * 100, 1e-6);
    // The deductions of the limit: nothing before the sixth bimester for 101 and 102.
    if (b < 6) {
        EXPECT_EQ(acu(101), 0.0);
        EXPECT_EQ(acu(102), 0.0);
        // Before the sixth bimester, row 106 is exactly the apportioned value that Le read, with
        // nothing added by Monta.
        EXPECT_NEAR(acu(106), dados.rateioFM, 0.005);
    }
    // Names built with the exercise.
    EXPECT_EQ(linha(r, 115)->nome, QStringLiteral("20. RECURSOS RECEBIDOS DO FUNDEB EM 2013 QUE NÃO FORAM UTILIZADOS"));
    EXPECT_EQ(linha(r, 165)->nome, QStringLiteral("47. SALDO FINANCEIRO DO FUNDEB EM 31 DE DEZEMBRO DE 2013"));
    EXPECT_EQ(linha(r, 67)->exportar, QStringLiteral("D+TRANSFND"));
    // Row 64 has no place in the workbook; zero stands for that, and the sheet test checks that no
    // cell is written at row 0.
    EXPECT_EQ(linha(r, 64)->linhaMA, 0);
    EXPECT_EQ(linha(r, 93)->linhaRR, 67);
}

INSTANTIATE_TEST_SUITE_P(Bimestres, Anx8Linhas, ::testing::Values(1, 6));

// The demo's taxes and constitutional transfers are of the kind the
// statement reads, so its base and the 25 % index show real figures.
TEST(Anx8Linhas, DemoShowsTheTaxBaseAndAPlausibleIndex)
{
    auto c = conecta();
    const TAnx8Parametros p = parametros(6);
    const ResultadoAnx8 r = TRREO_ANX8::Monta(TRREO_ANX8::Le(*c, p), p);
    // The formula checks pass on an empty base too, since a quarter of zero is zero. This floor
    // and the 25 to 30 range below fail if the demo stops feeding the tax rows.
    EXPECT_GT(r.loja[60][cAcumulado], 50e6);
    EXPECT_GE(r.loja[145][cAcumulado], 25.0);
    EXPECT_LE(r.loja[145][cAcumulado], 30.0);
}

TEST(Anx8Linhas, ParanaAddsSectionFifteenAndThousandsKeepThePercentages)
{
    auto c = conecta();
    const TAnx8Parametros p = parametros(6, true);
    const DadosAnx8 dados = TRREO_ANX8::Le(*c, p);
    const ResultadoAnx8 r = TRREO_ANX8::Monta(dados, p);
    // The state's section adds eight rows to the usual 131 and takes the last sequence from 171 to
    // 207.
    ASSERT_EQ(r.linhas.size(), 139u);
    EXPECT_EQ(r.linhas.back().seq, 207);
    auto acu = [&](int s) { return r.loja[size_t(s)][cAcumulado]; };
    EXPECT_NEAR(acu(205), acu(144) - acu(204), 0.005);
    if (acu(60) != 0) {
        EXPECT_NEAR(acu(207), acu(205) / acu(60) * 100, 1e-6);
    }

    TAnx8Parametros mil = p;
    mil.divisor = 1000;
    // The same data is assembled twice, so the divisor has to take effect in Monta and not in the
    // reading.
    const ResultadoAnx8 m = TRREO_ANX8::Monta(dados, mil);
    // These rows are percentages: both terms of the ratio shrink by 1000, and dividing the result
    // as well would turn 25 into 0.025.
    for (int seq : {111, 112, 113, 145})
        EXPECT_NEAR(m.loja[size_t(seq)][cAcumulado], r.loja[size_t(seq)][cAcumulado], 0.011) << seq;
    // Scaling back by 1000 and allowing 0.01 means Monta may be off by 0.00001 at most, so it must
    // not round thousands to cents. Rounding belongs to the storing step.
    EXPECT_NEAR(m.loja[94][cAcumulado] * 1000, r.loja[94][cAcumulado], 0.01);
    EXPECT_NEAR(m.loja[94][cRestos] * 1000, r.loja[94][cRestos], 0.01);
}

TEST(Anx8Linhas, LimitDeductionHandsTheBalanceOn)
{
    struct Caso {
        double s, v, deducao, resto;
    };
    // The deduction is the part of v that exceeds the balance s, and what is left of s passes to
    // the next step. 60 against 100 deducts 40 and leaves 0. A negative balance counts as zero, so
    // -5 against 30 deducts 30, not 35.
    const Caso casos[] = {{100, 60, 0, 40}, {60, 100, 40, 0}, {0, 75, 75, 0}, {-5, 30, 30, 0}, {50, 50, 0, 0}};
    for (const Caso &k : casos) {
        const DeducaoLimite r = CalculaDeducaoLimite(k.s, k.v);
        EXPECT_DOUBLE_EQ(r.deducao, k.deducao) << k.s << " " << k.v;
        EXPECT_DOUBLE_EQ(r.saldoRestante, k.resto) << k.s << " " << k.v;
    }
}

// A line the user marked "N" for both kinds is no creche nor pre-school line:
// the print is refused until it is marked, as for a line never marked.
TEST(Anx8Linhas, ConditionsOfTheEarlyEducationAndLinkRows)
{
    DadosAnx8 d;
    // Links a financial-income revenue code to the resource pair it feeds; expenses with that pair
    // are tested against row 129 below.
    d.paresReceita = {{QStringLiteral("1325.01.05"), QStringLiteral("001110")}};
    AtributosAnx8 a;
    a.cfpro = QStringLiteral("12.365.0011");
    a.tipo = QStringLiteral("ED");
    a.edCreche = QStringLiteral("S");
    a.edPreEscola = QStringLiteral("N");
    EXPECT_TRUE(TRREO_ANX8::Atende(123, a, d));  // no link: counts as tax resources
    EXPECT_FALSE(TRREO_ANX8::Atende(126, a, d));
    a.tipoVinculo = QStringLiteral("U");
    // Only the link type changed since row 123 accepted this line, so the refusal comes from "U"
    // alone.
    EXPECT_FALSE(TRREO_ANX8::Atende(123, a, d));
    AtributosAnx8 f;
    f.cfpro = QStringLiteral("12.361.0010");
    f.tipo = QStringLiteral("ED");
    f.tipoVinculo = QStringLiteral("R");
    f.par = QStringLiteral("001110");
    EXPECT_FALSE(TRREO_ANX8::Atende(129, f, d)); // paid by the financial income of 1325.01.05
    f.par = QStringLiteral("001000");
    // The same expense with a pair absent from paresReceita is accepted, which shows that the pair
    // caused the refusal above.
    EXPECT_TRUE(TRREO_ANX8::Atende(129, f, d));
    f.cfpro = QStringLiteral("12.3610");
    // The code is matched by its leading 12.361, with no separator required after it.
    EXPECT_TRUE(TRREO_ANX8::Atende(129, f, d));
    f.cfpro = QStringLiteral("12.122.0010");
    EXPECT_TRUE(TRREO_ANX8::Atende(133, f, d));
    EXPECT_FALSE(TRREO_ANX8::CondicaoTexto(129).isEmpty());
}

// ---------------------------------------------------------------- import records

TEST(Anx8Arquivo, RecordLayoutOfRecDesAndClosing)
{
    const QString rec = RegistroAN10Receita(QStringLiteral("D+TRANSFND"), 2014, 2, 100.5, -3);
    // The 21 leading characters are "10", the three-letter record kind, a ten-character code, the
    // year and a two-digit month. Four fields of 16 follow, so 21 + 64 = 85.
    ASSERT_EQ(rec.size(), 85);
    EXPECT_EQ(rec.left(21), QStringLiteral("10RecD+TRANSFND201402"));
    EXPECT_EQ(rec.mid(21, 16), FormataValorSinal(100.5));
    EXPECT_EQ(rec.mid(37, 16), FormataValorSinal(-3));
    // Revenue fills two of the four amount fields; the other 32 characters must be blanks so that
    // both record kinds keep one length.
    EXPECT_EQ(rec.right(32), QString(32, QLatin1Char(' ')));
    const QString des = RegistroAN10Despesa(QStringLiteral("DESPENS"), 2014, 12, 1, 2, 3, 4);
    ASSERT_EQ(des.size(), 85);
    // A seven-letter code is padded with three blanks to ten, otherwise the year would start too
    // early.
    EXPECT_EQ(des.left(21), QStringLiteral("10DesDESPENS   201412"));
    // The fourth amount begins at 21 + 3 * 16 = 69.
    EXPECT_EQ(des.mid(69, 16), FormataValorSinal(4));
    const QString fim = FechamentoAN10(2014, 12);
    EXPECT_EQ(fim.left(21), QStringLiteral("10ConSDFINFUNDE201412"));
    // The closing record carries three amounts and is not padded to 85, so it ends at 69.
    EXPECT_EQ(fim.size(), 21 + 3 * 16);
}

// ---------------------------------------------------------------- the print run

using Execucao = testsupport::ExecucaoRreo<TRREO08Impressao>;

// A bimester from 1 to 6 and the state's two letters, which decide whether the eight extra rows
// appear.
struct CasoImpressao {
    int bimestre;
    const char *estado;
};

class Anx8Impressao : public ::testing::TestWithParam<CasoImpressao> {};

TEST_P(Anx8Impressao, StoredTablesImportFilePdfAndSigapCopy)
{
    const CasoImpressao caso = GetParam();
    const int b = caso.bimestre;
    auto c = conecta();
    // Taken before the print and compared after it, to show that the run leaves this CADCLI column
    // as it found it.
    const QString cadcliAntes = QString::number(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM CADCLI WHERE RD_DESPESANIVEL IS NULL")));
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    x.ctx.estado = QString::fromLatin1(caso.estado);
    TRREO08Impressao &run = x.abre();
    run.c.combomes = b - 1;
    ASSERT_TRUE(x.imprime());
    EXPECT_EQ(QString::number(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM CADCLI WHERE RD_DESPESANIVEL IS NULL"))), cadcliAntes);

    TClientDataSet t;
    ASSERT_TRUE(x.store.load(kAnx8, t));
    EXPECT_EQ(t.RecordCount(), x.ctx.estado == QLatin1String("PR") ? 139 : 131);
    TClientDataSet sigap;
    ASSERT_TRUE(x.store.load(TAnnexRun::chaveSigap(b, kSufixoSigapAnx8), sigap));
    // Both dumps get the same label, so nothing but their contents can make them differ.
    EXPECT_EQ(testsupport::dumpTable(sigap, kAnx8), testsupport::dumpTable(t, kAnx8));
    TClientDataSet mde, deduz;
    ASSERT_TRUE(x.store.load(kAnx8Mde, mde));
    ASSERT_TRUE(x.store.load(kAnx8DeduzLimite, deduz));
    EXPECT_EQ(mde.RecordCount(), 2);
    EXPECT_EQ(deduz.RecordCount(), 4);
    EXPECT_TRUE(x.store.exists(kAnx8Ma));

    const QString arquivo = arquivoSemMomento(run.ultimoArquivoTexto());
    // The leading line break requires the record to begin a line rather than appear inside
    // another.
    EXPECT_TRUE(arquivo.contains(QStringLiteral("\n10RecTRANSFUNDE")));
    EXPECT_TRUE(arquivo.contains(QStringLiteral("\n10DesDESPENS")));
    EXPECT_TRUE(arquivo.contains(QStringLiteral("\n10ConSDFINFUNDE")));
    // Revenue forecasts only in the first bimester's file.
    const LinhaAnx8 *l88 = linha(run.reais, 88);
    ASSERT_NE(l88, nullptr);
    // The record holds cents, so the amount is rounded to two decimals before it is formatted the
    // same way.
    const QString prev = FormataValorSinal(std::round(l88->v[cPrevAtual] * 100) / 100);
    const int pos = arquivo.indexOf(QStringLiteral("10RecTRANSFUNDE"));
    // Skips the 21-character key to reach the first amount, the forecast. The equality works both
    // ways: bimester 1 must carry the value and a later one must not.
    EXPECT_EQ(arquivo.mid(pos + 21, 16) == prev, b == 1);

    // The golden text joins three tables and the import file in this order; changing the order or
    // a label invalidates the stored files.
    const QString dump = testsupport::dumpTable(t, kAnx8) + testsupport::dumpTable(mde, kAnx8Mde) +
                         testsupport::dumpTable(deduz, kAnx8DeduzLimite) + QStringLiteral("# AN10-560.TXT\n") + arquivo;
    EXPECT_TRUE(testsupport::matchesGolden(
        dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo08/golden/RREO08_%1_BIM%2.txt").arg(x.ctx.estado).arg(b)));

    ASSERT_FALSE(run.ultimoPdf().isEmpty());
    EXPECT_TRUE(run.ultimoPdf().endsWith(QStringLiteral("STN_RREO_ANX08%1.PDF").arg(b)));
    const QString pdf = textoPdf(run.ultimoPdf());
    EXPECT_TRUE(pdf.contains(QStringLiteral("MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("DESPESAS DO FUNDEB")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("FLUXO FINANCEIRO DOS RECURSOS")));
    // Requires the section for PR and also its absence for SP.
    EXPECT_EQ(pdf.contains(QStringLiteral("AJUSTES NO CÁLCULO DO ÍNDICE")), x.ctx.estado == QLatin1String("PR"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("3 Caput do art. 212 da CF/1988")));
    // The PDF shows amounts in Brazilian notation, so 1234567.8 must be looked for as
    // 1.234.567,80.
    const QString fundeb = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(linha(run.reais, 88)->v[cAcumulado], 'f', 2);
    EXPECT_TRUE(pdf.contains(fundeb)) << fundeb.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BimestresEstados, Anx8Impressao,
                         ::testing::Values(CasoImpressao{1, "SP"}, CasoImpressao{6, "SP"}, CasoImpressao{1, "PR"},
                                           CasoImpressao{6, "PR"}));

TEST(Anx8Impressao, ThousandsPrintTheIndexAsInReaisAndCommitmentsWhenTheEntityAsksForThem)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    // Set before the form is opened, so that the run finds the entity's choice of commitments
    // instead of liquidated expense.
    c->ExecuteDirect(QStringLiteral("UPDATE PARAMORC SET EMPENHADOSPR = 'S'"));
    Execucao x(*c);
    TRREO08Impressao &run = x.abre();
    // Index 2 is the third bimester, which is why the commitments query below stops at 30 June.
    run.c.combomes = 2;
    run.c.grunid = 1;
    ASSERT_TRUE(run.BtnImprimirClick());
    EXPECT_TRUE(run.c.chValor);
    EXPECT_EQ(run.tituloDespesas(), QStringLiteral("DESPESAS EMPENHADAS"));
    TClientDataSet t;
    ASSERT_TRUE(x.store.load(kAnx8, t));
    // Copied into a map by sequence because the stored table is read through a cursor, one record
    // at a time.
    std::map<int, std::pair<double, double>> v; // ACUMULADO, PERCENTUAL
    for (t.First(); !t.Eof(); t.Next())
        v[t.FieldByName(QStringLiteral("SEQ"))->AsInteger()] = {t.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat(),
                                                                t.FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat()};
    // run.reais keeps the amounts before conversion, so an index printed in thousands can be held
    // against the one computed in reais.
    EXPECT_NEAR(v[145].first, linha(run.reais, 145)->v[cAcumulado], 0.011);
    // Commitments, in thousands.
    const double empenhado = escalar(*c, QStringLiteral("SELECT SUM(E.VADEM) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                                                        " WHERE (D.CFPRO LIKE '12.361%' OR D.CFPRO LIKE '12.366%' OR D.CFPRO LIKE '12.367%')"
                                                        " AND D.TIPO = 'FM' AND E.DATAE <= '30.06.2014'"));
    // Dividing by 10, rounding and dividing by 100 gives thousands with two decimals: 1234567.89
    // becomes 123456.789, then 123457, then 1234.57.
    EXPECT_NEAR(v[94].first, std::round(empenhado / 10) / 100, 0.006);
    EXPECT_NEAR(v[118].first, std::round(linha(run.reais, 60)->v[cAcumulado] / 4 / 10) / 100, 0.02);
    EXPECT_TRUE(textoPdf(run.ultimoPdf()).contains(QStringLiteral("EMPENHADAS")));
}

TEST(Anx8Impressao, MaranhaoSheet9SumsCrecheAndPreSchoolRows)
{
    auto c = conecta();
    testsupport::ExecucaoPlanilhaRreo<TRREO08Impressao> x(*c);
    ASSERT_TRUE(x.planilhaCriada);
    TRREO08Impressao &run = x.abre();
    run.c.combomes = 5;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.textos();
    EXPECT_EQ(x.ui.p.folha, 9);
    // The cells are compared with the run's own working table, not with a copy loaded from the
    // store.
    TClientDataSet &t = run.cdsREC_DESP;
    std::map<int, double> acu;
    for (t.First(); !t.Eof(); t.Next())
        acu[t.FieldByName(QStringLiteral("SEQ"))->AsInteger()] = t.FieldByName(QStringLiteral("ACUMULADO"))->AsFloat();
    // The sheet has one line where the statement has two: creche row 122 and pre-school row 125
    // are added together. The next cell does the same with 123 and 126.
    EXPECT_NEAR(x.ui.p.celulas[QStringLiteral("E114")].toDouble(), acu[122] + acu[125], 0.001);
    EXPECT_NEAR(x.ui.p.celulas[QStringLiteral("E115")].toDouble(), acu[123] + acu[126], 0.001);
    EXPECT_NEAR(x.ui.p.celulas[QStringLiteral("E81")].toDouble(), acu[88], 0.001);
    EXPECT_NEAR(x.ui.p.celulas[QStringLiteral("E155")].toDouble(), acu[169], 0.001); // the last of 167-169
    EXPECT_NEAR(x.ui.p.celulas[QStringLiteral("F98")].toDouble(), acu[100], 0.001);
    EXPECT_TRUE(x.ui.p.celulas.count(QStringLiteral("A158")));
    EXPECT_FALSE(x.ui.p.celulas.count(QStringLiteral("B0")));
}

// ---------------------------------------------------------------- early-education lines

TEST(Anx8Infantil, UnmarkedLinesStopThePrintUntilMarkedAndBothNCountsAsUnmarked)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    const int ficha = int(escalar(*c, QStringLiteral("SELECT MIN(FICHA) FROM DESDIS WHERE CFPRO LIKE '12.365%' AND TIPO = 'FM'")));
    ASSERT_GT(ficha, 0);
    // Tries a line never marked and one marked "N" for both kinds; the single %1 text fills both
    // columns with the same value.
    for (const char *marca : {"NULL", "'N'"}) {
        c->ExecutePositional(QStringLiteral("UPDATE DESDIS SET EDCRECHE = %1, EDPREESCOLA = %1 WHERE FICHA = ?").arg(QLatin1String(marca)),
                             {ficha});
        Execucao x(*c);
        TRREO08Impressao &run = x.abre();
        run.c.combomes = 0;
        // The refusal must come before anything is stored or previewed, as the checks after it
        // confirm.
        EXPECT_FALSE(run.BtnImprimirClick()) << marca;
        ASSERT_FALSE(x.ui.mensagens().empty());
        EXPECT_TRUE(TInterfaceLote::linha(x.ui.mensagens().back()).contains(QStringLiteral("Existe Fichas de Educação Infantil")));
        EXPECT_FALSE(x.store.exists(kAnx8));
        EXPECT_EQ(x.ui.visualizacoes, 0);
    }

    // Marked through the grid's data: creche, then the print runs.
    TEDInfantilDados dados(*c);
    // Opened after the loop, so the list holds the "N" in both columns left by its second pass.
    dados.Abre();
    ASSERT_TRUE(dados.Q_FICHA.Locate(QStringLiteral("FICHA"), {ficha}));
    EXPECT_EQ(TEDInfantilDados::ImagemMarca(QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")), 1);
    // One click marks creche and keeps the other column at "N"; it stays in the data set until
    // Confirma writes it.
    dados.Clica(QStringLiteral("EDCRECHE"));
    EXPECT_EQ(dados.Q_FICHA.FieldByName(QStringLiteral("EDCRECHE"))->AsString(), QStringLiteral("S"));
    EXPECT_EQ(dados.Q_FICHA.FieldByName(QStringLiteral("EDPREESCOLA"))->AsString(), QStringLiteral("N"));
    ASSERT_TRUE(dados.Confirma());
    // A new run is needed to see the marks from the database, now that they are confirmed.
    Execucao x(*c);
    x.abre().c.combomes = 0;
    EXPECT_TRUE(x.run.BtnImprimirClick());
}

TEST(Anx8Infantil, ClicksToggleTheMarksAndEachConfirmationWritesInItsOwnTransaction)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    TEDInfantilDados dados(*c);
    dados.Abre();
    ASSERT_GT(dados.Q_FICHA.RecordCount(), 1);
    dados.Q_FICHA.First();
    const int ficha = dados.Q_FICHA.FieldByName(QStringLiteral("FICHA"))->AsInteger();
    c->ExecutePositional(QStringLiteral("UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = ?"), {ficha});
    // The columns were cleared directly in the database, behind the open list, so it has to be
    // read again to show the nulls.
    dados.Abre();
    ASSERT_TRUE(dados.Q_FICHA.Locate(QStringLiteral("FICHA"), {ficha}));
    EXPECT_EQ(TEDInfantilDados::ImagemMarca(QString(), QString(), QString()), 0);
    // Reads the stored marks with its own query, bypassing the list's pending edits. The first
    // character is creche and the second pre-school, with "-" for null, so "SN" means creche.
    auto marcas = [&] {
        TSQLQuery q;
        q.SetSQLConnection(c.get());
        q.SQL.SetText(QStringLiteral("SELECT COALESCE(EDCRECHE, '-') || COALESCE(EDPREESCOLA, '-') FROM DESDIS WHERE FICHA = %1").arg(ficha));
        q.Open();
        const QString v = q.Fields()[0]->AsString();
        q.Close();
        return v;
    };
    const QString antes = marcas();
    EXPECT_EQ(antes, QStringLiteral("--"));
    dados.Clica(QStringLiteral("PROGRAMA")); // elsewhere: nothing changes
    EXPECT_FALSE(dados.TemPendentes());
    dados.Clica(QStringLiteral("EDPREESCOLA"));
    EXPECT_EQ(dados.Q_FICHA.FieldByName(QStringLiteral("EDCRECHE"))->AsString(), QStringLiteral("N"));
    // The two marks exclude each other: clicking creche takes the mark away from pre-school
    // instead of leaving both set.
    dados.Clica(QStringLiteral("EDCRECHE"));
    EXPECT_EQ(dados.Q_FICHA.FieldByName(QStringLiteral("EDPREESCOLA"))->AsString(), QStringLiteral("N"));
    EXPECT_EQ(marcas(), antes); // pending until confirmed

    // Work another part of the program holds open is never committed with
    // the marks: they wait, and are written once that work has ended.
    {
        auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
        w284::ui::ScopedMessageSink sink{mensagens};
        // Stands for another part of the program with unfinished work on the same connection.
        // Confirma has to notice it, report it and leave both that work and the marks alone.
        TDBXTransaction *outra = c->BeginTransaction();
        c->ExecuteDirect(QStringLiteral("UPDATE PARAMORC SET STN_ANX16_TIPO = 'X'"));
        EXPECT_FALSE(dados.Confirma());
        EXPECT_EQ(mensagens->texts(), QStringList{kGravacaoEmAndamento});
        EXPECT_TRUE(dados.TemPendentes());
        c->RollbackFreeAndNil(outra);
    }
    // The update was rolled back and must be gone; had Confirma committed the open transaction,
    // the 'X' would have survived.
    EXPECT_EQ(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM PARAMORC WHERE STN_ANX16_TIPO = 'X'")), 0.0);
    EXPECT_EQ(marcas(), antes);
    ASSERT_TRUE(dados.Confirma());
    EXPECT_EQ(marcas(), QStringLiteral("SN"));

    // "Creche" twice leaves both "N".
    ASSERT_TRUE(dados.Q_FICHA.Locate(QStringLiteral("FICHA"), {ficha}));
    dados.Clica(QStringLiteral("EDCRECHE"));
    ASSERT_TRUE(dados.Confirma());
    EXPECT_EQ(marcas(), QStringLiteral("NN"));
    // Confirming with nothing pending changes nothing and reloads the same list.
    const int linhas = dados.Q_FICHA.RecordCount();
    ASSERT_TRUE(dados.Confirma());
    EXPECT_EQ(dados.Q_FICHA.RecordCount(), linhas);
}

TEST(Anx8Infantil, ARefusedRowWritesNothingAndKeepsTheMarksPending)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    TEDInfantilDados dados(*c);
    dados.Abre();
    ASSERT_GT(dados.Q_FICHA.RecordCount(), 1);
    dados.Q_FICHA.First();
    const int primeira = dados.Q_FICHA.FieldByName(QStringLiteral("FICHA"))->AsInteger();
    dados.Q_FICHA.Last();
    const int ultima = dados.Q_FICHA.FieldByName(QStringLiteral("FICHA"))->AsInteger();
    // Two different lines are needed: one the database accepts and one the trigger refuses.
    ASSERT_NE(primeira, ultima);
    c->ExecuteDirect(QStringLiteral("CREATE EXCEPTION E_MARCA 'Ficha bloqueada'"));
    // Makes the database reject the last line alone, so the confirmation fails with part of its
    // work still acceptable.
    c->ExecuteDirect(QStringLiteral("CREATE TRIGGER T_MARCA FOR DESDIS BEFORE UPDATE AS BEGIN"
                                    " IF (NEW.FICHA = %1) THEN EXCEPTION E_MARCA; END").arg(ultima));
    // Counts the exact pair that a saved pre-school click leaves. An unchanged count after the
    // failure shows that the first line was not kept either.
    const double antes = escalar(*c, QStringLiteral("SELECT COUNT(*) FROM DESDIS WHERE EDPREESCOLA = 'S' AND EDCRECHE = 'N'"));
    dados.Q_FICHA.First();
    dados.Clica(QStringLiteral("EDPREESCOLA"));
    dados.Q_FICHA.Last();
    dados.Clica(QStringLiteral("EDPREESCOLA"));
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    EXPECT_FALSE(dados.Confirma());
    EXPECT_FALSE(mensagens->texts().isEmpty());
    EXPECT_TRUE(dados.TemPendentes());
    EXPECT_EQ(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM DESDIS WHERE EDPREESCOLA = 'S' AND EDCRECHE = 'N'")), antes);
}

TEST(Anx8Infantil, ADatabaseWithoutTheEducationLinksIsToldAndNothingIsStored)
{
    struct Caso {
        const char *sql;
        // A reference to the message constant, so the case compares with the very text the module
        // declares.
        const QString &mensagem;
    };
    const Caso casos[] = {{"ALTER TABLE DESDIS DROP EDPREESCOLA", kSemColunasInfantil},
                          {"DELETE FROM VINCODIGO", kSemVinculos}};
    for (const Caso &k : casos) {
        // Each case damages the database for good, so each gets its own copy and fails for its own
        // reason.
        QTemporaryDir copia;
        auto c = conecta(&copia);
        c->ExecuteDirect(QString::fromLatin1(k.sql));
        Execucao x(*c);
        TRREO08Impressao &run = x.abre();
        run.c.combomes = 0;
        EXPECT_FALSE(run.BtnImprimirClick()) << k.sql;
        ASSERT_EQ(x.ui.mensagens().size(), 1u) << k.sql;
        // Compares the first 40 characters of the message, enough to tell which of the two was
        // shown.
        EXPECT_TRUE(TInterfaceLote::linha(x.ui.mensagens().front()).contains(k.mensagem.left(40))) << k.sql;
        EXPECT_FALSE(x.store.exists(kAnx8));
        EXPECT_FALSE(x.store.exists(kAnx8DeduzLimite));
    }
}

// Opening the form and a print that stops keep the table the previous print
// stored: the exports read it until a print replaces it.
TEST(Anx8Tabela, OpeningTheFormAndAFailedPrintKeepThePreviousTable)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    Execucao x(*c);
    TRREO08Impressao &run = x.abre();
    run.c.combomes = 0;
    ASSERT_TRUE(x.imprime());
    // Keeps the stored packet's raw bytes, so even a rewrite with slightly different contents
    // would be noticed.
    const QByteArray antes = x.store.packets.value(kAnx8);
    ASSERT_FALSE(antes.isEmpty());

    // Removes the links the print depends on, which makes the second run stop.
    c->ExecuteDirect(QStringLiteral("DELETE FROM VINCODIGO"));
    // Shares the context and interface of the first run, as if the form were opened again in the
    // same session.
    TRREO08Impressao outra(x.ctx, x.ui);
    outra.FormCreate();
    outra.FormShow();
    EXPECT_EQ(x.store.packets.value(kAnx8), antes);
    // Another bimester is chosen so that a table stored by mistake would differ from the previous
    // one.
    outra.c.combomes = 1;
    EXPECT_FALSE(outra.BtnImprimirClick());
    EXPECT_EQ(x.store.packets.value(kAnx8), antes);
}

// ---------------------------------------------------------------- session option

TEST(Anx8DespesaNivel, TheModuleOptionIsReadAndNeitherCadcliNorTheSessionChange)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    // The two settings are given different values, so that the "T" read back can have come from
    // PARAMEDU and not from CADCLI.
    c->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET RD_DESPESANIVEL = 'F'"));
    c->ExecuteDirect(QStringLiteral("UPDATE PARAMEDU SET RD = 'T'"));
    Execucao x(*c);
    TRREO08Impressao &run = x.abre();
    EXPECT_EQ(run.opcaoRD(), QStringLiteral("T"));
    run.c.combomes = 0;
    ASSERT_TRUE(run.BtnImprimirClick());
    TSQLQuery q;
    // Must be the same connection that printed: a USER_SESSION variable in Firebird belongs to its
    // connection and would look unset from another.
    q.SetSQLConnection(c.get());
    q.SQL.SetText(QStringLiteral("SELECT RD_DESPESANIVEL, RDB$GET_CONTEXT('USER_SESSION', 'RD_DESPESANIVEL') FROM CADCLI"));
    q.Open();
    EXPECT_EQ(q.Fields()[0]->AsString().trimmed(), QStringLiteral("F"));
    // RDB$GET_CONTEXT gives null for a variable that was never set, so null shows the option was
    // not left in the session.
    EXPECT_TRUE(q.Fields()[1]->IsNull());
    q.Close();
}

TEST(Anx8Catalogo, HeadlessToolPrintsAnnexVIII)
{
    // Runs the annex through the headless tool for bimester 1, and expects the PDF, the import
    // file and the stored table to be named in the result.
    testsupport::DemoInstallation inst;
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("rreo08"), QStringLiteral("RREO8"), QStringLiteral("1"),
        {QStringLiteral("STN_RREO_ANX081.PDF"),
         QStringLiteral("AN10-560.TXT"),
         QStringLiteral("Tabela: RREO_ANEXO08.XML")});
}

} // namespace
