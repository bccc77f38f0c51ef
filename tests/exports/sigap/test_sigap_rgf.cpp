// The RGF annex I to III files, from copies stored in a memory store: the
// column rules of each writer as a table of cases, the heading rows and the
// order, and the bad copies that must fail the file whole.
#include "exports/sigap/EscritoresRGF.h"
#include "exports/sigap/rgf/EscritoresRGF.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/StoredTables.h"
#include "support/CenarioSigap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace sigap;

namespace {

using Linha = QMap<QString, QString>;

} // namespace

// gtest finds PrintTo by argument-dependent lookup, so the overload has to sit in Qt's own
// namespace to be picked up for a QStringList. Without it a failed comparison of code lists would
// be dumped in gtest's generic container form instead of as one readable comma-separated line.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << l.join(QLatin1Char(',')).toStdString(); }
QT_END_NAMESPACE

namespace {

// Fixture for one run of the writers. The base holds the context, the stored copies and the output
// folder that the tests reach as ctx, guarda and dir; this type adds a message sink that lasts as
// long as the scenario and a reader that turns a written file back into rows. Tests that need a
// clean start build another scenario instead of reusing one.
struct CenarioRgf : testsupport::CenarioSigap {
    // Must stay declared before the sink: members are initialised in declaration order and the
    // sink is built from this pointer. Destruction runs the other way round, so the sink goes
    // before the scenario gives up its hold on the recorder.
    std::shared_ptr<w284::ui::MessageRecorder> mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};

    // The index counts periods from zero: a four-month run with index 2 reads the QUA3 copies, a
    // half-year run with index 1 the SEM7 ones, a monthly run with index 9 the MES10 one. The year
    // follows the layout, 2014 or 2013, so a case cannot pair one with the other. The entity is
    // given as 0012, and the byte-exact test expects it in the file as 12.
    CenarioRgf(TipoReferencia tipo, int indice, Layout layout = Layout::De2014)
        : CenarioSigap(tipo, indice, layout == Layout::De2014 ? QStringLiteral("2014") : QStringLiteral("2013"), layout,
                       QStringLiteral("0012"))
    {
    }

    // The file's rows, each as element -> text, in the file's order.
    QList<Linha> linhas(const QString &nome) const
    {
        // Nesting depth decides what an element is: 1 is the root, 2 opens a row, 3 is a field of
        // the last row. A row is a map, so the order of the fields inside it is lost and a
        // repeated name would overwrite the earlier text. A row's size() therefore counts distinct
        // element names, which is what the tests on row sizes rely on.
        QList<Linha> r;
        QXmlStreamReader x(bytes(nome));
        int nivel = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                ++nivel;
                if (nivel == 2)
                    r.append(Linha());
                else if (nivel == 3)
                    r.last().insert(x.name().toString(), x.readElementText()), --nivel;
            } else if (x.isEndElement()) {
                --nivel;
            }
        }
        // The loop also ends when the reader hits malformed or empty input, because atEnd() is
        // true after an error. This check keeps a broken file from passing as a short list of
        // rows. It also reports a field that holds child elements, since readElementText() raises
        // an error on those.
        EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
        return r;
    }
};

// Finds the first row whose field holds the code. The explicit failure matters: the empty row
// returned on a miss gives an empty string for any field, and a comparison with an expected empty
// element would then pass unnoticed. The failure is not fatal, so the caller's later checks still
// run.
Linha porCampo(const QList<Linha> &linhas, const QString &campo, const QString &conta)
{
    for (const Linha &l : linhas)
        if (l.value(campo) == conta)
            return l;
    ADD_FAILURE() << "no row " << conta.toStdString();
    return {};
}

// Lists one field over the rows in file order, so that a single comparison checks which rows are
// there, how many, and in what order. A row without the field adds an empty string and is not
// skipped, so it shows up as a mismatch.
QStringList valoresDoCampo(const QList<Linha> &linhas, const QString &campo)
{
    QStringList r;
    for (const Linha &l : linhas)
        r << l.value(campo);
    return r;
}

const QList<DefCampo> kCopiaAnexo1 = {{QStringLiteral("SEQ"), ftInteger, 0},
                                      {QStringLiteral("NOCAT"), ftString, 130},
                                      {QStringLiteral("TOTAL"), ftCurrency, 0},
                                      {QStringLiteral("RESTOS"), ftCurrency, 0},
                                      {QStringLiteral("SIGAPLRF_RO"), ftString, 30}};

QList<QVariantList> linhasAnexo1()
{
    // The rows are out of code order on purpose: SEQ 60 comes first but has the highest code, so
    // the file is in order only if the writer puts it so. Two rows carry no usable code, one all
    // zeros and one blanks. The ratio 45.678 tells truncation from rounding: the file must say
    // 45.67, not 45.68.
    return {{60, QStringLiteral("% DA DTP SOBRE A RCL"), 45.678, 0, QStringLiteral("0201060000000000")},
            {10, QStringLiteral("   Indenizações por Demissão e Incentivos à Demissão Voluntária"), 100.0, 7.5,
             QStringLiteral("0201010101000000")},
            {12, QStringLiteral("sem código"), 5.0, 0, QStringLiteral("0000000000000000")},
            {14, QStringLiteral("código em branco"), 5.0, 0, QStringLiteral("    ")},
            {30, QStringLiteral("DESPESA LÍQUIDA COM PESSOAL"), 1234.5, 0, QStringLiteral("0201020000000000")},
            {40, QStringLiteral("DESPESA TOTAL COM PESSOAL"), 2000.0, 0, QStringLiteral("0201030000000000")},
            {50, QStringLiteral("RECEITA CORRENTE LÍQUIDA"), 9000.0, 0, QStringLiteral("0201050000000000")}};
}

} // namespace

TEST(SigapRGF1, FourMonthFileByteExact)
{
    CenarioRgf c(TipoReferencia::Quadrimestre, 2);
    // One stored TOTAL column feeds three elements. The rows of SEQ 10 and 30 give 100.00 and
    // 1234.50 in dcpDespLiquidadas, those of 40 and 50 give 2000.00 and 9000.00 in dcpValorUnico,
    // and that of 60 gives 45.67 in dcpValorUnicoPerc. RESTOS goes to dcpDespInscRAPNProcessadas,
    // 7.50 for SEQ 10.
    c.guarda(QStringLiteral("QUA3_RGF_ANEXO01_SIGAP.XML"), kCopiaAnexo1, linhasAnexo1());
    ASSERT_TRUE(RGFdespesacompessoal(c.ctx).gerado);
    // Builds one expected row from the parts that differ; entity, period and date are the same in
    // the whole file. The descriptions are read as UTF-8 because some carry accents, while codes
    // and amounts are plain ASCII.
    auto linha = [](const char *conta, const char *desc, const char *liq, const char *rap, const char *unico,
                    const char *perc) {
        // The six texts go into one arg() call, which fills the markers in a single pass. With
        // chained calls a percent sign inside a text already put in, such as the description of
        // the ratio line, would be open to being read as a marker. The empty dcpSemestre is part
        // of the expectation: an element that does not apply is written empty, not dropped.
        return QStringLiteral("<ElemRGFDespesaComPessoal>\r\n<dcpCodigoEntidade>12</dcpCodigoEntidade>\r\n"
                              "<dcpQuadrimestre>3</dcpQuadrimestre>\r\n<dcpSemestre></dcpSemestre>\r\n"
                              "<dcpMesAnoMovimento>2014-12-31</dcpMesAnoMovimento>\r\n<dcpContaLRF>%1</dcpContaLRF>\r\n"
                              "<dcpDescricaoContaLRF>%2</dcpDescricaoContaLRF>\r\n<dcpDespLiquidadas>%3</dcpDespLiquidadas>\r\n"
                              "<dcpDespInscRAPNProcessadas>%4</dcpDespInscRAPNProcessadas>\r\n<dcpValorUnico>%5</dcpValorUnico>\r\n"
                              "<dcpValorUnicoPerc>%6</dcpValorUnicoPerc>\r\n</ElemRGFDespesaComPessoal>\r\n")
            .arg(QString::fromLatin1(conta), QString::fromUtf8(desc), QString::fromLatin1(liq), QString::fromLatin1(rap),
                 QString::fromLatin1(unico), QString::fromLatin1(perc));
    };
    // Headings in among the lines by code; the lines' texts in plain letters,
    // the headings' with their accents; blank and all-zero codes left out.
    const QString esperado =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<RGFDespesaComPessoal>\r\n") +
        linha("0201000000000000", "DEMONSTRATIVO DA DESPESA COM PESSOAL", "0.00", "0.00", "0.00", "0.00") +
        linha("0201010000000000", "DESPESA COM PESSOAL", "0.00", "0.00", "0.00", "0.00") +
        linha("0201010101000000", "   Indenizacoes por Demissao e Incentivos a Demissao Voluntaria", "100.00", "7.50",
              "0.00", "0.00") +
        linha("0201020000000000", "DESPESA LIQUIDA COM PESSOAL", "1234.50", "0.00", "0.00", "0.00") +
        linha("0201030000000000", "DESPESA TOTAL COM PESSOAL", "0.00", "0.00", "2000.00", "0.00") +
        linha("0201040000000000", "APURAÇÃO DO CUMPRIMENTO DO LIMITE LEGAL", "0.00", "0.00", "0.00", "0.00") +
        linha("0201050000000000", "RECEITA CORRENTE LIQUIDA", "0.00", "0.00", "9000.00", "0.00") +
        linha("0201060000000000", "% DA DTP SOBRE A RCL", "0.00", "0.00", "0.00", "45.67") +
        QStringLiteral("</RGFDespesaComPessoal>\r\n");
    // The declaration promises ISO-8859-1, so the expected text is turned into Latin-1 before
    // comparing: an accented letter in a heading must be one byte in the file, where UTF-8 would
    // give two.
    EXPECT_EQ(c.bytes(QStringLiteral("RGFDespesaComPessoal.xml")), esperado.toLatin1());
}

// Runs the same stored rows through other periods and the older layout, and checks just the fields
// that depend on them.
TEST(SigapRGF1, PeriodElementsAndTheOlderLayoutsNetExpense)
{
    // quad and sem are the expected period elements, of which one is filled and the other empty.
    // liq30 and unico30 are the two places where the amount of the SEQ 30 row can land, so a case
    // states both where it goes and where it must not.
    struct Caso {
        TipoReferencia tipo;
        int indice;
        Layout layout;
        const char *chave, *quad, *sem, *data, *liq30, *unico30;
    };
    // The date is the last day of the period in the layout's year. In the 2014 layout the net
    // expense of 1234.50 goes to dcpDespLiquidadas; in the layout up to 2013 the same amount moves
    // to dcpValorUnico and leaves 0.00 behind. The half-year keys are SEM1 and SEM7, so the number
    // in the key is not the 1 or 2 written to dcpSemestre.
    const Caso casos[] = {
        {TipoReferencia::Semestre, 0, Layout::De2014, "SEM1", "", "1", "2014-06-30", "1234.50", "0.00"},
        {TipoReferencia::Semestre, 1, Layout::De2014, "SEM7", "", "2", "2014-12-31", "1234.50", "0.00"},
        {TipoReferencia::Quadrimestre, 0, Layout::Ate2013, "QUA1", "1", "", "2013-04-30", "0.00", "1234.50"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.chave);
        CenarioRgf c(k.tipo, k.indice, k.layout);
        c.guarda(QString::fromLatin1(k.chave) + QStringLiteral("_RGF_ANEXO01_SIGAP.XML"), kCopiaAnexo1, linhasAnexo1());
        ASSERT_TRUE(RGFdespesacompessoal(c.ctx).gerado);
        const QList<Linha> l = c.linhas(QStringLiteral("RGFDespesaComPessoal.xml"));
        // Seven stored rows less the two without a usable code leave five, and the three headings
        // 0201000000000000, 0201010000000000 and 0201040000000000 make eight. The count is the
        // same in both layouts.
        ASSERT_EQ(l.size(), 8);
        for (const Linha &r : l) {
            EXPECT_EQ(r.value(QStringLiteral("dcpQuadrimestre")), QString::fromLatin1(k.quad));
            EXPECT_EQ(r.value(QStringLiteral("dcpSemestre")), QString::fromLatin1(k.sem));
            EXPECT_EQ(r.value(QStringLiteral("dcpMesAnoMovimento")), QString::fromLatin1(k.data));
        }
        // The row is looked up by code, not by position, so the headings around it do not matter
        // here.
        const Linha liquida = porCampo(l, QStringLiteral("dcpContaLRF"), QStringLiteral("0201020000000000"));
        EXPECT_EQ(liquida.value(QStringLiteral("dcpDespLiquidadas")), QString::fromLatin1(k.liq30));
        EXPECT_EQ(liquida.value(QStringLiteral("dcpValorUnico")), QString::fromLatin1(k.unico30));
    }
}

// The monthly variant reads a wider copy, with twelve month columns, and chooses the target
// elements by the row's Tipo. The stored amounts are picked so that each month column can be
// recognised in the output.
TEST(SigapRGF1, MonthlyDetailMapsTheLineKinds)
{
    CenarioRgf c(TipoReferencia::Mensal, 9);
    // The columns are put together in three steps and their order is the contract with the rows
    // built below: Tipo and Descricao, then valor02 to valor13, then Total, valorRP and the code,
    // seventeen in all.
    QList<DefCampo> campos = {{QStringLiteral("Tipo"), ftInteger, 0}, {QStringLiteral("Descricao"), ftString, 150}};
    for (int m = 2; m <= 13; ++m)
        campos.append({QStringLiteral("valor%1").arg(m, 2, 10, QLatin1Char('0')), ftFloat, 0});
    campos += QList<DefCampo>{{QStringLiteral("Total"), ftFloat, 0},
                              {QStringLiteral("valorRP"), ftFloat, 0},
                              {QStringLiteral("sigaplrf_ro"), ftString, 30}};
    // Builds a row in the column order above. valor02 is 7.999, valor03 to valor12 hold their own
    // number, and valor13 is 100. A value in the file thus tells which column it came from, and
    // 7.999 must come out truncated as 7.99.
    auto linha = [](int tipo, const char *desc, double total, double rp, const char *conta) {
        QVariantList l = {tipo, QString::fromUtf8(desc), 7.999};
        // Stops at 12 because the first month column is already in the list and valor13 is added
        // after the loop with a value of its own. Another bound would shift the total, the unpaid
        // commitments and the code into the wrong columns.
        for (int m = 3; m <= 12; ++m)
            l << double(m);
        l << 100.0 << total << rp << QString::fromLatin1(conta);
        return l;
    };
    // Again out of code order, with one row per kind of line plus a row of kind 2 whose code is
    // empty and which must not reach the file. The kind 18 row gets the same month amounts as the
    // others, so the zeros expected for it show that the writer drops them.
    c.guarda(QStringLiteral("MES10_RGF_ANEXO01_SIGAP.XML"), campos,
             {linha(30, "% sobre a RCL", 48.456, 0, "0201060000000000"), linha(1, "Ativo", 1200, 33.3, "0201010101000000"),
              linha(11, "IRRF", 50, 9, "0201010300000000"), linha(18, "Despesa líquida", 999, 0, "0201020000000000"),
              linha(2, "fora", 1, 1, "")});
    ASSERT_TRUE(RGFdespesacompessoaldetalhada(c.ctx).gerado);
    const QList<Linha> l = c.linhas(QStringLiteral("RGFDespesaComPessoalDetalhada.xml"));
    // Four rows with a code and three headings.
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(valoresDoCampo(l, QStringLiteral("dcpContaLRF")),
              QStringList({"0201000000000000", "0201010000000000", "0201010101000000", "0201010300000000",
                           "0201020000000000", "0201040000000000", "0201060000000000"}));
    for (const Linha &r : l) {
        // A month is neither a four-month period nor a half-year, so both elements are empty and
        // the date alone tells the period. An absent element would also read as an empty string
        // here, which is why the number of elements is checked as well, headings included.
        EXPECT_EQ(r.value(QStringLiteral("dcpQuadrimestre")), QString());
        EXPECT_EQ(r.value(QStringLiteral("dcpSemestre")), QString());
        EXPECT_EQ(r.value(QStringLiteral("dcpMesAnoMovimento")), QStringLiteral("2014-10-31"));
        EXPECT_EQ(r.size(), 22);
    }
    struct Caso {
        const char *conta, *mr11, *mr, *liq, *rap, *unico, *perc;
    };
    // The four kinds traced: kind 1 writes months, total and unpaid commitments; kind 11 writes
    // months and total, and its stored 9 must not appear; kind 18 writes just its total of 999, as
    // the single value; kind 30 writes just its total, as the percentage, 48.456 becoming 48.45.
    const Caso casos[] = {
        {"0201010101000000", "7.99", "100.00", "1200.00", "33.30", "0.00", "0.00"},
        {"0201010300000000", "7.99", "100.00", "50.00", "0.00", "0.00", "0.00"},  // kind 11: no unpaid commitments
        {"0201020000000000", "0.00", "0.00", "0.00", "0.00", "999.00", "0.00"},
        {"0201060000000000", "0.00", "0.00", "0.00", "0.00", "0.00", "48.45"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.conta);
        const Linha r = porCampo(l, QStringLiteral("dcpContaLRF"), QString::fromLatin1(k.conta));
        EXPECT_EQ(r.value(QStringLiteral("dcpDespLiqMR11")), QString::fromLatin1(k.mr11));
        EXPECT_EQ(r.value(QStringLiteral("dcpDespLiqMR")), QString::fromLatin1(k.mr));
        EXPECT_EQ(r.value(QStringLiteral("dcpDespLiquidadas")), QString::fromLatin1(k.liq));
        EXPECT_EQ(r.value(QStringLiteral("dcpDespInscRAPNProcessadas")), QString::fromLatin1(k.rap));
        EXPECT_EQ(r.value(QStringLiteral("dcpValorUnico")), QString::fromLatin1(k.unico));
        EXPECT_EQ(r.value(QStringLiteral("dcpValorUnicoPerc")), QString::fromLatin1(k.perc));
    }
    // Ties down the direction of the month columns, which run opposite to the element numbers:
    // valor02 lands in dcpDespLiqMR11, valor12 in dcpDespLiqMR1 and valor13 in dcpDespLiqMR.
    // Checking the oldest and the newest alone would leave a reversed middle unseen.
    EXPECT_EQ(porCampo(l, QStringLiteral("dcpContaLRF"), QStringLiteral("0201010101000000")).value(QStringLiteral("dcpDespLiqMR1")),
              QStringLiteral("12.00"));
}

// Covers two things that must agree: which stored record the writer takes for a period, and when
// the generation step counts as due. Both depend on the same key, so a change to one has to be
// carried to the other.
TEST(SigapRGF1, ReturnToLimitIsThePeriodsOwnRecord)
{
    // The letters group the columns: A is the period in which the limit was passed, B and C are
    // the two adjustment periods. The Ocorr columns belong to A, Quad1 to B and Quad2 to C.
    const QList<DefCampo> campos = {
        {QStringLiteral("ExercicioA"), ftString, 10},   {QStringLiteral("QuadA"), ftString, 10},
        {QStringLiteral("ExercicioB"), ftString, 10},   {QStringLiteral("QuadB"), ftString, 10},
        {QStringLiteral("ExercicioC"), ftString, 10},   {QStringLiteral("QuadC"), ftString, 10},
        {QStringLiteral("OcorrQuadLim"), ftFloat, 0},   {QStringLiteral("OcorrPercDTP"), ftFloat, 0},
        {QStringLiteral("OcorrQuadExcedente"), ftFloat, 0}, {QStringLiteral("Quad1Redutor"), ftFloat, 0},
        {QStringLiteral("Quad1Lim"), ftFloat, 0},       {QStringLiteral("Quad1PercDTP"), ftFloat, 0},
        {QStringLiteral("Quad2Redutor"), ftFloat, 0},   {QStringLiteral("Quad2Lim"), ftFloat, 0},
        {QStringLiteral("Quad2PercDTP"), ftFloat, 0}};
    // The three period codes take three forms: 07 must lose its leading zero and come out as 7, 8
    // stays as it is, and the empty one must stay empty and not become 0. The percentage 56.789
    // must be cut to 56.78.
    const QVariantList registro = {QStringLiteral("2013"), QStringLiteral("07"), QStringLiteral("2014"), QStringLiteral("8"),
                                   QStringLiteral("2014"), QString(), 54.0, 56.789, 2.789, 0.93, 55.0, 55.5, 1.86, 54.0, 54.1};
    // chave is the prefix of the stored record that the run must find, and periodo the code it
    // must write. The codes are not the plain period number: the first and third four-month
    // periods give 7 and 9, the second half-year gives 11.
    struct Caso {
        TipoReferencia tipo;
        int indice;
        const char *chave;
        const char *periodo;
    };
    // A month takes the record of the four-month period it falls in and
    // writes no period code.
    for (const Caso &k : {Caso{TipoReferencia::Quadrimestre, 2, "QUA3", "9"}, Caso{TipoReferencia::Semestre, 1, "SEM7", "11"},
                          Caso{TipoReferencia::Quadrimestre, 0, "QUA1", "7"}, Caso{TipoReferencia::Mensal, 2, "QUA1", ""},
                          Caso{TipoReferencia::Mensal, 4, "QUA2", ""}, Caso{TipoReferencia::Mensal, 11, "QUA3", ""}}) {
        SCOPED_TRACE(k.chave);
        // For a month the four-month period is the zero-based index divided by four: index 2 gives
        // 0 and so QUA1, index 4 gives 1 and QUA2, index 11 gives 2 and QUA3. Storing just that
        // one record shows that the writer looks under the right key.
        CenarioRgf c(k.tipo, k.indice);
        c.guarda(QString::fromLatin1(k.chave) + QStringLiteral("_RGF_ANEXO01_RETLIM_SIGAP.XML"), campos, {registro});
        ASSERT_TRUE(RGFRetornoAoLimitePessoal(c.ctx).gerado);
        const QList<Linha> l = c.linhas(QStringLiteral("RGFRetornoAoLimitePessoal.xml"));
        // This file has one row per record and no headings. The check is fatal because the lines
        // after it index the first row.
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l[0].value(QStringLiteral("rlpPeriodo")), QString::fromLatin1(k.periodo));
        EXPECT_EQ(l[0].value(QStringLiteral("rlpExercicio")), QStringLiteral("2013"));
        EXPECT_EQ(l[0].value(QStringLiteral("rlpPeriodoExcedente")), QStringLiteral("7"));
        EXPECT_EQ(l[0].value(QStringLiteral("rlpPercDTP")), QStringLiteral("56.78"));
        EXPECT_EQ(l[0].value(QStringLiteral("rlpQuadrimestreAjuste1")), QStringLiteral("8"));
        EXPECT_EQ(l[0].value(QStringLiteral("rlpQuadrimestreAjuste2")), QString()); // empty code: empty element
        // The second adjustment is read from the Quad2 columns: Quad2Redutor 1.86 goes to
        // rlpRedResidual and Quad2PercDTP 54.1 to rlpPercDTP2, written with two decimals. Its
        // amounts are written even though its period code is empty.
        EXPECT_EQ(l[0].value(QStringLiteral("rlpRedResidual")), QStringLiteral("1.86"));
        EXPECT_EQ(l[0].value(QStringLiteral("rlpPercDTP2")), QStringLiteral("54.10"));
        EXPECT_EQ(l[0].size(), 18);
    }

    // Another period's record is not this run's: the run has no step for it.
    CenarioRgf c(TipoReferencia::Quadrimestre, 2);
    c.guarda(QStringLiteral("QUA2_RGF_ANEXO01_RETLIM_SIGAP.XML"), campos, {registro});
    // The writers are registered before the annex is asked for its steps. The count is then
    // checked fatally, since the third step is used by position.
    RegistraEscritoresRGF();
    const QList<EtapaGeracao> etapas = EtapasDoAnexo(Anexo::RGF1);
    ASSERT_EQ(etapas.size(), 3);
    EXPECT_EQ(etapas[2].rotulo, QStringLiteral("Gerando Anexo I - Tabela Complementar"));
    EXPECT_FALSE(etapas[2].devida(c.ctx));
    // The same step object is asked again after the right copy is stored and now answers yes.
    // Whether a step is due is thus worked out from the context at the time of the call, not kept
    // from when the list was made, and the one list can serve the monthly context below as well.
    c.guarda(QStringLiteral("QUA3_RGF_ANEXO01_RETLIM_SIGAP.XML"), campos, {registro});
    EXPECT_TRUE(etapas[2].devida(c.ctx));
    CenarioRgf mensal(TipoReferencia::Mensal, 8); // September: the third four-month period's
    mensal.guarda(QStringLiteral("QUA2_RGF_ANEXO01_RETLIM_SIGAP.XML"), campos, {registro});
    EXPECT_FALSE(etapas[2].devida(mensal.ctx));
    mensal.guarda(QStringLiteral("QUA3_RGF_ANEXO01_RETLIM_SIGAP.XML"), campos, {registro});
    EXPECT_TRUE(etapas[2].devida(mensal.ctx));
    // A damaged period code fails the file and writes none.
    QVariantList ruim = registro;
    // Replaces QuadA with text that is not a plain number. An empty code is accepted, as the cases
    // above show, but one that is there and cannot be read must stop the file instead of being
    // written as empty or cut to 7.
    ruim[1] = QStringLiteral("7º");
    c.guarda(QStringLiteral("QUA3_RGF_ANEXO01_RETLIM_SIGAP.XML"), campos, {ruim});
    EXPECT_THROW(RGFRetornoAoLimitePessoal(c.ctx), ErroArquivoSigap);
    // Nothing has been generated in this scenario before, so a file found here could come only
    // from the failed call.
    EXPECT_FALSE(QFile::exists(c.dir.filePath(QStringLiteral("RGFRetornoAoLimitePessoal.xml"))));
}

namespace {

// Columns of the main annex II copy. ORDEM is part of it and the writer needs it, as the test that
// leaves the column out shows.
const QList<DefCampo> kCopiaAnexo2 = {{QStringLiteral("ORDEM"), ftInteger, 0},   {QStringLiteral("NOME"), ftString, 80},
                                      {QStringLiteral("EXER_ANT"), ftFloat, 0},  {QStringLiteral("QUADR1"), ftFloat, 0},
                                      {QStringLiteral("QUADR2"), ftFloat, 0},    {QStringLiteral("QUADR3"), ftFloat, 0},
                                      {QStringLiteral("SIGAPLRF_RO"), ftString, 40}};
// The pension copy holds the same balances under other names, EXERC_ANT and QUAD1 against EXER_ANT
// and QUADR1, and has no ORDEM. The two lists cannot be exchanged, and code reading both copies
// needs each one's own names.
const QList<DefCampo> kCopiaAnexo2Prev = {{QStringLiteral("DESCRICAO"), ftString, 100}, {QStringLiteral("EXERC_ANT"), ftFloat, 0},
                                          {QStringLiteral("QUAD1"), ftFloat, 0},        {QStringLiteral("QUAD2"), ftFloat, 0},
                                          {QStringLiteral("QUAD3"), ftFloat, 0},        {QStringLiteral("SIGAPLRF_RO"), ftString, 40}};

// Stores the two copies that annex II is made from, under the given period prefix. The file needs
// both, so tests of a missing or damaged copy start from this pair and then change one.
void guardaAnexo2(CenarioRgf &c, const QString &parte)
{
    // Each row serves one rule: 10 has an ampersand and accents to carry through, 23 is a
    // deduction with a zero among its balances, 50 has its latest ratio in QUADR2 because QUADR3
    // is zero, 60 has no ratio at all, 70 and 71 are limits handled differently, and 80 has no
    // code and must be left out.
    c.guarda(parte + QStringLiteral("_RGF_ANEXO02_SIGAP.XML"), kCopiaAnexo2,
             {{10, QStringLiteral("DÍVIDA CONSOLIDADA - DC (I) & outros"), 100.0, 110.0, 120.0, 130.0, QStringLiteral("0202010100000000")},
              {23, QStringLiteral("  (-) Restos a Pagar Processados"), 1500.0, 0.0, 15.0, 16.0, QStringLiteral("0202010203000000")},
              {50, QStringLiteral("% DA DC SOBRE A RCL (I/RCL)"), 9.0, 12.5, 13.1, 0.0, QStringLiteral("0202010400000000")},
              {60, QStringLiteral("% DA DCL SOBRE A RCL (III/RCL)"), 0.0, 0.0, 0.0, 0.0, QStringLiteral("0202010500000000")},
              {70, QStringLiteral("LIMITE DEFINIDO POR RES. DO SENADO FEDERAL - (120%)"), 1.0, 9000.0, 2.0, 3.0,
               QStringLiteral("0202010600000000")},
              {71, QStringLiteral("LIMITE DE ALERTA - (108%)"), 1.0, 8100.0, 8200.0, 8300.0, QStringLiteral("0202010700000000")},
              {80, QStringLiteral("fora"), 1.0, 1.0, 1.0, 1.0, QStringLiteral("")}});
    // Two deduction rows with different codes, because the layout decides which of them changes
    // sign: 0202050204000000 in the 2014 layout, 0202050201030000 in the older one.
    c.guarda(parte + QStringLiteral("_RGF_ANEXO02_SIGAP_PREV.XML"), kCopiaAnexo2Prev,
             {{QStringLiteral("DÍVIDA CONSOLIDADA PREVIDENCIÁRIA (IV)"), 50.0, 51.0, 52.0, 53.0, QStringLiteral("0202050100000000")},
              {QStringLiteral("(-) Restos a Pagar Processados"), 5.0, 6.0, 7.0, 8.0, QStringLiteral("0202050204000000")},
              {QStringLiteral("(-) Restos (antigo)"), 1.0, 2.0, 3.0, 4.0, QStringLiteral("0202050201030000")}});
}

} // namespace

TEST(SigapRGF2, BalanceRuleDeductionsAndRatioLines)
{
    // The lists hold, in order, the previous year's balance and the three period balances. Each
    // list follows one stored row through the three runs, so a column that leaks in from a later
    // period or a wrong sign shows in its place.
    struct Caso {
        TipoReferencia tipo;
        int indice;
        Layout layout;
        const char *parte;
        QStringList dc, restos, prev, restosPrev, restosAntigo; // the four balances of each line
    };
    // Balances of periods after the run's own are written as 0.00 even though the copy has them:
    // the first four-month run keeps 100.00 and 110.00 and drops 120 and 130, and the second
    // half-year stops after 120.00. A deduction is written with its sign turned, 1500 as -1500.00.
    // A stored zero inside the period becomes -0.00, while a balance cut off by the period stays
    // 0.00 without a sign.
    const Caso casos[] = {
        {TipoReferencia::Quadrimestre, 0, Layout::De2014, "QUA1", {"100.00", "110.00", "0.00", "0.00"},
         {"-1500.00", "-0.00", "0.00", "0.00"}, {"50.00", "51.00", "0.00", "0.00"}, {"-5.00", "-6.00", "0.00", "0.00"},
         {"1.00", "2.00", "0.00", "0.00"}},
        {TipoReferencia::Semestre, 1, Layout::De2014, "SEM7", {"100.00", "110.00", "120.00", "0.00"},
         {"-1500.00", "-0.00", "-15.00", "0.00"}, {"50.00", "51.00", "52.00", "0.00"}, {"-5.00", "-6.00", "-7.00", "0.00"},
         {"1.00", "2.00", "3.00", "0.00"}},
        {TipoReferencia::Quadrimestre, 2, Layout::Ate2013, "QUA3", {"100.00", "110.00", "120.00", "130.00"},
         {"-1500.00", "-0.00", "-15.00", "-16.00"}, {"50.00", "51.00", "52.00", "53.00"}, {"5.00", "6.00", "7.00", "8.00"},
         {"-1.00", "-2.00", "-3.00", "-4.00"}},
    };
    const QStringList saldos = {"dclSaldoExercAnterior", "dclSaldoExerc1", "dclSaldoExerc2", "dclSaldoExerc3"};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.parte);
        CenarioRgf c(k.tipo, k.indice, k.layout);
        guardaAnexo2(c, QString::fromLatin1(k.parte));
        ASSERT_TRUE(RGFdividaconsolidada(c.ctx).gerado);
        const QList<Linha> l = c.linhas(QStringLiteral("RGFDividaConsolidada.xml"));
        // Six main rows with a code, three pension rows and seven headings. The sum is left
        // written out so that a failure can be traced to one of its parts.
        ASSERT_EQ(l.size(), 6 + 3 + 7);
        QStringList ordenadas = valoresDoCampo(l, QStringLiteral("dclContaLRF"));
        // Order is checked against a sorted copy, not a written list. The codes are digit strings
        // of one width, so text order is numeric order. The check also shows that rows of both
        // copies and the headings are merged into one sequence, not written one after the other.
        QStringList esperadas = ordenadas;
        std::sort(esperadas.begin(), esperadas.end());
        EXPECT_EQ(ordenadas, esperadas);
        // Collects the four balances of a row as texts, so that one comparison covers them and a
        // failure prints them side by side. Comparing texts is needed to tell -0.00 from 0.00,
        // which are equal as numbers.
        auto balancos = [&](const char *conta) {
            const Linha r = porCampo(l, QStringLiteral("dclContaLRF"), QString::fromLatin1(conta));
            QStringList v;
            for (const QString &s : saldos)
                v << r.value(s);
            return v;
        };
        EXPECT_EQ(balancos("0202010100000000"), k.dc);
        EXPECT_EQ(balancos("0202010203000000"), k.restos);
        EXPECT_EQ(balancos("0202050100000000"), k.prev);
        EXPECT_EQ(balancos("0202050204000000"), k.restosPrev);
        EXPECT_EQ(balancos("0202050201030000"), k.restosAntigo);
        const Linha dc = porCampo(l, QStringLiteral("dclContaLRF"), QStringLiteral("0202010100000000"));
        EXPECT_EQ(dc.value(QStringLiteral("dclDescricaoContaLRF")), QStringLiteral("DÍVIDA CONSOLIDADA - DC (I) & outros"));
        EXPECT_EQ(dc.value(QStringLiteral("dclSemestre")), k.tipo == TipoReferencia::Semestre ? QStringLiteral("2") : QString());
    }

    // The ratio lines: the latest non-zero ratio, no balances; the Senate
    // limit: QUADR1 alone; the alert limit: the balance rule.
    CenarioRgf c(TipoReferencia::Quadrimestre, 2);
    // The last four-month period is used because no balance is cut off there, so a 0.00 in these
    // rows comes from the rule of the line and not from the period.
    guardaAnexo2(c, QStringLiteral("QUA3"));
    ASSERT_TRUE(RGFdividaconsolidada(c.ctx).gerado);
    const QList<Linha> l = c.linhas(QStringLiteral("RGFDividaConsolidada.xml"));
    struct Unico {
        const char *conta, *unico, *perc, *anterior, *saldo3;
    };
    // The first ratio line stores 9.0, 12.5, 13.1 and 0.0: going back from QUADR3 the first value
    // that is not zero is 13.10. The second stores zeros throughout and gives 0.00. The Senate
    // limit gives 9000.00 from QUADR1, although this run is in the third period. The alert limit
    // keeps 1.00 and 8300.00 as ordinary balances.
    for (const Unico &u : {Unico{"0202010400000000", "0.00", "13.10", "0.00", "0.00"},
                           Unico{"0202010500000000", "0.00", "0.00", "0.00", "0.00"},
                           Unico{"0202010600000000", "9000.00", "0.00", "0.00", "0.00"},
                           Unico{"0202010700000000", "0.00", "0.00", "1.00", "8300.00"}}) {
        SCOPED_TRACE(u.conta);
        const Linha r = porCampo(l, QStringLiteral("dclContaLRF"), QString::fromLatin1(u.conta));
        EXPECT_EQ(r.value(QStringLiteral("dclValorUnico")), QString::fromLatin1(u.unico));
        EXPECT_EQ(r.value(QStringLiteral("dclValorUnicoPerc")), QString::fromLatin1(u.perc));
        EXPECT_EQ(r.value(QStringLiteral("dclSaldoExercAnterior")), QString::fromLatin1(u.anterior));
        EXPECT_EQ(r.value(QStringLiteral("dclSaldoExerc3")), QString::fromLatin1(u.saldo3));
    }
    EXPECT_EQ(porCampo(l, QStringLiteral("dclContaLRF"), QStringLiteral("0202050000000000")).value(QStringLiteral("dclDescricaoContaLRF")),
              QStringLiteral("DÍVIDA CONSOLIDADA PRECIDENCIÁRIA"));
}

// An incomplete source must stop the file with a message that lets the user find the copy at
// fault, and must leave no partial file behind.
TEST(SigapRGF2, MissingPensionCopyFailsTheFileNamingIt)
{
    CenarioRgf c(TipoReferencia::Quadrimestre, 2);
    guardaAnexo2(c, QStringLiteral("QUA3"));
    c.tabelas.remove(QStringLiteral("QUA3_RGF_ANEXO02_SIGAP_PREV.XML"));
    // Written as try and catch because the message has to be inspected. The explicit failure after
    // the call is needed, since without it a call that did not throw would pass. An exception of
    // another type is not caught and fails the test.
    try {
        RGFdividaconsolidada(c.ctx);
        ADD_FAILURE() << "no failure";
    } catch (const ErroArquivoSigap &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("QUA3_RGF_ANEXO02_SIGAP_PREV.XML")));
    }
    EXPECT_FALSE(QFile::exists(c.dir.filePath(QStringLiteral("RGFDividaConsolidada.xml"))));

    // A copy without a column the file reads is told by its key and column.
    guardaAnexo2(c, QStringLiteral("QUA3"));
    // mid(1) drops ORDEM, the first column, so the row given has six values instead of seven. Both
    // copies were stored again just before, which leaves the missing column as the one reason to
    // fail.
    c.guarda(QStringLiteral("QUA3_RGF_ANEXO02_SIGAP.XML"), kCopiaAnexo2.mid(1), {{QStringLiteral("DC"), 1.0, 1.0, 1.0, 1.0, QStringLiteral("0202010100000000")}});
    try {
        RGFdividaconsolidada(c.ctx);
        ADD_FAILURE() << "no failure";
    } catch (const ErroArquivoSigap &e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.contains(QStringLiteral("QUA3_RGF_ANEXO02_SIGAP.XML")) && m.contains(QStringLiteral("ORDEM"))) << m.toStdString();
    }
    EXPECT_FALSE(QFile::exists(c.dir.filePath(QStringLiteral("RGFDividaConsolidada.xml"))));
}

// Checks that the groups B and C of the copy reach the adjustments numbered 1 and 2, and that the
// third group of elements, which has no source columns, is still written with empty texts and zero
// amounts.
TEST(SigapRGF2, ReturnToLimitTakesEachAdjustmentGroupFromItsOwnColumns)
{
    // Code first, then six texts, then nine amounts. The two loops fix the positions of the
    // sixteen values in the rows below.
    QList<DefCampo> campos = {{QStringLiteral("SIGAPLRF_RO"), ftString, 30}};
    for (const char *n : {"ExercicioA", "QuadA", "ExercicioB", "QuadB", "ExercicioC", "QuadC"})
        campos.append({QString::fromLatin1(n), ftString, 10});
    for (const char *n : {"OcorrQuadLim", "OcorrPercDTP", "OcorrQuadExcedente", "Quad1Redutor", "Quad1Lim", "Quad1PercDTP",
                          "Quad2Redutor", "Quad2Lim", "Quad2PercDTP"})
        campos.append({QString::fromLatin1(n), ftFloat, 0});
    CenarioRgf c(TipoReferencia::Semestre, 1);
    // This copy is stored under one fixed key, without a period prefix. The first row has a blank
    // code and is filled with values that differ from the second row's, so that it would be
    // noticed if it were the one taken.
    c.guarda(kTabelaRetornoLimiteDivida, campos,
             {{QStringLiteral("  "), "2012", "7", "2013", "8", "2013", "9", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
              {QStringLiteral("0202990000000000"), "2013", "8", "2014", "7", "2014", "8", 120.0, 121.456, 1.456, 0.5,
               120.0, 120.9, 0.96, 120.0, 119.5}});
    ASSERT_TRUE(RGFretornoaolimitedivida(c.ctx).gerado);
    const QList<Linha> l = c.linhas(QStringLiteral("RGFRetornoAoLimiteDivida.xml"));
    ASSERT_EQ(l.size(), 1);
    const Linha &r = l[0];
    // The count covers the elements of the third adjustment group, which the copy has no columns
    // for, and would show if one were dropped.
    EXPECT_EQ(r.size(), 23);
    const QList<QPair<const char *, const char *>> esperado = {
        {"rldQuadrimestre", "2"},       {"rldExercicio", "2013"},      {"rldQuadrimestreExced", "8"},
        {"rldPercDCL", "121.45"},       {"rldExercicio1", "2014"},     {"rldQuadrimestreAjuste1", "7"},
        {"rldRedExcedente1", "0.50"},   {"rldPercDCL1", "120.90"},     {"rldExercicio2", "2014"},
        {"rldQuadrimestreAjuste2", "8"}, {"rldRedExcedente2", "0.96"}, {"rldPercDCL2", "119.50"},
        {"rldExercicio3", ""},          {"rldQuadrimestreAjuste3", ""}, {"rldRedExcedente3", "0.00"},
        {"rlpPercLimite3", "0.00"},     {"rldPercDCL3", "0.00"}};
    for (const auto &e : esperado)
        EXPECT_EQ(r.value(QString::fromLatin1(e.first)), QString::fromLatin1(e.second)) << e.first;
}

// Annex III has no cut-off by period and no change of sign, unlike annex II. What differs by
// layout is the closing row and the element that carries its text.
TEST(SigapRGF3, AllBalancesAndTheCorrectiveMeasuresRow)
{
    const QList<DefCampo> campos = {{QStringLiteral("NOME"), ftString, 70},    {QStringLiteral("EXER_ANT"), ftFloat, 0},
                                    {QStringLiteral("QUADR1"), ftFloat, 0},    {QStringLiteral("QUADR2"), ftFloat, 0},
                                    {QStringLiteral("QUADR3"), ftFloat, 0},    {QStringLiteral("SIGAPLRF_RO"), ftString, 30}};
    // The middle row has an all-zero code and must disappear although its balances are not zero:
    // the code, not the amounts, decides whether a row is written.
    const QList<QVariantList> linhas = {
        {QStringLiteral("Aval em operações"), 1.0, 2.0, 3.0, 4.999, QStringLiteral("0203010100000000")},
        {QStringLiteral("LIMITE DE ALERTA"), 9.0, 9.0, 9.0, 9.0, QStringLiteral("0000000000000000")},
        {QStringLiteral("Contragarantias"), 0.0, 5.0, 0.0, 0.0, QStringLiteral("0203020100000000")}};
    for (const Layout layout : {Layout::De2014, Layout::Ate2013}) {
        CenarioRgf c(TipoReferencia::Quadrimestre, 0, layout);
        c.guarda(QStringLiteral("QUA1_RGF_ANEXO03_SIGAP.XML"), campos, linhas);
        ASSERT_TRUE(RGFgarantiasecontragarantias(c.ctx).gerado);
        const QList<Linha> l = c.linhas(QStringLiteral("RGFGarantiasEContragarantias.xml"));
        QStringList esperadas = {"0203000000000000", "0203010000000000", "0203010100000000", "0203020000000000",
                                 "0203020100000000"};
        // The closing row belongs to the 2014 layout and has no counterpart in the copy; the
        // writer adds it. Its code is the highest, so it can be appended to the expected list
        // without breaking the order.
        if (layout == Layout::De2014)
            esperadas << QStringLiteral("0203030000000000");
        EXPECT_EQ(valoresDoCampo(l, QStringLiteral("dgcContaLRF")), esperadas);
        // A first four-month run still carries the later columns.
        const Linha aval = porCampo(l, QStringLiteral("dgcContaLRF"), QStringLiteral("0203010100000000"));
        EXPECT_EQ(aval.value(QStringLiteral("dgcSaldoExerc2")), QStringLiteral("3.00"));
        EXPECT_EQ(aval.value(QStringLiteral("dgcSaldoExerc3")), QStringLiteral("4.99"));
        EXPECT_EQ(aval.value(QStringLiteral("dgcDescricaoContaLRF")), QStringLiteral("Aval em operações"));
        for (const Linha &r : l) {
            // The presence of the element is tested apart from its value, because value() gives an
            // empty string both for an absent and for an empty element. In the 2014 layout the
            // rows other than the closing one must carry it empty; in the older layout no row may
            // have it.
            EXPECT_EQ(r.contains(QStringLiteral("dgcMedCorretivas")), layout == Layout::De2014);
            EXPECT_EQ(r.value(QStringLiteral("dgcMedCorretivas")),
                      r.value(QStringLiteral("dgcContaLRF")) == QLatin1String("0203030000000000")
                          ? QStringLiteral("SEM MEDIDAS CORRETIVAS")
                          : QString());
        }
    }
}

// The same stored column, PERIODO, goes to a different element depending on the line and on the
// kind of period, and this test follows both choices.
TEST(SigapRGF4, ValuesByLineAndPeriodKind)
{
    const QList<DefCampo> campos = {{QStringLiteral("ORDEM"), ftInteger, 0},   {QStringLiteral("NOME"), ftString, 255},
                                    {QStringLiteral("PERIODO"), ftFloat, 0},   {QStringLiteral("ACUMULADO"), ftFloat, 0},
                                    {QStringLiteral("SIGAPLRF_RO"), ftString, 30}};
    // In the rows 30 and 100 ACUMULADO holds 99 and 1, values that must not come out as a
    // percentage; in row 60 it holds 16 and must. The row with an all-zero code is left out.
    const QList<QVariantList> linhas = {
        {60, QStringLiteral("LIMITE GERAL"), 1600.0, 16.0, QStringLiteral("0204030300000000")},
        {2, QStringLiteral("      Externas"), 1234.567, 2000.0, QStringLiteral("0204010200000000")},
        {29, QStringLiteral("Outras"), 5.0, 5.0, QStringLiteral("0000000000000000")},
        {30, QStringLiteral("RECEITA CORRENTE LÍQUIDA"), 10000.0, 99.0, QStringLiteral("0204030100000000")},
        {100, QStringLiteral("TOTAL CONSIDERADO"), 70.0, 1.0, QStringLiteral("0204030900000000")}};
    // vQuad and vSem are the two elements an ordinary line can fill. As the amount belongs in one
    // of them, a case also states the 0.00 expected in the other.
    struct Caso {
        TipoReferencia tipo;
        int indice;
        const char *parte, *quad, *sem, *vQuad, *vSem;
    };
    for (const Caso &k : {Caso{TipoReferencia::Quadrimestre, 1, "QUA2", "2", "", "1234.56", "0.00"},
                          Caso{TipoReferencia::Semestre, 1, "SEM7", "", "2", "0.00", "1234.56"}}) {
        SCOPED_TRACE(k.parte);
        CenarioRgf c(k.tipo, k.indice);
        c.guarda(QString::fromLatin1(k.parte) + QStringLiteral("_RGF_ANEXO04_SIGAP.XML"), campos, linhas);
        ASSERT_TRUE(RGFoperacoesdecredito(c.ctx).gerado);
        const QList<Linha> l = c.linhas(QStringLiteral("RGFOperacoesDeCredito.xml"));
        // Four stored rows and three headings. The heading 0204020400000000 has no stored line
        // beneath it and is written all the same.
        EXPECT_EQ(valoresDoCampo(l, QStringLiteral("opcContaLRF")),
                  QStringList({"0204000000000000", "0204010200000000", "0204020400000000", "0204030000000000",
                               "0204030100000000", "0204030300000000", "0204030900000000"}));
        for (const Linha &r : l) {
            EXPECT_EQ(r.value(QStringLiteral("opcTipoOperacao")), QStringLiteral("05"));
            EXPECT_EQ(r.value(QStringLiteral("opcQuadrimestre")), QString::fromLatin1(k.quad));
            EXPECT_EQ(r.value(QStringLiteral("opcSemestre")), QString::fromLatin1(k.sem));
        }
        const Linha ext = porCampo(l, QStringLiteral("opcContaLRF"), QStringLiteral("0204010200000000"));
        // The leading blanks of the name are the indentation of the line in the annex and must
        // survive, so the description may not be trimmed.
        EXPECT_EQ(ext.value(QStringLiteral("opcDescricaoContaLRF")), QStringLiteral("      Externas"));
        EXPECT_EQ(ext.value(QStringLiteral("opcValorRealQuadrimestre")), QString::fromLatin1(k.vQuad));
        EXPECT_EQ(ext.value(QStringLiteral("opcValorRealSemestre")), QString::fromLatin1(k.vSem));
        EXPECT_EQ(ext.value(QStringLiteral("opcValorUnico")), QStringLiteral("0.00"));
        struct Unico {
            const char *conta, *unico, *perc;
        };
        // Traced through the rows: 30 gives 10000.00 and no percentage, 60 gives 1600.00 with
        // 16.00, and 100 gives 70.00 and no percentage. Their ACUMULADO must not reach the
        // accumulated element either, so that is expected as 0.00 for the three of them.
        for (const Unico &u : {Unico{"0204030100000000", "10000.00", "0.00"}, Unico{"0204030300000000", "1600.00", "16.00"},
                               Unico{"0204030900000000", "70.00", "0.00"}}) {
            const Linha r = porCampo(l, QStringLiteral("opcContaLRF"), QString::fromLatin1(u.conta));
            EXPECT_EQ(r.value(QStringLiteral("opcValorUnico")), QString::fromLatin1(u.unico)) << u.conta;
            EXPECT_EQ(r.value(QStringLiteral("opcValorUnicoPerc")), QString::fromLatin1(u.perc)) << u.conta;
            EXPECT_EQ(r.value(QStringLiteral("opcValorRealateQuadrimestre")), QStringLiteral("0.00")) << u.conta;
        }
    }
}

// This copy has no code column: the writer gets the code from ORDEM, and GRUPO goes with the
// choice of elements for the two values. A new line in the copy therefore needs a code known to
// the writer.
TEST(SigapRGF7, FixedCodesByOrderAndValuesByGroup)
{
    const QList<DefCampo> campos = {{QStringLiteral("GRUPO"), ftInteger, 0}, {QStringLiteral("ORDEM"), ftInteger, 0},
                                    {QStringLiteral("VALOR01"), ftCurrency, 0}, {QStringLiteral("VALOR02"), ftFloat, 0}};
    // ORDEM 1 becomes 0207010100000000, 4 becomes 0207020100000000 and 12 becomes
    // 0207050100000000. The row of group 5 comes first in the copy but must be last in the file.
    // Its negative VALOR02 checks that a minus sign is kept.
    const QList<QVariantList> linhas = {{5, 12, 1500.456, -20.0}, {1, 1, 1000000.0, 48.5}, {1, 30, 7.0, 7.0}, {2, 4, 10.0, 1.0}};
    struct Caso {
        Layout layout;
        const char *unico1, *liquido1;
    };
    // The layout changes where VALOR01 of the personnel line goes: to rgfValorUnico in the 2014
    // layout, to rgfValorLiquido in the older one, with 0.00 in the other. The percentage of 48.50
    // and the row of group 5 are the same in both.
    for (const Caso &k : {Caso{Layout::De2014, "1000000.00", "0.00"}, Caso{Layout::Ate2013, "0.00", "1000000.00"}}) {
        CenarioRgf c(TipoReferencia::Semestre, 0, k.layout);
        c.guarda(QStringLiteral("SEM1_RGF_ANEXO07_SIGAP.XML"), campos, linhas);
        ASSERT_TRUE(RGFdemonstrativosimplificado(c.ctx).gerado);
        const QList<Linha> l = c.linhas(QStringLiteral("RGFDemonstrativoSimplificado.xml"));
        // The alert limit (30) never reaches the file; no description element.
        EXPECT_EQ(valoresDoCampo(l, QStringLiteral("rgfContaLRF")),
                  QStringList({"0207000000000000", "0207010000000000", "0207010100000000", "0207020000000000",
                               "0207020100000000", "0207030000000000", "0207040000000000", "0207050000000000",
                               "0207050100000000"}));
        for (const Linha &r : l) {
            // Nine elements on headings and lines alike.
            EXPECT_EQ(r.size(), 9);
            EXPECT_EQ(r.value(QStringLiteral("rgfQuadrimestre")), QString());
            EXPECT_EQ(r.value(QStringLiteral("rgfSemestre")), QStringLiteral("1"));
        }
        const Linha pessoal = porCampo(l, QStringLiteral("rgfContaLRF"), QStringLiteral("0207010100000000"));
        EXPECT_EQ(pessoal.value(QStringLiteral("rgfValorUnico")), QString::fromLatin1(k.unico1));
        EXPECT_EQ(pessoal.value(QStringLiteral("rgfValorLiquido")), QString::fromLatin1(k.liquido1));
        EXPECT_EQ(pessoal.value(QStringLiteral("rgfValorUnicoPerc")), QStringLiteral("48.50"));
        // In group 5 the two columns mean other elements: VALOR01 goes to rgfValorRAPNPExercicio,
        // 1500.456 cut to 1500.45, and VALOR02 to rgfValorLiquido. It is an amount there, so the
        // percentage must stay at 0.00.
        const Linha restos = porCampo(l, QStringLiteral("rgfContaLRF"), QStringLiteral("0207050100000000"));
        EXPECT_EQ(restos.value(QStringLiteral("rgfValorUnico")), QStringLiteral("0.00"));
        EXPECT_EQ(restos.value(QStringLiteral("rgfValorUnicoPerc")), QStringLiteral("0.00"));
        EXPECT_EQ(restos.value(QStringLiteral("rgfValorRAPNPExercicio")), QStringLiteral("1500.45"));
        EXPECT_EQ(restos.value(QStringLiteral("rgfValorLiquido")), QStringLiteral("-20.00"));
    }
}

namespace {

// VINCULADO sorts the resources: A rows come out under 02050101 onwards, B rows under 02050201 and
// C rows, the pension regime, under 02050501. VINCODIGONOME holds the printed code and the name in
// one text, and the writer takes the resource's parts from it.
const QList<DefCampo> kCopiaAnexo5 = {{QStringLiteral("VINCULADO"), ftString, 1}, {QStringLiteral("VINCODIGONOME"), ftString, 255},
                                      {QStringLiteral("CAIXA"), ftFloat, 0},     {QStringLiteral("OBRIGACOES"), ftFloat, 0},
                                      {QStringLiteral("LIQUIDO"), ftFloat, 0},   {QStringLiteral("SIGAPLRF_RO"), ftString, 30}};

QList<QVariantList> recursosAnexo5()
{
    // The B row comes first, yet the file has the A rows first. The zero row must be left out, the
    // row without a code must count in the totals but have no line, and the row named (02.10) has
    // too few parts in its name to fill the three elements. Tests refer to that last one by its
    // position, so rows should not be put in before it.
    return {{"B", "(01.00.01.00) Recursos ordinários", 50.0, 10.0, 40.0, "0205020101000100"},
            {"A", "(01.01.02.03) Educação", 100.0, 30.0, 70.0, "0205010101010203"},
            {"A", "(01.02.05.00) Saúde", 0.1, 0.0, 0.1, "0205010101020500"},
            {"A", "(01.03.00.00) Zerado", 0.0, 0.0, 0.0, "0205010101030000"},
            {"A", "(01.04.00.00) Sem código", 0.2, 0.0, 0.2, "0000000000000000"},
            {"A", "(02.10) Aplicação", 0.7, 0.0, 0.7, "0205010102070809"},
            {"C", "(01.05.00.00) RPPS", 900.0, 0.0, 900.0, "0205050101050000"}};
}

} // namespace

TEST(SigapRGF5, ResourcesNumberedWithinTheirKindUnderTheTotals)
{
    CenarioRgf c(TipoReferencia::Semestre, 1);
    c.guarda(QStringLiteral("RGF_ANEXO05_SIGAP.XML"), kCopiaAnexo5, recursosAnexo5());
    ASSERT_TRUE(RGFdisponibilidadecaixa(c.ctx).gerado);
    const QList<Linha> l = c.linhas(QStringLiteral("RGFDisponibilidadeDeCaixa.xml"));
    // The 2014 layout does not keep the stored codes: resources get a running number that starts
    // again in each kind. The two rows left out use up no number, so the resource (02.10) is 03
    // and not 05.
    EXPECT_EQ(valoresDoCampo(l, QStringLiteral("ddcContaLRF")),
              QStringList({"0205000000000000", "0205010000000000", "0205010100000000", "0205010200000000",
                           "0205010300000000", "0205020000000000", "0205020100000000", "0205030000000000",
                           "0205040000000000", "0205050000000000", "0205050100000000"}));
    for (const Linha &r : l) {
        EXPECT_EQ(r.value(QStringLiteral("ddcPeriodo")), QStringLiteral("11"));
        EXPECT_EQ(r.value(QStringLiteral("ddcMesAnoMovimento")), QStringLiteral("2014-12-31"));
    }
    struct Caso {
        const char *conta, *grupo, *espec, *detalhe, *bruto, *obrig, *liquido;
    };
    const Caso casos[] = {
        {"0205010100000000", "01", "02", "03", "100.00", "30.00", "70.00"},
        {"0205010200000000", "02", "05", "00", "0.10", "0.00", "0.10"},
        // A name printed by application code: the parts from the SIGAP code.
        {"0205010300000000", "07", "08", "09", "0.70", "0.00", "0.70"},
        {"0205020100000000", "00", "01", "00", "50.00", "10.00", "40.00"},
        // Totals count the resource without a code, never the pension regime.
        {"0205020000000000", "", "", "", "101.00", "30.00", "71.00"},
        {"0205030000000000", "", "", "", "50.00", "10.00", "40.00"},
        {"0205040000000000", "", "", "", "151.00", "40.00", "111.00"},
        {"0205050000000000", "01", "00", "00", "0.00", "0.00", "0.00"},
        {"0205050100000000", "05", "00", "00", "900.00", "0.00", "900.00"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.conta);
        const Linha r = porCampo(l, QStringLiteral("ddcContaLRF"), QString::fromLatin1(k.conta));
        EXPECT_EQ(r.value(QStringLiteral("ddcGrupoRecursos")), QString::fromLatin1(k.grupo));
        EXPECT_EQ(r.value(QStringLiteral("ddcEspecificacaoRecursos")), QString::fromLatin1(k.espec));
        EXPECT_EQ(r.value(QStringLiteral("ddcDetalhamentoRecursos")), QString::fromLatin1(k.detalhe));
        EXPECT_EQ(r.value(QStringLiteral("ddcValorBruto")), QString::fromLatin1(k.bruto));
        EXPECT_EQ(r.value(QStringLiteral("ddcObrigacoesFinanc")), QString::fromLatin1(k.obrig));
        EXPECT_EQ(r.value(QStringLiteral("ddcValorLiquido")), QString::fromLatin1(k.liquido));
    }

    // A resource that tells its parts neither by name nor by code fails
    // the file, naming the resource and the copy; the earlier file stays.
    const QByteArray anterior = c.bytes(QStringLiteral("RGFDisponibilidadeDeCaixa.xml"));
    // Makes sure there is something to compare: with two empty reads the last check of this test
    // would pass even if no file had ever been written.
    ASSERT_FALSE(anterior.isEmpty());
    QList<QVariantList> ruins = recursosAnexo5();
    // Index 5 is the resource (02.10) and its own index 5 the code column. Eight digits are not
    // empty and not all zeros, so the row is still one to be written, but they do not reach the
    // digits that hold the three parts.
    ruins[5][5] = QStringLiteral("02050101");
    c.guarda(QStringLiteral("RGF_ANEXO05_SIGAP.XML"), kCopiaAnexo5, ruins);
    try {
        RGFdisponibilidadecaixa(c.ctx);
        ADD_FAILURE() << "no failure";
    } catch (const ErroArquivoSigap &e) {
        const QString m = QString::fromUtf8(e.what());
        EXPECT_TRUE(m.contains(QStringLiteral("(02.10) Aplicação")) && m.contains(QStringLiteral("RGF_ANEXO05_SIGAP.XML")))
            << m.toStdString();
    }
    EXPECT_EQ(c.bytes(QStringLiteral("RGFDisponibilidadeDeCaixa.xml")), anterior);
}

// In the older layout the same copy gives another file: stored codes are kept as they are, the
// headings have codes of twenty digits, and the pension regime is one total instead of a line per
// resource.
TEST(SigapRGF5, OlderLayoutKeepsCodesAndTotalsThePensionRegime)
{
    CenarioRgf c(TipoReferencia::Quadrimestre, 2, Layout::Ate2013);
    c.guarda(QStringLiteral("RGF_ANEXO05_SIGAP.XML"), kCopiaAnexo5, recursosAnexo5());
    ASSERT_TRUE(RGFdisponibilidadecaixa(c.ctx).gerado);
    const QList<Linha> l = c.linhas(QStringLiteral("RGFDisponibilidadeDeCaixa.xml"));
    // Sixteen and twenty digit codes stand in one sequence, which works because they are ordered
    // as text. The pension total has sixteen digits, unlike the other totals, and the C resource
    // 0205050101050000 has no line of its own.
    EXPECT_EQ(valoresDoCampo(l, QStringLiteral("ddcContaLRF")),
              QStringList({"02050000000000000000", "02050100000000000000", "0205010101010203", "0205010101020500",
                           "0205010102070809", "02050200000000000000", "0205020101000100", "02050300000000000000",
                           "02050400000000000000", "0205050000000000"}));
    EXPECT_EQ(l.first().size(), 7);
    // The single C resource holds 900, so the total must be 900.00; in the 2014 layout the same
    // code is a heading with 0.00 and the amount stands on the resource's line.
    EXPECT_EQ(porCampo(l, QStringLiteral("ddcContaLRF"), QStringLiteral("0205050000000000")).value(QStringLiteral("ddcValorBruto")),
              QStringLiteral("900.00"));
}

// Settles which resources count as empty in annex VI and how that choice carries over into the
// totals.
TEST(SigapRGF6, OnlyCancelledIsLeftOutAndPeriodNumbersByKind)
{
    const QList<DefCampo> campos = {{QStringLiteral("VINCULADO"), ftString, 1},      {QStringLiteral("VINCODIGONOME"), ftString, 40},
                                    {QStringLiteral("SALDO_ANT_FINAL_PR"), ftFloat, 0}, {QStringLiteral("INSC_PR"), ftFloat, 0},
                                    {QStringLiteral("SALDO_ANT_FINAL_NP"), ftFloat, 0}, {QStringLiteral("INSC_NP"), ftFloat, 0},
                                    {QStringLiteral("DISPONIBILIDADE"), ftFloat, 0},    {QStringLiteral("ANULADO"), ftFloat, 0},
                                    {QStringLiteral("SIGAPLRF_RO"), ftString, 30}};
    // The second row has nothing but a cancelled amount of 99 and must go. The third has 10 and
    // -10, which add up to zero within the row, and must stay: emptiness is judged on the single
    // amounts, not on their sum. The fourth mirrors the third, so that the two together cancel out
    // in the total.
    const QList<QVariantList> linhas = {
        {"A", "(01.01.02.03) Educação", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, "0206010101010203"},
        {"A", "(01.02.00.00) Só cancelado", 0.0, 0.0, 0.0, 0.0, 0.0, 99.0, "0206010101020000"},
        {"B", "(01.00.01.00) Ordinários", 10.0, 0.0, 0.0, 0.0, -10.0, 0.0, "0206020101000100"},
        {"B", "(01.00.02.00) Ordinários II", -10.0, 0.0, 0.0, 0.0, 10.0, 0.0, "0206020101000200"}};
    CenarioRgf c(TipoReferencia::Quadrimestre, 2);
    c.guarda(QStringLiteral("RGF_ANEXO06_SIGAP.XML"), campos, linhas);
    ASSERT_TRUE(RGFrestosapagar(c.ctx).gerado);
    const QList<Linha> l = c.linhas(QStringLiteral("RGFRestosAPagar.xml"));
    // Three resources and six headings and totals. The all-cancelled row takes no number, and the
    // two rows that cancel each other keep theirs, 0206020100000000 and 0206020200000000.
    EXPECT_EQ(valoresDoCampo(l, QStringLiteral("drpContaLRF")),
              QStringList({"0206000000000000", "0206010000000000", "0206010100000000", "0206020000000000",
                           "0206020100000000", "0206020200000000", "0206030000000000", "0206040000000000",
                           "0206050000000000"}));
    for (const Linha &r : l) {
        // Annex VI writes the plain period number, 3 for the last four-month period, where annex V
        // writes a period code in its own element.
        EXPECT_EQ(r.value(QStringLiteral("drpQuadrimestre")), QStringLiteral("3"));
        EXPECT_EQ(r.value(QStringLiteral("drpSemestre")), QString());
    }
    const Linha educacao = porCampo(l, QStringLiteral("drpContaLRF"), QStringLiteral("0206010100000000"));
    // The fourth amount column, INSC_NP, feeds this element with 4.00. The row's amounts run from
    // 1 to 6 without repeating, so a value taken from a neighbouring column would show.
    EXPECT_EQ(educacao.value(QStringLiteral("drpValorRAPNPExercicio")), QStringLiteral("4.00"));
    EXPECT_EQ(educacao.value(QStringLiteral("drpEmpCancelados")), QStringLiteral("6.00"));
    // The linked total leaves out the resource with only cancelled commitments;
    // the not-linked one cancels out to zero.
    const Linha vinculados = porCampo(l, QStringLiteral("drpContaLRF"), QStringLiteral("0206020000000000"));
    // The code of the linked total starts like those of the resources not linked, 02060201
    // onwards, so the total a resource belongs to cannot be told from the prefix. If the left-out
    // resource were added in, this would read 105.00 instead of 6.00.
    EXPECT_EQ(vinculados.value(QStringLiteral("drpEmpCancelados")), QStringLiteral("6.00"));
    const Linha naoVinculados = porCampo(l, QStringLiteral("drpContaLRF"), QStringLiteral("0206030000000000"));
    // 10 and -10 give zero, written as 0.00 without a minus sign. The total is written even though
    // it is empty: the rule that leaves out empty resources does not apply to totals.
    EXPECT_EQ(naoVinculados.value(QStringLiteral("drpValorRAPAnteriores")), QStringLiteral("0.00"));
    EXPECT_EQ(naoVinculados.value(QStringLiteral("drpValorLiquido")), QStringLiteral("0.00"));
}
