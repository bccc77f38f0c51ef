#include "platform/text/NumberFormat.h"

#include <QStringList>

#include <cmath>
#include <cstdio>

namespace w284::text {

bool DecimalText::isZero() const
{
    for (QChar c : integerDigits)
        if (c != u'0')
            return false;
    for (QChar c : fractionDigits)
        if (c != u'0')
            return false;
    return true;
}

QString DecimalText::toPlainString() const
{
    QString s = negative ? QStringLiteral("-") : QString();
    s += integerDigits;
    if (!fractionDigits.isEmpty())
        s += QLatin1Char('.') + fractionDigits;
    return s;
}

DecimalText roundToDecimals(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    DecimalText r;
    if (!std::isfinite(value)) {
        r.integerDigits = QStringLiteral("0");
        r.fractionDigits = QString(decimals, u'0');
        return r;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
    // buf: d.ddddddddddddddddde[+-]xx -> 18 significant digits
    QString digits;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += QLatin1Char(*p);
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    const int intLen = exponent + 1;

    QString intPart, fracPart;
    if (intLen <= 0) {
        intPart = QStringLiteral("0");
        fracPart = QString(-intLen, u'0') + digits;
    } else if (intLen >= digits.size()) {
        intPart = digits + QString(intLen - digits.size(), u'0');
    } else {
        intPart = digits.left(intLen);
        fracPart = digits.mid(intLen);
    }

    bool roundUp = fracPart.size() > decimals && fracPart[decimals] >= u'5';
    if (fracPart.size() > decimals)
        fracPart.truncate(decimals);
    else
        fracPart += QString(decimals - fracPart.size(), u'0');

    QString all = intPart + fracPart;
    if (roundUp) {
        int i = all.size() - 1;
        while (i >= 0) {
            if (all[i] == u'9') {
                all[i] = u'0';
                --i;
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            all.prepend(u'1');
    }
    r.integerDigits = all.left(all.size() - decimals);
    r.fractionDigits = all.right(decimals);
    while (r.integerDigits.size() > 1 && r.integerDigits[0] == u'0')
        r.integerDigits.remove(0, 1);
    if (r.integerDigits.isEmpty())
        r.integerDigits = QStringLiteral("0");
    r.negative = value < 0 && !r.isZero();
    return r;
}

namespace {

struct Section
{
    QString prefix;
    QString suffix;
    int minInt = 0;   // integer digits always shown
    int minFrac = 0;  // decimals always shown
    int maxFrac = 0;  // decimals shown at most
    bool grouping = false;
    bool hasPlaceholder = false;
};

QStringList splitSections(const QString &mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString &text)
{
    Section s;
    bool seenPoint = false;
    bool seenPlaceholder = false;
    int intPlaceholders = 0, firstIntZero = -1;
    int fracPlaceholders = 0, lastFracZero = 0;
    QString pendingLiteral; // literal text met after the first placeholder
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenPlaceholder ? pendingLiteral : s.prefix) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            seenPlaceholder = true;
            if (!seenPoint) {
                if (c == u'0' && firstIntZero < 0)
                    firstIntZero = intPlaceholders;
                ++intPlaceholders;
            } else {
                ++fracPlaceholders;
                if (c == u'0')
                    lastFracZero = fracPlaceholders;
            }
            s.suffix += pendingLiteral;
            pendingLiteral.clear();
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (c == u',') {
            s.grouping = true;
        } else {
            (seenPlaceholder ? pendingLiteral : s.prefix) += c;
        }
    }
    s.suffix += pendingLiteral;
    s.hasPlaceholder = seenPlaceholder;
    s.minInt = firstIntZero < 0 ? 0 : intPlaceholders - firstIntZero;
    s.maxFrac = fracPlaceholders;
    s.minFrac = lastFracZero;
    return s;
}

QString groupDigits(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += kThousandsSeparator;
        out += digits[i];
    }
    return out;
}

QString render(const Section &s, const DecimalText &d)
{
    if (!s.hasPlaceholder)
        return s.prefix + s.suffix;
    QString frac = d.fractionDigits;
    while (frac.size() > s.minFrac && frac.endsWith(u'0'))
        frac.chop(1);
    QString intDigits = d.integerDigits;
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    if (intDigits.size() < s.minInt)
        intDigits = QString(s.minInt - intDigits.size(), u'0') + intDigits;
    QString out = s.prefix;
    out += s.grouping ? groupDigits(intDigits) : intDigits;
    if (!frac.isEmpty())
        out += kDecimalSeparator + frac;
    out += s.suffix;
    return out;
}

} // namespace

QString formatFloat(const QString &mask, double value)
{
    if (mask.isEmpty())
        return floatToStr(value);
    const QStringList sections = splitSections(mask);
    const bool negative = value < 0;
    int chosen = 0;
    if (negative && sections.size() >= 2 && !sections[1].isEmpty())
        chosen = 1;
    Section sec = parseSection(sections[chosen]);
    DecimalText d = roundToDecimals(value, sec.maxFrac);
    if (d.isZero()) {
        chosen = (sections.size() >= 3 && !sections[2].isEmpty()) ? 2 : 0;
        sec = parseSection(sections[chosen]);
        d = roundToDecimals(0.0, sec.maxFrac);
    }
    d.negative = false;
    QString out = render(sec, d);
    if (chosen == 0 && negative && !roundToDecimals(value, sec.maxFrac).isZero())
        out.prepend(u'-');
    return out;
}

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    QString s = QString::fromLatin1(buf);
    // "1E+20" -> "1E20", "1E-05" -> "1E-5"
    const qsizetype e = s.indexOf(u'E');
    if (e >= 0) {
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        bool neg = exp.startsWith(u'-');
        if (exp.startsWith(u'+') || exp.startsWith(u'-'))
            exp = exp.mid(1);
        while (exp.size() > 1 && exp.startsWith(u'0'))
            exp.remove(0, 1);
        s = mant + QStringLiteral("E") + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    s.replace(u'.', kDecimalSeparator);
    return s;
}

QString formatMoney(double value)
{
    return formatFloat(QStringLiteral("###,##0.00"), value);
}

} // namespace w284::text
