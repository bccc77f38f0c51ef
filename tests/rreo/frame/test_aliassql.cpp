// Alias rewriting of the lines' SQL fragments: only qualifiers that name a
// table change; literals (accounts typed by users), quoted names, comments and
// longer names keep their text.

#include "rreo/frame/AliasSql.h"

#include <gtest/gtest.h>

using rreo::TrocaAliasSql;

TEST(AliasSql, RewritesOnlyQualifiersOutsideLiterals)
{
    struct Caso {
        const char *entrada;
        const char *esperado;
    };
    const Caso casos[] = {
        {" AND (R.CODRE LIKE '13%') ", " AND (B.CODRE LIKE '13%') "},
        // The accounts of a link list are literals: "01.R.2" stays as typed.
        {" AND ( ((R.VINGRUPO||R.VINCODIGO)   like '01.R.2%') OR  ((R.VINGRUPO||R.VINCODIGO)   like 'R.%'))",
         " AND ( ((B.VINGRUPO||B.VINCODIGO)   like '01.R.2%') OR  ((B.VINGRUPO||B.VINCODIGO)   like 'R.%'))"},
        {"r.codre = 'it''s R.X'", "B.codre = 'it''s R.X'"},          // any case; a doubled quote stays inside
        {"\"R.\".X = R.X", "\"R.\".X = B.X"},                          // a quoted name is not the alias
        {"XR.CODRE = AR.Y AND R_.Z = 1", "XR.CODRE = AR.Y AND R_.Z = 1"}, // longer names
        {"R .CODRE", "R .CODRE"},                                       // not a qualifier
        {"/* R.CODRE */ R.CODRE -- R.CODRE\nR.CODRE", "/* R.CODRE */ B.CODRE -- R.CODRE\nB.CODRE"},
        {"'unterminated R.X", "'unterminated R.X"},
        {"", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TrocaAliasSql(QString::fromUtf8(c.entrada), QStringLiteral("R"), QStringLiteral("B")),
                  QString::fromUtf8(c.esperado))
            << c.entrada;
}

TEST(AliasSql, SwapsTwoAliasesInOnePass)
{
    EXPECT_EQ(TrocaAliasSql(QStringLiteral(" AND ((R.CODRE LIKE '13%') OR (T.CODRE LIKE 'T.1%')) AND (T.CODRE IS NULL)"),
                            {{QStringLiteral("R"), QStringLiteral("T")}, {QStringLiteral("T"), QStringLiteral("R")}}),
              QStringLiteral(" AND ((T.CODRE LIKE '13%') OR (R.CODRE LIKE 'T.1%')) AND (R.CODRE IS NULL)"));
}
