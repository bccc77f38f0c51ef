// The RREO annex files I to V from SIGAP copies stored for the run's bimester:
// column rules, heading and fixed rows, rounding against cutting, signs and
// what a missing or damaged copy does.
#include "exports/sigap/rreo/EscritoresRREOAnexos.h"
#include "platform/data/ClientDataSet.h"
#include "rreo/frame/StoredTables.h"
#include "support/CenarioSigap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace sigap;

namespace {

using Linha = QMap<QString, QString>; // element -> text of one row

// Test scenario for one bimester of one exercise. The tests first store the copies a writer reads,
// then call the writer with ctx, then read the written XML back through linhas(). The layout
// follows from the exercise, so passing "2013" instead of the default is all it takes to check the
// older rules. The entity code is stored as "0042" and comes out of the files as "42".
struct CenarioAnexo : testsupport::CenarioSigap {
    // The bimester is given from 1 to 6, as the copy keys and the files show it, while the base
    // class takes it counted from zero. CenarioAnexo(6) passes 5, and its file still says
    // booBimestre 6 and reads the BIM6 copies.
    explicit CenarioAnexo(int bimestre, const QString &exercicio = QStringLiteral("2014"))
        : CenarioSigap(TipoReferencia::Bimestre, bimestre - 1, exercicio, LayoutDoExercicio(exercicio.toInt()),
                       QStringLiteral("0042"))
    {
    }

    // Copies here name their columns "NAME:f" (float), "NAME:i" (integer), else text.
    void guarda(const QString &chave, const QStringList &colunas, const QList<QVariantList> &linhas)
    {
        guardaColunas(chave, colunas, linhas);
    }

    // The rows of a written file, in file order.
    QList<Linha> linhas(const QString &nome) const
    {
        // The bytes are decoded as Latin-1, one character per byte, so accented descriptions can
        // be compared with the UTF-8 literals of the tests. A line starting with "<Elem" opens a
        // new row; its closing tag starts with "</" and does not. Elements found before the first
        // row are skipped, since there is no row to hold them.
        QList<Linha> r;
        // Matches an element that opens and closes on the same line; the back reference \1 demands
        // the same name at both ends. The text group takes blanks too, so the indentation of "
        // RECEITA TRIBUTARIA" survives and can be tested. Tags that stand alone on a line do not
        // match and are ignored.
        static const QRegularExpression elemento(QStringLiteral("^<([A-Za-z0-9]+)>(.*)</\\1>$"));
        for (const QString &l : QString::fromLatin1(bytes(nome)).split(QStringLiteral("\r\n"))) {
            if (l.startsWith(QLatin1String("<Elem")))
                r.append(Linha());
            else if (const auto m = elemento.match(l); m.hasMatch() && !r.isEmpty())
                r.last().insert(m.captured(1), m.captured(2));
        }
        return r;
    }
};

// Finds a row by its code, which sits in the element named prefix + "ContaLRF". With a repeated
// code the first row in file order wins, so tests about duplicates count the codes with contas()
// instead.
Linha porConta(const QList<Linha> &linhas, const QString &prefixo, const QString &conta)
{
    for (const Linha &l : linhas)
        if (l.value(prefixo + QStringLiteral("ContaLRF")) == conta)
            return l;
    // An unknown code gives an empty row, whose elements all read as empty text. A check against
    // "0.00" therefore fails when the row was not written at all, and does not pass by accident.
    return {};
}

// The codes in file order, one entry per row. A row without a code gives an empty string and is
// not skipped, so sizes and indexes of this list are those of the rows, and a test can look for an
// uncoded row.
QStringList contas(const QList<Linha> &linhas, const QString &prefixo)
{
    QStringList r;
    for (const Linha &l : linhas)
        r << l.value(prefixo + QStringLiteral("ContaLRF"));
    return r;
}

const QStringList kRec = {"ORDEM:i", "SIGAPLRF_RO", "NOME", "PREV_INICIAL:f", "PREV_ATUAL:f", "PERIODO:f",
                          "PERC1:f", "ACUMULADA:f", "PERC2:f", "AREALIZAR:f"};
const QStringList kDes = {"ORDEM:i", "SIGAPLRF_RO", "NOME", "DOT_INICIAL:f", "CRED_ADD:f", "DOT_ATUAL:f",
                          "DEMP_PER:f", "DEMP_ACUM:f", "DLIQ_PER:f", "DLIQ_ACUM:f", "DLIQ_PERC:f", "SALDO:f",
                          "RP_NAO_PROCESSADO:f"};

void guardaAnexo1(CenarioAnexo &c, const QString &parte, bool comUnicos = true)
{
    // Each row has its own case: 999.0 against 998.999 for the percentage rule, a code of zeros
    // and a blank code that must give no row, and a negative amount that keeps its sign. The
    // expected code lists depend on these rows.
    QList<QVariantList> rec = {
        {1, "0101010100000000", "  RECEITA TRIBUTARIA", 100.0, 200.0, 30.0, 999.0, 60.0, 998.999, 140.0},
        {2, "0000000000000000", "Subtotal", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
        {3, "   ", "sem código", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
        {4, "0101010102000000", "DEDUÇÕES", -1234.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
    // The liquidated amount 1000.006 tells cutting from rounding: cut it is 1000.00, rounded
    // 1000.01. The second row gives a sum that needs no rounding, 1000.25 + 500.5 = 1500.75.
    QList<QVariantList> des = {
        {1, "0101020100000000", "DESPESAS CORRENTES", 10.0, 0.0, 10.0, 1.0, 2.0, 3.0, 1000.006, 1500.0, 7.0, 0.0},
        {2, "0101020200000000", "DESPESAS DE CAPITAL", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1000.25, 10.0, 0.0, 500.5}};
    // These lines become rows that hold a single value. They can be absent from a copy, which is
    // why a test can ask for copies without them.
    if (comUnicos) {
        // The other columns hold 5.0, so the single value can be traced to ACUMULADA: 321.987, cut
        // to 321.98.
        rec.append({9, "0101010600000000", "DÉFICIT (VI)", 5.0, 5.0, 5.0, 5.0, 321.987, 5.0, 5.0});
        // The same code a second time, with 9.0 in ACUMULADA. If the last line won, or the two
        // were summed, the expected 321.98 and the first description would both fail.
        rec.append({10, "0101010600000000", "DÉFICIT repetido", 5.0, 5.0, 5.0, 5.0, 9.0, 5.0, 5.0});
        // On the expense side the single value comes from DLIQ_ACUM: 77.777, cut to 77.77.
        des.append({9, "0101020600000000", "SUPERÁVIT (XIII)", 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 77.777, 5.0, 5.0, 5.0});
    }
    c.guarda(parte + QStringLiteral("_RREO_ANEXO01_REC_SIGAP.XML"), kRec, rec);
    c.guarda(parte + QStringLiteral("_RREO_ANEXO01_DES_SIGAP.XML"), kDes, des);
}

} // namespace

TEST(SigapRREO1, ColumnRulesOfRevenueExpenseAndSingleValueRows)
{
    CenarioAnexo c(6);
    guardaAnexo1(c, QStringLiteral("BIM6"));
    ASSERT_TRUE(RREObalancoorcamentario(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREOBalancoOrcamentario.xml"));
    // Nine rows in code order: three headings, two revenue lines, the deficit, two expense lines
    // and the surplus. The lines with a zero or blank code are gone, and the repeated deficit code
    // appears once.
    EXPECT_EQ(contas(l, "boo"), (QStringList{"0101000000000000", "0101010000000000", "0101010100000000",
                                             "0101010102000000", "0101010600000000", "0101020000000000",
                                             "0101020100000000", "0101020200000000", "0101020600000000"}));
    // One expectation per line: the row's code, the element and its exact text. The texts are
    // compared as strings, so the two decimals and the sign are part of the check.
    struct Caso {
        const char *conta, *elemento, *esperado;
    } casos[] = {
        {"0101010100000000", "booCodigoEntidade", "42"},
        {"0101010100000000", "booBimestre", "6"},
        {"0101010100000000", "booMesAnoMovimento", "2014-12-31"},
        {"0101010100000000", "booDescricaoContaLRF", "  RECEITA TRIBUTARIA"},
        {"0101010100000000", "booPrevisaoAtualizada", "200.00"},
        {"0101010100000000", "booPercReceitaRealnoBim", "0.00"},     // 999: no base
        {"0101010100000000", "booPercReceitaRealateBim", "998.99"},  // cut, kept
        {"0101010100000000", "booSaldoaRealizar", "140.00"},
        {"0101010100000000", "booDotacaoInicial", "0.00"},            // other side stays zero
        {"0101010102000000", "booPrevisaoInicial", "-1234.50"},
        {"0101010600000000", "booDescricaoContaLRF", "DÉFICIT (VI)"}, // first of the code
        {"0101010600000000", "booValorUnico", "321.98"},
        {"0101010600000000", "booPrevisaoInicial", "0.00"},
        {"0101020100000000", "booPercDespLiqateBim", "1500.00"},      // no 999 rule on expenses
        {"0101020100000000", "booDespLiqateBim", "1000.00"},          // stored: cut
        {"0101020100000000", "booValorUnico", "1000.01"},             // computed: rounded
        {"0101020200000000", "booValorUnico", "1500.75"},
        {"0101020100000000", "booPrevisaoInicial", "0.00"},
        {"0101020600000000", "booValorUnico", "77.77"},
        {"0101020600000000", "booDotacaoInicial", "0.00"},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(porConta(l, "boo", k.conta).value(k.elemento), QString::fromUtf8(k.esperado))
            << k.conta << " " << k.elemento;
    // The size of a heading row stands for the whole layout: elements without a value are still
    // written, so rows of this layout have 23 elements.
    EXPECT_EQ(l.first().size(), 23);

    // Before the sixth bimester, and in the older layout, expense lines carry
    // no single value; the surplus row always does.
    for (const auto &[bimestre, exercicio] : {std::pair{5, "2014"}, std::pair{6, "2013"}}) {
        // The pairs change one condition at a time: bimester 5 in the 2014 layout, then bimester 6
        // in the 2013 layout. Either one alone must be enough to switch the expense sum off.
        CenarioAnexo d(bimestre, QString::fromLatin1(exercicio));
        // The prefix is taken from the scenario's own period, so the stored keys match what the
        // writer looks up in both turns of the loop.
        guardaAnexo1(d, d.ctx.periodo.parte());
        ASSERT_TRUE(RREObalancoorcamentario(d.ctx).gerado);
        const auto m = d.linhas(QStringLiteral("RREOBalancoOrcamentario.xml"));
        // The row that gave 1500.75 in the sixth bimester of 2014 must now hold zero, while the
        // surplus row below keeps its 77.77.
        EXPECT_EQ(porConta(m, "boo", "0101020200000000").value("booValorUnico"), "0.00") << exercicio;
        EXPECT_EQ(porConta(m, "boo", "0101020600000000").value("booValorUnico"), "77.77") << exercicio;
    }
}

// The deficit and surplus rows depend on a line in the copy. When the copy has none, the writer
// must drop the row and not write one with an empty code and zeros.
TEST(SigapRREO1, CopiesWithoutDeficitOrSurplusLineGiveNoRowWithoutCode)
{
    CenarioAnexo c(2);
    guardaAnexo1(c, QStringLiteral("BIM2"), false);
    ASSERT_TRUE(RREObalancoorcamentario(c.ctx).gerado);
    const QStringList cs = contas(c.linhas(QStringLiteral("RREOBalancoOrcamentario.xml")), "boo");
    EXPECT_FALSE(cs.contains(QString()));
    // Three headings, two revenue lines and two expense lines.
    EXPECT_EQ(cs.size(), 7);
}

// Covers two ways an expense copy can be unusable, one after the other in the same scenario: first
// it is absent, then it is there with columns lost. Both must throw ErroArquivoSigap with the
// copy's key in the message, and leave no output file.
TEST(SigapRREO1, MissingOrDamagedCopyFailsTheFileNamingTheCopy)
{
    CenarioAnexo c(3);
    // Only the revenue copy of this bimester, and an expense copy of another.
    guardaAnexo1(c, QStringLiteral("BIM2"));
    // The revenue copy of bimester 3 exists but has no rows. An empty copy is not an error, so the
    // failure must come from the expense copy, and the stored BIM2 pair must not be used in its
    // place.
    c.guarda(QStringLiteral("BIM3_RREO_ANEXO01_REC_SIGAP.XML"), kRec, {});
    // The run turns the writer's error into a failed file with this message.
    auto erro = [&] {
        // Only the exporter's own error type is caught. Another exception leaves the lambda and
        // fails the test, so a crash of a different kind cannot pass for the expected failure.
        try {
            RREObalancoorcamentario(c.ctx);
        } catch (const ErroArquivoSigap &e) {
            return QString::fromUtf8(e.what());
        }
        // Empty text means that nothing was thrown; the contains() checks below then fail.
        return QString();
    };
    QString e = erro();
    EXPECT_TRUE(e.contains(QStringLiteral("BIM3_RREO_ANEXO01_DES_SIGAP.XML"))) << e.toStdString();
    // A writer that fails must not leave a partial file behind, since a file in the folder would
    // look like a finished one.
    EXPECT_FALSE(QFile::exists(c.dir.filePath(QStringLiteral("RREOBalancoOrcamentario.xml"))));

    // A copy that lost a column is damaged: the file fails naming both.
    c.guarda(QStringLiteral("BIM3_RREO_ANEXO01_DES_SIGAP.XML"), kDes.mid(0, 9),
             {{1, "0101020100000000", "X", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}});
    // The copy stored above has the same key as the missing one, so this second call gets past the
    // first failure and reaches the check of the columns.
    e = erro();
    EXPECT_TRUE(e.contains(QStringLiteral("BIM3_RREO_ANEXO01_DES_SIGAP.XML")) && e.contains(QStringLiteral("DLIQ_ACUM")))
        << e.toStdString();
    EXPECT_FALSE(QFile::exists(c.dir.filePath(QStringLiteral("RREOBalancoOrcamentario.xml"))));
}

namespace {
// Columns of the annex II copy. Two percentage columns stand side by side: DLIQ_TPERC feeds
// bfuPerc1DespLiqateBim and DLIQ_PERC feeds bfuPerc2DespLiqateBim, which the test tells apart by
// the values 12.345 and 1234.0.
const QStringList kAnexo2 = {"ORDEM:i", "SIGAPLRF_RO", "NFUNCAO", "DOT_INICIAL:f", "DOT_ATUAL:f", "DEMP_PER:f",
                             "DEMP_ACUM:f", "DLIQ_PER:f", "DLIQ_ACUM:f", "DLIQ_TPERC:f", "DLIQ_PERC:f", "SALDO:f",
                             "RP_NAO_PROCESSADO:f"};
}

// Annex II writes a fixed list of thirty functions whether the copy has them or not, then lets
// copy lines replace or extend that list. The three scenarios check the list alone, the list
// merged with a copy, and the older layout.
TEST(SigapRREO2, FixedFunctionRowsAndColumnRules)
{
    {
        // Nothing exported: the two headings and the thirty functions at zero.
        CenarioAnexo c(1);
        // The single line has a code of zeros, so the copy has a row but nothing to export. The
        // file must still be written with its fixed rows.
        c.guarda(QStringLiteral("BIM1_RREO_ANEXO02_SIGAP.XML"), kAnexo2,
                 {{1, "0000000000000000", "subfunção", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}});
        ASSERT_TRUE(RREObalancofuncao(c.ctx).gerado);
        const auto l = c.linhas(QStringLiteral("RREOBalancoFuncao.xml"));
        ASSERT_EQ(l.size(), 32);
        EXPECT_EQ(porConta(l, "bfu", "0102010105000000").value("bfuDescricaoContaLRF"), "Aefesa Aacional");
        // Rows 0 and 1 are the headings, so row 31 is the last of the thirty functions and its
        // code ends the list.
        EXPECT_EQ(l.at(31).value("bfuContaLRF"), "0102010130000000");
    }
    CenarioAnexo c(6);
    // Three cases in one copy: a total line outside the function list, function 10 which is in the
    // list and must be replaced, and function 31 which lies past its end and must be added.
    c.guarda(QStringLiteral("BIM6_RREO_ANEXO02_SIGAP.XML"), kAnexo2,
             {{1, "0102010100000000", "DESPESAS (EXCETO INTRA)", 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0},
              {2, "0102010110000000", "Saúde (copy)", 1.0, 2.0, 3.0, 4.0, 5.0, 800.40, 12.345, 1234.0, 7.0, 99.60},
              {3, "0102010131000000", "Função 31", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
    ASSERT_TRUE(RREObalancofuncao(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREOBalancoFuncao.xml"));
    EXPECT_EQ(l.size(), 2 + 30 + 2); // the total line and function 31 besides the fixed list
    // The copy line takes the place of the fixed row. Two rows of this code would count the
    // function twice, and porConta() would hide it by returning the first.
    EXPECT_EQ(contas(l, "bfu").count(QStringLiteral("0102010110000000")), 1);
    const Linha saude = porConta(l, "bfu", "0102010110000000");
    EXPECT_EQ(saude.value("bfuDescricaoContaLRF"), "Saúde (copy)");
    EXPECT_EQ(saude.value("bfuDotacaoAtualizada"), "2.00");
    // Stored percentages are cut like amounts: 12.345 gives 12.34. The next check shows that a
    // value above 999 passes unchanged here.
    EXPECT_EQ(saude.value("bfuPerc1DespLiqateBim"), "12.34");
    EXPECT_EQ(saude.value("bfuPerc2DespLiqateBim"), "1234.00");
    EXPECT_EQ(saude.value("bfuRAPNaoProcessados"), "99.60");
    // The single value is the liquidated amount plus the unprocessed remainder: 800.40 + 99.60 =
    // 900.00. It is written in the sixth bimester of the 2014 layout.
    EXPECT_EQ(saude.value("bfuValorUnico"), "900.00");
    EXPECT_EQ(porConta(l, "bfu", "0102010112000000").value("bfuValorUnico"), "0.00");
    // The two headings, the total line and the thirty functions take indexes 0 to 32, so function
    // 31 comes last, at 33. An added row placed by copy order would land elsewhere.
    EXPECT_EQ(contas(l, "bfu").indexOf("0102010131000000"), 33); // after the thirty functions, by code

    // The older layout has no single value at all.
    CenarioAnexo d(6, QStringLiteral("2013"));
    d.guarda(QStringLiteral("BIM6_RREO_ANEXO02_SIGAP.XML"), kAnexo2, {});
    ASSERT_TRUE(RREObalancofuncao(d.ctx).gerado);
    const auto m = d.linhas(QStringLiteral("RREOBalancoFuncao.xml"));
    EXPECT_EQ(m.first().size(), 15);
    // In this layout the element itself is absent, which differs from annex I, where the older
    // layout writes it as zero.
    EXPECT_FALSE(m.first().contains("bfuValorUnico"));
}

// The copy holds 24 monthly columns, from January of the previous exercise to December of the
// current one. The file takes the twelve that end with the bimester's last month, so the last
// column is 12 + 2 x bimester: 14 for the first bimester, 24 for the sixth. rclVMR is that month
// and rclVMR11 the one eleven months earlier.
TEST(SigapRREO3, TwelveMonthsEndingWithTheBimesterAndACutTotal)
{
    QStringList colunas = {"SEQ:i", "SIGAPLRF_RO", "NOCAT"};
    // The column numbers have two digits, VALOR01 to VALOR24; arg() pads the single digits with a
    // zero.
    for (int i = 1; i <= 24; ++i)
        colunas << QStringLiteral("VALOR%1:f").arg(i, 2, 10, QLatin1Char('0'));
    colunas << "PREV_ATUAL:f";
    // Each month holds its own column number, so an element's value names the column it was read
    // from, and a window shifted by one month shows at once.
    QVariantList meses = {1, "0103010100000000", "RECEITAS CORRENTES"};
    for (int i = 1; i <= 24; ++i)
        meses << double(i); // each column holds its own number
    meses << 5000.0;
    // Twelve amounts of 100.005 separate the two ways to total. Cutting each month first gives 12
    // x 100.00 = 1200.00, while summing the stored amounts gives 1200.06, the figure expected
    // below.
    QVariantList iguais = {2, "0103020000000000", "RCL"};
    for (int i = 1; i <= 24; ++i)
        iguais << 100.005;
    // The forecast is null, which must be written as 0.00 and not as empty text.
    iguais << QVariant();

    CenarioAnexo c(1);
    c.guarda(QStringLiteral("BIM1_RREO_ANEXO03_SIGAP.XML"), colunas, {meses, iguais});
    ASSERT_TRUE(RREOreccorrenteliquida(c.ctx).gerado);
    auto l = c.linhas(QStringLiteral("RREORecCorrenteLiquida.xml"));
    Linha r = porConta(l, "rcl", "0103010100000000");
    EXPECT_EQ(r.value("rclVMR"), "14.00");   // February of the exercise
    EXPECT_EQ(r.value("rclVMR01"), "13.00");
    EXPECT_EQ(r.value("rclVMR11"), "3.00");  // March of the previous exercise
    // The sum of columns 3 to 14: 12 x (3 + 14) / 2 = 102.
    EXPECT_EQ(r.value("rclTotal"), "102.00");
    EXPECT_EQ(r.value("rclPrevisaoAtualizada"), "5000.00");
    Linha t = porConta(l, "rcl", "0103020000000000");
    EXPECT_EQ(t.value("rclVMR05"), "100.00");
    EXPECT_EQ(t.value("rclTotal"), "1200.06"); // sum of the stored amounts, then cut
    EXPECT_EQ(t.value("rclPrevisaoAtualizada"), "0.00");
    // The two lines of the copy and two rows the writer adds.
    EXPECT_EQ(l.size(), 4);

    CenarioAnexo d(6);
    // At the other end of the range the window is the exercise itself, columns 13 to 24.
    d.guarda(QStringLiteral("BIM6_RREO_ANEXO03_SIGAP.XML"), colunas, {meses});
    ASSERT_TRUE(RREOreccorrenteliquida(d.ctx).gerado);
    r = porConta(d.linhas(QStringLiteral("RREORecCorrenteLiquida.xml")), "rcl", "0103010100000000");
    EXPECT_EQ(r.value("rclVMR"), "24.00");
    EXPECT_EQ(r.value("rclVMR11"), "13.00");
}

// Annex IV lines share one set of columns, but which element a column goes to depends on the
// section number in QUADRO. The test writes one line per section with the same values, and checks
// all fifteen value elements of each, so a value in the wrong element and a value in one element
// too many are both caught.
TEST(SigapRREO4, ValueElementsBySection)
{
    CenarioAnexo c(2);
    const QStringList colunas = {"QUADRO:i", "SEQ:i", "SIGAPLRF_RO", "NOME", "PREV_INICIAL:f", "PREV_ATUAL:f",
                                 "PERIODO:f", "ACUMULADO:f", "ACUMULADO_ANT:f", "RP_NAO_PROCESSADO:f"};
    // The values 1 to 5 and 500 are all different, so a text in the file tells which column it
    // came from: 3.00 is PERIODO, 5.00 is ACUMULADO_ANT, 500.00 is RP_NAO_PROCESSADO.
    auto linha = [](int quadro, int seq, const char *conta) {
        return QVariantList{quadro, seq, conta, QStringLiteral("linha %1").arg(seq), 1.0, 2.0, 3.0, 4.0, 5.0, 500.0};
    };
    // Eight lines are stored and seven can be written: the last has a code of zeros. Sections 2
    // and 8 are both expenses, but section 8 must leave the unprocessed remainder at zero. Section
    // 5 uses ACUMULADO alone, section 6 uses three columns and skips PERIODO, and section 9 fills
    // nothing.
    c.guarda(QStringLiteral("BIM2_RREO_ANEXO04_SIGAP.XML"), colunas,
             {linha(1, 1, "0104010100000000"), linha(2, 2, "0104020100000000"), linha(3, 3, "0104030000000000"),
              linha(5, 4, "0104050100000000"), linha(6, 5, "0104070100000000"), linha(8, 6, "0104090100000000"),
              linha(9, 7, "0104099900000000"), linha(1, 8, "0000000000000000")});
    ASSERT_TRUE(RREOdespesareceitarpps(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREODespesaReceitaRPPS.xml"));
    // Ten fixed rows besides the seven coded lines.
    EXPECT_EQ(l.size(), 10 + 7);
    // Which elements each section fills (the others stay "0.00").
    const QStringList elementos = {"PrevisaoInicial", "PrevisaoAtualizada", "ReceitaRealnoBim", "ReceitaRealateBim",
                                   "ReceitaRealateBimExecAnterior", "DotacaoInicial", "DotacaoAtualizada",
                                   "DespLiqnoBim", "DespLiqateBim", "DespLiqateBimExercAnterior", "RAPNaoProcessados",
                                   "ValorUnico", "ValorMesAnterior", "ValorExercicio", "ValorExercicioAnterior"};
    struct Caso {
        const char *conta;
        QStringList valores; // in element order
    } casos[] = {
        {"0104010100000000", {"1.00", "2.00", "3.00", "4.00", "5.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        {"0104020100000000", {"0.00", "0.00", "0.00", "0.00", "0.00", "1.00", "2.00", "3.00", "4.00", "5.00", "500.00", "0.00", "0.00", "0.00", "0.00"}},
        {"0104030000000000", {"0.00", "0.00", "0.00", "0.00", "0.00", "1.00", "2.00", "3.00", "4.00", "5.00", "500.00", "0.00", "0.00", "0.00", "0.00"}},
        {"0104050100000000", {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "4.00", "0.00", "0.00", "0.00"}},
        {"0104070100000000", {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "2.00", "4.00", "5.00"}},
        {"0104090100000000", {"0.00", "0.00", "0.00", "0.00", "0.00", "1.00", "2.00", "3.00", "4.00", "5.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        {"0104099900000000", QStringList(15, QStringLiteral("0.00"))},
    };
    for (const Caso &k : casos) {
        const Linha r = porConta(l, "rpps", k.conta);
        // The element names and each case's values are two lists read by the same index, so they
        // must keep the same order and length.
        for (int i = 0; i < elementos.size(); ++i)
            EXPECT_EQ(r.value("rpps" + elementos.at(i)), k.valores.at(i)) << k.conta << " " << elementos.at(i).toStdString();
    }
    EXPECT_EQ(porConta(l, "rpps", "0104000000000000").value("rppsDescricaoContaLRF"),
              QString::fromUtf8("DEMONSTRATIVO DAS RECEITAS E DESPESAS PREVIDENCIÁRIAS DO REGIME DE PREVIDENCIA  DOS SERVIDORES"));
}

// Annex V differs from the other annexes in three ways tested here: a line without a code is still
// written, the balances of lines named with "(-)" change sign, and the goal comes from a second
// table whose key has no bimester.
TEST(SigapRREO5, EveryLineWrittenDeductionsNegatedAndTheGoal)
{
    CenarioAnexo c(3);
    const QStringList colunas = {"GRUPO:i", "SEQ:i", "SIGAPLRF_RO", "NOME", "EXER_ANT:f", "BIM_ANT:f", "BIM_ATUAL:f"};
    // The deduction in group 1 has a positive, a negative and a null balance, to try each case of
    // the sign change. Group 2 sends its last two columns to other elements: 8.5 to
    // rnValorBimestre and 9.999, cut to 9.99, to rnValorAteBimestre. In group 3 the -0.004 must
    // give -0.00, the same text as a plain zero.
    c.guarda(QStringLiteral("BIM3_RREO_ANEXO05_SIGAP.XML"), colunas,
             {{1, 1, "0106010100000000", "DÍVIDA CONSOLIDADA", 1000.0, 900.0, 800.0},
              {1, 3, "0106010203000000", "(-) Restos a Pagar", 1500.0, -1500.0, QVariant()},
              {2, 1, "0106020100000000", "RESULTADO NOMINAL", 7.0, 8.5, 9.999},
              {3, 1, "0106050204000000", "(-) Dedução prev.", 0.0, 2.5, -0.004},
              {4, 1, "", "sem código", 1.0, 1.0, 1.0}});
    // The line named "Meta" supplies the goal and the other line gives no row. The amount is cut
    // toward zero, so -250000.456 becomes -250000.45 and not -250000.46.
    c.guarda(QStringLiteral("RREO_ANEXO05_METAFISCAL.XML"), {"NOME", "VALOR:f"},
             {{"Meta", -250000.456}, {"outra", 1.0}});
    ASSERT_TRUE(RREOresultadonominal(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREOResultadoNominal.xml"));
    // Six headings, the five lines of the copy and the goal row.
    EXPECT_EQ(l.size(), 6 + 5 + 1);
    EXPECT_EQ(l.first().value("rnContaLRF"), QString()); // the uncoded line too, first by its empty code
    struct Caso {
        const char *conta, *elemento, *esperado;
    } casos[] = {
        {"0106010100000000", "rnSaldoExercAnterior", "1000.00"},
        {"0106010100000000", "rnSaldoBimAtual", "800.00"},
        {"0106010100000000", "rnValorBimestre", "0.00"},
        {"0106010203000000", "rnSaldoExercAnterior", "-1500.00"},
        {"0106010203000000", "rnSaldoBimAnterior", "1500.00"}, // a negative deduction, negated: never "--"
        {"0106010203000000", "rnSaldoBimAtual", "-0.00"},
        {"0106010203000000", "rnValorUnico", "0.00"},
        {"0106020100000000", "rnValorBimestre", "8.50"},
        {"0106020100000000", "rnValorAteBimestre", "9.99"},
        {"0106020100000000", "rnSaldoExercAnterior", "0.00"},
        {"0106050204000000", "rnSaldoExercAnterior", "-0.00"},
        {"0106050204000000", "rnSaldoBimAnterior", "-2.50"},
        {"0106050204000000", "rnSaldoBimAtual", "-0.00"},
        {"0106030100000000", "rnValorUnico", "-250000.45"},
        {"0106030100000000", "rnBimestre", "3"},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(porConta(l, "rn", k.conta).value(k.elemento), QString::fromLatin1(k.esperado))
            << k.conta << " " << k.elemento;

    // Without the goal table the goal is zero, and the file is still written.
    CenarioAnexo d(3);
    // The copy has no lines and the goal table was not stored. Only the annex copy is required; a
    // missing goal table must not make the file fail.
    d.guarda(QStringLiteral("BIM3_RREO_ANEXO05_SIGAP.XML"), colunas, {});
    ASSERT_TRUE(RREOresultadonominal(d.ctx).gerado);
    const auto m = d.linhas(QStringLiteral("RREOResultadoNominal.xml"));
    // The six headings and the goal row, which is written even when its value is zero.
    EXPECT_EQ(m.size(), 7);
    EXPECT_EQ(porConta(m, "rn", "0106030100000000").value("rnValorUnico"), "0.00");
}

// Annex VI treats a repeated code in two ways: revenue lines are merged into one row, while for
// expense lines the first one wins. The same lines are run through both layouts, so a difference
// between the two halves comes from the layout or the goal table.
TEST(SigapRREO6, FirstLineOfACodeMergedRevenuesGoalAndSixthBimester)
{
    const QStringList colunas = {"ORDEM:f", "GRUPO:i", "SIGAPLRF_RO", "TITULO", "PREV_ATUAL:f", "PERIODO:f",
                                 "ACUMULADA:f", "ACUM_ANTER:f", "RP_NAO_PROCESSADO:f", "RP_NAO_PROCESSADO_ANTER:f"};
    // The three lines of code 0107010205000000 add up to 100 + 20.5 + 3.25 = 123.75 and must leave
    // the last line's description. The repeated expense line holds 1.0 in each column, so adding
    // it would turn 1000.25 into 1001.25. The META line has a code of zeros and gives no row of
    // its own.
    const QList<QVariantList> linhas = {
        {1.0, 1, "0107010100000000", "RECEITA TRIBUTÁRIA", 10.0, 1.0, 2.0, 3.0, 0.0, 0.0},
        {2.0, 1, "0107010205000000", "     Taxas", 100.0, 10.0, 20.0, 30.0, 0.0, 0.0},
        {3.0, 1, "0107010205000000", "     Contribuição de Melhoria", 20.5, 0.5, 0.5, 0.5, 0.0, 0.0},
        {4.0, 1, "0107010205000000", "     Outras Receitas Tributárias", 3.25, 0.0, 0.0, 0.0, 0.0, 0.0},
        {5.0, 3, "0107060000000000", "DESPESAS CORRENTES", 50.0, 5.0, 1000.25, 900.0, 200.006, 0.004},
        {6.0, 3, "0107060000000000", "repetida", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
        {7.0, 7, "0000000000000000", "META", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
    // The goal is read from a table of its own, whose key has no bimester prefix.
    const QStringList dig = {"CODRE", "VALOR01:f"};

    CenarioAnexo c(6);
    c.guarda(QStringLiteral("BIM6_RREO_ANEXO06_SIGAP.XML"), colunas, linhas);
    // The codes are padded with blanks, as in a fixed-width column, and must still be recognised.
    // The goal 98765.4321 is cut to 98765.43.
    c.guarda(QStringLiteral("RREO_ANEXO06_DIG.XML"), dig, {{"RECEITA      ", 1.0}, {"META         ", 98765.4321}});
    ASSERT_TRUE(RREOresultadoprimario(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREOResultadoPrimario.xml"));
    // Three codes come from the copy after merging. The other four are added by the writer, the
    // goal row 0107160000000000 among them.
    EXPECT_EQ(contas(l, "rp"), (QStringList{"0107000000000000", "0107010100000000", "0107010205000000",
                                            "0107050000000000", "0107060000000000", "0107150000000000",
                                            "0107160000000000"}));
    struct Caso {
        const char *conta, *elemento, *esperado;
    } casos[] = {
        {"0107010100000000", "rpReceitaRealateBimExecAnterior", "3.00"},
        {"0107010100000000", "rpValorUnico", "0.00"},
        {"0107010205000000", "rpDescricaoContaLRF", "     Outras Receitas Tributárias"},
        {"0107010205000000", "rpPrevisaoAtualizada", "123.75"}, // summed over the three lines
        {"0107010205000000", "rpReceitaRealnoBim", "10.50"},
        {"0107060000000000", "rpDescricaoContaLRF", "DESPESAS CORRENTES"},
        {"0107060000000000", "rpDespLiqateBim", "1000.25"},
        {"0107060000000000", "rpDespInscRAPNProcessados", "200.00"},
        {"0107060000000000", "rpValorUnico", "1200.26"},         // rounded sum
        {"0107060000000000", "rpValorUnicoExcAnt", "900.00"},
        {"0107060000000000", "rpPrevisaoAtualizada", "0.00"},
        {"0107160000000000", "rpValorUnico", "98765.43"},
    };
    // One row shows both ways of shortening a number: the stored 200.006 is cut to 200.00, while
    // the single value, 1000.25 + 200.006 = 1200.256, is rounded to 1200.26.
    for (const Caso &k : casos)
        EXPECT_EQ(porConta(l, "rp", k.conta).value(k.elemento), QString::fromUtf8(k.esperado)) << k.conta << " " << k.elemento;

    // The older layout: no previous-exercise single value, no sixth-bimester
    // sum; without a goal line the goal is zero.
    CenarioAnexo d(6, QStringLiteral("2013"));
    d.guarda(QStringLiteral("BIM6_RREO_ANEXO06_SIGAP.XML"), colunas, linhas);
    // This table has a line but none for the goal, which is a different case from having no table:
    // the goal must be zero and not the 1.0 of the other line.
    d.guarda(QStringLiteral("RREO_ANEXO06_DIG.XML"), dig, {{"RECEITA", 1.0}});
    ASSERT_TRUE(RREOresultadoprimario(d.ctx).gerado);
    const auto m = d.linhas(QStringLiteral("RREOResultadoPrimario.xml"));
    // The size checks that the element for the previous exercise is left out of the layout, and
    // not merely written as zero.
    EXPECT_EQ(m.first().size(), 16);
    EXPECT_EQ(porConta(m, "rp", "0107060000000000").value("rpValorUnico"), "0.00");
    EXPECT_EQ(porConta(m, "rp", "0107160000000000").value("rpValorUnico"), "0.00");
}

namespace {
// Columns of the annex VII copy: RP_ and RPN_ are two phases with amounts of their own. The last
// column is a second code for the same line, under which the older layout writes the RPN_ amounts.
const QStringList kAnexo7 = {"SIGAPLRF_RO", "NOME", "RP_ANT:f", "RP_EXER:f", "RP_CANC:f", "RP_PAGO:f",
                             "RP_APAGAR:f", "RPN_ANT:f", "RPN_EXER:f", "RPN_LIQUIDADO:f", "RPN_PAGO:f",
                             "RPN_CANC:f", "RPN_APAGAR:f", "SIGAPLRF_RO_NPROC"};
// Builds a line whose amounts are base plus the column's distance from RP_ANT, so a value names
// its column: with base 900, 903 is RP_PAGO and 910 is RPN_APAGAR. The two cancelled columns hold
// 150.5 and 20.25 whatever the base, so their sign and their sums are easy to follow. The second
// code may be left empty, as in the newer layout's test.
QVariantList linha7(const char *conta, const char *nome, double base, const char *nproc = "")
{
    return {conta, nome, base, base + 1, 150.5, base + 3, base + 4, base + 5, base + 6, base + 7, base + 8, 20.25,
            base + 10, nproc};
}
} // namespace

// The 2014 layout writes both phases in one row per line, with a letter for the kind of line, and
// gives the bodies new numbers. The same call also stores a small summary table that annex XIV
// needs later, so the test checks the file first and that table after it.
TEST(SigapRREO7, PassesKindsBodyNumberingAndTheBranchSummary)
{
    CenarioAnexo c(2);
    c.guarda(QStringLiteral("BIM2_RREO_ANEXO07_SIGAP.XML"), kAnexo7,
             {linha7("0109010101000000", "RP EXCETO INTRA", 1000),
              linha7("0109010101010000", "EXECUTIVO", 900),
              linha7("0109010101017700", "Prefeitura", 500),
              linha7("0109010101019900", "Fundo de Saúde", 400),
              linha7("0109010101030100", "Tribunal (corpo)", 1),
              linha7("0109010102000000", "INTRA", 50),
              linha7("0000000000000000", "sem poder", 7),
              linha7("0109010103000000", "TOTAL", 1050)});
    ASSERT_TRUE(RREOrestosapagar(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREORestosAPagar.xml"));
    // The bodies' codes ending in 017700 and 019900 come out as 010100 and 010200, numbered in the
    // order of the copy. The body under 0109010101030000 and the line without a code are not
    // written, and branches with no line in the copy still get their row.
    EXPECT_EQ(contas(l, "rap"),
              (QStringList{"0109000000000000", "0109010000000000", "0109010100000000", "0109010101000000",
                           "0109010101010000", "0109010101010100", "0109010101010200", "0109010101020000",
                           "0109010101030000", "0109010101040000", "0109010101050000", "0109010102000000",
                           "0109010103000000", "0109010200000000"}));
    struct Caso {
        const char *conta, *elemento, *esperado;
    } casos[] = {
        {"0109010101000000", "rapTipoContaLRF", "S"},
        {"0109010101010000", "rapTipoContaLRF", "S"},
        {"0109010101010100", "rapTipoContaLRF", "A"},
        {"0109010101010100", "rapDescricaoContaLRF", "Prefeitura"},
        {"0109010101010200", "rapDescricaoContaLRF", "Fundo de Saúde"},
        {"0109010101020000", "rapTipoContaLRF", "A"},   // the legislature's heading
        {"0109010102000000", "rapTipoContaLRF", "A"},
        {"0109010103000000", "rapTipoContaLRF", "C"},
        {"0109000000000000", "rapTipoContaLRF", "N"},
        {"0109010101010000", "rappInscExercAnteriores", "900.00"},
        {"0109010101010000", "rappInscFinalExercAnterior", "901.00"},
        {"0109010101010000", "rappPagos", "903.00"},
        {"0109010101010000", "rappCancelados", "-150.50"},
        {"0109010101010000", "rappSaldo", "904.00"},
        {"0109010101010000", "ranpLiquidados", "907.00"},
        {"0109010101010000", "ranpCancelados", "-20.25"},
        {"0109010101010000", "ranpSaldo", "910.00"},
    };
    // The cancelled amounts are stored positive and written negative, 150.5 as -150.50; the other
    // amounts keep their stored sign.
    for (const Caso &k : casos)
        EXPECT_EQ(porConta(l, "rap", k.conta).value(k.elemento), QString::fromUtf8(k.esperado)) << k.conta << " " << k.elemento;

    // The summary: the executive's figures as written, the legislature's at zero.
    TClientDataSet res;
    // The table is not in the output folder: the writer saves it among the stored tables under the
    // period's prefix, and it is loaded back from there as annex XIV would load it.
    ASSERT_TRUE(c.tabelas.load(QStringLiteral("BIM2_RREO_ANEXO14_RESUMO_RP.XML"), res));
    QStringList resumo;
    // Each record is joined into one text, so the record order and seven of its fields are
    // compared in a single check.
    for (res.First(); !res.Eof(); res.Next())
        resumo << QStringList{res.FieldByName("rapContaLRF")->AsString(), res.FieldByName("rapDescricaoContaLRF")->AsString(),
                              res.FieldByName("rapInscricao")->AsString(), res.FieldByName("rapCancelamento")->AsString(),
                              res.FieldByName("rapPagamento")->AsString(), res.FieldByName("rapSaldo")->AsString(),
                              res.FieldByName("rapMesAnoMovimento")->AsString()}
                      .join('|');
    // Two records per branch, one for each phase. The inscription is the figure of the last
    // exercise, 901 and 906, and not the 900 and 905 of earlier ones. The date is the last day of
    // the bimester, and the cancelled amounts already carry the sign used in the file.
    EXPECT_EQ(resumo, (QStringList{"0118060101000000|Poder Executivo|901.00|-150.50|903.00|904.00|2014-04-30",
                                   "0118060201000000|Poder Executivo|906.00|-20.25|908.00|910.00|2014-04-30",
                                   "0118060102000000|Poder Legislativo|0.00|0.00|0.00|0.00|2014-04-30",
                                   "0118060202000000|Poder Legislativo|0.00|0.00|0.00|0.00|2014-04-30"}));
}

// The 2013 layout splits each line into two rows, one per phase, and adds up lines that share a
// code. The lines here have equal codes but different bases, so a sum cannot be mistaken for
// either line.
TEST(SigapRREO7, OlderLayoutSumsEachLineKindPerPhase)
{
    CenarioAnexo c(6, QStringLiteral("2013"));
    c.guarda(QStringLiteral("BIM6_RREO_ANEXO07_SIGAP.XML"), kAnexo7,
             {linha7("0109010101010000", "Prefeitura", 100, "0109010201010000"),
              linha7("0109010101010000", "Fundo", 200, "0109010201010000"),
              linha7("0109010101010100", "corpo: não escrito", 5, "0109010201010100")});
    ASSERT_TRUE(RREOrestosapagar(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREORestosAPagar.xml"));
    EXPECT_EQ(l.first().size(), 16); // no kind letter
    // Each phase has its heading and the same five rows, with codes that differ in the phase's
    // digits. The body line is left out under both of its codes.
    EXPECT_EQ(contas(l, "rap"),
              (QStringList{"0109000000000000", "0109010000000000", "0109010100000000", "0109010101010000",
                           "0109010101020000", "0109010101030000", "0109010101040000", "0109010101050000",
                           "0109010200000000", "0109010201010000", "0109010201020000", "0109010201030000",
                           "0109010201040000", "0109010201050000"}));
    // The first phase: 100 + 200 = 300 from earlier exercises, and 150.5 + 150.5 = 301 cancelled,
    // not negated as in the newer layout. The description is the fixed one, not that of either
    // line.
    const Linha proc = porConta(l, "rap", "0109010101010000");
    EXPECT_EQ(proc.value("rapDescricaoContaLRF"), "EXECUTIVO");
    EXPECT_EQ(proc.value("rappInscExercAnteriores"), "300.00");
    EXPECT_EQ(proc.value("rappCancelados"), "301.00"); // stored sign kept
    EXPECT_EQ(proc.value("ranpSaldo"), "0.00");
    // The second phase sits under the code from the copy's last column: 20.25 + 20.25 = 40.50
    // cancelled, and a balance of 110 + 210 = 320. Each row leaves the other phase's elements at
    // zero.
    const Linha naoProc = porConta(l, "rap", "0109010201010000");
    EXPECT_EQ(naoProc.value("ranpCancelados"), "40.50");
    EXPECT_EQ(naoProc.value("ranpSaldo"), "320.00");
    EXPECT_EQ(naoProc.value("rappSaldo"), "0.00");
    EXPECT_EQ(porConta(l, "rap", "0109010201020000").value("rapDescricaoContaLRF"), "LEGISLATIVO");

    TClientDataSet res;
    ASSERT_TRUE(c.tabelas.load(QStringLiteral("BIM6_RREO_ANEXO14_RESUMO_RP.XML"), res));
    // The summary is stored in this layout too, again with two records for each of the two
    // branches, so annex XIV can be written for either exercise.
    EXPECT_EQ(res.RecordCount(), 4);
}

// In annex VIII the section number decides which elements a line fills, and some lines also change
// sign or give a further row. Eleven lines cover the sections; the second half runs the same copy
// through the older layout.
TEST(SigapRREO8, SectionsSignsFundebHeadingAndTheOlderLayout)
{
    const QStringList colunas = {"QUADRO:i", "SEQ:i", "SIGAPLRF_RO", "NOME", "PREV_INICIAL:f", "PREV_ATUAL:f",
                                 "PERIODO:f", "ACUMULADO:f", "PERCENTUAL:f", "RESTOS:f"};
    // Some columns are used in a way their names do not suggest. In section 13 PERIODO goes to
    // mdeSaldoateBim and ACUMULADO to mdeRAPCancelados; in section 14 ACUMULADO goes to
    // mdeValorFundeb and PERIODO to mdeValorFundef. The section 15 line must give a row with a
    // single value of zero.
    const QList<QVariantList> linhas = {
        {1, 1, "0110010101000000", "RECEITA DE IMPOSTOS", 10.0, 20.0, 30.0, 40.0, 999.0, 0.0},
        {1, 2, "0110010101110500", "(-) Dedução", 1500.0, -1500.0, QVariant(), 0.0, 12.5, 0.0},
        {5, 3, "0110020112000000", "RESULTADO LÍQUIDO", -7.0, -8.0, -9.0, -10.5, 998.999, 0.0},
        {2, 4, "0110050100000000", "INDICADOR", 1.0, 2.0, 3.0, 61.237, 0.0, 0.0},
        {6, 5, "0110030100000000", "PAGAMENTO DO MAGISTÉRIO", 5.0, 6.0, 7.0, 1000.50, 1500.0, 200.25},
        {13, 6, "0110130100000000", "RP DE MDE", 1.0, 1.0, 300.0, 44.0, 0.0, 0.0},
        {14, 7, "0110144900000000", "PAGAMENTOS", 0.0, 0.0, 250.0, 500.0, 0.0, 0.0},
        {14, 8, "0110144800000000", "RECEBIMENTOS", 0.0, 0.0, 250.0, 500.0, 0.0, 0.0},
        {15, 9, "0110150000000000", "AJUSTE", 9.0, 9.0, 9.0, 9.0, 9.0, 9.0},
        {10, 10, "0110114500000000", "TOTAL GERAL MDE", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
        {11, 11, "0000000000000000", "sem código", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}};
    CenarioAnexo c(6);
    c.guarda(QStringLiteral("BIM6_RREO_ANEXO08_SIGAP.XML"), colunas, linhas);
    ASSERT_TRUE(RREOreceitasedespesasmde(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREOReceitasEDespesasMDE.xml"));
    // Twenty rows are added by the writer and ten come from the copy, as the line with a code of
    // zeros is dropped.
    EXPECT_EQ(l.size(), 20 + 10);
    struct Caso {
        const char *conta, *elemento, *esperado;
    } casos[] = {
        {"0110010101000000", "mdePercReceitaRealateBim", "0.00"},
        {"0110010101000000", "mdeReceitaRealateBim", "40.00"},
        {"0110010101110500", "mdePrevisaoInicial", "-1500.00"},
        {"0110010101110500", "mdePrevisaoAtualizada", "1500.00"}, // negative deduction: a number, never "--"
        {"0110010101110500", "mdeReceitaRealnoBim", "-0.00"},
        {"0110010101110500", "mdePercReceitaRealateBim", "12.50"},
        {"0110020112000000", "mdePercReceitaRealateBim", "998.99"},
        {"0110020112010000", "mdePrevisaoInicial", "-7.00"},      // copied whatever the sign
        {"0110020112010000", "mdeReceitaRealateBim", "-10.50"},
        {"0110020112010000", "mdePercReceitaRealateBim", "998.99"},
        {"0110020112020000", "mdeReceitaRealateBim", "0.00"},
        {"0110050100000000", "mdeValorUnico", "61.23"},
        {"0110050100000000", "mdePrevisaoInicial", "0.00"},
        {"0110030100000000", "mdeDespLiqateBim", "1000.50"},
        {"0110030100000000", "mdePercDespLiqateBim", "1500.00"},
        {"0110030100000000", "mdeDespInscRAPNProcessados", "200.25"},
        {"0110030100000000", "mdeValorUnico", "1200.75"},
        {"0110130100000000", "mdeSaldoateBim", "300.00"},
        {"0110130100000000", "mdeRAPCancelados", "44.00"},
        {"0110144900000000", "mdeValorFundeb", "-500.00"},
        {"0110144900000000", "mdeValorFundef", "-250.00"},
        {"0110144800000000", "mdeValorFundeb", "500.00"},
        {"0110150000000000", "mdeValorUnico", "0.00"},
        {"0110060000000000", "mdeDescricaoContaLRF", "CONTROLE DA UTILIZAÇÃO DE RECURSOS NO EXERCÍCIO SUBSEQÜENTE"},
    };
    // The percentage rule is for revenue: 999.0 becomes 0.00 and 998.999 is cut to 998.99, while
    // an expense percentage of 1500 stays. A deduction changes the sign of its amounts but not of
    // its percentage, which remains 12.50. The row 0110020112010000 repeats the result line's
    // amounts, and 0110020112020000 stays at zero.
    for (const Caso &k : casos)
        EXPECT_EQ(porConta(l, "mde", k.conta).value(k.elemento), QString::fromUtf8(k.esperado)) << k.conta << " " << k.elemento;

    CenarioAnexo d(6, QStringLiteral("2013"));
    d.guarda(QStringLiteral("BIM6_RREO_ANEXO08_SIGAP.XML"), colunas, linhas);
    ASSERT_TRUE(RREOreceitasedespesasmde(d.ctx).gerado);
    const auto m = d.linhas(QStringLiteral("RREOReceitasEDespesasMDE.xml"));
    EXPECT_EQ(m.size(), 20 + 9); // the general MDE total is left out
    EXPECT_FALSE(contas(m, "mde").contains("0110114500000000"));
    // The line that gave 1000.50 + 200.25 = 1200.75 in the newer layout has no single value here,
    // even in the sixth bimester.
    EXPECT_EQ(porConta(m, "mde", "0110030100000000").value("mdeValorUnico"), "0.00");
}

// Annex IX is put together from three copies: revenue (R), expense (D) and result (A). All three
// are required, so the test first stores two, checks the failure, then adds the third and runs the
// same scenario again.
TEST(SigapRREO9, ThreePartsTwelveRowsAndAMissingPartFailsTheFile)
{
    const QStringList colunas = {"SIGAPLRF_RO", "NOME", "PREV_ATUAL:f", "PERIODO:f", "ACUMULADA:f", "SALDO:f"};
    CenarioAnexo c(2);
    // The three copies share one column list but do not use it alike. Revenue to date is read from
    // ACUMULADA, 400, and the 5.0 in PERIODO must not appear.
    c.guarda(QStringLiteral("BIM2_RREO_ANEXO09_SIGAP_R.XML"), colunas,
             {{"0111010100000000", "RECEITAS DE OPERAÇÃO DE CRÉDITO (I)", 1000.0, 5.0, 400.0, 600.0}});
    // For expenses PERIODO holds the liquidated amount, 1200, and ACUMULADA the unprocessed
    // remainder, 300. The different values show a mix-up of the two.
    c.guarda(QStringLiteral("BIM2_RREO_ANEXO09_SIGAP_D.XML"), colunas,
             {{"0111020200000000", "DESPESAS DE CAPITAL", 5000.0, 1200.0, 300.0, 3500.0},
              {"0111020201000000", " ( - ) Incentivos Fiscais a Contribuinte", 0.0, 0.0, 0.0, 0.0},
              {"0111020202000000", " ( - ) Incentivos Fiscais a Contribuinte por Instituições Financeiras", 0.0, 0.0, 0.0, 0.0},
              {"0111020300000000", "DESPESAS DE CAPITAL LÍQUIDA (II)", 5000.0, 1200.0, 300.0, 3500.0}});
    // Without the result part the file fails, naming it.
    EXPECT_THROW(
        {
            try {
                RREOoperacdecreditodespcapital(c.ctx);
            } catch (const ErroArquivoSigap &e) {
                // The message is checked inside and the exception thrown again, because
                // EXPECT_THROW looks at the type alone and would not see the text.
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains("BIM2_RREO_ANEXO09_SIGAP_A.XML")) << e.what();
                throw;
            }
        },
        ErroArquivoSigap);
    EXPECT_FALSE(QFile::exists(c.dir.filePath(QStringLiteral("RREOOperacDeCreditoDespCapital.xml"))));

    // The one result line is spread over three rows: PREV_ATUAL goes to 0111020401000000 and
    // ACUMULADA to 0111020402000000, where -1100.555 is cut to -1100.55. The line's own row,
    // 0111020400000000, carries no value.
    c.guarda(QStringLiteral("BIM2_RREO_ANEXO09_SIGAP_A.XML"), colunas,
             {{"0111020400000000", "RESULTADO", -4000.0, 0.0, -1100.555, -2900.0}});
    ASSERT_TRUE(RREOoperacdecreditodespcapital(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREOOperacDeCreditoDespCapital.xml"));
    // Twelve rows: three headings, the five revenue and expense lines, the result line and its
    // three value rows.
    EXPECT_EQ(contas(l, "cdc"), (QStringList{"0111000000000000", "0111010000000000", "0111010100000000",
                                             "0111020000000000", "0111020200000000", "0111020201000000",
                                             "0111020202000000", "0111020300000000", "0111020400000000",
                                             "0111020401000000", "0111020402000000", "0111020403000000"}));
    const Linha r = porConta(l, "cdc", "0111010100000000");
    EXPECT_EQ(r.value("cdcReceitaRealateBim"), "400.00");
    EXPECT_EQ(r.value("cdcSaldonaoRealizado"), "600.00");
    EXPECT_EQ(r.value("cdcDotacaoAtual"), "0.00");
    const Linha d = porConta(l, "cdc", "0111020200000000");
    EXPECT_EQ(d.value("cdcDespLiqateBim"), "1200.00");
    EXPECT_EQ(d.value("cdcDespInscRAPNProcessados"), "300.00");
    EXPECT_EQ(d.value("cdcPrevisaoAtual"), "0.00");
    EXPECT_EQ(porConta(l, "cdc", "0111020401000000").value("cdcValorUnico"), "-4000.00");
    EXPECT_EQ(porConta(l, "cdc", "0111020402000000").value("cdcValorUnico"), "-1100.55");
    EXPECT_EQ(porConta(l, "cdc", "0111020403000000").value("cdcDescricaoContaLRF"),
              QString::fromUtf8("RESULTADO PARA APURAÇÃO DA REGRA DE OURO (III) = (c - g))"));
    EXPECT_EQ(porConta(l, "cdc", "0111020400000000").value("cdcValorUnico"), "0.00");
}

// Annex XI mixes lines copied as they are, totals that may or may not have a code, and a balance
// line that is not written itself but split into three rows.
TEST(SigapRREO11, RevenueExpenseLinesBalanceRowsAndHeadings)
{
    const QStringList colunas = {"GRUPO:i", "ORDEM:i", "SIGAPLRF_RO", "NOME", "PREV_ATUAL:f", "ACUMULADA:f", "SALDO:f"};
    QList<QVariantList> linhas;
    const char *const receitas[] = {"0114010000000000", "0114010100000000", "0114010101000000", "0114010102000000"};
    // The order number runs on through all groups, so no two lines share one and the copy's order
    // is fixed.
    int ordem = 0;
    for (const char *r : receitas)
        linhas.append({1, ++ordem, r, "receita", 100.0, 40.0, 60.0});
    // This total has a code of zeros and must not be written, while the expense total further down
    // has a code of its own and must be.
    linhas.append({2, ++ordem, "0000000000000000", "TOTAL", 100.0, 40.0, 60.0});
    const char *const despesas[] = {"0114020100000000", "0114020101000000", "0114020101010000", "0114020101020000",
                                    "0114020101030000", "0114020102000000", "0114020102020000"};
    for (const char *d : despesas)
        linhas.append({3, ++ordem, d, "despesa", 80.0, 30.0, 50.0});
    linhas.append({4, ++ordem, "0114030100000000", "TOTAL", 80.0, 30.0, 50.0});
    // The balance line's three amounts go to three rows: 12.5 to 0114030101000000 and 22.5 to
    // 0114030103000000, with the exercise's own row between them. A second balance line must
    // change nothing, which is why it holds 9.0 throughout.
    linhas.append({5, ++ordem, "0114030000000000", "SALDO FINANCEIRO A APLICAR", 12.5, 10.0, 22.5});
    linhas.append({5, ++ordem, "0114030000000000", "segunda linha de saldo", 9.0, 9.0, 9.0});
    CenarioAnexo c(6);
    c.guarda(QStringLiteral("BIM6_RREO_ANEXO11_SIGAP.XML"), colunas, linhas);
    ASSERT_TRUE(RREOalienacaoativoaplicrecursos(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREOAlienacaoAtivoAplicRecursos.xml"));
    // The copy gives 12 rows: four revenue lines, seven expense lines and the expense total. The
    // writer adds the other six, three of them the balance rows. This is an ASSERT because the
    // checks below rely on row positions.
    ASSERT_EQ(l.size(), 18);
    // The first code here, 0114020102010000, is in none of the copy's lines: the writer fills the
    // gap between the lines around it.
    EXPECT_EQ(contas(l, "aar").mid(12), (QStringList{"0114020102010000", "0114020102020000", "0114030100000000",
                                                     "0114030101000000", "0114030102000000", "0114030103000000"}));
    const Linha r = porConta(l, "aar", "0114010101000000");
    EXPECT_EQ(r.value("aarReceitaRealizada"), "40.00");
    EXPECT_EQ(r.value("aarDotacaoAtual"), "0.00");
    const Linha t = porConta(l, "aar", "0114030100000000");
    EXPECT_EQ(t.value("aarDespLiqateBim"), "30.00");
    EXPECT_EQ(t.value("aarSaldoaExecutar"), "50.00");
    EXPECT_EQ(t.value("aarDespInscRAPNProcessados"), "0.00");
    EXPECT_EQ(t.value("aarPrevisaoAtual"), "0.00");
    EXPECT_EQ(porConta(l, "aar", "0114030101000000").value("aarValorUnico"), "12.50");
    EXPECT_EQ(porConta(l, "aar", "0114030102000000").value("aarDescricaoContaLRF"), QString::fromUtf8("Exercício"));
    EXPECT_EQ(porConta(l, "aar", "0114030103000000").value("aarValorUnico"), "22.50");
    // The balance line's own code must not show up beside the three rows made from it.
    EXPECT_FALSE(contas(l, "aar").contains("0114030000000000"));
}

// Annex XII takes most amounts from the copy but computes several others, and the two layouts
// compute them differently. The copy is shared by both halves, and its amounts are chosen so that
// cutting against rounding, and one base against another, give different texts.
TEST(SigapRREO12, SectionsPercentagesOtherSubfunctionsAndFixedRows)
{
    const QStringList colunas = {"GRUPO:i", "ORDEM:i", "SIGAPLRF_RO", "NOME", "PREV_INICIAL:f", "PREV_ATUAL:f",
                                 "PERIODO:f", "ACUMULADA:f", "NPROCESSADO:f", "PERC:f", "PERC_EMP:f"};
    // Two lines share the code 0116100700000000 and are merged into "Outras Subfunções". The line
    // of group 8 has a code of zeros but is not ignored: its 0.125 is added to that merged row.
    // The line of group 81 supplies the totals used as a base in the older layout. The expense
    // line with PREV_ATUAL at zero tries a percentage that has nothing to divide by.
    const QList<QVariantList> linhas = {
        {1, 1, "0116010100000000", "RECEITA DE IMPOSTOS", 100.0, 200.0, 0.0, 150.0, 0.0, 1000.0, 0.0},
        {2, 1, "0116010300000000", "TOTAL (III)", 0.0, 0.0, 0.0, 10000.004, 0.0, 50.0, 0.0},
        {3, 1, "", "linha sem código", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
        {5, 1, "0116020100000000", "DESPESAS CORRENTES", 10.0, 300.0, 250.0, 200.0, 50.0, 66.66, 83.33},
        {5, 2, "0116020200000000", "DESPESAS DE CAPITAL", 10.0, 0.0, 5.0, 100.0, 0.0, 12.0, 7.0},
        {20, 1, "0116040000000000", "TOTAL (VI)", 0.0, 0.0, 0.0, 1500.0, 0.75, 0.0, 0.0},
        {30, 1, "0116050000000000", "PERCENTUAL (VII%)", 0.0, 0.0, 0.0, 99.0, 0.0, 0.0, 0.0},
        {40, 1, "0116060000000000", "DIFERENÇA", 0.0, 0.0, 0.0, -12.345, 0.0, 0.0, 0.0},
        {50, 1, "0116070100000000", "Inscritos em 2014", 11.0, 12.0, 13.0, 14.0, 15.0, 0.0, 0.0},
        {60, 1, "0116080600000000", "TOTAL (VIII)", 21.0, 22.0, 23.0, 24.0, 25.0, 0.0, 0.0},
        {80, 1, "0116100100000000", "Atenção Básica", 1.0, 2.0, 3.0, 1000.50, 200.25, 4.0, 5.0},
        {80, 2, "0116100700000000", "Vigilância Sanitária", 100.0, 200.0, 50.0, 40.0, 10.0, 0.0, 0.0},
        {80, 3, "0116100700000000", "Alimentação", 0.004, 100.0, 25.0, 20.0, 5.0, 0.0, 0.0},
        {8, 1, "0000000000000000", "contribuição patronal", 0.0, 0.0, 0.0, 0.125, 0.0, 0.0, 0.0},
        {81, 1, "0116100800000000", "TOTAL", 0.0, 0.0, 100.0, 2000.0, 0.0, 0.0, 0.0}};
    CenarioAnexo c(6);
    c.guarda(QStringLiteral("BIM6_RREO_ANEXO12_SIGAP.XML"), colunas, linhas);
    ASSERT_TRUE(RREOreceitasedespesasSaude(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREOReceitasEDespesasSaude.xml"));
    // 12 written lines + "Outras Subfunções" + 10 headings + 12 fixed rows (one came from the copy).
    EXPECT_EQ(l.size(), 12 + 1 + 10 + 12);
    // The line without a code is written too, and sorts first.
    EXPECT_EQ(l.first().value("assContaLRF"), QString());
    // The two merged lines must leave one row, not the originals beside the sum.
    EXPECT_EQ(contas(l, "ass").count("0116100700000000"), 1);
    struct Caso {
        const char *conta, *elemento, *esperado;
    } casos[] = {
        {"0116010100000000", "assPercReceitaRealateBim", "1000.00"}, // no 999 rule from 2014
        {"0116010100000000", "assPrevisaoAtualizada", "200.00"},
        {"0116020100000000", "assVlrPerc01", "66.66"},                // nature rule: PERC
        {"0116020100000000", "assVlrPerc02", "66.67"},                // 200 / 300, rounded
        {"0116020100000000", "assDespEmpateBim", "250.00"},
        {"0116020100000000", "assValorUnico", "250.00"},
        {"0116020200000000", "assVlrPerc02", "12.00"},                // no base: keeps PERC
        {"0116050000000000", "assValorUnico", "15.01"},               // 1500.75 / 10000.00, rounded
        {"0116060000000000", "assValorUnico", "-12.34"},
        {"0116070100000000", "assRAPInscritos", "11.00"},
        {"0116070100000000", "assParcelaConsideradaNoLimite", "15.00"},
        {"0116080600000000", "assDespesasCusteadas", "22.00"},
        {"0116080600000000", "assSaldoFinal", "24.00"},
        {"0116100100000000", "assVlrPerc01", "5.00"},                 // PERC_EMP
        {"0116100100000000", "assValorUnico", "1200.75"},
        {"0116100700000000", "assDescricaoContaLRF", "Outras Subfunções"},
        {"0116100700000000", "assDotacaoInicial", "100.00"},
        {"0116100700000000", "assDespLiqateBim", "60.13"},            // 40 + 20 + 0.125, rounded
        {"0116100700000000", "assDespInscRAPNProcessados", "15.00"},
        {"0116100700000000", "assVlrPerc01", "25.00"},                // 75 / 300
        {"0116100700000000", "assVlrPerc02", "25.04"},                // (60.125 + 15) / 300
        {"0116100700000000", "assValorUnico", "75.13"},
        {"0116070200000000", "assDescricaoContaLRF", "Inscritos em -Exercício de Referência-1"},
        {"0116030400000000", "assDescricaoContaLRF", "OUTRAS AÇÕES E SERVIÇOS NÃO COMPUTADOS"},
    };
    // The merged row shows the order of steps: the amounts are added unrounded, 40 + 20 + 0.125 =
    // 60.125, and rounded when written, 60.13. The single value starts again from the exact sum,
    // 60.125 + 15 = 75.125, which gives 75.13.
    for (const Caso &k : casos)
        EXPECT_EQ(porConta(l, "ass", k.conta).value(k.elemento), QString::fromUtf8(k.esperado)) << k.conta << " " << k.elemento;

    // The older layout: the 999 rule, no unpaid commitments or single value on
    // expenses, cut sums and percentages of the subfunction total.
    CenarioAnexo d(6, QStringLiteral("2013"));
    d.guarda(QStringLiteral("BIM6_RREO_ANEXO12_SIGAP.XML"), colunas, linhas);
    ASSERT_TRUE(RREOreceitasedespesasSaude(d.ctx).gerado);
    const auto m = d.linhas(QStringLiteral("RREOReceitasEDespesasSaude.xml"));
    // Two headings fewer than in the newer layout; the other counts stay the same.
    EXPECT_EQ(m.size(), 12 + 1 + 8 + 12);
    struct Caso velhos[] = {
        {"0116010100000000", "assPercReceitaRealateBim", "0.00"},
        {"0116020100000000", "assVlrPerc01", "83.33"},
        {"0116020100000000", "assVlrPerc02", "66.66"},
        {"0116020100000000", "assValorUnico", "0.00"},
        {"0116020100000000", "assDespInscRAPNProcessados", "0.00"},
        {"0116050000000000", "assValorUnico", "99.00"},
        {"0116100700000000", "assDespLiqateBim", "60.12"},            // cut
        {"0116100700000000", "assVlrPerc01", "75.00"},                // 75 / 100 of the total line
        {"0116100700000000", "assVlrPerc02", "3.00"},                 // 60.125 / 2000
        {"0116100700000000", "assDespInscRAPNProcessados", "0.00"},
    };
    // The same amounts under the older rules: the sum 60.125 is cut to 60.12, and the merged
    // percentages divide by the total line, 75 / 100 and 60.125 / 2000, where the newer layout
    // divides by the row's own updated appropriation. The percentage row 0116050000000000 keeps
    // its stored 99.00.
    for (const Caso &k : velhos)
        EXPECT_EQ(porConta(m, "ass", k.conta).value(k.elemento), QString::fromUtf8(k.esperado)) << k.conta << " " << k.elemento;
    EXPECT_FALSE(contas(m, "ass").contains("0116030400000000"));
}

namespace {
// Runs a writer and returns the text of its export error, or empty text if it threw nothing.
// Errors of another type pass through and fail the test. A caller that expects a failure checks
// for the copy's key in the result, so a run that succeeds does not pass.
QString erroDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroArquivoSigap &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Stores the three annex XIV copies for the scenario's own period. It does not store the annex VII
// summary, which the annex also needs: each test supplies that itself, by running annex VII or by
// saving a table of its own.
void guardaAnexo14(CenarioAnexo &c)
{
    const QString p = c.ctx.periodo.parte();
    // The projection lines of group 13 have no code, so the writer has to find them in another
    // way. In the four it uses, the tens digit names the line and the last digit the column: 43 is
    // the result line's ACUMULADA. The "Regime Geral" line holds 9.0 and must give no row. In
    // group 15 the applied percentage is read from SALDO, 18.35.
    c.guarda(p + "_RREO_ANEXO14_SIGAP1.XML",
             {"NATU", "GRUPO:i", "ORDEM:f", "DISCRICAO", "PREV_INICIAL:f", "PREV_ATUAL:f", "PERIODO:f", "ACUMULADA:f",
              "PERC:f", "SALDO:f", "SIGAPLRF_RO"},
             {{"R", 1, 1.0, "Previsão Inicial", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, "0118010101000000"},
              {"R", 1, 2.0, "Líquidadas", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, "0000000000000000"},
              {"R", 3, 5.0, "Receita Corrente Líquida", 0.0, 0.0, 77.0, 900.129, 0.0, 0.0, "0118030100000000"},
              {"R", 5, 6.0, "Resultado Nominal", -5000.0, 0.0, 0.0, -1234.5, 24.69, 0.0, "0118050100000000"},
              {"R", 13, 24.0, "Regime Geral", 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, ""},
              {"R", 13, 28.0, "REGIME PRÓPRIO", 10.0, 11.0, 12.0, 13.0, 0.0, 0.0, ""},
              {"R", 13, 30.0, "Receitas (IV)", 20.0, 21.0, 22.0, 23.0, 0.0, 0.0, ""},
              {"R", 13, 31.0, "Despesas (V)", 30.0, 31.0, 32.0, 33.0, 0.0, 0.0, ""},
              {"R", 13, 32.0, "Resultado (IV-V)", 40.0, 41.0, 42.0, 43.0, 0.0, 0.0, ""},
              {"R", 14, 40.0, "Receita de Capital", 0.0, 0.0, 0.0, 50.0, 0.0, 8.0, "0118100100000000"},
              {"R", 15, 50.0, "Saúde", 0.0, 0.0, 0.0, 700.0, 15.0, 18.35, "0118110100000000"}});
    c.guarda(p + "_RREO_ANEXO14_SIGAP2.XML", {"SEQ:i", "NOME", "ACUMULADO:f", "MINIMO", "APLICADO:f"},
             {{1, "Mínimo Anual de <18% / 25%> das Receitas de Impostos em MDE", 1000.0, "25%", 26.5},
              {2, "Mínimo Anual de 60% do FUNDEB", 600.0, "60%", 61.0}});
    c.guarda(p + "_RREO_ANEXO14_SIGAP3.XML", {"SEQ:i", "NOME", "ACUMULADA:f", "SALDO:f"},
             {{1, "Operações de crédito", 300.0, 30.0}, {5, "Despesa de capital líquida", 500.0, 50.0}});
}
} // namespace

// Annex XIV depends on annex VII having run for the same bimester, because the rows on unpaid
// commitments come from the summary that run stores. The test goes through that order: without the
// summary it fails, after annex VII it works.
TEST(SigapRREO14, SectionsTheBranchSummaryAndTheFourProjectionPasses)
{
    CenarioAnexo c(2);
    guardaAnexo14(c);
    // Before annex VII's file has stored this bimester's summary: no file.
    QString e = erroDe([&] { RREOdemonstrativosimplificado(c.ctx); });
    // The three copies are in place, so the summary is the one thing that can be missing, and the
    // message must name it.
    EXPECT_TRUE(e.contains("BIM2_RREO_ANEXO14_RESUMO_RP.XML")) << e.toStdString();
    EXPECT_FALSE(QFile::exists(c.dir.filePath(QStringLiteral("RREODemonstrativoSimplificado.xml"))));

    c.guarda(QStringLiteral("BIM2_RREO_ANEXO07_SIGAP.XML"), kAnexo7, {linha7("0109010101010000", "EXECUTIVO", 900)});
    // Its side effect is what counts here: it saves the summary that the next call reads. Swapping
    // the two calls brings back the failure checked above.
    ASSERT_TRUE(RREOrestosapagar(c.ctx).gerado);
    ASSERT_TRUE(RREOdemonstrativosimplificado(c.ctx).gerado);
    const auto l = c.linhas(QStringLiteral("RREODemonstrativoSimplificado.xml"));
    // 2 (budget, net current revenue) + 1 + 4 (summary) + 2 + 2 + 16 (projection) + 1 + 1 + 29 headings.
    EXPECT_EQ(l.size(), 58);
    struct Caso {
        const char *conta, *elemento, *esperado;
    } casos[] = {
        {"0118010101000000", "reoRealizadoNoBim", "3.00"},
        {"0118010101000000", "reoRealizadaAteBim", "4.00"},
        {"0118010101000000", "reoValorUnico", "0.00"},
        {"0118030100000000", "reoRealizadoNoBim", "0.00"},
        {"0118030100000000", "reoValorUnico", "900.12"},
        {"0118050100000000", "reoMetaFixada", "-5000.00"},
        {"0118050100000000", "reoResultadoatebimestre", "-1234.50"},
        {"0118050100000000", "reoPercAplicateBim", "24.69"},
        {"0118060101000000", "reoInscritosaoFinalExercAnterior", "901.00"},
        {"0118060101000000", "reoCancelados", "-150.50"},
        {"0118060201000000", "reoSaldo", "910.00"},
        {"0118060102000000", "reoDescricaoContaLRF", "Poder Legislativo"},
        {"0118070100000000", "reoDescricaoContaLRF", "Mínimo Anual de [18% / 25%] das Receitas de Impostos em MDE"},
        {"0118070100000000", "reoValorApurateBim", "1000.00"},
        {"0118070300000000", "reoPercAplicateBim", "61.00"},
        {"0118080100000000", "reoDescricaoContaLRF", "Receita de Operação de Crédito"},
        {"0118080200000000", "reoSaldoNaoRealiz", "50.00"},
        {"0118090101000000", "reoValorProjAtExercAnterior", "10.00"},
        {"0118090101000000", "reoDescricaoContaLRF", "REGIME PRÓPRIO"},
        {"0118090101010000", "reoValorDecExerProj", "21.00"},
        {"0118090401020000", "reoValorVigExerProj", "32.00"},
        {"0118090301030000", "reoValorTriQuiExerProj", "43.00"},
        {"0118090301030000", "reoValorProjAtExercAnterior", "0.00"},
        {"0118100100000000", "reoSaldoNaoRealiz", "8.00"},
        {"0118110100000000", "reoPercAplicateBim", "18.35"},
        {"0118110100000000", "reoPercMinimoExerc", "0.00"},
        {"0118040000000000", "reoDescricaoContaLRF", "RECEITASE DESPESAS DOS REGIMES DE PREVIDÊNCIA"},
    };
    // The summary's rows arrive with the signs annex VII gave them, such as -150.50, and are not
    // negated again. The projection values are spread over four code groups, and each row fills
    // the elements of its own pass, so 0118090301030000 has 43.00 in one element and zero in
    // another.
    for (const Caso &k : casos)
        EXPECT_EQ(porConta(l, "reo", k.conta).value(k.elemento), QString::fromUtf8(k.esperado)) << k.conta << " " << k.elemento;
    EXPECT_EQ(porConta(l, "reo", "0118060101000000").value("reoMesAnoMovimento"), "2014-04-30");

    // The older layout: the net current revenue as any other line.
    CenarioAnexo d(2, QStringLiteral("2013"));
    guardaAnexo14(d);
    // An annex VII copy without lines is enough: the summary is still stored, and annex XIV can be
    // written from it.
    d.guarda(QStringLiteral("BIM2_RREO_ANEXO07_SIGAP.XML"), kAnexo7, {});
    ASSERT_TRUE(RREOrestosapagar(d.ctx).gerado);
    ASSERT_TRUE(RREOdemonstrativosimplificado(d.ctx).gerado);
    const Linha rcl = porConta(d.linhas(QStringLiteral("RREODemonstrativoSimplificado.xml")), "reo", "0118030100000000");
    // The line's 77.0 in PERIODO is written here, while the newer layout suppresses it and puts
    // 900.12 in the single value.
    EXPECT_EQ(rcl.value("reoRealizadoNoBim"), "77.00");
    EXPECT_EQ(rcl.value("reoValorUnico"), "0.00");
}

// A summary under the right key is not enough: the period inside its rows must match the run too.
// Otherwise a leftover table would put another bimester's figures into the file without a sign.
TEST(SigapRREO14, SummaryOfAnotherPeriodOrAMissingCopyFailsTheFile)
{
    CenarioAnexo c(3);
    guardaAnexo14(c);
    // A summary saved under this bimester's key but holding another period's rows.
    TClientDataSet resumo;
    // The table is built from the writer's own field definitions, so its structure is right and
    // the failure can only come from the period in the row. The definitions must be added before
    // CreateDataSet(), which makes the fields from them.
    for (const DefCampo &f : CamposResumoRP())
        resumo.FieldDefs().Add(f.nome, f.tipo, f.tamanho);
    resumo.CreateDataSet();
    resumo.Append();
    // Bimester 2 and its closing date, in a table saved for bimester 3.
    resumo.FieldByName("rapBimestre")->SetAsInteger(2);
    resumo.FieldByName("rapMesAnoMovimento")->SetAsString("2014-04-30");
    // The row becomes part of the table with Post(); saved before it, the table would have no row
    // to disagree with the run.
    resumo.Post();
    c.tabelas.save(QStringLiteral("BIM3_RREO_ANEXO14_RESUMO_RP.XML"), resumo);
    QString e = erroDe([&] { RREOdemonstrativosimplificado(c.ctx); });
    // Two things are required of the message: the copy's key, and the words that tell a wrong
    // period from a missing table.
    EXPECT_TRUE(e.contains("BIM3_RREO_ANEXO14_RESUMO_RP.XML") && e.contains("outro período")) << e.toStdString();

    // The wrong summary is still stored at this point, yet the message must now name the removed
    // copy: its absence has to be reported ahead of the mismatch in the period.
    c.tabelas.remove(QStringLiteral("BIM3_RREO_ANEXO14_SIGAP3.XML"));
    e = erroDe([&] { RREOdemonstrativosimplificado(c.ctx); });
    EXPECT_TRUE(e.contains("BIM3_RREO_ANEXO14_SIGAP3.XML")) << e.toStdString();
    // Checked once after both failures, since neither may leave a file.
    EXPECT_FALSE(QFile::exists(c.dir.filePath(QStringLiteral("RREODemonstrativoSimplificado.xml"))));
}
