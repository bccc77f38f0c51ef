#pragma once
// Dataset model shared by the SQL datasets (forward-only cursors over
// Firebird) and the in-memory client datasets: field definitions, fields
// bound to the dataset's current record, parameters, index definitions and
// the navigation/editing protocol every form and engine is written against.

#include "platform/data/Bcd.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// Every failure of the data layers. The text is what the user sees (after the
// error translator), so it carries the component name prefix where the layer
// adds one.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A silent abandonment: an operation that already told the user why it stops
// (or has nothing to tell) throws this; every handler lets it pass unseen.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// What a post-error handler makes of the failed post: raise the error, stop
// silently (EAbort; the record stays in edit) or try the post again.
enum TDataAction { daFail, daAbort, daRetry };

enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,
    ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant,
    ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo,
    ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection,
    ftParams, ftStream, ftTimeStampOffset, ftObject, ftSingle
};

QString fieldTypeName(TFieldType t);
bool isStringType(TFieldType t);   // ftString, ftFixedChar, ftWideString, ftFixedWideChar, ftGuid
bool isBlobType(TFieldType t);     // the blob and memo kinds
bool isMemoType(TFieldType t);     // ftMemo, ftFmtMemo, ftWideMemo, ftOraClob
bool isIntegerType(TFieldType t);  // ftSmallint .. ftLargeint, ftAutoInc, ftWord, ftShortint, ftByte, ftLongWord
bool isFloatType(TFieldType t);    // ftFloat, ftCurrency, ftExtended, ftSingle
bool isBcdType(TFieldType t);      // ftBCD, ftFMTBcd
// Converts any value to the canonical QVariant kind the fields of a type hold:
// strings/memos QString, integers qint64 (int for ftSmallint/ftInteger/ftWord),
// floats double, BCD Bcd, ftDate QDate, ftTime QTime, ftDateTime/ftTimeStamp
// QDateTime, ftBoolean bool, byte kinds QByteArray. A null stays null.
// Throws EDatabaseError ("'%s' is not a valid ...") when it cannot convert.
QVariant canonicalValue(TFieldType t, const QVariant &v);

enum TFieldAttribute { faHiddenCol = 1, faReadonly = 2, faRequired = 4, faLink = 8, faUnNamed = 16, faFixed = 32 };
enum TProviderFlag { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };
enum TIndexOption { ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8, ixExpression = 16 };
enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue, dsCurValue };
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;       // characters for strings, scale for BCD, bytes for byte kinds
    int Precision = 0;  // digits for BCD
    int Attributes = 0; // TFieldAttribute bits
    int FieldNo = 0;
    bool InternalCalcField = false;
    QList<TFieldDef> ChildDefs;
    bool Required() const { return Attributes & faRequired; }
};

class TFieldDefs : public QList<TFieldDef> {
public:
    TFieldDef &Add(const QString &name, TFieldType type, int size = 0, bool required = false);
    int IndexOf(const QString &name) const; // without regard to case; -1 when absent
    const TFieldDef *Find(const QString &name) const;
};

struct TIndexDef {
    QString Name;
    QString Fields;     // "A;B"
    QString DescFields;
    QString CaseInsFields;
    int Options = 0;    // TIndexOption bits
};
using TIndexDefs = QList<TIndexDef>;

class TDataSet;

// What a control bound to a dataset (a grid) hears: the rows, the position or
// the state may have changed (the control reads again what it shows), one
// field of the record being edited changed, or the dataset is going away.
enum class TDataEvent { DataSetChanged, FieldChanged, Destroying };

class TField {
public:
    TField(TDataSet *dataSet, const TFieldDef &def, int index);

    TDataSet *DataSet() const { return m_dataSet; }
    const QString &FieldName() const { return m_name; }
    TFieldType DataType() const { return m_type; }
    int Size() const { return m_size; }
    int Precision() const { return m_precision; }
    int Index() const { return m_index; }
    int FieldNo() const { return m_fieldNo; }

    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    int ProviderFlags = pfInUpdate | pfInWhere;
    TFieldKind FieldKind = fkData;
    QString DisplayLabel;
    QString DisplayFormat; // Delphi numeric mask, applied by DisplayText()
    QString EditMask;
    int DisplayWidth = 0;

    QVariant Value() const;
    void SetValue(const QVariant &v);
    QVariant OldValue() const;
    bool IsNull() const { return Value().isNull(); }
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    qint64 AsLargeInt() const;
    int AsInteger() const { return int(AsLargeInt()); }
    double AsFloat() const;
    double AsCurrency() const { return AsFloat(); }
    Bcd AsBCD() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const { return AsDateTime().date(); }
    QByteArray AsBytes() const;
    QVariant AsVariant() const { return Value(); }

    void SetAsString(const QString &v) { SetValue(v); }
    void SetAsInteger(qint64 v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsCurrency(double v) { SetValue(v); }
    void SetAsBCD(const Bcd &v) { SetValue(QVariant::fromValue(v)); }
    void SetAsBoolean(bool v) { SetValue(v); }
    void SetAsDateTime(const QDateTime &v) { SetValue(v); }
    void SetAsDate(const QDate &v) { SetValue(v); }

    // Text for display: DisplayFormat when set (numbers), else AsString.
    QString DisplayText() const;

private:
    TDataSet *m_dataSet;
    QString m_name;
    TFieldType m_type;
    int m_size;
    int m_precision;
    int m_index;
    int m_fieldNo;
};

class TParam {
public:
    TParam() = default;
    TParam(const QString &name, TParamType kind = ptInput) : Name(name), ParamType(kind) {}

    QString Name;
    TFieldType DataType = ftUnknown;
    TParamType ParamType = ptUnknown;
    int Size = 0;
    int Precision = 0;
    int NumericScale = 0;

    const QVariant &Value() const { return m_value; }
    // Assigning a value sets DataType from it when none is set yet.
    void SetValue(const QVariant &v);
    bool IsNull() const { return m_value.isNull(); }
    bool Bound() const { return m_bound; }
    void Clear() { m_value = QVariant(); }

    void SetAsString(const QString &v) { Set(ftString, v); }
    void SetAsInteger(int v) { Set(ftInteger, v); }
    void SetAsLargeInt(qint64 v) { Set(ftLargeint, v); }
    void SetAsFloat(double v) { Set(ftFloat, v); }
    void SetAsCurrency(double v) { Set(ftCurrency, v); }
    void SetAsBCD(const Bcd &v) { Set(ftFMTBcd, QVariant::fromValue(v)); }
    void SetAsDate(const QDate &v) { Set(ftDate, v); }
    void SetAsDateTime(const QDateTime &v) { Set(ftDateTime, v); }
    void SetAsBoolean(bool v) { Set(ftBoolean, v); }
    void SetAsBlob(const QByteArray &v) { Set(ftBlob, v); }
    void SetAsMemo(const QString &v) { Set(ftMemo, v); }

    QString AsString() const { return m_value.toString(); }

private:
    void Set(TFieldType t, const QVariant &v) { DataType = t; m_value = v; m_bound = true; }
    QVariant m_value;
    bool m_bound = false;
};

class TParams : public QList<TParam> {
public:
    TParam *FindParam(const QString &name); // without regard to case
    const TParam *FindParam(const QString &name) const;
    // Throws EDatabaseError "Parameter '%s' not found".
    TParam &ParamByName(const QString &name);
    TParam &CreateParam(TFieldType t, const QString &name, TParamType kind);
    // Copies values of same-named parameters from another list.
    void AssignValues(const TParams &other);
};

// Base of all datasets. Concrete datasets keep the rows; this class keeps the
// state machine, the fields and the events. Field values go through the
// virtual record accessors, so a TField never copies data.
class TDataSet {
public:
    explicit TDataSet(const QString &name = QString());
    virtual ~TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    QString Name;   // component name, prefixed to the layer's error texts
    int Tag = 0;

    // --- state
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool on) { on ? Open() : Close(); }
    void Open();
    void Close();
    TDataSetState State() const { return m_state; }

    // --- navigation
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior();
    virtual void Last();
    virtual int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    virtual int RecordCount() const;
    virtual int RecNo() const { return -1; }
    virtual void SetRecNo(int) {}
    bool IsEmpty() const;
    // From the first record forwards; stays put and returns false when nothing matches.
    virtual bool Locate(const QString &keyFields, const QVariantList &values, int options = 0);

    // --- fields
    TFieldDefs &FieldDefs() { return m_fieldDefs; }
    const TFieldDefs &FieldDefs() const { return m_fieldDefs; }
    const std::vector<std::unique_ptr<TField>> &Fields() const { return m_fields; }
    int FieldCount() const { return int(m_fields.size()); }
    TField *FindField(const QString &name) const;      // without regard to case
    TField *FieldByName(const QString &name) const;    // throws "Field '%s' not found"
    TField *FieldByNumber(int index) const { return m_fields.at(index).get(); }
    QVariantList FieldValues(const QString &fieldNames) const; // "A;B"

    // --- editing; read-only datasets refuse with "Cannot modify a read-only dataset"
    virtual void Edit();
    virtual void Insert();
    virtual void Append();
    virtual void Post();
    virtual void Cancel();
    virtual void Delete();
    virtual bool CanModify() const { return false; }

    // --- record access used by TField
    virtual QVariant GetFieldValue(int fieldIndex) const = 0;
    virtual void SetFieldValue(int fieldIndex, const QVariant &v);
    virtual QVariant GetOldFieldValue(int fieldIndex) const { return GetFieldValue(fieldIndex); }

    // --- events
    std::function<void(TDataSet &)> BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    std::function<void(TDataSet &)> BeforePost, AfterPost, BeforeDelete, AfterDelete;
    std::function<void(TDataSet &)> BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
    std::function<void(TDataSet &)> BeforeScroll, AfterScroll, BeforeCancel, AfterCancel;
    // A post that fails with a database error (a required value missing, a
    // refused row) reaches this before it leaves Post; the action starts as
    // daFail. BeforePost's own errors do not come here.
    std::function<void(TDataSet &, const EDatabaseError &, TDataAction &)> OnPostError;

    // Raises EDatabaseError with "<Name>: <message>" (just the message without a name).
    [[noreturn]] void DatabaseError(const QString &message) const;

    // --- bound controls. Any number of them may listen; the id removes one.
    // While controls are disabled nothing is told; the last EnableControls
    // tells them once that everything may have changed (loops that walk or
    // fill a shown table do not repaint it row by row).
    using DataLinkHandler = std::function<void(TDataEvent event, int fieldIndex)>;
    int AddDataLink(DataLinkHandler handler);
    void RemoveDataLink(int id);
    void DisableControls() { ++m_controlsDisabled; }
    void EnableControls();
    bool ControlsDisabled() const { return m_controlsDisabled > 0; }

protected:
    // Open the cursor and fill FieldDefs (when they are to come from the data).
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    // Fields are made from FieldDefs after InternalOpen; datasets whose fields
    // were defined before opening keep them.
    void CreateFields();
    void DestroyFields();
    void SetState(TDataSetState s) { m_state = s; }
    void SetEof(bool v) { m_eof = v; }
    void SetBof(bool v) { m_bof = v; }
    void CheckActive() const;   // "Cannot perform this operation on a closed dataset"
    void CheckInactive() const; // "Cannot perform this operation on an open dataset"
    void CheckBrowseMode();     // posts a pending edit
    // Tells the bound controls (nothing while they are disabled).
    void NotifyDataLinks(TDataEvent event, int fieldIndex = -1);
    bool m_persistentFields = false;

private:
    TDataSetState m_state = dsInactive;
    bool m_eof = true;
    bool m_bof = true;
    TFieldDefs m_fieldDefs;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<std::pair<int, std::shared_ptr<DataLinkHandler>>> m_dataLinks;
    int m_nextDataLink = 1;
    int m_controlsDisabled = 0;
};
