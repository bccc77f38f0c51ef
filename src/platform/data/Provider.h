#pragma once
// Provider and resolver: reads the rows of a dataset into a client dataset
// and turns the client dataset's change log back into INSERT, UPDATE and
// DELETE statements run through the dataset's provider support.
//
// Transactions: when the dataset already runs in an open transaction (the
// system's write protocol opens the shared one first) the statements run in
// it and the caller ends it. Otherwise the provider begins one and commits it
// only when every row went through; any failed row rolls the whole apply back.

#include "platform/data/ClientDataSet.h"
#include "platform/data/ProviderSupport.h"

#include <functional>

enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

enum TProviderOption {
    poFetchBlobsOnDemand = 0x1,
    poFetchDetailsOnDemand = 0x2,
    poIncFieldProps = 0x4,
    poCascadeDeletes = 0x8,
    poCascadeUpdates = 0x10,
    poReadOnly = 0x20,
    poAllowMultiRecordUpdates = 0x40,
    poDisableInserts = 0x80,
    poDisableEdits = 0x100,
    poDisableDeletes = 0x200,
    poNoReset = 0x400,
    poAutoRefresh = 0x800,
    poPropogateChanges = 0x1000,
    poAllowCommandText = 0x2000,
    poRetainServerOrder = 0x4000,
    poUseQuoteChar = 0x8000,
};

class TDataSetProvider {
public:
    explicit TDataSetProvider(const QString &name = QString()) : Name(name) {}
    virtual ~TDataSetProvider() = default;

    QString Name;
    int Options = 0;                  // TProviderOption bits
    TUpdateMode UpdateMode = upWhereAll;

    // The dataset read and resolved through. Any TDataSet can be read; applying
    // changes needs one that answers IProviderSupport.
    void SetDataSet(TDataSet *ds);
    TDataSet *DataSet() const { return m_dataSet; }
    IProviderSupport *Support() const { return m_support; }

    // Table the statements write; empty: the dataset's own answer.
    std::function<void(TDataSet &source, QString &tableName)> OnGetTableName;
    // Before each row is written. The delta is positioned on the row; the
    // handler may change the ProviderFlags of the delta's fields (they are
    // read again for every row) or write the row itself and set applied.
    std::function<void(TDataSet &source, TClientDataSet &delta, TUpdateKind kind, bool &applied)> BeforeUpdateRecord;

    // Reads every row of the dataset into `target` (structure, rows, provider
    // flags); called by the client dataset's Open and Refresh.
    void ReadInto(TClientDataSet &target, const TParams &params, const QString &commandText);

    // Applies the client dataset's change log. Rows that went through are
    // merged into the client's data when the whole apply succeeded; failed
    // rows are reported to the client's OnReconcileError and stay in its log
    // unless the handler merges or cancels them. Returns the failed-row count.
    int ApplyUpdates(TClientDataSet &client, int maxErrors);

    // The statements one delta row becomes (exposed for tests and logs).
    struct Statement {
        QString sql;
        QVariantList params;
    };
    // Throws EDatabaseError when the row cannot be written (no key for a
    // key-only update, nothing to write).
    Statement BuildStatement(const TClientDataSet &delta, TUpdateKind kind, const QString &table,
                             const QString &quote, const QStringList &keyFields) const;

private:
    TDataSet *m_dataSet = nullptr;
    IProviderSupport *m_support = nullptr;
};
