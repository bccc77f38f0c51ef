/*
 * Pins the fixed-width text records and the file that carries them: first the field helpers, then
 * the signed amount, then the 239-character header built from such fields, and last the encoding
 * and writing of the lines. Positions matter more than content here, because one field of the
 * wrong width would shift the fields after it. Bad input therefore either falls back to a value of
 * the same width or throws.
 */
#include "platform/io/AtomicFile.h"
#include "shell/TextoFixo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <gtest/gtest.h>

TEST(TextoFixo, FieldHelpers)
{
    EXPECT_EQ(FormataData(QDate(2024, 3, 5)), "05032024");
    EXPECT_EQ(FormataHora(QTime(14, 5)), "1405");
    // Seconds are dropped, not rounded: 09:07:59 is still "0907".
    EXPECT_EQ(FormataHora(QTime(9, 7, 59)), "0907");
    EXPECT_EQ(SoNumeros("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(ZerosEsquerda("12345678901234567", 15), "12345678901234567"); // never cut
    EXPECT_EQ(ZerosEsquerda("42", 5), "00042");
    // Unlike ZerosEsquerda, this one cuts: a text longer than the width loses its end, so the
    // field keeps its size.
    EXPECT_EQ(EspacosDireita(4, "ABCDEF"), "ABCD");
    EXPECT_EQ(EspacosDireita(6, "AB"), "AB    ");
    // The hyphen is removed and leaves its two neighbouring blanks, while the slash turns into a
    // blank.
    EXPECT_EQ(LimpaTexto("Ação - Saúde/Educação"), "ACAO  SAUDE EDUCACAO");
    EXPECT_EQ(LimpaTexto(" d'Ávila \"x\"\\y\r "), "D AVILA  X  Y");
    // The ordinal signs stay as they are, unlike in REMOVE_ACENTOS, and "ñ" loses its tilde.
    EXPECT_EQ(RetiraAcentos("ÁÂÃÀÄÅ áâãàäå ÉÊÈË éêèë ÍÎÌÏ íîìï ÓÔÕÒÖ óôõòö ÚÛÙÜ úûùü çÇ ñÑ ýÿÝ ºª"),
              "AAAAAA aaaaaa EEEE eeee IIII iiii OOOOO ooooo UUUU uuuu cC nN yyY ºª");
}

TEST(TextoFixo, SignedAmountAlwaysInCents)
{
    // The field is a sign and 15 digits of cents: 1234.56 becomes 123456 and is filled with zeros
    // on the left. The sign is settled after rounding, so -0.004 is positive while -0.005 becomes
    // minus one cent.
    const struct {
        double v;
        const char *expected;
    } cases[] = {
        {1234.56, "+000000000123456"},
        {1234.5, "+000000000123450"}, // two implied decimals whatever the value's text
        {1234, "+000000000123400"},
        {0, "+000000000000000"},
        {-0.004, "+000000000000000"}, // rounds to zero: no minus
        {-98765.43, "-000000009876543"},
        {0.1 + 0.2, "+000000000000030"},
        {2.675, "+000000000000268"},  // the value as written, half away from zero
        {-0.005, "-000000000000001"},
        {1e-20, "+000000000000000"},
        {9999999999999.99, "+999999999999999"},
        {123456789012.34, "+012345678901234"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormataValorSinal(c.v), QString::fromLatin1(c.expected)) << c.v;
    EXPECT_THROW(FormataValorSinal(10000000000000.0), CampoTextoFixoError); // 16 digits of cents
    EXPECT_THROW(FormataValorSinal(-1e20), CampoTextoFixoError);
    // NaN has no digits to write, so it throws like an amount that does not fit.
    EXPECT_THROW(FormataValorSinal(std::numeric_limits<double>::quiet_NaN()), CampoTextoFixoError);
}

TEST(TextoFixo, HeaderRecordLayout)
{
    DadosCabecalhoPublica d;
    // Ninety characters, ten more than the field holds, to show that the name is cut at 80.
    d.nome = QString(90, u'N').replace(0, 10, "PREFEITURA");
    d.tipo = 2;
    d.cidade = "Cidade Teste"; // 12 characters: 28 blanks follow
    d.exercicio = "2023";
    const QDateTime agora(QDate(2024, 5, 3), QTime(14, 5, 30));
    const QString r = CabecalhoPublicaRREO(d, QDate(2023, 4, 30), agora);
    ASSERT_EQ(r.size(), 239);
    // Takes positions from 1, both ends included: at(6, 85) is the 80 characters from index 5.
    auto at = [&](int from, int to) { return r.mid(from - 1, to - from + 1); };
    EXPECT_EQ(at(1, 5), "00   ");
    EXPECT_EQ(at(6, 85), d.nome.left(80));
    EXPECT_EQ(at(86, 90), "00000");
    EXPECT_EQ(at(91, 94), "2023");
    EXPECT_EQ(at(95, 98), "0112");
    EXPECT_EQ(at(99, 101), "575");
    // This date and the ones at 110 and 122 come from the moment of generation; those at 222 and
    // 230 come from the reference date.
    EXPECT_EQ(at(102, 109), "03052024");
    EXPECT_EQ(at(110, 117), "03052024");
    EXPECT_EQ(at(118, 121), "1405");
    EXPECT_EQ(at(122, 129), "03052024");
    EXPECT_EQ(at(130, 134), "00001");
    EXPECT_EQ(at(135, 137), "WIN");
    EXPECT_EQ(at(138, 177), QString("MASTER").leftJustified(40));
    EXPECT_EQ(at(178, 178), "5"); // a municipal chamber
    EXPECT_EQ(at(179, 218), QString("Cidade Teste") + QString(28, u' '));
    EXPECT_EQ(at(219, 221), "2NN");
    EXPECT_EQ(at(222, 229), "30042023");
    EXPECT_EQ(at(230, 237), "30042023");
    EXPECT_EQ(at(238, 239), "01");

    // The two headers differ only in positions 99 to 101; the text before and after must be
    // identical.
    const QString rgf = CabecalhoPublicaRGF(d, QDate(2023, 4, 30), agora);
    EXPECT_EQ(rgf.mid(98, 3), "574");
    EXPECT_EQ(rgf.left(98), r.left(98));
    EXPECT_EQ(rgf.mid(101), r.mid(101));
}

TEST(TextoFixo, EntityKindCodesAndFallback)
{
    // Indexed by kind minus one: kind 2 takes the second character, "5", as in the header above.
    const char *codes = "1592439699";
    for (int tipo = 1; tipo <= 10; ++tipo)
        EXPECT_EQ(CodigoTipoEntidade(tipo), QChar(codes[tipo - 1])) << tipo;

    DadosCabecalhoPublica d{"PREFEITURA", std::nullopt, "X", "2023"};
    // No kind, and the numbers just outside 1 to 10, give the code "9" and one warning through the
    // callback.
    for (std::optional<int> tipo : {std::optional<int>(), std::optional<int>(0), std::optional<int>(11)}) {
        d.tipo = tipo;
        QStringList avisos;
        const QString r = CabecalhoPublicaRGF(d, QDate(2023, 12, 31), QDateTime(QDate(2024, 1, 2), QTime(8, 0)),
                                              [&](const QString &m) { avisos << m; });
        EXPECT_EQ(r.size(), 239) << "the record keeps its length";
        EXPECT_EQ(r.at(177), u'9');
        // Both reference dates and the closing "01": 8 + 8 + 2 characters.
        EXPECT_EQ(r.right(18), "311220233112202301") << "later fields keep their positions";
        EXPECT_EQ(avisos.size(), 1);
    }
    // No entity row at all: blanks in the name and city, still 239 characters.
    const QString vazio = CabecalhoPublicaRREO({}, QDate(2023, 2, 28), QDateTime(QDate(2023, 3, 1), QTime(0, 0)));
    EXPECT_EQ(vazio.size(), 239);
    EXPECT_EQ(vazio.mid(5, 80), QString(80, u' '));
}

TEST(TextoFixo, TextFileIsCp1252WithCrLfAndWrittenWhole)
{
    // In this code page "ç" and "ã" take one byte each, and the last line ends with CR LF too.
    const QByteArray bytes = MontaArquivoTexto({"Ação", "B"});
    EXPECT_EQ(bytes, QByteArray("A\xE7\xE3o\r\nB\r\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath("AN01-560.TXT");
    w284::io::writeTextFileAtomically(path, bytes);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    f.close();
    // Replacing leaves no temporary behind.
    w284::io::writeTextFileAtomically(path, "novo\r\n");
    // The exact list proves both points: the old name is still there, and no other file is.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"AN01-560.TXT"});
    // A folder that does not exist: an error, and nothing written.
    EXPECT_THROW(w284::io::writeTextFileAtomically(dir.filePath("nao/existe/AN02-560.TXT"), bytes), w284::io::FileWriteError);
}
