/*
 * Checks a date field in two layers. The text rules and the calendar page are called directly,
 * with today's date passed in where a rule needs it, so the clock plays no part. The widget tests
 * then type keys and move the focus to a second edit, because leaving the field is what completes
 * a half-typed date. The calendar form reads the edit's date on opening and writes the picked day
 * back.
 */
#include "shell/controls/DateEditLogic.h"
#include "shell/controls/EDateEd.h"

#include <QApplication>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace dateedit;

namespace {
const QDate kToday(2026, 3, 15);
const QChar kSep(QLatin1Char('/'));

TEST(DateEditText, NormaliseCompletesShortYears)
{
    // over is the limit for two-digit years: with 30, 45 becomes 1945 while 25 becomes 2025. With
    // 0, 24 still becomes 2024, and the single digit 5 becomes 2025, not 2005.
    struct C { const char *in; int over; const char *out; };
    const C cases[] = {
        {"05/03/____", 0, "05/03/0000"},
        {"5/3/24", 0, "05/03/2024"},
        {"01/01/5", 0, "01/01/2025"},
        {"01/01/45", 30, "01/01/1945"},
        {"01/01/25", 30, "01/01/2025"},
        {"01/01/2019", 30, "01/01/2019"},
        {"", 0, "00/00/0000"},
        {"12.05.2020", 0, "20/00/0000"},  // dots are not separators here
    };
    for (const C &c : cases)
        EXPECT_EQ(normalize(QString::fromUtf8(c.in), kSep, c.over, kToday).toStdString(), c.out) << c.in;
}

TEST(DateEditText, ValidityEmptinessAndDates)
{
    EXPECT_TRUE(isEmptyText(QStringLiteral("00/00/0000")));
    EXPECT_TRUE(isEmptyText(QStringLiteral("  /  /    ")));
    EXPECT_FALSE(isEmptyText(QStringLiteral("00/01/0000")));
    EXPECT_TRUE(isValid(split(QStringLiteral("29/02/2024"), kToday)));
    EXPECT_FALSE(isValid(split(QStringLiteral("29/02/2023"), kToday)));
    EXPECT_FALSE(isValid(split(QStringLiteral("29/02/1900"), kToday)));
    EXPECT_TRUE(isValid(split(QStringLiteral("29/02/2000"), kToday)));
    EXPECT_FALSE(isValid(split(QStringLiteral("31/04/2024"), kToday)));
    EXPECT_FALSE(isValid(split(QStringLiteral("10/13/2024"), kToday)));
    EXPECT_EQ(split(QStringLiteral("01/02/24"), kToday).year, 2024);  // eight characters
    // Dates are day counts in which 31/12/1899 is 1.0, so day zero falls on 30/12/1899.
    EXPECT_EQ(textToDate(QStringLiteral("31/12/1899"), kToday), 1.0);
    EXPECT_EQ(textToDate(QStringLiteral("00/00/0000"), kToday), EmptyDate);
    EXPECT_EQ(fromDateValue(toDateValue(QDate(2024, 2, 29))), QDate(2024, 2, 29));
    EXPECT_EQ(dateToText(EmptyDate, Format{}), "00/00/0000");
    EXPECT_EQ(dateToText(EmptyDate, Format{kSep, false}), "00/00/00");
    EXPECT_EQ(inputMask(Format{}, QLatin1Char('_')), "99/99/9999;_");
}

TEST(DateEditText, CompletionFromTodayAndMonthLength)
{
    struct C { const char *in; const char *out; };
    // Zero parts come from today and parts that are too large are cut down: month 14 becomes 12,
    // and day 31 in February becomes 29 or 28, depending on the year.
    const C cases[] = {
        {"05/03/0000", "05/03/2026"},
        {"31/02/2024", "29/02/2024"},
        {"31/02/2023", "28/02/2023"},
        {"00/00/0000", "15/03/2026"},
        {"10/14/2020", "10/12/2020"},
        {"00/02/2023", "15/02/2023"},
    };
    for (const C &c : cases)
        EXPECT_EQ(complete(QString::fromUtf8(c.in), Format{}, kToday).toStdString(), c.out) << c.in;
    // today's day is limited to the month's length
    EXPECT_EQ(complete(QStringLiteral("00/02/2023"), Format{}, QDate(2026, 1, 31)), "28/02/2023");
}

TEST(DateEditCalendar, GridAndMonthSteps)
{
    CalendarPage page(QDate(2026, 2, 10));  // 1 Feb 2026 is a Sunday
    EXPECT_EQ(page.firstCell(), QDate(2026, 2, 1));
    EXPECT_EQ(page.cellOf(QDate(2026, 2, 1)), 0);
    page.setActive(QDate(2024, 3, 5));       // 1 Mar 2024 is a Friday
    EXPECT_EQ(page.firstCell(), QDate(2024, 2, 25));
    EXPECT_EQ(page.cellDate(41), QDate(2024, 4, 6));

    page.setActive(QDate(2024, 1, 31));
    // The flags choose the unit: neither means a month, the first a year, the second ten years.
    // The day is cut to the length of the month reached, so 31 January gives 29 February.
    page.step(1, false, false);
    EXPECT_EQ(page.active(), QDate(2024, 2, 29));
    page.step(-1, false, true);
    EXPECT_EQ(page.active(), QDate(2014, 2, 28));
    page.step(1, true, false);
    EXPECT_EQ(page.active(), QDate(2015, 2, 28));
    page.setActive(QDate(2024, 12, 3));
    page.step(1, false, false);
    EXPECT_EQ(page.active(), QDate(2025, 1, 3));

    // a grey day of the next month moves the page there
    page.setActive(QDate(2024, 3, 5));
    // Cell 40 is 40 days after 25 February, so 5 April. The click returns true there, and false
    // below for a day inside the month already shown.
    EXPECT_TRUE(page.click(40));
    EXPECT_EQ(page.active(), QDate(2024, 4, 5));
    EXPECT_FALSE(page.click(page.cellOf(QDate(2024, 4, 20))));
}

class DateEditWidget : public ::testing::Test
{
protected:
    // The locale is set before the edit is built. The form owns both children, so the raw pointers
    // are valid only until TearDown, and it must be the active window for the edit to get the
    // focus.
    void SetUp() override
    {
        saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        form = std::make_unique<QWidget>();
        edit = new TEvDateEdit(form.get());
        edit->setGeometry(5, 5, 120, 24);
        edit->setToday(kToday);
        other = new QLineEdit(form.get());
        other->setGeometry(5, 40, 120, 24);
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override
    {
        form.reset();
        QLocale::setDefault(saved);
    }
    // Moves the focus as the Tab key would, then runs the events this posted, so the edit's exit
    // work is done before its text is read.
    void leave() { other->setFocus(Qt::TabFocusReason); QApplication::processEvents(); }
    QLocale saved;
    std::unique_ptr<QWidget> form;
    TEvDateEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(DateEditWidget, LeavingCompletesWhatWasLeftOut)
{
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "0503");
    leave();
    EXPECT_EQ(edit->DateText(), "05/03/2026");

    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, "310224");
    leave();
    EXPECT_EQ(edit->DateText(), "29/02/2024");

    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, "5.3.2025");  // "." moves on to the next field
    leave();
    EXPECT_EQ(edit->DateText(), "05/03/2025");
}

TEST_F(DateEditWidget, EmptyDateAndRefusedDate)
{
    edit->setDate(QDate(2024, 5, 1));
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, "00000000");
    // Zeros typed in every part mean no date, so leaving keeps them, although complete() turns the
    // same text into today.
    leave();
    EXPECT_TRUE(edit->DateEmpty());
    EXPECT_EQ(edit->DateText(), "00/00/0000");

    int errors = 0, exits = 0;
    edit->OnDateError = [&](TEvDateEdit *) { ++errors; };
    QObject::connect(edit, &TEvDateEdit::exited, [&] { ++exits; });
    // Without the default, 31 February isn't corrected on leaving: the error handler runs once,
    // exited isn't emitted and the edit has the focus again.
    edit->setAssumeDefault(false);
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, "31022024");
    leave();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(DateEditWidget, CalendarKeyAndCalendarPick)
{
    int clicks = 0;
    edit->OnBtnClick = [&](TEvDateEdit *) { ++clicks; };
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit, "c");
    EXPECT_EQ(clicks, 1);

    edit->setDate(QDate(2024, 1, 31));
    TFrmDateEdCal *cal = TEvDateEdit::calendarForm();
    cal->openFor(edit);
    EXPECT_EQ(cal->monthCaption(), "Janeiro/2024");
    cal->UpDownMonthClick(1);
    EXPECT_EQ(cal->page().active(), QDate(2024, 2, 29));
    EXPECT_EQ(cal->monthCaption(), "Fevereiro/2024");
    cal->StrGridDblClick();
    EXPECT_EQ(edit->DateText(), "29/02/2024");
}

} // namespace
