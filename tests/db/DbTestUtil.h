#pragma once
// Small helpers for the database tests: run a query, read one value or rows.

#include "sqlset/fb/FbClient.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace dbtest {

inline std::vector<QVariantList> rows(fb::Attachment &db, const QString &sql, const QVariantList &params = {})
{
    fb::Transaction tr(db);
    std::vector<QVariantList> out;
    {
        fb::Statement st(db, tr, sql);
        st.setParams(params);
        st.execute(tr);
        while (st.fetch())
            out.push_back(st.row());
    }
    tr.commit();
    return out;
}

inline QVariant scalar(fb::Attachment &db, const QString &sql, const QVariantList &params = {})
{
    const auto r = rows(db, sql, params);
    return r.empty() || r.front().isEmpty() ? QVariant() : r.front().front();
}

// A NUMERIC value as text with two decimals ("-12.50"); "null" for NULL.
inline QString money(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("null");
    if (v.canConvert<fb::Decimal>() && v.userType() == qMetaTypeId<fb::Decimal>())
        return v.value<fb::Decimal>().rescaled(2).toString();
    return QString::number(v.toDouble(), 'f', 2);
}

inline void exec(fb::Attachment &db, const QString &sql)
{
    fb::Transaction tr(db);
    fb::executeImmediate(db, tr, sql);
    tr.commit();
}

}  // namespace dbtest
