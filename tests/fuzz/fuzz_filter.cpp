// Filter expressions on arbitrary text, tested against rows at the ends of
// every range. The input is the filter, then optionally a line break and the
// text of the string field (so long texts meet LIKE patterns). A filter either
// is refused or runs, and any failure is the filter error (EDatabaseError).

#include "platform/data/ClientDataSet.h"

#include <QDate>

#include <cstdint>
#include <limits>

namespace {

const TFieldDefs &defs()
{
    static const TFieldDefs d = [] {
        TFieldDefs f;
        f.Add("S", ftString, 100);
        f.Add("L", ftLargeint);
        f.Add("I", ftInteger);
        f.Add("V", ftFMTBcd, 4).Precision = 18;
        f.Add("F", ftFloat);
        f.Add("D", ftDate);
        f.Add("B", ftBoolean);
        return f;
    }();
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = input.indexOf(QLatin1Char('\n'));
    const QString filter = cut < 0 ? input : input.left(cut);
    const QString text = cut < 0 ? QStringLiteral("abc") : input.mid(cut + 1);

    std::unique_ptr<TFilterExpression> expr;
    try {
        expr = std::make_unique<TFilterExpression>(filter, defs());
    } catch (const EDatabaseError &) {
        return 0;
    }
    constexpr qint64 kMin = std::numeric_limits<qint64>::min(), kMax = std::numeric_limits<qint64>::max();
    const QVariantList rows[] = {
        {text, kMin, std::numeric_limits<int>::min(), QVariant::fromValue(Bcd(kMin, 4)), -1e308, QDate(1, 1, 1), false},
        {text, kMax, std::numeric_limits<int>::max(), QVariant::fromValue(Bcd(kMax, 0)), 1e308, QDate(9999, 12, 31), true},
        {text, qint64(0), 0, QVariant::fromValue(Bcd(0, 18)), std::numeric_limits<double>::denorm_min(), QDate(2014, 2, 28), true},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    for (const QVariantList &row : rows) {
        try {
            (void)expr->matches(row);
        } catch (const EDatabaseError &) {
        }
    }
    return 0;
}
