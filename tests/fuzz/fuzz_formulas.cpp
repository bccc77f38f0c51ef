// Formula strings of total lines ("4+5+6-", "SOMA(14:21)") on arbitrary text:
// both parsers either read the formula or throw EFormulaError, and both
// evaluators and the table passes run on what they read.

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/Formulas.h"

#include <cstdint>

namespace {

// A table as the printed tables have it, one line per input line, each line's
// formula the input line; values from the line number, some huge.
void runTablePasses(const QStringList &formulas)
{
    TClientDataSet t;
    t.FieldDefs().Add("SEQ", ftInteger);
    t.FieldDefs().Add("TPEM", ftString, 2);
    t.FieldDefs().Add("CALCULO", ftString, 200);
    for (int m = 1; m <= 24; ++m)
        t.FieldDefs().Add(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')), ftCurrency);
    t.FieldDefs().Add("PREV_ATUAL", ftCurrency);
    t.CreateDataSet();
    int seq = 0;
    for (const QString &f : formulas) {
        t.Append();
        t.FieldByName("SEQ")->SetAsInteger(++seq);
        t.FieldByName("TPEM")->SetAsString(seq % 3 == 0 ? QStringLiteral("TI") : QString());
        t.FieldByName("CALCULO")->SetAsString(f.left(200));
        for (int m = 1; m <= 24; ++m)
            t.FieldByName(QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')))
                ->SetAsFloat(seq % 5 == 0 ? 1e300 * m : seq * m - 7.5);
        t.FieldByName("PREV_ATUAL")->SetAsFloat(seq % 7 == 0 ? -1e308 : seq);
        t.Post();
    }
    try {
        rreo::calculaFormulasTabela(t);
    } catch (const rreo::EFormulaError &) {
    }
}

// Annex III's twelve-month table with a total line per formula.
void runRowTotals(const QStringList &formulas)
{
    TClientDataSet t;
    t.FieldDefs().Add("SEQ", ftLargeint);
    const QStringList campos = rreo::camposValorAnx3();
    for (const QString &c : campos)
        t.FieldDefs().Add(c, ftFloat);
    t.CreateDataSet();
    for (int seq = 1; seq <= 8; ++seq) {
        t.Append();
        t.FieldByName("SEQ")->SetAsInteger(seq);
        for (int c = 0; c < campos.size(); ++c)
            t.FieldByName(campos[c])->SetAsFloat(seq == 4 ? 1e300 : seq * (c + 1) - 3.25);
        t.Post();
    }
    qint64 target = 0;
    for (const QString &f : formulas) {
        try {
            rreo::Totalizar_Conta_Anx3("SEQ", qint64(++target % 9), f, t);
        } catch (const rreo::EFormulaError &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = input.split(QLatin1Char('\n'));

    for (const QString &formula : lines) {
        try {
            const auto terms = rreo::parseRowFormula(formula);
            rreo::evaluateRowFormula(terms, 13, [](qint64 first, qint64 last) {
                return rreo::FormulaValues{double(first), double(last), 0.0, 1e308, -1e308};
            });
        } catch (const rreo::EFormulaError &) {
        }
        try {
            const auto terms = rreo::parseTableFormula(formula);
            rreo::evaluateTableFormula(
                terms, 25,
                [](qint64 key) -> std::optional<rreo::FormulaValues> {
                    if (key % 3 == 0)
                        return std::nullopt;
                    return rreo::FormulaValues{double(key), 0.0, 1e308};
                },
                {false, true});
        } catch (const rreo::EFormulaError &) {
        }
    }
    if (lines.size() <= 16) { // the table passes are the slow part: kept to small tables
        runTablePasses(lines);
        runRowTotals(lines);
    }
    return 0;
}
