/*
 * Pins the text conversions the program depends on: code page bytes to and from QString, strict
 * parsing of numbers, decimal rounding, and masks for numbers and dates with Brazilian separators
 * and names. Most tests are tables of input and exact expected output. The rounding cases matter
 * to the mask cases too, since both expect halves to go away from zero and a negative value that
 * rounds to nothing to lose its sign.
 */
#include "platform/text/Codecs.h"
#include "platform/text/Convert.h"
#include "platform/text/DateFormat.h"
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>

using namespace w284::text;

TEST(Cp1252, EncodesTheWindowsPunctuationAndAccents)
{
    const QString text = QStringLiteral("Ação São João € “x” – ‰ Œ Ž");
    const QByteArray bytes = toCp1252(text);
    // Windows-1252 differs from Latin-1 in bytes 0x80 to 0x9F: here € is 0x80, the curly quotes
    // are 0x93 and 0x94, and the dash is 0x96.
    EXPECT_EQ(bytes, QByteArray("A\xE7\xE3o S\xE3o Jo\xE3o \x80 \x93x\x94 \x96 \x89 \x8C \x8E"));
    EXPECT_EQ(fromCp1252(bytes), text);
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Starts as true so the check below proves that a clean conversion clears the flag rather than
    // leaving it alone.
    bool lossy = true;
    EXPECT_EQ(toCp1252(fromCp1252(all), &lossy), all);
    EXPECT_FALSE(lossy);
    // Undefined positions keep their value, as Windows maps them.
    EXPECT_EQ(fromCp1252(QByteArray("\x81\x9D")), QString(QChar(0x81)) + QChar(0x9D));
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    bool lossy = false;
    // The emoji takes two UTF-16 units in a QString, yet must yield a single "?", so surrogate
    // pairs have to be consumed together.
    EXPECT_EQ(toCp1252(QStringLiteral("ā😀b"), &lossy), QByteArray("??b"));
    EXPECT_TRUE(lossy);
    EXPECT_FALSE(fitsCp1252(QStringLiteral("Ł")));
    EXPECT_TRUE(fitsCp1252(QStringLiteral("Çç€")));
}

TEST(Latin1, HasNoEuroOrCurlyQuotes)
{
    bool lossy = false;
    EXPECT_EQ(toLatin1(QStringLiteral("Ação €“"), &lossy), QByteArray("A\xE7\xE3o ??"));
    EXPECT_TRUE(lossy);
    // Byte 0x80 is the control character U+0080 in Latin-1, not the euro sign it stands for in
    // Windows-1252.
    EXPECT_EQ(fromLatin1(QByteArray("\xC7\x80")), QString(QChar(0xC7)) + QChar(0x80));
}

TEST(Convert, IntegersAreStrict)
{
    EXPECT_EQ(strToInt(QStringLiteral(" 2023 ")), 2023);
    EXPECT_EQ(strToInt(QStringLiteral("-5")), -5);
    EXPECT_EQ(strToInt(QStringLiteral("$1F")), 31);
    EXPECT_EQ(strToInt(QStringLiteral("0x10")), 16);
    // The integer range's ends, decimal and as 32-bit hexadecimal patterns.
    EXPECT_EQ(strToInt(QStringLiteral("-2147483648")), std::numeric_limits<int>::min());
    EXPECT_EQ(strToInt(QStringLiteral("-$80000000")), std::numeric_limits<int>::min());
    // Hexadecimal input is read as a 32-bit pattern, so eight F digits mean -1, and a leading
    // minus then negates that to 1. Negating $80000000 wraps back to the minimum.
    EXPECT_EQ(strToInt(QStringLiteral("$FFFFFFFF")), -1);
    EXPECT_EQ(strToInt(QStringLiteral("-$FFFFFFFF")), 1);
    for (const char *bad : {"", "abc", "12a", "1.5", "$", "99999999999"})
        EXPECT_THROW(strToInt(QString::fromLatin1(bad)), ConversionError) << bad;
    try {
        strToInt(QStringLiteral("X"));
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'X' não é um valor inteiro válido"));
    }
    EXPECT_EQ(strToIntDef(QStringLiteral("x"), 7), 7);
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("1234,56")), 1234.56);
    EXPECT_DOUBLE_EQ(strToFloat(QStringLiteral("1234.56")), 1234.56);
    // Either comma or point serves as the decimal separator, but grouped thousands are refused
    // rather than guessed at.
    EXPECT_THROW(strToFloat(QStringLiteral("1.234,56")), ConversionError);
    // Only a to z change; ç and ã stay lower case.
    EXPECT_EQ(upperAscii(QStringLiteral("Operação não permitida")), QStringLiteral("OPERAçãO NãO PERMITIDA"));
}

TEST(RoundToDecimals, RoundsTheDecimalValueOfTheDoubleHalfAwayFromZero)
{
    struct Case { double value; int decimals; const char *expected; };
    // Ties are judged on the exact binary value, not on the literal. 0.125 is stored exactly, so
    // it is a true half and gives 0.13, while 2.675 is stored slightly below and gives 2.67. Near
    // 1e14 doubles are 1/64 apart, so 99999999999999.99 is really ...99.984375 and gives .98. NaN
    // and infinity become zero with the requested decimals.
    const Case cases[] = {
        {2.0 / 3.0, 2, "0.67"},  {0.125, 2, "0.13"},     {2.675, 2, "2.67"},
        {1.005, 2, "1.00"},      {-0.125, 2, "-0.13"},   {-0.004, 2, "0.00"},
        {999.995, 2, "1000.00"}, {0.5, 0, "1"},           {-2.5, 0, "-3"},
        {1e20, 2, "100000000000000000000.00"},            {0.0, 3, "0.000"},
        {123456789012.345, 2, "123456789012.35"},         {1e-10, 4, "0.0000"},
        {0.1 + 0.2, 2, "0.30"},  {-0.0, 2, "0.00"},       {-1234567.89, 2, "-1234567.89"},
        {9999999999999.99, 2, "9999999999999.99"},        {10000000000000.01, 2, "10000000000000.01"},
        {99999999999999.99, 2, "99999999999999.98"},      {0.12345678, 8, "0.12345678"},
        {0.123456785, 8, "0.12345678"},                   {0.1234567895, 9, "0.123456789"},
        {std::nan(""), 2, "0.00"}, {-HUGE_VAL, 1, "0.0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(roundToDecimals(c.value, c.decimals).toPlainString(), QString::fromLatin1(c.expected))
            << c.value << " / " << c.decimals;
        // As a number: the text's nearest double, never -0.
        const double n = roundedToDecimals(c.value, c.decimals);
        EXPECT_EQ(n, QString::fromLatin1(c.expected).toDouble()) << c.value << " / " << c.decimals;
        // Needs its own check because -0.0 == 0.0 holds, so the comparison above would accept a
        // negative zero.
        EXPECT_FALSE(std::signbit(n) && n == 0) << c.value;
    }
}

TEST(FormatFloat, BrazilianMasksOfTheReports)
{
    struct Case { const char *mask; double value; const char *expected; };
    // "0" forces a digit and "#" drops it when it is not needed, hence ",5" for 0.5 under "#.##".
    // A negative section supplies its own sign, as the parentheses do for -12.3. An empty mask
    // gives the plain number without grouping.
    const Case cases[] = {
        {"#,0.00;-#,0.00", 1234567.891, "1.234.567,89"},
        {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
        {"#,0.00;-#,0.00", 0.0, "0,00"},
        {"#,0.00;-#,0.00", -0.001, "0,00"}, // never "-0,00"
        {"#,0.00;-#,0.00", 0.005, "0,01"},
        {"#,0;-#,0", 1234567.5, "1.234.568"},
        {"#,0;-#,0", -999.4, "-999"},
        {"###,##0.00", 1234.5, "1.234,50"},
        {"###,##0.00", -1234.5, "-1.234,50"}, // no negative section: sign added
        {"###,##0.00", 0.1, "0,10"},
        {"###,##0.00", 123.0, "123,00"},
        {"0.00", 1234.5, "1234,50"},
        {"#.##", 0.5, ",5"},
        {"#.##", 2.0, "2"},
        {"000", 7.0, "007"},
        {"#,##0.00;(#,##0.00);\"zero\"", -12.3, "(12,30)"},
        {"#,##0.00;(#,##0.00);\"zero\"", 0.0, "zero"},
        {"R$ #,##0.00", 1500.0, "R$ 1.500,00"},
        {"0.00%", 12.5, "12,50%"},
        {"", 1234.5, "1234,5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
    EXPECT_EQ(formatMoney(9876543.21), QStringLiteral("9.876.543,21"));
}

TEST(FloatToStr, FifteenSignificantDigitsWithComma)
{
    EXPECT_EQ(floatToStr(0.1), QStringLiteral("0,1"));
    EXPECT_EQ(floatToStr(-1234.5), QStringLiteral("-1234,5"));
    EXPECT_EQ(floatToStr(100.0), QStringLiteral("100"));
    // Twenty-one integer digits exceed the fifteen significant ones, so the result switches to
    // exponent form.
    EXPECT_EQ(floatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(floatToStr(1.0 / 3.0), QStringLiteral("0,333333333333333"));
}

TEST(FormatDateTime, BrazilianNamesAndFamilyMasks)
{
    const QDateTime t(QDate(2024, 5, 3), QTime(14, 5, 9, 7));
    struct Case { const char *mask; const char *expected; };
    // Text in single quotes is copied as it stands; unquoted, the "h" and "d" in it would be read
    // as hour and day. The length of a run picks the form: "d" gives 3, "dd" 03, "mmm" mai and
    // "mmmm" maio.
    const Case cases[] = {
        {"dd/mm/yyyy", "03/05/2024"},
        {"dd/mmm/yyyy  hh'h e 'nn'm'", "03/mai/2024  14h e 05m"},
        {"d/m/yy", "3/5/24"},
        {"mmmm", "maio"},
        {"hh:mm:ss", "14:05:09"},
        {"hhnn", "1405"},
        {"ddmmyyyy", "03052024"},
        {"dddd, d 'de' mmmm", "sexta-feira, 3 de maio"},
        {"ddddd", "03/05/2024"},
        {"hh:nn:ss.zzz", "14:05:09.007"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.mask), t), QString::fromUtf8(c.expected)) << c.mask;
    EXPECT_EQ(shortMonthName(3), QStringLiteral("mar"));
    EXPECT_EQ(longMonthName(3), QStringLiteral("março"));
    // Day 6 is Saturday, the same number QDate::dayOfWeek gives it.
    EXPECT_EQ(shortDayName(6), QStringLiteral("sáb"));
    // The quotes are part of the result, so callers must not add their own.
    EXPECT_EQ(sqlDate(QDate(2023, 2, 28)), QStringLiteral("'28.02.2023'"));
}
