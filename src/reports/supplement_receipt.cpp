/*
 * Prepares a report the caller already owns and leaves showing or printing to it; the print is
 * logged here, so with the print log on each call asks for a new entry.
 */
#include "reports/supplement_receipt.h"

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/members/report_print_rule_client.h"
#include "reportengine/report.h"

void BindSupplementReceipt(TReport& aReport, TClientDataSet* aSupplement, TClientDataSet* aMemberByTime,
                           TClientDataSet* aWorkers) {
  aReport.BindDataSet(QStringLiteral("cdsSupplement"), aSupplement);
  aReport.BindDataSet(QStringLiteral("cdsMemberByTime"), aMemberByTime);
  aReport.BindDataSet(QStringLiteral("cdsSupplementWorker"), aWorkers);
  SetReportShopInfo(aReport);
  if (!ShopParameter.IsUseReportPrintCount) return;
  // The logged key is F_ID as aSupplement holds it now, so the recharge must already be loaded.
  const int count = TReportPrintRuleClient().AddPrintLog(CurrentShopID, QStringLiteral("SupplentID"), QString(),
                                                         cardfields::Text(aSupplement, "F_ID"), LoginUserName);
  // A count of 1 leaves the template's memo alone; 2 gives "第2次打印".
  if (count > 1)
    aReport.SetMemoText(QStringLiteral("PrintCount"), QStringLiteral(u"第") + QString::number(count) + QStringLiteral(u"次打印"));
}
