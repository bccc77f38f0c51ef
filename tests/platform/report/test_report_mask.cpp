/*
 * Checks how report values become Brazilian text: formatFloatMask applies a sectioned mask to a
 * double, and displayText renders a QVariant according to the type it holds. Expected strings are
 * decoded as UTF-8 and compared exactly, so a change of separator, sign or rounding shows up here.
 */
#include "platform/report/DisplayFormat.h"

#include <QDate>
#include <gtest/gtest.h>

using rpt::displayText;
using rpt::formatFloatMask;

TEST(ReportMask, DelphiFloatMasksWithBrazilianSeparators)
{
    struct Case {
        double v;
        const char *mask;
        const char *expected;
    };
    // Halves round away from zero: 0.5 gives "1" and -1499.5 gives "-1.500". A third section
    // replaces the zero text altogether.
    const Case cases[] = {
        {1234567.891, "#,0.00;-#,0.00", "1.234.567,89"},
        {-1234.5, "#,0.00;-#,0.00", "-1.234,50"},
        {0, "#,0.00;-#,0.00", "0,00"},
        {-0.001, "#,0.00;-#,0.00", "0,00"}, // no "-0,00"
        {0.5, "#,0;-#,0", "1"},
        {-1499.5, "#,0;-#,0", "-1.500"},
        {999.995, "#,0.00;-#,0.00", "1.000,00"},
        {-12.3, "#,0.00", "-12,30"}, // one section: minus prefixed
        {12.5, "#,0.00%", "12,50%"}, // "%" is a literal, no scaling
        {7, "00", "07"},
        {0, "#,0.00;-#,0.00;\"-\"", "-"},
        {123456789012.34, "#,0.00;-#,0.00", "123.456.789.012,34"},
        {1.25, "0.###", "1,25"},
        {100, "R$ #,0.00", "R$ 100,00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFloatMask(c.v, c.mask), QString::fromUtf8(c.expected)) << c.v << " " << c.mask;
}

TEST(ReportMask, DisplayTextByValueType)
{
    EXPECT_EQ(displayText(QVariant(), "#,0.00"), "");
    EXPECT_EQ(displayText(QVariant(1234.5), ""), "1234,5");
    EXPECT_EQ(displayText(QVariant(42), "#,0.00"), "42,00");
    EXPECT_EQ(displayText(QVariant(QString("ABC")), "#,0.00"), "ABC");
    // With an empty mask a date falls back to day/month/year.
    EXPECT_EQ(displayText(QVariant(QDate(2024, 5, 3)), ""), "03/05/2024");
    EXPECT_EQ(displayText(QVariant(QDate(2024, 5, 3)), "dd/mmm/yyyy"), "03/mai/2024");
}
