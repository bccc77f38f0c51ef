/*
 * Pins the exact results of the shell's free helpers for text, numbers, dates, SQL filters and
 * paths by comparing them with literals. No test needs a database or a window, and none depends on
 * another. Two of them change process-wide state, the application version and the path of the
 * executable, and set it again before they end. The filter tests compare whole SQL fragments,
 * blanks included, so a change of one blank shows as a failure.
 */
#include "platform/text/Convert.h"
#include "shell/Rotinas.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Rotinas, TextCleanUp)
{
    // The ampersand is the exception among the symbols: it becomes the letter "E", while those
    // tried further down become a blank.
    EXPECT_EQ(REMOVE_ACENTOS(QStringLiteral("Ação & Cia")), QStringLiteral("Acao E Cia"));
    // The ordinal signs count as letters here: "ª" gives "a", "º" and the degree sign give "o".
    EXPECT_EQ(REMOVE_ACENTOS(QStringLiteral("âãáàäª êéèë îíìï ôõóòöº° ûúùü ç‡")),
              QStringLiteral("aaaaaa eeee iiii ooooooo uuuu cc"));
    EXPECT_EQ(REMOVE_ACENTOS(QStringLiteral("ÀÂÃÁÄ ÊÉÈË ÍÌÏ ÔÕÓÒÖ ÛÚÙÜ Ç")),
              QStringLiteral("AAAAA EEEE III OOOOO UUUU C"));
    // Each symbol gives exactly one blank, the form feed before "x" included, so positions in the
    // text do not shift.
    EXPECT_EQ(REMOVE_ACENTOS(QStringLiteral("a*b?c!d@e#f´g`h¨i^j~k\"l>m<n§o¢p¬q£r³s²t¹u'v,w\fx")),
              QStringLiteral("a b c d e f g h i j k l m n o p q r s t u v w x"));
    // Not in the code page: "?" and so a blank; the length never changes.
    const QString fora = QStringLiteral("Łódź😀");
    // Length is counted in UTF-16 units: the emoji takes two and gives two blanks. So "Ł", "ź" and
    // the emoji make four blanks around "od", six units in and six out.
    EXPECT_EQ(REMOVE_ACENTOS(fora), QStringLiteral(" od   "));
    EXPECT_EQ(REMOVE_ACENTOS(fora).size(), fora.size());
    EXPECT_EQ(REMOVE_ACENTOS(QStringLiteral("Î ñ")), QStringLiteral("Î ñ")); // not in the table

    EXPECT_EQ(TROCA_CARACTER(QStringLiteral("1.234.5"), u'.', u','), QStringLiteral("1,234,5"));
    EXPECT_EQ(TIRA_MASCARA(QStringLiteral("12.345.678/0001-90")), QStringLiteral("12345678000190"));
}

TEST(Rotinas, PaddingAndCutting)
{
    EXPECT_EQ(TIRA_BRANCOS_DIREITA(QStringLiteral("ab  ")), QStringLiteral("ab"));
    // A text of blanks alone keeps one blank, since the trimming stops at the first character; a
    // null text stays empty.
    EXPECT_EQ(TIRA_BRANCOS_DIREITA(QStringLiteral("   ")), QStringLiteral(" "));
    EXPECT_EQ(TIRA_BRANCOS_DIREITA(QString()), QString());
    EXPECT_EQ(ALINHA_DIREITA(QStringLiteral("12"), 5), QStringLiteral("   12"));
    // The width is a minimum: a longer text comes back whole. COMPLETA_DIREITA keeps the same rule
    // below.
    EXPECT_EQ(ALINHA_DIREITA(QStringLiteral("123456"), 5), QStringLiteral("123456"));
    EXPECT_EQ(COMPLETA_DIREITA(QStringLiteral("ab"), QStringLiteral("0"), 5), QStringLiteral("ab000"));
    // The fill is repeated once for each missing character, whatever its own length: "ab" lacks
    // two of four, so "xy" is added twice and the result has six characters.
    EXPECT_EQ(COMPLETA_DIREITA(QStringLiteral("ab"), QStringLiteral("xy"), 4), QStringLiteral("abxyxy"));
    EXPECT_EQ(COMPLETA_DIREITA(QStringLiteral("abcdef"), QStringLiteral(" "), 4), QStringLiteral("abcdef"));
    EXPECT_EQ(REPLICA_CARACTER(3, u'-'), QStringLiteral("---"));
    EXPECT_EQ(REPLICA_CARACTER(-1, u'-'), QString());
    EXPECT_EQ(DIREITA_TEXTO(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    EXPECT_EQ(DIREITA_TEXTO(QStringLiteral("ab"), 5), QStringLiteral("ab"));

    // The result has exactly the width asked for, taken from the right end of the padded text. So
    // 12345 in width 3 loses its high digits and gives "345", and -5 is padded as the text "-5",
    // which puts the zero before the sign.
    const struct { int valor, largura; const char *esperado; } casos[] = {
        {7, 3, "007"}, {12345, 3, "345"}, {-5, 3, "0-5"}, {0, 2, "00"}, {42, 0, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(INTEIRO_COM_ZEROS(c.valor, c.largura), QLatin1String(c.esperado)) << c.valor;
}

TEST(Rotinas, NumbersMonthsAndDates)
{
    EXPECT_EQ(VALOR_PONTO(QString()), QStringLiteral("0.00"));
    EXPECT_EQ(VALOR_PONTO(QStringLiteral("0")), QStringLiteral("0.00"));
    // The comma becomes a dot and the thousands dots stay. Only an empty text and a bare "0" are
    // given two decimals; "0,5" below comes out as "0.5".
    EXPECT_EQ(VALOR_PONTO(QStringLiteral("1.234,56")), QStringLiteral("1.234.56"));
    EXPECT_EQ(VALOR_PONTO(QStringLiteral("0,5")), QStringLiteral("0.5"));

    EXPECT_EQ(NOME_MES(QStringLiteral("3")), QStringLiteral("Março"));
    EXPECT_EQ(NOME_MES(QStringLiteral("12")), QStringLiteral("Dezembro"));
    // A number outside 1 to 12 gives an empty name, but a text that is no number throws.
    // ULTIMO_DIA_MES below is stricter: it throws for month 13 too.
    EXPECT_EQ(NOME_MES(QStringLiteral("13")), QString());
    EXPECT_EQ(NOME_MES(QStringLiteral("0")), QString());
    EXPECT_THROW(NOME_MES(QStringLiteral("mar")), w284::text::ConversionError);

    // Ties go away from zero, but on the binary value: 0.125 is exact and gives 0.13, while 2.675
    // is stored slightly below the tie and gives 2.67. FormataValorSinal in the fixed-text tests
    // rounds that same 2.675 up.
    const struct { int casas; double valor, esperado; } arredonda[] = {
        {2, 2.0 / 3.0, 0.67}, {2, 0.125, 0.13}, {2, 2.675, 2.67}, {2, 1.005, 1.00},
        {2, -0.125, -0.13},   {0, 2.5, 3.0},    {2, 1234567.891, 1234567.89},
        {4, 1.23456, 1.2346}, {2, 0.0, 0.0},
    };
    for (const auto &a : arredonda)
        EXPECT_DOUBLE_EQ(ARREDONDA(a.casas, a.valor), a.esperado) << a.valor;

    EXPECT_EQ(ULTIMO_DIA_MES(2, 2024), 29);
    EXPECT_EQ(ULTIMO_DIA_MES(2, 2023), 28);
    EXPECT_EQ(ULTIMO_DIA_MES(12, 2023), 31);
    EXPECT_EQ(ULTIMO_DIA_MES(4, 2023), 30);
    EXPECT_THROW(ULTIMO_DIA_MES(13, 2023), w284::text::ConversionError);

    // The version belongs to the whole process, so it is kept and put back. The check between is
    // an EXPECT, which lets the last line run even after a mismatch.
    const QString antiga = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("8.1.2"));
    EXPECT_EQ(VERSAO_EXE(), QStringLiteral("8.1.2.0"));
    QCoreApplication::setApplicationVersion(antiga);
}

TEST(Rotinas, LikeFilters)
{
    // FILTRO_LIKE_OU joins upper-cased prefixes with OR, and an empty item becomes '%'.
    // FILTRO_LIKE_UPPER joins with AND; its first item must start the name and the second may
    // stand anywhere in it. FILTRO_LIKE_LISTA takes the items with their own wildcards, and a
    // field ending in "not " turns its OR into AND, so that a row matching either item is left
    // out.
    const struct { QString obtido; const char *esperado; } casos[] = {
        {FILTRO_LIKE_OU(QStringLiteral("X"), QStringLiteral("a;b")), "(X like 'A%') OR  (X like 'B%')"},
        {FILTRO_LIKE_OU(QStringLiteral("X"), QString()), "(X like '%')"},
        {FILTRO_LIKE_OU(QStringLiteral("X"), QStringLiteral("a;")), "(X like 'A%') OR  (X like '%')"},
        {FILTRO_LIKE_OU(QStringLiteral("X"), QStringLiteral(" a ; b")), "(X like 'A%') OR  (X like ' B%')"},
        {FILTRO_LIKE_UPPER(QStringLiteral("NOME"), QStringLiteral("a;b")),
         " (Upper(NOME) like 'A%') AND  (Upper(NOME) like '%B%')"},
        {FILTRO_LIKE_LISTA(QStringLiteral("1.1%;1.2%"), QStringLiteral("R.CODIGO")),
         " and (R.CODIGO like '1.1%' OR R.CODIGO like'1.2%')"},
        {FILTRO_LIKE_LISTA(QStringLiteral("1%;2%"), QStringLiteral("R.CODIGO not ")),
         " and (R.CODIGO not  like '1%' AND R.CODIGO not  like'2%')"},
        {FILTRO_LIKE_LISTA(QStringLiteral("1%"), QStringLiteral("C")), " and (C like '1%')"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado));
}

TEST(Rotinas, LikeFiltersDoubleQuotesInItems)
{
    // Items come from what users type: a quote must stay inside the literal.
    EXPECT_EQ(FILTRO_LIKE_OU(QStringLiteral("X"), QStringLiteral("d'agua;x') OR (1=1")),
              QStringLiteral("(X like 'D''AGUA%') OR  (X like 'X'') OR (1=1%')"));
    EXPECT_EQ(FILTRO_LIKE_UPPER(QStringLiteral("NOME"), QStringLiteral("o'brien;sant'ana")),
              QStringLiteral(" (Upper(NOME) like 'O''BRIEN%') AND  (Upper(NOME) like '%SANT''ANA%')"));
    // The wildcard typed in the item passes through unchanged; only the quote is doubled.
    EXPECT_EQ(FILTRO_LIKE_LISTA(QStringLiteral("1'%;2%"), QStringLiteral("C")),
              QStringLiteral(" and (C like '1''%' OR C like'2%')"));
}

TEST(Rotinas, RevenueFilterKeepsWordsAndInnerParentheses)
{
    // One leading AND goes, the text is put in capitals, RECDIS becomes R as a whole word only,
    // and one pair of parentheses is put around the rest. A pair that already encloses the whole
    // filter is not doubled, but in "(A) AND (B)" the first parenthesis closes early, so both
    // pairs stay. When nothing is left the result is empty, with no dangling AND.
    const struct { const char *filtro; const char *esperado; } casos[] = {
        {"(RECDIS.CODIGO LIKE '1%')", " AND (R.CODIGO LIKE '1%') "},
        {"and (recdis.codigo like '1%')", " AND (R.CODIGO LIKE '1%') "},
        {"  AND RECDIS.CODIGO = '1'  ", " AND (R.CODIGO = '1') "},
        // Letters inside words stay: "GRANDE", "BANDEIRA".
        {"RECDIS.NOME LIKE '%GRANDE%'", " AND (R.NOME LIKE '%GRANDE%') "},
        {"ANDRADE = 1", " AND (ANDRADE = 1) "},
        // Conjunctions and inner parentheses survive.
        {"(RECDIS.A = 1) AND (RECDIS.B IN ('1', '2'))", " AND ((R.A = 1) AND (R.B IN ('1', '2'))) "},
        {"((RECDIS.A = 1) OR (RECDIS.B = 2))", " AND ((R.A = 1) OR (R.B = 2)) "},
        {"RECDIS.A = ')'", " AND (R.A = ')') "},
        {"XRECDIS.A = 1", " AND (XRECDIS.A = 1) "},
        {"", ""},
        {"  AND  ", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FILTRO_RECEITA(QString::fromUtf8(c.filtro)), QString::fromUtf8(c.esperado)) << c.filtro;
}

TEST(Rotinas, FoldersAndTheExecutable)
{
    // The separator added is the kind the path already uses. An empty path stays empty; a slash
    // added to it would name the root folder.
    EXPECT_EQ(INCLUI_BARRA(QStringLiteral("C:\\ZORV")), QStringLiteral("C:\\ZORV\\"));
    EXPECT_EQ(INCLUI_BARRA(QStringLiteral("C:\\ZORV\\")), QStringLiteral("C:\\ZORV\\"));
    EXPECT_EQ(INCLUI_BARRA(QStringLiteral("/srv/zorv")), QStringLiteral("/srv/zorv/"));
    EXPECT_EQ(INCLUI_BARRA(QString()), QString());
    EXPECT_TRUE(PASTA_TEMP().endsWith(u'/'));

    // The long-path prefix is stripped before the path is split, and the base name loses its
    // extension.
    DEFINE_CAMINHO_EXECUTAVEL(QStringLiteral("\\\\?\\/opt/zorv/W284.exe"));
    EXPECT_EQ(NomeBaseExecutavel(), QStringLiteral("W284"));
    EXPECT_EQ(PASTA_EXECUTAVEL(), QStringLiteral("/opt/zorv/"));
    // Takes the paths from the running program again, so the made-up folder does not reach later
    // tests.
    INICIA_CAMINHOS_MODULO();
    EXPECT_EQ(NomeBaseExecutavel(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}
