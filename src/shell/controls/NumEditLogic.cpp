/*
 * Turns amounts into text and back, decides what each key does to an edit's text, and runs the
 * calculator's arithmetic. The edit half works on an EditState that the caller passes in:
 * filterKey may change text and cursor itself, and insertChar is to follow only when the outcome
 * is Insert, as pasteText shows. Text becomes a number through textValue and returns through
 * fixedText, groupedText or floatToText. The calculator half keeps an accumulator, a pending
 * operator and the typed entry as text; key dispatches to the press methods, which fold the entry
 * into the accumulator and refresh the display.
 */
#include "shell/controls/NumEditLogic.h"

#include <QLocale>
#include <cmath>

namespace numedit {

Separators Separators::fromLocale()
{
    const QLocale loc;
    Separators s;
    const QString d = loc.decimalPoint();
    const QString g = loc.groupSeparator();
    // Only the first character of each locale string is used, because the parsing and grouping
    // code works with single characters.
    s.decimal = d.isEmpty() ? QLatin1Char(',') : d.at(0);
    s.group = g.isEmpty() ? QLatin1Char('.') : g.at(0);
    return s;
}

// Narrower than QChar::isDigit, which also accepts digits of other scripts.
static bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Lenient parse: characters other than digits and the first decimal separator are skipped, so
// grouped text can be read directly. With ',' as decimal, "-1.234,50" is collected as "01234.50"
// and returns -1234.5.
double textValue(const QString &text, QChar decimal)
{
    // The leading zero keeps an empty text or one starting with the separator convertible: ",5"
    // becomes "0.5".
    QString kept = QStringLiteral("0");
    bool sepSeen = false;
    for (QChar c : text) {
        if (isAsciiDigit(c)) {
            kept.append(c);
        } else if (c == decimal && !sepSeen) {
            sepSeen = true;
            kept.append(QLatin1Char('.'));
        }
    }
    bool ok = false;
    double v = kept.toDouble(&ok);
    if (!ok)
        v = 0;
    // A minus counts only as the very first character. A lone "-" leaves just the seed "0" and
    // gives plain zero.
    if (kept != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        v = -v;
    return v;
}

// Fixed notation without grouping; a negative number of decimals is treated as 0.
QString fixedText(double value, int decimals, QChar decimal)
{
    if (value == 0)
        value = 0.0;  // no "-0,00"
    QString s = QString::number(value, 'f', std::max(0, decimals));
    // For example -0.004 with two decimals is formatted as "-0.00" and comes out as "0.00".
    if (s.startsWith(QLatin1Char('-'))) {
        // a value that rounds to zero at this scale shows without sign
        bool allZero = true;
        for (QChar c : s)
            if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
                allZero = false;
        if (allZero)
            s.remove(0, 1);
    }
    s.replace(QLatin1Char('.'), decimal);
    return s;
}

QString groupedText(double value, int decimals, const Separators &seps)
{
    QString s = fixedText(value, decimals, seps.decimal);
    const bool neg = s.startsWith(QLatin1Char('-'));
    // The sign is taken off first, otherwise "-123" would count as four characters and become
    // "-.123".
    if (neg)
        s.remove(0, 1);
    int intEnd = s.indexOf(seps.decimal);
    if (intEnd < 0)
        intEnd = s.size();
    // Works from right to left, so an insertion moves only the part already grouped. For
    // "1234567,50" the separator goes in at 4, then at 1, giving "1.234.567,50".
    for (int i = intEnd - 3; i > 0; i -= 3)
        s.insert(i, seps.group);
    return neg ? QLatin1Char('-') + s : s;
}

// Shortest form with up to 15 significant digits; infinity and NaN give "E".
QString floatToText(double value, QChar decimal)
{
    if (value == 0 || !std::isfinite(value))
        return std::isfinite(value) ? QStringLiteral("0") : QStringLiteral("E");
    const double a = std::fabs(value);
    QString s;
    if (a >= 1e-5 && a < 1e15) {
        s = QString::number(value, 'g', 15);
        // The 'g' format switches to an exponent below 1e-4, and also when rounding reaches 1e15.
        // Such values are formatted again in fixed notation with the same precision: 0.00001234
        // gets 14 + 5 = 19 decimals and is trimmed to "0.00001234".
        if (s.contains(QLatin1Char('e'))) {
            const int decs = 15 - 1 - int(std::floor(std::log10(a)));
            s = QString::number(value, 'f', std::clamp(decs, 0, 30));
            // Zeros may be trimmed only behind a decimal point; in a whole number they are part of
            // the value.
            if (s.contains(QLatin1Char('.'))) {
                while (s.endsWith(QLatin1Char('0')))
                    s.chop(1);
                if (s.endsWith(QLatin1Char('.')))
                    s.chop(1);
            }
        }
    } else {
        // Very large and very small values keep an exponent: 1.5e20 goes from
        // "1.50000000000000E+20" to "1.5E20".
        s = QString::number(value, 'E', 14);
        // mantissa without trailing zeros, exponent without "+" and padding
        const int e = s.indexOf(QLatin1Char('E'));
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        if (mant.contains(QLatin1Char('.'))) {
            while (mant.endsWith(QLatin1Char('0')))
                mant.chop(1);
            if (mant.endsWith(QLatin1Char('.')))
                mant.chop(1);
        }
        const bool negExp = exp.startsWith(QLatin1Char('-'));
        exp.remove(QLatin1Char('+'));
        exp.remove(QLatin1Char('-'));
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        s = mant + QLatin1Char('E') + (negExp ? QStringLiteral("-") : QString()) + exp;
    }
    s.replace(QLatin1Char('.'), decimal);
    return s;
}

void insertChar(EditState &st, QChar ch)
{
    // A selection is removed before anything is inserted; for backspace (8) that removal is the
    // whole job.
    if (st.hasSelection()) {
        st.text.remove(st.selStart, st.selLength);
        st.cursor = st.selStart;
        st.selLength = 0;
        if (ch == QChar(8))
            return;
    } else if (ch == QChar(8)) {
        if (st.cursor > 0) {
            st.text.remove(st.cursor - 1, 1);
            --st.cursor;
        }
        return;
    }
    st.text.insert(st.cursor, ch);
    ++st.cursor;
    st.selStart = st.cursor;
}

static void clearSelection(EditState &st)
{
    st.selStart = st.cursor;
    st.selLength = 0;
}

// Order matters here: command keys leave before the character filter, and the filter runs before
// the editing rules. Dropped means nothing is to be inserted, but st may already hold a new text
// or cursor, so the caller has to take it over.
KeyResult filterKey(EditState &st, QChar key, const KeyOptions &opt)
{
    const QChar dec = opt.seps.decimal;
    if (key == QChar(13) || key == QChar(27))
        return {KeyOutcome::PassToParent, key};
    if ((key == QLatin1Char('C') || key == QLatin1Char('c')) && opt.buttonEnabled)
        return {KeyOutcome::ButtonClick, key};

    const double value = textValue(st.text, dec);
    const bool negative = value < 0;
    st.cursor = std::clamp(st.cursor, 0, int(st.text.size()));

    // a) the text area is full
    if (key == QLatin1Char(',') || key == QLatin1Char('-') || key == QLatin1Char('.') || isAsciiDigit(key)) {
        // A full edit still takes a key that replaces a selection, and a minus on a negative
        // number, since that shortens the text.
        if (opt.fits && !opt.fits(key) && !st.hasSelection() && !(negative && key == QLatin1Char('-')))
            return {KeyOutcome::Dropped, key};
    }

    // b) character filter
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = dec;
    // Besides the number characters, backspace and the control characters of Ctrl+C, Ctrl+V and
    // Ctrl+X get through.
    const bool allowed = key == QChar(3) || key == QChar(8) || key == QChar(22) || key == QChar(24)
                         || key == dec || key == QLatin1Char('-') || isAsciiDigit(key);
    if (!allowed)
        return {KeyOutcome::Beep, key};
    if (negative && st.cursor == 0 && !st.hasSelection() && key != QLatin1Char('-'))
        return {KeyOutcome::Beep, key};  // nothing goes in front of the minus sign
    if (key == dec && opt.decimals == 0)
        return {KeyOutcome::Beep, key};

    // c) minus toggles the sign unless it replaces the whole text
    if (key == QLatin1Char('-')) {
        if (st.wholeSelected())
            return {KeyOutcome::Insert, key};
        const int oldLen = st.text.size();
        if (value > 0)
            st.text.prepend(QLatin1Char('-'));
        else if (value < 0)
            st.text.remove(0, 1);
        // The cursor moves with the sign and so stays at the same digit: position 2 in "123"
        // becomes 3 in "-123". A zero value leaves the text as it is.
        st.cursor = std::clamp(st.cursor + int(st.text.size()) - oldLen, 0, int(st.text.size()));
        clearSelection(st);
        return {KeyOutcome::Dropped, key};
    }

    // d) separator
    if (key == dec) {
        const int p = st.text.indexOf(dec);
        if (p >= 0 && !st.wholeSelected()) {
            // A second separator is never typed; the cursor jumps behind the existing one, in
            // "12,50" to position 3.
            st.cursor = p + 1;
            clearSelection(st);
            return {KeyOutcome::Dropped, key};
        }
        // A separator typed inside a whole number turns the digits behind it into decimals, so the
        // surplus is cut first. With two decimals and the cursor after the 1, "12345" is cut to
        // "123" and ends as "1,23".
        if (p < 0 && !st.wholeSelected() && st.text.size() - st.cursor > opt.decimals) {
            st.text = st.text.left(st.cursor + opt.decimals);
            clearSelection(st);
        }
        return {KeyOutcome::Insert, key};
    }

    // e) limit of decimals: a typed digit takes the place of the last one.
    // Backspace is left alone here: it must remove one character, not two.
    if (key != QChar(8)) {
        const int p = st.text.indexOf(dec);
        if (p >= 0 && st.cursor > p && st.text.size() - p - 1 >= opt.decimals && !st.hasSelection()) {
            // With two decimals, a 9 typed right after the comma of "1,25" drops the 5 and gives
            // "1,92". At the end of the text there is no digit left to push out, hence the beep.
            if (st.cursor < st.text.size()) {
                st.text.chop(1);
                clearSelection(st);
            } else {
                return {KeyOutcome::Beep, key};
            }
        }
    }
    return {KeyOutcome::Insert, key};
}

// Builds the new text from an empty state, key by key, so pasted digits obey the same decimals
// limit as typed ones. With two decimals, 1234.567 becomes "1234,56": the surplus digit is
// refused, not rounded.
QString pasteText(const QString &clipboard, const KeyOptions &opt)
{
    const double v = textValue(clipboard, opt.seps.decimal);
    // The digits go through the filter on their own; the sign is put back at
    // the end, since a minus typed into an empty edit only toggles a zero.
    const QString digits = floatToText(std::fabs(v), opt.seps.decimal);
    EditState st;
    KeyOptions o = opt;
    o.buttonEnabled = false;
    for (QChar c : digits) {
        KeyResult r = filterKey(st, c, o);
        if (r.outcome == KeyOutcome::Insert) {
            st.cursor = st.text.size();
            clearSelection(st);
            insertChar(st, r.ch);
        }
        st.cursor = st.text.size();
        clearSelection(st);
    }
    // The sign returns only if something other than zero survived: -0.001 pasted with two decimals
    // gives "0,00".
    if (v < 0 && textValue(st.text, opt.seps.decimal) != 0)
        st.text.prepend(QLatin1Char('-'));
    return st.text;
}

// Both limits at 0 mean no check. Once either is set, both count and are inclusive, so a limit
// left at 0 is then a real bound.
bool rangeOk(double value, double minValue, double maxValue)
{
    if (maxValue == 0 && minValue == 0)
        return true;
    return minValue <= value && value <= maxValue;
}

// ---------------------------------------------------------------- calculator

Calculator::Calculator(QChar decimal) : m_decimal(decimal) {}

// Leaves m_display alone; callers set it themselves afterwards.
void Calculator::clearState()
{
    m_acc = 0;
    m_lastEnter.clear();
    m_operator = OpNone;
    m_enterChanged = false;
}

void Calculator::load(double value)
{
    clearState();
    // The value goes into the accumulator, not the entry, so an operator continues from it while
    // typed digits start a new number.
    m_acc = value;
    m_display = floatToText(value, m_decimal);
}

double Calculator::typedValue() const
{
    if (m_lastEnter.isEmpty())
        return 0;
    QString s = m_lastEnter;
    s.replace(m_decimal, QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0;  // a lone "-" or "," counts as 0
}

// Handles everything inside the calculator except Cancel and Ok, which are returned for the caller
// to act on.
Calculator::Action Calculator::key(QChar k)
{
    if (k == QLatin1Char(',') || k == QLatin1Char('.') || k == QChar(183))
        k = m_decimal;
    if (k == QChar(8) || isAsciiDigit(k)) {
        typeChar(k);
        return Action::None;
    }
    if (k == m_decimal) {
        if (!m_lastEnter.contains(m_decimal))
            typeChar(k);
        return Action::None;
    }
    switch (k.unicode()) {
    case '+': pressOperator(OpAdd); break;
    case '-': pressOperator(OpSub); break;
    case '/': pressOperator(OpDiv); break;
    case '*': pressOperator(OpMul); break;
    case '%': pressPercent(); break;
    case 13:
    case '=': pressEquals(); break;
    case 27: pressCE(); break;
    case 'L':
    case 'l': pressC(); break;
    case 'T':
    case 't': pressSign(); break;
    case 'C':
    case 'c': return Action::Cancel;
    case 'O':
    case 'o': return Action::Ok;
    default: break;
    }
    return Action::None;
}

void Calculator::typeChar(QChar c)
{
    if (c == QChar(8)) {
        if (m_lastEnter.isEmpty())
            return;
        m_lastEnter.chop(1);
        m_display = m_lastEnter.isEmpty() ? QStringLiteral("0") : m_lastEnter;
        return;
    }
    // The limit of 14 counts the separator too; further characters are ignored.
    if (m_lastEnter.size() < 14) {
        m_lastEnter.append(c);
        m_enterChanged = true;
        m_display = m_lastEnter;
    }
}

void Calculator::apply()
{
    const double y = typedValue();
    if (m_operator == OpAdd)
        m_acc += y;
    else if (m_operator == OpSub)
        m_acc -= y;
    else if (m_operator == OpMul)
        m_acc *= y;
    else if (m_operator == OpDiv) {
        // Dividing by zero resets the whole calculation, and the "E" has to be set after the
        // reset.
        if (y == 0) {
            clearState();
            m_display = QStringLiteral("E");
            return;
        }
        m_acc /= y;
    }
}

void Calculator::showResult()
{
    // After a division by zero the accumulator is 0, and showing it would hide the "E".
    if (isError())
        return;
    // NaN and infinity fail this comparison as well and end up as "E".
    if (std::fabs(m_acc) < 1e15)
        m_display = floatToText(m_acc, m_decimal);
    else
        m_display = QStringLiteral("E");
}

// Evaluates strictly left to right: 2 + 3 * 4 = first gives 5, then 20. Pressing another operator
// without typing in between only replaces the pending one.
void Calculator::pressOperator(QChar op)
{
    if (m_enterChanged && m_operator != OpNone) {
        apply();
        showResult();
        m_lastEnter.clear();
    } else if (m_acc == 0 || !m_lastEnter.isEmpty()) {
        m_acc = typedValue();
        m_lastEnter.clear();
    }
    m_operator = op;
    m_enterChanged = false;
}

void Calculator::pressEquals()
{
    // Needs a pending operator and a fresh entry; "5 + =" does nothing and the plus stays pending.
    if (!(m_enterChanged && m_operator != OpNone))
        return;
    apply();
    showResult();
    // The result stays in the accumulator, so the next operator can go on from it.
    m_lastEnter.clear();
    m_operator = OpNone;
    m_enterChanged = false;
}

// Drops only the entry; accumulator and operator stay, so 5 + 3 CE 4 = gives 9.
void Calculator::pressCE()
{
    m_lastEnter.clear();
    m_display = QStringLiteral("0");
}

void Calculator::pressC()
{
    clearState();
    m_display = QStringLiteral("0");
}

void Calculator::pressSign()
{
    // With no entry the sign of the loaded value or last result changes. An entry is changed as
    // text, which keeps a half-typed number such as "5," intact.
    if (m_lastEnter.isEmpty()) {
        if (m_acc != 0) {
            m_acc = -m_acc;
            showResult();
        }
        return;
    }
    if (m_lastEnter.startsWith(QLatin1Char('-')))
        m_lastEnter.remove(0, 1);
    else
        m_lastEnter.prepend(QLatin1Char('-'));
    m_display = m_lastEnter;
}

void Calculator::pressPercent()
{
    if (m_lastEnter.isEmpty())
        return;
    // Takes the percentage of the accumulator and puts it in place of the entry, with the operator
    // still pending: 200 + 10 % turns the 10 into 20, and = then gives 220.
    const double v = typedValue() / 100 * m_acc;
    m_lastEnter = floatToText(v, m_decimal).left(14);
    m_display = m_lastEnter;
}

} // namespace numedit
