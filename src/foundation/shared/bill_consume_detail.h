// The consumption lines of one checked-out bill, shown modally in the
// consumption detail window, for the windows that list bills: the caller's
// period and its checked shops (their ids; empty: the window's own choice).
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/service_slot.h"

struct TBillConsumeDetail {
  std::function<void(const QDateTime& aStart, const QDateTime& aEnd, const QStringList& aShopIDs,
                     const QString& aCheckOutID)>
      Show;
};
WEXO_SERVICE_SLOT(TBillConsumeDetail);
