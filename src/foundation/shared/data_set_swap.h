// TDataSetSwap: the packets of one group of reads, set into their target
// datasets only once the whole group has been read, so that a read that
// fails halfway leaves every target of the group with its old data. Commit
// loads every packet into a fresh dataset before it replaces any target, so
// a packet that does not load leaves the whole group as it was too.
#pragma once
#include <vector>

#include "platform/variant.h"
#include "serverlink/proxy_base.h"

class TClientDataSet;

class TDataSetSwap {
 public:
  // Options of a target while its data is replaced.
  enum TOption { soNone = 0, soDisableControls = 1, soUnfilter = 2 };

  // target gets packet at Commit.
  void Set(TClientDataSet* target, const Variant& packet, int options = soNone);
  // target gets a copy of source's whole data at Commit, after the earlier
  // entries (so a source set in this group is copied with its new data).
  void Copy(TClientDataSet* target, TClientDataSet* source);
  // Replaces the data of every target, in the order given.
  void Commit();
  bool IsEmpty() const { return FItems.empty(); }

 private:
  struct TItem {
    TClientDataSet* target;
    TClientDataSet* source;  // null: packet
    Variant packet;
    int options;
  };
  std::vector<TItem> FItems;
};

// Replaces target's data with packet (close, set the data, open); a null
// packet leaves it closed.
void ReplaceData(TClientDataSet* target, const Variant& packet);

// One group read through one proxy of class Client: reads(client, swap),
// then the proxy is closed and the group committed.
template <class Client, class Reads>
void SwapThrough(Reads reads) {
  TDataSetSwap swap;
  {
    Client client;
    reads(client, swap);
  }
  swap.Commit();
}
