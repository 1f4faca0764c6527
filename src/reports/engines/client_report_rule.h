// TClientReportRule: member reports computed from the server's member rows:
// the visit analysis, the daily consumption and recharge records and the
// comparison of two periods. Class operations only.
#pragma once
#include <QString>
#include <cstdint>

#include "platform/currency.h"

class TClientDataSet;

class TClientReportRule {
 public:
  TClientReportRule() = delete;

  static void GetClientCallIn(const QString& aStartDate, const QString& aEndDate, const QString& aShopId,
                              const QString& aClientId, TClientDataSet* cdsMain);
  static void GetClientOnDayConsume(const QString& aStartDate, const QString& aEndDate, const QString& aClientId,
                                    const QString& aShopId, TClientDataSet* cdsMain);
  static void GetClientSupplePercentage(const QString& aBeforStartDate, const QString& aBeforEndDate,
                                        const QString& aAfterStartDate, const QString& aAfterEndDate,
                                        const QString& aShopId, TClientDataSet* aCdsMain);

  // The percentage texts of the comparison: counts, and money (whose
  // percentage is taken as a four-place money value).
  static QString CountPercentageText(int64_t aBefore, int64_t aAfter);
  static QString MoneyPercentageText(Currency aBefore, Currency aAfter);
};
