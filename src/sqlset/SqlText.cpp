/*
 * Reads SQL with one small walker that knows quotes and comments instead of a full grammar, and
 * separately keeps lists of name=value lines. The walker passes plain characters to one callback
 * and whole quoted or commented runs to another. Parameter replacement uses it directly, while
 * keyword searches run on blanked copies of the text. Those copies keep the original length, so a
 * position found in a copy can be used to cut the name out of the original. The list's mutators
 * end in a single notification, sent once the lines are already updated.
 */
#include "sqlset/SqlText.h"

namespace sqlset {

namespace {

// This one test decides both where a parameter name ends and whether a keyword stands alone, so
// ORDER_ID is never taken for "order".
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Walks the text calling `plain` for each character outside quotes and
// comments, with its position; quoted runs and comments are skipped whole and
// copied by `copy`.
template <typename Plain, typename Copy>
void scan(const QString &s, Plain plain, Copy copy)
{
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled quote is an escaped one and stays inside the run: 'it''s' is
                    // copied as a single piece.
                    if (j + 1 < n && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // For an unterminated quote j stops at n, so j + 1 is clamped and the run takes the
            // rest of the text.
            const int end = std::min(j + 1, n);
            copy(i, end);
            i = end;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            int j = i;
            // The newline itself is left out of the comment run and reaches plain as an ordinary
            // character.
            while (j < n && s[j] != QLatin1Char('\n'))
                ++j;
            copy(i, j);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int e = int(s.indexOf(QLatin1String("*/"), i + 2));
            const int end = e < 0 ? n : e + 2;
            copy(i, end);
            i = end;
            continue;
        }
        // plain returns the next index to read, which lets it consume several characters at once.
        // It must return more than i, or the loop never ends.
        i = plain(i);
    }
}

// The text with quoted runs and comments blanked out (same length), so that
// keyword searches see only statement structure.
QString blanked(const QString &sql)
{
    QString out = sql;
    scan(
        sql, [](int i) { return i + 1; },
        [&](int a, int b) {
            for (int k = a; k < b; ++k)
                out[k] = QLatin1Char(' ');
        });
    return out;
}

// Top-level (depth 0) copy: text inside parentheses blanked too.
QString topLevel(const QString &sql)
{
    // Quotes and comments go first, so a parenthesis inside a literal cannot shift the depth.
    QString out = blanked(sql);
    int depth = 0;
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c == QLatin1Char('(')) {
            ++depth;
            out[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char(')')) {
            // Without the floor at 0, a stray ")" would make the depth negative and the contents
            // of the next "(" would stay visible.
            depth = std::max(0, depth - 1);
            out[i] = QLatin1Char(' ');
        } else if (depth > 0) {
            out[i] = QLatin1Char(' ');
        }
    }
    return out;
}

int findWord(const QString &text, const QString &word, int from = 0)
{
    // A hit inside a longer word is rejected and the search resumes one character on: in "fromage
    // from t" the hit at 0 fails because "a" follows, and 8 is returned.
    for (int i = int(text.indexOf(word, from, Qt::CaseInsensitive)); i >= 0;
         i = int(text.indexOf(word, i + 1, Qt::CaseInsensitive))) {
        const bool startOk = i == 0 || !isNameChar(text[i - 1]);
        const int e = i + int(word.size());
        const bool endOk = e >= text.size() || !isNameChar(text[e]);
        if (startOk && endOk)
            return i;
    }
    return -1;
}

}  // namespace

ParsedParams parseParams(const QString &sql)
{
    ParsedParams r;
    // The output never outgrows the input, since each reference of two or more characters shrinks
    // to one "?".
    r.positional.reserve(sql.size());
    const int n = int(sql.size());
    scan(
        sql,
        [&](int i) {
            const QChar c = sql[i];
            if (c == QLatin1Char(':') && i + 1 < n) {
                // "::" is not a parameter; neither is a colon right after a name character.
                const bool afterName = i > 0 && (isNameChar(sql[i - 1]) || sql[i - 1] == QLatin1Char(':'));
                if (!afterName && sql[i + 1] == QLatin1Char('"')) {
                    const int e = int(sql.indexOf(QLatin1Char('"'), i + 2));
                    // Handled here before scan can see the quote as the start of a quoted run.
                    // With an empty name or no closing quote the colon is copied as it is, and
                    // scan then treats the quote as ordinary quoted text.
                    if (e > i + 2) {
                        r.references << sql.mid(i + 2, e - i - 2);
                        r.positional += QLatin1Char('?');
                        return e + 1;
                    }
                }
                if (!afterName && isNameChar(sql[i + 1])) {
                    int j = i + 1;
                    while (j < n && isNameChar(sql[j]))
                        ++j;
                    // Repeats are kept, one reference per marker: "A=:ID OR B=:ID" gives ID, ID
                    // and "A=? OR B=?", so values can be bound by position.
                    r.references << sql.mid(i + 1, j - i - 1);
                    r.positional += QLatin1Char('?');
                    return j;
                }
            }
            r.positional += c;
            return i + 1;
        },
        [&](int a, int b) { r.positional += sql.mid(a, b - a); });
    return r;
}

QString firstWord(const QString &sql)
{
    const QString t = blanked(sql);
    int i = 0;
    while (i < t.size() && (t[i].isSpace() || t[i] == QLatin1Char('(')))
        ++i;
    int j = i;
    while (j < t.size() && isNameChar(t[j]))
        ++j;
    return t.mid(i, j - i).toLower();
}

QString singleTableName(const QString &sql)
{
    // Subqueries are blanked, so in "SELECT (SELECT MAX(X) FROM B) FROM a" only the outer FROM is
    // found and the result is "A".
    const QString top = topLevel(sql);
    const int from = findWord(top, QStringLiteral("from"));
    if (from < 0)
        return {};
    // The FROM clause runs to the next clause keyword.
    int end = int(top.size());
    for (const char *kw : {"where", "group", "having", "order", "union", "plan", "rows", "for", "with"}) {
        const int k = findWord(top, QLatin1String(kw), from + 4);
        if (k >= 0 && k < end)
            end = k;
    }
    const QString clause = top.mid(from + 4, end - from - 4);
    // Commas within parentheses or quoted names are already blanked here, so only a comma between
    // sources counts. PROC(1, 2) therefore passes this test and is turned away by the parenthesis
    // check at the end.
    if (clause.contains(QLatin1Char(',')) || findWord(clause, QStringLiteral("join")) >= 0)
        return {};
    // Take the name from the original text (quoted names keep their case).
    int i = from + 4;
    while (i < end && sql[i].isSpace())
        ++i;
    if (i >= end)
        return {};
    if (sql[i] == QLatin1Char('"')) {
        const int e = int(sql.indexOf(QLatin1Char('"'), i + 1));
        return e > i ? sql.mid(i + 1, e - i - 1) : QString();
    }
    if (sql[i] == QLatin1Char('('))
        return {};  // a derived table
    int j = i;
    // The dot is accepted, so a qualified name is returned whole.
    while (j < end && (isNameChar(sql[j]) || sql[j] == QLatin1Char('.')))
        ++j;
    const QString name = sql.mid(i, j - i).toUpper();
    // "FROM PROC(...)": a selectable procedure, not a table.
    int k = j;
    while (k < sql.size() && sql[k].isSpace())
        ++k;
    if (k < sql.size() && sql[k] == QLatin1Char('('))
        return {};
    return name;
}

bool hasOrderBy(const QString &sql)
{
    // An ORDER BY inside a subquery or a window's OVER (...) is blanked and does not count.
    const QString top = topLevel(sql);
    const int o = findWord(top, QStringLiteral("order"));
    if (o < 0)
        return false;
    return findWord(top, QStringLiteral("by"), o + 5) >= 0;
}

QString quoteName(const QString &name, const QString &quote)
{
    // An empty quote string falls back to the double quote. A"B then becomes "A""B".
    const QString q = quote.isEmpty() ? QStringLiteral("\"") : quote;
    QString inner = name;
    inner.replace(q, q + q);
    return q + inner + q;
}

}  // namespace sqlset

// ---------------------------------------------------------------- TStringList

QString TStringList::Text() const
{
    // Every line is terminated, including the last. SetText drops the one empty piece this leaves
    // after splitting, so a list whose lines hold no line breaks survives the round trip.
    QString out;
    for (const QString &l : m_lines)
        out += l + QLatin1Char('\n');
    return out;
}

void TStringList::SetText(const QString &text)
{
    QString t = text;
    // CRLF must be replaced before lone CR, or each CRLF would turn into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // Only one trailing empty piece goes: "a\n\n" keeps a blank second line, and empty text gives
    // an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_lines = lines;
    changed();
}

void TStringList::Assign(const QStringList &lines)
{
    m_lines = lines;
    changed();
}

void TStringList::Clear()
{
    m_lines.clear();
    changed();
}

void TStringList::Add(const QString &line)
{
    m_lines.append(line);
    changed();
}

QString TStringList::Names(int i) const
{
    // The index must be within the list; it is not checked here.
    const QString &l = m_lines.at(i);
    const int eq = int(l.indexOf(QLatin1Char('=')));
    return eq < 0 ? QString() : l.left(eq);
}

int TStringList::IndexOfName(const QString &name) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &l = m_lines[i];
        const int eq = int(l.indexOf(QLatin1Char('=')));
        // A line without "=" has no name and never matches, not even an empty name.
        if (eq >= 0 && QStringView(l).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Values(const QString &name) const
{
    const int i = IndexOfName(name);
    if (i < 0)
        return {};
    const QString &l = m_lines[i];
    // Only the first "=" separates, so "A=b=c" has the value "b=c".
    return l.mid(l.indexOf(QLatin1Char('=')) + 1);
}

void TStringList::SetValue(const QString &name, const QString &value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            m_lines.removeAt(i);
    } else if (i >= 0) {
        // The line keeps its place but takes the caller's spelling of the name.
        m_lines[i] = name + QLatin1Char('=') + value;
    } else {
        m_lines.append(name + QLatin1Char('=') + value);
    }
    // The notification is sent even when an empty value found no line to remove.
    changed();
}

void TStringList::changed()
{
    if (OnChange)
        OnChange();
}
