#pragma once

#include <QString>

// Number masks as the family's reports and grids write them ("#,0.00;-#,0.00",
// "#,0;-#,0", "###,##0.00"), rendered in the Brazilian way: "." groups
// thousands and "," separates decimals.
namespace w284::text {

inline constexpr QChar kThousandsSeparator = u'.';
inline constexpr QChar kDecimalSeparator = u',';

// A value written with a fixed number of decimals, rounded the way the
// family's platform rounds: the value is first taken to 18 significant digits,
// then a 5 or more in the first dropped place rounds away from zero
// (2.675 -> "2.67" because the double is 2.67499999999999982...).
struct DecimalText
{
    bool negative = false;  // never set for a result that is all zeros
    QString integerDigits;  // at least "0"
    QString fractionDigits; // exactly the requested number of decimals
    bool isZero() const;
    // "-123.45" with a point, for reading back as a number.
    QString toPlainString() const;
};
DecimalText roundToDecimals(double value, int decimals);
// roundToDecimals(value, decimals) read back as a number (its plain text's
// nearest double), without the text.
double roundedToDecimals(double value, int decimals);

// Mask sections: positive;negative;zero. In a section "0" is a digit that is
// always shown, "#" a digit shown only when significant, the first "." the
// decimal point, a "," anywhere turns on thousands grouping; text in single or
// double quotes and any other character is copied as written (characters
// between the placeholders are moved after the number). An empty mask gives the
// general 15-digit form. A value that rounds to zero uses the zero section, or
// the positive one, so a small negative never prints as "-0,00".
QString formatFloat(const QString &mask, double value);

// General form with up to 15 significant digits and "," as the decimal
// separator ("1234,5", "0,1", "1E20"), as the platform's plain float-to-text.
QString floatToStr(double value);

// "1.234,56": two decimals with grouping; the grid mask "###,##0.00".
QString formatMoney(double value);

} // namespace w284::text
