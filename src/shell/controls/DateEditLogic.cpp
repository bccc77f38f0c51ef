/*
 * Turns typed text into dates and dates into text, and computes the calendar page, without
 * touching a widget. Text first goes through normalize, which puts day, month and year at fixed
 * positions; split reads them by offset, and isValid or complete judges or repairs them before
 * they become a day count. CalendarPage holds one active date and derives the grid and the caption
 * from it.
 */
#include "shell/controls/DateEditLogic.h"

#include <QLocale>
#include <QStringList>

namespace dateedit {

static const QDate kBase(1899, 12, 30);

double toDateValue(const QDate &d)
{
    return d.isValid() ? double(kBase.daysTo(d)) : EmptyDate;
}

QDate fromDateValue(double v)
{
    if (isEmptyDate(v))
        return QDate();
    // The cast drops the time of day: 2.75 counts 2 days from the base and gives 1 January 1900.
    return kBase.addDays(qint64(v));
}

Format Format::fromLocale()
{
    Format f;
    // The separator is whatever the short date format puts between its fields.
    const QString fmt = QLocale().dateFormat(QLocale::ShortFormat);
    for (QChar c : fmt) {
        if (!c.isLetter()) {
            f.sep = c;
            break;
        }
    }
    return f;
}

QString inputMask(const Format &f, QChar baseChar)
{
    QString sep(f.sep);
    static const QString metas = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
    // A separator that has a meaning in Qt's masks needs a backslash: '#' gives 99\#99\#9999
    // instead of opening a position for a digit or sign.
    if (metas.contains(f.sep))
        sep.prepend(QLatin1Char('\\'));
    return QStringLiteral("99") + sep + QStringLiteral("99") + sep
           + (f.century ? QStringLiteral("9999") : QStringLiteral("99")) + QLatin1Char(';') + baseChar;
}

static QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString dateToText(double value, const Format &f)
{
    const QString y0 = f.century ? QStringLiteral("0000") : QStringLiteral("00");
    if (isEmptyDate(value))
        return QStringLiteral("00") + f.sep + QStringLiteral("00") + f.sep + y0;
    const QDate d = fromDateValue(value);
    const QString y = f.century ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) : two(d.year() % 100);
    return two(d.day()) + f.sep + two(d.month()) + f.sep + y;
}

QString normalize(const QString &text, QChar sep, int overCentury, const QDate &today)
{
    QString kept;
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == sep)
            kept.append(c);
    kept.append(sep);
    kept.append(sep);
    const QStringList f = kept.split(sep);
    const QString day = (QStringLiteral("00") + f.value(0)).right(2);
    const QString month = (QStringLiteral("00") + f.value(1)).right(2);
    QString year = f.value(2);
    if (year.isEmpty()) {
        year = QStringLiteral("0000");
    } else if (year.size() < 4) {
        int completing = today.year();
        // With today in 2024 and overCentury 50, "75" is completed from 1924 to 1975, while "24"
        // is not above 50 and becomes 2024.
        if (overCentury != 0 && year.size() < 3 && year.toInt() > overCentury)
            completing -= 100;
        const QString cy = QStringLiteral("%1").arg(completing, 4, 10, QLatin1Char('0'));
        // A shorter year borrows its leading digits: in 2024, "5" takes "202" and becomes 2025.
        year = cy.left(4 - year.size()) + year;
    }
    return day + sep + month + sep + year;
}

static int field(const QString &text, int from, int len)
{
    QString s = text.mid(from, len);
    s.remove(QLatin1Char(' '));
    bool ok = false;
    const int v = s.toInt(&ok);
    // Blank or unreadable fields come back as 0, which isValid refuses and complete fills in.
    return ok ? v : 0;
}

Parts split(const QString &text, const QDate &today)
{
    Parts p;
    p.day = field(text, 0, 2);
    p.month = field(text, 3, 2);
    p.year = field(text, 6, 4);
    if (text.size() == 8)
        p.year += today.year() / 100 * 100;
    return p;
}

bool isEmptyText(const QString &text)
{
    for (QChar c : text)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return false;
    return true;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

bool isValid(const Parts &p)
{
    return p.day != 0 && p.month != 0 && p.month <= 12 && p.year != 0 && p.day <= daysInMonth(p.year, p.month);
}

double textToDate(const QString &text, const QDate &today)
{
    if (isEmptyText(text))
        return EmptyDate;
    const Parts p = split(text, today);
    // An impossible date gives the same marker as an empty one; callers that must tell them apart
    // use isValid.
    if (!isValid(p))
        return EmptyDate;
    return toDateValue(QDate(p.year, p.month, p.day));
}

QString complete(const QString &text, const Format &f, const QDate &today)
{
    Parts p = split(text, today);
    if (p.year == 0)
        p.year = today.year();
    if (p.month == 0)
        p.month = today.month();
    if (p.month > 12)
        p.month = 12;
    // Year and month must be settled before the day, because they set its limit: 31/02/2023
    // becomes 28/02/2023.
    const int len = daysInMonth(p.year, p.month);
    if (p.day > len)
        p.day = len;
    if (p.day == 0)
        p.day = std::min(today.day(), len);
    return dateToText(toDateValue(QDate(p.year, p.month, p.day)), f);
}

// ------------------------------------------------------------------ calendar

QDate CalendarPage::firstCell() const
{
    const QDate first(m_active.year(), m_active.month(), 1);
    // 1 March 2024 is a Friday, so dow is 6 and the first cell lies five days earlier, on Sunday
    // 25 February.
    const int dow = first.dayOfWeek() % 7 + 1;  // Sunday is day 1
    return first.addDays(-(dow - 1));
}

void CalendarPage::step(int delta, bool shift, bool ctrl)
{
    int y = m_active.year(), m = m_active.month();
    if (shift)
        y += delta;
    else if (ctrl)
        y += 10 * delta;
    else {
        m += delta;
        // Landing exactly on 1 or 12 fits a delta of one month either way.
        if (m > 12) {
            m = 1;
            ++y;
        } else if (m < 1) {
            m = 12;
            --y;
        }
    }
    // Going back from 31 March 2024 clamps to 29 February; with day 31 the QDate would be invalid.
    m_active = QDate(y, m, std::min(m_active.day(), daysInMonth(y, m)));
}

bool CalendarPage::click(int i)
{
    const QDate d = cellDate(i);
    // Must be tested before m_active changes, since the test compares with it.
    const bool other = !inActiveMonth(d);
    m_active = d;
    return other;
}

QString CalendarPage::caption() const
{
    QString month = QLocale().monthName(m_active.month(), QLocale::LongFormat);
    if (!month.isEmpty() && month.at(0) >= QLatin1Char('a') && month.at(0) <= QLatin1Char('z'))
        month[0] = month.at(0).toUpper();
    return month + QLatin1Char('/') + QString::number(m_active.year());
}

} // namespace dateedit
