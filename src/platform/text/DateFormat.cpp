/*
 * Formats dates and times by a mask, with Portuguese month and day names built in, so the result
 * does not depend on the system's locale. The formatter reads the mask from left to right, takes a
 * run of one letter at a time and lets its length choose the form. The one state it carries along
 * tells whether an "m" means minutes or the month. The date-only form goes through the same code
 * with midnight as the time.
 */
#include "platform/text/DateFormat.h"

namespace w284::text {

namespace {
const char16_t *const kShortMonths[12] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                          u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
const char16_t *const kLongMonths[12] = {u"janeiro", u"fevereiro", u"março",    u"abril",
                                         u"maio",    u"junho",     u"julho",    u"agosto",
                                         u"setembro", u"outubro",  u"novembro", u"dezembro"};
// Monday first, as QDate::dayOfWeek.
const char16_t *const kShortDays[7] = {u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb", u"dom"};
const char16_t *const kLongDays[7] = {u"segunda-feira", u"terça-feira", u"quarta-feira",
                                      u"quinta-feira",  u"sexta-feira", u"sábado",
                                      u"domingo"};

QString pad(int v, int width)
{
    // The width is a minimum: 7 at width 2 gives "07", a longer number is not cut.
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// Length of the run of one letter from i on, in either case, so "Dd" counts as 2. The letter must
// be given in lower case.
int runLength(const QString &s, qsizetype i, QChar lower)
{
    int n = 0;
    while (i + n < s.size() && s[i + n].toLower() == lower)
        ++n;
    return n;
}
} // namespace

QString shortMonthName(int month)
{
    // A month outside 1 to 12, such as the 0 of an invalid date, yields an empty text instead of
    // reading past the table.
    return (month >= 1 && month <= 12) ? QString::fromUtf16(kShortMonths[month - 1]) : QString();
}

QString longMonthName(int month)
{
    return (month >= 1 && month <= 12) ? QString::fromUtf16(kLongMonths[month - 1]) : QString();
}

QString shortDayName(int dayOfWeek)
{
    return (dayOfWeek >= 1 && dayOfWeek <= 7) ? QString::fromUtf16(kShortDays[dayOfWeek - 1]) : QString();
}

QString longDayName(int dayOfWeek)
{
    return (dayOfWeek >= 1 && dayOfWeek <= 7) ? QString::fromUtf16(kLongDays[dayOfWeek - 1]) : QString();
}

QString formatDateTime(const QString &mask, const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // Set by an hour and cleared by the next field: in "dd/mm hh:mm" the first "mm" is the month,
    // the second the minutes.
    bool afterHour = false;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            // Quoted text is copied as it stands, up to the same kind of quote or, if that is
            // missing, the end of the mask. It leaves the hour context alone, so "hh'h'mm" gives
            // "14h05".
            const qsizetype end = mask.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (lc == u'd') {
            const int n = runLength(mask, i, u'd');
            switch (n) {
            case 1: out += QString::number(d.day()); break;
            case 2: out += pad(d.day(), 2); break;
            case 3: out += shortDayName(d.dayOfWeek()); break;
            case 4: out += longDayName(d.dayOfWeek()); break;
            // Five or more letters give the whole date, as 05/03/2024, and the entire run is used
            // up.
            default:
                out += pad(d.day(), 2) + u'/' + pad(d.month(), 2) + u'/' + pad(d.year(), 4);
                break;
            }
            i += n;
            afterHour = false;
        } else if (lc == u'm') {
            int n = runLength(mask, i, u'm');
            // Three or more letters mean a month name even right after an hour.
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            } else {
                // At most four letters are taken per pass; a fifth is read as a new run and adds
                // the month's number.
                n = std::min(n, 4);
                switch (n) {
                case 1: out += QString::number(d.month()); break;
                case 2: out += pad(d.month(), 2); break;
                case 3: out += shortMonthName(d.month()); break;
                default: out += longMonthName(d.month()); break;
                }
            }
            i += n;
            afterHour = false;
        } else if (lc == u'y') {
            const int n = runLength(mask, i, u'y');
            // The whole run is consumed: one or two letters give "24" for 2024, three or more
            // "2024".
            out += n <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            i += n;
            afterHour = false;
        } else if (lc == u'h') {
            // As with minutes and seconds, a longer run is split into twos: at 9 o'clock "hhh"
            // gives "099".
            const int n = std::min(runLength(mask, i, u'h'), 2);
            out += n == 1 ? QString::number(t.hour()) : pad(t.hour(), 2);
            i += n;
            afterHour = true;
        } else if (lc == u'n') {
            const int n = std::min(runLength(mask, i, u'n'), 2);
            out += n == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
            i += n;
            afterHour = false;
        } else if (lc == u's') {
            const int n = std::min(runLength(mask, i, u's'), 2);
            out += n == 1 ? QString::number(t.second()) : pad(t.second(), 2);
            i += n;
            afterHour = false;
        } else if (lc == u'z') {
            const int n = runLength(mask, i, u'z');
            // 7 milliseconds are "007" with three letters and "7" with one or two.
            out += n >= 3 ? pad(t.msec(), 3) : QString::number(t.msec());
            i += n >= 3 ? 3 : n;
            afterHour = false;
        } else if (lc == u't') {
            // A short form for the time: "t" gives 14:05, "tt" gives 14:05:09.
            const int n = std::min(runLength(mask, i, u't'), 2);
            out += pad(t.hour(), 2) + u':' + pad(t.minute(), 2);
            if (n == 2)
                out += u':' + pad(t.second(), 2);
            i += n;
            afterHour = false;
        } else {
            // "/" and ":" are the Brazilian separators themselves; blanks and
            // other characters do not end the hour context ("hh nn" is rare,
            // "hh:mm" common).
            out += c;
            ++i;
            // Only a colon or a blank keeps the hour context: "hh:mm" and "hh mm" show minutes,
            // "hh/mm" and "hh-mm" the month.
            if (c != u':' && c != u' ')
                afterHour = false;
        }
    }
    return out;
}

QString formatDate(const QString &mask, const QDate &value)
{
    return formatDateTime(mask, QDateTime(value, QTime(0, 0)));
}

// Day first, with points, and the single quotes are part of the result: 5 March 2024 gives
// '05.03.2024'.
QString sqlDate(const QDate &date)
{
    return QLatin1Char('\'') + pad(date.day(), 2) + QLatin1Char('.') + pad(date.month(), 2) +
           QLatin1Char('.') + pad(date.year(), 4) + QLatin1Char('\'');
}

} // namespace w284::text
