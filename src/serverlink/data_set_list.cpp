#include "serverlink/data_set_list.h"

#include "platform/client_data_set.h"

TDataSetList::~TDataSetList() {
  for (TClientDataSet* ds : FItems) ds->Close();
  for (TClientDataSet* ds : FItems) delete ds;
}

TClientDataSet* TDataSetList::Add(const QString& name) {
  FItems.push_back(new TClientDataSet(name));
  return FItems.back();
}

TClientDataSet* TDataSetList::Find(const QString& name) const {
  for (TClientDataSet* ds : FItems)
    if (ds->Name.compare(name, Qt::CaseInsensitive) == 0) return ds;
  return nullptr;
}
