// A member's important dates without the window ("重要提醒管理"): the
// shared commemorate list over the member's rows.
#pragma once
#include <QString>

#include "foundation/shared/commemorate_list.h"

class TClientCommemorate : public TCommemorateList {
 public:
  TClientCommemorate();

  void Load(const QString& aClientId);
  const QString& ClientId() const { return FClientId; }

 private:
  Variant ReadRows() override;
  void StampNewRow(TClientDataSet& aRows) override;
  void SendRows(const Variant& aDelta, int& oErrorCount, QString& oMessage) override;
  bool DeleteRow(const QString& aAutoID, QString& oMessage) override;

  QString FClientId;
};
