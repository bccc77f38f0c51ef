#pragma once
// In-memory client dataset: the tables that reports compute, the line lists
// that users edit and the rows read through a provider all live here.
//
// The rows belong to a shared store; every cursor over it (the dataset itself
// and its clones) keeps its own order, filter and position. Changes are kept
// in a change log (one entry per changed row, with the row's original values)
// until they are merged, cancelled or applied through the provider.

#include "platform/data/DataSet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
struct DataPacket;
class TDataSetProvider;
class TClientDataSet;

namespace cds_detail {
struct Store;
struct Record;
class FilterExpr;
} // namespace cds_detail

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

// The error a failed row reports to OnReconcileError.
class EReconcileError : public EDatabaseError {
public:
    EReconcileError(const QString &message, TUpdateKind kind) : EDatabaseError(message), m_kind(kind) {}
    TUpdateKind UpdateKind() const { return m_kind; }

private:
    TUpdateKind m_kind;
};

// One pending change as the resolver sees it. Values are in field order;
// for an insert `oldValues` is all nulls, for a delete `newValues` equals
// `oldValues`.
struct TDeltaRow {
    qint64 id = 0;              // identity of the row in its store
    TUpdateStatus status = usUnmodified;
    QVariantList oldValues;
    QVariantList newValues;
};

// Parsed filter: see ClientDataSet.cpp for the grammar. Exposed so forms can
// check a typed filter before applying it.
class TFilterExpression {
public:
    // Throws EDatabaseError naming the filter and what is wrong with it.
    TFilterExpression(const QString &text, const TFieldDefs &fields);
    ~TFilterExpression();
    TFilterExpression(TFilterExpression &&) noexcept;
    TFilterExpression &operator=(TFilterExpression &&) noexcept;
    // values in field order (canonical kinds)
    bool matches(const QVariantList &values) const;
    const QString &text() const { return m_text; }

private:
    QString m_text;
    std::unique_ptr<cds_detail::FilterExpr> m_root;
};

class TClientDataSet : public TDataSet {
public:
    explicit TClientDataSet(const QString &name = QString());
    ~TClientDataSet() override;

    // --- creating and filling
    // Makes an empty table from FieldDefs and opens it.
    void CreateDataSet();
    // Removes every row (shared with clones) and clears the change log.
    void EmptyDataSet();

    // --- provider
    QString ProviderName;
    TParams Params;        // passed to the provider's dataset on open
    QString CommandText;   // passed when the provider allows command text
    void SetProvider(TDataSetProvider *provider) { m_provider = provider; }
    TDataSetProvider *Provider() const { return m_provider; }
    // Sends the change log through the provider; returns the number of rows
    // that failed. maxErrors -1: every error allowed.
    int ApplyUpdates(int maxErrors);
    // Reads the rows again from the provider (refuses while changes are pending).
    void Refresh();
    // (TClientDataSet &delta positioned on the failed row, error, kind, action in/out)
    std::function<void(TClientDataSet &, const EReconcileError &, TUpdateKind, TReconcileAction &)> OnReconcileError;

    // --- file and packets
    QString FileName;      // loaded on open when it exists, saved on close
    void LoadFromFile(const QString &path);
    void SaveToFile(const QString &path);   // empty path: FileName
    void LoadFromStream(QIODevice &in);
    void SaveToStream(QIODevice &out);
    QByteArray XMLData();
    void SetXMLData(const QByteArray &xml);
    // The table as a packet (current rows, change log merged in the copy).
    DataPacket Data();
    // Replaces structure and rows with the packet's and opens the dataset.
    void SetData(const DataPacket &packet);

    // --- change log
    bool LogChanges = true;
    int ChangeCount() const;
    void MergeChangeLog();
    void CancelUpdates();
    // Undoes the pending change of the current row.
    void RevertRecord();
    TUpdateStatus UpdateStatus() const;
    // Pending changes in the order they were made (latest change of each row).
    QList<TDeltaRow> DeltaRows() const;
    // The resolver's side: a dataset holding the pending rows (deleted ones
    // included) with their old values, sharing nothing with this one.
    std::unique_ptr<TClientDataSet> CreateDelta() const;
    // Id of the current row of a dataset made by CreateDelta (0 when none).
    qint64 CurrentRowId() const;
    // After an apply: forget the changes of these rows (they are in the database).
    void MergeRows(const QList<qint64> &ids);
    // Undo the changes of these rows (the reconcile action raCancel).
    void CancelRows(const QList<qint64> &ids);
    // Replace the new values of a pending row (the reconcile action raCorrect).
    void CorrectRow(qint64 id, const QVariantList &newValues);

    // --- order
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void SetIndexFieldNames(const QString &names);  // "SEQ;CODRE", ascending, stable
    TIndexDefs IndexDefs;
    void AddIndex(const QString &name, const QString &fields, int options = 0,
                  const QString &descFields = QString(), const QString &caseInsFields = QString());
    void DeleteIndex(const QString &name);
    QString IndexName() const { return m_indexName; }
    void SetIndexName(const QString &name);

    // --- filter
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &text);   // parsed at once when filtering is on and the dataset is open
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);

    // --- range on the current index's leading fields (inclusive)
    void SetRange(const QVariantList &startValues, const QVariantList &endValues);
    void CancelRange();

    // --- clones and nested tables
    // reset: no filter, order or range; keepSettings: keep this cursor's own;
    // otherwise take the source's.
    void CloneCursor(TClientDataSet *source, bool reset, bool keepSettings = false);
    // Makes this dataset show the nested rows of an ftDataSet field of a master
    // client dataset (its field definitions are the field's ChildDefs). Changes
    // here are written into the master's current row.
    void SetDataSetField(TClientDataSet *master, const QString &fieldName);

    bool ReadOnly = false;

    // --- navigation
    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    int RecordCount() const override;
    int RecNo() const override;
    void SetRecNo(int recNo) override;
    bool Locate(const QString &keyFields, const QVariantList &values, int options = 0) override;
    QVariant Lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields);

    // --- editing
    void Edit() override;
    void Insert() override;
    void Append() override;
    void Post() override;
    void Cancel() override;
    void Delete() override;
    bool CanModify() const override;

    // A row of this cursor's order, filter and range (0 .. RecordCount() - 1)
    // read without moving the cursor: what a bound grid paints. The row being
    // edited shows its stored values here, the edit buffer through the fields.
    QVariant RowValue(int row, int fieldIndex) const;

    QVariant GetFieldValue(int fieldIndex) const override;
    void SetFieldValue(int fieldIndex, const QVariant &v) override;
    QVariant GetOldFieldValue(int fieldIndex) const override;

protected:
    void InternalOpen() override;
    void InternalClose() override;

private:
    friend class TDataSetProvider;
    friend class TFilterExpression;
    struct ViewSettings;

    void checkBrowseState();
    void startInsert(bool atEnd);
    void internalPost(); // required values, then the row into the store
    void ensureView() const;
    void rebuildView() const;
    bool passes(const cds_detail::Record &r) const;
    bool lessThan(const cds_detail::Record &a, const cds_detail::Record &b) const;
    void compileOrder();
    void compileFilter();
    void setPosition(int index, bool fireScroll = true);
    const cds_detail::Record *current() const;
    cds_detail::Record *currentMutable();
    void placeInView(cds_detail::Record *r, bool atEnd);
    void removeFromView(const cds_detail::Record *r);
    void afterMove();
    void afterDataChanged();
    void writeBackToMaster();
    void loadFromMaster();
    void detachStore();
    void replaceWith(const DataPacket &packet);
    void openFromProvider();
    void applyFieldSetup();
    QList<int> fieldIndexes(const QString &names) const;
    void registerDetail(TClientDataSet *d);
    void unregisterDetail(TClientDataSet *d);
    [[noreturn]] void notEditing() const;

    std::shared_ptr<cds_detail::Store> m_store;
    TDataSetProvider *m_provider = nullptr;

    // cursor view
    mutable std::vector<cds_detail::Record *> m_view;
    mutable quint64 m_viewVersion = ~quint64(0);
    mutable qint64 m_currentId = 0;
    mutable int m_pos = -1;

    // settings
    QString m_indexFieldNames;
    QString m_indexName;
    QString m_filter;
    bool m_filtered = false;
    std::unique_ptr<TFilterExpression> m_filterExpr;
    struct OrderKey { int field; bool desc; bool caseIns; };
    std::vector<OrderKey> m_order;
    bool m_rangeOn = false;
    QVariantList m_rangeStart, m_rangeEnd;

    // edit buffer
    QVariantList m_buffer;
    bool m_insertAtEnd = false;
    qint64 m_editId = 0;

    // what the next InternalOpen opens (set by CreateDataSet, SetData, clones, provider)
    std::shared_ptr<cds_detail::Store> m_openWith;
    // provider flags to put on the fields created at open
    QList<int> m_pendingProviderFlags;
    bool m_providerReadOnly = false;
    // the provider's side of Open: structure, flags and rows read from its dataset
    void acceptRows(const TFieldDefs &defs, const QList<int> &providerFlags, std::vector<QVariantList> &&rows);

    // nested
    TClientDataSet *m_master = nullptr;
    QString m_masterField;
    std::vector<TClientDataSet *> m_details;
    bool m_loadingFromMaster = false;
};
