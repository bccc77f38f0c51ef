// The RREO writers of the transparency document over small stored tables and
// layouts made for each case: layout choice by exercise and bimester, line
// maps, computed values in exact decimal, value lists by statement part.

#include "exports/tcems/EscritoresTeste.h"
#include "exports/tcems/EscritorMS.h"

using namespace tcems;

namespace {

// Runs the RREO writers on tables and layouts stored by the test itself and compares the resulting
// columns as text, so number format and column order count as much as the values. A typical case
// stores a line map with layout() and rows with tabela(), picks the bimester through
// DMMS().TipoREF and the exercise through exercicio(), calls gera() with the annex numbers and
// reads the document back with lidos(). What was stored stays for later gera() calls in the same
// test, which is how one set of rows is checked in several bimesters. The Annex VII test stands
// apart: it calls CalculaAnexo7 on the demo database and compares the result with direct SQL sums.
class EscritoresRREO : public EscritoresMS {
protected:
    // The base SetUp goes first, so the period type and first bimester set here are the values a
    // test starts with. A case for another bimester overwrites TipoREF itself before gera().
    void SetUp() override
    {
        EscritoresMS::SetUp();
        DMMS().TipoPER = QStringLiteral("BIM");
        DMMS().TipoREF = QStringLiteral("1");
    }
    // The demo database's exercise, as CriandoXML reads it.
    void exercicio(const char *ano)
    {
        // The UPDATE has no WHERE, so it changes MEXER in all rows of CADCLI, and in the database
        // rather than in memory. The argument goes into the SQL text between quotes, so pass plain
        // digits.
        conexao->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET MEXER = '%1'").arg(QLatin1String(ano)));
    }
    // GoogleTest runs TearDown even when a failed ASSERT has left the test body early, so the
    // exercise is put back in that case too. The UPDATE comes before the base TearDown because it
    // still needs the fixture's connection.
    void TearDown() override
    {
        exercicio("2014");
        EscritoresMS::TearDown();
    }
};

TEST_F(EscritoresRREO, AnnexIRevenueAndExpenseByGroupWithComputedColumns)
{
    // In this text A opens the annex, G a group and L a line with its number and description.
    // Results are later indexed in this order, whatever the numbers: 5 is l[0], 77 is l[4], 81 is
    // l[6] and 92 is l[8].
    const QString linhas = QStringLiteral("G|1|Receitas\nL|5|a\nL|28|b\nL|75|c\nL|76|d\nL|77|e\nL|05|f\n"
                                          "G|2|Despesas\nL|81|g\nL|103|h\nL|92|i\n");
    layout("ID_ANX1_RREO_2013.XML", QStringLiteral("A|1|1|Anexo 1 de 2013\n") + linhas);
    layout("ID_ANX1_RREO_2015.XML", QStringLiteral("A|1|1|Anexo 1 de 2015\n") + linhas +
                                        QStringLiteral("G|3|Intra\nL|104|j\nG|4|Intra\nL|92|k\n"));
    tabela("RREO_ANEXO01_REC.XML",
           {{"ORDEM", ftInteger}, {"PREV_INICIAL", ftFloat}, {"PREV_ATUAL", ftFloat}, {"PERIODO", ftFloat},
            {"ACUMULADA", ftFloat}, {"PERC1", ftFloat}, {"PERC2", ftFloat}},
           {{4001, 1000.0, 1000.1, 1.0, 1000.05, 2.0, 3.0},
            {170, 1.0, 1.0, 1.0, 1.0, 60.5, 10.0},
            {180, 1.0, 1.0, 1.0, 1.0, 39.5, 0.25},
            {190, 2.0, 2.0, 2.0, QVariant(), 7.0, 7.0},
            {1001, 5.0, 5.0, 5.0, 5.0, 0.0, 0.0}});
    // Both rows hold the same amounts and differ only in ORDEM. The stored SALDO of 999 cannot
    // come from the arithmetic, 11 - 5.5 = 5.5, so the last column tells whether the balance was
    // computed or copied.
    tabela("RREO_ANEXO01_DES.XML",
           {{"ORDEM", ftInteger}, {"DOT_INICIAL", ftFloat}, {"CRED_ADD", ftFloat}, {"DOT_ATUAL", ftFloat},
            {"DEMP_PER", ftFloat}, {"DEMP_ACUM", ftFloat}, {"DLIQ_PER", ftFloat}, {"DLIQ_ACUM", ftFloat},
            {"RP_NAO_PROCESSADO", ftFloat}, {"DLIQ_PERC", ftFloat}, {"SALDO", ftFloat}},
           {{1, 10.0, 1.0, 11.0, 2.0, 3.0, 4.0, 5.5, 9.0, 50.0, 999.0},
            {100, 10.0, 1.0, 11.0, 2.0, 3.0, 4.0, 5.5, 9.0, 50.0, 999.0}});
    ResultadoMS r = gera({1});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QList<AnexoLido> a = lidos(r);
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].descricao, QStringLiteral("Anexo 1 de 2013"));
    const QList<LinhaLida> &l = a[0].linhas;
    // An ASSERT rather than an EXPECT, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(l.size(), 9);
    // Line 5 reads ORDEM 4001; still to be realised 1000.1 - 1000.05, exactly.
    EXPECT_EQ(l[0].colunas, (QStringList{"1000", "1000.1", "1", "2", "1000.05", "3", "0.05"}));
    EXPECT_EQ(l[1].colunas, zeros(7));                                            // 28: key 99999
    EXPECT_EQ(l[4].colunas, (QStringList{"2", "2", "2", "100", "0.00", "10.25", "2"})); // 77: sums of 170 and 180
    EXPECT_EQ(l[5].colunas, zeros(7));                                            // "05" is no line 5
    EXPECT_EQ(l[6].colunas, (QStringList{"10", "1", "11", "2", "3", "4", "5.5", "50", "5.5"})); // balance computed
    EXPECT_EQ(l[7].colunas, (QStringList{"10", "1", "11", "2", "3", "4", "5.5", "50", "999"})); // key 100: stored
    EXPECT_EQ(l[8].colunas, zeros(9));

    // 2015 on: the 2015 layout, group 3 revenue, a missing group 4 expense one
    // value fewer; the sixth bimester adds the unprocessed unpaid commitments.
    exercicio("2015");
    DMMS().TipoREF = QStringLiteral("6");
    r = gera({1});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    a = lidos(r);
    EXPECT_EQ(a[0].descricao, QStringLiteral("Anexo 1 de 2015"));
    // The only change from the first bimester is the 9 of RP_NAO_PROCESSADO, placed before the
    // percentage. It does not enter the balance, which stays 11 - 5.5 = 5.5.
    EXPECT_EQ(a[0].linhas[6].colunas, (QStringList{"10", "1", "11", "2", "3", "4", "5.5", "9", "50", "5.5"}));
    EXPECT_EQ(a[0].linhas[8].colunas, zeros(10));
    // The percentages are zero and so is the balance, 5 - 5. In this annex a zero is written 0.00,
    // while other values lose their trailing zeros.
    EXPECT_EQ(a[0].linhas[9].colunas, (QStringList{"5", "5", "5", "0.00", "5", "0.00", "0.00"})); // 104: ORDEM 1001
    EXPECT_EQ(a[0].linhas[10].colunas, zeros(9));
}

// Annex I keeps its amounts in reais and the unit it was printed in; the
// document carries the amounts as printed: in thousands, divided and rounded
// to the cent as the statement rounds them; percentages as they are.
TEST_F(EscritoresRREO, AnnexIStoredInReaisGoesInTheUnitPrinted)
{
    layout("ID_ANX1_RREO_2013.XML", QStringLiteral("A|1|1|Anexo 1 de 2013\nG|1|Receitas\nL|5|a\nG|2|Despesas\nL|81|g\nL|103|h\n"));
    tabela("RREO_ANEXO01_REC.XML",
           {{"ORDEM", ftInteger}, {"PREV_INICIAL", ftFloat}, {"PREV_ATUAL", ftFloat}, {"PERIODO", ftFloat},
            {"ACUMULADA", ftFloat}, {"PERC1", ftFloat}, {"PERC2", ftFloat}, {"UNIDADE", ftInteger},
            {"UNIDADE_IMPRESSAO", ftInteger}},
           {{4001, 182048983.0, 182048983.0, 1234.0, 1000049.99, 0.01, 0.55, 1, 1000}});
    // The two rows are equal except for ORDEM and UNIDADE. One comes out divided by 1000 and the
    // other untouched, so the unit is decided row by row and not once for the table.
    tabela("RREO_ANEXO01_DES.XML",
           {{"ORDEM", ftInteger}, {"DOT_INICIAL", ftFloat}, {"CRED_ADD", ftFloat}, {"DOT_ATUAL", ftFloat},
            {"DEMP_PER", ftFloat}, {"DEMP_ACUM", ftFloat}, {"DLIQ_PER", ftFloat}, {"DLIQ_ACUM", ftFloat},
            {"RP_NAO_PROCESSADO", ftFloat}, {"DLIQ_PERC", ftFloat}, {"SALDO", ftFloat}, {"UNIDADE", ftInteger},
            {"UNIDADE_IMPRESSAO", ftInteger}},
           {{1, 10000.0, 1006.0, 11006.0, 2000.0, 3000.0, 4000.0, 5556.0, 9000.0, 50.48, 999000.0, 1, 1000},
            {100, 10000.0, 1006.0, 11006.0, 2000.0, 3000.0, 4000.0, 5556.0, 9000.0, 50.48, 999000.0, 1000, 1000}});
    ResultadoMS r = gera({1});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    const QList<LinhaLida> l = lidos(r)[0].linhas;
    ASSERT_EQ(l.size(), 3);
    // Worked through: 182048983 / 1000 = 182048.983, written 182048.98; 1234 gives 1.23;
    // 1000049.99 gives 1000.04999, rounded up to 1000.05. The balance is 182048.98 - 1000.05 =
    // 181048.93. The percentages 0.01 and 0.55 are not divided.
    EXPECT_EQ(l[0].colunas, (QStringList{"182048.98", "182048.98", "1.23", "0.01", "1000.05", "0.55", "181048.93"}));
    // 1006 gives 1.006, rounded to 1.01, and 11006 gives 11.01. The balance is again computed,
    // 11.01 - 5.56 = 5.45, and the stored SALDO of 999000 does not appear.
    EXPECT_EQ(l[1].colunas, (QStringList{"10", "1.01", "11.01", "2", "3", "4", "5.56", "50.48", "5.45"}));
    // A table already in the unit printed (UNIDADE 1000) goes as it is.
    EXPECT_EQ(l[2].colunas, (QStringList{"10000", "1006", "11006", "2000", "3000", "4000", "5556", "50.48", "999000"}));
}

// No layout is stored for this annex: its lines come straight from the table rows. Function,
// subfunction and description are tags of their own, so most checks here compare raw bytes,
// including indentation and CRLF line ends.
TEST_F(EscritoresRREO, AnnexIIOneLinePerSubfunctionIntraBudgetFirst)
{
    QList<Campo> campos{{"GRUPO", ftInteger}, {"FUNCAO", ftString}, {"CODIGO", ftString}, {"NOME", ftString}};
    for (const char *c : {"DOT_INICIAL", "CRED_ADD", "DOT_ATUAL", "DEMP_PER", "DEMP_ACUM", "DEMP_TPERC", "DLIQ_PER",
                          "DLIQ_ACUM", "DLIQ_TPERC", "RP_NAO_PROCESSADO", "SALDO"})
        campos.append({c, ftFloat});
    // Builds one row in the order of campos: the four identifying fields, then the amounts. The
    // list v must hold eleven numbers to match the eleven float fields. The name is decoded as
    // UTF-8 because it carries accents, the codes as Latin-1.
    auto linha = [](int grupo, const char *f, const char *c, const char *nome, QList<double> v) {
        QVariantList l{grupo, QString::fromLatin1(f), QString::fromLatin1(c), QString::fromUtf8(nome)};
        for (double x : v)
            l << x;
        return l;
    };
    // Apart from its zero CRED_ADD, subfunction 122 has a different number in each amount field,
    // so a swapped column would show. Row 301 has only CRED_ADD filled, which is not a printed
    // column, and still earns a line. Row 302 has only RP_NAO_PROCESSADO filled, so it must wait
    // for the sixth bimester.
    tabela("RREO_ANEXO02_DES.XML", campos,
           {linha(1, "04", "04", "ADMINISTRAÇÃO", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}),
            linha(1, "04", "122", "   Administração Geral", {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
            linha(1, "10", "301", "   Atenção Básica", {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
            linha(1, "10", "302", "   Só restos", {0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0}),
            linha(3, "09", "272", "   Previdência Intra", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})});
    ResultadoMS r = gera({2});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QFile f(r.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("    <descricao>Anexo 2 - RREO</descricao>\r\n    <tipo>1</tipo>\r\n"));
    // GRUPO 3 becomes tipofuncao 1. The code 09 loses its leading zero, and the description loses
    // its indentation and its accent.
    EXPECT_TRUE(xml.contains("      <linha>\r\n        <tipofuncao>1</tipofuncao>\r\n        <funcao>9</funcao>\r\n"
                             "        <subfuncao>272</subfuncao>\r\n        <descricao>Previdencia Intra</descricao>\r\n"));
    // The values of row 122 run 1 to 10 in table order, so the expected 1, 2, 3, 4, 6, 7, 8, 5, 10
    // shows the rearrangement: DEMP_TPERC (5) moves behind DLIQ_TPERC (8), and CRED_ADD (0) and
    // RP_NAO_PROCESSADO (9) are left out.
    EXPECT_TRUE(xml.contains("<funcao>4</funcao>\r\n        <subfuncao>122</subfuncao>\r\n        <descricao>Administracao "
                             "Geral</descricao>\r\n        <coluna>1</coluna>\r\n        <coluna>2</coluna>\r\n        "
                             "<coluna>3</coluna>\r\n        <coluna>4</coluna>\r\n        <coluna>6</coluna>\r\n        "
                             "<coluna>7</coluna>\r\n        <coluna>8</coluna>\r\n        <coluna>5</coluna>\r\n        "
                             "<coluna>10</coluna>\r\n"))
        << xml.constData();
    EXPECT_EQ(xml.count("<linha>"), 3); // subtotal row and the row with only unpaid commitments left out
    // The search starts at the first line tag, so a numero belonging to the annex or group heading
    // before it does not count.
    EXPECT_EQ(xml.indexOf("<numero>", xml.indexOf("<linha>")), -1);

    DMMS().TipoREF = QStringLiteral("6");
    r = gera({2});
    ASSERT_TRUE(r.ok);
    QFile f6(r.arquivo);
    ASSERT_TRUE(f6.open(QIODevice::ReadOnly));
    const QByteArray xml6 = f6.readAll();
    EXPECT_EQ(xml6.count("<linha>"), 4);
    // Four lines of ten values: the nine of the earlier bimesters plus RP_NAO_PROCESSADO. The
    // fourth line is subfunction 302, which that same column now makes worth showing.
    EXPECT_EQ(xml6.count("<coluna>"), 40);

    // A table without rows: no annex II at all.
    tabela("RREO_ANEXO02_DES.XML", campos, {});
    r = gera({2});
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(lidos(r).isEmpty());
}

// The same stored rows are read under four line maps, chosen by exercise and by whether the
// bimester is the sixth. One line number can lead to different rows: 106 reads SEQ 153 in 2013 but
// SEQ 134 in the sixth bimester of 2014.
TEST_F(EscritoresRREO, AnnexVIIIMapsByExerciseAndValuesByStatementPart)
{
    layout("ID_ANX8_RREO_2013.XML", QStringLiteral("A|8|1|2013\nG|1|G\nL|46|a\nL|66|b\nL|106|c\nL|1|d\n"));
    layout("ID_ANX8_RREO_2013_6B.XML", QStringLiteral("A|8|1|2013 6B\nG|1|G\nL|106|a\nL|107|b\nL|94|c\nL|75|d\n"));
    layout("ID_ANX8_RREO_2014.XML", QStringLiteral("A|8|1|2014\nG|1|G\nL|46|a\nL|124|b\nL|130|c\nL|94|d\n"));
    layout("ID_ANX8_RREO_2014_6B.XML", QStringLiteral("A|8|1|2014 6B\nG|1|G\nL|124|a\nL|130|b\nL|106|c\nL|98|d\n"));
    // The fields are SEQ, QUADRO, PREV_INICIAL, PREV_ATUAL, PERIODO, ACUMULADO, RESTOS and
    // PERCENTUAL. SEQ 66, 136 and 169 are left out on purpose: a sum must skip the first, and
    // lines mapped to the other two must come out as a zero.
    QList<QVariantList> rows{{1, 1, 1.0, 2.0, 3.0, 4.0, 0.0, 25.0},    {64, 3, 1.0, 1.0, 1.0, 1.0, 0.0, 0.1},
                             {65, 3, 1.0, 1.0, 1.0, 1.0, 0.0, 0.2},    {67, 3, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0},
                             {100, 7, 1.0, 1.0, 1.0, 8.0, 0.0, 0.0},   {134, 10, 1.0, 2.0, 3.0, 100.1, 0.2, 9.0},
                             {153, 12, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0},  {154, 12, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0},
                             {161, 13, 1.0, 2.0, 3.0, 4.0, 0.0, 0.0},  {165, 14, 1.0, 2.0, 3.0, 4.0, 0.0, 0.0},
                             {122, 15, 1.0, 2.0, 3.0, 4.0, 0.0, 0.0},  {126, 10, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}};
    tabela("RREO_ANEXO08.XML",
           {{"SEQ", ftInteger}, {"QUADRO", ftInteger}, {"PREV_INICIAL", ftFloat}, {"PREV_ATUAL", ftFloat},
            {"PERIODO", ftFloat}, {"ACUMULADO", ftFloat}, {"RESTOS", ftFloat}, {"PERCENTUAL", ftFloat}},
           rows);
    exercicio("2013");
    ResultadoMS r = gera({8});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QList<LinhaLida> l = lidos(r).value(0).linhas;
    ASSERT_EQ(l.size(), 4);
    // Three of the four rows exist, so the amounts add up to 3. The percentages 0.1 + 0.2 + 0.0
    // must give exactly 0.3, which a sum in binary doubles would not.
    EXPECT_EQ(l[0].colunas, (QStringList{"3", "3", "3", "3", "0.3"})); // SOMA46 over SEQ 64 to 67
    EXPECT_EQ(l[1].colunas, zeros(1));                                  // 99999
    EXPECT_EQ(l[2].colunas, (QStringList{"1", "2", "3", "9", "6"})); // 106 -> SEQ 153: ACUMULADO + RESTOS
    EXPECT_EQ(l[3].colunas, (QStringList{"1", "2", "3", "4", "25"}));
    EXPECT_EQ(l[3].descricao, QStringLiteral("d"));

    DMMS().TipoREF = QStringLiteral("6");
    r = gera({8});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    l = lidos(r).value(0).linhas;
    EXPECT_EQ(l[0].colunas, (QStringList{"1", "2", "3", "9", "5", "6"}));  // 106: with RESTOS in the sixth
    // SEQ 154 holds the same amounts as 153 under the same QUADRO 12, yet PERIODO and the separate
    // RESTOS are gone and 4 + 5 = 9 remains. QUADRO alone therefore does not settle which values a
    // line carries.
    EXPECT_EQ(l[1].colunas, (QStringList{"1", "2", "9", "6"}));            // 107 -> SEQ 154
    EXPECT_EQ(l[2].colunas, zeros(1));                                     // 94 -> SEQ 136, absent
    // QUADRO 7 gives a single value, the ACUMULADO of 8; the other amounts of the row are not
    // shown.
    EXPECT_EQ(l[3].colunas, (QStringList{"8"}));                           // 75 -> SEQ 100, QUADRO 7

    exercicio("2014");
    DMMS().TipoREF = QStringLiteral("2");
    r = gera({8});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    l = lidos(r).value(0).linhas;
    EXPECT_EQ(l[0].colunas, (QStringList{"1", "1", "1", "1", "0.1"})); // 46 -> SEQ 64 alone
    // Only PERIODO and ACUMULADO are given for this part of the statement.
    EXPECT_EQ(l[1].colunas, (QStringList{"3", "4"}));                  // 124 -> SEQ 161, QUADRO 13
    EXPECT_EQ(l[2].colunas, zeros(1));                                 // 130 -> SEQ 169, absent
    EXPECT_TRUE(l[3].colunas.isEmpty());                               // 94 -> SEQ 122, QUADRO 15
    // The pair at the end is the layout line and the SEQ it was mapped to. The message does not
    // fail the run: r.ok was true above.
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 8 "
                                                   "\rLinha/Ordem Inexistente: 94/122")});
    DMMS().TipoREF = QStringLiteral("6");
    r = gera({8});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    l = lidos(r).value(0).linhas;
    EXPECT_EQ(l[0].colunas, (QStringList{"4"}));                                // 124 -> SEQ 165, QUADRO 14
    EXPECT_EQ(l[1].colunas, zeros(1));                                          // 130: no key in the sixth
    // ACUMULADO and RESTOS are joined, 100.1 + 0.2 = 100.3, exact to the digit.
    EXPECT_EQ(l[2].colunas, (QStringList{"1", "2", "3", "100.3", "9"}));        // 106 -> SEQ 134
    // SEQ 126 is in QUADRO 10 like SEQ 134 just above, but here ACUMULADO 4 and RESTOS 5 stay in
    // separate columns.
    EXPECT_EQ(l[3].colunas, (QStringList{"1", "2", "3", "4", "5", "6"}));      // 98 -> SEQ 126
}

TEST_F(EscritoresRREO, AnnexXIIValuesByBlockAndTheLinesWithoutRows)
{
    const QString linhas = QStringLiteral("G|1|G\nL|1|a\nL|25|b\nL|44|c\nL|52|d\nL|60|e\nL|3|f\nL|79|g\nL|19|h\n");
    layout("ID_ANX12_RREO_2013.XML", QStringLiteral("A|12|1|XII\n") + linhas);
    layout("ID_ANX12_RREO_2013_6B.XML", QStringLiteral("A|12|1|XII 6B\n") + linhas);
    tabela("RREO_ANEXO12_AUX.XML",
           {{"ORDEM", ftInteger}, {"GRUPO", ftInteger}, {"PREV_INICIAL", ftFloat}, {"PREV_ATUAL", ftFloat},
            {"PERIODO", ftFloat}, {"ACUMULADA", ftFloat}, {"NPROCESSADO", ftFloat}, {"PERC", ftFloat},
            {"PERC_EMP", ftFloat}},
           {{1, 1, 1.0, 2.0, 3.0, 4.0, 5.0, 15.27, 7.0},
            {60, 5, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0},
            {3, 13, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0},
            {40, 30, 1.0, 2.0, 3.0, 1234.5, 5.0, 6.0, 7.0}});
    ResultadoMS r = gera({12});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QList<LinhaLida> l = lidos(r).value(0).linhas;
    ASSERT_EQ(l.size(), 8);
    // PERIODO (3) is left out for GRUPO 1, and the percentage comes from PERC, not from PERC_EMP.
    EXPECT_EQ(l[0].colunas, (QStringList{"1", "2", "4", "15.27"}));
    EXPECT_EQ(l[1].colunas, (QStringList{"1", "2", "3", "7", "4", "6"}));
    EXPECT_EQ(l[2].colunas, zeros(6));
    EXPECT_EQ(l[3].colunas, zeros(5));
    EXPECT_EQ(l[4].colunas, zeros(3));
    EXPECT_TRUE(l[5].colunas.isEmpty()); // group 13: the layout message
    EXPECT_TRUE(l[6].colunas.isEmpty()); // not in the map: the message with an empty key
    EXPECT_EQ(l[7].colunas, QStringList{"1234.5"});
    EXPECT_EQ(r.avisos, (QStringList{QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 12 "
                                                    "\rLinha/Ordem Inexistente: 3/3"),
                                     QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 12 "
                                                    "\rLinha/Ordem Inexistente: 79/")}));

    DMMS().TipoREF = QStringLiteral("6");
    r = gera({12});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    l = lidos(r).value(0).linhas;
    // The sixth bimester drops PERC_EMP (7) from this block, so five values remain. The line
    // without a row shrinks in step, from six zeros to five.
    EXPECT_EQ(l[1].colunas, (QStringList{"1", "2", "3", "4", "6"}));
    EXPECT_EQ(l[2].colunas, zeros(5));
}

TEST_F(EscritoresRREO, AnnexIIITwelveMonthsEndingWithTheBimesterTheirTotalAndTheForecast)
{
    layout("ID_ANX3_RREO_2013.XML", QStringLiteral("A|3|1|III\nG|1|G\nL|1|a\nL|27|b\nL|28|c\n"));
    QList<Campo> impresso{{"SEQ", ftInteger}, {"PREV_ATUAL", ftFloat}};
    QVariantList seq1{1, 5000.0}, seq45{45, 7.0};
    // The 24 names lie in one buffer of 8-byte slots: VALOR, two digits and a terminating zero.
    // The name of month m therefore starts at (m - 1) * 8, for example 104 for VALOR14. Being
    // static, the buffer outlives the pointers into it that are handed to the field list.
    static const QByteArray nomes = [] {
        QByteArray b;
        for (int m = 1; m <= 24; ++m)
            b += QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')).toLatin1() + '\0';
        return b;
    }();
    // Fields and values grow in the same loop, so they stay aligned. VALOR01 to VALOR12 are the
    // previous exercise and VALOR13 to VALOR24 the current one. The first bimester ends at month
    // 14 and its twelve months start at 3; months outside hold 1.0, so a window shifted by one
    // would change both a column and the total.
    for (int m = 1; m <= 24; ++m) {
        impresso.append({nomes.constData() + (m - 1) * 8, ftFloat});
        seq1 << (m >= 3 && m <= 14 ? 100.25 : 1.0);
        seq45 << double(m);
    }
    tabela("RREO_ANEXO03_PRINT.XML", impresso, {seq1, seq45});
    ResultadoMS r = gera({3});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QList<LinhaLida> l = lidos(r).value(0).linhas;
    ASSERT_EQ(l.size(), 3);
    // Twelve months, their total 12 * 100.25 = 1203, then PREV_ATUAL: fourteen values in all.
    QStringList esperado(12, QStringLiteral("100.25"));
    esperado << QStringLiteral("1203") << QStringLiteral("5000");
    EXPECT_EQ(l[0].colunas, esperado); // March of the previous exercise to February
    EXPECT_EQ(l[1].colunas.mid(0, 2), (QStringList{"3", "4"}));
    EXPECT_EQ(l[1].colunas.at(12), QStringLiteral("102")); // 3 + ... + 14
    EXPECT_EQ(l[2].colunas, zeros(14));

    // The sixth bimester reads the twelve months of the exercise only.
    DMMS().TipoREF = QStringLiteral("6");
    QList<Campo> rcl{{"SEQ", ftInteger}, {"PREV_ATUAL", ftFloat}};
    // This table has twelve months and unpadded names, VALOR1 rather than VALOR01.
    static const char *const meses[] = {"VALOR1", "VALOR2", "VALOR3", "VALOR4",  "VALOR5",  "VALOR6",
                                        "VALOR7", "VALOR8", "VALOR9", "VALOR10", "VALOR11", "VALOR12"};
    QVariantList linha1{1, 9.0};
    for (const char *m : meses) {
        rcl.append({m, ftFloat});
        linha1 << 0.1;
    }
    // Removing the 24-month table shows that the sixth bimester does not depend on it.
    store.packets.remove(QStringLiteral("RREO_ANEXO03_PRINT.XML"));
    tabela("RREO_ANEXO03_RCL.XML", rcl, {linha1});
    r = gera({3});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    l = lidos(r).value(0).linhas;
    // Twelve times 0.1 must be exactly 1.2, although 0.1 has no exact binary form.
    EXPECT_EQ(l[0].colunas.at(12), QStringLiteral("1.2"));
    EXPECT_EQ(l[0].colunas.at(13), QStringLiteral("9"));
}

TEST_F(EscritoresRREO, AnnexIVBlocksAndTheTotalExpensesAsRows30Plus46)
{
    layout("ID_ANX4_RREO_2013.XML", QStringLiteral("A|4|1|IV\nG|1|G\nL|1|a\nL|45|b\nL|56|c\nL|57|d\nL|87|e\n"));
    tabela("RREO_ANEXO04.XML",
           {{"SEQ", ftInteger}, {"QUADRO", ftInteger}, {"PREV_INICIAL", ftFloat}, {"PREV_ATUAL", ftFloat},
            {"PERIODO", ftFloat}, {"ACUMULADO", ftFloat}, {"ACUMULADO_ANT", ftFloat}, {"RP_NAO_PROCESSADO", ftFloat},
            {"RP_NAO_PROCESSADO_ANT", ftFloat}},
           {{1, 1, 1.0, 2.0, 3.0, 4.0, 5.0, 0.0, 0.0},
            {30, 2, 0.0, 0.0, 0.0, 800.0, 10.0, 50.0, 0.0},
            {46, 2, 0.0, 0.0, 0.0, 200.0, 0.5, 0.0, 0.0},
            {47, 2, 1.0, 2.0, 3.0, 1050.0, 99.0, 50.0, 1.0},
            {70, 5, 1.0, 2.0, 3.0, 4.0, 5.0, 0.0, 0.0},
            {75, 6, 1.0, 2.0, 3.0, 4.0, 5.0, 0.0, 0.0}});
    // The bytes are kept before gera() because the total is recomputed from rows of this very
    // table; a writer that edited the stored rows to do so would change them.
    const QByteArray antes = store.packets.value(QStringLiteral("RREO_ANEXO04.XML"));
    DMMS().TipoREF = QStringLiteral("6");
    ResultadoMS r = gera({4});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QList<LinhaLida> l = lidos(r).value(0).linhas;
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].colunas, (QStringList{"1", "2", "3", "4", "5"}));
    // ACUMULADO is 800 + 200 = 1000 and ACUMULADO_ANT is 10 + 0.5 = 10.5, taken from rows 30 and
    // 46. The forecasts, PERIODO and the final 1 are found only in row 47, so the line mixes
    // computed and stored values.
    EXPECT_EQ(l[1].colunas, (QStringList{"1", "2", "3", "1000", "50", "10.5", "1"}));
    EXPECT_EQ(l[2].colunas, QStringList{"4"});
    EXPECT_EQ(l[3].colunas, (QStringList{"2", "5", "4"}));
    EXPECT_TRUE(l[4].colunas.isEmpty());
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 4 "
                                                   "\rLinha/Ordem Inexistente: 87/")});
    // The annex's stored table is left as it was.
    EXPECT_EQ(store.packets.value(QStringLiteral("RREO_ANEXO04.XML")), antes);
}

TEST_F(EscritoresRREO, AnnexesVIXXAndXIKeysGroupsAndComputedYears)
{
    layout("ID_ANX5_RREO_2013.XML", QStringLiteral("A|5|1|V\nG|1|G\nL|1|a\nL|10|b\nL|11|c\nL|13|d\nL|15|e\nL|2|f\n"));
    tabela("RREO_ANEXO05_AUX.XML",
           {{"SEQ", ftInteger}, {"GRUPO", ftInteger}, {"EXER_ANT", ftFloat}, {"BIM_ANT", ftFloat}, {"BIM_ATUAL", ftFloat}},
           {{1, 1, 1.0, 2.0, 3.0}, {10, 2, 1.0, 2.0, 3.0}, {23, 3, 4.0, 5.0, 6.0}, {2, 7, 1.0, 1.0, 1.0}});
    tabela("RREO_ANEXO05_METAFISCAL.XML", {{"VALOR", ftCurrency}}, {{-1500.5}});
    // The group number picks the table: group 1 reads the _R extract, 2 the _D extract by ORDEM
    // and 3 the _A extract. Group 4 has no table and leads to the message.
    layout("ID_ANX9_RREO_2013.XML", QStringLiteral("A|9|1|IX\nG|1|R\nL|1|a\nG|2|D\nL|5|b\nL|4|c\nG|3|A\nL|6|d\nG|4|X\nL|7|e\n"));
    tabela("RREO_ANEXO09_R.XML", {{"PREV_ATUAL", ftFloat}, {"ACUMULADA", ftFloat}, {"SALDO", ftFloat}}, {{1.0, 2.0, 3.0}});
    tabela("RREO_ANEXO09_D.XML",
           {{"ORDEM", ftInteger}, {"PREV_ATUAL", ftFloat}, {"PERIODO", ftFloat}, {"ACUMULADA", ftFloat}, {"SALDO", ftFloat}},
           {{5, 1.0, 2.0, 3.0, 4.0}});
    tabela("RREO_ANEXO09_A.XML", {{"PREV_ATUAL", ftFloat}, {"ACUMULADA", ftFloat}, {"SALDO", ftFloat}}, {});
    layout("ID_ANX10_RREO_2013.XML", QStringLiteral("A|10|1|X\nG|1|Projeção\nL|1|ignorada\n"));
    // The years are stored in descending order and one lies beyond the limit, to show that the
    // writer sorts and cuts. For 2015 the stored SALDO of 7 differs from RECEITA - DESPESA, so the
    // two can be told apart in the output.
    tabela("RREO_ANEXO10_MS.XML", {{"ANO", ftInteger}, {"RECEITA", ftCurrency}, {"DESPESA", ftCurrency}, {"SALDO", ftCurrency}},
           {{2088, 1.0, 1.0, 1.0}, {2015, 1000.1, 1000.05, 7.0}, {2014, 10.0, 20.0, -10.0}});
    layout("ID_ANX11_RREO_2013.XML", QStringLiteral("A|11|1|XI\nG|1|G\nL|1|a\nL|2|b\nL|10|c\n"));
    tabela("RREO_ANEXO11.XML",
           {{"ORDEM", ftInteger}, {"GRUPO", ftInteger}, {"PREV_ATUAL", ftFloat}, {"ACUMULADA", ftFloat}, {"SALDO", ftFloat}},
           {{1, 1, 10.0, 5.0, 5.0}, {3, 3, 10.0, 4.0, 6.0}});
    // Four annexes in one call go into one document in this order, so a[0] is V, a[1] is IX, a[2]
    // is X and a[3] is XI. Their messages gather in one list in the same order.
    ResultadoMS r = gera({5, 9, 10, 11});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    const QList<AnexoLido> a = lidos(r);
    ASSERT_EQ(a.size(), 4);
    const QList<LinhaLida> &v = a[0].linhas;
    EXPECT_EQ(v[0].colunas, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(v[1].colunas, (QStringList{"2", "3"}));      // nominal result: two values
    EXPECT_EQ(v[2].colunas, QStringList{"-1500.5"});       // the goal
    EXPECT_EQ(v[3].colunas, zeros(3));                     // 99999
    EXPECT_EQ(v[4].colunas, (QStringList{"4", "5", "6"})); // 15 -> SEQ 23
    EXPECT_TRUE(v[5].colunas.isEmpty());                   // GRUPO 7: layout message
    const QList<LinhaLida> &ix = a[1].linhas;
    EXPECT_EQ(ix[0].colunas, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ix[1].colunas, (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(ix[2].colunas.isEmpty()); // ORDEM 4 absent: nothing, no message
    // The _A table exists but has no rows, which gives three zeros; a missing ORDEM in the _D
    // table leaves the line empty instead.
    EXPECT_EQ(ix[3].colunas, zeros(3));
    EXPECT_TRUE(ix[4].colunas.isEmpty());
    EXPECT_EQ(r.avisos, (QStringList{QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 5 "
                                                    "\rLinha/Ordem Inexistente: 2/2"),
                                     QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 9 "
                                                    "\rLinha/Ordem Inexistente: 7/")}));
    // Annex X: the years up to 2087 in order, without numero nor descricao.
    QFile f(r.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    // The four values are RECEITA, DESPESA, the stored SALDO and the difference computed for that
    // year alone: 1000.1 - 1000.05 = 0.05 for 2015, with nothing carried over from the -10 of
    // 2014.
    EXPECT_TRUE(xml.contains("      <linha>\r\n        <exercicio>2014</exercicio>\r\n        <coluna>10</coluna>\r\n"
                             "        <coluna>20</coluna>\r\n        <coluna>-10</coluna>\r\n        <coluna>-10</coluna>\r\n"
                             "      </linha>\r\n      <linha>\r\n        <exercicio>2015</exercicio>\r\n"
                             "        <coluna>1000.1</coluna>\r\n        <coluna>1000.05</coluna>\r\n        <coluna>7</coluna>\r\n"
                             "        <coluna>0.05</coluna>\r\n      </linha>\r\n    </grupo>"))
        << xml.constData();
    EXPECT_FALSE(xml.contains("2088"));
    EXPECT_FALSE(xml.contains("ignorada"));
    const QList<LinhaLida> &xi = a[3].linhas;
    EXPECT_EQ(xi[0].colunas, (QStringList{"10", "5", "0"}));      // GRUPO 1: three values
    EXPECT_EQ(xi[1].colunas, (QStringList{"10", "4", "0", "6"})); // 2 -> ORDEM 3
    // ORDEM is absent, and the line still gets four values. Zeros in this annex are written as a
    // plain 0, unlike the 0.00 expected in Annex I.
    EXPECT_EQ(xi[2].colunas, (QStringList{"0", "0", "0", "0"}));
}

TEST_F(EscritoresRREO, AnnexVIBlocksByBimesterAndTheGoalsFallback)
{
    const QString linhas = QStringLiteral("G|1|G\nL|1|a\nL|38|b\nL|53|c\nL|56|d\nL|57|e\n");
    // This layout is the one without a bimester suffix. Storing it as well lets the last step, in
    // the second bimester, fail on the missing table rather than on a missing layout.
    layout("ID_ANX6_RREO_2013.XML", QStringLiteral("A|6|1|VI\n") + linhas);
    layout("ID_ANX6_RREO_2013_3B.XML", QStringLiteral("A|6|1|VI 3B\n") + linhas);
    layout("ID_ANX6_RREO_2013_6B.XML", QStringLiteral("A|6|1|VI 6B\n") + linhas);
    const QList<Campo> campos{{"ORDEM", ftInteger},     {"GRUPO", ftInteger},
                              {"PREV_ATUAL", ftFloat},  {"PERIODO", ftFloat},
                              {"ACUMULADA", ftFloat},   {"ACUM_ANTER", ftFloat},
                              {"RP_NAO_PROCESSADO", ftFloat}, {"RP_NAO_PROCESSADO_ANTER", ftFloat}};
    // The first three rows share the same amounts under GRUPO 1, 3 and 4, so differing columns
    // come from the block and the bimester. Row 200 is all zeros to bring in the value from the
    // DIG table, where it is found under the same number in SEQ.
    const QList<QVariantList> rows{{1, 1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0},
                                   {150, 3, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0},
                                   {170, 4, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0},
                                   {200, 7, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
    tabela("BIM3_RREO_ANEXO06_SIGAP.XML", campos, rows);
    tabela("BIM6_RREO_ANEXO06_SIGAP.XML", campos, rows);
    tabela("RREO_ANEXO06_DIG.XML", {{"SEQ", ftInteger}, {"VALOR01", ftCurrency}}, {{200, -250000.5}});
    DMMS().TipoREF = QStringLiteral("3");
    ResultadoMS r = gera({6});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QList<AnexoLido> a = lidos(r);
    EXPECT_EQ(a[0].descricao, QStringLiteral("VI 3B"));
    QList<LinhaLida> l = a[0].linhas;
    // PREV_ATUAL, PERIODO, ACUMULADA and ACUM_ANTER. The two RP fields, 5 and 6, are held back
    // until the sixth bimester.
    EXPECT_EQ(l[0].colunas, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(l[1].colunas, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(l[2].colunas, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(l[3].colunas, QStringList{"-250000.5"}); // no goal in the statement: the typed one
    EXPECT_TRUE(l[4].colunas.isEmpty());
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 6 "
                                                   "\rLinha/Ordem Inexistente: 57/")});
    DMMS().TipoREF = QStringLiteral("6");
    r = gera({6});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    l = lidos(r).value(0).linhas;
    // Each RP value follows the accumulated value it belongs to: 3 then 5 for the current
    // exercise, 4 then 6 for the previous one.
    EXPECT_EQ(l[1].colunas, (QStringList{"1", "2", "3", "5", "4", "6"}));
    // GRUPO 4 has the same amounts, but ACUMULADA (3) is not among its five values in the sixth
    // bimester.
    EXPECT_EQ(l[2].colunas, (QStringList{"1", "2", "5", "4", "6"}));
    // The bimester's own copy is required.
    DMMS().TipoREF = QStringLiteral("2");
    r = gera({6});
    // A missing table fails the whole run and is named in erro, whereas an unmapped line only adds
    // an entry to avisos.
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("BIM2_RREO_ANEXO06_SIGAP.XML"))) << r.erro.toStdString();
}

TEST_F(EscritoresRREO, AnnexXIIIBalancesTheTwoEntitiesAndTheTotals)
{
    // Line "01" is row 1; group "01" is not the balances (its number is compared as text).
    layout("ID_ANX13_RREO_2013.XML", QStringLiteral("A|13|1|XIII\nG|1|Saldos\nL|01|a\nL|2|b\nG|02|Despesas\nL|1|x\n"
                                                    "G|3|Totais\nL|19|c\nL|21|d\nG|01|Outros\nL|1|e\n"));
    tabela("RREO_ANEXO13_ESP.XML",
           {{"SEQ", ftInteger}, {"SALDO_INICIAL", ftFloat}, {"BIMESTRE", ftFloat}, {"ACUMULADA", ftFloat}, {"SALDO", ftFloat}},
           {{1, 1.0, 2.0, 3.0, 4.0}});
    QList<Campo> des{{"TITULO", ftString}};
    static const char *const cols[] = {"COLUNA00", "COLUNA01", "COLUNA02", "COLUNA03", "COLUNA04", "COLUNA05",
                                       "COLUNA06", "COLUNA07", "COLUNA08", "COLUNA09", "COLUNA10"};
    // Rows are told apart by TITULO, so these texts act as keys and must match to the accent. The
    // row for the entity not stored here still has to appear, filled with zeros.
    QVariantList ente{QStringLiteral("Do Ente Federado")}, rcl{QStringLiteral("RECEITA CORRENTE LÍQUIDA (RCL)")};
    for (int i = 0; i < 11; ++i) {
        des.append({cols[i], ftFloat});
        ente << double(i);
        rcl << 1000.5;
    }
    tabela("RREO_ANEXO13_DES.XML", des, {ente, rcl});
    ResultadoMS r = gera({13});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QFile f(r.arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("      <linha>\r\n        <ente>Do Ente Federado</ente>\r\n        <coluna>0.00</coluna>\r\n"
                             "        <coluna>1</coluna>\r\n"));
    // The document is in a single-byte encoding, where \xe3 is the letter a with tilde. The escape
    // ends by itself because the o after it is not a hexadecimal digit; a letter from a to f there
    // would be taken into it.
    EXPECT_TRUE(xml.contains("        <ente>Das Estatais N\xe3o-Dependentes</ente>\r\n        <coluna>0.00</coluna>\r\n"));
    // Group 02 ignores the lines of its layout and writes the two entities instead, so the
    // description x must not appear.
    EXPECT_FALSE(xml.contains("<descricao>x</descricao>"));
    const QList<LinhaLida> l = lidos(r).value(0).linhas;
    // Two balances, two entities, two totals and the single line of group 01 make seven.
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0].colunas, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(l[1].colunas, zeros(4));
    EXPECT_EQ(l[2].colunas.size(), 11);
    EXPECT_EQ(l[3].colunas, zeros(11));
    EXPECT_EQ(l[4].colunas, QStringList(11, QStringLiteral("1000.5")));
    EXPECT_TRUE(l[5].colunas.isEmpty());
    EXPECT_TRUE(l[6].colunas.isEmpty());
    EXPECT_TRUE(r.avisos.isEmpty());
}


} // namespace

namespace {

// Annex VII's lines on the demo database: the sums of the 26 lines hold
// their identities, and the totals match sums read directly in SQL.
TEST(Anexo7MS, TwentySixLinesFromOneGroupedReadAgainstDirectSums)
{
    auto c = testsupport::conectaDemo(2014);
    // Exercise 2014 and third bimester, so the amounts run to 30 June 2014, the date used in the
    // SQL below.
    const QList<LinhaAnexo7> linhas = CalculaAnexo7(*c, 2014, 3);
    ASSERT_EQ(linhas.size(), 26);
    std::map<int, QList<Bcd>> v;
    for (const LinhaAnexo7 &l : linhas)
        v[l.ordem] = l.valores;
    // Together with the size of 26 this shows that the numbers are exactly 1 to 26 with no
    // duplicate. It also keeps v[n] below from quietly creating an empty entry for a missing line.
    for (int ordem = 1; ordem <= 26; ++ordem)
        ASSERT_TRUE(v.count(ordem)) << ordem;
    for (int i = 0; i < 11; ++i) {
        // The identities nest: 26 is 1 + 25, 1 is 2 + 17, 2 is 3 + 10, and 3 is the sum of 4 to 9.
        // Checking them in each of the eleven columns ties the grand total compared with SQL below
        // to its parts.
        EXPECT_EQ(v[1][i], v[2][i] + v[17][i]) << "coluna " << i;
        EXPECT_EQ(v[2][i], v[3][i] + v[10][i]) << "coluna " << i;
        EXPECT_EQ(v[26][i], v[1][i] + v[25][i]) << "coluna " << i;
        Bcd grupos;
        for (int o = 4; o <= 9; ++o)
            grupos += v[o][i];
        EXPECT_EQ(v[3][i], grupos) << "coluna " << i;
    }
    // Shared tail of the three queries. Each must name DESPES as B before it and may only append
    // AND conditions after it. The OR is enclosed in its own parentheses so that those conditions
    // apply to both of its branches. A company with a null ADM counts as D.
    const QString base = QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
                                        "WHERE C.BALCO LIKE '3211%' AND (SUBSTRING(B.CATEC_ANT FROM 8 FOR 2) = '91' OR "
                                        "(COALESCE(D.ADM, 'D') IN ('D', 'I') AND SUBSTRING(B.CATEC_ANT FROM 3 FOR 1) IN "
                                        "('1','2','3','4','5','6')))");
    auto sql = [&](const QString &s) { return DecimalMS(testsupport::escalar(*c, s)); };
    EXPECT_EQ(v[26][2], sql(QStringLiteral("SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R INNER JOIN DESPES B ON B.PKEMP = R.PKEMP") +
                            base + QStringLiteral(" AND C.RPROC = 'S' AND R.DTLAN <= '30.06.2014'")));
    // A null RPROC counts as N here, and only commitments dated in 2013, the exercise before the
    // one reported, are summed.
    EXPECT_EQ(v[26][6], sql(QStringLiteral("SELECT SUM(B.VADEM) FROM DESPES B") + base +
                            QStringLiteral(" AND COALESCE(C.RPROC, 'N') = 'N' AND EXTRACT(YEAR FROM B.DATAE) = 2013")));
    EXPECT_EQ(v[26][7], sql(QStringLiteral("SELECT SUM(V.VADEM) FROM VIEWLIQ V INNER JOIN DESPES B ON B.PKEMP = V.PKEMP") + base +
                            QStringLiteral(" AND C.RPROC = 'N' AND V.VADEM <> 0 AND V.DATAE <= '30.06.2014'")));
    // The demo has unpaid commitments to show.
    bool algum = false;
    for (const Bcd &x : v[26])
        algum = algum || !x.isZero();
    // With no amounts at all, the identities above would hold as 0 = 0 + 0 and prove nothing, so
    // at least one column of the grand total must be non-zero.
    EXPECT_TRUE(algum);

}

} // namespace

namespace {

TEST_F(EscritoresRREO, AnnexXIVSymbolicKeysSumsAndTheEducationMinimums)
{
    // The 3B layout is the one used here although SetUp leaves the first bimester selected. In
    // this annex the bimester mark comes before the exercise in the layout name.
    layout("ID_ANX14_RREO_3B_2013.XML", QStringLiteral("A|14|1|XIV\nG|1|G\nL|1|a\nL|27|b\nL|28|c\nL|29|d\nL|36|e\n"
                                                       "L|38|f\nL|51|g\nL|13|h\nL|2|i\nL|40|j\n"));
    layout("ID_ANX14_RREO_6B_2013.XML", QStringLiteral("A|14|1|XIV 6B\nG|1|G\nL|14|a\nL|2|b\nG|4|H\nL|19|c\nL|27|d\n"));
    // The rows of NATU U differ by powers of ten, so a sum shows which of them went in: 11 is rows
    // 37 and 38, and a digit in the hundreds would betray row 39 of GRUPO 7.
    tabela("RREO_ANEXO14_RESUMO.XML",
           {{"NATU", ftString}, {"GRUPO", ftInteger}, {"ORDEM", ftFloat}, {"DISCRICAO", ftString}, {"PREV_INICIAL", ftCurrency},
            {"PREV_ATUAL", ftCurrency}, {"PERIODO", ftCurrency}, {"ACUMULADA", ftCurrency}, {"PERC", ftCurrency},
            {"SALDO", ftCurrency}},
           {{"A", 1, 1.0, "Previsão", 1.0, 2.0, 0.1, 0.2, 0.0, 0.0},
            {"A", 1, 2.0, "Previsão", 1.0, 2.0, 0.2, 0.1, 0.0, 0.0},
            {"B", 1, 11.0, "Despesa", 1.0, 2.0, 3.0, 4.0, 0.0, 0.0},
            {"U", 6, 37.0, "   PODER EXECUTIVO", 1.0, 2.0, 3.0, 4.0, 0.0, 0.0},
            {"U", 6, 38.0, "   PODER LEGISLATIVO", 10.0, 20.0, 30.0, 40.0, 0.0, 0.0},
            {"U", 7, 39.0, "   PODER EXECUTIVO", 100.0, 200.0, 300.0, 400.0, 0.0, 0.0},
            {"X", 99, 24.0, "Outro", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}});
    // MINIMO is text with a percent sign, not a number, so the writer has to turn it into a plain
    // value.
    tabela("RREO_ANEXO08_MDE.XML",
           {{"SEQ", ftInteger}, {"NOME", ftString}, {"ACUMULADO", ftCurrency}, {"MINIMO", ftString}, {"APLICADO", ftCurrency}},
           {{2, "FUNDEB", 500.0, "60%", 61.5}});
    ResultadoMS r = gera({14});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    QList<LinhaLida> l = lidos(r).value(0).linhas;
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l[0].colunas, (QStringList{"0.3", "0.3"}));                // T1: NATU A, GRUPO 1, exact sums
    EXPECT_EQ(l[1].colunas, (QStringList{"11", "22", "33", "44"}));      // T3: NATU U, GRUPO 6
    EXPECT_EQ(l[2].colunas, (QStringList{"1", "2", "3", "4"}));          // 28: group 6 but the legislative row
    EXPECT_EQ(l[3].colunas, (QStringList{"10", "20", "30", "40"}));      // 29: the legislative row
    EXPECT_EQ(l[4].colunas, (QStringList{"500", "60", "61.5"}));         // G7.2: "60%" written 60
    EXPECT_EQ(l[5].colunas, zeros(2));                                   // G8.1 without the annex IX extract
    EXPECT_EQ(l[6].colunas, zeros(1));                                   // G12
    EXPECT_EQ(l[7].colunas, (QStringList{"3", "4"}));                    // 11.1: GRUPO 1, ORDEM 11
    EXPECT_EQ(l[8].colunas, (QStringList{"0.1", "0.2"}));                // ORDEM 1, GRUPO 1
    // The row exists, but its GRUPO 99 has no value list. The message therefore gives three parts:
    // layout line, ORDEM and GRUPO.
    EXPECT_TRUE(l[9].colunas.isEmpty());                                 // ORDEM 24 of GRUPO 99
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Erro de Layout. Contate o suporte para correção do Anexo 14 "
                                                   "\rLinha/Ordem/Grupo Inexistente: 40/24/99")});

    // Sixth bimester: no messages; lines without rows by their layout group.
    DMMS().TipoREF = QStringLiteral("6");
    r = gera({14});
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    l = lidos(r).value(0).linhas;
    // The width of a line without a row follows its layout group: two zeros in group 1 here, three
    // in group 4 below.
    EXPECT_EQ(l[0].colunas, zeros(2)); // 9999 in group 1
    EXPECT_EQ(l[1].colunas, (QStringList{"0.1", "0.2"}));
    EXPECT_EQ(l[2].colunas, zeros(3)); // 9999 in group 4
    EXPECT_EQ(l[3].colunas, (QStringList{"500", "60", "61.5"}));
    EXPECT_TRUE(r.avisos.isEmpty());
}

} // namespace
