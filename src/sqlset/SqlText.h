#pragma once
// Statement-text helpers of the SQL dataset layer: named parameters, the
// first word, the table a single-table statement reads, and name=value lists.

#include <QString>
#include <QStringList>

#include <functional>

namespace sqlset {

// ":NAME" references outside quoted text (and outside comments), in order of
// appearance (a name may repeat), and the text with each one turned into "?".
struct ParsedParams {
    QStringList references;
    QString positional;
};
ParsedParams parseParams(const QString &sql);

// First word, lower-cased ("select", "update", ...), skipping blanks, comments and "(".
QString firstWord(const QString &sql);

// The table a statement reads when it reads exactly one (the first name after
// the top-level FROM, unquoted names upper-cased); empty for joins, several
// tables, or no FROM at all.
QString singleTableName(const QString &sql);

// True when the text has a top-level ORDER BY.
bool hasOrderBy(const QString &sql);

// Quotes an identifier with the quote character, doubling quotes inside it.
QString quoteName(const QString &name, const QString &quote);

}  // namespace sqlset

// A list of "name=value" lines, as connection parameters are kept. Names are
// matched without regard to case; order is kept.
class TStringList {
public:
    TStringList() = default;
    TStringList(const QStringList &lines) : m_lines(lines) {}

    int Count() const { return int(m_lines.size()); }
    const QStringList &Lines() const { return m_lines; }
    QString operator[](int i) const { return m_lines.at(i); }
    QString Text() const;
    void SetText(const QString &text);
    void Assign(const QStringList &lines);
    void Clear();
    void Add(const QString &line);

    QString Names(int i) const;
    // Value of the first line whose name matches; empty when absent.
    QString Values(const QString &name) const;
    // Replaces the first matching line's value, or appends "name=value"; an
    // empty value removes the line (as the platform's lists do).
    void SetValue(const QString &name, const QString &value);
    int IndexOfName(const QString &name) const;
    bool HasName(const QString &name) const { return IndexOfName(name) >= 0; }

    // Called after every change.
    std::function<void()> OnChange;

    bool operator==(const TStringList &o) const { return m_lines == o.m_lines; }

private:
    void changed();
    QStringList m_lines;
};
