/*
 * Looks up a field of the current in-memory row by its name.
 */
#include "platform/report/ReportDataSource.h"

namespace rpt {

RowsDataSource::RowsDataSource(QStringList names, std::vector<QVariantList> rows)
    : m_names(std::move(names)), m_rows(std::move(rows))
{
}

QVariant RowsDataSource::value(const QString &field) const
{
    if (eof())
        return {};
    // An exact match is tried first, so names that differ only in case each find their own column.
    const int i = m_names.indexOf(field, 0) >= 0 ? m_names.indexOf(field) : [&] {
        for (int k = 0; k < m_names.size(); ++k)
            if (m_names.at(k).compare(field, Qt::CaseInsensitive) == 0)
                return k;
        return -1;
    }();
    if (i < 0)
        return {};
    return m_rows[m_pos].value(i);
}

} // namespace rpt
