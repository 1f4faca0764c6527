// TDataStamp: which rows a dataset shows the values of at a moment.
#pragma once
#include <cstdint>

class TClientDataSet;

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
};
