// The transparency document's text and file, the value texts and the table
// of annexes the court requires: no database.

#include "exports/tcems/AnexosExigidosMS.h"
#include "exports/tcems/DocumentoLrf.h"
#include "exports/tcems/LayoutMS.h"
#include "exports/tcems/ValorMS.h"
#include "support/GoldenDump.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tcems;

namespace {

using testsupport::le;

// A root without children closes itself on one line. The comparison is on raw bytes, so the CR LF
// after the last line counts too.
TEST(DocumentoMS, EmptyDocumentIsTwoLinesOfLatin1WithCrLf)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(NomeArquivoLrf(QStringLiteral("QUA")));
    SALVA_ARQUIVO(DocumentoLrf(QStringLiteral("x.xsd")).linhas(), arq, QStringLiteral("ISO"));
    EXPECT_EQ(le(arq), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n"
                                  "<lrf xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                  "xsi:schemaLocation=\"x.xsd\"/>\r\n"));
}

// acrescenta returns the new node, which lets the test build the tree downwards. Each level
// indents by two spaces: anexo has 2, grupo 4, linha 6, and coluna 8.
TEST(DocumentoMS, NestingIndentEscapingAndCharactersLatin1CannotHold)
{
    DocumentoLrf doc(QStringLiteral("s"));
    NoXml &anexo = doc.raiz().acrescenta(QStringLiteral("anexo"));
    anexo.acrescenta(QStringLiteral("numero"), QStringLiteral("1"));
    NoXml &grupo = anexo.acrescenta(QStringLiteral("grupo"));
    NoXml &linha = grupo.acrescenta(QStringLiteral("linha"));
    // The ampersand and angle brackets must be escaped. Accented letters have a Latin-1 byte, ú
    // being FA, but the euro sign has none and comes out as a question mark.
    linha.acrescenta(QStringLiteral("descricao"), QStringLiteral("Saúde & <Educação> € x"));
    linha.acrescenta(QStringLiteral("coluna"), QStringLiteral("-12.3"));
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("a.xml"));
    SALVA_ARQUIVO(doc.linhas(), arq, QStringLiteral("ISO"));
    // The literal is split after \xfa because a hex escape takes as many hex digits as follow: the
    // d and e of "Saúde" would become part of the same escape.
    const QByteArray esperado = QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n"
                                           "<lrf xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"s\">\r\n"
                                           "  <anexo>\r\n"
                                           "    <numero>1</numero>\r\n"
                                           "    <grupo>\r\n"
                                           "      <linha>\r\n"
                                           "        <descricao>Sa\xfa""de &amp; &lt;Educa\xe7\xe3o&gt; ? x</descricao>\r\n"
                                           "        <coluna>-12.3</coluna>\r\n"
                                           "      </linha>\r\n"
                                           "    </grupo>\r\n"
                                           "  </anexo>\r\n"
                                           "</lrf>\r\n");
    EXPECT_EQ(le(arq), esperado);
}

// SALVA_ARQUIVO works on plain text lines, so these cases need no DocumentoLrf.
TEST(DocumentoMS, SaveRewritesTheDeclarationDropsEmptyNamespacesAndFailsOnAMissingFolder)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("b.xml"));
    // The ISO kind replaces the short declaration by one with encoding and standalone, and removes
    // xmlns="" from both the outer and the inner element.
    SALVA_ARQUIVO({QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<a xmlns=\"\"><b xmlns=\"\"/></a>")}, arq,
                  QStringLiteral("ISO"));
    EXPECT_EQ(le(arq), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n<a><b/></a>\r\n"));
    // Another kind keeps the bare declaration.
    SALVA_ARQUIVO({QStringLiteral("<?xml version=\"1.0\"?>")}, arq, QStringLiteral("UTF"));
    EXPECT_EQ(le(arq), QByteArray("<?xml version=\"1.0\"?>\r\n"));

    // Neither nao nor existe is there, so the file cannot be created. The error text must carry
    // the full path.
    const QString semPasta = dir.filePath(QStringLiteral("nao/existe/c.xml"));
    try {
        SALVA_ARQUIVO({QStringLiteral("x")}, semPasta, QStringLiteral("ISO"));
        // FAIL records the failure and returns from the test, so a save that wrongly succeeds is
        // not mistaken for the expected exception.
        FAIL() << "no error for a missing folder";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(semPasta)) << e.what();
    }
    // The two earlier saves used the same name, so one file is expected, and the failed save must
    // leave nothing behind in the top folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("b.xml")});
}

// QUA gives QUAD in the name, not the kind itself. An empty kind takes the semester name.
TEST(DocumentoMS, FileNamesByPeriodKind)
{
    EXPECT_EQ(NomeArquivoLrf(QStringLiteral("BIM")), QStringLiteral("LRF_TRANSPARENCIA_BIM.XML"));
    EXPECT_EQ(NomeArquivoLrf(QStringLiteral("QUA")), QStringLiteral("LRF_TRANSPARENCIA_QUAD.XML"));
    EXPECT_EQ(NomeArquivoLrf(QStringLiteral("SEM")), QStringLiteral("LRF_TRANSPARENCIA_SEMESTRAL.XML"));
    EXPECT_EQ(NomeArquivoLrf(QString()), QStringLiteral("LRF_TRANSPARENCIA_SEMESTRAL.XML"));
}

// Each row holds one value and its two texts: the plain one from TextoMS, and the one rounded to
// two decimals from TextoDuasCasasMS.
TEST(ValorMS, ShortestFormOfFifteenSignificantDigitsWithoutExponent)
{
    struct Caso {
        QVariant valor;
        const char *plano, *duasCasas;
    };
    // Null and zero print as "0.00" even in the plain form, where 25 prints as "25" without
    // decimals. Fifteen digits count from the first nonzero one: 1000.1 - 1000.05 keeps
    // 0.0500000000000682, which has sixteen decimals. The limit of eighteen decimals cuts
    // 2.27373675443232e-13 to 0.000000000000227374, and leaves nothing of 1e-20, so that prints as
    // zero. The Bcd of -1050 with scale 2 is -10.50, and the plain form drops its last zero.
    const Caso casos[] = {
        {QVariant(), "0.00", "0.00"},
        {QVariant(0.0), "0.00", "0.00"},
        {QVariant(0.5), "0.5", "0.50"},
        {QVariant(1234.5), "1234.5", "1234.50"},
        {QVariant(-1234.567), "-1234.567", "-1234.57"},
        {QVariant(-98765.432), "-98765.432", "-98765.43"},
        {QVariant(1e-5), "0.00001", "0.00"},
        // Decimals beyond six are the value's own.
        {QVariant(1234.5678901234), "1234.5678901234", "1234.57"},
        {QVariant(-0.123456789012345), "-0.123456789012345", "-0.12"},
        {QVariant(12.3456789012345678), "12.3456789012346", "12.35"},
        // What lies beyond 15 digits is binary residue.
        {QVariant(1045842.2999999999), "1045842.3", "1045842.30"},
        {QVariant(1000.1 - 1000.05), "0.0500000000000682", "0.05"},
        {QVariant(123456789012.34), "123456789012.34", "123456789012.34"},
        {QVariant(1.5e15), "1500000000000000", "1500000000000000.00"},
        // An exact decimal holds 18 decimals.
        {QVariant(2.27373675443232e-13), "0.000000000000227374", "0.00"},
        {QVariant(1e-20), "0.00", "0.00"},
        {QVariant(qint64(25)), "25", "25.00"},
        {QVariant::fromValue(Bcd(-1050, 2)), "-10.5", "-10.50"},
    };
    for (const Caso &c : casos) {
        // All rows fail on the same source line, so the value is added to the message to tell them
        // apart.
        EXPECT_EQ(TextoMS(c.valor), QLatin1String(c.plano)) << c.valor.toString().toStdString();
        EXPECT_EQ(TextoDuasCasasMS(c.valor), QLatin1String(c.duasCasas)) << c.valor.toString().toStdString();
    }
    // Sums stay exact however many terms, and a large amount meets a value
    // with many decimals.
    Bcd s;
    // Ten binary doubles of 0.1 add up to slightly less than 1. DecimalMS turns each term into an
    // exact 0.1 before adding, so the difference from 1 is exactly zero.
    for (int i = 0; i < 10; ++i)
        s += DecimalMS(0.1);
    EXPECT_EQ(TextoMS(s - DecimalMS(1.0)), QStringLiteral("0.00"));
    // The fifteen-digit limit is for doubles: this decimal sum prints with eighteen digits.
    EXPECT_EQ(TextoMS(DecimalMS(98765432109.87) + DecimalMS(12.3456789012345)), QStringLiteral("98765432122.2156789"));
}

TEST(LayoutMS, ReadsNestedLevelsInFileOrderWhateverTheNameCase)
{
    QTemporaryDir dir;
    LayoutMS l;
    l.anexos.append({QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("Anexo 7"), {}});
    l.anexos.last().grupos.append({QStringLiteral("1"), QStringLiteral("Pessoal"), {}});
    l.anexos.last().grupos.last().linhas.append({QStringLiteral("2"), QStringLiteral("Limite Máximo")});
    l.anexos.last().grupos.last().linhas.append({QStringLiteral("1"), QStringLiteral("DTP")});
    l.anexos.last().grupos.append({QStringLiteral("5"), QStringLiteral("Restos"), {}});
    QFile f(dir.filePath(QStringLiteral("id_anx7_rgf_2013.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(LayoutComoPacote(l));
    // Closed by hand because f stays in scope while the loader reads the file, and buffered bytes
    // might not be on disk yet.
    f.close();

    // The file was written in lower case and is asked for in upper case with a leading backslash.
    // The loader must find it even where file names are case-sensitive.
    const LayoutMS lido = CarregaLayoutMS(dir.path(), QStringLiteral("\\ID_ANX7_RGF_2013.XML"));
    ASSERT_EQ(lido.anexos.size(), 1);
    EXPECT_EQ(lido.anexos[0].descricao, QStringLiteral("Anexo 7"));
    ASSERT_EQ(lido.anexos[0].grupos.size(), 2);
    ASSERT_EQ(lido.anexos[0].grupos[0].linhas.size(), 2);
    EXPECT_EQ(lido.anexos[0].grupos[0].linhas[0].numero, QStringLiteral("2"));
    EXPECT_EQ(lido.anexos[0].grupos[0].linhas[1].descricao, QStringLiteral("DTP"));
    EXPECT_TRUE(lido.anexos[0].grupos[1].linhas.isEmpty());

    // The missing file has to be named in the message, since a run may load several layouts.
    try {
        CarregaLayoutMS(dir.path(), QStringLiteral("\\ID_ANX1_RGF_2013.XML"));
        FAIL() << "no error for a missing layout";
    } catch (const ErroMS &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("ID_ANX1_RGF_2013.XML"))) << e.what();
    }
    QFile ruim(dir.filePath(QStringLiteral("ID_ANX2_RGF_2013.XML")));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    // Well-formed XML whose root is not a layout must raise ErroMS, not come back as a layout
    // without annexes.
    ruim.write("<nada/>");
    ruim.close();
    EXPECT_THROW(CarregaLayoutMS(dir.path(), QStringLiteral("ID_ANX2_RGF_2013.XML")), ErroMS);
}

// For each combination the table gives the annexes required and whether leaving some out is
// allowed.
TEST(AnexosExigidosMS, ByEntityPopulationPeriodAndReference)
{
    struct Caso {
        const char *ent, *pop, *per, *ref;
        QList<int> anexos;
        bool pular;
    };
    const QList<int> todos{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const QList<int> rreo3{1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14};
    // An empty list has two meanings, told apart by pular. CAM with BIM, or SUP with SEM, has
    // nothing to require and gives false. A combination that exists but has an unknown reference,
    // such as QUA with "" or BIM with "7", gives true. Population also matters: CAM with QUA asks
    // for {1} in the INF row for period 2 and for {1, 5, 6, 7} in the SUP row for period 3.
    const Caso casos[] = {
        {"CAM", "INF", "BIM", "1", {}, false},
        {"CAM", "SUP", "BIM", "6", {}, false},
        {"CAM", "INF", "QUA", "2", {1}, true},
        {"CAM", "SUP", "QUA", "3", {1, 5, 6, 7}, true},
        {"CAM", "INF", "SEM", "1", {1}, true},
        {"CAM", "INF", "SEM", "2", {1, 5, 6, 7}, true},
        {"CAM", "SUP", "SEM", "1", {}, false},
        {"PRE", "INF", "BIM", "2", {1, 2, 8, 12}, true},
        {"PRE", "INF", "BIM", "3", rreo3, true},
        {"PRE", "INF", "BIM", "6", todos, true},
        {"PRE", "SUP", "BIM", "5", rreo3, true},
        {"PRE", "SUP", "BIM", "6", todos, true},
        {"PRE", "INF", "QUA", "1", {1, 2, 3, 4, 7}, true},
        {"PRE", "SUP", "QUA", "3", {1, 2, 3, 4, 5, 6, 7}, true},
        {"PRE", "INF", "SEM", "1", {1, 2, 3, 4, 7}, true},
        {"PRE", "INF", "SEM", "2", {1, 2, 3, 4, 5, 6, 7}, true},
        {"PRE", "SUP", "SEM", "2", {}, false},
        {"PRE", "INF", "QUA", "", {}, true},
        {"PRE", "INF", "BIM", "7", {}, true},
    };
    for (const Caso &c : casos) {
        const AnexosExigidos r = AnexosExigidosMS(QLatin1String(c.ent), QLatin1String(c.pop), QLatin1String(c.per),
                                                  QLatin1String(c.ref));
        // QList equality compares order as well as content, so the annexes must come in ascending
        // order.
        EXPECT_EQ(r.anexos, c.anexos) << c.ent << "|" << c.pop << "|" << c.per << " " << c.ref;
        EXPECT_EQ(r.pularPermitido, c.pular) << c.ent << "|" << c.pop << "|" << c.per << " " << c.ref;
    }
}

} // namespace
