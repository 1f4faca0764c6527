/*
 * Fetches the shop's pending check-sheet rows from the server, removes the goods types the shop
 * excludes, and prints one sheet for each remaining row. The filtered rows are frozen as one
 * packet, and each sheet is a copy of it cut down to one line and technician, so the outer loop's
 * cursor is not disturbed. Each sheet sent is noted in a local history dataset, whose delta is
 * saved to the server in a single call after the loop.
 */
#include "checkout/worker_goods_print_job.h"

#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/report_print_rule_client.h"
#include "rotation/queue/service_job_announcer.h"
#include "serverlink/wexo_service.h"

namespace checkout {

namespace {


}  // namespace

void RunWorkerGoodsPrintJob(TBackgroundJobContext& aContext) {
  TConsumeRuleClient consume;
  TClientDataSet rows;
  rows.SetData(consume.GetWorkerGoodsPrintData(CurrentShopID));
  if (!rows.Active() || rows.IsEmpty()) return;
  const QString skipped = ShopParameter.WorkerGoodsNotPrintFilerGoodsTypes;
  if (!skipped.isEmpty())
    for (rows.First(); !rows.Eof();) {
      // Delete already brings the following row under the cursor, so Next runs just for rows that
      // are kept; doing both would skip a row unchecked.
      if (IsInCommaList(skipped, FieldText(rows, "F_GOODTYPE1ID")))
        rows.Delete();
      else
        rows.Next();
    }
  // Folds the deletions into the data, so the packet taken next carries the kept rows without a
  // change log.
  rows.MergeChangeLog();
  const Variant all = rows.Data();

  TClientDataSet history;
  history.FieldDefs().Add(QStringLiteral("F_DATE"), ftDateTime);
  history.FieldDefs().Add(QStringLiteral("F_CONSUMEID"), ftString, 50);
  history.FieldDefs().Add(QStringLiteral("F_Worker"), ftString, 50);
  history.CreateDataSet();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const QString line = FieldText(rows, "F_CONSUMEID"), worker = FieldText(rows, "F_SHOWWORKERID");
    // The rows of this line and technician.
    TClientDataSet sheet;
    sheet.SetData(all);
    for (sheet.First(); !sheet.Eof();) {
      if (FieldText(sheet, "F_CONSUMEID") != line || FieldText(sheet, "F_SHOWWORKERID") != worker)
        sheet.Delete();
      else
        sheet.Next();
    }
    sheet.MergeChangeLog();
    sheet.First();
    int count = 0;
    // With the counter switched off no log call is made and the sheet is printed with count "0".
    if (ShopParameter.IsUseReportPrintCount)
      count = TReportPrintRuleClient().AddPrintLog(CurrentShopID, QStringLiteral("ConsumeWorkerID"), line,
                                                   FieldText(sheet, "F_CONSUMEWORKERID"), LoginUserName);
    rotation::ServiceJobAnnouncer().Print(QStringLiteral(u"项目核对单"),
                                          TWexoService::EncWorkerReportPrint(sheet, QString::number(count)),
                                          FieldText(rows, "F_GOODSID"), QString());
    history.Append();
    history.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(aContext.Now);
    history.FieldByName(QStringLiteral("F_CONSUMEID"))->SetAsString(line);
    history.FieldByName(QStringLiteral("F_Worker"))->SetAsString(worker);
    history.Post();
  }
  // No row appended means nothing was printed, so the server is not called.
  if (history.ChangeCount() == 0) return;
  int errors = 0;
  QString message;
  consume.SaveWorkerGoodsPrintLog(history.Delta(), errors, message);
  // The sheets have already been sent by now, so a failed save is reported to the job's log and
  // not raised.
  if (errors != 0 && aContext.Log)
    aContext.Log(QStringLiteral(u"自动打印技师核对单"), QStringLiteral(u"保存打印核对单历史记录出错:") + message);
}

}  // namespace checkout
