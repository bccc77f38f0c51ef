// The RGF writers of the transparency document over small stored tables and
// layouts made for each case: line maps, routes, value counts by period
// kind, sums by resource link and branch, layout choice by entity kind, and
// the failures that end a run. The queries run on the demo database.

#include "exports/tcems/LayoutsDemoMS.h"
#include "exports/tcems/UDmMs.h"
#include "exports/tcems/ValorMS.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/StoredTables.h"
#include "sqlset/SQLConnection.h"
#include "support/DemoConexao.h"
#include "exports/tcems/EscritoresTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <gtest/gtest.h>

using namespace tcems;

namespace {


// A layout line does not hold values: its number is looked up in a map that gives the SEQ of the
// stored row, and its group decides how many columns are written.
TEST_F(EscritoresMS, AnnexITwoDecimalValuesByGroupAndLineMap)
{
    // In this short notation A opens an annex, G a group and L a line, each belonging to the one
    // above it. lidos() returns the lines flat: indexes 0 to 3 are group 1, index 4 is group 2,
    // and index 5 is group 4.
    layout("ID_ANX1_RGF_2013.XML", QStringLiteral("A|1|2|Anexo 1\nG|1|Pessoal\nL|1|a\nL|10|b\nL|17|c\nL|01|d\n"
                                                  "G|2|Apuração\nL|2|e\nG|4|Outros\nL|1|f\n"));
    // SEQ 2 is stored after SEQ 30, so rows must be found by key and not by position. The null
    // PREV_ATUAL of SEQ 1 has to come out as "0.00". SEQ 2 has 5.0 in PREV_ATUAL, which must not
    // appear, because group 2 writes TOTAL alone.
    tabela("RGF_ANEXO01_MS.XML", {{"SEQ", ftInteger}, {"TOTAL", ftCurrency}, {"PREV_ATUAL", ftCurrency}},
           {{1, 1234.5, QVariant()}, {30, 7.0, 8.0}, {2, -98765.432, 5.0}});
    const ResultadoMS r = gera({1});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    const QList<AnexoLido> a = lidos(r);
    // The sizes are asserted before indexing, since an index past the end of a QList would end the
    // test program.
    ASSERT_EQ(a.size(), 1);
    const QList<LinhaLida> &l = a[0].linhas;
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0].colunas, (QStringList{"1234.50", "0.00"}));
    EXPECT_EQ(l[1].colunas, (QStringList{"7.00", "8.00"}));  // line 10 reads SEQ 30
    EXPECT_TRUE(l[2].colunas.isEmpty());                      // line 17: not in the map
    EXPECT_EQ(l[3].numero, QStringLiteral("1"));              // "01" written as 1 ...
    EXPECT_TRUE(l[3].colunas.isEmpty());                      // ... but matches no map entry
    EXPECT_EQ(l[4].colunas, QStringList{"-98765.43"});       // group 2: TOTAL only
    EXPECT_TRUE(l[5].colunas.isEmpty());                      // group 4: no values
}

TEST_F(EscritoresMS, AnnexIIRoutesAndTheLine29Queries)
{
    // Each line here takes a different route: a row of the first table, a row of the second, a
    // search by description, the database, a reported layout error, or plain zeros.
    layout("ID_ANX2_RGF_2013.XML", QStringLiteral("A|2|2|Anexo 2\nG|1|Dívida\nL|1|a\nL|25|b\nL|26|c\nL|29|d\nL|36|e\n"
                                                  "L|37|f\nL|39|g\nL|44|h\nL|46|i\n"));
    tabela("RGF_ANEXO02_B_MA.XML",
           {{"ORDEM", ftInteger}, {"LINHAMA", ftInteger}, {"EXER_ANT", ftFloat}, {"QUADR1", ftFloat}, {"QUADR2", ftFloat},
            {"QUADR3", ftFloat}},
           {{1, 1, 1.0, 2.0, 3.0, 4.0}, {95, 39, 5.0, 6.0, 7.0, 8.0}, {96, 40, 9.0, 10.0, 11.0, 12.5}});
    const QString prev = QStringLiteral("DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (IX)");
    tabela("RGF_ANEXO02_A_MA.XML",
           {{"DESCRICAO", ftString}, {"LINHAMA", ftInteger}, {"EXERC_ANT", ftFloat}, {"QUAD1", ftFloat}, {"QUAD2", ftFloat},
            {"QUAD3", ftFloat}},
           {{prev + QStringLiteral(" AJUSTADA"), 20, 0.0, 0.0, 0.0, 0.0},
            {QStringLiteral("TOTAL DA ") + prev, 10, 21.0, 22.0, 23.0, 24.0},
            {QStringLiteral("Passivo Atuarial"), 58, 31.0, 32.0, 33.0, 34.0}});
    DMMS().TipoREF = QStringLiteral("2");
    ResultadoMS r = gera({2});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    // value(0) gives an empty annex when none was written, so the size check below reports it
    // instead of an index failing.
    QList<LinhaLida> l = lidos(r).value(0).linhas;
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l[0].colunas, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(l[1].colunas, (QStringList{"5", "6", "7", "8"}));     // LINHAMA 39
    EXPECT_EQ(l[2].colunas, (QStringList{"9", "10", "11", "12.5"})); // LINHAMA 40
    EXPECT_EQ(l[4].colunas, (QStringList{"21", "22", "23", "24"}));  // contains, first by LINHAMA
    EXPECT_EQ(l[5].colunas, (QStringList{"31", "32", "33", "34"}));  // LINHAMA 58
    EXPECT_TRUE(l[6].colunas.isEmpty());                               // no "DEDUÇÕES (X)": layout error
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 2 "
                                                   "\rLinha/Ordem Inexistente: 39/DEDUÇÕES (X)")});
    EXPECT_EQ(l[7].colunas, zeros(4)); // LINHAMA 999 absent
    EXPECT_EQ(l[8].colunas, zeros(4)); // unmapped

    // Line 29 without its debt row: the carried unpaid commitments, and what
    // remained unpaid on 30 April and 31 August; the third period not yet.
    auto valor = [&](const QString &sql) { return TextoMS(DecimalMS(testsupport::escalar(*conexao, sql))); };
    // The expected figures are queried from the demo database here, so they follow its data
    // instead of being fixed in the test. Both the first column and the total share this
    // condition.
    const QString base = QStringLiteral(" FROM DESPES D JOIN DESDIS S ON S.FICHA = D.FICHA WHERE S.BALCO LIKE '3211%' "
                                        "AND S.RPROC = 'N' AND S.EMPRESA = (SELECT EMPRESA FROM CADCLI)");
    const double total = testsupport::escalar(*conexao, QStringLiteral("SELECT SUM(D.VADEM)") + base);
    // What remains unpaid on a date is the total less the payments up to and including that day:
    // "30.04" becomes 30.04.2014 in the query.
    auto restante = [&](const char *data) {
        const double pago = testsupport::escalar(
            *conexao, QStringLiteral("SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R JOIN DESPES D ON D.PKEMP = R.PKEMP "
                                     "JOIN DESDIS S ON S.FICHA = D.FICHA WHERE S.BALCO LIKE '3211%' AND S.RPROC = 'N' "
                                     "AND S.EMPRESA = (SELECT EMPRESA FROM CADCLI) AND R.DTLAN <= '%1.2014'")
                             .arg(QLatin1String(data)));
        // Subtracted as decimals, because a difference of doubles could leave binary residue in
        // the text and miss the expected one.
        return TextoMS(DecimalMS(total) - DecimalMS(pago));
    };
    // The order is carried amount, 30 April, 31 August, then zero for the period still to come.
    EXPECT_EQ(l[3].colunas, (QStringList{valor(QStringLiteral("SELECT SUM(D.VADEM)") + base + QStringLiteral(" AND D.VADEM > 0")),
                                         restante("30.04"), restante("31.08"), kZeroMS}));

    // A semester run: three values a line; line 29 to 30 June, then "0.00".
    DMMS().TipoPER = QStringLiteral("SEM");
    DMMS().TipoREF = QStringLiteral("1");
    // The layout and both tables are reused unchanged, so the drop from four columns to three
    // comes from the period kind alone.
    r = gera({2});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    l = lidos(r).value(0).linhas;
    // The fourth stored value, 4, is left out in a semester run.
    EXPECT_EQ(l[0].colunas, (QStringList{"1", "2", "3"}));
    // The size check does not stop the test, so value() is used below in place of an index: a
    // short line would then fail instead of ending the program.
    EXPECT_EQ(l[3].colunas.size(), 3);
    EXPECT_EQ(l[3].colunas.value(1), restante("30.06"));
    EXPECT_EQ(l[3].colunas.value(2), kZeroMS);
    EXPECT_EQ(l[8].colunas, zeros(3));
}

TEST_F(EscritoresMS, AnnexesIIIIVAndVIIKeysAndValueCounts)
{
    // Annexes 3, 4 and 7 share one run, so this also checks that they come out in order and that
    // each reads its own table.
    layout("ID_ANX3_RGF_2013.XML", QStringLiteral("A|3|2|Anexo 3\nG|1|G\nL|1|a\nL|2|b\n"));
    layout("ID_ANX4_RGF_2013.XML", QStringLiteral("A|4|2|Anexo 4\nG|1|G\nL|3|a\nL|4|b\nL|17|c\nL|39|d\n"));
    layout("ID_ANX7_RGF_2013.XML", QStringLiteral("A|7|2|Resumo do executivo\nG|5|G\nL|12|a\n"));
    // The second layout of annex 7 has the same group and line but another title, so the title
    // read back tells which file was chosen: the PRE run with QUA takes the plain one, the CAM run
    // with SEM this one.
    layout("ID_ANX7_RGF_2013_2SCAM.XML", QStringLiteral("A|7|2|Resumo da câmara\nG|5|G\nL|12|a\n"));
    tabela("RGF_ANEXO03_MA.XML",
           {{"SEQ", ftInteger}, {"EXER_ANT", ftFloat}, {"QUADR1", ftFloat}, {"QUADR2", ftFloat}, {"QUADR3", ftFloat}},
           {{1, 1.0, 2.0, 3.0, 4.0}});
    tabela("RGF_ANEXO04.XML", {{"ORDEM", ftInteger}, {"PERIODO", ftFloat}, {"ACUMULADO", ftFloat}},
           {{3, 30.0, 31.0}, {4, 40.0, 41.0}, {9999, 1.0, 1.0}});
    // Although VALOR01 is a currency field, annex 7 writes it in the plain form:
    // 1045842.2999999999 becomes 1045842.3, where the two-decimal form of annex 1 would give
    // 1045842.30.
    tabela("RGF_ANEXO07_MA.XML", {{"ORDEM", ftInteger}, {"VALOR01", ftCurrency}, {"VALOR02", ftFloat}},
           {{12, 1045842.2999999999, 2.5}});
    ResultadoMS r = gera({3, 4, 7});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QList<AnexoLido> a = lidos(r);
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].linhas[0].colunas, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(a[0].linhas[1].colunas, zeros(4));
    EXPECT_EQ(a[1].linhas[0].colunas, (QStringList{"40", "41"})); // line 3 reads ORDEM 4
    EXPECT_EQ(a[1].linhas[1].colunas, (QStringList{"30", "31"})); // line 4 reads ORDEM 3
    EXPECT_EQ(a[1].linhas[2].colunas, (QStringList{"1", "1"}));   // line 17 seeks ORDEM 9999
    EXPECT_EQ(a[1].linhas[3].colunas, zeros(2));
    EXPECT_EQ(a[2].descricao, QStringLiteral("Resumo do executivo"));
    EXPECT_EQ(a[2].linhas[0].colunas, (QStringList{"1045842.3", "2.5"}));

    // gera() clears no flags. Annex 4 was flagged for the first run and must be dropped before the
    // count of two annexes below.
    DMMS().LimpaFlags();
    DMMS().TipoPER = QStringLiteral("SEM");
    DMMS().TipoENT = QStringLiteral("CAM");
    r = gera({3, 7});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    a = lidos(r);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].linhas[0].colunas, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(a[1].descricao, QString::fromUtf8("Resumo da câmara"));
}

// Each line adds up the rows picked by court code, VINCULADO and PODER. The expected values depend
// on which rows are included, not only on the arithmetic.
TEST_F(EscritoresMS, AnnexesVAndVISumRowsByBranchAndResourceKind)
{
    // Demo resource links and their court codes: 001/000 "1" (free), 001/110 "2",
    // 003/401 "12"; 009/999 is no link at all.
    const QString linhas = QStringLiteral("G|1|Vinculados\nL|2|a\nL|22|b\nL|23|c\nL|24|d\nL|25|e\nL|26|f\nL|27|g\n"
                                          "G|2|Outro\nL|26|h\n");
    layout("ID_ANX5_RGF_2013.XML", QStringLiteral("A|5|2|Anexo 5\n") + linhas);
    layout("ID_ANX6_RGF_2013.XML", QStringLiteral("A|6|2|Anexo 6\n") + linhas);
    layout("ID_ANX5_RGF_L_2013.XML", QStringLiteral("A|5|2|Anexo 5 L\nG|1|G\nL|1|a\nL|2|b\n"));
    layout("ID_ANX6_RGF_L_2013.XML", QStringLiteral("A|6|2|Anexo 6 L\nG|1|G\nL|1|a\nL|2|b\n"));
    const QList<QVariantList> rows = {
        {"001", "110", "A", "E", 10.0, 1.0, 9.0},   {"001", "110", "B", "E", 100.0, 0.0, 100.0},
        {"001", "000", "B", "E", 20.0, 2.0, 18.0},  {"001", "000", "B", "L", 30.0, 3.0, 27.0},
        {"009", "999", "B", "E", 1000.0, 0.0, 0.0}, {"003", "401", "C", "E", 7.0, 0.0, 7.0}};
    tabela("RGF_ANEXO05_SIGAP.XML",
           {{"VINGRUPO", ftString}, {"VINCODIGO", ftString}, {"VINCULADO", ftString}, {"PODER", ftString},
            {"CAIXA", ftFloat}, {"OBRIGACOES", ftFloat}, {"LIQUIDO", ftFloat}},
           rows);
    // The loop variable is a copy, so rows keeps its seven values while each row for annex 6 gets
    // two more, 0.5 and 0.25. These make the number of rows in a sum visible: two rows give 1 and
    // 0.5.
    QList<QVariantList> rows6;
    for (QVariantList l : rows)
        rows6 << (l << 0.5 << 0.25);
    tabela("RGF_ANEXO06_SIGAP.XML",
           {{"VINGRUPO", ftString}, {"VINCODIGO", ftString}, {"VINCULADO", ftString}, {"PODER", ftString},
            {"SALDO_ANT_FINAL_PR", ftFloat}, {"INSC_PR", ftFloat}, {"SALDO_ANT_FINAL_NP", ftFloat}, {"INSC_NP", ftFloat},
            {"DISPONIBILIDADE", ftFloat}},
           rows6);
    ResultadoMS r = gera({5, 6});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QList<AnexoLido> a = lidos(r);
    ASSERT_EQ(a.size(), 2);
    const QList<LinhaLida> &v = a[0].linhas;
    // The three columns are CAIXA, OBRIGACOES and LIQUIDO, each summed over the same rows.
    EXPECT_EQ(v[0].colunas, (QStringList{"10", "1", "9"}));  // code "2", tied, executive only
    EXPECT_EQ(v[1].colunas, (QStringList{"10", "1", "9"}));  // 22: tied executive rows
    EXPECT_EQ(v[2].colunas, (QStringList{"20", "2", "18"})); // 23: free executive rows (no unknown link)
    EXPECT_EQ(v[3].colunas, (QStringList{"30", "3", "27"})); // 24: free legislative rows
    EXPECT_EQ(v[4].colunas, (QStringList{"50", "5", "45"})); // 25: free rows of both
    EXPECT_EQ(v[5].colunas, (QStringList{"60", "6", "54"})); // 26 = 22 + 25
    EXPECT_EQ(v[6].colunas, (QStringList{"7", "0.00", "7"})); // 27: pension regime
    EXPECT_EQ(v[7].colunas, zeros(3));                        // 26 of a group without 22 and 25
    const QList<LinhaLida> &vi = a[1].linhas;
    // Unpaid commitments take tied rows of either kind of VINCULADO.
    EXPECT_EQ(vi[0].colunas, (QStringList{"110", "1", "109", "1", "0.5", "0.00"}));
    // 1167 is 10 + 100 + 20 + 30 + 1000 + 7, so here even the unknown link counts, unlike in annex
    // 5. Six rows at 0.5 and 0.25 give 3 and 1.5.
    EXPECT_EQ(vi[5].colunas, (QStringList{"1167", "6", "161", "3", "1.5", "0.00"})); // 26: every row of both branches
    EXPECT_EQ(vi[6].colunas, (QStringList{"7", "0.00", "7", "0.5", "0.25", "0.00"}));

    DMMS().TipoENT = QStringLiteral("CAM");
    r = gera({5, 6});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    a = lidos(r);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].linhas[0].colunas, (QStringList{"30", "3", "27"}));
    EXPECT_TRUE(a[0].linhas[1].colunas.isEmpty());
    EXPECT_EQ(a[1].linhas[0].colunas, (QStringList{"30", "3", "27", "0.5", "0.25", "0.00"}));

    // Another entity kind leaves both annexes out.
    DMMS().TipoENT = QString();
    // The run still succeeds: the annexes are flagged, yet the document comes out without any.
    r = gera({5, 6});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_TRUE(lidos(r).isEmpty());
}

TEST_F(EscritoresMS, FlagsAndPeriodKindDecideWhichWritersRun)
{
    layout("ID_ANX3_RGF_2013.XML", QStringLiteral("A|3|2|Anexo 3\nG|1|G\nL|1|a\n"));
    // The table exists but has no rows, so a writer that did run would still leave its annex in
    // the document.
    tabela("RGF_ANEXO03_MA.XML",
           {{"SEQ", ftInteger}, {"EXER_ANT", ftFloat}, {"QUADR1", ftFloat}, {"QUADR2", ftFloat}, {"QUADR3", ftFloat}}, {});
    // No flag: the empty document, two lines.
    ResultadoMS r = gera({});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.arquivo, saida.path() + QStringLiteral("/LRF_TRANSPARENCIA_QUAD.XML"));
    QFile f(r.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Two line ends mean the declaration and the self-closed root, and nothing else.
    EXPECT_EQ(f.readAll().count("\r\n"), 2);
    // A bimester file never runs an RGF writer.
    rgf::FazAnexoRGF[3] = true;
    // The RGF flag of annex 3 is already on at this point, and its layout and table are in place.
    // The period kind alone must keep its writer out.
    DMMS().TipoPER = QStringLiteral("BIM");
    r = gera({});
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.arquivo.endsWith(QStringLiteral("LRF_TRANSPARENCIA_BIM.XML")));
    EXPECT_TRUE(lidos(r).isEmpty());
}

// Each step breaks a different thing and checks that the message names it: a table not stored, a
// field not defined, a packet cut short, and a layout number that cannot be read.
TEST_F(EscritoresMS, AMissingOrDamagedTableOrFieldEndsTheRunWithoutAFile)
{
    // This layout is valid, so the three failures of annex 3 can only come from its table.
    layout("ID_ANX3_RGF_2013.XML", QStringLiteral("A|3|2|Anexo 3\nG|1|G\nL|1|a\n"));
    layout("ID_ANX4_RGF_2013.XML", QStringLiteral("A|4|2|Anexo 4\nG|1|G\nL|x|a\n"));
    const QString arquivo = saida.path() + QStringLiteral("/LRF_TRANSPARENCIA_QUAD.XML");
    ResultadoMS r = gera({3});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("RGF_ANEXO03_MA.XML"))) << r.erro.toStdString();
    // A failed run must leave no partial document behind for someone to send.
    EXPECT_FALSE(QFile::exists(arquivo));

    // The table has no rows, so the missing field must be noticed without any value being read.
    // QUADR3 is missing too, but QUADR2 comes first.
    tabela("RGF_ANEXO03_MA.XML", {{"SEQ", ftInteger}, {"EXER_ANT", ftFloat}, {"QUADR1", ftFloat}}, {});
    r = gera({3});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("QUADR2"))) << r.erro.toStdString();

    // Written straight into the store under the same name, because save() would only produce a
    // well-formed packet. It replaces the table stored just above.
    store.packets[QStringLiteral("RGF_ANEXO03_MA.XML")] = "<DATAPACKET Version=\"2.0\"><METADATA>";
    r = gera({3});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("RGF_ANEXO03_MA.XML"))) << r.erro.toStdString();

    // A layout number that is not a number.
    tabela("RGF_ANEXO04.XML", {{"ORDEM", ftInteger}, {"PERIODO", ftFloat}, {"ACUMULADO", ftFloat}}, {});
    // Annex 3 would still be flagged with its damaged table, and its error could hide that of
    // annex 4.
    DMMS().LimpaFlags();
    r = gera({4});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("ID_ANX4_RGF_2013.XML"))) << r.erro.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
}

// The demo database's exercise (2014) under a configuration of another year:
// the run names both years and writes nothing, as the window's "Gerar XML"
// shows it.
TEST_F(EscritoresMS, AnExerciseOtherThanTheConfiguredYearIsRefused)
{
    // The configuration goes into a folder of its own, since the check on saida below expects no
    // files there.
    QTemporaryDir config;
    QFile ini(config.filePath(QStringLiteral("ZORV.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ZORV]\r\nano=2016\r\n");
    // Closed before the run so that the year is on disk when the configuration is read.
    ini.close();
    // qgetenv gives an empty value both for a variable that is unset and for one set to nothing.
    // The flag on the next line keeps the two apart for the restore.
    const QByteArray antes = qgetenv("W284_CONFIG_DIR");
    const bool tinha = qEnvironmentVariableIsSet("W284_CONFIG_DIR");
    // The environment belongs to the whole process, so it is put back right after the run, before
    // the results are checked. Later tests would otherwise meet the year 2016.
    qputenv("W284_CONFIG_DIR", QFile::encodeName(config.path() + QLatin1Char('/')));
    const ResultadoMS r = gera({});
    if (tinha)
        qputenv("W284_CONFIG_DIR", antes);
    else
        qunsetenv("W284_CONFIG_DIR");
    EXPECT_FALSE(r.ok);
    // Both years must be in the message: that of the open database, 2014, and that of the
    // configuration, 2016.
    EXPECT_TRUE(r.erro.contains(QStringLiteral("é 2014")) && r.erro.contains(QStringLiteral("exercício 2016"))) << r.erro.toStdString();
    // No annex is flagged, which with matching years would still write the two-line document. An
    // empty folder therefore shows that the run stopped before saving.
    EXPECT_TRUE(QDir(saida.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
