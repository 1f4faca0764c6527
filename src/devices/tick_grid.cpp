#include "devices/tick_grid.h"

#include <algorithm>

#include "platform/client_data_set.h"
#include "platform/field.h"

TFieldDefs& StartTickGrid(TClientDataSet* aGrid) {
  aGrid->Close();
  TFieldDefs& defs = aGrid->FieldDefs();
  defs.Clear();
  defs.Add(QStringLiteral("F_NO"), ftInteger);
  defs.Add(QStringLiteral("F_TYPE"), ftString, 20);
  defs.Add(QStringLiteral("F_SHOPID"), ftString, 10);
  return defs;
}

void FillTickGrid(TClientDataSet* aGrid, TClientDataSet* aRows, const std::function<void()>& aRead) {
  aGrid->DisableControls();
  aGrid->EmptyDataSet();
  if (aRows->Active())
    for (aRows->First(); !aRows->Eof(); aRows->Next()) {
      aGrid->Append();
      aGrid->FieldByName(QStringLiteral("F_NO"))
          ->SetAsInteger(aRows->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger());
      aRead();
      aGrid->Post();
    }
  aGrid->MergeChangeLog();
  aGrid->First();
  aGrid->EnableControls();
}

void ApplyTickGrid(TClientDataSet* aGrid, TClientDataSet* aRows, int aColumns,
                   const std::function<QString(int)>& aColumn, const QString& aShopID,
                   const std::function<void(const std::vector<int>& aTicked)>& aWrite) {
  aGrid->CheckBrowseMode();
  std::vector<int> numbers;
  for (aGrid->First(); !aGrid->Eof(); aGrid->Next())
    numbers.push_back(aGrid->FieldByName(QStringLiteral("F_NO"))->AsInteger());
  aRows->First();
  while (!aRows->Eof()) {
    const int id = aRows->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
    if (std::find(numbers.begin(), numbers.end(), id) == numbers.end())
      aRows->Delete();
    else
      aRows->Next();
  }
  for (aGrid->First(); !aGrid->Eof(); aGrid->Next()) {
    std::vector<int> ticked;
    for (int i = 0; i < aColumns; ++i)
      if (aGrid->FieldByName(aColumn(i))->AsInteger() == 1) ticked.push_back(i);
    const int no = aGrid->FieldByName(QStringLiteral("F_NO"))->AsInteger();
    if (aRows->Locate(QStringLiteral("F_AUTOID"), ::Variant(no))) {
      aRows->Edit();
    } else {
      aRows->Append();
      aRows->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(no);
      if (!aShopID.isEmpty()) aRows->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(aShopID);
    }
    aWrite(ticked);
    aRows->Post();
  }
}
