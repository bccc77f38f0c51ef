#pragma once
// Table aliases of the SQL fragments that the statements' lines carry
// (" AND (R.CODRE LIKE '13%') "). A fragment written for one join is reused in
// another where the same table has another alias (the revenue record R becomes
// the commitment B, or the posting's own record and the deducted one change
// places), so its aliases are rewritten — only where they name a table: a
// quoted literal ('01.R.2%', an account typed by a user), a quoted name or a
// comment keeps its text, and "XR.CODRE" is not "R.CODRE".

#include <QList>
#include <QPair>
#include <QString>

namespace rreo {

// Rewrites every qualifier `de.` (any case, whole name) into `para.`; all the
// pairs are applied in one pass, so {{"R", "T"}, {"T", "R"}} swaps two aliases.
QString TrocaAliasSql(const QString &sql, const QList<QPair<QString, QString>> &trocas);

inline QString TrocaAliasSql(const QString &sql, const QString &de, const QString &para)
{
    return TrocaAliasSql(sql, {{de, para}});
}

} // namespace rreo
