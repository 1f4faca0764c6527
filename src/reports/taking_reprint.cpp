/*
 * Collects one bill's rows from the journal's current row and from the server, binds them to a
 * report template and opens that in the preview or the designer. PrepareCheckOutReprint fills a
 * TCheckOutReprintData that the report reads by reference, so ReprintCheckOut keeps both as locals
 * of one call, the data beside the report. The shoe-bar receipt takes a shorter path: it builds no
 * report and sends a message with the bill's number, room and tag. Both entry points do nothing on
 * a closed or empty journal.
 */
#include "reports/taking_reprint.h"

#include <QDir>
#include <QScopeGuard>

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/report_print_rule_client.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "reports/engines/checkout_reprint.h"
#include "reports/journal_period_bar.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"

// The bill row is copied first because the bill number, the member and the template all come from
// that copy. A bill without a template returns before any server call, so nothing is read or
// logged for it.
QString PrepareCheckOutReprint(TReport& aReport, TCheckOutReprintData& aData, TClientDataSet& aJournal, bool aViewCard) {
  using namespace checkout_reprint;
  CopyCurrentRow(aData.Bill, aJournal);
  const QString bill = cardfields::Text(&aData.Bill, "F_ID"), member = cardfields::Text(&aData.Bill, "F_CLIENTID");
  const QString file = ReprintTemplate(cardfields::Text(&aData.Bill, "F_TYPE"), aViewCard);
  if (file.isEmpty()) return file;
  {
    TConsumeRuleClient consume;
    aData.Consume.SetData(consume.GetConsumeByCheckOutID(bill));
    aData.Workers.SetData(consume.GetConsumeWorkerByCheckOutID(bill));
  }
  // The shared lists may not exist, in which case the helpers get null in place of a list.
  ShowWorkerNumbers(aData.Workers, CdsDSSM ? CdsDSSM->cdsWorkerNameList() : nullptr);
  SortWorkersByTitle(aData.Workers, BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr);
  aData.Receive.SetData(TReceiveRuleClient().GetByCheckOutID(bill));
  TReprintTexts texts;
  // These texts come from the consume rows, so they can be built only after those are loaded.
  texts.Rooms = LineTexts(aData.Consume, QStringLiteral("F_ROOMID"));
  texts.HandBrands = LineTexts(aData.Consume, QStringLiteral("F_HANDBRANDID"));
  // The timed items by the goods' names of the shared list.
  if (CdsDSSM && CdsDSSM->cdsVGoods() && CdsDSSM->cdsVGoods()->Active() &&
      CdsDSSM->cdsVGoods()->FindField(QStringLiteral("F_NAME")) && !aData.MemberByTime.FindField(QStringLiteral("F_GoodsName")))
    aData.MemberByTime.AddLookupField(QStringLiteral("F_GoodsName"), ftString, 100, QStringLiteral("F_GOODSID"),
                                      CdsDSSM->cdsVGoods(), QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
  {
    TClientRuleClient client;
    aData.Client.SetData(client.GetByID(member));
    aData.MemberByTime.SetData(client.GetMemberByTimeByID(member));
  }
  // For the visual card the payments stay closed, which is why their binding below depends on
  // Active().
  if (!aViewCard) FillPaymentRows(aData.Payments, aData.Bill);
  // The template is loaded before datasets, variables and memos are set, as those steps work on
  // the loaded report.
  aReport.LoadFromFile(file);
  aReport.BindDataSet(QStringLiteral("cdsCheckOut"), &aData.Bill);
  aReport.BindDataSet(QStringLiteral("cdsConsume"), &aData.Consume);
  aReport.BindDataSet(QStringLiteral("cdsConsumeWorker"), &aData.Workers);
  aReport.BindDataSet(QStringLiteral("cdsReceive"), &aData.Receive);
  aReport.BindDataSet(QStringLiteral("cdsClient"), &aData.Client);
  aReport.BindDataSet(QStringLiteral("cdsMemberByTime"), &aData.MemberByTime);
  if (aData.Payments.Active()) aReport.BindDataSet(QStringLiteral("cdsCheckoutPayment"), &aData.Payments);
  if (CdsDSSM && CdsDSSM->cdsVCardType() && CdsDSSM->cdsVCardType()->Active())
    aReport.BindDataSet(QStringLiteral("cdsVCardType"), CdsDSSM->cdsVCardType());
  // A worker row belongs to the consume row whose F_ID equals its F_CONSUMEID.
  aReport.SetMasterDetail(QStringLiteral("cdsConsumeWorker"), QStringLiteral("cdsConsume"), QStringLiteral("F_ID"),
                          QStringLiteral("F_CONSUMEID"));
  // The log entry is written while preparing, before any window opens, because the count it
  // returns goes into the memos below.
  if (ShopParameter.IsUseReportPrintCount)
    texts.PrintCount =
        TReportPrintRuleClient().AddPrintLog(CurrentShopID, QStringLiteral("CheckOutID"), QString(), bill, LoginUserName);
  for (const auto& [name, value] : ReprintVariables(aData.Bill, PayTypeTableNames()))
    aReport.SetVariable(name, Variant(value));
  // Always two decimals: 88.5 becomes "88.50".
  texts.Gathering = cardfields::Money(&aData.Bill, "F_GATHERING").toFixed(2);
  TEngineReportMemos memos(aReport);
  SetReprintMemos(memos, texts);
  SetReportShopInfo(memos);
  MarkReprint(memos);
  TAppInfo info;
  // The two receipts have printers of their own in the settings.
  aReport.PrinterName = aViewCard ? info.ViewCardPrinter() : info.CheckOutPrinter();
  return file;
}

void ReprintCheckOut(QWidget* aParent, TClientDataSet& aJournal, bool aViewCard, bool aDesign) {
  if (!aJournal.Active() || aJournal.IsEmpty()) return;
  // The guard puts the working directory back on every way out, including the return without a
  // template.
  const auto back = qScopeGuard([] { QDir::setCurrent(WexoAppPath()); });
  TReport report;
  TCheckOutReprintData data;
  // An empty name is the one sign that there is no template; the message then explains the
  // visual-card case.
  if (PrepareCheckOutReprint(report, data, aJournal, aViewCard).isEmpty()) {
    AppInfo(QStringLiteral(u"该结账单没有可视卡补打的报表模板(只有储值卡结账单可以补打可视卡)!"));
    return;
  }
  if (aDesign && !aViewCard) TReportDesignerForm::Design(report, aParent);
  else TReportPreviewForm::ShowReport(report, aParent);
}

void ReprintShoesCheckOut(TClientDataSet& aJournal) {
  if (!aJournal.Active() || aJournal.IsEmpty()) return;
  QString room = cardfields::Text(&aJournal, "F_ROOMID"), tag = cardfields::Text(&aJournal, "F_HANDBRANDID");
  // An empty room or tag is replaced by a readable text, so the message always carries both.
  if (room.isEmpty()) room = QStringLiteral(u"无房间号");
  if (tag.isEmpty()) tag = QStringLiteral(u"无手牌号");
  TWexoService::SendMsgToPrint(QStringLiteral(u"鞋吧结账单"), QString(),
                               TWexoService::EncCheckOut(cardfields::Text(&aJournal, "F_ID"), room, tag), QString(),
                               QString());
}
