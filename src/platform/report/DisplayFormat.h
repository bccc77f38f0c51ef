#pragma once
// What a data-bound report text shows for a value and its display mask
// ("#,0.00;-#,0.00", "#,0;-#,0", "dd/mm/yyyy"); numbers and dates are written
// by the family's masks of platform/text (Brazilian separators).
#include <QString>
#include <QVariant>

namespace rpt {

QString formatFloatMask(double value, const QString &mask);
QString formatDateMask(const QDateTime &value, const QString &mask);
QString displayText(const QVariant &value, const QString &mask);

} // namespace rpt
