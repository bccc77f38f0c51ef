/*
 * Checks exact decimal arithmetic and the conversion of loose values to typed field values. Inputs
 * are mostly written as text, so no binary floating point enters the sums. Results are compared as
 * text where the number of decimals matters, and bad input must be refused.
 */
#include "platform/data/Bcd.h"
#include "platform/data/DataSet.h"

#include <gtest/gtest.h>

TEST(Bcd, ParsesFormatsAndRoundsExactly)
{
    struct Case { const char *in; const char *out; };
    for (const Case &c : {Case{"4.35", "4.35"}, Case{"-0.05", "-0.05"}, Case{"98765432109876.54", "98765432109876.54"},
                          Case{"1,5", "1.5"}, Case{"+12", "12"}})
        EXPECT_EQ(Bcd::fromString(QString::fromLatin1(c.in)).toString(), QString::fromLatin1(c.out)) << c.in;
    // Halves round away from zero on both sides: 1.005 gives 1.01 and -1.005 gives -1.01.
    EXPECT_EQ(Bcd::fromString("1.005").rescaled(2).toString(), "1.01");
    EXPECT_EQ(Bcd::fromString("-1.005").rescaled(2).toString(), "-1.01");
    EXPECT_EQ((Bcd::fromString("0.1") + Bcd::fromString("0.2")).toString(), "0.3");
    // The product keeps two decimals, as many as the longer operand, so 5.125 becomes 5.13.
    EXPECT_EQ((Bcd::fromString("10.25") * Bcd::fromString("0.5")).toString(), "5.13");
    // A large amount and a value with many decimals: the decimals that cannot
    // be held next to the amount are rounded away, down to the amount's own.
    EXPECT_EQ((Bcd::fromString("98765432109.87") + Bcd::fromString("12.3456789012345")).toString(), "98765432122.2156789");
    EXPECT_EQ((Bcd::fromString("98765432109.87") - Bcd::fromString("0.000000000000000005")).toString(), "98765432109.8700000");
    // Both sides have the same scale, so no decimals can be dropped to make room and the sum must
    // throw, not wrap.
    EXPECT_THROW(Bcd(INT64_MAX, 2) + Bcd(1, 2), std::overflow_error);
    EXPECT_TRUE(Bcd::fromString("1.50") == Bcd::fromString("1.5"));
    EXPECT_TRUE(Bcd::fromString("-2") < Bcd::fromString("1.99"));
    Bcd b;
    EXPECT_FALSE(Bcd::tryParse("1.2.3", &b));
    EXPECT_FALSE(Bcd::tryParse("abc", &b));
    EXPECT_FALSE(Bcd::tryParse("", &b));
}

TEST(FieldValues, CanonicalConversionAndErrors)
{
    EXPECT_EQ(canonicalValue(ftFMTBcd, QVariant("12.30")).value<Bcd>().toString(), "12.30");
    EXPECT_EQ(canonicalValue(ftInteger, QVariant("42")).toInt(), 42);
    EXPECT_EQ(canonicalValue(ftDate, QVariant("31/12/2014")).toDate(), QDate(2014, 12, 31));
    EXPECT_TRUE(canonicalValue(ftString, QVariant()).isNull());
    EXPECT_THROW(canonicalValue(ftInteger, QVariant("x1")), EDatabaseError);
    TParams ps;
    ps.CreateParam(ftUnknown, "ANO", ptInput);
    // A parameter of unknown type takes its type from the value, here an int, and names match in
    // any case.
    ps.ParamByName("ano").SetValue(2014);
    EXPECT_EQ(ps.ParamByName("ANO").DataType, ftInteger);
    try {
        ps.ParamByName("MES");
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "Parameter 'MES' not found");
    }
}
