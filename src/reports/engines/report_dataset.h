// Small steps the report engines share on their result datasets.
#pragma once
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/currency.h"

namespace report_ds {

// Holds a dataset's display updates for the life of the object.
class TControlsHold {
 public:
  explicit TControlsHold(TClientDataSet* aDataSet) : FDataSet(aDataSet) { FDataSet->DisableControls(); }
  ~TControlsHold() { FDataSet->EnableControls(); }
  TControlsHold(const TControlsHold&) = delete;
  TControlsHold& operator=(const TControlsHold&) = delete;

 private:
  TClientDataSet* FDataSet;
};

// Money of the reports: a fixed-point decimal of 2 places.
inline void MoneyDef(TClientDataSet* ds, const QString& name) { ds->FieldDefs().Add(name, ftBCD, 2).Precision = 18; }
inline void TextDef(TClientDataSet* ds, const QString& name, int size = 20) { ds->FieldDefs().Add(name, ftString, size); }
inline void IntDef(TClientDataSet* ds, const QString& name) { ds->FieldDefs().Add(name, ftInteger); }

// Closes the dataset, clears its index, filter and fields, and creates it
// with the fields aDefine adds.
inline void Recreate(TClientDataSet* ds, const std::function<void(TClientDataSet*)>& aDefine) {
  ds->Close();
  ds->SetIndexFieldNames(QString());
  for (const TIndexDef& d : std::vector<TIndexDef>(ds->IndexDefs())) ds->DeleteIndex(d.Name);
  ds->SetFiltered(false);
  ds->SetFilter(QString());
  ds->FieldDefs().Clear();
  aDefine(ds);
  ds->CreateDataSet();
}

inline void SetLabels(TClientDataSet* ds, std::initializer_list<std::pair<const char*, const char16_t*>> aLabels) {
  for (const auto& [field, label] : aLabels)
    if (TField* f = ds->FindField(QString::fromLatin1(field))) f->SetDisplayLabel(QString::fromUtf16(label));
}

// Replaces the filter; an empty text leaves the dataset unfiltered.
inline void Refilter(TClientDataSet* ds, const QString& aFilter) {
  ds->SetFiltered(false);
  ds->SetFilter(aFilter);
  ds->SetFiltered(!aFilter.isEmpty());
}

inline Currency CurrencyOf(TClientDataSet* ds, const QString& field) {
  TField* f = ds->FieldByName(field);
  return f->IsNull() ? Currency() : f->AsCurrency();
}

}  // namespace report_ds
