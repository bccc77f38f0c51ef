/*
 * Moves rows between a source dataset and a client dataset, and writes the client's pending
 * changes back as SQL. Reading copies field definitions, flags and values into the client.
 * Applying walks a delta of the changed rows, turns each into a parameterised statement unless a
 * handler deals with it, and runs it through the dataset's support interface inside a transaction.
 * Failures are collected per row and offered to the client's reconcile handler once the
 * transaction step is over. SetDataSet has to come first, since both directions work on the
 * dataset and interface it stores.
 */
#include "platform/data/Provider.h"

#include "platform/data/ClientDataSetInternal.h"

#include <QRegularExpression>

namespace {

QString quoted(const QString &name, const QString &quote)
{
    // An empty quote string means names go into the statement unquoted.
    if (quote.isEmpty())
        return name;
    QString n = name;
    // Doubling an embedded quote keeps it part of the name: with a double quote as the quote
    // string, a"b becomes "a""b".
    n.replace(quote, quote + quote);
    return quote + n + quote;
}

// A table name as the statement names it: a plain identifier stays as written
// (the server folds it), anything else is quoted.
QString tableSql(const QString &table, const QString &quote)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*(\\.[A-Za-z][A-Za-z0-9_$]*)?$"));
    // SALES.ORDERS matches the pattern and stays as written, while Order Details has a space and
    // gets quoted. A name already wrapped in quotes is returned as is, so it is not quoted twice.
    if (quote.isEmpty() || plain.match(table).hasMatch() || (table.startsWith(quote) && table.endsWith(quote)))
        return table;
    return quoted(table, quote);
}

// Types rejected here are left out of the WHERE clause, so a change to such a column by someone
// else does not stop an update.
bool comparableInWhere(TFieldType t)
{
    return !isBlobType(t) && t != ftDataSet && t != ftADT && t != ftArray && t != ftReference && t != ftCursor;
}

struct RowFailure {
    // Row id within the delta, used later to move the cursor back to the failed row for the
    // reconcile handler.
    qint64 id;
    TUpdateKind kind;
    QString message;
};

} // namespace

void TDataSetProvider::SetDataSet(TDataSet *ds)
{
    m_dataSet = ds;
    // Null when the dataset does not implement the interface. Reading then falls back to plain
    // dataset calls, and ApplyUpdates refuses to run.
    m_support = dynamic_cast<IProviderSupport *>(ds);
}

// Command text and parameters are set before the dataset is reset or opened, so that the rows read
// reflect them. A dataset that was already open is rewound and left open; one opened here is
// closed again on success and on failure.
void TDataSetProvider::ReadInto(TClientDataSet &target, const TParams &params, const QString &commandText)
{
    if (!m_dataSet)
        throw EDatabaseError(QStringLiteral("%1Missing DataSet property").arg(Name.isEmpty() ? QString() : Name + QStringLiteral(": ")));
    TDataSet &src = *m_dataSet;
    if (!commandText.isEmpty()) {
        if (!(Options & poAllowCommandText) || !m_support)
            throw EDatabaseError(QStringLiteral("%1CommandText changes are not allowed").arg(Name.isEmpty() ? QString() : Name + QStringLiteral(": ")));
        m_support->PSSetCommandText(commandText);
    }
    if (m_support && !params.isEmpty())
        m_support->PSSetParams(params);
    const bool wasActive = src.Active();
    if (wasActive) {
        if (m_support)
            m_support->PSReset();
        else
            src.First();
    } else {
        src.Open();
    }
    try {
        const TFieldDefs defs = src.FieldDefs();
        QList<int> flags;
        std::vector<TField *> fields;
        for (const TFieldDef &d : defs) {
            TField *f = src.FindField(d.Name);
            // A definition without a matching field keeps its slot as a null pointer, so flags and
            // values stay aligned by index with the definitions. Its column is delivered as nulls.
            fields.push_back(f);
            flags << (f ? f->ProviderFlags : (pfInUpdate | pfInWhere));
        }
        std::vector<QVariantList> rows;
        while (!src.Eof()) {
            QVariantList values;
            values.reserve(int(fields.size()));
            for (int i = 0; i < int(fields.size()); ++i)
                values << (fields[i] ? canonicalValue(defs[i].DataType, fields[i]->Value()) : QVariant());
            rows.push_back(std::move(values));
            src.Next();
        }
        target.acceptRows(defs, flags, std::move(rows));
        target.m_providerReadOnly = Options & poReadOnly;
    } catch (...) {
        // An error from Close is swallowed here so that the original exception is the one
        // rethrown.
        if (!wasActive)
            try { src.Close(); } catch (...) {}
        throw;
    }
    if (!wasActive)
        src.Close();
}

// Builds the statement for the delta's current row. Placeholders are positional, so values must be
// added to the parameter list in the order their marks appear in the text. An empty statement
// means there is nothing to execute.
TDataSetProvider::Statement TDataSetProvider::BuildStatement(const TClientDataSet &delta, TUpdateKind kind,
                                                             const QString &table, const QString &quote,
                                                             const QStringList &keyFields) const
{
    Statement st;
    const int n = delta.FieldCount();
    QList<const TField *> keys;
    for (int i = 0; i < n; ++i)
        if (delta.FieldByNumber(i)->ProviderFlags & pfInKey)
            keys << delta.FieldByNumber(i);
    // Fields flagged pfInKey take precedence; the key names passed in serve only when no field
    // carries that flag.
    if (keys.isEmpty())
        for (const QString &k : keyFields)
            keys << delta.FieldByName(k);

    auto writable = [](const TField *f) {
        return (f->ProviderFlags & pfInUpdate) && f->FieldKind == fkData && f->DataType() != ftDataSet;
    };
    auto changed = [](const TField *f) { return !cds_detail::valueEquals(f->Value(), f->OldValue()); };

    auto where = [&](bool forDelete) {
        QList<const TField *> cols;
        if (UpdateMode == upWhereKeyOnly) {
            cols = keys;
        } else {
            // Deletes in this mode match on the keys alone; edits also match the old values of
            // changed fields flagged pfInWhere. The remaining mode uses all fields flagged
            // pfInWhere, changed or not.
            if (UpdateMode == upWhereChanged) {
                cols = keys;
                if (!forDelete)
                    for (int i = 0; i < n; ++i) {
                        const TField *f = delta.FieldByNumber(i);
                        if ((f->ProviderFlags & pfInWhere) && changed(f) && !cols.contains(f))
                            cols << f;
                    }
            } else {
                for (int i = 0; i < n; ++i)
                    if (delta.FieldByNumber(i)->ProviderFlags & pfInWhere)
                        cols << delta.FieldByNumber(i);
            }
            if (cols.isEmpty())
                cols = keys;
        }
        QStringList terms;
        for (const TField *f : cols) {
            if (!comparableInWhere(f->DataType()))
                continue;
            // The old value is compared, so a row whose key was edited is still found under its
            // former key.
            const QVariant old = f->OldValue();
            // In SQL, "= NULL" is never true, so a null needs IS NULL and adds no parameter.
            if (old.isNull()) {
                terms << quoted(f->FieldName(), quote) + QStringLiteral(" IS NULL");
            } else {
                terms << quoted(f->FieldName(), quote) + QStringLiteral(" = ?");
                st.params << old;
            }
        }
        // Without this stop, an UPDATE or DELETE would go out with no condition and hit the whole
        // table.
        if (terms.isEmpty())
            throw EDatabaseError(QStringLiteral("Unable to find record. No key specified"));
        return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    };

    const QString tbl = tableSql(table, quote);
    switch (kind) {
    case ukInsert: {
        QStringList cols, marks;
        for (int i = 0; i < n; ++i) {
            const TField *f = delta.FieldByNumber(i);
            // Null columns are left out, which lets the server fill in their column defaults. If
            // no column remains, the DEFAULT VALUES form is used.
            if (!writable(f) || f->Value().isNull())
                continue;
            cols << quoted(f->FieldName(), quote);
            marks << QStringLiteral("?");
            st.params << f->Value();
        }
        if (cols.isEmpty())
            st.sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tbl);
        else
            st.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tbl, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        break;
    }
    case ukModify: {
        QStringList sets;
        for (int i = 0; i < n; ++i) {
            const TField *f = delta.FieldByNumber(i);
            if (!writable(f) || !changed(f))
                continue;
            sets << quoted(f->FieldName(), quote) + QStringLiteral(" = ?");
            st.params << f->Value();
        }
        if (sets.isEmpty())
            return Statement(); // nothing this provider writes has changed
        st.sql = QStringLiteral("UPDATE %1 SET %2").arg(tbl, sets.join(QStringLiteral(", ")));
        // Must follow the SET loop, because it appends its own parameters. With upWhereChanged,
        // key ID 7 and QTY edited from 5 to 8, the text sets QTY, then tests ID and QTY, and the
        // parameters are 8, 7, 5.
        st.sql += where(false);
        break;
    }
    case ukDelete:
        st.sql = QStringLiteral("DELETE FROM %1").arg(tbl);
        st.sql += where(true);
        break;
    }
    return st;
}

// Returns the number of failed rows, 0 meaning all went through. A negative maxErrors sets no
// limit; otherwise the loop stops once failures exceed it, so 0 stops at the first failure and 2
// at the third.
int TDataSetProvider::ApplyUpdates(TClientDataSet &client, int maxErrors)
{
    const QString prefix = Name.isEmpty() ? QString() : Name + QStringLiteral(": ");
    if (!m_support)
        throw EDatabaseError(prefix + QStringLiteral("The dataset does not support updates"));
    if (Options & poReadOnly)
        throw EDatabaseError(prefix + QStringLiteral("Cannot modify a read-only dataset"));
    if (client.ChangeCount() == 0)
        return 0;

    std::unique_ptr<TClientDataSet> delta = client.CreateDelta();
    QString table = m_support->PSGetTableName();
    if (OnGetTableName)
        OnGetTableName(*m_dataSet, table);
    const QString quote = m_support->PSGetQuoteChar().trimmed();
    QStringList supportKeys;
    bool keysRead = false;

    // If a transaction is already open, the statements join it and its commit or rollback is left
    // to whoever started it.
    const bool ownTransaction = !m_support->PSInTransaction();
    if (ownTransaction)
        m_support->PSStartTransaction();

    QList<qint64> applied;
    QList<RowFailure> failures;
    try {
        for (delta->First(); !delta->Eof(); delta->Next()) {
            const TUpdateStatus status = delta->UpdateStatus();
            const TUpdateKind kind = status == usInserted ? ukInsert : status == usDeleted ? ukDelete : ukModify;
            const qint64 id = delta->CurrentRowId();
            try {
                if (kind == ukInsert && (Options & poDisableInserts))
                    throw EDatabaseError(QStringLiteral("Inserts not allowed"));
                if (kind == ukModify && (Options & poDisableEdits))
                    throw EDatabaseError(QStringLiteral("Modifications not allowed"));
                if (kind == ukDelete && (Options & poDisableDeletes))
                    throw EDatabaseError(QStringLiteral("Deletes not allowed"));
                // A handler that sets this to true has dealt with the row itself: no statement is
                // built and the row counts as applied.
                bool done = false;
                if (BeforeUpdateRecord)
                    BeforeUpdateRecord(*m_dataSet, *delta, kind, done);
                if (!done) {
                    // Checked per row, so a handler that deals with all rows itself needs no table
                    // name.
                    if (table.isEmpty())
                        throw EDatabaseError(QStringLiteral("Unable to resolve records. Table name not found."));
                    // Key fields are fetched once, when a row first needs a statement. A separate
                    // flag is used because an empty list is a valid result.
                    if (!keysRead) {
                        supportKeys = m_support->PSGetKeyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
                        for (QString &k : supportKeys)
                            k = k.trimmed();
                        keysRead = true;
                    }
                    const Statement st = BuildStatement(*delta, kind, table, quote, supportKeys);
                    if (!st.sql.isEmpty()) {
                        const int rows = m_support->PSExecuteStatement(st.sql, st.params);
                        // The WHERE clause tests old values, so zero affected rows means the row
                        // is gone or no longer holds them.
                        if (kind != ukInsert && rows == 0)
                            throw EDatabaseError(QStringLiteral("Record not found or changed by another user"));
                    }
                }
                applied << id;
            } catch (const std::exception &e) {
                const auto *db = dynamic_cast<const EDatabaseError *>(&e);
                failures << RowFailure{id, kind, db ? db->message() : QString::fromLocal8Bit(e.what())};
                if (maxErrors >= 0 && failures.size() > maxErrors)
                    break;
            }
        }
    } catch (...) {
        // Reached by errors outside the per-row handling and by exceptions not derived from
        // std::exception. A rollback error is dropped so the first one reaches the caller.
        if (ownTransaction)
            try { m_support->PSEndTransaction(false); } catch (...) {}
        throw;
    }

    // Nothing half-written: a transaction of our own is committed only when
    // every row went through.
    if (ownTransaction)
        m_support->PSEndTransaction(failures.isEmpty());

    // Rows that went through become base data only when the whole apply did;
    // after a failure the write protocol rolls back, so they stay pending.
    if (failures.isEmpty()) {
        client.MergeRows(applied);
        return 0;
    }

    QList<qint64> toMerge, toCancel;
    QHash<qint64, QVariantList> corrections;
    for (const RowFailure &f : failures) {
        // Without a handler, or if it leaves the action alone, the row is neither merged,
        // cancelled nor corrected.
        TReconcileAction action = raSkip;
        if (client.OnReconcileError) {
            // The apply loop has moved the cursor on, so the failed row is looked up again by id
            // before the handler sees it.
            delta->First();
            while (!delta->Eof() && delta->CurrentRowId() != f.id)
                delta->Next();
            const EReconcileError err(f.message, f.kind);
            QVariantList before;
            for (int i = 0; i < delta->FieldCount(); ++i)
                before << delta->FieldByNumber(i)->Value();
            client.OnReconcileError(*delta, err, f.kind, action);
            // Posts an edit the handler left open, so the values collected for raCorrect include
            // it.
            if (delta->State() == dsEdit || delta->State() == dsInsert)
                delta->Post();
            if (action == raCorrect) {
                QVariantList now;
                for (int i = 0; i < delta->FieldCount(); ++i)
                    now << delta->FieldByNumber(i)->Value();
                corrections.insert(f.id, now);
            }
        }
        // Abort ends the questions for later failures, but decisions already collected are still
        // carried out below.
        if (action == raAbort)
            break;
        if (action == raMerge)
            toMerge << f.id;
        else if (action == raCancel || action == raRefresh)
            toCancel << f.id;
    }
    // Client rows are changed only after the loop, once all decisions are in.
    for (auto it = corrections.cbegin(); it != corrections.cend(); ++it)
        client.CorrectRow(it.key(), it.value());
    client.MergeRows(toMerge);
    client.CancelRows(toCancel);
    // Counts reconciled failures too, so a corrected row is still reported as failed in this call.
    return int(failures.size());
}
