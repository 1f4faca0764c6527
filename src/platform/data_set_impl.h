// The inside of TClientDataSet, shared by its fields.
#pragma once
#include <QHash>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/record_store.h"

struct TClientDataSet::Impl {
  explicit Impl(TClientDataSet* q) : q(q) {}

  TClientDataSet* q;
  std::shared_ptr<TRecordStore> store;
  std::vector<int32_t> view;  // row slots of the current view
  int pos = -1;               // current position in view

  // Edit buffer (dsEdit, dsInsert): one value per store column; in dsEdit a
  // column not set since Edit reads the row's slot (editSlot).
  std::vector<Variant> edit;
  std::vector<uint8_t> editDirty;
  uint64_t editSerial = 0;
  int32_t editSlot = -1;
  uint32_t editSlotSerial = 0;
  Variant editValue(size_t c) const {
    return editSlot >= 0 && !editDirty[c] ? store->get(int(c), editSlot) : edit[c];
  }
  int insertPos = 0;          // view position of the row being inserted
  int32_t insertBefore = -1;  // row slot the inserted row goes in front of (-1: at the end)
  int savedPos = -1;          // position before Insert/Append

  // Calculated and lookup values of the row last calculated.
  std::vector<Variant> calc;
  std::vector<TField*> calcFields;
  bool calcActive = false;
  int calcSourceKind = 0;
  int32_t calcSourceSlot = -1;
  bool calcValid = false;
  int calcKeyKind = -1;
  int32_t calcKeySlot = -1;
  uint64_t calcKeyStamp = 0;
  uint64_t calcKeyEdit = 0;

  int32_t tempSlot = -1;  // row read by filters, sorting and ValueAt

  TFilterExpression expr;
  bool exprValid = false;
  // expr as "field = 'text'" (eqField -1 otherwise): read from the store.
  int eqField = -1;
  QString eqText;
  Qt::CaseSensitivity eqCase = Qt::CaseSensitive;
  // A "field = 'text'" the filter requires of every row (idxField -1
  // otherwise): the view is built from the store's rows with that text.
  int idxField = -1;
  QString idxText;
  // The view position of each row slot as last counted (-1: not in the
  // view); an entry is trusted only while view[position] is its slot.
  std::vector<int32_t> viewPosition;
  // The view position of a row slot (-1: not in the view), counting the
  // positions again when the view moved.
  int viewIndexOf(int32_t slot);
  // The store rows that may pass the filter, in store order.
  const std::vector<int32_t>& filterCandidates();
  struct KeyPart {
    TField* field;
    bool desc;
    bool ci;
  };
  std::vector<KeyPart> keys;

  QHash<QString, TField*> byName;  // exact and upper-case names
  // The same look-up without building a text: upper-case names that are
  // plain ASCII, probed with the caller's name folded on the fly. Off when
  // two fields differ only by letter case.
  struct NameSlot {
    QString upper;
    TField* field = nullptr;
  };
  std::vector<NameSlot> nameSlots;  // open addressing, size a power of two
  bool nameSlotsOn = false;
  void buildNameSlots();
  // 1 found (*out set), 0 absent, -1 the slow look-up must decide.
  int findFast(const QString& name, TField** out) const;
  // The look-ups of a field list are remembered per thread (FindField is
  // const and may run on several threads at once) under this serial, which
  // a new field list renews; no two lists ever share one.
  uint64_t nameSerial = NewNameSerial();
  static uint64_t NewNameSerial();

  std::vector<std::pair<int, TDataSetListener>> listeners;
  int nextListener = 1;
  bool pendingChange = false;
  bool endingControlsOff = false;  // EnableControls is sending its notice

  // Field access.
  Variant value(const TField* f);
  // The same as value(f).isEmptyOrNull(), without making the value.
  bool isNull(const TField* f);
  // A data field's text straight from the store when it reads a stored
  // text column; false otherwise (the caller then goes through value()).
  bool storedText(const TField* f, QString* out);
  Variant oldValue(const TField* f);
  void setValue(TField* f, const Variant& v);
  // The source of the values fields read: 0 none, 1 a row slot, 2 the edit buffer.
  int sourceKind(int32_t* slot) const;
  void ensureCalc();
  void computeCalc(int kind, int32_t slot);
  Variant valueAtSlot(TField* f, int32_t slot);

  // Structure.
  void attach(std::shared_ptr<TRecordStore> st);
  void openOn(std::shared_ptr<TRecordStore> st);
  void detach();
  void rebuildFieldList();
  std::vector<TPacketField> packetFields() const;

  // View.
  bool statusVisible(uint8_t st) const {
    if (q->FStatusFilter == 0) return st != usDeleted;
    return (q->FStatusFilter >> st) & 1;
  }
  bool passes(int32_t slot);
  class TStoreRow;  // a row as the filter expression reads it
  int compareRows(int32_t a, int32_t b);
  bool rowLess(int32_t a, int32_t b) { return compareRows(a, b) < 0; }
  void rebuildView();
  // The view after another cursor changed one row: that row taken out and
  // put back where rebuildView would put it, when the view is as
  // rebuildView left it and its filter and order read only the row's own
  // data; otherwise rebuildView.
  void updateViewFor(int32_t slot);
  void placeAfterPost(int32_t slot, bool isNew);
  void resolveKeys();
  // The view in the order the index names now give; when they do not
  // resolve, the names before (aOldNames, aOldName) are put back and the
  // error goes on.
  void reorder(const QString& aOldNames, const QString& aOldName);
  void compileFilter();
  void touch(int32_t slot = -1);  // slot: the only row changed, -1 for any
  void onExternalChange(int32_t slot);
  bool viewCanonical = false;        // view as rebuildView made it
  std::vector<int32_t> rankScratch;  // store order positions by slot
  void notify(TDataEvent e, TField* f = nullptr);
  void syncEof();
  void keepPosition(int32_t cur, int oldPos);

  // Searching.
  int find(const QString& keyFields, const std::vector<Variant>& values, TLocateOptions options);

  // Output.
  void writeRow(packet_codec::Writer& w, int32_t slot) const;
  QByteArray packet(bool deltaOnly) const;
  void removeFromOrder(int32_t slot);
};

// A counter that moves with every change of any dataset, so that cached
// calculated values (which may look into other datasets) go stale.
uint64_t DataSetChangeStamp();
void TouchDataSetChangeStamp();
