#include "foundation/shared/data_set_swap.h"

#include "platform/client_data_set.h"

void ReplaceData(TClientDataSet* target, const Variant& packet) {
  target->Close();
  target->SetData(packet);
  if (!target->Active()) target->Open();
}

void TDataSetSwap::Set(TClientDataSet* target, const Variant& packet, int options) {
  FItems.push_back({target, nullptr, packet, options});
}

void TDataSetSwap::Copy(TClientDataSet* target, TClientDataSet* source) {
  FItems.push_back({target, source, Variant(), soNone});
}

void TDataSetSwap::Commit() {
  for (const TItem& item : FItems) {
    TClientDataSet* ds = item.target;
    const bool disable = item.options & soDisableControls;
    if (disable) ds->DisableControls();
    try {
      if (item.options & soUnfilter) ds->SetFiltered(false);
      if (item.source) {
        const Variant data = item.source->Data();
        if (data.isEmptyOrNull())
          ds->Close();
        else
          ReplaceData(ds, data);
      } else {
        ReplaceData(ds, item.packet);
      }
    } catch (...) {
      if (disable) ds->EnableControls();
      throw;
    }
    if (disable) ds->EnableControls();
  }
  FItems.clear();
}
