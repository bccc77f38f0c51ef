// Formula strings of total lines: both evaluators, their differences and the
// dataset passes.

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/Formulas.h"

#include <gtest/gtest.h>

#include <map>

using namespace rreo;

namespace {

// Rows of a small table: key -> values; several rows may share a key.
using Rows = std::multimap<qint64, FormulaValues>;

RowSumLookup sumOf(const Rows &rows, int columns)
{
    return [&rows, columns](qint64 first, qint64 last) {
        FormulaValues s(size_t(columns), 0.0);
        for (const auto &[k, v] : rows)
            if (k >= first && k <= last)
                for (int c = 0; c < columns; ++c)
                    s[size_t(c)] += v[size_t(c)];
        return s;
    };
}

TableLineLookup firstOf(const Rows &rows)
{
    return [&rows](qint64 key) -> std::optional<FormulaValues> {
        auto it = rows.lower_bound(key);
        if (it == rows.end() || it->first != key)
            return std::nullopt;
        return it->second;
    };
}

const Rows kRows = {
    {1, {100, 1, 0}},  {2, {2, 2, 2}},    {3, {3, 3, 3}},    {4, {10, 4, 1}},  {5, {20, 5, 2}},
    {6, {30, 6, 3}},   {7, {5, 7, 4}},    {9, {9, 9, 9}},    {10, {50, 40, 30}}, {12, {1, 2, 3}},
    {12, {10, 20, 30}}, {14, {1, 1, 1}},  {15, {2, 2, 2}},   {21, {8, 8, 8}},  {20, {0, 4, 5}},
    {30, {40, 1, 0}},  {22, {0, 4, 0}},
};

struct RowCase {
    const char *formula;
    FormulaValues expected;
};

} // namespace

TEST(FormulaRowEvaluator, CasesOverRows)
{
    const RowCase cases[] = {
        {"4+5+6+7-", {55, 8, 2}},
        {"SOMA(14:21)", {11, 15, 16}},        // rows 14, 15, 20, 21 (the others absent)
        {"SOMA(3:1)", {0, 0, 0}},
        {"SOMA(1:3)-9", {105, 6, 5}},        // the rest of the formula is dropped
        {"SOMA( 1 : 2 )", {102, 3, 2}},
        {"1+30", {100, 1, 0}},               // trailing row without operator ignored
        {"1+30-", {60, 0, 0}},
        {"4*", {0, 0, 0}},
        {"4/", {0, 0, 0}},
        {"4+5*", {200, 20, 2}},
        {"10+20/", {0, 0, 0}},               // row 20's first column 0: everything 0
        {"10+22/", {0, 0, 0}},
        {"10+4/", {5, 10, 30}},
        {"10+30/", {1.25, 40, 0}},           // first column not 0: a column whose own divisor is 0 gives 0
        {"12+", {11, 22, 33}},               // both rows with key 12 summed
        {"5+99*", {0, 0, 0}},                // missing row counts as 0
        {"5+99+", {20, 5, 2}},
        {"", {0, 0, 0}},
        {"7", {0, 0, 0}},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.formula);
        const auto terms = parseRowFormula(QString::fromUtf8(c.formula));
        EXPECT_EQ(evaluateRowFormula(terms, 3, sumOf(kRows, 3)), c.expected);
    }
}

TEST(FormulaRowEvaluator, RefusesUnreadableFormulas)
{
    for (const char *bad : {"1+A+", "+1+", "1++2+", "1 +2+", "SOMA(a:3)", "SOMA(1;3)", "1+2+x", "1.5+"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseRowFormula(QString::fromUtf8(bad)), EFormulaError);
    }
    try {
        parseRowFormula(QStringLiteral("12A+"));
        FAIL();
    } catch (const EFormulaError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12A' não é um valor inteiro válido"));
    }
}

TEST(FormulaTableEvaluator, CasesOverLines)
{
    const RowCase cases[] = {
        {"4+5+6+7-", {55, 8, 2}},
        {"10+20/", {0, 10, 6}},   // each column tests its own divisor
        {"12+", {1, 2, 3}},       // first line with the key only
        {"5+99*", {20, 5, 2}},    // missing line: operator skipped
        {"4*", {0, 0, 0}},
        {"4+5*", {200, 20, 2}},
        {"1+30", {100, 1, 0}},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.formula);
        const auto terms = parseTableFormula(QString::fromUtf8(c.formula));
        EXPECT_EQ(evaluateTableFormula(terms, 3, firstOf(kRows)), c.expected);
    }
    // A column limited to "+" and "-" keeps its value on "*" and "/".
    const auto terms = parseTableFormula(QStringLiteral("4+5*2/"));
    EXPECT_EQ(evaluateTableFormula(terms, 3, firstOf(kRows), {false, false, true}),
              (FormulaValues{100, 10, 1}));
    EXPECT_THROW(parseTableFormula(QStringLiteral("SOMA(1:3)")), EFormulaError);
    EXPECT_THROW(parseTableFormula(QStringLiteral("+4+")), EFormulaError);
}

// --- over datasets ----------------------------------------------------------

namespace {

void makeTwelveMonthTable(TClientDataSet &t)
{
    t.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    for (int m = 1; m <= 12; ++m)
        t.FieldDefs().Add(QStringLiteral("VALOR%1").arg(m), ftFloat);
    t.FieldDefs().Add(QStringLiteral("PREV_ATUAL"), ftFloat);
    t.CreateDataSet();
}

void addRow(TClientDataSet &t, int seq, double v1, double prev = 0)
{
    t.Append();
    t.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(seq);
    for (int m = 1; m <= 12; ++m)
        t.FieldByName(QStringLiteral("VALOR%1").arg(m))->SetAsFloat(v1 * m);
    t.FieldByName(QStringLiteral("PREV_ATUAL"))->SetAsFloat(prev);
    t.Post();
}

double valueOf(TClientDataSet &t, int seq, const QString &field)
{
    EXPECT_TRUE(t.Locate(QStringLiteral("SEQ"), {seq}));
    return t.FieldByName(field)->AsFloat();
}

} // namespace

TEST(FormulaRowEvaluator, WritesRoundedResultIntoTargetRow)
{
    TClientDataSet t;
    makeTwelveMonthTable(t);
    addRow(t, 1, 2, 2);
    addRow(t, 2, 3, 3);
    addRow(t, 3, 0, 0);
    addRow(t, 3, 1, 5);    // duplicate key: summed
    addRow(t, 9, 77, 77);  // target of "1+2/"
    addRow(t, 10, 55, 55); // target of SOMA(3:1)

    Totalizar_Conta_Anx3(QStringLiteral("SEQ"), 9, QStringLiteral("1+2/"), t);
    EXPECT_DOUBLE_EQ(valueOf(t, 9, QStringLiteral("VALOR1")), 0.67); // 2/3
    EXPECT_DOUBLE_EQ(valueOf(t, 9, QStringLiteral("VALOR12")), 0.67);
    EXPECT_DOUBLE_EQ(valueOf(t, 9, QStringLiteral("PREV_ATUAL")), 0.67);

    // A total refers to a total written before it (live operands).
    Totalizar_Conta_Anx3(QStringLiteral("SEQ"), 10, QStringLiteral("9+3+"), t);
    EXPECT_DOUBLE_EQ(valueOf(t, 10, QStringLiteral("VALOR2")), 0.67 + 2);
    EXPECT_DOUBLE_EQ(valueOf(t, 10, QStringLiteral("PREV_ATUAL")), 5.67);

    Totalizar_Conta_Anx3(QStringLiteral("SEQ"), 10, QStringLiteral("SOMA(3:1)"), t);
    EXPECT_DOUBLE_EQ(valueOf(t, 10, QStringLiteral("VALOR5")), 0.0); // still written

    // No target row: nothing written anywhere.
    Totalizar_Conta_Anx3(QStringLiteral("SEQ"), 99, QStringLiteral("1+2+"), t);
    EXPECT_EQ(t.RecordCount(), 6);
    EXPECT_DOUBLE_EQ(valueOf(t, 1, QStringLiteral("VALOR1")), 2.0);
}

namespace {

void makePrintTable(TClientDataSet &t)
{
    t.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("TPEM"), ftString, 2);
    t.FieldDefs().Add(QStringLiteral("CALCULO"), ftString, 80);
    for (int m = 1; m <= 24; ++m)
        t.FieldDefs().Add(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')), ftCurrency);
    t.FieldDefs().Add(QStringLiteral("PREV_ATUAL"), ftCurrency);
    t.CreateDataSet();
}

void addLine(TClientDataSet &t, int seq, const QString &tpem, const QString &calculo, double v,
             double prev)
{
    t.Append();
    t.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(seq);
    t.FieldByName(QStringLiteral("TPEM"))->SetAsString(tpem);
    t.FieldByName(QStringLiteral("CALCULO"))->SetAsString(calculo);
    for (int m = 1; m <= 24; ++m)
        t.FieldByName(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')))->SetAsCurrency(m == 3 ? 0 : v);
    t.FieldByName(QStringLiteral("PREV_ATUAL"))->SetAsCurrency(prev);
    t.Post();
}

} // namespace

TEST(FormulaTablePasses, OperandsComeFromBeforeThePass)
{
    TClientDataSet t;
    makePrintTable(t);
    addLine(t, 1, "VA", "2+3+", 1, 1);     // pass 1: becomes 30
    addLine(t, 2, "VA", "", 10, 10);
    addLine(t, 3, "VA", "", 20, 20);
    addLine(t, 30, "VA", "3+", 5, 5);      // pass 1: becomes 20
    addLine(t, 45, "VA", "1+30-", 0, 0);   // pass 1: uses 1 and 30 as loaded: 1 - 5
    addLine(t, 50, "TI", "1+30-", 0, 0);   // pass 2: sees pass 1's results: 30 - 20
    addLine(t, 60, "TI", "2*", 7, 7);      // pass 2: PREV_ATUAL only by + and -

    calculaFormulasTabela(t);
    EXPECT_DOUBLE_EQ(valueOf(t, 1, QStringLiteral("VALOR01")), 30);
    EXPECT_DOUBLE_EQ(valueOf(t, 45, QStringLiteral("VALOR01")), -4);
    EXPECT_DOUBLE_EQ(valueOf(t, 45, QStringLiteral("PREV_ATUAL")), -4);
    EXPECT_DOUBLE_EQ(valueOf(t, 50, QStringLiteral("VALOR24")), 10);
    EXPECT_DOUBLE_EQ(valueOf(t, 60, QStringLiteral("VALOR01")), 0);
    EXPECT_DOUBLE_EQ(valueOf(t, 60, QStringLiteral("PREV_ATUAL")), 0);
}

TEST(FormulaTablePasses, DivisionColumnByColumnAndFourDecimals)
{
    TClientDataSet t;
    makePrintTable(t);
    addLine(t, 10, "VA", "", 2, 2);
    addLine(t, 20, "VA", "", 3, 0);         // VALOR03 is 0 in every line
    addLine(t, 21, "VA", "10+20/", 0, 0);
    addLine(t, 22, "VA", "10+20+10*", 0, 9); // pass 1 multiplies PREV_ATUAL too
    calculaFormulasTabela(t, FormulaPass::Lines);
    EXPECT_DOUBLE_EQ(valueOf(t, 21, QStringLiteral("VALOR01")), 0.6667);
    EXPECT_DOUBLE_EQ(valueOf(t, 21, QStringLiteral("VALOR03")), 0);
    EXPECT_DOUBLE_EQ(valueOf(t, 21, QStringLiteral("PREV_ATUAL")), 0); // divisor's PREV_ATUAL 0
    EXPECT_DOUBLE_EQ(valueOf(t, 22, QStringLiteral("VALOR01")), 10);
    EXPECT_DOUBLE_EQ(valueOf(t, 22, QStringLiteral("PREV_ATUAL")), 4);
}

TEST(FormulaTablePasses, UnreadableFormulaLeavesTableUntouched)
{
    TClientDataSet t;
    makePrintTable(t);
    addLine(t, 1, "VA", "2+", 1, 1);
    addLine(t, 2, "VA", "", 10, 10);
    addLine(t, 3, "VA", "2+X", 0, 0);
    try {
        calculaFormulasTabela(t, FormulaPass::Lines);
        FAIL() << "expected an error";
    } catch (const EFormulaError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Linha 3:"))) << e.message().toStdString();
    }
    EXPECT_DOUBLE_EQ(valueOf(t, 1, QStringLiteral("VALOR01")), 1); // not half-computed
}
