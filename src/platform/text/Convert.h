#pragma once

#include <QString>
#include <stdexcept>

// Text-to-number conversions with the strictness the family's routines expect:
// a text that is not a number is an error with a Portuguese message, not 0.
namespace w284::text {

class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Decimal integer, optional sign, surrounding blanks allowed; also "$1F" and
// "0x1F" hexadecimal. Throws ConversionError ("'x' não é um valor inteiro válido").
int strToInt(const QString &text);
int strToIntDef(const QString &text, int defaultValue);
bool tryStrToInt(const QString &text, int *value);

// A number written with "," or "." as the decimal separator ("1234,56",
// "1234.56"); thousands separators are not accepted. Throws ConversionError.
double strToFloat(const QString &text);
bool tryStrToFloat(const QString &text, double *value);

// Upper case of the letters a to z only; accented letters keep their case, as
// the family's plain upper-casing does (store keys, error-text tests).
QString upperAscii(const QString &text);

} // namespace w284::text
