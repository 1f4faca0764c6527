/*
 * Builds a log window with three tabs on top of the common one-grid window, and describes a second
 * window, for payment orders, by data alone. One read of the log window fetches two logs for the
 * picked business day: the first is returned to the base window for its own grid, the second waits
 * in FSmartPacket until AfterLoad passes it to the second tab. The third tab stands apart, with
 * its own boxes and a button that looks up bills by number. The payment order window needs no
 * class, as its columns, footer, state texts and read are all in its definition.
 */
#include "reports/room_log_forms.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/report_periods.h"
#include "foundation/shared/shared_routines.h"
#include "pay/orders/wexo_pay_library.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/smart_message_rule_client.h"
#include "proxies/members/data_upload_log_rule_client.h"
#include "reports/engines/service_figures.h"
#include "reports/report_grid.h"

namespace {

using footer_summary::TKind;
using TDef = TReportDefinition;

// Describes the first tab's grid and the frame of the window. The constructor below adds the rest.
TReportDefinition RoomLogDefinition() {
  TDef d = ReportDefinition("RoomLogForm", u"房间操作日志", "cdsDataUpLoadLog", "GridIni/RoomLoggrdDataUpLoadLog.ini");
  d.columns = report_grid::ColumnList(
      {{"F_KEYID", u"编号"}, {"F_OPERATION", u"操作"}, {"F_DATETIME", u"时间"}, {"F_TRANSMITGROUP", u"上传批号"},
       {"F_USERNAME", u"操作员"}, {"F_SHOPID", u"店号"}, {"F_REMARK", u"备注"}, {"F_CHECKOUTID", u"结帐单"},
       {"F_CONSUMEID", u"项目编号"}, {"F_CONSUMEWORKERID", u"排钟编号"}, {"F_HANDBRANDID", u"手牌"}, {"F_RECEIVEID", u"接待单"},
       {"F_ROOMID", u"房间"}, {"F_WORKERID", u"技师"}, {"F_PLATFORMTYPE", u"操作平台"}, {"F_OLDRECEIVEID", u"原接待单"},
       {"F_OLDROOMID", u"原房间"}});
  // No period boxes from the base window, since the form puts in a single date picker of its own.
  d.period = TDef::TPeriod::None;
  d.printCaption = QStringLiteral("打印表格(&P)");
  d.maximized = true;
  // The base constructor runs before the boxes and the second grid exist, so the first read is
  // held back; the form's constructor starts it as its last step.
  d.readAtOpen = false;
  return d;
}

}  // namespace

// The base window is built first from the definition, so the bar, the body, the grid and the
// buttons used below already exist.
TRoomLogForm::TRoomLogForm(QWidget* aOwner) : TReportWindow(RoomLogDefinition(), aOwner) {
  // "查询日期": a date picker on the business day in progress (after
  // midnight of a day that runs past it, yesterday's date, whose business
  // day goes on).
  dbdtehStart = new QDateTimeEdit(
      BusinessDayDate(BusinessStartTime(), BusinessEndTime(), RoutineNow()).toQDateTime(), this);
  // Only the date is shown, and the read takes only date() from it; the time part has no effect.
  dbdtehStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dbdtehStart->setCalendarPopup(true);
  edtRoomID = new QLineEdit(this);
  edtRoomID->setPlaceholderText(QStringLiteral("输入房间查询"));
  edtReceiveID = new QLineEdit(this);
  edtReceiveID->setPlaceholderText(QStringLiteral("输入接待单查询"));
  // Each box wide enough for its hint.
  for (QLineEdit* e : {edtRoomID, edtReceiveID})
    e->setMinimumWidth(WidthToShow(e, e->placeholderText()));
  // The index is that of the stretch, and each insertion pushes it one to the right. If the
  // refresh button is at 5, the stretch is at 4, the six widgets take 4 to 9, and the stretch and
  // the button end at 10 and 11.
  int at = Bar()->indexOf(bbtnRefresh) - 1;  // before the stretch
  for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("查询日期"), this), dbdtehStart,
                                                    new QLabel(QStringLiteral("房间"), this), edtRoomID,
                                                    new QLabel(QStringLiteral("接待单"), this), edtReceiveID})
    Bar()->insertWidget(at++, w);
  pcMain = new QTabWidget(this);
  // Puts the tabs where the grid was. replaceWidget returns the old layout item, which now belongs
  // to the caller, hence the delete; the grid itself survives and becomes the first tab's page.
  delete Body()->replaceWidget(cxGrid, pcMain);
  pcMain->addTab(cxGrid, QStringLiteral("接待操作日志"));
  FSmart = new TReportGridPane(QStringLiteral("cdsSmartControlLog"), QString(),
                               report_grid::ColumnList({{"F_WorkerShowID", u"工号"}, {"F_DATETIME", u"时间"},
                                                        {"F_RoomShowID", u"房间号"}, {"F_HandBrandShowID", u"手牌号"},
                                                        {"F_TYPE", u"操作类型"}, {"F_Remark", u"日志内容"},
                                                        {"F_CHECKOUTID", u"结帐单"}, {"F_CONSUMEID", u"项目编号"},
                                                        {"F_CONSUMEWORKERID", u"排钟编号"}, {"F_RECEIVEID", u"接待单"}}),
                               {}, QStringLiteral("GridIni/RoomLoggrdSmartLog.ini"), pcMain);
  pcMain->addTab(FSmart, QStringLiteral("沐铃匣操作日志"));
  auto* bills = new QWidget(pcMain);
  auto* billsLayout = new QVBoxLayout(bills);
  auto* billsBar = new QHBoxLayout;
  edtFindReceiveID = new QLineEdit(bills);
  edtFindReceiveID->setPlaceholderText(QStringLiteral("输入接待单查询"));
  edtFindCheckoutID = new QLineEdit(bills);
  edtFindCheckoutID->setPlaceholderText(QStringLiteral("输入结账单查询"));
  auto* find = new QPushButton(QStringLiteral("查询(&F)"), bills);
  billsBar->addWidget(new QLabel(QStringLiteral("接待单"), bills));
  billsBar->addWidget(edtFindReceiveID);
  billsBar->addWidget(new QLabel(QStringLiteral("结账单"), bills));
  billsBar->addWidget(edtFindCheckoutID);
  billsBar->addWidget(find);
  billsBar->addStretch();
  FReceive = new TReportGridPane(
      QStringLiteral("cdsReceive"), QString(),
      report_grid::ColumnList({{"F_ID", u"单号"}, {"F_DATETIME", u"接待时间"}, {"F_CHECKOUTID", u"结帐单号"},
                               {"F_CHECKOUTDATETIME", u"结账时间"}, {"F_SINGELHANDID", u"手工单号"},
                               {"F_PRIORCHECKOUTID", u"预结账"}, {"F_HANDBRANDSHOWID", u"手牌"}, {"F_ROOMSHOWID", u"房间"},
                               {"F_MEMORANDUM", u"备忘"}, {"F_JOINID", u"团体号"}, {"F_AMOUNT", u"人数"},
                               {"F_MALEAMOUNT", u"男宾数"}, {"F_DESTINEID", u"预定单号"}, {"F_EARNEST", u"定金"},
                               {"F_CLIENTID", u"会员卡号"}, {"F_REMARK", u"备注"}, {"F_USERID", u"操作员"}, {"F_SHOPID", u"店号"},
                               {"F_IsContinuous", u"是否续单"}, {"F_ContinuousId", u"续单编号"}, {"F_IsChangedTheOrder", u"是否改单"}}),
      {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("数量:")}, {TKind::Sum, QStringLiteral("F_AMOUNT"), QStringLiteral("人数:")}},
      QString(), bills);
  // This pane does not keep its column layout, while the two log grids each name an ini file for
  // theirs.
  FReceive->StoreLayout = false;
  billsLayout->addLayout(billsBar);
  // The stretch factor gives the grid all the spare height, so the search bar stays at its natural
  // size.
  billsLayout->addWidget(FReceive, 1);
  pcMain->addTab(bills, QStringLiteral("查找账单（本地）"));
  connect(find, &QPushButton::clicked, this, &TRoomLogForm::FindBills);
  for (QLineEdit* e : {edtRoomID, edtReceiveID}) connect(e, &QLineEdit::returnPressed, this, &TReportWindow::LoadReport);
  for (QLineEdit* e : {edtFindReceiveID, edtFindCheckoutID}) connect(e, &QLineEdit::returnPressed, this, &TReportWindow::LoadReport);
  // Removes the base window's connection first. With both in place, one click would also run the
  // base handler, which knows nothing of the tabs.
  disconnect(bbtnPrint, nullptr, this, nullptr);
  connect(bbtnPrint, &QPushButton::clicked, this, &TRoomLogForm::PrintActiveGrid);
  // The business day of the picked date; the change log, then the devices.
  SetRead([this](const TReportArgs& a) {
    QString start, end;
    service_figures::BusinessDayOf(dbdtehStart->date(), BusinessStartTime(), BusinessEndTime(), start, end);
    const QString room = edtRoomID->text().trimmed();
    const Variant log = TDataUploadLogRuleClient().GetDataByRoomIDAndDate(a.shops, room, edtReceiveID->text().trimmed(), start, end);
    // The read can return one packet only, so the second log is parked in a member. It is narrowed
    // by shops, room and day but not by the bill number, which goes to the first log alone.
    FSmartPacket = TSmartMessageRuleClient().GetDataByRoomIDAndDate(a.shops, room, start, end);
    return log;
  });
  // Has to come last: the read uses the boxes, and AfterLoad needs FSmart.
  LoadReport();
}

// Second half of a load: passes the parked packet to the second tab, then empties the member so
// the data is not held on to after use.
void TRoomLogForm::AfterLoad() {
  FSmart->Load(FSmartPacket);
  FSmartPacket = Variant();
}

// Looks up bills by one number. With both boxes empty it returns at once and the grid keeps its
// rows. With both filled the first wins: for 12 and 34, only 12 is searched, as a receive number.
void TRoomLogForm::FindBills() {
  const QString receive = edtFindReceiveID->text().trimmed(), checkout = edtFindCheckoutID->text().trimmed();
  if (receive.isEmpty() && checkout.isEmpty()) return;
  TReceiveRuleClient rule;
  FReceive->Load(!receive.isEmpty() ? rule.GetLocalDataByReceiveID(receive) : rule.GetLocalDataByCheckoutID(checkout));
}

void TRoomLogForm::PrintActiveGrid() {
  // The indexes follow the order of the addTab calls in the constructor; a tab added or moved
  // there must be matched here.
  QTableView* grid = pcMain->currentIndex() == 0 ? cxGrid : pcMain->currentIndex() == 1 ? FSmart->Grid() : FReceive->Grid();
  // The cast is unchecked, so each of the three grids must have a TDataSetModel as its model.
  report_grid::PrintGrid(this, grid, static_cast<TDataSetModel*>(grid->model()));
}

// Describes the payment order window completely; a caller needs only to show it.
TReportDefinition PayOrderDefinition() {
  TDef d = ReportDefinition("PayOrderBrowseForm", u"微信确认会员结帐", "cdsPayOrder", "GridIni/CheckCheckoutCodeBrowseForm.Ini");
  d.columns = report_grid::ColumnList(
      {{"F_ID", u"编号"}, {"F_ShopID", u"店号"}, {"F_DateTime", u"时间"}, {"F_ClientID", u"会员"}, {"F_OpenID", u"微信号"},
       {"F_OrderID", u"订单号"}, {"F_Money", u"金额"}, {"F_PayType", u"付款方式"}, {"F_FinishTime", u"完成时间"},
       {"F_FinishUserID", u"完成职员"}, {"F_FinishID", u"订单完成编号"}, {"F_PayState", u"付款状态"}, {"F_Remark", u"备注"}});
  d.footer = {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("合计:")},
              {TKind::Sum, QStringLiteral("F_Money"), QStringLiteral("金额:")}};
  // Replaces the state number by its name for display only; the stored value stays a number. A
  // null state shows as blank, and a data set without the field is left as it is.
  d.prepare = [](TClientDataSet* ds) {
    if (TField* f = ds->FindField(QStringLiteral("F_PayState")))
      f->OnGetText = [](TField* aSender, QString& aText, bool) {
        aText = aSender->IsNull() ? QString() : service_figures::PayStateName(aSender->AsInteger());
      };
  };
  // Through the pay library, loaded for this read only.
  d.read = [](const TReportArgs& a) {
    // The session is a local, so it ends when the read returns, whichever way it leaves.
    TWexoPaySession pay;
    if (!pay.Loaded()) {
      AppMessageBox(WexoPayMissingText, QString(), MB::OK);
      return Variant();
    }
    // A query that gives no value becomes an empty Variant, the same result as when the library is
    // not loaded, but without a message from here.
    return pay.GetPayOrderDataByDate(a.start, a.end, a.shops).value_or(Variant());
  };
  return d;
}
