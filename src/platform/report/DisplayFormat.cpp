/*
 * Turns a field's value into the text a report prints, choosing by the value's type which mask
 * routine writes it; a null or invalid value gives an empty text.
 */
#include "platform/report/DisplayFormat.h"

#include "platform/text/DateFormat.h"
#include "platform/text/NumberFormat.h"

#include <QDateTime>

namespace rpt {

QString formatFloatMask(double value, const QString &mask) { return w284::text::formatFloat(mask, value); }

QString formatDateMask(const QDateTime &value, const QString &mask) { return w284::text::formatDateTime(mask, value); }

QString displayText(const QVariant &value, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::QDate)
        return w284::text::formatDate(mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mask, value.toDate());
    if (type == QMetaType::QDateTime)
        return formatDateMask(value.toDateTime(), mask.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : mask);
    const bool integer = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::Long;
    const bool floating = type == QMetaType::Double || type == QMetaType::Float;
    // An integer without a mask skips formatFloat and prints its plain digits, while a double
    // without one still goes through formatFloat with the empty mask.
    if (integer && mask.isEmpty())
        return value.toString();
    if (integer || floating)
        return w284::text::formatFloat(mask, value.toDouble());
    if (!mask.isEmpty() && type == QMetaType::QString) {
        // Texts that hold numbers (stored tables keep some amounts as text).
        bool ok = false;
        const double d = value.toString().toDouble(&ok);
        if (ok)
            return w284::text::formatFloat(mask, d);
    }
    return value.toString();
}

} // namespace rpt
