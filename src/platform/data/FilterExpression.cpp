// Filter expressions of the client datasets.
//
// Grammar (keywords and field names without regard to case):
//   condition  := andExpr { OR andExpr }
//   andExpr    := notExpr { AND notExpr }
//   notExpr    := NOT notExpr | predicate
//   predicate  := sum [ compare sum | [NOT] LIKE sum | IS [NOT] NULL | [NOT] IN '(' sum {',' sum} ')' ]
//   compare    := = | <> | != | < | > | <= | >=
//   sum        := product { (+ | - | ||) product }
//   product    := unary { (* | /) unary }
//   unary      := - unary | primary
//   primary    := number | 'text' | "text" | NULL | TRUE | FALSE | field | [field name]
//               | function '(' sum {',' sum} ')' | '(' condition ')'
//   function   := UPPER | LOWER | TRIM | TRIMLEFT | TRIMRIGHT | SUBSTRING(text, start[, length])
// LIKE: '%' any run of characters, '_' one character, case-sensitive.
// Nesting (parentheses, function calls, NOT, unary minus) is bounded: a filter
// nested deeper than kMaxNesting levels is refused with the filter error, as is
// a number that leaves the 64-bit range while a row is tested.
// A comparison with a null value is false (NOT of it is true); "X = NULL"
// and "X <> NULL" test for null. A text compared with a number is read as a
// number when it is one ("SEQ = '64'"), and a text compared with a date as a
// date ('31/12/2014' or '2014-12-31'). Texts compare without their trailing
// blanks, as the database compares them.

#include "platform/data/ClientDataSetInternal.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace cds_detail {

// A filter text is parsed once into a tree of these nodes, and the tree is then evaluated for each
// row handed to it, a row being a list of values in field definition order. Value nodes yield a
// QVariant, with null for an unknown result, while condition nodes yield a plain bool and settle
// nulls themselves. The parser asks isCondition() to refuse a value where a condition is needed,
// and connectives evaluate their operands through test(). Nodes own their children and change
// nothing while evaluated, so one tree serves any number of rows.
class FilterExpr {
public:
    virtual ~FilterExpr() = default;
    virtual QVariant value(const QVariantList &row) const = 0;
    // Decided from the node alone, without a row, so a filter such as "A + 1" is refused while it
    // is parsed. Nodes that don't override this count as values.
    virtual bool isCondition() const { return false; }
    bool test(const QVariantList &row) const
    {
        const QVariant v = value(row);
        // The type check matters because QVariant would turn a number such as 5 into true. A null
        // boolean field also ends up false here, which is why NOT of it gives true.
        return !v.isNull() && v.typeId() == QMetaType::Bool && v.toBool();
    }
};

} // namespace cds_detail

using cds_detail::FilterExpr;

namespace {

using Node = std::unique_ptr<FilterExpr>;

// Far beyond any filter a person or the program writes.
constexpr int kMaxNesting = 100;

// The filter as quoted in an error message: a huge one is cut.
QString quoted(const QString &text)
{
    return text.size() <= 200 ? text : text.left(200) + QStringLiteral("…");
}

// The NULL keyword becomes a Literal holding an invalid QVariant, which isNullLiteral() later
// recognises. TRUE and FALSE hold a bool and so may stand alone as a condition.
struct Literal : FilterExpr {
    QVariant v;
    explicit Literal(QVariant value) : v(std::move(value)) {}
    QVariant value(const QVariantList &) const override { return v; }
    bool isCondition() const override { return v.typeId() == QMetaType::Bool; }
};

// Keeps only the position found in the field definitions at parse time, so rows must list their
// values in that same order. A row shorter than the position yields null instead of reading past
// its end.
struct FieldRef : FilterExpr {
    int index;
    bool boolean;
    FieldRef(int i, bool b) : index(i), boolean(b) {}
    QVariant value(const QVariantList &row) const override { return index < row.size() ? row[index] : QVariant(); }
    bool isCondition() const override { return boolean; }
};

// Reads a text as a number when it is one.
std::optional<QVariant> asNumber(const QString &s)
{
    Bcd b;
    if (Bcd::tryParse(s.trimmed(), &b))
        return QVariant::fromValue(b);
    return std::nullopt;
}

bool isDateKind(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime;
}

// Compares two filter operands; nullopt when either is null (or they cannot be compared).
std::optional<int> compareOperands(QVariant a, QVariant b)
{
    if (a.isNull() || b.isNull())
        return std::nullopt;
    const bool aStr = a.typeId() == QMetaType::QString, bStr = b.typeId() == QMetaType::QString;
    if (aStr != bStr) {
        // A reference to whichever copy holds the text, so that assigning to it changes a or b and
        // is seen by the comparison below.
        QVariant &text = aStr ? a : b;
        const QVariant &other = aStr ? b : a;
        if (cds_detail::isNumberVariant(other)) {
            if (auto n = asNumber(text.toString()))
                text = *n;
            else if (aStr)
                b = b.toString();
            else
                a = a.toString();
        } else if (isDateKind(other)) {
            try {
                const TFieldType t = other.typeId() == QMetaType::QDate ? ftDate
                                     : other.typeId() == QMetaType::QTime ? ftTime : ftDateTime;
                text = canonicalValue(t, text.toString().trimmed());
            } catch (const EDatabaseError &) {
                // A text that cannot be read as a date leaves the pair incomparable. Compare then
                // answers false for each operator, "<>" included.
                return std::nullopt;
            }
        } else if (other.typeId() == QMetaType::Bool) {
            try {
                text = canonicalValue(ftBoolean, text);
            } catch (const EDatabaseError &) {
                return std::nullopt;
            }
        }
    }
    // Reached only when both operands are texts at this point. A text already converted above has
    // lost its string type and skips the trimming.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        // as in SQL, trailing blanks do not count (CHAR columns come padded)
        auto rtrim = [](const QString &s) {
            int n = int(s.size());
            // Only the blank character is dropped, and only at the end: "AB  " equals "AB", but "
            // AB" and "AB" followed by a tab do not.
            while (n > 0 && s[n - 1] == QLatin1Char(' '))
                --n;
            return s.left(n);
        };
        return cds_detail::compareValues(rtrim(a.toString()), rtrim(b.toString()));
    }
    // A date set against a date with time is taken as midnight of that day. The date 31/12/2014
    // therefore equals the timestamp 31/12/2014 00:00 but is earlier than 31/12/2014 10:00.
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDateTime)
        a = QDateTime(a.toDate(), QTime(0, 0));
    else if (b.typeId() == QMetaType::QDate && a.typeId() == QMetaType::QDateTime)
        b = QDateTime(b.toDate(), QTime(0, 0));
    return cds_detail::compareValues(a, b);
}

enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };

struct Compare : FilterExpr {
    CmpOp op;
    Node l, r;
    Compare(CmpOp o, Node a, Node b) : op(o), l(std::move(a)), r(std::move(b)) {}
    bool isCondition() const override { return true; }
    QVariant value(const QVariantList &row) const override
    {
        const auto c = compareOperands(l->value(row), r->value(row));
        // Settles nulls before the operator is looked at. With X null, "X <> 5" is false while
        // "NOT X = 5" is true, so the two forms cannot be exchanged for each other.
        if (!c)
            return false;
        switch (op) {
        case CmpOp::Eq: return *c == 0;
        case CmpOp::Ne: return *c != 0;
        case CmpOp::Lt: return *c < 0;
        case CmpOp::Gt: return *c > 0;
        case CmpOp::Le: return *c <= 0;
        case CmpOp::Ge: return *c >= 0;
        }
        return false;
    }
};

// Serves both the IS [NOT] NULL syntax and comparisons with a literal NULL. Comparing with negate
// flips the answer: for a null X, "X IS NOT NULL" computes true != true, which is false.
struct IsNull : FilterExpr {
    Node e;
    bool negate;
    IsNull(Node x, bool n) : e(std::move(x)), negate(n) {}
    bool isCondition() const override { return true; }
    QVariant value(const QVariantList &row) const override { return e->value(row).isNull() != negate; }
};

// Wildcard match in O(len(s) * len(p)) at worst: on a mismatch only the last
// '%' is retried one character further on, because any earlier '%' could only
// absorb what the last one can absorb as well.
bool likeMatch(const QString &s, const QString &p)
{
    const qsizetype n = s.size(), m = p.size();
    qsizetype si = 0, pi = 0;
    qsizetype star = -1, resume = 0; // the last '%' seen and where its run ends in s
    while (si < n) {
        // The '%' test must come before the literal comparison. With text "%x" and pattern "%", a
        // literal match would use up the wildcard on the first character and leave nothing to
        // absorb the "x".
        if (pi < m && p[pi] == QLatin1Char('%')) {
            star = pi++;
            resume = si;
        } else if (pi < m && (p[pi] == QLatin1Char('_') || p[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (star >= 0) {
            // Restarts just after the last '%', which now absorbs one character more. For "aab"
            // against "%ab", the first try matches "a" and fails on the second "a"; resume becomes
            // 1 and the retry matches "ab" to the end.
            pi = star + 1;
            si = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may only be '%' signs, each matching
    // nothing. "AB" matches "AB%%" but not "AB_".
    while (pi < m && p[pi] == QLatin1Char('%'))
        ++pi;
    return pi == m;
}

struct Like : FilterExpr {
    Node e, pattern;
    bool negate;
    Like(Node x, Node p, bool n) : e(std::move(x)), pattern(std::move(p)), negate(n) {}
    bool isCondition() const override { return true; }
    QVariant value(const QVariantList &row) const override
    {
        const QVariant v = e->value(row), p = pattern->value(row);
        if (v.isNull() || p.isNull())
            return negate; // like a comparison with null: false, and NOT of it true
        // A Bcd is a custom type that needs its own conversion to text. Unlike "=", no trailing
        // blanks are removed here, so the value "AB " is not LIKE 'AB' but is LIKE 'AB%'.
        const QString text = v.userType() == qMetaTypeId<Bcd>() ? v.value<Bcd>().toString() : v.toString();
        return likeMatch(text, p.toString()) != negate;
    }
};

// Compares by the same rules as "=", so texts and numbers mix in the list as they do there. The
// list is evaluated from the left for each row and stops at the first match.
struct In : FilterExpr {
    Node e;
    std::vector<Node> list;
    bool negate;
    bool isCondition() const override { return true; }
    QVariant value(const QVariantList &row) const override
    {
        const QVariant v = e->value(row);
        if (v.isNull())
            return negate;
        for (const auto &item : list) {
            const auto c = compareOperands(v, item->value(row));
            // A null or incomparable item counts as no match and is passed over. "5 NOT IN (NULL,
            // 7)" is therefore true, unlike in SQL, where the null would make it unknown.
            if (c && *c == 0)
                return !negate;
        }
        return negate;
    }
};

// A run of the same connective ("A OR B OR C") is one node, so long runs do
// not make the tree (and its evaluation and destruction) deep.
struct Logic : FilterExpr {
    bool isAnd;
    std::vector<Node> terms;
    Logic(bool a, Node first) : isAnd(a) { terms.push_back(std::move(first)); }
    bool isCondition() const override { return true; }
    QVariant value(const QVariantList &row) const override
    {
        for (const Node &t : terms)
            if (t->test(row) != isAnd)
                return !isAnd;
        return isAnd;
    }
};

struct Not : FilterExpr {
    Node e;
    explicit Not(Node x) : e(std::move(x)) {}
    bool isCondition() const override { return true; }
    QVariant value(const QVariantList &row) const override { return !e->test(row); }
};

// Changes no value, but keeps a bracketed part apart from its surroundings while parsing. A
// bracketed run is not extended by a connective outside it, and "(NULL)" is not taken for the bare
// NULL literal that turns "=" into a null test.
struct Paren : FilterExpr {
    Node e;
    explicit Paren(Node x) : e(std::move(x)) {}
    bool isCondition() const override { return e->isCondition(); }
    QVariant value(const QVariantList &row) const override { return e->value(row); }
};

// The text form used by "||" and by the functions. A Bcd and a date need their own cases, the date
// being written day first so that it reads as users type it in a filter.
QString textOf(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Bcd>())
        return v.value<Bcd>().toString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

// Integer value of a numeric operand, or nullopt when it has none in range.
std::optional<qint64> integerOf(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Bcd>())
        return v.value<Bcd>().toInt64Truncated();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // Converting a double outside the qint64 range is undefined in C++, as is converting
        // infinity or NaN. The bound lies just below 2^63, about 9.22e18, so values passing it can
        // be cast; the cast drops the fraction, making 2.7 into 2.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return std::nullopt;
        return qint64(d);
    }
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(i) : std::nullopt;
}

// Carries no filter text, since a node does not know it. matches() catches this exception type and
// turns it into the error the user sees.
[[noreturn]] void outOfRange() { throw std::overflow_error("filter: value out of range"); }

// Computes in Bcd when both operands can be read as one, and in double otherwise. A null operand,
// or one that cannot be read as a number, makes the result null, so a comparison built on it is
// false.
QVariant arith(QChar op, const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return QVariant();
    if (op == QLatin1Char('|'))
        return textOf(a) + textOf(b);
    // Between two texts "+" joins, as "||" does: '1' + '2' gives "12". With a number on either
    // side it adds, so '1' + 2 gives 3. This test must stay before the numeric conversion, which
    // would read both texts as numbers.
    if (op == QLatin1Char('+') && a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() + b.toString();
    auto num = [](const QVariant &v) -> std::optional<Bcd> {
        if (v.userType() == qMetaTypeId<Bcd>())
            return v.value<Bcd>();
        // A double is deliberately left without a Bcd value. One double operand thus moves the
        // whole operation to the double branch below.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return std::nullopt;
        if (cds_detail::isNumberVariant(v))
            return Bcd::fromInt(v.toLongLong());
        Bcd b;
        if (Bcd::tryParse(v.toString().trimmed(), &b))
            return b;
        return std::nullopt;
    };
    const auto x = num(a), y = num(b);
    // Division is kept out of the Bcd branch even for two exact operands, so 7 / 2 is computed in
    // double and gives 3.5.
    if (x && y && op != QLatin1Char('/')) {
        if (op == QLatin1Char('+')) return QVariant::fromValue(*x + *y);
        if (op == QLatin1Char('-')) return QVariant::fromValue(*x - *y);
        return QVariant::fromValue(*x * *y);
    }
    bool ok1 = false, ok2 = false;
    const double d1 = x ? x->toDouble() : a.toDouble(&ok1);
    const double d2 = y ? y->toDouble() : b.toDouble(&ok2);
    // The ok flags are set only for operands without a Bcd value, so each one is checked only in
    // that case.
    if ((!x && !ok1) || (!y && !ok2))
        return QVariant();
    switch (op.unicode()) {
    case '+': return d1 + d2;
    case '-': return d1 - d2;
    case '*': return d1 * d2;
    // Dividing by zero gives null instead of an error, so a row with a zero divisor fails a
    // comparison such as "A / B > 1" and the filter goes on to other rows.
    default: return d2 == 0 ? QVariant() : QVariant(d1 / d2);
    }
}

// A run of operators of one precedence ("A + B - C"), applied from the left;
// one node for the run keeps long sums from making the tree deep.
struct Arith : FilterExpr {
    Node first;
    std::vector<std::pair<QChar, Node>> rest;
    explicit Arith(Node f) : first(std::move(f)) {}
    QVariant value(const QVariantList &row) const override
    {
        QVariant acc = first->value(row);
        for (const auto &[op, operand] : rest) {
            // Nothing later in the run can undo a null, so the remaining operands are not
            // evaluated.
            if (acc.isNull())
                break;
            acc = arith(op, acc, operand->value(row));
        }
        return acc;
    }
};

struct Negate : FilterExpr {
    Node e;
    explicit Negate(Node x) : e(std::move(x)) {}
    QVariant value(const QVariantList &row) const override
    {
        const QVariant v = e->value(row);
        if (v.isNull())
            return v;
        if (v.userType() == qMetaTypeId<Bcd>()) {
            const Bcd b = v.value<Bcd>();
            // The lowest qint64 has no positive counterpart, so negating it would overflow. Both
            // this branch and the integer one below test for it before negating.
            if (b.units() == std::numeric_limits<qint64>::min())
                outOfRange();
            return QVariant::fromValue(-b);
        }
        if (v.typeId() == QMetaType::Double)
            return -v.toDouble();
        const qint64 i = v.toLongLong();
        if (i == std::numeric_limits<qint64>::min())
            outOfRange();
        return -i;
    }
};

// The parser stores the name in upper case and checks the number of arguments, so value() compares
// names directly and indexes args without testing its size. The first argument is turned into
// text, so UPPER(12) gives the text "12".
struct Func : FilterExpr {
    QString name;
    std::vector<Node> args;
    QVariant value(const QVariantList &row) const override
    {
        const QVariant a = args[0]->value(row);
        if (a.isNull())
            return a;
        const QString s = textOf(a);
        if (name == QLatin1String("UPPER")) return s.toUpper();
        if (name == QLatin1String("LOWER")) return s.toLower();
        if (name == QLatin1String("TRIM")) return s.trimmed();
        if (name == QLatin1String("TRIMLEFT")) {
            int i = 0;
            while (i < s.size() && s[i].isSpace()) ++i;
            return s.mid(i);
        }
        if (name == QLatin1String("TRIMRIGHT")) {
            int n = s.size();
            while (n > 0 && s[n - 1].isSpace()) --n;
            return s.left(n);
        }
        // SUBSTRING(text, start[, length]), start from 1; a start before the
        // text counts from its first character, any length past it stops at its end.
        const QVariant st = args[1]->value(row);
        if (st.isNull())
            return QVariant();
        const std::optional<qint64> from = integerOf(st);
        if (!from)
            return QVariant();
        // The start is limited to the text length before it is narrowed, so a huge one simply
        // yields an empty text. For SUBSTRING('ABCDE', 2, 3) start becomes 1, the length is
        // limited to min(3, 4) = 3, and the result is "BCD".
        const qsizetype start = *from <= 1 ? 0 : qsizetype(std::min<qint64>(*from - 1, s.size()));
        if (args.size() > 2) {
            const QVariant len = args[2]->value(row);
            if (len.isNull())
                return QVariant();
            const std::optional<qint64> count = integerOf(len);
            if (!count)
                return QVariant();
            if (*count <= 0)
                return QString();
            return s.mid(start, qsizetype(std::min<qint64>(*count, s.size() - start)));
        }
        return s.mid(start);
    }
};

// ------------------------------------------------------------------ parser

struct Token {
    enum Kind { End, Ident, Number, String, Op } kind = End;
    QString text;
    // Holds the constant of a Number or String token. For an Ident it is a marker: valid when the
    // name was bracketed, invalid when the name may still be a keyword or a function.
    QVariant value;
    int pos = 0; // 1-based
};

// Splits the text into tokens in the constructor, then reads them by recursive descent, with one
// method for each precedence level from condition() down to primary(). Any failure throws
// EDatabaseError with a position, and the nodes built so far are released by their owners. The
// field definitions are held by reference, so a Parser must not outlive them.
class Parser {
public:
    Parser(const QString &text, const TFieldDefs &defs) : m_text(text), m_defs(defs) { tokenize(); }

    Node parse()
    {
        // The token list always ends with an End token, so a single token means that the text was
        // empty or blank.
        if (m_tokens.size() == 1)
            fail(QStringLiteral("expressão vazia"), 1);
        Node n = condition();
        // The grammar stops at the first token it cannot use. "A = 1 = 2" is read up to the 1, and
        // the second "=" is refused here because comparisons do not chain.
        if (peek().kind != Token::End)
            fail(QStringLiteral("'%1' inesperado").arg(peek().text), peek().pos);
        requireCondition(n, 1);
        return n;
    }

private:
    [[noreturn]] void fail(const QString &what, int pos) const
    {
        throw EDatabaseError(QStringLiteral("Expressão de filtro inválida \"%1\": %2 (posição %3)")
                                 .arg(quoted(m_text), what, QString::number(pos)));
    }

    void tokenize()
    {
        const QString &s = m_text;
        int i = 0;
        while (true) {
            while (i < s.size() && s[i].isSpace())
                ++i;
            Token t;
            t.pos = i + 1;
            if (i >= s.size()) {
                m_tokens.push_back(t);
                return;
            }
            const QChar c = s[i];
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                QString v;
                int j = i + 1;
                bool closed = false;
                while (j < s.size()) {
                    if (s[j] == c) {
                        // A doubled quote stands for one quote inside the text: 'it''s' becomes
                        // it's. The other kind of quote needs no doubling, because only the
                        // opening character is looked for.
                        if (j + 1 < s.size() && s[j + 1] == c) { v += c; j += 2; continue; }
                        closed = true;
                        ++j;
                        break;
                    }
                    v += s[j++];
                }
                if (!closed)
                    fail(QStringLiteral("texto sem aspas de fechamento"), t.pos);
                t.kind = Token::String;
                t.value = v;
                t.text = s.mid(i, j - i);
                i = j;
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < s.size() && s[i + 1].isDigit())) {
                // A sign is never part of the number. If it were, "A-5" would be a field followed
                // by a number with no operator between them; as it stands, a leading minus becomes
                // a Negate node instead.
                int j = i;
                // Takes every digit and point in one go, so "1.2.3" becomes one malformed number
                // with a clear error rather than two numbers side by side.
                while (j < s.size() && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                    ++j;
                t.kind = Token::Number;
                t.text = s.mid(i, j - i);
                Bcd b;
                if (!Bcd::tryParse(t.text, &b))
                    fail(QStringLiteral("número inválido '%1'").arg(t.text), t.pos);
                // A number without a point is stored as a plain 64-bit integer, one with a point
                // as a Bcd. Both stay exact, which a double would not guarantee.
                t.value = t.text.contains(QLatin1Char('.')) ? QVariant::fromValue(b) : QVariant(b.units());
                // Without this test "12A" would be split into the number 12 and a field A, and the
                // error would point to the wrong thing.
                if (j < s.size() && (s[j].isLetter() || s[j] == QLatin1Char('_')))
                    fail(QStringLiteral("número inválido '%1'").arg(s.mid(i, j - i + 1)), t.pos);
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i;
                while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('$')))
                    ++j;
                t.kind = Token::Ident;
                t.text = s.mid(i, j - i);
                i = j;
            } else if (c == QLatin1Char('[')) {
                const int j = s.indexOf(QLatin1Char(']'), i + 1);
                if (j < 0)
                    fail(QStringLiteral("nome de campo sem ']'"), t.pos);
                t.kind = Token::Ident;
                t.text = s.mid(i + 1, j - i - 1);
                t.value = true; // bracketed: always a field name
                i = j + 1;
            } else {
                // The first operator that fits wins, so the two-character ones must come first.
                // With "<" ahead of "<=", the text "<=" would be read as two operators.
                static const char *ops[] = {"<>", "!=", "<=", ">=", "||", "=", "<", ">", "(", ")", ",", "+", "-", "*", "/"};
                bool found = false;
                for (const char *op : ops) {
                    const QLatin1String o(op);
                    if (QStringView(s).mid(i).startsWith(o)) {
                        t.kind = Token::Op;
                        t.text = o;
                        i += int(o.size());
                        found = true;
                        break;
                    }
                }
                if (!found)
                    fail(QStringLiteral("caractere inesperado '%1'").arg(c), t.pos);
            }
            m_tokens.push_back(t);
        }
    }

    // Looking beyond the list gives the End token again, and take() never moves past it. Lookahead
    // and error positions are therefore valid at the end of the text without extra checks.
    const Token &peek(int ahead = 0) const { return m_tokens[qMin(m_at + ahead, int(m_tokens.size()) - 1)]; }
    Token take() { Token t = peek(); if (m_at < int(m_tokens.size()) - 1) ++m_at; return t; }
    bool isKeyword(const Token &t, const char *kw) const
    {
        // A bracketed name carries a valid value and so is never a keyword: [NOT] or [NULL] can
        // name a field.
        return t.kind == Token::Ident && !t.value.isValid() && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const Token &t, const char *op) const { return t.kind == Token::Op && t.text == QLatin1String(op); }
    void expectOp(const char *op)
    {
        if (!isOp(peek(), op))
            fail(peek().kind == Token::End ? QStringLiteral("esperado '%1' no fim").arg(QLatin1String(op))
                                           : QStringLiteral("esperado '%1' em vez de '%2'").arg(QLatin1String(op), peek().text),
                 peek().pos);
        take();
    }
    void requireCondition(const Node &n, int pos) const
    {
        if (!n->isCondition())
            fail(QStringLiteral("esperada uma condição"), pos);
    }

    // Counts one level of nesting while a nested part is read; every recursion
    // of the grammar passes through one, so the parser's stack, the tree's
    // depth and its evaluation stay bounded.
    class Nesting {
    public:
        explicit Nesting(Parser &p) : m_p(p)
        {
            // The outermost condition() already counts as one level, so 99 nested parentheses are
            // accepted and the hundredth raises the depth to 101 and fails. If this throws, the
            // destructor does not run and m_depth stays raised, which does no harm because the
            // parse is over.
            if (++m_p.m_depth > kMaxNesting)
                m_p.fail(QStringLiteral("expressão aninhada em mais de %1 níveis").arg(kMaxNesting), m_p.peek().pos);
        }
        ~Nesting() { --m_p.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_p;
    };

    Node condition()
    {
        const Nesting level(*this);
        int pos = peek().pos;
        Node l = andExpr();
        while (isKeyword(peek(), "OR")) {
            requireCondition(l, pos);
            take();
            pos = peek().pos;
            Node r = andExpr();
            requireCondition(r, pos);
            // Wraps the left side only when it is not already an OR node; otherwise the term joins
            // the existing run. In "A AND B OR C" the left side is a Logic node, but for AND, so a
            // new OR node takes it as its first term.
            if (!dynamic_cast<Logic *>(l.get()) || static_cast<Logic *>(l.get())->isAnd)
                l = std::make_unique<Logic>(false, std::move(l));
            static_cast<Logic *>(l.get())->terms.push_back(std::move(r));
        }
        return l;
    }

    Node andExpr()
    {
        int pos = peek().pos;
        Node l = notExpr();
        while (isKeyword(peek(), "AND")) {
            requireCondition(l, pos);
            take();
            pos = peek().pos;
            Node r = notExpr();
            requireCondition(r, pos);
            if (!dynamic_cast<Logic *>(l.get()) || !static_cast<Logic *>(l.get())->isAnd)
                l = std::make_unique<Logic>(true, std::move(l));
            static_cast<Logic *>(l.get())->terms.push_back(std::move(r));
        }
        return l;
    }

    Node notExpr()
    {
        if (isKeyword(peek(), "NOT")) {
            const Nesting level(*this);
            take();
            const int pos = peek().pos;
            Node e = notExpr();
            requireCondition(e, pos);
            return std::make_unique<Not>(std::move(e));
        }
        return predicate();
    }

    static bool isNullLiteral(const Node &n)
    {
        const auto *lit = dynamic_cast<const Literal *>(n.get());
        return lit && lit->v.isNull();
    }

    Node predicate()
    {
        Node l = sum();
        const Token t = peek();
        if (t.kind == Token::Op) {
            CmpOp op;
            if (t.text == QLatin1String("=")) op = CmpOp::Eq;
            else if (t.text == QLatin1String("<>") || t.text == QLatin1String("!=")) op = CmpOp::Ne;
            else if (t.text == QLatin1String("<")) op = CmpOp::Lt;
            else if (t.text == QLatin1String(">")) op = CmpOp::Gt;
            else if (t.text == QLatin1String("<=")) op = CmpOp::Le;
            else if (t.text == QLatin1String(">=")) op = CmpOp::Ge;
            else return l;
            take();
            if (peek().kind == Token::End)
                fail(QStringLiteral("falta o valor depois de '%1'").arg(t.text), peek().pos);
            Node r = sum();
            // Decided while parsing, since at run time a null operand makes a comparison false.
            // The side that is not NULL is kept, so "NULL = X" works like "X = NULL", and "NULL =
            // NULL" keeps the left side and is true.
            if ((op == CmpOp::Eq || op == CmpOp::Ne) && (isNullLiteral(l) || isNullLiteral(r)))
                return std::make_unique<IsNull>(isNullLiteral(r) ? std::move(l) : std::move(r), op == CmpOp::Ne);
            return std::make_unique<Compare>(op, std::move(l), std::move(r));
        }
        bool negate = false;
        // NOT is consumed only when LIKE or IN follows it. In "A NOT B" it stays unread, and
        // parse() then reports it as unexpected.
        if (isKeyword(t, "NOT") && (isKeyword(peek(1), "LIKE") || isKeyword(peek(1), "IN"))) {
            take();
            negate = true;
        }
        if (isKeyword(peek(), "LIKE")) {
            take();
            Node p = sum();
            return std::make_unique<Like>(std::move(l), std::move(p), negate);
        }
        if (isKeyword(peek(), "IN")) {
            take();
            expectOp("(");
            auto in = std::make_unique<In>();
            in->e = std::move(l);
            in->negate = negate;
            // At least one item is required: for "IN ()" the closing parenthesis reaches
            // primary(), which refuses it.
            in->list.push_back(sum());
            while (isOp(peek(), ",")) {
                take();
                in->list.push_back(sum());
            }
            expectOp(")");
            return in;
        }
        if (isKeyword(peek(), "IS")) {
            take();
            bool neg = false;
            if (isKeyword(peek(), "NOT")) { take(); neg = true; }
            if (!isKeyword(peek(), "NULL"))
                fail(QStringLiteral("esperado NULL depois de IS"), peek().pos);
            take();
            return std::make_unique<IsNull>(std::move(l), neg);
        }
        return l;
    }

    Node sum()
    {
        Node l = product();
        if (!(isOp(peek(), "+") || isOp(peek(), "-") || isOp(peek(), "||")))
            return l;
        // "||" shares its precedence with "+" and "-", so order matters: 'A' || 1 + 2 first joins
        // "A1", then fails to add 2 to it and gives null. Write 'A' || (1 + 2) to get "A3".
        auto run = std::make_unique<Arith>(std::move(l));
        while (isOp(peek(), "+") || isOp(peek(), "-") || isOp(peek(), "||")) {
            // The first character is enough to tell the operators apart; "||" is passed on as '|',
            // which is what arith() tests for.
            const QChar op = take().text[0];
            run->rest.emplace_back(op, product());
        }
        return run;
    }

    Node product()
    {
        Node l = unary();
        if (!(isOp(peek(), "*") || isOp(peek(), "/")))
            return l;
        auto run = std::make_unique<Arith>(std::move(l));
        while (isOp(peek(), "*") || isOp(peek(), "/")) {
            const QChar op = take().text[0];
            run->rest.emplace_back(op, unary());
        }
        return run;
    }

    Node unary()
    {
        if (isOp(peek(), "-")) {
            const Nesting level(*this);
            take();
            return std::make_unique<Negate>(unary());
        }
        return primary();
    }

    Node primary()
    {
        const Token t = take();
        switch (t.kind) {
        case Token::End:
            fail(QStringLiteral("expressão incompleta"), t.pos);
        case Token::Number:
        case Token::String:
            return std::make_unique<Literal>(t.value);
        case Token::Op:
            if (t.text == QLatin1String("(")) {
                // Parentheses hold either a condition or a value, because condition() returns a
                // plain sum unchanged when no connective follows. That lets "(A + 1) * 2 = 10" and
                // "(A = 1 OR B = 2) AND C = 3" share this branch.
                Node e = condition();
                expectOp(")");
                return std::make_unique<Paren>(std::move(e));
            }
            fail(QStringLiteral("'%1' inesperado").arg(t.text), t.pos);
        case Token::Ident:
            break;
        }
        if (!t.value.isValid()) {
            if (isKeyword(t, "NULL"))
                return std::make_unique<Literal>(QVariant());
            if (isKeyword(t, "TRUE"))
                return std::make_unique<Literal>(QVariant(true));
            if (isKeyword(t, "FALSE"))
                return std::make_unique<Literal>(QVariant(false));
            // A name followed by "(" is treated as a function before any field is looked up. A
            // field called UPPER can still be used alone, or in brackets.
            if (isOp(peek(), "("))
                return function(t);
            for (const char *kw : {"AND", "OR", "NOT", "LIKE", "IS", "IN"})
                if (isKeyword(t, kw))
                    fail(QStringLiteral("'%1' inesperado").arg(t.text), t.pos);
        }
        // Names are resolved while parsing, so an unknown field is reported once, with its
        // position, and not for each row.
        const int idx = m_defs.IndexOf(t.text);
        if (idx < 0)
            fail(QStringLiteral("campo '%1' não encontrado").arg(t.text), t.pos);
        return std::make_unique<FieldRef>(idx, m_defs[idx].DataType == ftBoolean);
    }

    Node function(const Token &t)
    {
        const QString name = t.text.toUpper();
        int minArgs = 1, maxArgs = 1;
        if (name == QLatin1String("SUBSTRING")) { minArgs = 2; maxArgs = 3; }
        else if (name != QLatin1String("UPPER") && name != QLatin1String("LOWER") && name != QLatin1String("TRIM")
                 && name != QLatin1String("TRIMLEFT") && name != QLatin1String("TRIMRIGHT"))
            fail(QStringLiteral("função desconhecida '%1'").arg(t.text), t.pos);
        const Nesting level(*this);
        expectOp("(");
        auto f = std::make_unique<Func>();
        f->name = name;
        f->args.push_back(sum());
        while (isOp(peek(), ",")) {
            take();
            f->args.push_back(sum());
        }
        expectOp(")");
        // Checked after the whole list is read, so the error concerns the count and not a stray
        // comma. Func::value() relies on this check when it indexes its arguments.
        if (int(f->args.size()) < minArgs || int(f->args.size()) > maxArgs)
            fail(QStringLiteral("número de argumentos errado em %1").arg(t.text), t.pos);
        return f;
    }

    QString m_text;
    const TFieldDefs &m_defs;
    std::vector<Token> m_tokens;
    int m_at = 0;
    int m_depth = 0;
};

} // namespace

TFilterExpression::TFilterExpression(const QString &text, const TFieldDefs &fields) : m_text(text)
{
    // The parser is a temporary and the finished tree keeps no reference to the field definitions,
    // only positions in them. If fields are later added, removed or reordered, the expression must
    // be built again.
    m_root = Parser(text, fields).parse();
}

// Defined here rather than inline because FilterExpr is a complete type only in this file, and
// destroying the tree needs its destructor.
TFilterExpression::~TFilterExpression() = default;
TFilterExpression::TFilterExpression(TFilterExpression &&) noexcept = default;
TFilterExpression &TFilterExpression::operator=(TFilterExpression &&) noexcept = default;

bool TFilterExpression::matches(const QVariantList &values) const
{
    try {
        return m_root->test(values);
    } catch (const std::overflow_error &) {
        throw EDatabaseError(QStringLiteral("Expressão de filtro \"%1\": um cálculo passa do maior número que o filtro comporta.")
                                 .arg(quoted(m_text)));
    }
}
