// RREO annex VII on the demo databases: each power and organ row against sums
// computed straight in SQL per row, the totals by their rules and a fixed
// number of statements; the checks that stop the print; the whole print run
// of bimesters 1 and 6 against golden dumps of the stored table and of
// AN09-560.TXT, with the PDF's text, the SIGAP copy and the AUX order; the
// Maranhão workbook cells; the headless tool.

#include "support/ContextoRreoTeste.h"
#include "support/DemoConexao.h"
#include "support/DemoDatabases.h"
#include "support/DemoFixture.h"
#include "support/ExecucaoRreoTeste.h"
#include "support/GoldenDump.h"
#include "support/PlanilhaFalsa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/anexo07/RREO07Impressao.h"
#include "rreo/anexo07/RREO_ANX7.h"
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

namespace {

using testsupport::arquivoSemMomento;
using testsupport::escalar;
using testsupport::textoPdf;

using testsupport::kAno;

// Follows the annex from the engine to the printed result. Calcula returns the rows in reais with
// the three totals at the end, PreencheTabela divides them into the table, and the print run
// stores that table, writes the import file from the reais and makes the PDF. The engine's amounts
// are compared with separate SQL sums, while the later stages are compared with the rows or tables
// of the stage before. Tests that change rows ask for their own copy of the database.
std::unique_ptr<TSQLConnection> conecta(QTemporaryDir *copia = nullptr) { return testsupport::conectaDemo(kAno, copia); }

// The bimester counts from 1 and the list of items from 0, hence the subtraction. The amounts stay
// in reais unless a divisor is given.
TAnx7Parametros parametros(int bimestre, int divisor = 1)
{
    const PeriodoBimestre p = PeriodoBimestre::de(ItensBimestre().at(bimestre - 1), kAno);
    TAnx7Parametros par;
    // Restos are measured against the close of the year before, 31/12/2013 for the exercise 2014.
    par.dataAnterior = QDate(kAno - 1, 12, 31);
    par.dataFinal = p.dataFinal();
    par.divisor = divisor;
    par.bimestre = QString::number(bimestre);
    return par;
}

// The amounts of one row computed the plain way: every carried commitment
// of the row's code and block, one statement per amount.
std::array<double, kValoresAnx7> somasDaLinha(TSQLConnection &c, const LinhaAnx7 &l, const QDate &fim)
{
    // A doubled quote in the format stands for one quote in the text, so 28 February 2014 becomes
    // '28.02.2014', ready to use as an SQL literal.
    const QString f = fim.toString(QStringLiteral("''dd.MM.yyyy''"));
    const QString bloco = l.grupo == 9 ? QStringLiteral("SUBSTRING(E.CATEC_ANT FROM 5 FOR 2) = '91'")
                                       : QStringLiteral("(E.CATEC_ANT IS NULL OR SUBSTRING(E.CATEC_ANT FROM 5 FOR 2) <> '91')");
    // Matching the beginning serves both kinds of row: an organ's four characters take in its
    // units, a power's shorter code the organs under it.
    const QString codigo = QStringLiteral("E.CODLO_ANT STARTING WITH '%1'").arg(l.orgao);
    // %1 takes an additional join and %2 the processed mark; both are filled in a single arg call,
    // so text put in for one is not searched for the other.
    const QString base = QStringLiteral(" FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA%1 WHERE"
                                        " E.CODLO_ANT IS NOT NULL AND ") +
                         bloco + QStringLiteral(" AND ") + codigo + QStringLiteral(" AND D.RPROC = '%2'");
    // The year a commitment was inscribed in: ANO_RESTO (carried commitments
    // are dated on 1 January); a cancellation's own year.
    const QString ano = QStringLiteral("IIF(E.PKEMPA IS NULL AND E.ANO_RESTO IS NOT NULL, E.ANO_RESTO,"
                                       " CAST(EXTRACT(YEAR FROM E.DATAE) AS VARCHAR(4)))");
    // Every amount starts at zero, and the loop then fills the processed columns from 'S' and the
    // unprocessed ones from 'N'.
    std::array<double, kValoresAnx7> v{};
    for (const auto &[rp, base0] : {std::pair{QStringLiteral("S"), 0}, std::pair{QStringLiteral("N"), 5}}) {
        auto s = [&](const QString &expr, const QString &junta = QString(), const QString &cond = QString()) {
            return escalar(c, QStringLiteral("SELECT SUM(") + expr + QStringLiteral(")") + base.arg(junta, rp) + cond);
        };
        const bool proc = base0 == 0;
        // Years are compared as text, which works because they have four digits. A cancellation
        // made in 2014 has the year '2014', so it falls neither here nor in the next column and
        // counts only among the cancellations.
        v[proc ? RP_ANT : RPN_ANT] = s(QStringLiteral("E.VADEM"), {}, QStringLiteral(" AND ") + ano + QStringLiteral(" < '2013'"));
        v[proc ? RP_EXER : RPN_EXER] = s(QStringLiteral("E.VADEM"), {}, QStringLiteral(" AND ") + ano + QStringLiteral(" = '2013'"));
        // The amounts are summed with their sign, so this column is zero or negative.
        v[proc ? RP_CANC : RPN_CANC] = s(QStringLiteral("E.VADEM"), {}, QStringLiteral(" AND E.VADEM < 0 AND E.DATAE <= ") + f);
        v[proc ? RP_PAGO : RPN_PAGO] = s(QStringLiteral("P.VAPAG"), QStringLiteral(" JOIN VIEWVAPAG P ON P.PKEMP = E.PKEMP"),
                                         QStringLiteral(" AND P.DTPAG <= ") + f);
        // The final date goes into the procedure as its argument; the other amounts have it as a
        // condition.
        v[proc ? RP_APAGAR : RPN_APAGAR] =
            s(QStringLiteral("A.APAGAR"), QStringLiteral(" JOIN CALCULA_APAGAR(%1) A ON A.PKEMP = E.PKEMP").arg(f));
        // Only the unprocessed side has a column for amounts liquidated during the year.
        if (!proc)
            v[RPN_LIQUIDADO] = s(QStringLiteral("L.VADEM"), QStringLiteral(" JOIN VIEWLIQ L ON L.PKEMP = E.PKEMP"),
                                 QStringLiteral(" AND L.DATAE <= ") + f);
    }
    return v;
}

// The parameter is the bimester. These cases are registered under the prefix Bimestres, so the
// plain tests named Anx7Engine further down form a suite of their own and do not use this class.
class Anx7Engine : public ::testing::TestWithParam<int> {};

// Walks the rows once, compares each with its SQL sums and adds up the power rows of each block,
// then holds the three totals against those sums.
TEST_P(Anx7Engine, RowsMatchSqlSumsAndTotalsFollowTheirRules)
{
    const int b = GetParam();
    auto c = conecta();
    const TAnx7Parametros p = parametros(b);
    Anx7Estatisticas est;
    const std::vector<LinhaAnx7> linhas = TRREO_ANX7::Calcula(*c, p, &est);
    // Row list, organ kinds, power kinds and one grouped read of the carried
    // commitments, whatever the number of rows.
    EXPECT_EQ(est.consultas, 4);
    // Three totals and at least a power, one of its organs and that power's intra row.
    ASSERT_GE(linhas.size(), 6u);

    std::array<double, kValoresAnx7> somaI{}, somaII{};
    int poderes = 0, intra = 0, orgaos = 0;
    QStringList poderesFora, poderesDentro;
    // Leaves out the three totals. The addition is on the left because size() is unsigned and
    // size() - 3 would wrap round on a short list.
    for (size_t i = 0; i + 3 < linhas.size(); ++i) {
        const LinhaAnx7 &l = linhas[i];
        SCOPED_TRACE(l.nome.toStdString());
        ASSERT_FALSE(l.total);
        const auto esperado = somasDaLinha(*c, l, p.dataFinal);
        // The tolerance is half a cent: it absorbs the rounding of binary sums and still shows an
        // amount wrong by one cent.
        for (size_t k = 0; k < kValoresAnx7; ++k)
            EXPECT_NEAR(l.v[k], esperado[k], 0.005) << kCamposValorAnx7[k];
        if (l.grupo == 1) {
            ++poderes;
            poderesFora << l.orgao;
            EXPECT_TRUE(l.nome.endsWith(QStringLiteral("(exceto Intra-Orçam.)-(I)")));
            // Ten fixed characters, two for the power and "0000" where an organ row has its own
            // code: 10 + 2 + 4 = 16.
            EXPECT_EQ(l.sigapRO.size(), 16);
            EXPECT_TRUE(l.sigapRO.startsWith(QStringLiteral("0109010101")));
            EXPECT_TRUE(l.sigapRO.endsWith(QStringLiteral("0000")));
            EXPECT_TRUE(l.sigapRONproc.startsWith(QStringLiteral("0109010201")));
            // Only power rows enter total (I). Organ rows repeat parts of the same amounts and
            // would count them twice.
            for (size_t k = 0; k < kValoresAnx7; ++k)
                somaI[k] += l.v[k];
        } else if (l.grupo == 2) {
            ++orgaos;
            EXPECT_TRUE(l.nome.startsWith(QStringLiteral("  ")));
            EXPECT_EQ(l.orgao.size(), 4);
            EXPECT_TRUE(l.sigapRO.endsWith(l.orgao));
            EXPECT_FALSE(l.tipoEntidade.isEmpty());
        } else {
            ASSERT_EQ(l.grupo, 9);
            ++intra;
            poderesDentro << l.orgao;
            // An intra row has "99" as its power and keeps the real code in orgao, which is why
            // the lists of both blocks are compared by orgao.
            EXPECT_EQ(l.poder, QStringLiteral("99"));
            EXPECT_EQ(l.sigapRO, QStringLiteral("0000000000000000"));
            EXPECT_EQ(l.linhaMA, 0);
            for (size_t k = 0; k < kValoresAnx7; ++k)
                somaII[k] += l.v[k];
        }
        if (l.grupo != 9) {
            const QString n = l.nome.toUpper();
            EXPECT_EQ(l.linhaMA, n.contains(QStringLiteral("LEGIS")) ? 20 : n.contains(QStringLiteral("EXEC")) ? 18 : 0);
        }
    }
    EXPECT_GT(poderes, 0);
    EXPECT_GT(orgaos, 0);
    // Every power listed in both blocks.
    EXPECT_EQ(poderesFora, poderesDentro);

    // The totals stand in the order (I), (II), (III) at the end of the list, and code further down
    // finds them by that position.
    const LinhaAnx7 &t1 = linhas[linhas.size() - 3], &t2 = linhas[linhas.size() - 2], &t3 = linhas.back();
    EXPECT_EQ(t1.nome, kTotalAnx7I);
    EXPECT_EQ(t1.exportar, QStringLiteral("ORCAM"));
    EXPECT_EQ(t2.exportar, QStringLiteral("INTRA"));
    EXPECT_EQ(t2.linhaMA, 26);
    EXPECT_EQ(t3.nome, kTotalAnx7III);
    EXPECT_EQ(t3.sigapRONproc, QStringLiteral("0109010203060000"));
    for (size_t k = 0; k < kValoresAnx7; ++k) {
        EXPECT_NEAR(t1.v[k], somaI[k], 0.005);
        EXPECT_NEAR(t2.v[k], somaII[k], 0.005);
        EXPECT_NEAR(t3.v[k], somaI[k] + somaII[k], 0.005);
    }
    // The demo carries commitments of both earlier exercises, some cancelled,
    // some paid: the columns are not all zero.
    EXPECT_GT(t3.v[RPN_EXER], 0);
    EXPECT_GT(t3.v[RP_EXER], 0);
    EXPECT_GT(t3.v[RPN_APAGAR], 0);
    // Not above zero, as cancellations are negative; zero is allowed because there may be none by
    // the final date.
    EXPECT_LE(t3.v[RPN_CANC], 0);
}

// The first and last bimester end on 28 February and 31 December, so the date limits are tried at
// both ends of the year.
INSTANTIATE_TEST_SUITE_P(Bimestres, Anx7Engine, ::testing::Values(1, 6));

// The totals must come out even when there is no row to add, since the import file always takes
// its two lines from them.
TEST(Anx7Engine, WithoutCarriedCodesOnlyTheThreeTotalsAtZero)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    c->ExecuteDirect(QStringLiteral("UPDATE DESPES SET CODLO_ANT = NULL"));
    const auto linhas = TRREO_ANX7::Calcula(*c, parametros(2));
    ASSERT_EQ(linhas.size(), 3u);
    for (const LinhaAnx7 &l : linhas)
        for (double v : l.v)
            EXPECT_EQ(v, 0.0);
    // AN09 still has its two lines, every amount a plus sign and zeros.
    const QString orcam = RegistroAN09(4, linhas[0]);
    // Twelve characters of prefix and eight amounts of sixteen, a sign and fifteen digits each.
    // The eight blanks are just places that replace turns into amounts.
    EXPECT_EQ(orcam, QStringLiteral("09win04ORCAM") + QString(8, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("+000000000000000")));
    // Total (II) gives the second line; 04 is the month in which bimester 2 ends.
    EXPECT_TRUE(RegistroAN09(4, linhas[1]).startsWith(QStringLiteral("09win04INTRA+")));
}

TEST(Anx7Engine, OnlyCommitmentsWithPreviousExerciseCodesAreCarried)
{
    // The previous-exercise unit marks a carried commitment; the exercise's
    // own commitments have none, so the restos accounts hold every carried one
    // and the engine's payments are exactly theirs.
    auto c = conecta();
    // Any of the three codes on a commitment outside the restos accounts would make the engine
    // count one of the exercise's own.
    EXPECT_EQ(escalar(*c, QStringLiteral("SELECT COUNT(*) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                                        " WHERE D.BALCO NOT LIKE '3211%' AND (E.CODLO_ANT IS NOT NULL"
                                        " OR E.CATEC_ANT IS NOT NULL OR E.CFPRO_ANT IS NOT NULL)")),
              0);
    // Bimester 6 is needed here: the SQL sum below has no date limit, so the engine has to reach
    // the end of the year to match it.
    const auto linhas = TRREO_ANX7::Calcula(*c, parametros(6));
    const double pagoRestos = escalar(*c, QStringLiteral("SELECT SUM(P.VAPAG) FROM DESPES E"
                                                        " JOIN VIEWVAPAG P ON P.PKEMP = E.PKEMP WHERE E.CODLO_ANT IS NOT NULL"));
    // Zero on both sides would agree without showing anything.
    ASSERT_GT(pagoRestos, 0);
    EXPECT_NEAR(linhas.back().v[RP_PAGO] + linhas.back().v[RPN_PAGO], pagoRestos, 0.005);
}

TEST(Anx7Engine, ThousandsDivideRowsAndTotalsAddTheDividedValues)
{
    auto c = conecta();
    // Calculated with divisor 1; the division happens later, when the table is filled, which lets
    // one list serve both the table and the import file.
    const auto linhas = TRREO_ANX7::Calcula(*c, parametros(1));
    TClientDataSet t;
    TRREO_ANX7::PreencheTabela(linhas, parametros(1, 1000), t);
    double somaI = 0;
    size_t i = 0;
    // The counter moves with the cursor because the table keeps the order of the list.
    for (t.First(); !t.Eof(); t.Next(), ++i) {
        const double v = t.FieldByName(QStringLiteral("RPN_EXER"))->AsFloat();
        if (!linhas[i].total) {
            EXPECT_NEAR(v, linhas[i].v[RPN_EXER] / 1000, 1e-9);
        }
        // The powers come before their total in the table, so the sum is complete when the total's
        // row is reached.
        if (t.FieldByName(QStringLiteral("GRUPO"))->AsInteger() == 1)
            somaI += v;
        // The total is compared with the sum of the divided values as stored, and the check is far
        // stricter than the one for single rows above. A total added up in reais and divided
        // afterwards could differ in the last digits.
        if (linhas[i].ordem == 1 && linhas[i].total) {
            EXPECT_DOUBLE_EQ(v, somaI);
            EXPECT_TRUE(t.FieldByName(QStringLiteral("BIM"))->IsNull());
            EXPECT_TRUE(t.FieldByName(QStringLiteral("UNIDADE"))->IsNull());
        } else if (!linhas[i].total) {
            // UNIDADE holds the divisor used, 1000 here; it and BIM are left null on total (I).
            EXPECT_EQ(t.FieldByName(QStringLiteral("UNIDADE"))->AsInteger(), 1000);
            EXPECT_EQ(t.FieldByName(QStringLiteral("BIM"))->AsString(), QStringLiteral("1"));
        }
    }
}

// ---------------------------------------------------------------- the print run

using ContextoTeste = testsupport::ContextoRreoTeste;
using Execucao = testsupport::ExecucaoRreo<TRREO07Impressao>;

class Anx7Impressao : public ::testing::TestWithParam<int> {};

// Makes one full print and then compares its products with each other: the stored table, its
// ordered copy, the SIGAP copy, the import file and the PDF.
TEST_P(Anx7Impressao, StoredTablesImportFilePdfAndSigapCopy)
{
    const int b = GetParam();
    auto c = conecta();
    Execucao x(*c);
    ASSERT_TRUE(x.pastaCriada);
    TRREO07Impressao &run = x.abre();
    // The month box counts from 0, so bimester 1 is position 0.
    run.c.combomes = b - 1;
    run.c.grunid = 1; // thousands in the tables; the import file stays in reais
    ASSERT_TRUE(x.imprime());
    EXPECT_EQ(run.dataAnterior, QDate(2013, 12, 31));
    // A bimester ends with month 2 x b: 28/02 for 1 and 31/12 for 6.
    EXPECT_EQ(run.dataFinal, QDate(kAno, 2 * b, QDate(kAno, 2 * b, 1).daysInMonth()));

    TClientDataSet t, aux, sigap;
    ASSERT_TRUE(x.store.load(kAnx7, t));
    ASSERT_TRUE(x.store.load(kAnx7Aux, aux));
    ASSERT_TRUE(x.store.load(TAnnexRun::chaveSigap(b, kSufixoSigapAnx7), sigap));
    // Both dumps get the same name, so only their contents can make them differ.
    EXPECT_EQ(testsupport::dumpTable(sigap, kAnx7), testsupport::dumpTable(t, kAnx7));
    // The AUX copy: the same rows, ordered by ORDEM, PODER, ORGAO, each block
    // total first in its block.
    ASSERT_EQ(aux.RecordCount(), t.RecordCount());
    aux.First();
    EXPECT_EQ(aux.FieldByName(QStringLiteral("NOME"))->AsString(), kTotalAnx7I);
    // -1 lies below any ORDEM used, so the first row passes. Tuples compare by ORDEM, then PODER,
    // then ORGAO.
    std::tuple<int, QString, QString> anterior{-1, {}, {}};
    for (; !aux.Eof(); aux.Next()) {
        const std::tuple<int, QString, QString> k{aux.FieldByName(QStringLiteral("ORDEM"))->AsInteger(),
                                                  aux.FieldByName(QStringLiteral("PODER"))->AsString(),
                                                  aux.FieldByName(QStringLiteral("ORGAO"))->AsString()};
        EXPECT_LE(anterior, k);
        anterior = k;
    }
    aux.Last();
    EXPECT_EQ(aux.FieldByName(QStringLiteral("NOME"))->AsString(), kTotalAnx7III);

    // The import file: the header and exactly two lines, in reais.
    const QString arquivo = arquivoSemMomento(run.ultimoArquivoTexto());
    EXPECT_TRUE(run.ultimoArquivoTexto().endsWith(QStringLiteral("AN09-560.TXT")));
    const QStringList linhas = arquivo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3);
    // Always two digits: "02" for bimester 1, "12" for 6.
    const QString mes = QStringLiteral("%1").arg(2 * b, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("09win") + mes + QStringLiteral("ORCAM")));
    EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("09win") + mes + QStringLiteral("INTRA")));
    // Total (I) in reais, third from the end; the stored table already holds thousands and cannot
    // serve here.
    const LinhaAnx7 &totalI = run.linhasReais[run.linhasReais.size() - 3];
    // Amounts follow the twelve characters of prefix, sixteen characters each. RP_ANT is the
    // first, at 12; RPN_EXER is the fifth, at 12 + 4 x 16 = 76. Rounding to cents comes before the
    // formatting, as the sums are binary.
    EXPECT_EQ(linhas[1].mid(12, 16), FormataValorSinal(std::round(totalI.v[RP_ANT] * 100) / 100));
    EXPECT_EQ(linhas[1].mid(76, 16), FormataValorSinal(std::round(totalI.v[RPN_EXER] * 100) / 100));

    // Table and import file go into one dump, so a single golden file covers both.
    const QString dump = testsupport::dumpTable(t, kAnx7) + QStringLiteral("# AN09-560.TXT\n") + arquivo;
    EXPECT_TRUE(testsupport::matchesGolden(
        dump, QStringLiteral(W284_SOURCE_DIR "/tests/rreo/anexo07/golden/RREO07_BIM%1.txt").arg(b)));

    // The PDF: the heading, both "Em 31 de Dezembro" columns, the totals.
    ASSERT_TRUE(run.ultimoPdf().endsWith(QStringLiteral("STN_RREO_ANX07%1.PDF").arg(b)));
    const QString pdf = textoPdf(run.ultimoPdf());
    EXPECT_TRUE(pdf.contains(QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR POR PODER E ORGÃO")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS")));
    // The heading must appear for the processed and for the unprocessed columns.
    EXPECT_GE(pdf.count(QStringLiteral("Dezembro 2013")), 2);
    EXPECT_TRUE(pdf.contains(kTotalAnx7I));
    EXPECT_TRUE(pdf.contains(QStringLiteral("TOTAL (III) = (I+II)")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("R$ Milhares")));
    t.Last();
    const double total = t.FieldByName(QStringLiteral("RPN_EXER"))->AsFloat();
    // Whole thousands with points between the groups, so 1234567 is looked for as "1.234.567".
    const QString totalTexto = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(std::round(total), 'f', 0);
    EXPECT_TRUE(pdf.contains(totalTexto)) << totalTexto.toStdString();
}

// Each value needs its own golden dump, so a bimester added here needs a file as well.
INSTANTIATE_TEST_SUITE_P(Bimestres, Anx7Impressao, ::testing::Values(1, 6));

TEST(Anx7Impressao, CarriedCommitmentsWithoutCodesStopThePrintBeforeAnythingIsStored)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    QTemporaryDir raiz;
    TMemoryStoredTables store;
    ContextoTeste ctx(*c, store, raiz.path());
    struct Caso {
        const char *sql;
        const QString &mensagem;
    };
    // The cases run in this order on the same database and the same commitment. The second also
    // gives it a full unit code, which undoes the damage of the first and leaves the missing
    // category as the only reason to stop.
    const Caso casos[] = {
        // No unit part: the first message, even with every category set.
        {"UPDATE DESPES SET CODLO_ANT = SUBSTRING(CODLO_ANT FROM 1 FOR 4) WHERE PKEMP = (SELECT MIN(E.PKEMP) FROM DESPES E"
         " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.BALCO LIKE '3211%' AND E.VADEM > 0)",
         kRestosSemPoderOrgao},
        {"UPDATE DESPES SET CODLO_ANT = '010101', CATEC_ANT = NULL WHERE PKEMP = (SELECT MIN(E.PKEMP) FROM DESPES E"
         " JOIN DESDIS D ON D.FICHA = E.FICHA WHERE D.BALCO LIKE '3211%' AND E.VADEM > 0)",
         kRestosSemModalidade},
    };
    for (const Caso &caso : casos) {
        c->ExecuteDirect(QString::fromLatin1(caso.sql));
        // A new interface for each case, so a message of the first cannot satisfy the second.
        TInterfaceLote ui;
        TRREO07Impressao run(ctx, ui);
        run.FormCreate();
        run.FormShow();
        run.c.combomes = 2;
        EXPECT_FALSE(run.BtnImprimirClick());
        bool avisou = false;
        // The warning is looked for among all messages, since its position is not part of the
        // rule; text and kind must both match.
        for (const TInterfaceLote::Mensagem &m : ui.mensagens())
            avisou = avisou || (m.texto == caso.mensagem && m.tipo == w284::ui::MessageKind::Atencao);
        EXPECT_TRUE(avisou) << caso.sql;
        // The store is shared by both cases, so its count must still be zero after the second.
        EXPECT_EQ(store.saveCount, 0);
        EXPECT_TRUE(run.ultimoPdf().isEmpty());
    }
}

// Prints with a false workbook in place of a real one and compares the cells written with the rows
// of the run's table.
TEST(Anx7Impressao, MaranhaoWorkbookSheet8)
{
    QTemporaryDir copia;
    auto c = conecta(&copia);
    // An organ named after the legislative power: its row writes line 20
    // after its power's.
    c->ExecuteDirect(QStringLiteral("UPDATE TABORGAO SET NOME = 'CÂMARA LEGISLATIVA' WHERE PODER || ORGAO = (SELECT MIN("
                                    "SUBSTRING(E.CODLO_ANT FROM 1 FOR 4)) FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA"
                                    " WHERE D.BALCO LIKE '3211%')"));
    testsupport::ExecucaoPlanilhaRreo<TRREO07Impressao> x(*c);
    ASSERT_TRUE(x.planilhaCriada);
    TRREO07Impressao &run = x.abre();
    run.c.combomes = 0;
    ASSERT_TRUE(run.BtnImprimirClick()) << x.textos();
    EXPECT_EQ(x.ui.p.folha, 8);
    EXPECT_EQ(x.ui.p.celulas[QStringLiteral("C14")].toString(), QStringLiteral("2013"));
    EXPECT_EQ(x.ui.p.celulas[QStringLiteral("H14")].toString(), QStringLiteral("2013"));
    EXPECT_EQ(x.ui.p.celulas[QStringLiteral("C15")].toString(), QString());
    EXPECT_TRUE(x.ui.p.celulas.count(QStringLiteral("A29")));
    // Counting tells a cell that was never written from one written empty, which reading its value
    // would not.
    EXPECT_FALSE(x.ui.p.celulas.count(QStringLiteral("G26")));
    // Row 26 is total (II); row 20 the legislative organ (the last such row).
    TClientDataSet &t = run.CdsTemp;
    double intra = 0, legis = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        if (t.FieldByName(QStringLiteral("EXPORTAR"))->AsString() == QLatin1String("INTRA"))
            intra = t.FieldByName(QStringLiteral("RPN_EXER"))->AsFloat();
        if (t.FieldByName(QStringLiteral("LINHAMA"))->AsInteger() == 20)
            legis = t.FieldByName(QStringLiteral("RPN_EXER"))->AsFloat();
    }
    EXPECT_DOUBLE_EQ(x.ui.p.celulas[QStringLiteral("H26")].toDouble(), intra);
    EXPECT_DOUBLE_EQ(x.ui.p.celulas[QStringLiteral("H20")].toDouble(), legis);
}

// Starts from an installed demo rather than from an open connection, so the tool has to find its
// database itself. The name STN_RREO_ANX071.PDF is ANX07 followed by bimester 1.
TEST(Anx7Catalogo, HeadlessToolPrintsAnnexVII)
{
    testsupport::DemoInstallation inst;
    testsupport::ConfereAnexoDemo(inst, QStringLiteral("rreo07"), QStringLiteral("RREO7"), QStringLiteral("1"),
        {QStringLiteral("STN_RREO_ANX071.PDF"), QStringLiteral("Tabela: RREO_ANEXO07.XML")});
}

} // namespace
