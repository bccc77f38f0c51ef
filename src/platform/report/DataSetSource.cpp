/*
 * Passes the report's cursor and field reads on to a dataset, and makes a closed dataset look like
 * an empty one: eof at once, no records, no values.
 */
#include "platform/report/DataSetSource.h"

#include "platform/data/DataSet.h"

namespace rpt {

void DataSetSource::first()
{
    if (m_ds.Active())
        m_ds.First();
}

void DataSetSource::next()
{
    if (m_ds.Active())
        m_ds.Next();
}

bool DataSetSource::eof() const { return !m_ds.Active() || m_ds.Eof(); }

QStringList DataSetSource::fieldNames() const
{
    QStringList names;
    for (const auto &f : m_ds.Fields())
        names << f->FieldName();
    return names;
}

QVariant DataSetSource::value(const QString &field) const
{
    if (eof())
        return {};
    TField *f = m_ds.FindField(field);
    if (!f)
        return {};
    const QVariant v = f->AsVariant();
    // Null is kept apart from zero: a null decimal gives an invalid variant, which displayText
    // shows as blank.
    if (v.metaType() == QMetaType::fromType<Bcd>())
        return v.isNull() ? QVariant() : QVariant(f->AsFloat());
    return v;
}

int DataSetSource::recordCount() const { return m_ds.Active() ? m_ds.RecordCount() : 0; }

} // namespace rpt
