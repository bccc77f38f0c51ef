/*
 * Tells which annexes are required for a combination of entity, population, period and reference,
 * and converts an annex number to Roman numerals. The first three texts are joined into one key
 * that picks a branch; the reference then picks the list within it.
 */
#include "exports/tcems/AnexosExigidosMS.h"

#include <QStringList>

namespace tcems {

namespace {

// ate(3) gives 1, 2, 3; an n below 1 gives an empty list.
QList<int> ate(int n)
{
    QList<int> r;
    for (int i = 1; i <= n; ++i)
        r << i;
    return r;
}

} // namespace

AnexosExigidos AnexosExigidosMS(const QString &ent, const QString &pop, const QString &per, const QString &ref)
{
    AnexosExigidos r;
    const QString chave = ent + QLatin1Char('|') + pop + QLatin1Char('|') + per;
    // Returns no annex list of its own and also forbids skipping, unlike a key that matches no
    // branch, which returns the result as it was constructed.
    auto nenhum = [&] {
        r.pularPermitido = false;
        return r;
    };
    // Compares whole texts, so "1" matches but "01" does not.
    auto em = [&](std::initializer_list<const char *> refs) {
        for (const char *x : refs) {
            if (ref == QLatin1String(x))
                return true;
        }
        return false;
    };
    // Annexes 1 to 7 without 5 and 6, shared by the PRE keys for references before the last.
    const QList<int> rgfReduzido{1, 2, 3, 4, 7};
    if (chave == QLatin1String("CAM|INF|BIM") || chave == QLatin1String("CAM|SUP|BIM") ||
        chave == QLatin1String("CAM|SUP|SEM") || chave == QLatin1String("PRE|SUP|SEM"))
        return nenhum();
    if (chave == QLatin1String("CAM|INF|QUA") || chave == QLatin1String("CAM|SUP|QUA")) {
        // Any reference other than 1 and 2, as the table has it, takes the full set.
        r.anexos = em({"1", "2"}) ? QList<int>{1} : QList<int>{1, 5, 6, 7};
    } else if (chave == QLatin1String("CAM|INF|SEM")) {
        r.anexos = em({"1"}) ? QList<int>{1} : QList<int>{1, 5, 6, 7};
    } else if (chave == QLatin1String("PRE|INF|BIM")) {
        // A reference outside 1 to 6 matches no test and leaves the list unfilled; the CAM keys
        // above send unknown references to their full set instead.
        if (em({"1", "2", "4", "5"}))
            r.anexos = {1, 2, 8, 12};
        else if (em({"3"}))
            r.anexos = {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14};
        else if (em({"6"}))
            r.anexos = ate(14);
    } else if (chave == QLatin1String("PRE|SUP|BIM")) {
        // The long list is 1 to 14 without 9, 10 and 11, which are added only for reference 6.
        if (em({"1", "2", "3", "4", "5"}))
            r.anexos = {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14};
        else if (em({"6"}))
            r.anexos = ate(14);
    } else if (chave == QLatin1String("PRE|INF|QUA") || chave == QLatin1String("PRE|SUP|QUA")) {
        if (em({"1", "2"}))
            r.anexos = rgfReduzido;
        else if (em({"3"}))
            r.anexos = ate(7);
    } else if (chave == QLatin1String("PRE|INF|SEM")) {
        if (em({"1"}))
            r.anexos = rgfReduzido;
        else if (em({"2"}))
            r.anexos = ate(7);
    }
    return r;
}

QString RomanoMS(int n)
{
    // The blank first entry makes the index equal the annex number: 4 gives IV, while 0 and 15
    // give an empty text.
    static const QStringList romanos{QString(),         QStringLiteral("I"),   QStringLiteral("II"),
                                     QStringLiteral("III"), QStringLiteral("IV"), QStringLiteral("V"),
                                     QStringLiteral("VI"),  QStringLiteral("VII"), QStringLiteral("VIII"),
                                     QStringLiteral("IX"),  QStringLiteral("X"),  QStringLiteral("XI"),
                                     QStringLiteral("XII"), QStringLiteral("XIII"), QStringLiteral("XIV")};
    return n >= 1 && n <= 14 ? romanos.at(n) : QString();
}

} // namespace tcems
