#include "foundation/shared/data_set_swap.h"

#include <memory>

#include "platform/client_data_set.h"

void ReplaceData(TClientDataSet* target, const Variant& packet) {
  target->Close();
  target->SetData(packet);
  if (!packet.isEmptyOrNull() && !target->Active()) target->Open();
}

void TDataSetSwap::Set(TClientDataSet* target, const Variant& packet, int options) {
  FItems.push_back({target, nullptr, packet, options});
}

void TDataSetSwap::Copy(TClientDataSet* target, TClientDataSet* source) {
  FItems.push_back({target, source, Variant(), soNone});
}

void TDataSetSwap::Commit() {
  // Every packet is loaded into a fresh dataset first: one that does not
  // load raises here, before any target has changed.
  std::vector<std::unique_ptr<TClientDataSet>> fresh(FItems.size());
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const TItem& item = FItems[i];
    Variant data;
    if (item.source) {
      // A source replaced earlier in this group is copied with its new data.
      data = item.source->Data();
      for (std::size_t j = i; j-- > 0;)
        if (FItems[j].target == item.source) {
          data = fresh[j] ? fresh[j]->Data() : Variant();
          break;
        }
    } else {
      data = item.packet;
    }
    if (data.isEmptyOrNull()) continue;
    fresh[i] = std::make_unique<TClientDataSet>();
    fresh[i]->SetData(data);
  }
  // A target whose fields do not take its new packet (a persistent field
  // the packet lacks) raises while it is replaced: the targets replaced so
  // far, that one included, get their old data back.
  std::vector<Variant> old;
  old.reserve(FItems.size());
  try {
    for (std::size_t i = 0; i < FItems.size(); ++i) {
      TClientDataSet* ds = FItems[i].target;
      const int options = FItems[i].options;
      old.push_back(ds->Data());
      const bool disable = options & soDisableControls;
      if (disable) ds->DisableControls();
      try {
        if (options & soUnfilter) ds->SetFiltered(false);
        ReplaceData(ds, fresh[i] ? fresh[i]->Data() : Variant());
      } catch (...) {
        if (disable) ds->EnableControls();
        throw;
      }
      if (disable) ds->EnableControls();
    }
  } catch (...) {
    for (std::size_t i = old.size(); i-- > 0;) {
      try {
        ReplaceData(FItems[i].target, old[i]);
      } catch (...) {
        FItems[i].target->Close();
      }
    }
    throw;
  }
  FItems.clear();
}
