// The SIGAP value, code and date formatting and the XML file writer.
#include "exports/sigap/ContextoSigap.h"
#include "exports/sigap/FormatoSigap.h"
#include "exports/sigap/GerarXML.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rreo/frame/StoredTables.h"
#include "support/GoldenDump.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace sigap;

// Stored amounts are cut to two decimals toward zero, always with a dot and two places, whatever
// type of value comes in.
TEST(SigapFormato, RetCutsToTwoDecimals)
{
    struct Caso {
        double valor;
        const char *texto;
    };
    // Several values catch a cut done with plain binary arithmetic: 0.29 times 100 is slightly
    // below 29 in a double and would give 0.28. Others check that -0.005 loses its sign along with
    // its digits, and that very large and very small numbers are written without an exponent.
    const Caso casos[] = {{1234.567, "1234.56"}, {12.5, "12.50"},   {1000000, "1000000.00"}, {-1234.5, "-1234.50"},
                          {-0.005, "0.00"},      {0.29, "0.29"},    {100.005, "100.00"},     {998.999, "998.99"},
                          {-1234.567, "-1234.56"}, {12345678901234.5, "12345678901234.50"},
                          {0.1 + 0.2, "0.30"},   {1e-7, "0.00"},    {0, "0.00"}};
    for (const Caso &c : casos)
        EXPECT_EQ(RetValor(c.valor), QString::fromLatin1(c.texto)) << c.valor;
    EXPECT_EQ(RetValor(QVariant()), QStringLiteral("0.00"));
    EXPECT_EQ(Ret(QStringLiteral("V"), QString()), QStringLiteral("0.00"));
    EXPECT_EQ(Ret(QStringLiteral("V"), QStringLiteral("  ")), QStringLiteral("0.00"));
    // Text may use a comma as the decimal mark, and it is cut like a number. Text that is not a
    // number raises an exception instead of passing as zero, unlike empty or blank text.
    EXPECT_EQ(Ret(QStringLiteral("V"), QStringLiteral("1234,567")), QStringLiteral("1234.56"));
    EXPECT_THROW(Ret(QStringLiteral("V"), QStringLiteral("12a")), std::invalid_argument);
    // What the writer computes itself is rounded first; what is stored is cut.
    EXPECT_EQ(RetCalculado(1000.006), QStringLiteral("1000.01"));
    // The nearest double to 2.675 lies just below it, so even a correct rounding gives 2.67 and
    // not 2.68.
    EXPECT_EQ(RetCalculado(2.675), QStringLiteral("2.67"));
    // Deductions written negative, never twice.
    EXPECT_EQ(RetNegado(1500.0), QStringLiteral("-1500.00"));
    // The minus sign is put in front of the formatted text, so a null amount reads -0.00. An exact
    // text comparison elsewhere has to expect that sign.
    EXPECT_EQ(RetNegado(QVariant()), QStringLiteral("-0.00"));
    EXPECT_EQ(RetNegado(-1500.0), QStringLiteral("-1500.00"));
}

// The width is a minimum. A longer code passes whole, since cutting a digit would turn it into
// another code.
TEST(SigapFormato, RetornaPadsButNeverCuts)
{
    EXPECT_EQ(Retorna(QStringLiteral("N"), QStringLiteral("12"), 4), QStringLiteral("0012"));
    EXPECT_EQ(Retorna(QStringLiteral("N"), QString(), 4), QStringLiteral("0000"));
    EXPECT_EQ(Retorna(QStringLiteral("N"), QStringLiteral("12345"), 4), QStringLiteral("12345"));
    EXPECT_EQ(Retorna(QStringLiteral("N"), QStringLiteral("1.234"), 4), QStringLiteral("1234"));
    // Characters that are not digits are dropped before padding: "(1-2)" leaves 12, which is
    // filled to 0012.
    EXPECT_EQ(Retorna(QStringLiteral("N"), QStringLiteral("(1-2)"), 4), QStringLiteral("0012"));
    EXPECT_EQ(Retorna(QStringLiteral("N"), QStringLiteral("9"), 2), QStringLiteral("09"));
}

// One period gives three texts that must agree: the reference date written in the files, the name
// of the month folder, and the prefix of the stored copies.
TEST(SigapFormato, ReferenceDateOfEveryPeriod)
{
    struct Caso {
        TipoReferencia tipo;
        int indice;
        const char *exercicio, *data, *pasta, *parte;
    };
    // The years test the full leap rule: 2016 is a leap year, 2000 is one because it divides by
    // 400, and 1900 is not. The prefix is the index plus one except for the half-year, where index
    // 1 gives SEM7.
    const Caso casos[] = {
        {TipoReferencia::Bimestre, 0, "2014", "2014-02-28", "Fevereiro", "BIM1"},
        {TipoReferencia::Bimestre, 0, "2016", "2016-02-29", "Fevereiro", "BIM1"},
        {TipoReferencia::Bimestre, 0, "2000", "2000-02-29", "Fevereiro", "BIM1"},
        {TipoReferencia::Bimestre, 0, "1900", "1900-02-28", "Fevereiro", "BIM1"},
        {TipoReferencia::Bimestre, 2, "2014", "2014-06-30", "Junho", "BIM3"},
        {TipoReferencia::Bimestre, 3, "2014", "2014-08-31", "Agosto", "BIM4"},
        {TipoReferencia::Bimestre, 4, "2014", "2014-10-31", "Outubro", "BIM5"},
        {TipoReferencia::Mensal, 2, "2014", "2014-03-31", "Março", "MES3"},
        {TipoReferencia::Mensal, 9, "2015", "2015-10-31", "Outubro", "MES10"},
        {TipoReferencia::Quadrimestre, 1, "2014", "2014-08-31", "Agosto", "QUA2"},
        {TipoReferencia::Semestre, 1, "2014", "2014-12-31", "Dezembro", "SEM7"},
    };
    for (const Caso &c : casos) {
        const Periodo p{c.tipo, c.indice};
        EXPECT_EQ(DataReferencia(QString::fromLatin1(c.exercicio), p), QString::fromLatin1(c.data)) << c.data;
        EXPECT_EQ(p.nomeMes(), QString::fromUtf8(c.pasta));
        EXPECT_EQ(p.parte(), QString::fromLatin1(c.parte));
    }
    // The expected date is worked out another way, as the first of the month plus one month less
    // one day. For December that passes through 2016-01-01 and comes back to 2015-12-31.
    for (int m = 1; m <= 12; ++m) {
        const Periodo p{TipoReferencia::Mensal, m - 1};
        EXPECT_EQ(DataReferencia(QStringLiteral("2015"), p),
                  QDate(2015, m, 1).addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
    }
    // The text is taken from right after the last separator, so the space before the name stays.
    // With no separator the answer is empty and not the whole text.
    EXPECT_EQ(UltimaNome(QStringLiteral("1 - Janeiro - Fevereiro"), QStringLiteral("-")), QStringLiteral(" Fevereiro"));
    EXPECT_EQ(UltimaNome(QStringLiteral("Janeiro"), QStringLiteral("-")), QString());
    EXPECT_EQ(numero_mes(QStringLiteral("MARÇO")), QString()); // only A-Z are lowered: "Ç" stays
    EXPECT_EQ(numero_mes(QStringLiteral("Março")), QStringLiteral("03"));
    // A month that does not exist gives an empty text and no exception, so the caller has to check
    // for it.
    EXPECT_EQ(PegaDia(QStringLiteral("13"), QStringLiteral("2014")), QString());
    // The month folder is joined with a separator whatever the user typed.
    EXPECT_EQ(PastaDoMes(QStringLiteral("/x/SIGAP"), Periodo{TipoReferencia::Bimestre, 3}), QStringLiteral("/x/SIGAP/Agosto/"));
    EXPECT_EQ(PastaDoMes(QStringLiteral("/x/SIGAP/"), Periodo{TipoReferencia::Bimestre, 0}), QStringLiteral("/x/SIGAP/Fevereiro/"));
}

// An annex can have one stored key, two, or none. An empty list is a normal answer for annexes
// that keep no copy for the period or the layout.
TEST(SigapFormato, ReadyKeysByPeriod)
{
    const Periodo bim3{TipoReferencia::Bimestre, 2};
    EXPECT_EQ(ChavesProntidao(Anexo::RREO2, bim3, Layout::De2014), QStringList{QStringLiteral("BIM3_RREO_ANEXO02_SIGAP.XML")});
    EXPECT_EQ(ChavesProntidao(Anexo::RREO1, bim3, Layout::De2014).size(), 2);
    EXPECT_EQ(ChavesProntidao(Anexo::RREO10, bim3, Layout::De2014), QStringList{QStringLiteral("RREO_ANEXO10_SIGAP.XML")});
    // The older layout writes annex X from fixed rows, so it has no stored copy to wait for.
    EXPECT_TRUE(ChavesProntidao(Anexo::RREO10, bim3, Layout::Ate2013).isEmpty());
    EXPECT_TRUE(ChavesProntidao(Anexo::RREO13, bim3, Layout::De2014).isEmpty());
    const Periodo mes10{TipoReferencia::Mensal, 9}, q1{TipoReferencia::Quadrimestre, 0}, s2{TipoReferencia::Semestre, 1};
    EXPECT_EQ(ChavesProntidao(Anexo::RGF1, mes10, Layout::De2014), QStringList{QStringLiteral("MES10_RGF_ANEXO01_SIGAP.XML")});
    EXPECT_EQ(ChavesProntidao(Anexo::RGF4, s2, Layout::De2014), QStringList{QStringLiteral("SEM7_RGF_ANEXO04_SIGAP.XML")});
    EXPECT_TRUE(ChavesProntidao(Anexo::RGF7, mes10, Layout::De2014).isEmpty());
    // V and VI have no period in their copies: only the December periods take them.
    EXPECT_TRUE(ChavesProntidao(Anexo::RGF5, q1, Layout::De2014).isEmpty());
    EXPECT_EQ(ChavesProntidao(Anexo::RGF6, s2, Layout::De2014), QStringList{QStringLiteral("RGF_ANEXO06_SIGAP.XML")});
    EXPECT_EQ(ChavesProntidao(Anexo::RGF7, q1, Layout::De2014), QStringList{QStringLiteral("QUA1_RGF_ANEXO07_SIGAP.XML")});
}

namespace {

using testsupport::le;

} // namespace

// Compares raw bytes, so a change in encoding, line ends or escaping shows here even if the XML
// would still read the same.
TEST(SigapArquivo, GoldenBytesOfASmallFile)
{
    QTemporaryDir dir;
    ContextoSigap ctx;
    ctx.PastaSIGAP = dir.path() + QLatin1Char('/');
    TClientDataSet cds;
    // The four types cover the conversions. The date field is never set and must give an empty
    // element, and the date with time must lose its time.
    cds.FieldDefs().Add(QStringLiteral("xCodigo"), ftInteger);
    cds.FieldDefs().Add(QStringLiteral("xData"), ftDate);
    cds.FieldDefs().Add(QStringLiteral("xMomento"), ftDateTime);
    cds.FieldDefs().Add(QStringLiteral("xTexto"), ftString, 40);
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName(QStringLiteral("xCodigo"))->SetAsInteger(-12);
    cds.FieldByName(QStringLiteral("xMomento"))->SetAsDateTime(QDateTime(QDate(2014, 3, 15), QTime(10, 30)));
    // Latin-1 kept, markup escaped, a dash and a control character replaced.
    cds.FieldByName(QStringLiteral("xTexto"))->SetAsString(QStringLiteral("Água & Esgoto <rural> – x\x01y"));
    cds.Post();
    // When a field has a display label, the label becomes the element name, here xRotulo in place
    // of xTexto. The other fields keep their own names.
    cds.FieldByName(QStringLiteral("xTexto"))->DisplayLabel = QStringLiteral("xRotulo");

    CRIAR_ARQ(ctx, QStringLiteral("Teste.xml"));
    const ResultadoArquivo r = GerarXML(ctx, QStringLiteral("Teste"), cds);
    ASSERT_TRUE(r.gerado) << r.erro.toStdString();
    // The hexadecimal escape for the accented letter ends at the "g", which is not a hexadecimal
    // digit. With a letter from a to f there, the literal would have to be split.
    const QByteArray esperado = QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                           "<Teste>\r\n"
                                           "<ElemTeste>\r\n"
                                           "<xCodigo>-12</xCodigo>\r\n"
                                           "<xData></xData>\r\n"
                                           "<xMomento>2014-03-15</xMomento>\r\n"
                                           "<xRotulo>\xC1gua &amp; Esgoto &lt;rural&gt; - x?y</xRotulo>\r\n"
                                           "</ElemTeste>\r\n"
                                           "</Teste>\r\n");
    EXPECT_EQ(le(dir.filePath(QStringLiteral("Teste.xml"))), esperado);
    // GerarXML closes the data set it is given, so a caller must take what it still needs from the
    // rows before the call.
    EXPECT_FALSE(cds.Active());
    // No temporary file left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Teste.xml")});

    TClientDataSet vazio;
    vazio.FieldDefs().Add(QStringLiteral("a"), ftString, 5);
    vazio.CreateDataSet();
    // No CRIAR_ARQ comes before this call, and the file is written all the same. A data set
    // without rows gives the root element alone.
    ASSERT_TRUE(GerarXML(ctx, QStringLiteral("Vazio"), vazio).gerado);
    EXPECT_EQ(le(dir.filePath(QStringLiteral("Vazio.xml"))),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Vazio>\r\n</Vazio>\r\n"));
}

TEST(SigapArquivo, AFailedFileIsToldAndLeavesNothingUnderItsName)
{
    QTemporaryDir dir;
    ContextoSigap ctx;
    // The folder cannot be created, because a part of its path is about to exist as a plain file.
    // This makes the write fail in the same way on any system.
    ctx.PastaSIGAP = dir.filePath(QStringLiteral("naoexiste/sub")) + QLatin1Char('/');
    QFile bloqueio(dir.filePath(QStringLiteral("naoexiste")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly)); // a file where the folder should be
    bloqueio.close();
    // The recorder takes the place of the message window while the scoped sink lives, so the test
    // can read the text and nothing waits for a user.
    auto gravador = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink(gravador);
    TClientDataSet cds;
    cds.FieldDefs().Add(QStringLiteral("a"), ftString, 5);
    cds.CreateDataSet();
    const ResultadoArquivo r = GerarXML(ctx, QStringLiteral("Falha"), cds);
    EXPECT_FALSE(r.gerado);
    EXPECT_TRUE(r.falhou());
    // Exactly one message is expected, so the failure may not be reported again at a second level.
    // Only its start and end are checked, which leaves room for the cause in the middle.
    ASSERT_EQ(gravador->count(), 1u);
    EXPECT_TRUE(gravador->last().text.startsWith(QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para Falha!")));
    EXPECT_TRUE(gravador->last().text.endsWith(QStringLiteral("Arquivo será ignorado!")));
}

// The earlier file stays until the new one is whole under its name; then an
// earlier file of the same name in another case (the same file for the court)
// goes.
TEST(SigapArquivo, TheEarlierFileStaysUntilTheNewOneTakesItsPlace)
{
    QTemporaryDir dir;
    ContextoSigap ctx;
    ctx.PastaSIGAP = dir.path() + QLatin1Char('/');
    // The extension is in capitals here and in small letters in the new file. On a system that
    // tells case apart these are two files, and both would remain if the old one were not removed.
    QFile f(dir.filePath(QStringLiteral("RREOResultadoNominal.XML")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
    f.close();
    CRIAR_ARQ(ctx, QStringLiteral("RREOResultadoNominal.xml"));
    // CRIAR_ARQ alone must leave the old content readable; the replacement happens in GerarXML. If
    // the run stopped between the two calls, the earlier file would still be there.
    EXPECT_EQ(le(dir.filePath(QStringLiteral("RREOResultadoNominal.XML"))), QByteArray("anterior"));
    TClientDataSet cds;
    cds.FieldDefs().Add(QStringLiteral("a"), ftString, 5);
    cds.CreateDataSet();
    ASSERT_TRUE(GerarXML(ctx, QStringLiteral("RREOResultadoNominal"), cds).gerado);
    // The full listing shows two things at once: the old spelling is gone, and no temporary file
    // remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("RREOResultadoNominal.xml")});
}
