#include "exports/tcems/ValorMS.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tcems {

namespace {

constexpr int kDigitos = 15;
// The finest scale an exact decimal holds.
constexpr int kMaiorEscala = 18;

// The number rounded to 15 significant digits, as an exact decimal.
Bcd decimalDe(double d)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", kDigitos - 1, d);  // "-1.23456789012345e+03"
    char *e = std::strchr(buf, 'e');
    if (!e)
        return Bcd();
    const int expoente = std::atoi(e + 1);
    qint64 unidades = 0;
    for (const char *c = buf; c < e; ++c)
        if (*c >= '0' && *c <= '9')
            unidades = unidades * 10 + (*c - '0');
    if (buf[0] == '-')
        unidades = -unidades;
    // unidades carries 15 digits: the value is unidades * 10^(expoente - 14).
    const int escala = kDigitos - 1 - expoente;
    if (escala > kMaiorEscala) {
        // Below the finest scale: rounded to it (nothing left of a value under 10^-18).
        const int corte = escala - kMaiorEscala;
        if (corte > kDigitos)
            return Bcd();
        return Bcd(unidades, escala).rescaled(kMaiorEscala).normalized();
    }
    if (escala < 0) {
        qint64 r = unidades;
        for (int k = 0; k < -escala; ++k)
            if (__builtin_mul_overflow(r, 10, &r))
                return Bcd();  // beyond what an exact decimal holds
        return Bcd(r, 0);
    }
    return Bcd(unidades, escala).normalized();
}

} // namespace

Bcd DecimalMS(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return Bcd();
    if (valor.userType() == qMetaTypeId<Bcd>())
        return valor.value<Bcd>();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Bcd::fromInt(valor.toLongLong());
    case QMetaType::QString: {
        Bcd b;
        return Bcd::tryParse(valor.toString(), &b) ? b : Bcd();
    }
    default: break;
    }
    const double d = valor.toDouble();
    if (!std::isfinite(d) || d == 0.0)
        return Bcd();
    return decimalDe(d);
}

QString TextoMS(const Bcd &valor)
{
    if (valor.isZero())
        return kZeroMS;
    return valor.normalized().toString();
}

QString TextoDuasCasasMS(const QVariant &valor)
{
    return DecimalMS(valor).rescaled(2).toString();
}

} // namespace tcems
