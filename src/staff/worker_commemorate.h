// A worker's important dates without the window: the shared commemorate
// list over the worker's rows.
#pragma once
#include <QString>

#include "foundation/shared/commemorate_list.h"

class TWorkerCommemorate : public TCommemorateList {
 public:
  TWorkerCommemorate();

  void Load(const QString& aWorkerID, const QString& aShopID);  // archives id

 private:
  Variant ReadRows() override;
  void StampNewRow(TClientDataSet& aRows) override;
  void SendRows(const Variant& aDelta, int& oErrorCount, QString& oMessage) override;
  bool DeleteRow(const QString& aAutoID, QString& oMessage) override;

  QString FWorkerID, FShopID;
};
