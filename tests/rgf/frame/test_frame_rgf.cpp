// The RGF frame without a database: the periods and their names, the limits
// of each branch, the line conditions' LIKE, the import text records and
// their atomic file, the summary table's rows and annex I's copy into it,
// the line formulas of the engine, the history's trajectory.

#include "platform/data/ClientDataSet.h"
#include "platform/io/AtomicFile.h"
#include "rgf/anexo01/RGF01Quadro.h"
#include "rgf/anexo01/RGF_ANX1.h"
#include "rgf/frame/Anexo7_RGF.h"
#include "rgf/frame/ArquivosRGF.h"
#include "rgf/frame/FrameRGF.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rgf;

// A period is tested as a pure value: its kind, index and year give every date, column and label
// below, with no database. The labels are compared whole, spacing and abbreviations included, so a
// change to any of them shows up here.
TEST(PeriodoRGF, DatesWindowRevenueColumnAndNamesOfEveryPeriod)
{
    // Each case pairs a period with its first and last day, its last revenue column, and then the
    // five texts in the order the loop checks them.
    struct Caso {
        PeriodoRGF p;
        QDate inicio, fim;
        int ultimaColuna;
        QString meses, coluna, sigap, pdf, texto;
    };
    // The last column counts months from January of the previous year, so it is 12 plus the
    // closing month: April gives 16, October 22, December 24. The label's window is the twelve
    // months ending there; for 16 it starts at column 5, May of 2013. The revenue column is the
    // closing month halved (June gives BIM3), except for a single month, which keeps its own
    // number as MES10.
    const std::vector<Caso> casos = {
        {PeriodoRGF::quadrimestre(1, 2014), {2014, 1, 1}, {2014, 4, 30}, 16, "Mai/2013 a Abri/2014", "BIM2", "QUA1",
         "1QUAD.PDF", "1 - Janeiro  a  Abril"},
        {PeriodoRGF::quadrimestre(2, 2014), {2014, 5, 1}, {2014, 8, 31}, 20, "Set/2013 a Ago/2014", "BIM4", "QUA2",
         "2QUAD.PDF", "2 - Maio a  Agosto"},
        {PeriodoRGF::quadrimestre(3, 2014), {2014, 9, 1}, {2014, 12, 31}, 24, "Jan/2014 a Dez/2014", "BIM6", "QUA3",
         "3QUAD.PDF", "3 - Setembro  a  Dezembro"},
        // Both semesters cover the year up to their end.
        {PeriodoRGF::semestre(1, 2014), {2014, 1, 1}, {2014, 6, 30}, 18, "Jul/2013 a Jun/2014", "BIM3", "SEM1", "1SEM.PDF",
         "1 - Janeiro   a  Junho"},
        {PeriodoRGF::semestre(2, 2014), {2014, 1, 1}, {2014, 12, 31}, 24, "Jan/2014 a Dez/2014", "BIM6", "SEM7", "7SEM.PDF",
         "7 - Julho   a     Dezembro"},
        {PeriodoRGF::mes(10, 2014), {2014, 10, 1}, {2014, 10, 31}, 22, "Nov/2013 a Out/2014", "MES10", "MES10", "10MES.PDF",
         "10 - Outubro"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(c.p.dataInicial(), c.inicio);
        EXPECT_EQ(c.p.dataFinal(), c.fim);
        EXPECT_EQ(c.p.ultimaColuna(), c.ultimaColuna);
        EXPECT_EQ(c.p.rotuloMeses(), c.meses);
        EXPECT_EQ(c.p.colunaRcl(), c.coluna);
        EXPECT_EQ(c.p.parteSigap(), c.sigap);
        EXPECT_EQ(c.p.sufixoPdf(), c.pdf);
        EXPECT_EQ(c.p.textoCombo(), c.texto);
    }
    EXPECT_EQ(PeriodoRGF::semestre(1, 2014).quadrimestreHistorico(), 3);
    // The second semester is 7 in its file, SIGAP and combo names, after its July start, but
    // messages call it 2. The two trailing spaces are part of the expected text.
    EXPECT_EQ(PeriodoRGF::semestre(2, 2014).nomeMensagem(), "2º Semestre  ");
}

TEST(LimitesRGF, ByBranchProudentialAt95AndAlertAt90Percent)
{
    struct Caso {
        Poder p;
        double maximo, prudencial, alerta;
        QString texto;
    };
    for (const Caso &c : std::vector<Caso>{{Poder::Executivo, 54, 51.3, 48.6, "51,3"},
                                           {Poder::Camara, 6, 5.7, 5.4, "5,7"},
                                           {Poder::Consolidado, 60, 57, 54, "57"}}) {
        const LimitesPoder l = LimitesDoPoder(c.p);
        EXPECT_DOUBLE_EQ(l.maximo, c.maximo);
        EXPECT_DOUBLE_EQ(l.prudencial, c.prudencial);
        EXPECT_DOUBLE_EQ(l.alerta, c.alerta);
        // The products are compared with a tolerance because multiplying by 0.95 or 0.90 in binary
        // can differ from the decimal constant in the last bits.
        EXPECT_NEAR(l.prudencial, l.maximo * 0.95, 1e-9);
        EXPECT_NEAR(l.alerta, l.maximo * 0.90, 1e-9);
        EXPECT_EQ(l.textoPrudencial, c.texto);
    }
}

// An underscore takes exactly one character and a percent sign any run, even an empty one, so
// "3.1" fits "3.1%". The pattern is tied to the start of the text, which is why "X3.1" fails.
// "3.1.90.10.01" fails "3.1.__.01%" because "10" stands where "01" must be; the later "01" does
// not count.
TEST(ComoLike, UnderscoreAndPercentAsTheDatabaseReadsThem)
{
    struct Caso {
        const char *texto, *padrao;
        bool casa;
    };
    for (const Caso &c : std::vector<Caso>{{"3.1.90.11.00", "3.1%", true},
                                           {"3.1.90.01.00", "3.1.__.01%", true},
                                           {"3.1.91.01.00", "3.1.__.01%", true},
                                           {"3.1.90.10.01", "3.1.__.01%", false},
                                           {"3.3.90.34.00", "3.3.__.34%", true},
                                           {"3.3.90.34", "3.3.90.34%", true},
                                           {"3.3.90.3", "3.3.90.34%", false},
                                           {"", "3.%", false},
                                           {"3.1", "3.1%", true},
                                           {"X3.1", "3.1%", false}})
        EXPECT_EQ(ComoLike(QString::fromLatin1(c.texto), QString::fromLatin1(c.padrao)), c.casa) << c.texto << " " << c.padrao;
}

// The records are fixed-width, so a field one character too long would shift everything after it.
// That is why the total length is checked as well as the content.
TEST(ArquivosRGF, RecordWidthsKindsAndAmountsInCents)
{
    const QDate fim(2014, 8, 31);
    const QString r1 = RegistroAN01(QStringLiteral("DCA"), QStringLiteral("PESS-ATIVO"), fim, 1234.5);
    EXPECT_EQ(r1.size(), 69);
    // The widths add up as 2 for the record type, 3 and 10 for the two codes, 6 for year and
    // month, and three amounts of 16, a sign and 15 digits: 21 + 48 = 69. 1234.5 becomes 123450
    // cents and lands in the middle amount; the other two are zero.
    EXPECT_EQ(r1, QStringLiteral("01DCAPESS-ATIVO201408+000000000000000+000000000123450+000000000000000"));
    EXPECT_EQ(RegistroAN02(QStringLiteral("DC"), fim, 10, -2.5).size(), 85);
    const QString r3 = RegistroAN03(QStringLiteral("GAR"), fim, 0, 1, QStringLiteral("TOTAL DAS GARANTIAS"));
    EXPECT_EQ(r3.size(), 159);
    // The three-letter code is padded with blanks to ten characters, which keeps the year and
    // month at the same position as in the first record.
    EXPECT_TRUE(r3.startsWith(QStringLiteral("03ConGAR       201408")));
    EXPECT_EQ(RegistroAN04(QStringLiteral("OPC"), fim, 7).size(), 69);
    const QString r5 = RegistroAN05(QStringLiteral("RecVincDis"), QDate(2014, 12, 31), 100, -1, QStringLiteral("001110"),
                                    QStringLiteral("ENSINO"));
    EXPECT_EQ(r5.size(), 163);
    EXPECT_EQ(r5.mid(0, 26), QStringLiteral("05   RecVincDis     201412"));
    // The heading part ends at 26 and two amounts of 16 follow, so the source code starts at 58.
    // It is written twice, each time padded with blanks.
    EXPECT_EQ(r5.mid(58, 25), QStringLiteral("001110    001110         "));
    // The previous balance only in the periods that start the year.
    EXPECT_TRUE(PeriodoIniciaEmJaneiro(QDate(2014, 1, 1), QDate(2014, 4, 30)));
    EXPECT_TRUE(PeriodoIniciaEmJaneiro(QDate(2014, 1, 1), QDate(2014, 6, 30)));
    // The start date alone does not decide: the second semester also begins on 1 January, as its
    // period dates do, yet it is not the first period of the year. The end date tells them apart.
    EXPECT_FALSE(PeriodoIniciaEmJaneiro(QDate(2014, 1, 1), QDate(2014, 12, 31)));
    EXPECT_FALSE(PeriodoIniciaEmJaneiro(QDate(2014, 5, 1), QDate(2014, 8, 31)));
}

// Both writes go to the same name, built from the record number. The second is shorter on purpose:
// had the old content been overwritten in place, remains of lines A and B would follow C.
TEST(ArquivosRGF, FileIsReplacedWholeAndAFailedWriteLeavesTheOldOne)
{
    QTemporaryDir dir;
    const QString cab(239, QLatin1Char('H'));
    const QString c1 = EscreveArquivoRGF(dir.path(), 1, cab, {QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(QFileInfo(c1).fileName(), QStringLiteral("AN01-559.TXT"));
    EscreveArquivoRGF(dir.path(), 1, cab, {QStringLiteral("C")});
    QFile f(c1);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The header and every line end in CR LF, the last one too, and the comparison is made on
    // Latin-1 bytes.
    EXPECT_EQ(f.readAll(), cab.toLatin1() + "\r\nC\r\n");
    f.close();
    // The folder must hold this one file only, so no temporary file may stay behind after a
    // successful write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("AN01-559.TXT")});
    // A folder that cannot be written: the error, and nothing half-written.
    EXPECT_THROW(EscreveArquivoRGF(dir.path() + QStringLiteral("/nao-existe"), 2, cab, {}), w284::io::FileWriteError);
}

// The store starts empty, so the first call has to create the table with its default rows before
// it can put annex I's figures in them.
TEST(Anexo7RGF, DefaultRowsAlertLineAddedAndAnnexIValuesKeptInReais)
{
    rreo::TMemoryStoredTables store;
    ResumoAnx1 r;
    r.dtp = 540;
    r.perc = 54;
    r.maximo = 540;
    r.prudencial = 513;
    r.alerta = 486;
    Resumo_Limite_Anx1(store, r, {QStringLiteral("1º Quadrimestre"), 2014});
    TClientDataSet t;
    ASSERT_TRUE(store.load(kAnexo7, t));
    EXPECT_EQ(t.RecordCount(), 13);
    std::vector<int> ordens;
    for (t.First(); !t.Eof(); t.Next())
        ordens.push_back(t.FieldByName("ORDEM")->AsInteger());
    // This is the order of the records, not a numeric sort: the alert line has ORDEM 30 but sits
    // between 3 and 4, which makes 13 rows out of 12 numbers plus one.
    EXPECT_EQ(ordens, (std::vector<int>{1, 2, 3, 30, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ASSERT_TRUE(t.Locate("ORDEM", {1}));
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR01")->AsFloat(), 540);
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR02")->AsFloat(), 54);
    ASSERT_TRUE(t.Locate("ORDEM", {30}));
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR01")->AsFloat(), 486);
    ASSERT_TRUE(t.Locate("ORDEM", {4}));
    EXPECT_TRUE(t.FieldByName("VALOR01")->IsNull());

    // A table made before the alert line existed gets it appended.
    ASSERT_TRUE(t.Locate("ORDEM", {30}));
    t.Delete();
    store.save(kAnexo7, t);
    // A value unlike the earlier 486 proves that the appended line gets the figure of this call.
    r.alerta = 1;
    Resumo_Limite_Anx1(store, r, {QStringLiteral("1º Quadrimestre"), 2014});
    TClientDataSet u;
    ASSERT_TRUE(store.load(kAnexo7, u));
    ASSERT_TRUE(u.Locate("ORDEM", {30}));
    EXPECT_EQ(u.FieldByName("GRUPO")->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(u.FieldByName("VALOR01")->AsFloat(), 1);
}

// The origin the writers record, against the period annex VII prints: a
// table stored before the origin existed is upgraded and passes; a row of
// another period or exercise is named by its annex; a chamber's summary
// does not look at the debt rows; a whole-exercise annex checks its exercise.
TEST(Anexo7Origem, RowsOfAnotherPeriodOrExerciseAreNamedByTheirAnnex)
{
    // The same store is used from start to end: each step builds on the rows the one before left
    // there.
    rreo::TMemoryStoredTables store;
    {
        // An older table: the six columns only, a figure in annex I's row.
        TClientDataSet antiga;
        antiga.FieldDefs().Add("GRUPO", ftInteger);
        antiga.FieldDefs().Add("ORDEM", ftInteger);
        antiga.FieldDefs().Add("DISCRICAO", ftString, 80);
        antiga.FieldDefs().Add("VALOR01", ftCurrency);
        antiga.FieldDefs().Add("VALOR02", ftFloat);
        antiga.FieldDefs().Add("LINHAMA", ftInteger);
        antiga.CreateDataSet();
        // The default rows are filled into the six old columns, so this also shows that the
        // filling works on a table that has no origin columns.
        Conteudo_Anexo7(antiga);
        ASSERT_TRUE(antiga.Locate("ORDEM", {1}));
        antiga.Edit();
        antiga.FieldByName("VALOR01")->SetAsFloat(7);
        antiga.Post();
        store.save(kAnexo7, antiga);
    }
    const OrigemAnexo7 q3{QStringLiteral("3º Quadrimestre"), 2014};
    TClientDataSet t;
    CarregaAnexo7(store, t);
    ASSERT_TRUE(t.Locate("ORDEM", {1}));
    EXPECT_DOUBLE_EQ(t.FieldByName("VALOR01")->AsFloat(), 7);
    // Row 1 holds a figure but no origin. An unknown origin is accepted, otherwise every table
    // stored earlier would be refused.
    EXPECT_TRUE(VerificaOrigensAnexo7(t, q3, false).isEmpty());

    ResumoAnexo7 r2;
    r2.valores01[4] = 10;
    r2.origem = {QStringLiteral("1º Quadrimestre"), 2014};
    Resumo_Limite_Valores(store, r2);
    // The summary was written to the store, not to t, so t must be loaded again to see the new
    // origin.
    CarregaAnexo7(store, t);
    EXPECT_TRUE(VerificaOrigensAnexo7(t, q3, false).startsWith(
        QStringLiteral("O resumo do Anexo II do RGF (Dívida Consolidada Líquida) foi calculado para o 1º Quadrimestre de "
                       "2014 e não para o 3º Quadrimestre de 2014!")));
    EXPECT_TRUE(VerificaOrigensAnexo7(t, q3, true).isEmpty()); // a chamber prints no debt
    EXPECT_TRUE(VerificaOrigensAnexo7(t, r2.origem, false).isEmpty());

    // Annex VI of the whole previous exercise.
    ASSERT_TRUE(t.Locate("ORDEM", {12}));
    // The origin is set on the current row, so the caller finds the row, puts it in edit mode and
    // posts afterwards. An empty period marks a whole exercise.
    t.Edit();
    MarcaOrigemAnexo7(t, {QString(), 2013});
    t.Post();
    // The last argument is still true: a chamber skips the debt rows but not this one.
    EXPECT_EQ(VerificaOrigensAnexo7(t, r2.origem, true),
              QStringLiteral("O resumo do Anexo VI do RGF (Restos a Pagar) foi calculado para o exercício de 2013 e não "
                             "para o de 2014! Recalcule o Anexo VI referente ao periodo em questão antes de emitir o "
                             "Anexo VII!"));
    t.Edit();
    MarcaOrigemAnexo7(t, {QString(), 2014});
    t.Post();
    // Only the year is compared for a whole-exercise row, so an empty period passes against a
    // four-month one of 2014.
    EXPECT_TRUE(VerificaOrigensAnexo7(t, r2.origem, true).isEmpty());
}

TEST(SomaLinhas, RangesAndADivisionThatChecksEveryMonth)
{
    std::vector<LinhaAnx1> l(4);
    for (int i = 0; i < 4; ++i)
        l[size_t(i)].ordem = i + 1;
    l[1].valores = {2, 4, 6, 8, 0, 0, 0, 0, 0, 0, 0, 10};
    l[2].valores = {1, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 4};
    TRGF_ANX1::Soma_Linhas(l, 1, QStringLiteral("SOMA(2:3)"));
    EXPECT_EQ(l[0].valores[0], 3);
    EXPECT_EQ(l[0].valores[11], 14);
    // January's divisor is 1, February's 0: February gives 0, the others divide.
    TRGF_ANX1::Soma_Linhas(l, 4, QStringLiteral("2+3/"));
    EXPECT_EQ(l[3].valores[0], 2);
    EXPECT_EQ(l[3].valores[1], 0);
    EXPECT_EQ(l[3].valores[2], 2);
    EXPECT_EQ(l[3].valores[11], 2.5);
    // A range whose end is below its start combines nothing.
    TRGF_ANX1::Soma_Linhas(l, 1, QStringLiteral("SOMA(3:2)"));
    EXPECT_EQ(l[0].valores[11], 0);
}

TEST(Trajetoria, ScenariosOfReturnToTheLimitPerBranch)
{
    // With a revenue of 1000, perc x 10 is the spending that gives that percentage, so the figures
    // of a record agree with each other. The excess flag uses a strict comparison with 54.
    auto reg = [](int ano, int q, double perc, const char *poder = "E") {
        return RegistroHistorico{ano, q, QString::fromLatin1(poder), 1000, perc * 10, perc, perc > 54};
    };
    // The excess is the current period's (3rd of 2014, 2nd not exceeded).
    Trajetoria t = Nota({reg(2014, 2, 50), reg(2014, 3, 57)}, "E", 2014, 3, 54);
    ASSERT_TRUE(t.visivel);
    EXPECT_DOUBLE_EQ(t.b, 57);
    // The excess is 57 - 54 = 3, a third of it is 1, and the target for the next period is 57 - 1
    // = 56.
    EXPECT_DOUBLE_EQ(t.c, 3);
    EXPECT_DOUBLE_EQ(t.d, 1);
    EXPECT_DOUBLE_EQ(t.e, 56);
    EXPECT_EQ(t.f, 0);
    EXPECT_EQ(t.i, 0);
    // The headings are the period of the excess and the two after it; after the third period of
    // 2014 the count goes on with the first of 2015.
    EXPECT_EQ((std::vector<int>{t.ano[0], t.quad[0], t.ano[1], t.quad[1], t.ano[2], t.quad[2]}),
              (std::vector<int>{2014, 3, 2015, 1, 2015, 2}));
    // The excess in the previous period (2014/1): f is this one's, the third heading the next.
    t = Nota({reg(2014, 1, 60), reg(2014, 2, 58)}, "E", 2014, 2, 54);
    ASSERT_TRUE(t.visivel);
    EXPECT_DOUBLE_EQ(t.b, 60);
    EXPECT_DOUBLE_EQ(t.f, 58);
    // What is still above the limit in this period: 58 - 54 = 4.
    EXPECT_DOUBLE_EQ(t.g, 4);
    EXPECT_EQ(t.i, 0);
    EXPECT_EQ(t.ano[2], 2014);
    EXPECT_EQ(t.quad[2], 3);
    // Two periods ago (3rd of 2013): f from the period between, i this one's.
    t = Nota({reg(2013, 3, 60), reg(2014, 1, 56), reg(2014, 2, 53)}, "E", 2014, 2, 54);
    ASSERT_TRUE(t.visivel);
    // The current 53 is already under the limit, but the trajectory stays visible until the second
    // period after the excess has been shown.
    EXPECT_DOUBLE_EQ(t.f, 56);
    EXPECT_DOUBLE_EQ(t.i, 53);
    EXPECT_EQ(t.ano[0], 2013);
    // ...and when the period between was never printed, f is 0.
    t = Nota({reg(2013, 3, 60), reg(2014, 2, 53)}, "E", 2014, 2, 54);
    ASSERT_TRUE(t.visivel);
    EXPECT_EQ(t.f, 0);
    // Equal to the limit is no excess; a first print alone shows nothing.
    EXPECT_FALSE(Nota({reg(2014, 1, 50), reg(2014, 2, 54)}, "E", 2014, 2, 54).visivel);
    EXPECT_FALSE(Nota({reg(2014, 2, 70)}, "E", 2014, 2, 54).visivel);
    // Another branch's excess never shows in this one's trajectory.
    EXPECT_FALSE(Nota({reg(2014, 1, 60, "CONS"), reg(2014, 2, 50)}, "E", 2014, 2, 54).visivel);
}

// A row is identified by year, period and branch together. Without the branch, the chamber's
// figures for a period would replace the executive's.
TEST(Historico, RowsOfOneBranchDoNotOverwriteAnothersAndAnOldTableKeepsItsRows)
{
    rreo::TMemoryStoredTables store;
    // A table of the layout without the branch.
    TClientDataSet velha;
    velha.FieldDefs().Add("ANO", ftInteger);
    velha.FieldDefs().Add("QUADRIMESTRE", ftInteger);
    velha.FieldDefs().Add("TRCL", ftCurrency);
    velha.FieldDefs().Add("TDP", ftCurrency);
    velha.FieldDefs().Add("PERC", ftFloat);
    velha.FieldDefs().Add("SIT", ftBoolean);
    velha.CreateDataSet();
    velha.Append();
    velha.FieldByName("ANO")->SetAsInteger(2013);
    velha.FieldByName("QUADRIMESTRE")->SetAsInteger(3);
    velha.FieldByName("TRCL")->SetAsCurrency(100);
    velha.FieldByName("TDP")->SetAsCurrency(50);
    velha.FieldByName("PERC")->SetAsFloat(50);
    velha.FieldByName("SIT")->SetAsBoolean(false);
    velha.Post();
    store.save(kAnx1Historico, velha);

    Limites(store, {2014, 1, "E", 1000, 500, 50, false});
    Limites(store, {2014, 1, "C2", 1000, 70, 7, true});
    Limites(store, {2014, 1, "E", 1000, 560, 56, true}); // the same period again: its row replaced
    TClientDataSet h;
    CarregaHistorico(store, h);
    const auto regs = LeHistorico(h);
    // Four rows went in and three remain: the old one, C2's, and E's second, since the repeated
    // period replaced the first.
    ASSERT_EQ(regs.size(), 3u);
    int e = 0, c2 = 0, semPoder = 0;
    // The rows are counted by branch, so the test does not depend on their order. The old row has
    // neither branch and is recognised by its year.
    for (const auto &r : regs) {
        if (r.poder == "E") {
            ++e;
            EXPECT_DOUBLE_EQ(r.perc, 56);
        } else if (r.poder == "C2") {
            ++c2;
            EXPECT_TRUE(r.sit);
        } else {
            ++semPoder;
            EXPECT_EQ(r.ano, 2013);
        }
    }
    EXPECT_EQ(e, 1);
    EXPECT_EQ(c2, 1);
    EXPECT_EQ(semPoder, 1);
}

TEST(RetornoLimite, RecordOnlyForRondoniaWithATrajectoryAndAlwaysDeletedFirst)
{
    rreo::TMemoryStoredTables store;
    // The trajectory is filled in by hand with the figures of an excess of 57 over 54, so this
    // test does not depend on how they are computed.
    Trajetoria t;
    t.visivel = true;
    t.a = t.h = 54;
    t.b = 57;
    t.c = 3;
    t.d = 1;
    t.e = 56;
    t.ano[0] = 2014;
    t.quad[0] = 3;
    t.ano[1] = 2015;
    t.quad[1] = 1;
    t.ano[2] = 2015;
    t.quad[2] = 2;
    GravarRetLimDespesaPessoal(store, QStringLiteral("QUA3"), t, true);
    TClientDataSet r;
    ASSERT_TRUE(store.load(QStringLiteral("QUA3_RGF_ANEXO01_RETLIM_SIGAP.XML"), r));
    // The period numbers are stored as text and six higher: the third becomes 9 and the first
    // becomes 7.
    EXPECT_EQ(r.FieldByName("QuadA")->AsString(), "9");
    EXPECT_EQ(r.FieldByName("QuadB")->AsString(), "7");
    EXPECT_EQ(r.FieldByName("ExercicioC")->AsString(), "2015");
    EXPECT_DOUBLE_EQ(r.FieldByName("Quad1Lim")->AsFloat(), 56);
    GravarRetLimDespesaPessoal(store, QStringLiteral("QUA3"), t, false);
    // The trajectory is still visible, but the last argument now rules the record out. The one
    // stored before must be gone, or an outdated return plan would remain for the same period.
    EXPECT_FALSE(store.exists(QStringLiteral("QUA3_RGF_ANEXO01_RETLIM_SIGAP.XML")));
}
