// RREO annex II on the demo databases: the engine's lines against sums
// computed in SQL from the expense-level procedure, the heading and total
// lines by their formulas, one read whatever the number of lines; the whole
// print run of bimesters 1 and 6 against golden dumps of the stored table and
// of AN02-560.TXT, with the PDF's text and the SIGAP copy; the workbook cells;
// the import records' layout; the reserve-commitment option handed to
// DESPESA_NIVEL for the session, with CADCLI left as it was.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo02/RREO02Impressao.h"
#include "rreo/anexo02/RREO_ANX2_DESPESA.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/RegistroAnexos.h"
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

namespace {

using testsupport::arquivoSemMomento;
using testsupport::textoPdf;
using testsupport::umTexto;

using testsupport::kAno;

// On the process's demo database, or, for a test that changes data, on a
// copy of its own in `copia`, so the other tests of the process see the demo
// as made.
std::unique_ptr<TSQLConnection> conecta(QTemporaryDir *copia = nullptr) { return testsupport::conectaDemo(kAno, copia); }

// Rounds to cents, halves away from zero, to match an amount computed in doubles with the text of
// the import file.
double r2(double v) { return std::round(v * 100.0) / 100.0; }

// Takes the bimester as 1 to 6, while the item list counts from zero: bimester 1 is item 0. The
// period's dates come ready for SQL and are spliced into statements as they are. The
// reserve-commitment option stays empty unless the caller gives one.
TAnx2Parametros parametros(int bimestre, const QString &rd = QString())
{
    const PeriodoBimestre p = PeriodoBimestre::de(ItensBimestre().at(bimestre - 1), kAno);
    TAnx2Parametros par;
    par.ANX2_DataInicial = p.sqlDataInicial();
    par.ANX2_DataFinal = p.sqlDataFinal();
    par.ANX2_OpcaoRD = rd;
    return par;
}

// Sums per (section, function, subfunction) straight from the procedure's
// rows, one statement per group kind, the conditions of the line rules.
struct Soma {
    // The order of these fields is that of the sums in the SELECT of somasSql, which fills them by
    // position; changing one without the other would mix up the columns.
    double dotac = 0, altdo = 0, empmes = 0, empatual = 0, liqmes = 0, liqatual = 0;
};
// Gives the expected amounts without going through the engine's own grouping. The key is the
// line's grupo (1 or 3), the function and the subfunction, with -1 as subfunction for the sum of a
// whole function. A combination without accounts has no entry.
std::map<std::tuple<int, int, int>, Soma> somasSql(TSQLConnection &c, const TAnx2Parametros &p)
{
    std::map<std::tuple<int, int, int>, Soma> r;
    // The two conditions cannot both hold for one account. Modality 91 goes to group 3 whatever
    // its EXTRA flag, and an account with another modality must also have EXTRA = 'N' to count in
    // group 1.
    for (const auto &[tipo, cond] : {std::pair{1, QStringLiteral("D.MODALIDADE <> '91' AND D.EXTRA = 'N'")},
                                     std::pair{3, QStringLiteral("D.MODALIDADE = '91'")}}) {
        for (bool porSub : {false, true}) {
            TSQLQuery q;
            q.SetSQLConnection(&c);
            // The constant -1 puts the rows of a function into one group. The casts turn codes
            // kept as text into numbers, so '04' is found as 4.
            const QString sub = porSub ? QStringLiteral("CAST(D.SUBFUNCAO AS INTEGER)") : QStringLiteral("-1");
            // The inner joins leave out accounts whose function or subfunction is not in its
            // table.
            q.SQL.SetText(QStringLiteral("SELECT CAST(D.FUNCAO AS INTEGER), %1, SUM(N.DOTAC), SUM(N.ALTDO), SUM(N.EMPMES),"
                                         " SUM(N.EMPATUAL), SUM(N.LIQMES), SUM(N.LIQATUAL)"
                                         " FROM DESPESA_NIVEL(%2, %3) N JOIN DESDIS D ON D.FICHA = N.FICHA"
                                         " JOIN TABFUNCAO A ON A.FUNCAO = D.FUNCAO JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = D.SUBFUNCAO"
                                         " WHERE %4 GROUP BY 1, 2")
                              .arg(sub, p.ANX2_DataInicial, p.ANX2_DataFinal, cond));
            q.Open();
            for (; !q.Eof(); q.Next()) {
                Soma s{q.Fields()[2]->AsFloat(), q.Fields()[3]->AsFloat(), q.Fields()[4]->AsFloat(),
                       q.Fields()[5]->AsFloat(), q.Fields()[6]->AsFloat(), q.Fields()[7]->AsFloat()};
                r[{tipo, q.Fields()[0]->AsInteger(), q.Fields()[1]->AsInteger()}] = s;
            }
            q.Close();
        }
    }
    return r;
}

// The parameter is the bimester, 1 to 6. The plain tests further down share the suite name but not
// this fixture; the instantiation's prefix keeps the two suites apart.
class Anx2Engine : public ::testing::TestWithParam<int> {};

// Walks the lines once in their order. Function and subfunction lines are compared with the SQL
// sums as they come, subfunctions are added up against the function line above them, and function
// lines are added up per section for the heading checks at the end.
TEST_P(Anx2Engine, LinesMatchSqlSumsAndTotalsFollowTheirFormulas)
{
    const int b = GetParam();
    auto c = conecta();
    const TAnx2Parametros p = parametros(b, QStringLiteral("F"));
    Anx2Estatisticas est;
    const std::vector<LinhaAnx2> linhas = TRREO_ANX2_DESPESA::Calcula(*c, p, &est);
    // Setting the session's option, the one read, clearing the option.
    EXPECT_EQ(est.consultas, 3);
    const auto somas = somasSql(*c, p);
    // Two section headings and the total are the least there can be. This check is fatal because
    // front() and back() below need a list that is not empty.
    ASSERT_GE(linhas.size(), 3u);
    EXPECT_EQ(linhas.front().grupo, 0);
    EXPECT_EQ(linhas.back().grupo, 4);

    const bool dezembro = b == 6;
    int funcoes = 0, subfuncoes = 0;
    // Indexed directly by grupo, so the places of 1 and 3 are used and the others stay at zero.
    double sec[5][3] = {}; // per grupo: dotac, empatual, liqatual of function lines
    // Points into linhas, which is const and does not move while the loop runs.
    const LinhaAnx2 *funcao = nullptr;
    double subSoma[3] = {};
    // Ends the function being added up: its subfunctions must make up its initial appropriation,
    // its commitments and its liquidations. With no function open it just clears the sums.
    auto fechaFuncao = [&] {
        if (funcao) {
            EXPECT_NEAR(subSoma[0], funcao->dotInicial, 0.005) << funcao->nome.toStdString();
            EXPECT_NEAR(subSoma[1], funcao->dempAcum, 0.005) << funcao->nome.toStdString();
            EXPECT_NEAR(subSoma[2], funcao->dliqAcum, 0.005) << funcao->nome.toStdString();
        }
        subSoma[0] = subSoma[1] = subSoma[2] = 0;
    };
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaAnx2 &l = linhas[i];
        EXPECT_EQ(l.ordem, int(i) + 1);
        if (l.grupo != 1 && l.grupo != 3) {
            fechaFuncao();
            funcao = nullptr;
            continue;
        }
        const bool sub = l.linhaSubfuncao();
        // A function line looks up its sum under -1, a subfunction line under its own code.
        // Without a match there is nothing to compare, so the test stops and names the line.
        const auto it = somas.find({l.grupo, l.funcao, sub ? l.codigo : -1});
        ASSERT_NE(it, somas.end()) << l.nome.toStdString();
        const Soma &s = it->second;
        SCOPED_TRACE(l.nome.toStdString());
        EXPECT_NEAR(l.dotInicial, s.dotac, 0.005);
        EXPECT_NEAR(l.credAdd, s.altdo, 0.005);
        EXPECT_NEAR(l.dotAtual, s.dotac + s.altdo, 0.005);
        EXPECT_NEAR(l.dempPer, s.empmes, 0.005);
        EXPECT_NEAR(l.dempAcum, s.empatual, 0.005);
        EXPECT_NEAR(l.dliqPer, s.liqmes, 0.005);
        EXPECT_NEAR(l.dliqAcum, s.liqatual, 0.005);
        // In December what is committed but not liquidated is added to the liquidated amount
        // before the balance is taken. With 150 appropriated, 100 committed and 70 liquidated, 30
        // is added and the balance is 150 - (70 + 30) = 50; in bimester 1 nothing is added and it
        // is 150 - 70 = 80.
        const double nproc = dezembro ? s.empatual - s.liqatual : 0.0;
        EXPECT_NEAR(l.rpNaoProcessado, nproc, 0.005);
        EXPECT_NEAR(l.saldo, s.dotac + s.altdo - (s.liqatual + nproc), 0.005);
        // Each commitment counted once in the committed columns.
        EXPECT_NEAR(l.saldoEmp, s.dotac + s.altdo - s.empatual, 0.005);
        // Without an appropriation there is no ratio to compare, so the percentage is checked for
        // positive amounts alone.
        if (l.dotAtual > 0 && l.dempAcum > 0) {
            EXPECT_NEAR(l.dempPerc, s.empatual / (s.dotac + s.altdo) * 100, 1e-6);
        }
        if (sub) {
            ++subfuncoes;
            EXPECT_EQ(l.linhaMA.value_or(-1), l.grupo == 1 ? 0 : -1);
            EXPECT_EQ(l.sigap, QStringLiteral("0000000000000000"));
            subSoma[0] += l.dotInicial;
            subSoma[1] += l.dempAcum;
            subSoma[2] += l.dliqAcum;
        } else {
            // The previous function has to be closed before the pointer moves, or its subfunctions
            // would be compared with the new line.
            fechaFuncao();
            funcao = &l;
            ++funcoes;
            sec[l.grupo][0] += l.dotInicial;
            sec[l.grupo][1] += l.dempAcum;
            sec[l.grupo][2] += l.dliqAcum;
            if (l.grupo == 1) {
                EXPECT_EQ(l.linhaMA.value_or(-1), TRREO_ANX2_DESPESA::LinhaPlanilha(l.funcao));
                EXPECT_EQ(l.sigap, TRREO_ANX2_DESPESA::ContaSigapFuncao(l.funcao));
            } else {
                EXPECT_FALSE(l.linhaMA.has_value());
            }
        }
    }
    // The total line has normally closed the last function already, and then this call compares
    // nothing; it matters when the list does not end in a heading.
    fechaFuncao();
    EXPECT_GT(funcoes, 0);
    // At least as many subfunctions as functions, as a function line comes with one subfunction or
    // more.
    EXPECT_GT(subfuncoes, funcoes - 1);

    // Headings: sums of their function lines; total = I + II.
    const LinhaAnx2 *h[5] = {};
    for (const LinhaAnx2 &l : linhas)
        if (l.grupo == 0 || l.grupo == 2 || l.grupo == 4)
            h[l.grupo] = &l;
    ASSERT_TRUE(h[0] && h[2] && h[4]);
    // Heading 0 adds up the lines of group 1, and heading 2 those of group 3.
    for (int g : {0, 2}) {
        EXPECT_NEAR(h[g]->dotInicial, sec[g + 1][0], 0.005);
        EXPECT_NEAR(h[g]->dempAcum, sec[g + 1][1], 0.005);
        EXPECT_NEAR(h[g]->dliqAcum, sec[g + 1][2], 0.005);
    }
    EXPECT_NEAR(h[4]->dotAtual, h[0]->dotAtual + h[2]->dotAtual, 0.005);
    EXPECT_NEAR(h[4]->dempAcum, h[0]->dempAcum + h[2]->dempAcum, 0.005);
    EXPECT_NEAR(h[4]->dliqAcum, h[0]->dliqAcum + h[2]->dliqAcum, 0.005);
    EXPECT_EQ(h[0]->sigap, QStringLiteral("0102010100000000"));
    EXPECT_EQ(h[2]->sigap, QStringLiteral("0102010200000000"));
    EXPECT_EQ(h[2]->linhaMA.value_or(-1), 75);
    EXPECT_EQ(h[4]->sigap, QStringLiteral("0102010300000000"));
    // The section's share of its own total is 100 %.
    if (h[0]->dempAcum > 0) {
        EXPECT_NEAR(h[0]->dempTperc, 100.0, 1e-9);
    }
}

// Bimester 1 runs the lines without a year-end amount, bimester 6 the December rule.
INSTANTIATE_TEST_SUITE_P(Bimestres, Anx2Engine, ::testing::Values(1, 6));

TEST(Anx2Engine, NoExpenseOfEitherSectionLeavesTheThreeHeadingRowsAtZero)
{
    // The update below touches the whole of DESDIS, so the test works on a copy and leaves the
    // shared demo as it was.
    QTemporaryDir copia;
    auto c = conecta(&copia);
    // Every account outside both sections: no modality 91, and extra-budget.
    c->ExecuteDirect(QStringLiteral("UPDATE DESDIS SET MODALIDADE = '90', EXTRA = 'S'"));
    const std::vector<LinhaAnx2> linhas = TRREO_ANX2_DESPESA::Calcula(*c, parametros(3), nullptr);
    ASSERT_EQ(linhas.size(), 3u);
    const char *sigap[] = {"0102010100000000", "0102010200000000", "0102010300000000"};
    for (size_t i = 0; i < 3; ++i) {
        // The three rows are groups 0, 2 and 4, in that order.
        EXPECT_EQ(linhas[i].grupo, int(2 * i));
        EXPECT_EQ(linhas[i].sigap, QLatin1String(sigap[i]));
        EXPECT_EQ(linhas[i].dotAtual, 0.0);
        // With no total to divide by, the percentages must come out as zero and not as an invalid
        // number.
        EXPECT_EQ(linhas[i].dempPerc, 0.0);
        EXPECT_EQ(linhas[i].dliqTperc, 0.0);
    }
}

TEST(Anx2Engine, WorkbookRowsAndSigapAccountsOfTheFunctions)
{
    // The rows do not follow the codes by a fixed step: 1 gives 15, 4 gives 21 and 99 gives 71. A
    // code without a row, such as 29 or 0, gives 0.
    const std::pair<int, int> casos[] = {{1, 15}, {4, 21}, {21, 55}, {22, 56}, {23, 59}, {28, 69}, {99, 71}, {29, 0}, {0, 0}};
    for (const auto &[f, linha] : casos)
        EXPECT_EQ(TRREO_ANX2_DESPESA::LinhaPlanilha(f), linha) << f;
    // The account is the section's prefix 01020101, two digits for the function and six zeros:
    // function 4 gives 04. Function 99 is the exception, with 29 in place of its own code.
    EXPECT_EQ(TRREO_ANX2_DESPESA::ContaSigapFuncao(4), QStringLiteral("0102010104000000"));
    EXPECT_EQ(TRREO_ANX2_DESPESA::ContaSigapFuncao(99), QStringLiteral("0102010129000000"));
}

TEST(Anx2Engine, DividedTableRoundsMoneyAndKeepsPercentages)
{
    LinhaAnx2 l;
    l.grupo = 0;
    l.ordem = 1;
    l.linhaMA = 0;
    l.nome = kTituloSecaoI;
    l.dotInicial = 1234567.89;
    l.dempPerc = 33.3333;
    TClientDataSet t;
    TRREO_ANX2_DESPESA::PreencheTabela({l}, 1000, t);
    t.First();
    // 1234567.89 over 1000 is 1234.56789, stored as 1234.57. The percentage is rounded to two
    // places but not divided: 33.3333 becomes 33.33.
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("DOT_INICIAL"))->AsFloat(), 1234.57);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("DEMP_PERC"))->AsFloat(), 33.33);
    EXPECT_EQ(t.FieldByName(QStringLiteral("FUNCAO"))->AsString(), QStringLiteral("0"));
}

// ---------------------------------------------------------------- session option

TEST(Anx2DespesaNivel, SessionOptionDecidesReserveCommitmentsAndCadcliStaysUntouched)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    // Starts from a known setting, so that the first reading below leaves reserves out.
    c->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET RD_DESPESANIVEL = 'F'"));
    // A reserve commitment on a known account, within January.
    const QString ficha = umTexto(*c, QStringLiteral("SELECT FIRST 1 FICHA FROM DESDIS WHERE BALCO IS NULL OR BALCO NOT LIKE '3211%' ORDER BY FICHA"));
    c->ExecuteDirect(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, TPEM, VADEM, DATAE) VALUES "
                                    "((SELECT MAX(PKEMP) + 1 FROM DESPES), %1, 'RD', 777, '10.01.2014')")
                         .arg(ficha));
    // The same statement is read before, during and after the session option, so a difference
    // comes from the option alone.
    const QString sql = QStringLiteral("SELECT EMPATUAL FROM DESPESA_NIVEL('01.01.2014', '31.01.2014') WHERE FICHA = %1").arg(ficha);
    const double sem = umTexto(*c, sql).toDouble();

    // The three statements share one transaction on one connection. A USER_SESSION variable
    // belongs to the connection and outlives the commit, so it has to be cleared explicitly.
    TDBXTransaction *t = c->BeginTransaction();
    // RDB$SET_CONTEXT is a function that returns a value, so it is called from a block that takes
    // the result into a variable.
    c->ExecuteDirect(QStringLiteral("EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN "
                                    "X = RDB$SET_CONTEXT('USER_SESSION', 'RD_DESPESANIVEL', 'T'); END"));
    const double com = umTexto(*c, sql).toDouble();
    // Setting the variable to NULL removes it, and the procedure goes back to the F in CADCLI.
    c->ExecuteDirect(QStringLiteral("EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN "
                                    "X = RDB$SET_CONTEXT('USER_SESSION', 'RD_DESPESANIVEL', NULL); END"));
    const double depois = umTexto(*c, sql).toDouble();
    c->CommitFreeAndNil(t);
    EXPECT_NEAR(com - sem, 777.0, 0.001);
    EXPECT_NEAR(depois, sem, 0.001);

    // The engine with the module's option "T" counts it; CADCLI keeps "F".
    TAnx2Parametros p = parametros(1, QStringLiteral("T"));
    const auto comRD = TRREO_ANX2_DESPESA::Calcula(*c, p, nullptr);
    p.ANX2_OpcaoRD = QStringLiteral("F");
    const auto semRD = TRREO_ANX2_DESPESA::Calcula(*c, p, nullptr);
    // The last line is the grand total, so this compares both sections together.
    const auto total = [](const std::vector<LinhaAnx2> &v) { return v.back().dempAcum; };
    // The difference is every reserve commitment of January, the new one included.
    const double reservas = umTexto(*c, QStringLiteral(
        "SELECT SUM(E.VADEM) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
        " JOIN TABFUNCAO A ON A.FUNCAO = D.FUNCAO JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = D.SUBFUNCAO"
        " WHERE E.DATAE <= '31.01.2014' AND (D.BALCO IS NULL OR D.BALCO NOT LIKE '3211%')"
        " AND ((D.MODALIDADE = '91') OR (D.MODALIDADE <> '91' AND D.EXTRA = 'N'))"
        " AND (E.TPEM = 'RD' OR EXISTS (SELECT 1 FROM DESPES Y WHERE Y.PKEMP = E.PKEMPA AND Y.TPEM = 'RD'))")).toDouble();
    EXPECT_GE(reservas, 777.0);
    EXPECT_NEAR(total(comRD) - total(semRD), reservas, 0.001);
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT RD_DESPESANIVEL FROM CADCLI")), QStringLiteral("F"));
    // Nothing stays set on the session after the engine's read.
    EXPECT_NEAR(umTexto(*c, sql).toDouble(), sem, 0.001);
}

// ---------------------------------------------------------------- import records

TEST(Anx2Arquivo, RecordLayoutOfDesDioAndClosing)
{
    const QString des = RegistroAN02(QStringLiteral("Des"), QStringLiteral("4"), QStringLiteral("122"), 2014, 2, 100.5, -2, 3, 4);
    // Ten characters of type and codes, six of year and month, four amounts of 16 and 47 blanks:
    // 10 + 6 + 64 + 47 = 127.
    ASSERT_EQ(des.size(), 127);
    EXPECT_EQ(des.left(10), QStringLiteral("02Des04122"));
    EXPECT_EQ(des.mid(10, 6), QStringLiteral("201402"));
    EXPECT_EQ(des.mid(16, 16), FormataValorSinal(100.5));
    EXPECT_EQ(des.mid(32, 16), FormataValorSinal(-2));
    EXPECT_EQ(des.right(47), QString(47, QLatin1Char(' ')));
    const QString dio = RegistroAN02(QStringLiteral("Dio"), QStringLiteral("4"), QStringLiteral("122"), 2014, 2, 0, 0, 0, 0);
    // The two record types pad the function differently: 4 is zero-filled to 04 in a Des record,
    // but followed by a blank in a Dio record.
    EXPECT_EQ(dio.left(10), QStringLiteral("02Dio4 122"));
    // The subfunction is zero-filled to three digits, so 61 becomes 061.
    EXPECT_EQ(RegistroAN02(QStringLiteral("Des"), QStringLiteral("12"), QStringLiteral("61"), 2014, 12, 0, 0, 0, 0).left(10),
              QStringLiteral("02Des12061"));
    const QString fim = FechamentoAN02(2014, 12);
    EXPECT_EQ(fim.left(26), QStringLiteral("02ConSUPERAVIT      201412"));
    // The closing record has the same 16-character amounts, three of them after the 26 characters
    // of its head, and no trailing blanks: 74 in all.
    EXPECT_EQ(fim.size(), 26 + 3 * 16);
}

// ---------------------------------------------------------------- the print run

using Execucao = testsupport::ExecucaoRreo<TRREO02Impressao>;

// The parameter is the bimester. As with the engine, the plain tests of the same name do not use
// this fixture.
class Anx2Impressao : public ::testing::TestWithParam<int> {};

// Prints once and then follows the result through its outputs: the stored table, its SIGAP copy,
// the import file, the golden dump and the PDF. The setting in CADCLI is read before and after,
// since the reserve option must reach the procedure through the session and not through that
// table.
TEST_P(Anx2Impressao, StoredTableImportFilePdfAndSigapCopy)
{
    const int b = GetParam();
    auto c = conecta();
    const QString cadcliAntes = umTexto(*c, QStringLiteral("SELECT RD_DESPESANIVEL FROM CADCLI"));
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    TRREO02Impressao &run = x.abre();
    // The month box counts from zero, so bimester 6 is item 5.
    run.c.combomes = b - 1;
    run.c.grunid = 1; // thousands on paper; the import file stays in reais
    ASSERT_TRUE(x.imprime());
    EXPECT_EQ(umTexto(*c, QStringLiteral("SELECT RD_DESPESANIVEL FROM CADCLI")), cadcliAntes);

    TClientDataSet t;
    ASSERT_TRUE(x.store.load(kAnx2Des, t));
    TClientDataSet sigap;
    ASSERT_TRUE(x.store.load(TAnnexRun::chaveSigap(b, kSufixoSigapAnx2), sigap));
    // Both tables are dumped under the same name, so a difference can come from their contents
    // alone.
    EXPECT_EQ(testsupport::dumpTable(sigap, kAnx2Des), testsupport::dumpTable(t, kAnx2Des));

    // The import file: reais, every section II line as a "Dio" record.
    const QString arquivo = arquivoSemMomento(run.ultimoArquivoTexto());
    // Counts function and subfunction lines of section II alike. The line break in the searched
    // text ties the match to the start of a record.
    int dio = 0;
    for (const LinhaAnx2 &l : run.linhasReais)
        dio += l.grupo == 3;
    EXPECT_EQ(arquivo.count(QStringLiteral("\n02Dio")), dio);
    for (const LinhaAnx2 &l : run.linhasReais)
        if (l.grupo == 1 && l.linhaSubfuncao()) {
            // One subfunction line is enough to show the unit: its amount in reais must appear in
            // the file although the paper is in thousands.
            EXPECT_TRUE(arquivo.contains(FormataValorSinal(r2(l.dempAcum)))) << l.nome.toStdString();
            break;
        }

    // The table and the import file go into one golden text per bimester, with a marker line
    // between them, so a change in either shows up in the same comparison.
    const QString dump = testsupport::dumpTable(t, kAnx2Des) + QStringLiteral("# AN02-560.TXT\n") + arquivo;
    EXPECT_TRUE(testsupport::matchesGolden(
        dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo02/golden/RREO02_BIM%1.txt").arg(b)));

    // The PDF: headings, a function line and the total with its amount.
    ASSERT_FALSE(run.ultimoPdf().isEmpty());
    const QString pdf = textoPdf(run.ultimoPdf());
    EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO DA EXECUÇÃO DAS DESPESAS POR FUNÇÃO E SUBFUNÇÃO")));
    EXPECT_TRUE(pdf.contains(kTituloSecaoI));
    EXPECT_TRUE(pdf.contains(QStringLiteral("TOTAL (III)=(I+II)")));
    // The last row is the total. The table is already in thousands, so the amount is not divided
    // again, just rounded to a whole number and written with Brazilian separators: 1234.57 becomes
    // 1.235.
    t.Last();
    const double total = t.FieldByName(QStringLiteral("DOT_ATUAL"))->AsFloat();
    const QString totalTexto = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(std::round(total), 'f', 0);
    EXPECT_TRUE(pdf.contains(totalTexto)) << totalTexto.toStdString();
}

// A bimester added here needs its own golden file, as RREO02_BIM1.txt and RREO02_BIM6.txt are for
// these two.
INSTANTIATE_TEST_SUITE_P(Bimestres, Anx2Impressao, ::testing::Values(1, 6));

// An entity of PI chooses the layout, as in the other annexes: the TCE-PI
// heading only with the second item chosen.
TEST(Anx2Impressao, TcePiHeadingFollowsTheLayoutChosen)
{
    auto c = conecta();
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    // The state has to be set before FormCreate, after which the layout choice must already be
    // visible with its two items.
    x.ctx.estado = QStringLiteral("PI");
    TRREO02Impressao &run = x.run;
    for (int item : {0, 1}) {
        run.FormCreate();
        ASSERT_TRUE(run.c.rgVisivel);
        EXPECT_EQ(run.c.rgItens, (QStringList{QStringLiteral("ANEXO 2 STN"), QStringLiteral("ANEXO 26 TCE-PI")}));
        EXPECT_EQ(run.c.rg, 0);
        run.FormShow();
        run.c.combomes = 1;
        // Chosen after FormCreate and FormShow, so that preparing the form does not undo the
        // choice.
        run.c.rg = item;
        ASSERT_TRUE(run.BtnImprimirClick()) << x.erros();
        const QString pdf = textoPdf(run.ultimoPdf());
        EXPECT_EQ(pdf.contains(QStringLiteral("ANEXO XXVI")), item == 1) << item;
        // The common title must be there in both layouts; the TCE-PI heading comes on top of it.
        EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO DA EXECUÇÃO DAS DESPESAS POR FUNÇÃO"))) << item;
    }
}

TEST(Anx2Impressao, MaranhaoWorkbookSheet3AndMissingFunctionList)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    // A function without a workbook row, with one account of section I.
    c->ExecuteDirect(QStringLiteral("INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('30', 'FUNÇÃO NOVA')"));
    // The account is picked by the conditions of section I, so that function 30 really gets a line
    // there and not in section II or nowhere.
    c->ExecuteDirect(QStringLiteral("UPDATE DESDIS SET FUNCAO = '30' WHERE FICHA = (SELECT FIRST 1 FICHA FROM DESDIS"
                                    " WHERE MODALIDADE <> '91' AND EXTRA = 'N' AND (BALCO IS NULL OR BALCO NOT LIKE '3211%') ORDER BY FICHA)"));
    testsupport::ExecucaoPlanilhaRreo<TRREO02Impressao> x(*c);
    ASSERT_TRUE(x.planilhaCriada);
    // The export folder is made before the run, which writes its import file as well as the
    // workbook.
    ASSERT_TRUE(QDir().mkpath(x.raiz.path() + QStringLiteral("/exporta")));
    TRREO02Impressao &run = x.abre();
    run.c.combomes = 0;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.textos();
    EXPECT_EQ(x.ui.p.folha, 3);
    // Row 75 is the one the engine gives to the heading of section II.
    EXPECT_TRUE(x.ui.p.celulas.count(QStringLiteral("C75")));
    EXPECT_TRUE(x.ui.p.celulas.count(QStringLiteral("A77")));
    // The comparison is with the whole list, so a known function that lost its row would fail here
    // too.
    EXPECT_EQ(run.linhasSemPlanilha, QStringList{QStringLiteral("30 - FUNÇÃO NOVA")});
    bool avisou = false;
    // Looks for the message by its opening text, wherever it comes among the others.
    for (const QString &m : x.mensagens->texts())
        avisou = avisou || m.startsWith(kSoliciteInclusaoLinha);
    EXPECT_TRUE(avisou);
    // Its section I line still goes to the import file as a "Des" record.
    EXPECT_TRUE(arquivoSemMomento(run.ultimoArquivoTexto()).contains(QStringLiteral("\n02Des30")));
}

// Runs the annex by its catalogue names on an installation of its own, and leaves the comparison
// to the check shared by the annexes: the PDF, the import file and the stored table must come out
// under these names.
TEST(Anx2Catalogo, HeadlessToolPrintsAnnexII)
{
    testsupport::DemoInstallation inst;
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("rreo02"), QStringLiteral("RREO2"), QStringLiteral("6"),
        {QStringLiteral("STN_RREO_ANX026.PDF"),
         QStringLiteral("AN02-560.TXT"),
         QStringLiteral("Tabela: RREO_ANEXO02_DES.XML")});
}

} // namespace
