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

// Answers a range request with one total per column over the rows whose key lies in first..last,
// both ends included. The returned function keeps a reference to rows, so the table must outlive
// it; the column count is copied.
RowSumLookup sumOf(const Rows &rows, int columns)
{
    return [&rows, columns](qint64 first, qint64 last) {
        // Starting from zeros makes an absent key or an inverted range such as 3:1 come back as a
        // full-width row of zeros. The row evaluator therefore cannot tell a missing row from an
        // empty one, and "5+99*" multiplies by 0.
        FormulaValues s(size_t(columns), 0.0);
        for (const auto &[k, v] : rows)
            if (k >= first && k <= last)
                for (int c = 0; c < columns; ++c)
                    s[size_t(c)] += v[size_t(c)];
        return s;
    };
}

// Looks up one key and, unlike sumOf, reports absence as nullopt, so the table evaluator can skip
// the operator instead of working with zeros. Of the rows sharing a key, the one inserted first is
// returned.
TableLineLookup firstOf(const Rows &rows)
{
    return [&rows](qint64 key) -> std::optional<FormulaValues> {
        auto it = rows.lower_bound(key);
        // lower_bound stops at the next larger key when the wanted one is absent: asking for 8
        // lands on 9. Without the key comparison that row would be taken for the answer.
        if (it == rows.end() || it->first != key)
            return std::nullopt;
        return it->second;
    };
}

// The cases depend on the peculiarities of this table: key 12 occurs twice, keys 8, 11, 13 and 99
// are absent, and rows 20, 22 and 30 have zeros in different columns to exercise division.
// Changing a row changes expected values in several tests.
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

// An operator follows its operand and the result starts at zero. "4+5+6+7-" is 10+20+30-5 = 55 in
// the first column, and "4+5*" is (0+10)*20 = 200, worked from left to right without precedence.
// "4*" stays 0 because the starting zero is multiplied.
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
        // Exact comparison of doubles works here because the expected values, 1.25 included, are
        // represented exactly in binary.
        EXPECT_EQ(evaluateRowFormula(terms, 3, sumOf(kRows, 3)), c.expected);
    }
}

// Blanks are accepted inside SOMA( ) but not between plain terms, so "1 +2+" is refused. "1.5+"
// fails because decimal keys are off unless the options turn them on.
TEST(FormulaRowEvaluator, RefusesUnreadableFormulas)
{
    for (const char *bad : {"1+A+", "+1+", "1++2+", "1 +2+", "SOMA(a:3)", "SOMA(1;3)", "1+2+x", "1.5+"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseRowFormula(QString::fromUtf8(bad)), EFormulaError);
    }
    // The text is caught rather than just expected to throw because the message matters: it quotes
    // the offending operand without its operator. FAIL covers the case where nothing is thrown.
    try {
        parseRowFormula(QStringLiteral("12A+"));
        FAIL();
    } catch (const EFormulaError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12A' não é um valor inteiro válido"));
    }
}

// Same formulas as the row evaluator where the two agree, plus those where they differ. "10+20/"
// gives 50/0 = 0, 40/4 = 10 and 30/5 = 6, while the row evaluator zeroes all three. "5+99*" keeps
// row 5 instead of becoming zero.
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
    // The flags go by column, true meaning limited. Columns one and two give 10*20/2 = 100 and
    // 4*5/2 = 10; the third skips both operators and keeps the 1 loaded by "4+".
    EXPECT_EQ(evaluateTableFormula(terms, 3, firstOf(kRows), {false, false, true}),
              (FormulaValues{100, 10, 1}));
    EXPECT_THROW(parseTableFormula(QStringLiteral("SOMA(1:3)")), EFormulaError);
    EXPECT_THROW(parseTableFormula(QStringLiteral("+4+")), EFormulaError);
}

// --- over datasets ----------------------------------------------------------

namespace {

// Month fields here are named without padding, VALOR1 to VALOR12, unlike the two-digit names of
// the print table below. The field definitions must be complete before CreateDataSet builds the
// table from them.
void makeTwelveMonthTable(TClientDataSet &t)
{
    t.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    for (int m = 1; m <= 12; ++m)
        t.FieldDefs().Add(QStringLiteral("VALOR%1").arg(m), ftFloat);
    t.FieldDefs().Add(QStringLiteral("PREV_ATUAL"), ftFloat);
    t.CreateDataSet();
}

// Month m receives v1*m, so the months differ and a mixed-up column shows in a sum, while the
// quotient of two rows is the same in every month.
void addRow(TClientDataSet &t, int seq, double v1, double prev = 0)
{
    t.Append();
    t.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(seq);
    for (int m = 1; m <= 12; ++m)
        t.FieldByName(QStringLiteral("VALOR%1").arg(m))->SetAsFloat(v1 * m);
    t.FieldByName(QStringLiteral("PREV_ATUAL"))->SetAsFloat(prev);
    t.Post();
}

// Moves the dataset's cursor to the row it reads. A failed Locate is recorded but does not stop
// the helper, so the value read after it means nothing.
double valueOf(TClientDataSet &t, int seq, const QString &field)
{
    EXPECT_TRUE(t.Locate(QStringLiteral("SEQ"), {seq}));
    return t.FieldByName(field)->AsFloat();
}

} // namespace

// The steps build on each other: row 9 is written first and then serves as an operand for row 10.
// The targets start with 77 and 55 so that a value left unwritten is noticed.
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
    // Row 9 contributes its stored, already rounded 0.67, and the two rows with key 3 contribute 0
    // and 1*2. PREV_ATUAL follows the same path: 0.67+0+5 = 5.67.
    EXPECT_DOUBLE_EQ(valueOf(t, 10, QStringLiteral("VALOR2")), 0.67 + 2);
    EXPECT_DOUBLE_EQ(valueOf(t, 10, QStringLiteral("PREV_ATUAL")), 5.67);

    Totalizar_Conta_Anx3(QStringLiteral("SEQ"), 10, QStringLiteral("SOMA(3:1)"), t);
    EXPECT_DOUBLE_EQ(valueOf(t, 10, QStringLiteral("VALOR5")), 0.0); // still written

    // No target row: nothing written anywhere.
    Totalizar_Conta_Anx3(QStringLiteral("SEQ"), 99, QStringLiteral("1+2+"), t);
    // Six rows were added above; the count shows that a missing target is not appended.
    EXPECT_EQ(t.RecordCount(), 6);
    EXPECT_DOUBLE_EQ(valueOf(t, 1, QStringLiteral("VALOR1")), 2.0);
}

namespace {

// CALCULO holds the formula of a line and TPEM decides which pass computes it. The value fields
// are numbered with two digits, VALOR01 to VALOR24, and the formula passes are tested against
// these names.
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
    // Every month gets the same value except the third, which is zero in every line, so any
    // division meets a zero divisor in VALOR03.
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

    // Without a pass argument both passes run, the "VA" lines before the "TI" ones.
    calculaFormulasTabela(t);
    EXPECT_DOUBLE_EQ(valueOf(t, 1, QStringLiteral("VALOR01")), 30);
    EXPECT_DOUBLE_EQ(valueOf(t, 45, QStringLiteral("VALOR01")), -4);
    EXPECT_DOUBLE_EQ(valueOf(t, 45, QStringLiteral("PREV_ATUAL")), -4);
    EXPECT_DOUBLE_EQ(valueOf(t, 50, QStringLiteral("VALOR24")), 10);
    // The 7 already stored in the line is not an operand: the result starts at zero, and 0*10
    // stays 0.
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

// --- the per-table variants --------------------------------------------------

TEST(FormulaVariants, OptionsOfTheOneParserAndEvaluator)
{
    // Without SOMA the text is refused instead of read as a range.
    FormulaOptions semSoma;
    semSoma.soma = false;
    EXPECT_THROW(parseRowFormula(QStringLiteral("SOMA(1:3)"), semSoma), EFormulaError);
    // Decimal keys only where the table's key has them.
    EXPECT_THROW(parseRowFormula(QStringLiteral("1.5+")), EFormulaError);
    FormulaOptions decimais;
    decimais.decimalKeys = true;
    // A term carries its operand in key, which keeps the decimals, and in first, the whole-number
    // start of its range.
    const auto terms = parseRowFormula(QStringLiteral("1.5+20-"), decimais);
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_DOUBLE_EQ(terms[0].key, 1.5);
    EXPECT_EQ(terms[1].first, 20);
    // Malformed, and past what a row number holds (2^63 and beyond).
    for (const char *bad : {"1..5+", ".5+", "1.+", "9223372036854775808.5+",
                            "666666666666666666666666666666666666666666663.5+"}) {
        SCOPED_TRACE(bad);
        // The first three lack a digit on one side of a point. The other two have a whole part
        // that does not fit in qint64, whose largest value is 9223372036854775807.
        EXPECT_THROW(parseRowFormula(QString::fromUtf8(bad), decimais), EFormulaError);
    }
    try {
        parseRowFormula(QStringLiteral("1+99999999999999999999.5-"), decimais);
        FAIL();
    } catch (const EFormulaError &e) {
        // With decimal keys the message says "valor válido" instead of "valor inteiro válido". It
        // quotes the second operand alone, not the whole formula.
        EXPECT_EQ(e.message(), QStringLiteral("'99999999999999999999.5' não é um valor válido"));
    }
    // A large key that still is a row number reads as one.
    const auto grande = parseRowFormula(QStringLiteral("1000000000000000000.5+"), decimais);
    ASSERT_EQ(grande.size(), 1u);
    // The whole part is what first holds. A double of this size cannot carry the .5, as
    // neighbouring values are 128 apart.
    EXPECT_EQ(grande[0].first, 1000000000000000000);
    // Division: per column against the first column deciding for the row.
    const auto div = parseRowFormula(QStringLiteral("10+20/"));
    EXPECT_EQ(evaluateRowFormula(div, 3, sumOf(kRows, 3), DivisionRule::FirstColumn), (FormulaValues{0, 0, 0}));
    // The same terms and rows give both results; the rule passed to the evaluator is the sole
    // difference. Row 20 is {0, 4, 5}, so the first rule zeroes the row and the second yields 40/4
    // and 30/5.
    EXPECT_EQ(evaluateRowFormula(div, 3, sumOf(kRows, 3), DivisionRule::EachColumn), (FormulaValues{0, 10, 6}));
    // Rounding: none, two decimals.
    EXPECT_EQ(roundFormulaResult({2.0 / 3, 1.005}, -1), (FormulaValues{2.0 / 3, 1.005}));
    // 0.125 is exact in binary and so a true tie: 0.13 shows that halves go up here, where
    // rounding to even would give 0.12. A count of -1 decimals, as above, leaves the values
    // untouched.
    EXPECT_EQ(roundFormulaResult({2.0 / 3, 0.125}, 2), (FormulaValues{0.67, 0.13}));
}

TEST(FormulaVariants, TargetLocatedByCompoundKey)
{
    // Operands by SEQ in every group; the target by GRUPO and SEQ.
    TClientDataSet t;
    t.FieldDefs().Add(QStringLiteral("GRUPO"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("SEQ"), ftInteger);
    t.FieldDefs().Add(QStringLiteral("V"), ftFloat);
    t.CreateDataSet();
    auto add = [&](int g, int s, double v) {
        t.Append();
        t.FieldByName(QStringLiteral("GRUPO"))->SetAsInteger(g);
        t.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(s);
        t.FieldByName(QStringLiteral("V"))->SetAsFloat(v);
        t.Post();
    };
    add(1, 1, 10);
    add(2, 1, 5);    // also SEQ 1: summed with group 1's
    add(1, 2, 100);  // not the target
    add(2, 2, 100);  // the target
    // The operand field and the target key are separate arguments: SOMA(1:1) matches SEQ 1 in both
    // groups, 10+5 = 15, while the write goes to the row where GRUPO and SEQ are both 2.
    const auto r = Totalizar_Conta(t, QStringLiteral("SEQ"), FormulaTarget{{QStringLiteral("GRUPO"), QStringLiteral("SEQ")}, {2, 2}},
                                   QStringLiteral("SOMA(1:1)"), {QStringLiteral("V")}, FormulaOptions{});
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ((*r)[0], 15);
    // The cursor has to be put back to the first row before reading all of them. Comparing the
    // whole column proves that the other row with SEQ 2 was left alone.
    t.First();
    std::vector<double> v;
    for (; !t.Eof(); t.Next())
        v.push_back(t.FieldByName(QStringLiteral("V"))->AsFloat());
    EXPECT_EQ(v, (std::vector<double>{10, 5, 100, 15}));
    // Group 3 has no row, so the result is empty, which is how a caller learns that no target was
    // found.
    EXPECT_FALSE(Totalizar_Conta(t, QStringLiteral("SEQ"), FormulaTarget{{QStringLiteral("GRUPO"), QStringLiteral("SEQ")}, {3, 2}},
                                 QStringLiteral("1+"), {QStringLiteral("V")}, FormulaOptions{}));
}

namespace {

// SEQ is a float so that a line can have a key such as 10.5, which a formula then names with its
// decimals.
void makeTypedTable(TClientDataSet &t)
{
    t.FieldDefs().Add(QStringLiteral("SEQ"), ftFloat);
    t.FieldDefs().Add(QStringLiteral("TPEM"), ftString, 2);
    t.FieldDefs().Add(QStringLiteral("CALCULO"), ftString, 80);
    for (int m = 1; m <= 3; ++m)
        t.FieldDefs().Add(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')), ftCurrency);
    t.CreateDataSet();
}

// Takes one value for each of the three columns; v must have at least three entries, since it is
// indexed without a check.
void addTyped(TClientDataSet &t, double seq, const QString &tpem, const QString &calculo, FormulaValues v)
{
    t.Append();
    t.FieldByName(QStringLiteral("SEQ"))->SetAsFloat(seq);
    t.FieldByName(QStringLiteral("TPEM"))->SetAsString(tpem);
    t.FieldByName(QStringLiteral("CALCULO"))->SetAsString(calculo);
    for (int m = 1; m <= 3; ++m)
        t.FieldByName(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')))->SetAsCurrency(v[size_t(m - 1)]);
    t.Post();
}

// Reads the three columns in the order of kTresValores and leaves the cursor on the line found.
FormulaValues typedValues(TClientDataSet &t, double seq)
{
    EXPECT_TRUE(t.Locate(QStringLiteral("SEQ"), {seq}));
    FormulaValues v;
    for (int m = 1; m <= 3; ++m)
        v.push_back(t.FieldByName(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')))->AsFloat());
    return v;
}

const QStringList kTresValores = {QStringLiteral("VALOR01"), QStringLiteral("VALOR02"), QStringLiteral("VALOR03")};

} // namespace

TEST(FormulaVariants, TypedValuesSeeTheFormulasBeforeThem)
{
    TClientDataSet t;
    makeTypedTable(t);
    addTyped(t, 1, "", "2+10+", {0, 0, 0});     // a total listed before its parts
    addTyped(t, 2, "", "3+4+", {99, 99, 99});    // itself a total
    addTyped(t, 3, "", "", {1, 2, 3});
    addTyped(t, 4, "", "", {10, 20, 30});
    addTyped(t, 10, "", "", {100, 0, 5});
    addTyped(t, 10.5, "", "", {2, 4, 0});
    addTyped(t, 11, "", "1+10.5/", {7, 7, 7});   // column 3 of the divisor is 0: that column only is 0
    addTyped(t, 12, "TI", "1+11-", {0, 0, 0});   // second pass: sees every first-pass result
    addTyped(t, 13, "", "77+3*", {5, 5, 5});     // a SEQ no line carries leaves the result as it is
    // The return value counts the lines with a formula: 1, 2, 11, 12 and 13.
    EXPECT_EQ(calculaFormulasSequenciais(t, kTresValores), 5);
    EXPECT_EQ(typedValues(t, 2), (FormulaValues{11, 22, 33}));
    EXPECT_EQ(typedValues(t, 1), (FormulaValues{111, 22, 38}));
    EXPECT_EQ(typedValues(t, 11), (FormulaValues{55.5, 5.5, 0}));
    EXPECT_EQ(typedValues(t, 12), (FormulaValues{55.5, 16.5, 38}));
    EXPECT_EQ(typedValues(t, 13), (FormulaValues{0, 0, 0}));
}

TEST(FormulaVariants, TypedValuesUnreadableFormulaWritesNothing)
{
    TClientDataSet t;
    makeTypedTable(t);
    addTyped(t, 1, "", "2+", {0, 0, 0});
    addTyped(t, 2, "", "", {4, 4, 4});
    addTyped(t, 3, "", "2+SOMA(1:2)", {9, 9, 9});
    try {
        calculaFormulasSequenciais(t, kTresValores);
        FAIL() << "expected an error";
    } catch (const EFormulaError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Linha 3:"))) << e.message().toStdString();
    }
    EXPECT_EQ(typedValues(t, 1), (FormulaValues{0, 0, 0}));
}
