// TDataStamp: which rows a dataset shows the values of at a moment; and
// the stored cells of its rows read in place.
#pragma once
#include <cstdint>

class TClientDataSet;
class TField;
namespace packet_codec {
struct Cell;
}

// The dataset's store and that store's count of changes. An equal stamp
// means no row was loaded, posted, deleted or reverted in between (a load
// gives a new store); empty while closed.
struct TDataStamp {
  const void* Store = nullptr;
  uint64_t Generation = 0;
  uint64_t Version = 0;
  bool operator==(const TDataStamp&) const = default;
};

struct TDataSetAccess {
  static TDataStamp StampOf(const TClientDataSet* aDataSet);
  // The stored value of a data field at a row of the view as a cell, a text
  // pointing into the rows (valid until they change); false for a field
  // that is not stored, a row out of range or while a row is edited.
  static bool CellAt(const TClientDataSet& aDataSet, int aRow, int aFieldIndex, packet_codec::Cell& oCell);
  // A field added by hand, kept over closing and reloading.
  static bool IsPersistent(const TField* aField);
};
