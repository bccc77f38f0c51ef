#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Date masks as the family writes them ("dd/mm/yyyy", "dd/mmm/yyyy",
// "hh'h e 'nn'm'") with Brazilian names.
namespace w284::text {

// "jan" .. "dez" and "janeiro" .. "dezembro" (lower case, as the Brazilian
// Windows locale gives them); month 1..12.
QString shortMonthName(int month);
QString longMonthName(int month);
// "dom" .. "sáb" and "domingo" .. "sábado"; Qt day of week 1 (Monday) .. 7.
QString shortDayName(int dayOfWeek);
QString longDayName(int dayOfWeek);

// Tokens, case-insensitive: d dd ddd dddd ddddd (dd/mm/yyyy) m mm mmm mmmm
// yy yyyy h hh n nn s ss z zzz t (hh:nn) tt (hh:nn:ss), "/" and ":"; an m
// right after an h token means minutes. Text in single or double quotes and
// any other character is copied as written.
QString formatDateTime(const QString &mask, const QDateTime &value);
QString formatDate(const QString &mask, const QDate &value);

// A date literal for SQL, 'dd.mm.yyyy' with its quotes.
QString sqlDate(const QDate &date);

} // namespace w284::text
