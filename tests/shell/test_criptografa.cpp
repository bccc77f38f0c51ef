/*
 * Checks the text cipher TEvCriptografa: a text is reversed and combined by XOR with a mask made
 * from the key and the position, and is kept either raw or as two hexadecimal digits per
 * character. Results worked by hand fix the format, and round trips then cover accents, high bytes
 * and random texts. The rest covers the properties that hold the forms of one text, a chained form
 * with a start byte of its own, and the key read from the configuration.
 */
#include "platform/text/Convert.h"
#include "shell/Criptografa.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds a string from character codes, for values that are awkward to type in a literal, such as
// 0x00 or 0x80.
QString bytes(std::initializer_list<int> codes)
{
    QString s;
    for (int c : codes)
        s += QChar(char16_t(c));
    return s;
}
} // namespace

TEST(Criptografa, RawAndHexFormsOfKnownTexts)
{
    // Worked by hand: out[i] = reversed[i] XOR ((Key[(i mod k)+1] + i) mod 256).
    const struct { const char *key; QString text; QString bin; const char *hex; } casos[] = {
        {"#$%&", QStringLiteral("AB"), QStringLiteral("gf"), "6766"},
        {"K", QStringLiteral("abc"), QStringLiteral("///"), "2F2F2F"}, // one key character, mask grows
        {"\xFF", QStringLiteral("Z"), QStringLiteral("Z"), "5A"},         // (255 + 1) mod 256 = 0
        {"#$%&", QString(), QString(), ""},
        {"K", QStringLiteral("ç"), bytes({0xE7 ^ 0x4C}), "AB"},
    };
    // With i counted from 1, "AB" under "#$%&" goes like this: B (0x42) meets $ (0x24) + 1 = 0x25
    // and gives 0x67, g; A (0x41) meets % (0x25) + 2 = 0x27 and gives 0x66, f. The key's second
    // character is therefore the first one used.
    for (const auto &c : casos) {
        TEvCriptografa cr(QString::fromLatin1(c.key));
        EXPECT_EQ(cr.TextToCriptoBin(c.text), c.bin) << c.key;
        EXPECT_EQ(cr.TextToCriptoHex(c.text), QString::fromLatin1(c.hex)) << c.key;
        EXPECT_EQ(cr.CriptoBinToText(c.bin), c.text);
        EXPECT_EQ(cr.CriptoHexToText(QString::fromLatin1(c.hex)), c.text);
    }
}

TEST(Criptografa, HexReadingOfOddAndForeignDigits)
{
    TEvCriptografa cr(QStringLiteral("K"));
    EXPECT_EQ(cr.CriptoHexToText(QStringLiteral("2f2f2f")), QStringLiteral("abc")); // either case
    EXPECT_EQ(cr.CriptoHexToText(QStringLiteral("2F2F2F7")), QStringLiteral("abc")); // odd digit ignored
    // "G1": 16 x (0 - 1) + 1 = -15, i.e. 241.
    EXPECT_EQ(cr.CriptoHexToText(QStringLiteral("G1")), cr.CriptoBinToText(bytes({241})));
}

TEST(Criptografa, RoundTripsOfAccentsHighBytesAndWideCharacters)
{
    TEvCriptografa cr(QStringLiteral("#$%&"));
    const QString textos[] = {
        QStringLiteral("Ação São João"), QStringLiteral("ÇÃÕÉÍÓÚ àèìòù"), bytes({0x80, 0x9F, 0xA0, 0xFF, 0x00, 0x27}),
        QStringLiteral("SNSNSNSNSNSNSNSNSNSSNN"), QStringLiteral("€ “x” –"),
    };
    for (const QString &t : textos) {
        EXPECT_EQ(cr.CriptoBinToText(cr.TextToCriptoBin(t)), t);
        // The hexadecimal form has room for one byte per character, so only texts with codes below
        // 256 are expected back from it; the raw form must return the others too.
        const bool cabeEmByte = std::all_of(t.begin(), t.end(), [](QChar ch) { return ch.unicode() < 256; });
        if (cabeEmByte) {
            EXPECT_EQ(cr.CriptoHexToText(cr.TextToCriptoHex(t)), t);
        }
    }
    // The hex form keeps only the low byte: "€" (U+20AC) does not come back.
    EXPECT_NE(cr.CriptoHexToText(cr.TextToCriptoHex(QStringLiteral("€"))), QStringLiteral("€"));

    // A fixed seed gives the same texts and keys on each run, so a failure can be repeated.
    QRandomGenerator gen(2024);
    for (int n = 0; n < 200; ++n) {
        QString t;
        // From 0 to 39 characters, the empty text included.
        const int len = int(gen.bounded(40));
        for (int i = 0; i < len; ++i)
            t += QChar(char16_t(gen.bounded(1, 256)));
        // One to five copies of a single printable character, from ! to ~.
        const QString chave = QString(int(gen.bounded(1, 6)), QChar(char16_t(gen.bounded(33, 127))));
        TEvCriptografa c2(chave);
        ASSERT_EQ(c2.CriptoBinToText(c2.TextToCriptoBin(t)), t);
        ASSERT_EQ(c2.CriptoHexToText(c2.TextToCriptoHex(t)), t);
    }
}

TEST(Criptografa, PropertiesFollowEachOtherAndTheKeyEmptiesThem)
{
    TEvCriptografa cr(QStringLiteral("#$%&"));
    cr.setText(QStringLiteral("AB"));
    EXPECT_EQ(cr.CriptoBin(), QStringLiteral("gf"));
    EXPECT_EQ(cr.CriptoHex(), QStringLiteral("6766"));

    // Setting any one of the three forms recomputes the other two, and the steps here enter by
    // each form in turn.
    cr.setCriptoHex(QStringLiteral("2F2F"));
    EXPECT_EQ(cr.Text(), cr.CriptoHexToText(QStringLiteral("2F2F")));
    EXPECT_EQ(cr.CriptoBin(), cr.TextToCriptoBin(cr.Text()));

    cr.setCriptoBin(QStringLiteral("gf"));
    EXPECT_EQ(cr.Text(), QStringLiteral("AB"));
    EXPECT_EQ(cr.CriptoHex(), QStringLiteral("6766"));

    // The stored forms belong to the old key, so a new key clears all three and does not convert
    // them.
    cr.setKey(QStringLiteral("K"));
    EXPECT_TRUE(cr.Text().isEmpty());
    EXPECT_TRUE(cr.CriptoBin().isEmpty());
    EXPECT_TRUE(cr.CriptoHex().isEmpty());
    // Under another key the same raw form reads as another text.
    EXPECT_NE(cr.CriptoBinToText(QStringLiteral("gf")), QStringLiteral("AB"));
    EXPECT_NE(cr.TextToCriptoBin(QStringLiteral("AB")), QStringLiteral("gf"));

    // The braces matter: with QString() this line would declare a function. An empty key is
    // accepted by the constructor and refused only when a text is encoded.
    TEvCriptografa vazia(QString{});
    EXPECT_THROW(vazia.TextToCriptoBin(QStringLiteral("x")), std::invalid_argument);
}

TEST(Criptografa, ChainedFormRoundTripsAndRejectsABareStart)
{
    TEvCriptografa cr(QStringLiteral("#$%&"));
    for (const QString &t : {QStringLiteral("usuario"), QStringLiteral("Ação 123"), QStringLiteral(" x ")}) {
        const QString h = cr.TextToCripto128(t);
        // One start byte goes before the text, two digits per byte: "usuario" has 7 characters and
        // gives 16 digits.
        EXPECT_EQ(h.size(), 2 * (t.size() + 1));
        EXPECT_EQ(cr.Cripto128ToText(h), t);
    }
    // A text of blanks alone gives nothing, although " x " above keeps its outer blanks.
    EXPECT_TRUE(cr.TextToCripto128(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(cr.Cripto128ToText(QString()).isEmpty());
    // 7F is a start byte with no text after it.
    EXPECT_THROW(cr.Cripto128ToText(QStringLiteral("7F")), w284::text::ConversionError);
    // Digits that are not hexadecimal are an error in this form, while CriptoHexToText computes a
    // value from them.
    EXPECT_THROW(cr.Cripto128ToText(QStringLiteral("7FZZ")), w284::text::ConversionError);
    EXPECT_TRUE(TEvCriptografa(QStringLiteral("  ")).TextToCripto128(QStringLiteral("x")).isEmpty());
}

TEST(Criptografa, DefaultKeyComesFromTheConfiguration)
{
    QTemporaryDir dir;
    const QByteArray antigo = qgetenv("W284_CONFIG_DIR");
    // Kept apart from the value, since an unset variable and an empty one read the same.
    const bool tinha = qEnvironmentVariableIsSet("W284_CONFIG_DIR");
    qputenv("W284_CONFIG_DIR", dir.path().toLocal8Bit());

    // The folder has no ZORV.INI yet, so this is the built-in key; only its shape is checked.
    const QString padrao = TEvCriptografa().Key();
    EXPECT_EQ(padrao.size(), 4);
    // Both tests are needed, because Unicode counts characters such as $ and + as symbols and not
    // as punctuation.
    EXPECT_TRUE(std::all_of(padrao.begin(), padrao.end(), [](QChar c) { return c.isPunct() || c.isSymbol(); }));

    QFile f(dir.filePath(QStringLiteral("ZORV.INI")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[W284]\r\nCHAVE_CRIPTO=K\r\n");
    // Closing writes out the buffered text before the next object reads the file. That object
    // picks up the new key, so the configuration is read again and not remembered from the first
    // one.
    f.close();
    EXPECT_EQ(TEvCriptografa().Key(), QStringLiteral("K"));

    if (tinha)
        qputenv("W284_CONFIG_DIR", antigo);
    else
        qunsetenv("W284_CONFIG_DIR");
}
