// TClientDataSet: an in-memory table with a cursor, a change log, indexes,
// filters, aggregates and clones, loaded from and saved to data packets
// (docs/PACKET_FORMAT.md).
//
// Rows live column-wise in a store that clones share; each dataset object
// is one cursor over it with its own index, filter and position. Numbers,
// money and dates are kept unboxed; texts in one buffer per column.
//
// Change log (while LogChanges is on, the default): a posted edit marks the
// row modified and keeps its values from before the first edit; an inserted
// row stays inserted however often it is edited; deleting an inserted row
// leaves no trace; deleting another row keeps it, hidden, as deleted with
// its original values. ChangeCount counts the rows so marked. Delta is a
// packet of just those rows. MergeChangeLog accepts them, CancelUpdates and
// RevertRecord undo them.
//
// Events run in the original's order: BeforeX, the action, AfterX; Append
// and Insert run OnNewRecord after the defaults are set; BeforeScroll and
// AfterScroll run around every move of the cursor by navigation. A handler
// that throws stops the action and the exception reaches the caller.
// Everything runs on the thread that owns the dataset.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/field.h"
#include "platform/filter_expression.h"
#include "platform/variant.h"

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

enum TUpdateStatusFlag : unsigned {
  usfUnmodified = 1u << usUnmodified,
  usfModified = 1u << usModified,
  usfInserted = 1u << usInserted,
  usfDeleted = 1u << usDeleted,
};
using TUpdateStatusSet = unsigned;  // an or of TUpdateStatusFlag; 0 is the default view

enum TLocateOption : unsigned { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
using TLocateOptions = unsigned;

enum TIndexOption : unsigned { ixDescending = 0x1, ixCaseInsensitive = 0x2, ixUnique = 0x4 };
using TIndexOptions = unsigned;

// A field definition for CreateDataSet.
struct TFieldDef {
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;  // characters of a text; scale of a BCD
  bool Required = false;
  int Precision = 0;  // digits of a BCD
  bool ReadOnly = false;
  bool InKey = false;
};

class TFieldDefs {
 public:
  TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }
  TFieldDef& operator[](int i) { return FItems[size_t(i)]; }
  const TFieldDef& operator[](int i) const { return FItems[size_t(i)]; }
  int IndexOf(const QString& name) const;  // letter case ignored; -1 when absent

 private:
  std::vector<TFieldDef> FItems;
};

// A named index (IndexName): fields ";"-separated; DescFields and
// CaseInsFields name the fields that sort descending or without regard to
// letter case; ixDescending and ixCaseInsensitive apply to all fields.
struct TIndexDef {
  QString Name;
  QString Fields;
  TIndexOptions Options = 0;
  QString DescFields;
  QString CaseInsFields;
};

// A position of the cursor that survives edits of other rows; invalid after
// the row is deleted or the data are replaced.
struct TBookmark {
  uint64_t Generation = 0;
  int32_t Slot = -1;
  bool IsValid() const { return Slot >= 0; }
  bool operator==(const TBookmark&) const = default;
};

// What a data-aware view hears (grids, through TDataSetListener).
enum TDataEvent {
  deActiveChanged,  // opened or closed
  deDataSetChange,  // rows, order or filter changed as a whole
  deRecordChange,   // the current row's values changed (field given when one)
  deDataSetScroll,  // the cursor moved
  deUpdateState,    // State changed
};

class TRecordStore;
struct TDataSetAccess;
namespace packet_codec {
class Sink;
}

class TClientDataSet {
 public:
  using TDataSetNotifyEvent = std::function<void(TClientDataSet* dataSet)>;
  using TFilterRecordEvent = std::function<void(TClientDataSet* dataSet, bool& accept)>;
  using TDataSetListener = std::function<void(TDataEvent event, TField* field)>;

  explicit TClientDataSet(const QString& name = QString());
  ~TClientDataSet();
  TClientDataSet(const TClientDataSet&) = delete;
  TClientDataSet& operator=(const TClientDataSet&) = delete;

  QString Name;  // put in front of error texts ("cdsRoom: ...") when set

  // Structure. Persistent fields are added while the dataset is closed;
  // CreateDataSet makes the data fields from FieldDefs (or, when FieldDefs
  // is empty, from the persistent data fields). Loading a packet binds the
  // persistent fields to the packet's columns by name (letter case ignored)
  // and adds fields for the other columns.
  TFieldDefs& FieldDefs() { return FFieldDefs; }
  TField* AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = fkData);
  // A lookup field: the value of resultField of the row of lookupDataSet
  // whose lookupKeyFields equal this dataset's keyFields.
  TField* AddLookupField(const QString& name, TFieldType type, int size, const QString& keyFields,
                         TClientDataSet* lookupDataSet, const QString& lookupKeyFields,
                         const QString& resultField);
  void SetFieldPrecision(TField* field, int precision, int scale);  // BCD, while closed
  void CreateDataSet();

  int FieldCount() const { return int(FFields.size()); }
  TField* Fields(int index) const;
  const std::vector<TField*>& FieldList() const { return FFieldPtrs; }
  TField* FindField(const QString& name) const;    // letter case ignored
  TField* FieldByName(const QString& name) const;  // raises "Field 'X' not found"
  QStringList FieldNames() const;

  // Opening and closing. Open needs data (a packet set through SetData or
  // CreateDataSet): "Missing data provider or data packet". Closing keeps
  // the persistent fields and forgets the rows.
  void Open();
  void Close();
  bool Active() const { return FState != dsInactive; }
  void SetActive(bool active);
  TDataSetState State() const { return FState; }

  // Editing.
  void Append();
  void Insert();  // before the current row
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  void AppendRecord(const std::vector<Variant>& values);  // by field position; Unassigned skips
  void CheckBrowseMode();                                 // posts a pending edit
  bool Modified() const { return FModified; }
  bool ReadOnly = false;

  // Navigation over the current view (index, filter and status filter).
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  bool IsEmpty() const;
  int RecordCount() const;
  int RecNo() const;  // 1-based; -1 when inactive or empty
  void SetRecNo(int recNo);
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& bookmark);  // "Record not found" when gone
  bool BookmarkValid(const TBookmark& bookmark) const;
  int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;  // view order

  // Searching, over the current view. keyFields is ";"-separated with one
  // value per field; partial keys compare the leading characters of texts.
  // Locate moves to the first matching row and answers whether one was
  // found (the cursor stays put otherwise). On fields that lead the current
  // index (same letter-case rule) it searches by halves.
  bool Locate(const QString& keyFields, const Variant& keyValue, TLocateOptions options = 0);
  bool Locate(const QString& keyFields, const std::vector<Variant>& keyValues, TLocateOptions options = 0);
  // The value of resultField in the first row whose keyFields equal the
  // values; null when there is none. The cursor does not move.
  Variant Lookup(const QString& keyFields, const Variant& keyValue, const QString& resultField);
  Variant Lookup(const QString& keyFields, const std::vector<Variant>& keyValues, const QString& resultField);
  // Several result fields (";"-separated); empty when there is none.
  std::vector<Variant> LookupValues(const QString& keyFields, const std::vector<Variant>& keyValues,
                                    const QString& resultFields);

  // Order. IndexFieldNames: ";"-separated, ascending, case-sensitive; it
  // and IndexName exclude each other (setting one clears the other). Rows of
  // equal keys keep their insertion order; nulls sort first.
  QString IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const QString& names);
  void AddIndex(const QString& name, const QString& fields, TIndexOptions options = 0,
                const QString& descFields = QString(), const QString& caseInsFields = QString());
  void DeleteIndex(const QString& name);
  const std::vector<TIndexDef>& IndexDefs() const { return FIndexDefs; }
  QString IndexName() const { return FIndexName; }
  void SetIndexName(const QString& name);  // "Index 'X' not found"

  // Filtering (see platform/filter_expression.h for the text). Filtered
  // applies both the text and OnFilterRecord. A posted row that no longer
  // passes leaves the view.
  QString Filter() const { return FFilter; }
  void SetFilter(const QString& text);  // raises EFilterError, keeping the old filter
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool filtered);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions options);
  // Which rows the view shows by change-log state; 0 (default) shows
  // all but deleted rows. A deleted row shows its original values.
  TUpdateStatusSet StatusFilter() const { return FStatusFilter; }
  void SetStatusFilter(TUpdateStatusSet statuses);

  // Aggregates over the current view: "SUM(F_X)", "COUNT(F_X)", "COUNT(*)",
  // "MIN(F_X)", "MAX(F_X)", "AVG(F_X)" (letter case ignored). Null over no
  // row (COUNT gives 0). SUM and AVG of money give Currency, SUM of
  // integers Int64, AVG of integers and SUM/AVG of doubles Double; MIN and
  // MAX give the field's kind. Nulls are left out.
  Variant Aggregate(const QString& expression);

  // Clones: this dataset becomes another cursor over source's rows (edits
  // through either are seen by both). reset drops source's index and
  // filter; otherwise they are copied. Fields are copied from source.
  void CloneCursor(TClientDataSet* source, bool reset = false, bool keepSettings = false);
  // Both open over the same rows (a clone and its source, or two clones).
  bool SharesRowsWith(const TClientDataSet* other) const;
  // Removes every row, the change log too; stays open.
  void EmptyDataSet();

  // Data-aware views.
  void DisableControls();
  void EnableControls();  // sends deDataSetChange when something happened meanwhile
  bool ControlsDisabled() const { return FDisableCount > 0; }
  // Rises whenever fields made for the data are freed (a close or a
  // reload): a TField* taken at another value may be gone.
  int FieldListVersion() const { return FFieldListVersion; }
  // True while EnableControls sends the one notice of what changed while the
  // controls were off, so that a data-aware view draws the burst once.
  bool EndingControlsOff() const;
  int AddListener(TDataSetListener listener);
  void RemoveListener(int id);

  // Random access to the view for grids (row 0-based). The cursor does not
  // move; calculated and lookup fields are computed for the row.
  Variant ValueAt(int row, int fieldIndex);
  QString DisplayTextAt(int row, int fieldIndex);
  // The rows of the view (0-based, ascending) whose stored text field reads
  // text exactly, found through the store's index of the column, and with
  // alsoNull those where it is null; false (oRows empty) when the field is
  // not a stored text.
  bool RowsWithText(const QString& field, const QString& text, std::vector<int>& oRows, bool alsoNull = false);
  TUpdateStatus UpdateStatusAt(int row) const;

  // Change log.
  bool LogChanges = true;
  int ChangeCount() const;
  TUpdateStatus UpdateStatus() const;  // of the current row
  // A packet of the changed rows (empty rows when none), as bytes.
  Variant Delta() const;
  QByteArray DeltaPacket() const;
  void MergeChangeLog();
  void CancelUpdates();
  void RevertRecord();  // undoes the current row's change
  // Applies a delta's changes to these rows as edits of this dataset (so
  // they enter this dataset's change log when LogChanges is on): inserted
  // rows are appended, modified and deleted ones found by their original
  // values of the key fields (all non-blob fields when the delta has no key
  // field). A row not found raises "Record not found or changed by another
  // user"; the dataset is then as before the call.
  void ApplyDelta(const Variant& delta);

  // The whole packet: fields, rows and change log. Null while inactive.
  Variant Data() const;
  QByteArray DataPacket() const;
  // Loads a packet and opens the dataset. A null Variant closes it and
  // forgets the rows. A malformed packet raises EDataPacketError and leaves
  // the dataset as it was.
  void SetData(const Variant& data);
  void SetDataPacket(const QByteArray& packet);
  // Loads rows as SetDataPacket loads a packet's, handed as cells without
  // a packet's text: aRows gives the sink the fields, then each row. The
  // cells are what the packet would carry (texts cut to their field's size,
  // dates as a packet's text keeps them).
  void SetDataCells(const std::function<void(packet_codec::Sink& aSink)>& aRows);
  // Loads another dataset's data as SetData(source.Data()) does, its rows
  // copied store to store when no packet is needed for that (no blobs or
  // nested sets, no persistent field here).
  void SetDataFrom(const TClientDataSet& source);
  // A local file holding the packet; saving replaces the file only once the
  // new one is complete.
  void SaveToFile(const QString& fileName) const;
  void LoadFromFile(const QString& fileName);

  // Events.
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnNewRecord;
  TDataSetNotifyEvent OnCalcFields;
  TFilterRecordEvent OnFilterRecord;

 private:
  friend class TField;
  friend struct TDataSetAccess;
  struct Impl;
  std::unique_ptr<Impl> d;

  TFieldDefs FFieldDefs;
  std::vector<std::unique_ptr<TField>> FFields;
  std::vector<TField*> FFieldPtrs;
  std::vector<TIndexDef> FIndexDefs;
  QString FIndexFieldNames;
  QString FIndexName;
  QString FFilter;
  bool FFiltered = false;
  TFilterOptions FFilterOptions;
  TUpdateStatusSet FStatusFilter = 0;
  TDataSetState FState = dsInactive;
  bool FEof = true;
  bool FBof = true;
  bool FModified = false;
  int FDisableCount = 0;
  int FFieldListVersion = 0;
};
