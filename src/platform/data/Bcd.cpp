/*
 * Does exact decimal arithmetic on a 64-bit count of units and a number of decimals, so 12.50 is
 * 1250 units at scale 2. Sums, products and comparisons widen to 128 bits, bring both operands to
 * a common scale and narrow back with a range check. A result that does not fit throws
 * std::overflow_error instead of wrapping.
 */
#include "platform/data/Bcd.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
constexpr qint64 kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                             100000000LL, 1000000000LL, 10000000000LL, 100000000000LL,
                             1000000000000LL, 10000000000000LL, 100000000000000LL,
                             1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
                             1000000000000000000LL};

// Bounds the usable scales: 10^18 is the largest power of ten a qint64 holds, so an exponent
// outside 0 to 18 throws before the table is read.
qint64 pow10(int n)
{
    if (n < 0 || n > 18)
        throw std::overflow_error("Bcd: scale out of range");
    return kPow10[n];
}

qint64 scaleUp(qint64 units, int by)
{
    qint64 r;
    if (__builtin_mul_overflow(units, pow10(by), &r))
        throw std::overflow_error("Bcd: value out of range");
    return r;
}

// Divides rounding half away from zero.
template <typename T>
T divRound(T units, T divisor)
{
    // C++ division truncates toward zero and the remainder takes the sign of the dividend. For -25
    // / 10 that gives q = -2 and r = -5; twice 5 reaches 10, so q becomes -3.
    T q = units / divisor, r = units % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += units < 0 ? -1 : 1;
    return q;
}

// A value's units at another scale, rounded when the scale shrinks.
__int128 unidadesNaEscala(const Bcd &v, int escala)
{
    if (escala >= v.scale())
        return (__int128)v.units() * pow10(escala - v.scale());
    // Rounding happens here alone; the growing branch is exact, because a qint64 times 10^18 still
    // fits in 128 bits.
    return divRound<__int128>(v.units(), pow10(v.scale() - escala));
}

// a + sinal * b at the finer of the two scales; when a large value meets one
// with many decimals and that scale cannot hold the result, the decimals
// beyond what fits are rounded away (never below the coarser operand's scale).
Bcd somaAlinhada(const Bcd &a, const Bcd &b, int sinal)
{
    const int menor = std::min(a.scale(), b.scale());
    // Example: 900000000000000000 + 1.25 needs 9 * 10^19 units at scale 2, which is too many; at
    // scale 1 the sum is 9000000000000000013 units, so the result is 900000000000000001.3.
    for (int s = std::max(a.scale(), b.scale()); s >= menor; --s) {
        const __int128 r = unidadesNaEscala(a, s) + sinal * unidadesNaEscala(b, s);
        if (r <= std::numeric_limits<qint64>::max() && r >= std::numeric_limits<qint64>::min())
            return Bcd(qint64(r), s);
    }
    throw std::overflow_error("Bcd: value out of range");
}
} // namespace

Bcd Bcd::fromDouble(double v, int scale)
{
    // For -0.125 at scale 2, -12.5 rounds to -13, giving -0.13. The limit below stays under the
    // qint64 maximum so the cast is defined, and NaN or infinity is refused too.
    const double scaled = std::round(v * double(pow10(scale)));
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
        throw std::overflow_error("Bcd: value out of range");
    return Bcd(qint64(scaled), scale);
}

bool Bcd::tryParse(const QString &input, Bcd *out)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    int i = 0;
    bool neg = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        neg = text[0] == QLatin1Char('-');
        ++i;
    }
    qint64 units = 0;
    int scale = 0, digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (point)
                return false;
            point = true;
            continue;
        }
        if (!c.isDigit())
            return false;
        // Digits before and after the separator go into one integer, so "12,5" ends as 125 units
        // at scale 1. Too many digits make the parse fail, not throw.
        if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c.digitValue(), &units))
            return false;
        ++digits;
        if (point)
            ++scale;
    }
    if (!digits || scale > 18)
        return false;
    *out = Bcd(neg ? -units : units, scale);
    return true;
}

Bcd Bcd::fromString(const QString &text)
{
    Bcd b;
    if (!tryParse(text, &b))
        throw std::invalid_argument(("Bcd: not a number: " + text).toStdString());
    return b;
}

double Bcd::toDouble() const { return double(m_units) / double(pow10(m_scale)); }

qint64 Bcd::toInt64Truncated() const { return m_units / pow10(m_scale); }

QString Bcd::toString() const
{
    const qint64 p = pow10(m_scale);
    // Adding 1 before negating keeps the lowest qint64 from overflowing. The decimals are padded
    // to the scale: -5 units at scale 2 print as "-0.05".
    const quint64 a = m_units < 0 ? quint64(-(m_units + 1)) + 1 : quint64(m_units);
    QString s = QString::number(a / quint64(p));
    if (m_scale > 0)
        s += QLatin1Char('.') + QStringLiteral("%1").arg(a % quint64(p), m_scale, 10, QLatin1Char('0'));
    return m_units < 0 ? QLatin1Char('-') + s : s;
}

Bcd Bcd::rescaled(int scale) const
{
    if (scale == m_scale)
        return *this;
    if (scale > m_scale)
        return Bcd(scaleUp(m_units, scale - m_scale), scale);
    return Bcd(divRound(m_units, pow10(m_scale - scale)), scale);
}

Bcd Bcd::normalized() const
{
    Bcd b = *this;
    while (b.m_scale > 0 && b.m_units % 10 == 0) {
        b.m_units /= 10;
        --b.m_scale;
    }
    return b;
}

Bcd operator+(const Bcd &a, const Bcd &b) { return somaAlinhada(a, b, 1); }

Bcd Bcd::operator-() const
{
    if (m_units == std::numeric_limits<qint64>::min())
        throw std::overflow_error("Bcd: value out of range");
    return Bcd(-m_units, m_scale);
}

Bcd operator-(const Bcd &a, const Bcd &b) { return somaAlinhada(a, b, -1); }

Bcd operator*(const Bcd &a, const Bcd &b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    // Example: 1.25 * 0.5 is 625 units at scale 3; one decimal is dropped to return to scale 2,
    // and 62.5 rounds to 63, so the result is 0.63.
    const __int128 p = (__int128)a.m_units * b.m_units; // scale a.s + b.s
    const int drop = a.m_scale + b.m_scale - s;
    const __int128 d = pow10(drop);
    __int128 q = p / d, r = p % d;
    if (2 * (r < 0 ? -r : r) >= d)
        q += p < 0 ? -1 : 1;
    if (q > INT64_MAX || q < INT64_MIN)
        throw std::overflow_error("Bcd: value out of range");
    return Bcd(qint64(q), s);
}

int Bcd::compare(const Bcd &a, const Bcd &b)
{
    // Equality is by value, not by representation: 1.5 and 1.50 both become 150 at scale 2.
    const int s = std::max(a.m_scale, b.m_scale);
    const __int128 x = (__int128)a.m_units * pow10(s - a.m_scale);
    const __int128 y = (__int128)b.m_units * pow10(s - b.m_scale);
    return x < y ? -1 : (x > y ? 1 : 0);
}
