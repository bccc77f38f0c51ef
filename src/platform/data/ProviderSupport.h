#pragma once
// What a provider asks of the dataset it reads and resolves through. The SQL
// datasets answer it; the provider never talks to a connection directly, so
// the write protocol (one shared transaction opened by the caller) stays in
// the dataset layer.

#include "platform/data/DataSet.h"

class IProviderSupport {
public:
    virtual ~IProviderSupport() = default;

    // Table named by the statement; empty when it reads several tables.
    virtual QString PSGetTableName() = 0;
    // Key fields for UPDATE/DELETE ... WHERE, joined by ';' (empty: none).
    virtual QString PSGetKeyFields() = 0;
    virtual TIndexDefs PSGetIndexDefs(int optionsMask) = 0;
    // Runs a generated statement with positional '?' parameters; rows affected.
    virtual int PSExecuteStatement(const QString &sql, const QVariantList &params) = 0;
    virtual bool PSInTransaction() = 0;
    virtual void PSStartTransaction() = 0;
    virtual void PSEndTransaction(bool commit) = 0;
    virtual QString PSGetQuoteChar() = 0;
    virtual bool PSIsSQLBased() { return true; }
    virtual void PSSetCommandText(const QString &text) = 0;
    virtual void PSSetParams(const TParams &params) = 0;
    virtual TParams PSGetParams() = 0;
    virtual void PSReset() = 0;
    // The dataset as a plain dataset, for reading rows.
    virtual TDataSet &PSDataSet() = 0;
};
