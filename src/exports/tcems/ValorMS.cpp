#include "exports/tcems/ValorMS.h"

#include <cmath>

namespace tcems {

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
    if (!std::isfinite(d))
        return Bcd();
    // Six decimals while the value fits; beyond a trillion, fewer.
    for (int casas = 6; casas >= 0; --casas) {
        if (std::fabs(d) * std::pow(10.0, casas) < 9.0e18)
            return Bcd::fromDouble(d, casas);
    }
    return Bcd();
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
