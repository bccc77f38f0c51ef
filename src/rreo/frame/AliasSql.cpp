/*
 * Copies an SQL fragment in one pass from left to right, replacing only names that are directly
 * followed by a dot and match an entry of the list. Quoted runs, comments and names are each
 * consumed whole, so text inside one of them is not taken for an alias.
 */
#include "rreo/frame/AliasSql.h"

namespace rreo {

namespace {

bool inicioNome(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool parteNome(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

} // namespace

QString TrocaAliasSql(const QString &sql, const QList<QPair<QString, QString>> &trocas)
{
    QString r;
    r.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Copies a quoted run (the quote doubled inside it stands for itself).
    auto citacao = [&](QChar aspa) {
        r.append(sql[i++]);
        while (i < n) {
            const QChar c = sql[i++];
            r.append(c);
            // In 'it''s' the quote after t is followed by another, so both are copied and the run
            // goes on. An unclosed quote copies the rest of the text.
            if (c == aspa) {
                if (i < n && sql[i] == aspa) {
                    r.append(sql[i++]);
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            citacao(c);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype fim = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype ate = fim < 0 ? n : fim + 1;
            r.append(QStringView(sql).mid(i, ate - i));
            i = ate;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype ate = fim < 0 ? n : fim + 2;
            r.append(QStringView(sql).mid(i, ate - i));
            i = ate;
        } else if (inicioNome(c)) {
            qsizetype j = i + 1;
            while (j < n && parteNome(sql[j]))
                ++j;
            const QStringView nome = QStringView(sql).mid(i, j - i);
            const QString *novo = nullptr;
            if (j < n && sql[j] == QLatin1Char('.')) {
                // The first matching pair wins and its replacement is not scanned again: with R to
                // T and T to R, "R.A = T.B" becomes "T.A = R.B".
                for (const auto &t : trocas)
                    if (nome.compare(t.first, Qt::CaseInsensitive) == 0) {
                        novo = &t.second;
                        break;
                    }
            }
            if (novo)
                r.append(*novo);
            else
                r.append(nome);
            i = j;
        } else {
            r.append(c);
            ++i;
        }
    }
    return r;
}

} // namespace rreo
