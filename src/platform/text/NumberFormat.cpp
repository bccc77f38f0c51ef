/*
 * Turns doubles into decimal text and back into numbers, and renders them through masks. Rounding
 * works on the decimal digits the C library prints, not on the binary value: roundedDigits makes
 * the digit string, roundToDecimals cuts it into a DecimalText and roundedToDecimals reads it back
 * as a double. formatFloat splits the mask into sections, picks one by sign, rounds to that
 * section's decimals, and picks again if the result is zero before render joins the parts. The
 * functions share no state.
 */
#include "platform/text/NumberFormat.h"

#include <QStringList>

#include <charconv>
#include <string>

#include <cmath>
#include <cstdio>

namespace w284::text {

// Empty fraction digits count as zero. formatFloat asks this of the rounded value, so 0.004 under
// two decimals is a zero here.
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

namespace {

// The digits of `value` rounded to `decimals` places (integer then fraction
// digits, no point, exactly `decimals` of them after the integer part, which
// has no leading zeros but at least one digit), with Latin-1 strings rather
// than QString: the statements round every figure, so this runs thousands of
// times a print run.
void roundedDigits(double value, int decimals, std::string &all)
{
    all.clear();
    if (!std::isfinite(value)) {
        // NaN and the infinities become zeros of the usual length ("000" for two decimals), so
        // callers can cut the string without a special case.
        all.assign(size_t(decimals) + 1, '0');
        return;
    }
    char buf[64];
    // The sign is left out here; the callers add it once they know the rounded digits are not all
    // zeros.
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
    // buf: d.ddddddddddddddddde[+-]xx -> 18 significant digits
    std::string digits;
    const char *p = buf;
    // Skipping whatever is not a digit makes the locale's decimal character irrelevant.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    // 1234.5 has exponent 3 and so 4 integer digits. 0.05 has exponent -2, so intLen is -1: one
    // zero stands between the point and the first digit, and fracDigit(0) gives that '0' and
    // fracDigit(1) the '5'.
    const int intLen = exponent + 1;
    const int size = int(digits.size());

    // The integer part, then the fraction's digits that are kept.
    int fracFrom; // where the fraction starts in `digits` (negative: leading zeros)
    if (intLen <= 0) {
        all = "0";
        fracFrom = intLen;
    } else if (intLen >= size) {
        all = digits;
        // A number longer than its 18 digits is filled with zeros: 1e20 needs 21 integer digits,
        // so three are added.
        all.append(size_t(intLen - size), '0');
        fracFrom = size;
    } else {
        all.assign(digits, 0, size_t(intLen));
        fracFrom = intLen;
    }
    auto fracDigit = [&](int i) { // i-th fraction digit, or -1 past the end
        const int at = fracFrom + i;
        if (at >= size)
            return -1;
        return at < 0 ? int('0') : int(digits[size_t(at)]);
    };
    for (int i = 0; i < decimals; ++i) {
        const int d = fracDigit(i);
        all += d < 0 ? '0' : char(d);
    }
    // Only the first dropped digit decides. 9.996 to two decimals holds "999" and drops a 6: the
    // carry turns each 9 into 0, runs off the front and puts a 1 there, giving "1000", that is
    // 10.00. Past the last digit fracDigit gives -1, which does not round up.
    if (fracDigit(decimals) >= '5') {
        int i = int(all.size()) - 1;
        while (i >= 0) {
            if (all[size_t(i)] == '9') {
                all[size_t(i)] = '0';
                --i;
            } else {
                ++all[size_t(i)];
                break;
            }
        }
        if (i < 0)
            all.insert(all.begin(), '1');
    }
    size_t lead = 0;
    while (int(all.size() - lead) - decimals > 1 && all[lead] == '0')
        ++lead;
    all.erase(0, lead);
}

bool allZeros(const std::string &s) { return s.find_first_not_of('0') == std::string::npos; }

} // namespace

DecimalText roundToDecimals(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    std::string all;
    roundedDigits(value, decimals, all);
    DecimalText r;
    // The last `decimals` characters are the fraction, so the rest is the integer part; the cut
    // relies on roundedDigits giving exactly that many.
    const size_t intSize = all.size() - size_t(decimals);
    r.integerDigits = QString::fromLatin1(all.data(), qsizetype(intSize));
    r.fractionDigits = QString::fromLatin1(all.data() + intSize, decimals);
    r.negative = std::isfinite(value) && value < 0 && !allZeros(all);
    return r;
}

double roundedToDecimals(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // Most figures already have the decimals asked for (cents read from the
    // database): a value that is the nearest double to n / 10^decimals is its
    // own rounding while the doubles near it are closer together than a tenth
    // of the last decimal (below 10^(15 - decimals)), as the text's 18 digits
    // then show the right decimals.
    if (decimals <= 8) {
        // Indexed by `decimals`, so the table must reach as far as the limit tested above it.
        static constexpr double kPotencia[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
        const double p = kPotencia[decimals];
        if (std::fabs(value) < 1e15 / p) {
            // 2.67 gives n = 267, and 267 / 100 is the same double, so it returns at once. 2.675
            // equals neither 2.67 nor 2.68 and goes through the digits, which give 2.67. NaN and
            // infinity fail the range test and end as 0.
            const double n = std::nearbyint(value * p);
            if (n / p == value)
                return n / p + 0.0; // -0.0 reads back as 0
        }
    }
    std::string all;
    roundedDigits(value, decimals, all);
    const bool negative = std::isfinite(value) && value < 0 && !allZeros(all);
    // from_chars reads a point whatever the locale: "267" becomes "2.67" before it is parsed.
    if (decimals > 0)
        all.insert(all.size() - size_t(decimals), 1, '.');
    if (negative)
        all.insert(all.begin(), '-');
    double r = 0;
    std::from_chars(all.data(), all.data() + all.size(), r);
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

// The quotes stay in the pieces because parseSection needs them to tell literals from
// placeholders. A ";" inside quotes does not split, and the result has at least one piece, so
// section 0 exists even for a mask of one section.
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
    // Moved to the suffix at the next placeholder or at the end, so literals keep their order but
    // stand after the number.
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
    // Counts from the first "0" to the point: "#,##0.00" has four integer places with the zero in
    // the last, so minInt is 1. Decimals count up to the last "0": "0.0#" shows at least one and
    // at most two.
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
        // A separator goes where a multiple of three digits is left: "1234567" gets one before the
        // 2 and one before the 5.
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
    // With "0.0#", 1.50 loses its last zero and prints "1,5".
    while (frac.size() > s.minFrac && frac.endsWith(u'0'))
        frac.chop(1);
    QString intDigits = d.integerDigits;
    // A lone zero is dropped and comes back only through minInt, so "#.00" prints 0.5 as ",50".
    // Padding precedes grouping, so the added zeros are grouped too.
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

// NaN and infinity round to zeros and so print as zero under a mask; the empty mask gives "NAN" or
// "INF" instead.
QString formatFloat(const QString &mask, double value)
{
    if (mask.isEmpty())
        return floatToStr(value);
    const QStringList sections = splitSections(mask);
    const bool negative = value < 0;
    int chosen = 0;
    // With "#,0.00;-#,0.00" the minus is literal text of the second section. With no second
    // section, or an empty one, a negative is written by the first and gets its "-" in front
    // afterwards.
    if (negative && sections.size() >= 2 && !sections[1].isEmpty())
        chosen = 1;
    Section sec = parseSection(sections[chosen]);
    DecimalText d = roundToDecimals(value, sec.maxFrac);
    if (d.isZero()) {
        chosen = (sections.size() >= 3 && !sections[2].isEmpty()) ? 2 : 0;
        sec = parseSection(sections[chosen]);
        // The zero is rounded anew because the section now chosen may ask for another number of
        // decimals.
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
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3. The exponent form starts at 1E15
    // and below 0.0001.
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
