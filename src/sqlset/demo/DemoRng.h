#pragma once

#include "sqlset/fb/FbClient.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace sqlset::demo {

// splitmix64: the same sequence on every platform and library, so the demo
// databases are the same for the same arguments. Each generator seeds its
// own sequence with a salt of its own, so adding a generator never moves
// the rows another one writes.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_s(seed) {}
    uint64_t next()
    {
        uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Integer in [lo, hi].
    int range(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }
    // Per-mille chance.
    bool chance(int perMille) { return int(next() % 1000) < perMille; }
    // cents * [loPct, hiPct] percent, in whole cents.
    qint64 share(qint64 cents, int loPct, int hiPct)
    {
        const int pm = range(loPct * 10, hiPct * 10);
        return cents * pm / 1000;
    }

private:
    uint64_t m_s;
};

inline uint64_t seedOf(int year, int scale, const QString &state, int salt)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(uint64_t(year));
    mix(uint64_t(scale));
    for (QChar c : state)
        mix(c.unicode());
    mix(uint64_t(salt));
    return h;
}

// An amount in cents as a NUMERIC(15,2) parameter.
inline QVariant valorDemo(qint64 cents)
{
    return QVariant::fromValue(fb::Decimal{cents, 2});
}

} // namespace sqlset::demo
