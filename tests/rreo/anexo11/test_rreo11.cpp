// RREO annex XI on the demo databases: the fourteen rows against sums
// computed in SQL row by row as the annex's rules state them, for both
// expense rules (SP reads the appropriation and the liquidations of the
// resource links "12...", the other states the payments drawn from the
// asset-sale bank accounts), in a fixed number of statements; the rounding
// of the thousands; the whole print run against golden dumps of the stored
// table and of AN14-560.TXT, with the PDF's text, the SIGAP copy and the
// workbook's cells; the headless tool.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo11/RREO11Impressao.h"
#include "rreo/anexo11/RREO_ANX11_REC_DES.h"
#include "rreo/anexo11/RelRREO11.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/TextoFixo.h"
#include "sqlset/SQLConnection.h"

#include <QDir>
#include <QFile>
#include <QLocale>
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

// Picks the demo database and builds the SQL dates, but several expectations spell the year out
// ("201412", "2014 - Janeiro - Dezembro"), so changing it means changing those texts too.
constexpr int kAno = 2014;

// Each call opens its own connection and hands ownership to the caller. Tests declare it before
// the run object that is built from it, so it is destroyed last.
std::unique_ptr<TSQLConnection> conecta() { return testsupport::conectaArquivo(testsupport::demoDatabasePath(kAno)); }

// ---------------------------------------------------------------- the rows

// Each row's sum as its rule states it, one statement per row and column.
struct SomasSql {
    // Index 0 and 1 follow kCondReceita and stand for rows 3 and 4 of the annex.
    double prevInicial[2], alteracao[2], realizada[2];
    // Indexes 0 to 3 follow kCondDespesa and stand for rows 8, 9, 10 and 12. The appropriation is
    // filled for SP alone and stays zero for other states.
    double dotacao[4], executada[4];
    double saldoAnterior;
};

// These conditions start with AND, so a statement must already have a WHERE before one is
// appended.
const char *kCondReceita[2] = {" AND (RECDIS.CODRE LIKE '221%')", " AND (RECDIS.CODRE LIKE '222%')"};
// The order must match the list of row numbers in RowsMatchSqlSumsAndTotalsFollowTheirFormulas.
// The fourth condition needs DESDIS in the statement, because it narrows the 3% categories to
// entities of TIPO 8.
const char *kCondDespesa[4] = {
    " AND (DESPES.CATEC LIKE '4.4%')", " AND (DESPES.CATEC LIKE '4.5%')", " AND (DESPES.CATEC LIKE '4.6%')",
    " AND (DESPES.CATEC LIKE '3%') AND (DESDIS.EMPRESA IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 8))"};

// Works out the expected figures without the engine: a separate statement for each figure, so that
// a mistake in the engine's grouped queries cannot repeat itself here. The expense branch depends
// on the state; the revenue and opening balance do not.
SomasSql somasSql(TSQLConnection &c, bool sp)
{
    // The zeros matter: outside SP nothing assigns dotacao, and the caller may still read it.
    SomasSql s{};
    // The quotes are part of the strings, so the dates go into the SQL as finished literals,
    // '01.01.2014' and '31.12.2014'.
    const QString df = QStringLiteral("'31.12.%1'").arg(kAno), di = QStringLiteral("'01.01.%1'").arg(kAno);
    for (int i = 0; i < 2; ++i) {
        const QString cond = QString::fromLatin1(kCondReceita[i]);
        // The IS NOT NULL test gives the statement its WHERE, to which the AND condition is added.
        // A LIKE never matches a null code, so it does not change the sum.
        s.prevInicial[i] = escalar(c, QStringLiteral("SELECT SUM(RECDIS.TOTOR) FROM RECDIS WHERE RECDIS.CODRE IS NOT NULL") + cond);
        // The revenue code lives in RECDIS, so the changes are joined to it through FICHA before
        // the condition can apply. Only the closing date bounds them; the realised revenue below
        // works the same way.
        s.alteracao[i] = escalar(c, QStringLiteral("SELECT SUM(RECALP.VALOR) FROM RECALP INNER JOIN RECDIS ON RECDIS.FICHA = RECALP.FICHA"
                                                   " WHERE RECALP.DTLAN <= %1").arg(df) + cond);
        s.realizada[i] = escalar(c, QStringLiteral("SELECT SUM(RECEIT.VAREC) FROM RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA"
                                                   " WHERE RECEIT.DTLAN <= %1").arg(df) + cond);
    }
    for (int i = 0; i < 4; ++i) {
        const QString cond = QString::fromLatin1(kCondDespesa[i]);
        if (sp) {
            QString condA = cond;
            // DESPESA_NIVEL is read under the alias A and DESPES is not in this statement, so the
            // category test must move to A. The DESDIS part of the fourth condition is untouched
            // by the replacement.
            condA.replace(QStringLiteral("DESPES."), QStringLiteral("A."));
            // The join to VINCODIGO adds nothing to the sum, but it drops expenses whose link
            // group and code have no entry there. Appropriation is the initial amount plus its
            // changes.
            s.dotacao[i] = escalar(c, QStringLiteral("SELECT SUM(A.DOTAC + A.ALTDO) FROM DESPESA_NIVEL(%1, %2) A"
                                                     " INNER JOIN DESDIS ON DESDIS.FICHA = A.FICHA"
                                                     " INNER JOIN VINCODIGO ON VINCODIGO.VINGRUPO = DESDIS.VINGRUPO"
                                                     " AND VINCODIGO.VINCODIGO = DESDIS.VINCODIGO"
                                                     " WHERE DESDIS.VINGRUPO LIKE '12%'").arg(di, df) + condA);
            // Here the resource link is taken from DESPES, whereas the appropriation takes it from
            // DESDIS. Both must start with 12.
            s.executada[i] = escalar(c, QStringLiteral("SELECT SUM(CAST(VIEWLIQ.VADEM AS DOUBLE PRECISION)) FROM VIEWLIQ"
                                                       " INNER JOIN DESPES ON DESPES.PKEMP = VIEWLIQ.PKEMP"
                                                       " INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA"
                                                       " INNER JOIN VINCODIGO ON VINCODIGO.VINGRUPO = DESPES.VINGRUPO"
                                                       " AND VINCODIGO.VINCODIGO = DESPES.VINCODIGO"
                                                       " WHERE DESPES.VINGRUPO LIKE '12%' AND VIEWLIQ.DATAE <= %1").arg(df) + cond);
        } else {
            // No resource link is tested here. What selects a payment is the bank account behind
            // its order, reached through CHEQORD and DESCON, which must be of TIPO 'AA'.
            s.executada[i] = escalar(c, QStringLiteral("SELECT SUM(V.VAPAG) FROM VIEWVAPAG_ORDPG(%1, %2) V"
                                                       " INNER JOIN CHEQORD ON CHEQORD.ORDPG = V.ORDPG"
                                                       " INNER JOIN DESCON ON DESCON.CONTA = CHEQORD.CONTA"
                                                       " INNER JOIN DESPES ON DESPES.PKEMP = V.PKEMP"
                                                       " INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA"
                                                       " WHERE DESCON.TIPO = 'AA'").arg(di, df) + cond);
        }
    }
    // Read without state or date: the opening balances of the same kind of account that the
    // payment rule uses.
    s.saldoAnterior = escalar(c, QStringLiteral("SELECT SUM(SALDOINICIAL) FROM DESCON WHERE TIPO = 'AA'"));
    return s;
}

// The parameter is the state code, which chooses the expense rule.
class Anx11Linhas : public ::testing::TestWithParam<const char *> {};

TEST_P(Anx11Linhas, RowsMatchSqlSumsAndTotalsFollowTheirFormulas)
{
    const QString estado = QString::fromLatin1(GetParam());
    const bool sp = estado == QLatin1String("SP");
    auto c = conecta();
    Anx11Estatisticas est;
    const LinhasAnx11 l = TRREO_ANX11_REC_DES::Calcula(*c, ParametrosAnx11::exercicio(kAno, estado), &est);
    // The count must stay fixed whatever the number of rows. The reference sums take 15 statements
    // for SP (6 revenue, 8 expense, 1 balance) and 11 for other states, so an engine that queried
    // row by row would fail here.
    EXPECT_EQ(est.consultas, sp ? 6 : 5);
    const SomasSql s = somasSql(*c, sp);

    // The demo has figures in every row the annex computes.
    for (int i = 0; i < 2; ++i) {
        // Without these checks a demo database lacking such entries would compare zero with zero
        // below and prove nothing.
        EXPECT_GT(s.prevInicial[i], 0) << i;
        EXPECT_GT(s.realizada[i], 0) << i;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(s.executada[i], 0) << i;
        if (sp) {
            EXPECT_GT(s.dotacao[i], 0) << i;
        }
    }
    EXPECT_GT(s.saldoAnterior, 0);

    for (int i = 0; i < 2; ++i) {
        // The array counts from zero while ORDEM counts from one, so 2 + i reaches rows 3 and 4.
        const LinhaAnx11 &r = l[size_t(2 + i)];
        EXPECT_NEAR(r.prevInicial, s.prevInicial[i], 0.005);
        EXPECT_NEAR(r.alteracao, s.alteracao[i], 0.005);
        EXPECT_NEAR(r.prevAtual, s.prevInicial[i] + s.alteracao[i], 0.005);
        EXPECT_NEAR(r.acumulada, s.realizada[i], 0.005);
        EXPECT_NEAR(r.saldo, s.prevInicial[i] + s.alteracao[i] - s.realizada[i], 0.005);
        // FILTRO is the realised-revenue query, ready to be run by hand.
        EXPECT_NEAR(escalar(*c, r.filtro), r.acumulada, 0.005) << r.filtro.toStdString();
    }
    // These are ORDEM numbers, hence the minus one in the index, listed in the order of
    // kCondDespesa.
    const int despesas[4] = {8, 9, 10, 12};
    for (int i = 0; i < 4; ++i) {
        const LinhaAnx11 &r = l[size_t(despesas[i] - 1)];
        // Expense rows carry a single appropriation figure, in prevAtual; the initial and change
        // columns stay exactly zero.
        EXPECT_EQ(r.prevInicial, 0.0);
        EXPECT_EQ(r.alteracao, 0.0);
        EXPECT_NEAR(r.prevAtual, sp ? s.dotacao[i] : 0.0, 0.005) << despesas[i];
        EXPECT_NEAR(r.acumulada, s.executada[i], 0.005) << despesas[i];
        // Outside SP there is no appropriation, so the balance is the executed amount with its
        // sign turned.
        EXPECT_NEAR(r.saldo, (sp ? s.dotacao[i] : 0.0) - s.executada[i], 0.005) << despesas[i];
    }

    // Totals: rows 1, 2 and 5 are the two asset-sale rows; 6 and 7 the capital
    // rows; 11 the pension row; 13 = 7 + 11; the balance (h), (i) = (b - e), (j) = (h + i).
    auto mesmos = [](const LinhaAnx11 &a, const LinhaAnx11 &b) {
        // Exact equality is meant: a repeated row must hold the very same numbers. ORDEM and the
        // filter are left out because they may differ between the rows.
        return a.prevInicial == b.prevInicial && a.alteracao == b.alteracao && a.prevAtual == b.prevAtual &&
               a.acumulada == b.acumulada && a.saldo == b.saldo;
    };
    EXPECT_TRUE(mesmos(l[0], l[1]));
    EXPECT_TRUE(mesmos(l[0], l[4]));
    EXPECT_TRUE(mesmos(l[5], l[6]));
    EXPECT_TRUE(mesmos(l[10], l[11]));
    EXPECT_NEAR(l[0].acumulada, l[2].acumulada + l[3].acumulada, 0.005);
    EXPECT_NEAR(l[6].acumulada, l[7].acumulada + l[8].acumulada + l[9].acumulada, 0.005);
    EXPECT_NEAR(l[12].acumulada, l[6].acumulada + l[10].acumulada, 0.005);
    EXPECT_NEAR(l[12].saldo, l[6].saldo + l[10].saldo, 0.005);
    EXPECT_NEAR(l[13].prevAtual, s.saldoAnterior, 0.005);
    // Row 6 covers capital expenses only. The pension row enters the total in row 13 but is not
    // taken from the balance here.
    EXPECT_NEAR(l[13].acumulada, l[0].acumulada - l[5].acumulada, 0.005);
    EXPECT_NEAR(l[13].saldo, l[13].prevAtual + l[13].acumulada, 0.005);
    EXPECT_EQ(l[13].prevInicial, 0.0);

    // Other tests find a row by ORDEM minus one, which holds only while position and number agree.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(l[size_t(i)].ordem, i + 1);
}

// One state for each expense rule: SP for the resource links, GO for the bank accounts.
INSTANTIATE_TEST_SUITE_P(Estados, Anx11Linhas, ::testing::Values("SP", "GO"));

// Thousands: each figure divided and rounded to cents, the totals summed from
// the rounded rows, the balance from the rows as stored.
TEST(Anx11Unidade, ThousandsRoundEachFigureAndTotalTheRoundedRows)
{
    // The expected totals rely on the fields left unset being zero, for example rows 9 and 10
    // inside the 1.48 of row 13.
    SomasAnx11 s;
    s.prevInicial[0] = 1234567.891;
    s.prevInicial[1] = 1006;     // 1.006 -> 1.01
    s.realizada[0] = 2344.99;    // 2.34499 -> 2.34
    s.realizada[1] = 7655.01;    // 7.65501 -> 7.66
    s.executada[0] = 1500.50;
    s.executada[3] = -20.0;      // a reversal larger than the payments
    s.saldoAnterior = 150000;
    ParametrosAnx11 p = ParametrosAnx11::exercicio(kAno, QStringLiteral("GO"), 1000);
    const LinhasAnx11 l = TRREO_ANX11_REC_DES::Monta(s, p);
    EXPECT_DOUBLE_EQ(l[2].prevInicial, 1234.57);
    EXPECT_DOUBLE_EQ(l[3].prevInicial, 1.01);
    // This is the figure that tells the two methods apart: 1234.57 + 1.01 = 1235.58, while
    // rounding the sum 1235573.891 after dividing would give 1235.57.
    EXPECT_DOUBLE_EQ(l[0].prevInicial, 1235.58);
    EXPECT_DOUBLE_EQ(l[2].acumulada, 2.34);
    EXPECT_DOUBLE_EQ(l[3].acumulada, 7.66);
    EXPECT_DOUBLE_EQ(l[0].acumulada, 10.0);
    EXPECT_DOUBLE_EQ(l[7].acumulada, 1.5);
    EXPECT_DOUBLE_EQ(l[7].saldo, -1.5);
    EXPECT_DOUBLE_EQ(l[11].acumulada, -0.02);
    // The negative row keeps its sign and lowers the total: 1.50 - 0.02 = 1.48.
    EXPECT_DOUBLE_EQ(l[12].acumulada, 1.48);
    EXPECT_DOUBLE_EQ(l[13].prevAtual, 150.0);
    // The reversal of -0.02 is absent, since pension expenses stay out of this row. Adding the
    // opening 150 then gives 158.5.
    EXPECT_DOUBLE_EQ(l[13].acumulada, 10.0 - 1.5);
    EXPECT_DOUBLE_EQ(l[13].saldo, 158.5);

    // The table: fourteen rows whatever it held, in NATU, GRUPO, ORDEM order.
    TClientDataSet t;
    // Filled twice on purpose: a fill that appended to the old rows would leave 28.
    TRREO_ANX11_REC_DES::PreencheTabela(l, t);
    TRREO_ANX11_REC_DES::PreencheTabela(l, t);
    ASSERT_EQ(t.RecordCount(), 14);
    QStringList ordem;
    for (t.First(); !t.Eof(); t.Next())
        ordem << t.FieldByName(QStringLiteral("NATU"))->AsString() + t.FieldByName(QStringLiteral("ORDEM"))->AsString();
    // D10 coming after D9 shows that ORDEM sorts as a number; as text, D10 would come before D6.
    EXPECT_EQ(ordem.join(QLatin1Char(' ')), QStringLiteral("C1 C2 C3 C4 C5 D6 D7 D8 D9 D10 D11 D12 D13 S14"));
}

TEST(Anx11Arquivo, RecordsCarryTheirFieldsAtTheirPlaces)
{
    const QDate fim(kAno, 12, 31);
    // The fixed part is 21 characters: "14", three for the kind, ten for the name padded with a
    // blank, six for year and month. Each value then takes 16, a sign and 15 digits, so two values
    // make 21 + 32 = 53.
    const QString rec = RegistroAN14(QStringLiteral("Rec"), QStringLiteral("Al-Moveis"), fim, {1234.5, -20});
    EXPECT_EQ(rec, QStringLiteral("14RecAl-Moveis 201412") + FormataValorSinal(1234.5) + FormataValorSinal(-20));
    EXPECT_EQ(rec.size(), 53);
    // A name longer than ten characters is cut, here to "InversoesF", so the date keeps its place.
    const QString des = RegistroAN14(QStringLiteral("Des"), QStringLiteral("InversoesFinanceiras"), fim, {0, 0, 1000.10, 1000.10});
    EXPECT_EQ(des.size(), 21 + 64);
    EXPECT_EQ(des.left(21), QStringLiteral("14DesInversoesF201412"));
    // The last argument goes between the date and the first value, which moves the values of this
    // record one place to the right.
    const QString con = RegistroAN14(QStringLiteral("Con"), QStringLiteral("Exe-Anteri"), fim, {0, 0}, QStringLiteral(" "));
    EXPECT_EQ(con, QStringLiteral("14ConExe-Anteri201412 +000000000000000+000000000000000"));
}

// ---------------------------------------------------------------- the print run

using ContextoTeste = testsupport::ContextoMarcasRreoTeste;
using Execucao = testsupport::ExecucaoRreo<TRREO11Impressao, ContextoTeste>;

using testsupport::dumpStoredTable;

struct CasoImpressao {
    // Serves as both the test's name and the golden file's suffix, so renaming a case means
    // renaming its file.
    const char *nome;
    const char *estado; // "" the demo's own (SP)
    // 1 prints in thousands, 0 in reais.
    int grunid;
};

class Anx11Impressao : public ::testing::TestWithParam<CasoImpressao> {};

// SP in reais and another state in thousands: the stored table follows the
// printed unit, the import file stays in reais; a second print in the same
// form starts from an empty table.
TEST_P(Anx11Impressao, StoredTableImportFilePdfAndSigapCopy)
{
    const CasoImpressao caso = GetParam();
    auto c = conecta();
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    x.ctx.estado = QString::fromLatin1(caso.estado);
    TRREO11Impressao &run = x.abre();
    run.c.combomes = 0;
    run.c.grunid = caso.grunid;
    ASSERT_TRUE(x.imprime());
    ASSERT_TRUE(x.imprime());
    EXPECT_EQ(x.ui.visualizacoes, 2);
    EXPECT_TRUE(x.ctx.marcas[11]);
    EXPECT_EQ(run.ultimoPeriodo()->dataInicial(), QDate(kAno, 1, 1));
    EXPECT_EQ(run.ultimoPeriodo()->dataFinal(), QDate(kAno, 12, 31));

    // The stored table: the engine's rows in the printed unit, fourteen of them.
    const double div = caso.grunid == 1 ? 1000.0 : 1.0;
    TClientDataSet t;
    ASSERT_TRUE(x.store.load(kAnx11, t));
    ASSERT_EQ(t.RecordCount(), 14);
    const bool sp = x.ctx.estado.isEmpty();
    // Calculated without a unit, so these rows are in reais for both cases. They are divided to
    // check the table and used as they are to check the import file.
    const LinhasAnx11 reais = TRREO_ANX11_REC_DES::Calcula(*c, ParametrosAnx11::exercicio(kAno, sp ? QStringLiteral("SP") : x.ctx.estado));
    for (t.First(); !t.Eof(); t.Next()) {
        const int ordem = t.FieldByName(QStringLiteral("ORDEM"))->AsInteger();
        const LinhaAnx11 &r = reais[size_t(ordem - 1)];
        // In thousands each row is rounded to cents before it is added. Row 13 sums four such
        // rows, so it may stray by 4 x 0.005 = 0.02 from the exact figure.
        EXPECT_NEAR(t.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat(), r.acumulada / div, div > 1 ? 0.02 : 0.005) << ordem;
        EXPECT_NEAR(t.FieldByName(QStringLiteral("PREV_ATUAL"))->AsFloat(), r.prevAtual / div, div > 1 ? 0.02 : 0.005) << ordem;
    }
    // The dump carries the table's name, which has to be swapped before comparing. Here the SIGAP
    // copy follows the printed unit, while in annex X it stays in reais.
    EXPECT_EQ(dumpStoredTable(x.store, kAnx11Sigap), dumpStoredTable(x.store, kAnx11).replace(kAnx11, kAnx11Sigap));
    // The workbook row table, made again empty.
    TClientDataSet ma;
    ASSERT_TRUE(x.store.load(kAnx11MA, ma));
    EXPECT_EQ(ma.RecordCount(), 0);
    EXPECT_EQ(ma.FieldCount(), 5);

    // The import file in reais: header, two Rec, four Des, the Con line.
    const QString arquivo = arquivoSemMomento(run.ultimoArquivoTexto());
    EXPECT_TRUE(run.ultimoArquivoTexto().endsWith(QStringLiteral("AN14-560.TXT")));
    const QStringList linhas = arquivo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 8);
    // Values start at position 21 and every 16 after it: 21, 37, 53, 69.
    EXPECT_EQ(linhas[1].mid(21, 16), FormataValorSinal(reais[2].prevInicial));
    EXPECT_EQ(linhas[1].mid(37, 16), FormataValorSinal(reais[2].acumulada));
    EXPECT_EQ(linhas[6].left(15), QStringLiteral("14DesCorrenRPPS"));
    EXPECT_EQ(linhas[6].mid(53, 16), FormataValorSinal(reais[11].acumulada));
    EXPECT_EQ(linhas[6].mid(69, 16), FormataValorSinal(reais[11].acumulada));
    EXPECT_TRUE(linhas[7].startsWith(QStringLiteral("14ConExe-Anteri201412 +")));

    const QString dump = dumpStoredTable(x.store, kAnx11) + QStringLiteral("# AN14-560.TXT\n") + arquivo;
    EXPECT_TRUE(testsupport::matchesGolden(
        dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo11/golden/RREO11_%1.txt").arg(QString::fromLatin1(caso.nome))));

    // The PDF of the whole year and its portal offer.
    EXPECT_TRUE(run.ultimoPdf().endsWith(QStringLiteral("STN_RREO_ANX111.PDF"))) << run.ultimoPdf().toStdString();
    // Must stop the test when empty, because back() on an empty container is undefined.
    ASSERT_FALSE(x.ctx.publicacoes.empty());
    EXPECT_EQ(x.ctx.publicacoes.back().codigoRel, QStringLiteral("RREO_ANX11"));
    EXPECT_EQ(x.ctx.publicacoes.back().periodo, QStringLiteral("1 - Janeiro - Dezembro"));
    const QString pdf = textoPdf(run.ultimoPdf());
    for (const char *texto : {"RECEITA DE ALIENAÇÃO DE ATIVOS E APLICAÇÕES DE RECURSOS",
                              "2014 - Janeiro - Dezembro", "APLICAÇÃO DOS RECURSOS DA ALIENAÇÃO DE ATIVOS",
                              "Regime Próprio dos Servidores Públicos", "SALDO FINANCEIRO A APLICAR", "PREVISÃO", "DOTAÇÃO",
                              "EXERCÍCIO", "A EXECUTAR", "(j)=(h+i)", "(i)=(b-e)", "Despesas liquidadas"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_TRUE(pdf.contains(caso.grunid == 1 ? QStringLiteral("R$ Milhares") : QStringLiteral("R$ 1")));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const double saldo = reais[13].saldo / div;
    // The report shows thousands without decimals and reais with two, in Brazilian notation.
    const QString valor = caso.grunid == 1 ? br.toString(std::round(saldo), 'f', 0) : br.toString(saldo, 'f', 2);
    EXPECT_TRUE(pdf.contains(valor)) << valor.toStdString() << "\n" << pdf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, Anx11Impressao,
                         ::testing::Values(CasoImpressao{"SP_R1", "", 0}, CasoImpressao{"GO_MIL", "GO", 1}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(Anx11Impressao, MaranhaoSheet13CellsAndThePeriodLabel)
{
    auto c = conecta();
    testsupport::ExecucaoPlanilhaRreo<TRREO11Impressao, ContextoTeste> x(*c);
    ASSERT_TRUE(x.planilhaCriada);
    x.ctx.sigap = false;
    TRREO11Impressao &run = x.abre();
    run.c.combomes = 0;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.textos();
    EXPECT_EQ(x.ui.p.folha, 13);
    // With sigap off the copy must not be made, even though the print succeeds.
    EXPECT_FALSE(x.store.exists(kAnx11Sigap));

    const LinhasAnx11 &l = run.linhas;
    auto celula = [&](const char *n) { return x.celula(n); };
    // Sheet rows 13 and 14 take annex rows 3 and 4; 23 to 25 take 8 to 10; 28 takes 12 and 32
    // takes 14. Columns B, C and D hold prevAtual, acumulada and saldo. The values are compared
    // exactly, as nothing should round them on the way.
    EXPECT_EQ(celula("B13").toDouble(), l[2].prevAtual);
    EXPECT_EQ(celula("C14").toDouble(), l[3].acumulada);
    EXPECT_EQ(celula("B23").toDouble(), l[7].prevAtual);
    // The total rows of the sheet receive nothing, and the exact count of cells below enforces it.
    EXPECT_EQ(celula("C24").toDouble(), l[8].acumulada);
    EXPECT_EQ(celula("D25").toDouble(), l[9].saldo);
    EXPECT_EQ(celula("C28").toDouble(), l[11].acumulada);
    EXPECT_EQ(celula("B32").toDouble(), l[13].prevAtual);
    EXPECT_GT(celula("C24").toDouble(), 0.0);
    EXPECT_FALSE(celula("C32").isValid());
    EXPECT_EQ(celula("A3").toString(), run.cabecalho().clnt1);
    EXPECT_EQ(celula("A7").toString(), QStringLiteral("2014 - Janeiro - Dezembro"));
    EXPECT_EQ(celula("A33").toString(), run.cabecalho().fonteRel);
    // A3, A7, A33; B/C of 13 and 14; B/C/D of 23, 24, 25 and 28; B32.
    EXPECT_EQ(x.ui.p.celulas.size(), 3u + 4u + 12u + 1u);
}

TEST(Anx11Impressao, PiauiLayoutAndTceMsBox)
{
    auto c = conecta();
    Execucao x(*c);
    // The state is set before the form opens, because the options checked next depend on it.
    x.ctx.estado = QStringLiteral("PI");
    x.ctx.sigap = false;
    TRREO11Impressao &run = x.abre();
    ASSERT_TRUE(run.c.rgVisivel);
    EXPECT_EQ(run.c.rgItens, (QStringList{QStringLiteral("ANEXO 11 STN"), QStringLiteral("ANEXO 34 TCE-PI")}));
    EXPECT_FALSE(run.c.ckmsVisivel);
    // Index 1 is the second item, the TCE-PI layout; index 0 would print the STN one.
    run.c.rg = 1;
    run.c.combomes = 0;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.erros();
    ASSERT_TRUE(x.ui.ultimoDocumento);
    const QString texto = x.ui.ultimoDocumento->pageTexts(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("ANEXO XXXIV")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Referência:  Janeiro - Dezembro/2014")));

    x.ctx.estado = QStringLiteral("MS");
    // A new form on the same context, taken through FormCreate and FormShow so that its options
    // are set for the new state. The open Piauí form is not reused.
    TRREO11Impressao ms(x.ctx, x.ui);
    ms.FormCreate();
    ms.FormShow();
    EXPECT_TRUE(ms.c.ckmsVisivel);
    EXPECT_FALSE(ms.c.rgVisivel);
    ms.c.ckms = false;
    ms.c.combomes = 0;
    ASSERT_TRUE(ms.BtnImprimirClick());
    // The print succeeded, yet mark 11 is down when the box is unticked; the run in
    // StoredTableImportFilePdfAndSigapCopy leaves it up.
    EXPECT_FALSE(x.ctx.marcas.at(11));
}

TEST(Anx11Impressao, NoPeriodChosenComputesNothing)
{
    auto c = conecta();
    Execucao x(*c);
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    TRREO11Impressao &run = x.abre();
    EXPECT_EQ(run.itensPeriodo(), QStringList{QStringLiteral("1 - Janeiro - Dezembro")});
    // Minus one is a combo box with nothing selected; index 0 would be the whole year, the single
    // item offered.
    run.c.combomes = -1;
    EXPECT_FALSE(run.BtnImprimirClick());
    EXPECT_EQ(mensagens->texts(), QStringList{kEspecifiqueBimestre});
    EXPECT_FALSE(x.store.exists(kAnx11));
    // A normal run stores this table even when it has no rows, so its absence shows that the print
    // stopped before making any table.
    EXPECT_FALSE(x.store.exists(kAnx11MA));
    EXPECT_EQ(x.ui.visualizacoes, 0);
}

TEST(Anx11Catalogo, HeadlessToolPrintsAnnexXI)
{
    testsupport::DemoInstallation inst;
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("rreo11"), QStringLiteral("RREO11"), QStringLiteral("1"),
        {QStringLiteral("STN_RREO_ANX111.PDF"), QStringLiteral("Tabela: RREO_ANEXO11.XML")});
}

} // namespace
