#pragma once
// What the report engine needs of a data pipeline: a forward cursor and field
// values by name. The engine does not know the dataset classes; adapters wrap
// them (see DataSetSource.h).
#include <QStringList>
#include <QVariant>
#include <vector>

namespace rpt {

class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QStringList fieldNames() const = 0;
    // Value of a field of the current record, the name without regard to case;
    // an invalid QVariant for an unknown field or when at eof.
    virtual QVariant value(const QString &field) const = 0;
    virtual int recordCount() const { return -1; }
};

// Rows held in memory: tests, small fixed tables and single-row pipelines.
class RowsDataSource : public ReportDataSource {
public:
    RowsDataSource() = default;
    explicit RowsDataSource(QStringList names, std::vector<QVariantList> rows = {});
    void addRow(QVariantList row) { m_rows.push_back(std::move(row)); }
    void clear() { m_rows.clear(); m_pos = 0; }

    void first() override { m_pos = 0; }
    void next() override { if (m_pos < int(m_rows.size())) ++m_pos; }
    bool eof() const override { return m_pos >= int(m_rows.size()); }
    QStringList fieldNames() const override { return m_names; }
    QVariant value(const QString &field) const override;
    int recordCount() const override { return int(m_rows.size()); }

private:
    QStringList m_names;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
};

} // namespace rpt
