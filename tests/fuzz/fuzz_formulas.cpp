// Formula strings of total lines ("4+5+6-", "SOMA(14:21)", "3.5+7-") on
// arbitrary text: the parsers either read the formula or throw EFormulaError,
// and every evaluator runs on what they read — the row and table evaluators,
// the printed tables' two passes, the sequential passes of the typed tables
// with decimal keys, and the engines' Totalizar_Conta over a dataset (by row,
// by several target columns under each variant of the language, and annex
// III's twelve months).
//
// The tables are made once and emptied for each input, their fields looked up
// once: the target spends its time in the formulas, not in building datasets.

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/Formulas.h"

#include <array>
#include <functional>
#include <cstdint>

namespace {

using rreo::EFormulaError;

QString valor(int m) { return QStringLiteral("VALOR%1").arg(m, 2, 10, QLatin1Char('0')); }

// A table whose fields are looked up once.
struct Tabela {
    TClientDataSet t;
    std::vector<TField *> campos;
    void cria(const std::function<void(TFieldDefs &)> &define)
    {
        define(t.FieldDefs());
        t.CreateDataSet();
        for (const auto &f : t.Fields())
            campos.push_back(f.get());
    }
};

// The printed tables: SEQ, TPEM, CALCULO, VALOR01-24, PREV_ATUAL.
Tabela &impressa()
{
    static Tabela t;
    static const bool criada = [] {
        t.cria([](TFieldDefs &d) {
            d.Add("SEQ", ftInteger);
            d.Add("TPEM", ftString, 2);
            d.Add("CALCULO", ftString, 200);
            for (int m = 1; m <= 24; ++m)
                d.Add(valor(m), ftCurrency);
            d.Add("PREV_ATUAL", ftCurrency);
        });
        return true;
    }();
    (void)criada;
    return t;
}

// The typed tables with decimal keys: SEQ (3.5), TPEM, CALCULO, VALOR01-03.
Tabela &sequencial()
{
    static Tabela t;
    static const bool criada = [] {
        t.cria([](TFieldDefs &d) {
            d.Add("SEQ", ftFloat);
            d.Add("TPEM", ftString, 2);
            d.Add("CALCULO", ftString, 200);
            for (int m = 1; m <= 3; ++m)
                d.Add(valor(m), ftCurrency);
        });
        return true;
    }();
    (void)criada;
    return t;
}

// The engines' tables: GRUPO, SEQ and the value columns the engines total
// (annex III's twelve months and the forecast among them).
Tabela &motor()
{
    static Tabela t;
    static const bool criada = [] {
        t.cria([](TFieldDefs &d) {
            d.Add("GRUPO", ftInteger);
            d.Add("SEQ", ftLargeint);
            for (const QString &c : rreo::camposValorAnx3())
                d.Add(c, ftFloat);
        });
        return true;
    }();
    (void)criada;
    return t;
}

// A value from the line and column, some of them huge or 0 (divisors).
double numero(int linha, int coluna)
{
    if (linha % 5 == 0)
        return 1e300 * coluna;
    if (linha % 4 == 0)
        return 0.0;
    return linha * coluna - 7.5;
}

void passesImpressas(const QStringList &formulas)
{
    Tabela &x = impressa();
    x.t.EmptyDataSet();
    int seq = 0;
    for (const QString &f : formulas) {
        ++seq;
        x.t.Append();
        x.campos[0]->SetAsInteger(seq);
        x.campos[1]->SetAsString(seq % 3 == 0 ? QStringLiteral("TI") : QString());
        x.campos[2]->SetAsString(f.left(200));
        for (int m = 1; m <= 25; ++m)
            x.campos[size_t(2 + m)]->SetAsFloat(m == 25 && seq % 7 == 0 ? -1e308 : numero(seq, m));
        x.t.Post();
    }
    try {
        rreo::calculaFormulasTabela(x.t);
    } catch (const EFormulaError &) {
    }
}

void passesSequenciais(const QStringList &formulas)
{
    Tabela &x = sequencial();
    x.t.EmptyDataSet();
    int n = 0;
    for (const QString &f : formulas) {
        ++n;
        x.t.Append();
        // Decimal keys, a repeated key and a line without one.
        if (n % 6 != 0)
            x.campos[0]->SetAsFloat(n % 4 == 0 ? n - 0.5 : n % 9 == 0 ? 1.0 : double(n));
        x.campos[1]->SetAsString(n % 3 == 0 ? QStringLiteral("TI") : QString());
        x.campos[2]->SetAsString(f.left(200));
        for (int m = 1; m <= 3; ++m)
            x.campos[size_t(2 + m)]->SetAsFloat(numero(n, m));
        x.t.Post();
    }
    try {
        rreo::calculaFormulasSequenciais(x.t, {valor(1), valor(2), valor(3)});
    } catch (const EFormulaError &) {
    }
}

void totaisMotor(const QStringList &formulas)
{
    Tabela &x = motor();
    x.t.EmptyDataSet();
    const QStringList campos = rreo::camposValorAnx3();
    for (int seq = 1; seq <= 8; ++seq) {
        x.t.Append();
        x.campos[0]->SetAsInteger(seq % 2 + 1);
        x.campos[1]->SetAsInteger(seq == 8 ? 3 : seq); // two rows with key 3: summed
        for (int c = 0; c < campos.size(); ++c)
            x.campos[size_t(2 + c)]->SetAsFloat(seq == 4 && c == 0 ? 0.0 : numero(seq, c + 1));
        x.t.Post();
    }
    const std::array<rreo::FormulaOptions, 3> variantes = {
        rreo::FormulaOptions{},
        rreo::FormulaOptions{false, rreo::DivisionRule::EachColumn, 4, true},
        rreo::FormulaOptions{true, rreo::DivisionRule::EachColumn, -1, false},
    };
    qint64 alvo = 0;
    for (const QString &f : formulas) {
        ++alvo;
        try {
            rreo::Totalizar_Conta(x.t, QStringLiteral("SEQ"), alvo % 9, f, campos);
        } catch (const EFormulaError &) {
        }
        try {
            rreo::Totalizar_Conta_Anx3(QStringLiteral("SEQ"), alvo % 9, f, x.t);
        } catch (const EFormulaError &) {
        }
        const rreo::FormulaTarget porGrupo{{QStringLiteral("GRUPO"), QStringLiteral("SEQ")}, {alvo % 2 + 1, alvo % 9}};
        try {
            (void)rreo::Totalizar_Conta(x.t, QStringLiteral("SEQ"), porGrupo, f, campos,
                                        variantes[size_t(alvo % variantes.size())]);
        } catch (const EFormulaError &) {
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
        } catch (const EFormulaError &) {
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
        } catch (const EFormulaError &) {
        }
    }
    // The dataset passes are the slow part: kept to small tables.
    if (lines.size() <= 16) {
        passesImpressas(lines);
        passesSequenciais(lines);
        totaisMotor(lines);
    }
    return 0;
}
