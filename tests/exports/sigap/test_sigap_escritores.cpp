// The side files and the RREO X and XIII files, from stored tables.
#include "exports/sigap/ArquivosLaterais.h"
#include "exports/sigap/EscritoresRGF.h"
#include "exports/sigap/EscritoresRREO.h"
#include "platform/data/ClientDataSet.h"
#include "rreo/frame/StoredTables.h"
#include "support/CenarioSigap.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace sigap;

namespace {

// The constructor fixes the fifth argument at "12", which comes out as the entity code in the
// expected texts below. The period index counts from zero, so Bimestre with index 5 is the sixth
// one and ends on 31 December.
struct Cenario : testsupport::CenarioSigap {
    Cenario(TipoReferencia tipo, int indice, const QString &exercicio = QStringLiteral("2014"),
            Layout layout = Layout::De2014)
        : CenarioSigap(tipo, indice, exercicio, layout, QStringLiteral("12"))
    {
    }

    // Decoding as Latin-1 matches the encoding named in the XML declaration. Read as UTF-8, a
    // single byte such as the one for "º" would not come back as that letter, and the comparisons
    // with accented text would fail.
    QString arquivo(const QString &nome) const { return QString::fromLatin1(bytes(nome)); }
};

// A line end also follows the last line, so a whole-file comparison fails when the writer leaves
// out the final CRLF or adds a blank line.
QString linhas(const QStringList &l) { return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

const QString kDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");

} // namespace

// Four records go in and two must come out. The whole file is compared, which pins the element
// order and the empty elements as well as the values.
TEST(SigapLaterais, PublicidadeWritesTheEntitysRecordsOfThePeriod)
{
    Cenario c(TipoReferencia::Bimestre, 0);
    c.ctx.CodEntidade = QStringLiteral("12345"); // five digits: never cut
    // Bimestre index 0 of 2014 has the reference date 2014-02-28. The second row misses it by one
    // day and the third belongs to entity 999, so both are left out; the filter needs the same
    // entity and the exact date. The last row passes the filter with its date, choices and link
    // missing, to show how the writer fills gaps.
    c.guarda(kTabelaPublicacao, CamposPublicacao(),
             {{12345, QDate(2014, 2, 28), QStringLiteral("RREO 1º bim"), QStringLiteral("2014"), QDate(2014, 3, 20),
               QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("http://x/a?b=1&c=2")},
              {12345, QDate(2014, 2, 27), QStringLiteral("dia errado"), QStringLiteral("2014"), QVariant(),
               QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QString()},
              {999, QDate(2014, 2, 28), QStringLiteral("outra entidade"), QStringLiteral("2014"), QVariant(),
               QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QString()},
              {12345, QDate(2014, 2, 28), QStringLiteral("sem escolhas"), QStringLiteral("2014"), QVariant(), QString(),
               QString(), QString(), QString()}});
    ASSERT_TRUE(Publicidade(c.ctx).gerado);
    // The three choice codes are padded to two digits: "9" becomes 09, and a missing code becomes
    // 00. A missing date or link leaves an empty element instead of dropping it, and the ampersand
    // in the link is escaped.
    EXPECT_EQ(c.arquivo(QStringLiteral("Publicidade.xml")),
              linhas({kDecl, QStringLiteral("<Publicidade>"), QStringLiteral("<ElemPublicidade>"),
                      QStringLiteral("<pubCodigoEntidade>12345</pubCodigoEntidade>"),
                      QStringLiteral("<pubMesAnoMovimento>2014-02-28</pubMesAnoMovimento>"),
                      QStringLiteral("<pubDescricao>RREO 1º bim</pubDescricao>"), QStringLiteral("<pubExercicio>2014</pubExercicio>"),
                      QStringLiteral("<pubDataPublicacao>2014-03-20</pubDataPublicacao>"),
                      QStringLiteral("<pubTipoMeioComunicacao>09</pubTipoMeioComunicacao>"),
                      QStringLiteral("<pubTipoRelatorioFiscal>01</pubTipoRelatorioFiscal>"),
                      QStringLiteral("<pubPeriodo>01</pubPeriodo>"),
                      QStringLiteral("<pubLinkTransparencia>http://x/a?b=1&amp;c=2</pubLinkTransparencia>"),
                      QStringLiteral("</ElemPublicidade>"), QStringLiteral("<ElemPublicidade>"),
                      QStringLiteral("<pubCodigoEntidade>12345</pubCodigoEntidade>"),
                      QStringLiteral("<pubMesAnoMovimento>2014-02-28</pubMesAnoMovimento>"),
                      QStringLiteral("<pubDescricao>sem escolhas</pubDescricao>"), QStringLiteral("<pubExercicio>2014</pubExercicio>"),
                      QStringLiteral("<pubDataPublicacao></pubDataPublicacao>"),
                      QStringLiteral("<pubTipoMeioComunicacao>00</pubTipoMeioComunicacao>"),
                      QStringLiteral("<pubTipoRelatorioFiscal>00</pubTipoRelatorioFiscal>"),
                      QStringLiteral("<pubPeriodo>00</pubPeriodo>"), QStringLiteral("<pubLinkTransparencia></pubLinkTransparencia>"),
                      QStringLiteral("</ElemPublicidade>"), QStringLiteral("</Publicidade>")}));
}

TEST(SigapLaterais, ProjecaoAtuarialAndChamberFigures)
{
    Cenario c(TipoReferencia::Quadrimestre, 2);
    // No valuation table yet: no file, and that is no failure.
    const ResultadoArquivo semTabela = ProjecaoAtuarial(c.ctx);
    // A result can be "not required", which is a different state from having failed. A caller that
    // treats every file that was not generated as an error would wrongly report an entity without
    // a valuation.
    EXPECT_TRUE(semTabela.dispensado);
    EXPECT_FALSE(semTabela.falhou());
    // Two values change on the way out. The registration "12.345" loses its dot and is padded to
    // six digits, giving 012345, and 1234567.899 is cut, not rounded, to 1234567.89.
    c.guarda(kTabelaProjecao, CamposProjecao(),
             {{12, QDate(2014, 12, 31), QStringLiteral("9"), QDate(2014, 3, 31), QVariant(), QStringLiteral("Ana"),
               QStringLiteral("12.345"), QStringLiteral("juros 6%"), 1234567.899}});
    // The same context is used again after the table has been stored, so the writer has to look
    // the table up on each call and must not remember that it was absent.
    ASSERT_TRUE(ProjecaoAtuarial(c.ctx).gerado);
    const QString p = c.arquivo(QStringLiteral("ProjecaoAtuarial.xml"));
    // Searching for one long text with its line ends checks that these elements follow each other
    // directly and in this order. The period stays "9" here, without the zero that Publicidade
    // puts before its codes.
    EXPECT_TRUE(p.contains(QStringLiteral("<prtCodigoEntidade>12</prtCodigoEntidade>\r\n<prtMesAnoMovimento>2014-12-31</prtMesAnoMovimento>\r\n"
                                          "<prtPeriodo>9</prtPeriodo>\r\n<prtDataAvaliacao>2014-03-31</prtDataAvaliacao>\r\n"
                                          "<prtDataEnvioaoMPS></prtDataEnvioaoMPS>\r\n<prtProfResponsavel>Ana</prtProfResponsavel>\r\n"
                                          "<prtRegProfissional>012345</prtRegProfissional>\r\n<prtHipotese>juros 6%</prtHipotese>\r\n"
                                          "<prtValor>1234567.89</prtValor>\r\n")))
        << p.toStdString();

    // A chamber that never typed its figures: a file without rows.
    ASSERT_TRUE(ArqContCM(c.ctx).gerado);
    // A missing table has another meaning here than in ProjecaoAtuarial: the file is still
    // generated, with its root element opened and closed and nothing between.
    EXPECT_EQ(c.arquivo(QStringLiteral("ArqContCM.xml")), linhas({kDecl, QStringLiteral("<ArqContCM>"), QStringLiteral("</ArqContCM>")}));
}

// The period elements depend on the kind of run. A four-month run writes 1 and 0, a half-year run
// 0 and 1, and a monthly run leaves both elements empty, though it still has its reference date.
TEST(SigapLaterais, ArqContCMPeriodElementsByKind)
{
    // The field data is the date stored in the row, which must equal the reference date of the run
    // for the row to be found; ref is the same date as the file should show it.
    struct Caso {
        TipoReferencia tipo;
        int indice;
        QDate data;
        const char *quad, *sem, *ref;
    };
    // The first and third cases share the date 2015-04-30, because monthly index 3 is April and
    // the first four-month period ends there too. Any difference between their files therefore
    // comes from the kind of period and not from the date.
    const Caso casos[] = {{TipoReferencia::Quadrimestre, 0, QDate(2015, 4, 30), "1", "0", "2015-04-30"},
                          {TipoReferencia::Semestre, 0, QDate(2015, 6, 30), "0", "1", "2015-06-30"},
                          {TipoReferencia::Mensal, 3, QDate(2015, 4, 30), "", "", "2015-04-30"}};
    for (const Caso &k : casos) {
        // A new scenario for each case keeps the row stored for one kind of period out of the next
        // one's file.
        Cenario c(k.tipo, k.indice, QStringLiteral("2015"));
        // The second and third values are null, yet the expected file shows period numbers, so
        // these come from the run and not from the row. The amounts cover a cut (1500000.555 gives
        // 1500000.55) and a null, which is written as 0.00.
        c.guarda(kTabelaGastosCamara, CamposGastosCamara(),
                 {{12, QVariant(), QVariant(), k.data, 1500000.555, QVariant(), 10.0, 0.5}});
        ASSERT_TRUE(ArqContCM(c.ctx).gerado);
        EXPECT_EQ(c.arquivo(QStringLiteral("ArqContCM.xml")),
                  linhas({kDecl, QStringLiteral("<ArqContCM>"), QStringLiteral("<ElemArqContCM>"),
                          QStringLiteral("<incCodigoEntidade>12</incCodigoEntidade>"),
                          QStringLiteral("<incQuadrimestre>%1</incQuadrimestre>").arg(QLatin1String(k.quad)),
                          QStringLiteral("<incSemestre>%1</incSemestre>").arg(QLatin1String(k.sem)),
                          QStringLiteral("<incMesAnoMovimento>%1</incMesAnoMovimento>").arg(QLatin1String(k.ref)),
                          QStringLiteral("<incDotFinal>1500000.55</incDotFinal>"),
                          QStringLiteral("<incRecDevolvidos>0.00</incRecDevolvidos>"),
                          QStringLiteral("<incGastFoPag>10.00</incGastFoPag>"),
                          QStringLiteral("<incDespInativos>0.50</incDespInativos>"), QStringLiteral("</ElemArqContCM>"),
                          QStringLiteral("</ArqContCM>")}));
    }
}

// Covers three situations of one writer: the newer layout fed from the stored table, the older
// layout that needs no table, and the newer layout with the table missing.
TEST(SigapRREO, ProjectionOneRowPerYearInYearOrder)
{
    Cenario c(TipoReferencia::Bimestre, 5);
    // RECALCULADO is the column behind proResultadoPrevidenciario. The difference between RECEITA
    // and DESPESA is not worked out again when the file is written, as the 2014 row below shows.
    const QList<DefCampo> campos = {{QStringLiteral("ANO"), ftInteger, 0},     {QStringLiteral("RECEITA"), ftFloat, 0},
                                    {QStringLiteral("DESPESA"), ftFloat, 0},   {QStringLiteral("SALDO"), ftFloat, 0},
                                    {QStringLiteral("RECALCULADO"), ftFloat, 0}};
    QList<QVariantList> anos;
    // 2088 down to 2014 makes 75 rows. Two years are given odd values: 2015 has no SALDO, and 2014
    // has a RECALCULADO of -1234.567, which cannot be mistaken for 100 minus 50.
    for (int a = 2088; a >= 2014; --a) // 75 years, stored last year first
        anos.append({a, 100.0, 50.0, a == 2015 ? QVariant() : QVariant(10.0), a == 2014 ? -1234.567 : 50.0});
    c.guarda(QStringLiteral("RREO_ANEXO10.XML"), campos, anos);
    ASSERT_TRUE(RREOprojecaoatuarial(c.ctx).gerado);
    const QString t = c.arquivo(QStringLiteral("RREOProjecaoAtuarial.xml"));
    EXPECT_EQ(t.count(QStringLiteral("<ElemRREOProjecaoAtuarial>")), 75);
    // The rows were stored from the last year to the first, so finding 2014 ahead of 2088 proves
    // that the writer sorts by year and does not simply follow the table.
    EXPECT_LT(t.indexOf(QStringLiteral("<proExercicio>2014</proExercicio>")), t.indexOf(QStringLiteral("<proExercicio>2088</proExercicio>")));
    // The result is cut toward zero: -1234.567 becomes -1234.56. Rounding would give -1234.57.
    EXPECT_TRUE(t.contains(QStringLiteral("<proCodigoEntidade>12</proCodigoEntidade>\r\n<proBimestre>6</proBimestre>\r\n"
                                          "<proMesAnoMovimento>2014-12-31</proMesAnoMovimento>\r\n<proExercicio>2014</proExercicio>\r\n"
                                          "<proRecPrevidenciaria>100.00</proRecPrevidenciaria>\r\n"
                                          "<proDespPrevidenciaria>50.00</proDespPrevidenciaria>\r\n"
                                          "<proResultadoPrevidenciario>-1234.56</proResultadoPrevidenciario>\r\n"
                                          "<proSaldoFinExercicio>10.00</proSaldoFinExercicio>\r\n")));
    // The null SALDO of 2015 comes out as 0.00, not as an empty element. Here RECALCULADO is 50.0,
    // so the result agrees with the plain difference.
    EXPECT_TRUE(t.contains(QStringLiteral("<proExercicio>2015</proExercicio>\r\n<proRecPrevidenciaria>100.00</proRecPrevidenciaria>\r\n"
                                          "<proDespPrevidenciaria>50.00</proDespPrevidenciaria>\r\n"
                                          "<proResultadoPrevidenciario>50.00</proResultadoPrevidenciario>\r\n"
                                          "<proSaldoFinExercicio>0.00</proSaldoFinExercicio>")));

    // The older layout: five fixed rows at zero, whatever the annex holds.
    Cenario v(TipoReferencia::Bimestre, 5, QStringLiteral("2013"), Layout::Ate2013);
    // Nothing was stored in this scenario, and the file must still be generated. That is what
    // shows the rows of the older layout to be fixed in the writer.
    ASSERT_TRUE(RREOprojecaoatuarial(v.ctx).gerado);
    const QString antigo = v.arquivo(QStringLiteral("RREOProjecaoAtuarial.xml"));
    EXPECT_EQ(antigo.count(QStringLiteral("<ElemRREOProjecaoAtuarial>")), 5);
    // The description goes out with its accents and its double quotes as they are, since quotes
    // need no escape in element text. The text is built with fromUtf8 because the literal is a
    // plain char string.
    EXPECT_TRUE(antigo.contains(QString::fromUtf8("<proContaLRF>0113010400000000</proContaLRF>\r\n<proDescricaoContaLRF>SALDO FINANCEIRO "
                                                  "DO EXERCÍCIO (d)= \"d\" do exercício anterior + c</proDescricaoContaLRF>\r\n"
                                                  "<proExercicio>2013</proExercicio>\r\n<proRecPrevidenciaria>0.00</proRecPrevidenciaria>")));

    // Without the annex's table the file fails and says why.
    Cenario semTabela(TipoReferencia::Bimestre, 5);
    // A missing table is raised as an exception here, while ProjecaoAtuarial answers "not
    // required" in the same situation. Code that calls these writers has to handle both.
    EXPECT_THROW(RREOprojecaoatuarial(semTabela.ctx), ErroArquivoSigap);
}

// Two stored tables feed one file. The lines of both are written first, those of the ESP table
// ahead of those of the DES table, and the general heading follows them even though its code is
// lower.
TEST(SigapRREO, PartnershipsLinesThenHeadings)
{
    Cenario c(TipoReferencia::Bimestre, 1);
    QList<DefCampo> esp = {{QStringLiteral("SEQ"), ftInteger, 0},        {QStringLiteral("TITULO"), ftString, 120},
                           {QStringLiteral("SALDO_INICIAL"), ftFloat, 0}, {QStringLiteral("BIMESTRE"), ftFloat, 0},
                           {QStringLiteral("ACUMULADA"), ftFloat, 0},     {QStringLiteral("SALDO"), ftFloat, 0},
                           {QStringLiteral("SIGAPLRF_RO"), ftString, 30}};
    // The title keeps its three leading spaces in the file, so a trim anywhere on the way would
    // break the check below. The 4.999 shows the cut to 4.99. The second row has only blanks as
    // its account code.
    c.guarda(QStringLiteral("RREO_ANEXO13_ESP.XML"), esp,
             {{2, QStringLiteral("   Direitos Futuros"), 1.0, 2.0, 3.0, 4.999, QStringLiteral("0117010102000000")},
              {1, QStringLiteral("TOTAL DE ATIVOS"), 0.0, 0.0, 0.0, 0.0, QStringLiteral("  ")}});
    QList<DefCampo> des = {{QStringLiteral("SEQ"), ftInteger, 0}, {QStringLiteral("TITULO"), ftString, 120}};
    // Builds the eleven columns COLUNA00 to COLUNA10. The arguments 2, 10 and '0' of arg give a
    // width of two, base ten and a zero as fill, so 3 becomes "03".
    for (int i = 0; i <= 10; ++i)
        des.append({QStringLiteral("COLUNA%1").arg(i, 2, 10, QLatin1Char('0')), ftFloat, 0});
    des.append({QStringLiteral("SIGAPLRF_RO"), ftString, 30});
    // Values are matched to fields by position. After SEQ and TITULO, 0.0 goes to COLUNA00 and
    // 12.345 to COLUNA01; the loop then gives each later column its own number, so a value that
    // lands in the wrong element is easy to trace.
    QVariantList linha = {5, QStringLiteral("TOTAL DAS DESPESAS / RCL (%)"), 0.0, 12.345};
    for (int i = 2; i <= 10; ++i)
        linha << double(i);
    linha << QStringLiteral("0117020400000000");
    c.guarda(QStringLiteral("RREO_ANEXO13_DES.XML"), des, {linha});
    ASSERT_TRUE(RREOparcpublicprivada(c.ctx).gerado);
    const QString t = c.arquivo(QStringLiteral("RREOParcPublicPrivada.xml"));
    EXPECT_EQ(t.count(QStringLiteral("<ElemRREOParcPublicPrivada>")), 5);
    const int espLinha = t.indexOf(QStringLiteral("<pppContaLRF>0117010102000000</pppContaLRF>"));
    const int desLinha = t.indexOf(QStringLiteral("<pppContaLRF>0117020400000000</pppContaLRF>"));
    const int cabecalho = t.indexOf(QStringLiteral("<pppContaLRF>0117000000000000</pppContaLRF>"));
    // indexOf answers -1 for a missing text. Asking for the first position to be above zero, and
    // for the others to rise from it, checks presence and order together.
    EXPECT_TRUE(espLinha > 0 && espLinha < desLinha && desLinha < cabecalho);
    // Lines from both tables share one set of elements. A line of the ESP table has no figures for
    // the expense columns, so pppDepExercAnterior is written as 0.00.
    EXPECT_TRUE(t.contains(QStringLiteral("<pppDescricaoContaLRF>   Direitos Futuros</pppDescricaoContaLRF>\r\n<pppExercicio>2014</pppExercicio>\r\n"
                                          "<pppExercAnterior>1.00</pppExercAnterior>\r\n<pppRegBimestre>2.00</pppRegBimestre>\r\n"
                                          "<pppRegateBimestre>3.00</pppRegateBimestre>\r\n<pppSaldoTotal>4.99</pppSaldoTotal>\r\n"
                                          "<pppDepExercAnterior>0.00</pppDepExercAnterior>")));
    // This is the line from the DES table: COLUNA01 holds 12.345 and is cut to 12.34, and the next
    // element takes the 2.00 of COLUNA02.
    EXPECT_TRUE(t.contains(QStringLiteral("<pppDepExercCorrente>12.34</pppDepExercCorrente>\r\n<pppEC1>2.00</pppEC1>")));
    EXPECT_TRUE(t.contains(QString::fromUtf8("<pppContaLRF>0117010000000000</pppContaLRF>\r\n<pppDescricaoContaLRF>ESPECIFICAÇÃO</pppDescricaoContaLRF>")));
}

// The summary table has no account code column. The writer has to find the code, and the elements
// that receive the two values, from GRUPO and ORDEM.
TEST(SigapRGF, SimplifiedSummaryByOrderAndGroup)
{
    const QList<DefCampo> campos = {{QStringLiteral("GRUPO"), ftInteger, 0},
                                    {QStringLiteral("ORDEM"), ftInteger, 0},
                                    {QStringLiteral("VALOR01"), ftFloat, 0},
                                    {QStringLiteral("VALOR02"), ftFloat, 0}};
    // This local list hides the helper function linhas until the end of the test. The rows are
    // stored out of order, so the order checks at the end cannot pass by following the table.
    const QList<QVariantList> linhas = {{5, 12, 1500.456, -20.0}, {1, 30, 9.0, 9.0}, {1, 1, 1000000.0, 48.5}};
    for (const Layout layout : {Layout::De2014, Layout::Ate2013}) {
        Cenario c(TipoReferencia::Semestre, 0, QStringLiteral("2014"), layout);
        c.guarda(QStringLiteral("SEM1_RGF_ANEXO07_SIGAP.XML"), campos, linhas); // the copy of the run's period
        ASSERT_TRUE(RGFdemonstrativosimplificado(c.ctx).gerado);
        const QString t = c.arquivo(QStringLiteral("RGFDemonstrativoSimplificado.xml"));
        EXPECT_EQ(t.count(QStringLiteral("<ElemRGFDemonstrativoSimplificado>")), 8); // ORDEM 30 left out
        EXPECT_FALSE(t.contains(QStringLiteral("Descricao")));
        // A half-year run leaves the four-month element empty here, where ArqContCM writes 0. A
        // count of 8 means that headings carry the period as well as lines.
        EXPECT_EQ(t.count(QStringLiteral("<rgfQuadrimestre></rgfQuadrimestre>\r\n<rgfSemestre>1</rgfSemestre>")), 8);
        // For the row with ORDEM 12, VALOR01 goes to the unpaid commitments element and VALOR02 to
        // the net element, and the unique value and percentage stay at zero. Both layouts agree on
        // this: 1500.456 is cut to 1500.45 and the negative sign is kept.
        EXPECT_TRUE(t.contains(QStringLiteral("<rgfContaLRF>0207050100000000</rgfContaLRF>\r\n<rgfValorUnico>0.00</rgfValorUnico>\r\n"
                                              "<rgfValorUnicoPerc>0.00</rgfValorUnicoPerc>\r\n"
                                              "<rgfValorRAPNPExercicio>1500.45</rgfValorRAPNPExercicio>\r\n"
                                              "<rgfValorLiquido>-20.00</rgfValorLiquido>")));
        // Only the place of the amount differs between the layouts for ORDEM 1. VALOR01, the
        // 1000000.0, goes to rgfValorUnico from 2014 and to rgfValorLiquido before that; the 48.5
        // is a percentage in both.
        const QString pessoal = layout == Layout::De2014
                                    ? QStringLiteral("<rgfValorUnico>1000000.00</rgfValorUnico>\r\n<rgfValorUnicoPerc>48.50</rgfValorUnicoPerc>\r\n"
                                                     "<rgfValorRAPNPExercicio>0.00</rgfValorRAPNPExercicio>\r\n<rgfValorLiquido>0.00</rgfValorLiquido>")
                                    : QStringLiteral("<rgfValorUnico>0.00</rgfValorUnico>\r\n<rgfValorUnicoPerc>48.50</rgfValorUnicoPerc>\r\n"
                                                     "<rgfValorRAPNPExercicio>0.00</rgfValorRAPNPExercicio>\r\n<rgfValorLiquido>1000000.00</rgfValorLiquido>");
        EXPECT_TRUE(t.contains(QStringLiteral("<rgfContaLRF>0207010100000000</rgfContaLRF>\r\n") + pessoal)) << t.toStdString();
        // Headings and lines in code order.
        EXPECT_LT(t.indexOf(QStringLiteral("0207000000000000")), t.indexOf(QStringLiteral("0207010000000000")));
        EXPECT_LT(t.indexOf(QStringLiteral("0207010100000000")), t.indexOf(QStringLiteral("0207020000000000")));
    }
}

// Both layouts take the same stored rows, and the newer one adds an element for corrective
// measures. The run is for the second half-year, yet all four balances are written, the one for
// the third four-month period included.
TEST(SigapRGF, GuaranteesAllFourBalancesAndCorrectiveMeasures)
{
    const QList<DefCampo> campos = {{QStringLiteral("NOME"), ftString, 70},      {QStringLiteral("EXER_ANT"), ftFloat, 0},
                                    {QStringLiteral("QUADR1"), ftFloat, 0},      {QStringLiteral("QUADR2"), ftFloat, 0},
                                    {QStringLiteral("QUADR3"), ftFloat, 0},      {QStringLiteral("SIGAPLRF_RO"), ftString, 30}};
    for (const Layout layout : {Layout::De2014, Layout::Ate2013}) {
        Cenario c(TipoReferencia::Semestre, 1, QStringLiteral("2014"), layout);
        // The part of the key for the second half-year is SEM7, not SEM2; a copy stored under
        // another prefix would not be found. The row for the alert limit has balances but must not
        // reach the file.
        c.guarda(QStringLiteral("SEM7_RGF_ANEXO03_SIGAP.XML"), campos,
                 {{QStringLiteral("LIMITE DE ALERTA"), 1.0, 1.0, 1.0, 1.0, QStringLiteral("0000000000000000")},
                  {QStringLiteral("Em Operações de Crédito"), 10.0, 20.555, 30.0, 40.0, QStringLiteral("0203010100000000")}});
        ASSERT_TRUE(RGFgarantiasecontragarantias(c.ctx).gerado);
        const QString t = c.arquivo(QStringLiteral("RGFGarantiasEContragarantias.xml"));
        // The newer layout has one element more, the one that carries the corrective measures
        // text. The name hides the helper function linhas inside this loop.
        const int linhas = layout == Layout::De2014 ? 5 : 4;
        EXPECT_EQ(t.count(QStringLiteral("<ElemRGFGarantiasEContragarantias>")), linhas);
        EXPECT_EQ(t.count(QStringLiteral("<dgcQuadrimestre></dgcQuadrimestre>\r\n<dgcSemestre>2</dgcSemestre>")), linhas);
        EXPECT_TRUE(t.contains(QString::fromUtf8("<dgcContaLRF>0203010100000000</dgcContaLRF>\r\n<dgcDescricaoContaLRF>Em Operações de "
                                                 "Crédito</dgcDescricaoContaLRF>\r\n<dgcSaldoExercAnterior>10.00</dgcSaldoExercAnterior>\r\n"
                                                 "<dgcSaldoExerc1>20.55</dgcSaldoExerc1>\r\n<dgcSaldoExerc2>30.00</dgcSaldoExerc2>\r\n"
                                                 "<dgcSaldoExerc3>40.00</dgcSaldoExerc3>")));
        EXPECT_FALSE(t.contains(QStringLiteral("LIMITE DE ALERTA")));
        if (layout == Layout::De2014) {
            // In the newer layout all five elements have the corrective measures tag. Four leave
            // it empty, and the fifth holds the standard text beside a zero balance.
            EXPECT_EQ(t.count(QStringLiteral("<dgcMedCorretivas></dgcMedCorretivas>")), 4);
            EXPECT_TRUE(t.contains(QStringLiteral("<dgcSaldoExerc3>0.00</dgcSaldoExerc3>\r\n<dgcMedCorretivas>SEM MEDIDAS CORRETIVAS</dgcMedCorretivas>")));
        } else {
            // The older layout must not have the tag at all, not even an empty one.
            EXPECT_FALSE(t.contains(QStringLiteral("dgcMedCorretivas")));
        }
    }
}

TEST(SigapRGF, CreditOperationsByOrderAndPeriodKind)
{
    const QList<DefCampo> campos = {{QStringLiteral("ORDEM"), ftInteger, 0},   {QStringLiteral("NOME"), ftString, 255},
                                    {QStringLiteral("PERIODO"), ftFloat, 0},   {QStringLiteral("ACUMULADO"), ftFloat, 0},
                                    {QStringLiteral("SIGAPLRF_RO"), ftString, 30}};
    // Stored out of order, with ORDEM deciding how PERIODO and ACUMULADO are used. An ordinary
    // line such as 1 writes them as period amounts, 30 keeps only the first as a unique value, and
    // 60 writes them as a value and its percentage.
    const QList<QVariantList> linhas = {{60, QStringLiteral("LIMITE"), 16.0, 7.5, QStringLiteral("0204030300000000")},
                                        {30, QStringLiteral("RCL"), 1000.999, 55.0, QStringLiteral("0204030100000000")},
                                        {1, QStringLiteral("   Mobiliária"), 5.0, 6.0, QStringLiteral("0204010100000000")},
                                        {29, QStringLiteral("sem código"), 5.0, 6.0, QStringLiteral("0000000000000000")}};
    struct Caso {
        TipoReferencia tipo;
        const char *chave, *periodoVazio, *linha1;
    };
    // One stored row is expected in two shapes. Its 5.0 and 6.0 fill the pair of elements for the
    // kind of period being run, and the other pair is written as 0.00, not left empty.
    const Caso casos[] = {
        {TipoReferencia::Quadrimestre, "QUA1_RGF_ANEXO04_SIGAP.XML", "<opcSemestre></opcSemestre>",
         "<opcValorRealQuadrimestre>5.00</opcValorRealQuadrimestre>\r\n<opcValorRealateQuadrimestre>6.00</opcValorRealateQuadrimestre>\r\n"
         "<opcValorRealSemestre>0.00</opcValorRealSemestre>\r\n<opcValorRealateSemestre>0.00</opcValorRealateSemestre>"},
        {TipoReferencia::Semestre, "SEM1_RGF_ANEXO04_SIGAP.XML", "<opcQuadrimestre></opcQuadrimestre>",
         "<opcValorRealQuadrimestre>0.00</opcValorRealQuadrimestre>\r\n<opcValorRealateQuadrimestre>0.00</opcValorRealateQuadrimestre>\r\n"
         "<opcValorRealSemestre>5.00</opcValorRealSemestre>\r\n<opcValorRealateSemestre>6.00</opcValorRealateSemestre>"}};
    for (const Caso &k : casos) {
        Cenario c(k.tipo, 0);
        c.guarda(QString::fromLatin1(k.chave), campos, linhas);
        ASSERT_TRUE(RGFoperacoesdecredito(c.ctx).gerado);
        const QString t = c.arquivo(QStringLiteral("RGFOperacoesDeCredito.xml"));
        // Four rows were stored and six elements are expected, because the writer adds headings of
        // its own to the lines it takes from the table.
        EXPECT_EQ(t.count(QStringLiteral("<ElemRGFOperacoesDeCredito>")), 6);
        EXPECT_EQ(t.count(QString::fromLatin1(k.periodoVazio)), 6);
        EXPECT_EQ(t.count(QStringLiteral("<opcTipoOperacao>05</opcTipoOperacao>")), 6);
        EXPECT_TRUE(t.contains(QString::fromUtf8("<opcDescricaoContaLRF>   Mobiliária</opcDescricaoContaLRF>\r\n") + QString::fromLatin1(k.linha1)));
        // ACUMULADO holds 55.0 in this row and must not appear as a percentage: it is written as
        // 0.00. The value itself is cut from 1000.999 to 1000.99.
        EXPECT_TRUE(t.contains(QStringLiteral("<opcValorUnico>1000.99</opcValorUnico>\r\n<opcValorUnicoPerc>0.00</opcValorUnicoPerc>")));
        EXPECT_TRUE(t.contains(QStringLiteral("<opcValorUnico>16.00</opcValorUnico>\r\n<opcValorUnicoPerc>7.50</opcValorUnicoPerc>")));
        EXPECT_LT(t.indexOf(QStringLiteral("0204030000000000")), t.indexOf(QStringLiteral("0204030100000000")));
    }
}

// Checks two writers: the first for a four-month period, and the second for a single month with
// twelve monthly columns.
TEST(SigapRGF, PersonnelFilesByPeriodAndByMonth)
{
    Cenario c(TipoReferencia::Quadrimestre, 1);
    const QList<DefCampo> campos = {{QStringLiteral("SEQ"), ftInteger, 0},     {QStringLiteral("NOCAT"), ftString, 130},
                                    {QStringLiteral("TOTAL"), ftFloat, 0},     {QStringLiteral("RESTOS"), ftFloat, 0},
                                    {QStringLiteral("SIGAPLRF_RO"), ftString, 30}};
    // SEQ decides where TOTAL goes. For 30 it is an expense with its unpaid commitments beside it,
    // for 50 a unique value, and for 60 a percentage.
    c.guarda(QStringLiteral("QUA2_RGF_ANEXO01_SIGAP.XML"), campos,
             {{30, QStringLiteral("DESPESA LÍQUIDA COM PESSOAL"), 900.0, 9.0, QStringLiteral("0201010300000000")},
              {60, QStringLiteral("% DA DTP SOBRE A RCL"), 48.567, 0.0, QStringLiteral("0201040200000000")},
              {50, QStringLiteral("RECEITA CORRENTE LÍQUIDA"), 2000.0, 0.0, QStringLiteral("0201040100000000")},
              {5, QStringLiteral("não exportada"), 1.0, 1.0, QStringLiteral("0000000000000000")}});
    ASSERT_TRUE(RGFdespesacompessoal(c.ctx).gerado);
    const QString t = c.arquivo(QStringLiteral("RGFDespesaComPessoal.xml"));
    EXPECT_EQ(t.count(QStringLiteral("<ElemRGFDespesaComPessoal>")), 6);
    // The stored title has "LÍQUIDA" with its accent and the file shows "LIQUIDA", so the
    // description is not a plain copy of NOCAT. Other descriptions do keep their accents, as the
    // heading checked below shows.
    EXPECT_TRUE(t.contains(QStringLiteral("<dcpDescricaoContaLRF>DESPESA LIQUIDA COM PESSOAL</dcpDescricaoContaLRF>\r\n"
                                          "<dcpDespLiquidadas>900.00</dcpDespLiquidadas>\r\n<dcpDespInscRAPNProcessadas>9.00</dcpDespInscRAPNProcessadas>")));
    // The 48.567 stands in the percentage element, cut to 48.56, and the value beside it stays at
    // zero.
    EXPECT_TRUE(t.contains(QStringLiteral("<dcpValorUnico>0.00</dcpValorUnico>\r\n<dcpValorUnicoPerc>48.56</dcpValorUnicoPerc>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<dcpValorUnico>2000.00</dcpValorUnico>")));
    EXPECT_TRUE(t.contains(QString::fromUtf8("<dcpDescricaoContaLRF>APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL</dcpDescricaoContaLRF>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<dcpQuadrimestre>2</dcpQuadrimestre>\r\n<dcpSemestre></dcpSemestre>")));

    Cenario m(TipoReferencia::Mensal, 2);
    QList<DefCampo> mensal = {{QStringLiteral("Tipo"), ftInteger, 0}, {QStringLiteral("Descricao"), ftString, 150}};
    QVariantList irrf = {11, QStringLiteral("IRRF")}, ativo = {1, QStringLiteral("Ativo")};
    // Adds valor02 to valor13, one field for each of twelve months, and fills both rows in step.
    // The first row receives the field number and the other ten times that, so any figure in the
    // file can be traced to its row and column.
    for (int i = 2; i <= 13; ++i) {
        mensal.append({QStringLiteral("valor%1").arg(i, 2, 10, QLatin1Char('0')), ftFloat, 0});
        irrf << double(i);
        ativo << double(i * 10);
    }
    // The order must match the values appended next, since rows are stored by position: the total,
    // the unpaid commitments, then the account code.
    mensal += {{QStringLiteral("Total"), ftFloat, 0}, {QStringLiteral("valorRP"), ftFloat, 0}, {QStringLiteral("sigaplrf_ro"), ftString, 30}};
    irrf << 90.0 << 5.0 << QStringLiteral("0201010202000000");
    ativo << 900.0 << 7.0 << QStringLiteral("0201010101000000");
    m.guarda(QStringLiteral("MES3_RGF_ANEXO01_SIGAP.XML"), mensal, {irrf, ativo});
    ASSERT_TRUE(RGFdespesacompessoaldetalhada(m.ctx).gerado);
    const QString d = m.arquivo(QStringLiteral("RGFDespesaComPessoalDetalhada.xml"));
    EXPECT_EQ(d.count(QStringLiteral("<ElemRGFDespesaComPessoalDetalhada>")), 5);
    EXPECT_TRUE(d.contains(QStringLiteral("<dcpQuadrimestre></dcpQuadrimestre>\r\n<dcpSemestre></dcpSemestre>\r\n"
                                          "<dcpMesAnoMovimento>2014-03-31</dcpMesAnoMovimento>")));
    // The element number falls as the field number rises, and the two add up to 13: valor02 is
    // MR11 with 20.00, valor03 is MR10 with 30.00, valor04 is MR9 with 40.00.
    EXPECT_TRUE(d.contains(QStringLiteral("<dcpDespLiqMR11>20.00</dcpDespLiqMR11>\r\n<dcpDespLiqMR10>30.00</dcpDespLiqMR10>\r\n"
                                          "<dcpDespLiqMR9>40.00</dcpDespLiqMR9>")));
    // The last column, valor13, is the month of the run itself and has no number after MR. The
    // total is the stored 900.0, not the sum of the twelve months, which would be 900 only by
    // chance.
    EXPECT_TRUE(d.contains(QStringLiteral("<dcpDespLiqMR>130.00</dcpDespLiqMR>\r\n<dcpDespLiquidadas>900.00</dcpDespLiquidadas>\r\n"
                                          "<dcpDespInscRAPNProcessadas>7.00</dcpDespInscRAPNProcessadas>")));
    // The income tax withheld carries no unpaid commitments.
    EXPECT_TRUE(d.contains(QStringLiteral("<dcpDespLiqMR>13.00</dcpDespLiqMR>\r\n<dcpDespLiquidadas>90.00</dcpDespLiquidadas>\r\n"
                                          "<dcpDespInscRAPNProcessadas>0.00</dcpDespInscRAPNProcessadas>")));
}
