// The inside of TClientDataSet, shared by its fields.
#pragma once
#include <QHash>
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

  // Edit buffer (dsEdit, dsInsert): one value per store column.
  std::vector<Variant> edit;
  std::vector<uint8_t> editDirty;
  uint64_t editSerial = 0;
  int32_t editSlot = -1;
  uint32_t editSlotSerial = 0;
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
  struct KeyPart {
    TField* field;
    bool desc;
    bool ci;
  };
  std::vector<KeyPart> keys;

  QHash<QString, TField*> byName;  // exact and upper-case names

  std::vector<std::pair<int, TDataSetListener>> listeners;
  int nextListener = 1;
  bool pendingChange = false;

  // Field access.
  Variant value(const TField* f);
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
  bool statusVisible(uint8_t st) const;
  bool passes(int32_t slot);
  int compareRows(int32_t a, int32_t b);
  bool rowLess(int32_t a, int32_t b) { return compareRows(a, b) < 0; }
  void rebuildView();
  void placeAfterPost(int32_t slot, bool isNew);
  void resolveKeys();
  void compileFilter();
  void touch();
  void onExternalChange();
  void notify(TDataEvent e, TField* f = nullptr);
  void syncEof();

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
