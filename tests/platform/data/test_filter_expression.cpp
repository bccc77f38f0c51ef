// Filter expressions against hostile input: numbers at the ends of the 64-bit
// range, LIKE patterns that used to backtrack exponentially, and nesting or
// chains deep enough to exhaust the stack.

#include "platform/data/ClientDataSet.h"

#include "support/TempoProcessador.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();

class Filter : public ::testing::Test {
protected:
    Filter()
    {
        defs.Add("S", ftString, 200);
        defs.Add("L", ftLargeint);
        defs.Add("I", ftInteger);
    }
    bool test(const QString &filter, const QVariantList &row) const { return TFilterExpression(filter, defs).matches(row); }
    // The filter error's text, or "" when the filter was accepted and ran.
    QString error(const QString &filter, const QVariantList &row) const
    {
        try {
            test(filter, row);
            return QString();
        } catch (const EDatabaseError &e) {
            return e.message();
        }
    }
    TFieldDefs defs;
};

TEST_F(Filter, ArithmeticLeavingTheRangeIsTheFilterError)
{
    const QVariantList row{QStringLiteral("abcdef"), kMin64, std::numeric_limits<int>::min()};
    for (const char *f : {"-L > 0", "L - 1 < 0", "0 - L > 0", "L * -1 > 0", "-(0 - 9223372036854775807 - 1) > 0",
                          "9223372036854775807 + 1 > 0", "L + L < 0"}) {
        SCOPED_TRACE(f);
        const QString e = error(QString::fromLatin1(f), row);
        EXPECT_TRUE(e.startsWith(QString::fromUtf8("Expressão de filtro \""))) << e.toStdString();
        EXPECT_TRUE(e.contains(QString::fromLatin1(f))) << e.toStdString();
    }
    // At the edge itself the values still work.
    EXPECT_TRUE(test("L = 0 - 9223372036854775807 - 1", row));
    EXPECT_TRUE(test("-I = 2147483648", row));
    EXPECT_TRUE(test("L + 1 < 0", row));
}

TEST_F(Filter, SubstringTakesAnyStartAndLength)
{
    const QVariantList row{QStringLiteral("abcdef"), kMin64, std::numeric_limits<int>::min()};
    struct Case { const char *filter; bool expected; };
    const Case cases[] = {
        {"SUBSTRING(S, 3, 2) = 'cd'", true},
        {"SUBSTRING(S, I, 2) = 'ab'", true},                 // a start before the text counts from its first character
        {"SUBSTRING(S, L) = 'abcdef'", true},
        {"SUBSTRING(S, -2147483648, 2) = 'ab'", true},
        {"SUBSTRING(S, 3, 9223372036854775807) = 'cdef'", true},
        {"SUBSTRING(S, 9223372036854775807) = ''", true},
        {"SUBSTRING(S, 4294967298, 1) = ''", true},            // used to wrap round to the 2nd character
        {"SUBSTRING(S, 2, -1) = ''", true},
        {"SUBSTRING(S, 2, L) = ''", true},
        {"SUBSTRING(S, 2.9, 1.5) = 'b'", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(test(QString::fromLatin1(c.filter), row), c.expected) << c.filter;
}

TEST_F(Filter, LikeMatchesWithoutBacktrackingBlowUp)
{
    struct Case { const char *text, *pattern; bool expected; };
    const Case cases[] = {
        {"abc", "a%c", true},       {"abc", "%", true},          {"", "%", true},           {"", "_", false},
        {"", "", true},             {"a", "", false},            {"abc", "a_c", true},      {"abcbc", "%bc", true},
        {"abcbd", "a%bc", false},   {"aXbXc", "%X%X%", true},    {"mississippi", "m%iss%ppi", true},
        {"ab", "a%%b", true},       {"a", "a%_", false},         {"ab", "a%_", true},       {"abc", "%b", false},
        {"abab", "%ab", true},      {"aaa", "a%a%a", true},      {"aa", "a%a%a", false},    {"ABC", "abc", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(test(QStringLiteral("S LIKE '%1'").arg(QString::fromLatin1(c.pattern)), {QString::fromLatin1(c.text)}),
                  c.expected)
            << c.text << " LIKE " << c.pattern;

    // Once 55 s per row: now bounded by text length times pattern length.
    const long long inicio = testsupport::msProcessadorDaThread();
    const QVariantList row{QString(200, QLatin1Char('a'))};
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(test("S LIKE '%a%a%a%a%a%a%a%a%a%a%b'", row));
    EXPECT_LT(testsupport::msProcessadorDaThread() - inicio, 2000);
}

TEST_F(Filter, NestingIsBoundedWithAClearError)
{
    const QVariantList row{QStringLiteral("x"), qint64(1), 1};
    auto nested = [](int n, const QString &open, const QString &inner, const QString &close) {
        return open.repeated(n) + inner + close.repeated(n);
    };
    // Deep enough to have crashed the parser, or close to it.
    const QString deep[] = {
        nested(6000, "(", "I = 1", ")"),
        QStringLiteral("NOT ").repeated(100000) + QStringLiteral("I = 1"),
        QStringLiteral("- ").repeated(100000) + QStringLiteral("I = 1"),
        nested(6000, "UPPER(", "S", ")") + QStringLiteral(" = 'X'"),
        nested(101, "(", "I = 1", ")"),
    };
    for (const QString &f : deep) {
        const QString e = error(f, row);
        EXPECT_TRUE(e.startsWith(QString::fromUtf8("Expressão de filtro inválida"))) << e.left(300).toStdString();
        EXPECT_TRUE(e.contains(QString::fromUtf8("aninhada em mais de 100 níveis"))) << e.left(300).toStdString();
        EXPECT_LT(e.size(), 500); // the filter is quoted cut short
    }
    // The filter is quoted as written, even when it holds what looks like a place of an argument.
    const QString e = error(QStringLiteral("S = '%1 %2' AND"), row);
    EXPECT_TRUE(e.contains(QStringLiteral("\"S = '%1 %2' AND\""))) << e.toStdString();

    // Within the bound, and long flat chains, still work.
    EXPECT_TRUE(test(nested(99, "(", "I = 1", ")"), row));
    EXPECT_TRUE(test(QStringLiteral("NOT ").repeated(98) + QStringLiteral("I = 1"), row));
    EXPECT_FALSE(test(QStringLiteral("NOT ").repeated(99) + QStringLiteral("I = 1"), row));
    EXPECT_TRUE(test(QStringLiteral("I = 2 OR ").repeated(100000) + QStringLiteral("I = 1"), row));
    EXPECT_FALSE(test(QStringLiteral("I = 1 AND ").repeated(100000) + QStringLiteral("I = 2"), row));
    EXPECT_TRUE(test(QStringLiteral("I = 1 AND I < 2 OR ").repeated(1000) + QStringLiteral("I = 3"), row));
    EXPECT_TRUE(test(QStringLiteral("I + ").repeated(100000) + QStringLiteral("0 = 100000"), row));
    EXPECT_TRUE(test(QStringLiteral("I * ").repeated(100000) + QStringLiteral("1 - 1 = 0"), row));
}

} // namespace
