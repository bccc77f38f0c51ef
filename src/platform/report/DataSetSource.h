#pragma once
// A dataset (client or SQL dataset) as a report data pipeline.
#include "platform/report/ReportDataSource.h"

class TDataSet;

namespace rpt {

// Reads the dataset's fields by name at its current record. Exact decimals
// (BCD, currency) come out as double, the type the report's sums and masks
// work on. The dataset must stay open while the report runs.
class DataSetSource : public ReportDataSource {
public:
    explicit DataSetSource(TDataSet &ds) : m_ds(ds) {}
    void first() override;
    void next() override;
    bool eof() const override;
    QStringList fieldNames() const override;
    QVariant value(const QString &field) const override;
    int recordCount() const override;

private:
    TDataSet &m_ds;
};

} // namespace rpt
