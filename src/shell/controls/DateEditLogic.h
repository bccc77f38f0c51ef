#pragma once
// Widget-free rules of the date edit (TEvDateEdit) and its calendar
// (TFrmDateEdCal): normalising and completing typed dates, the day-count
// date value with its "empty" marker, and the calendar grid.

#include <QDate>
#include <QString>

namespace dateedit {

// Dates are kept as day counts from 30 December 1899; this value (the day
// before 1 January of year 1) marks "no date".
constexpr double EmptyDate = -693594.0;

double toDateValue(const QDate &d);         // invalid date -> EmptyDate
QDate fromDateValue(double v);               // EmptyDate -> invalid QDate
inline bool isEmptyDate(double v) { return v == EmptyDate; }

struct Format
{
    QChar sep = QLatin1Char('/');
    bool century = true;
    static Format fromLocale();
};

QString inputMask(const Format &f, QChar baseChar);          // "99/99/9999;_"
QString dateToText(double value, const Format &f);            // "00/00/0000" when empty

// Keeps digits and separators, pads day and month to two digits and
// completes a short year from `today` (with `overCentury` deciding when a
// two-digit year belongs to the previous century).
QString normalize(const QString &text, QChar sep, int overCentury, const QDate &today);

struct Parts { int day = 0, month = 0, year = 0; };
// Reads day, month and year at their masked positions (blanks ignored); an
// eight-character text has a two-digit year in today's century.
Parts split(const QString &text, const QDate &today);

bool isEmptyText(const QString &text);       // none of the digits 1-9
bool isValid(const Parts &p);
int daysInMonth(int year, int month);
double textToDate(const QString &text, const QDate &today);
// Fills what is missing or impossible from today and the month's length.
QString complete(const QString &text, const Format &f, const QDate &today);

// The calendar's month page: 42 days from the Sunday on or before the 1st.
class CalendarPage
{
public:
    explicit CalendarPage(const QDate &active = QDate::currentDate()) : m_active(active) {}
    QDate active() const { return m_active; }
    void setActive(const QDate &d) { m_active = d; }
    QDate firstCell() const;
    QDate cellDate(int i) const { return firstCell().addDays(i); }
    int cellOf(const QDate &d) const { return int(firstCell().daysTo(d)); }
    bool inActiveMonth(const QDate &d) const
    {
        return d.month() == m_active.month() && d.year() == m_active.year();
    }
    // Up-down arrow: +1 or -1; Shift moves years, Ctrl ten years.
    void step(int delta, bool shift, bool ctrl);
    // Click on cell i; returns true when the page moved to another month.
    bool click(int i);
    // "Março/2024"
    QString caption() const;

private:
    QDate m_active;
};

} // namespace dateedit
