/*
 * Parses integers and floating-point numbers strictly, and upper-cases ASCII letters. The try
 * functions do the parsing and report failure by their result, leaving the output untouched; the
 * throwing and defaulting forms are thin wrappers over them.
 */
#include "platform/text/Convert.h"

#include <cctype>
#include <limits>

namespace w284::text {

ConversionError::ConversionError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

bool tryStrToInt(const QString &text, int *value)
{
    QString t = text.trimmed();
    bool negative = false;
    // The sign comes before the hexadecimal prefix: "-$1F" is -31, while "$-1F" fails the digit
    // check below.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return false;
    // toLongLong would itself accept a further sign or blanks, so "+-5" and "- 5" must be stopped
    // here.
    for (QChar c : t) {
        const bool ok = base == 10 ? c.isDigit() && c.unicode() < 128
                                   : (c.unicode() < 128 && std::isxdigit(c.unicode()));
        if (!ok)
            return false;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qlonglong s = negative ? -v : v;
    // Checked after the sign is applied, in 64 bits, so that -2147483648 is accepted and
    // 2147483648 is not.
    if (base == 10 && (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()))
        return false;
    if (base == 16 && v > 0xFFFFFFFFLL)
        return false;
    if (value)
        // Hexadecimal is a 32-bit pattern ("$FFFFFFFF" is -1) and its minus
        // wraps the same way; done unsigned, "-$80000000" cannot overflow.
        *value = base == 16 ? int(negative ? 0u - quint32(v) : quint32(v)) : int(s);
    return true;
}

int strToInt(const QString &text)
{
    int v = 0;
    if (!tryStrToInt(text, &v))
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return v;
}

int strToIntDef(const QString &text, int defaultValue)
{
    int v = 0;
    return tryStrToInt(text, &v) ? v : defaultValue;
}

bool tryStrToFloat(const QString &text, double *value)
{
    QString t = text.trimmed();
    // One separator at most, of either sort: "1.234,56" is refused rather than guessed at.
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1)
        return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

double strToFloat(const QString &text)
{
    double v = 0;
    if (!tryStrToFloat(text, &v))
        throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
    return v;
}

QString upperAscii(const QString &text)
{
    QString r = text;
    // Works on a copy, by code unit: "ação" becomes "AçãO".
    for (QChar &c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

} // namespace w284::text
