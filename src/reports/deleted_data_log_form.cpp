/*
 * Shows four lists of deleted business data for one period and choice of shops, stacked in a
 * vertical splitter. The report window's own grid becomes the checkout list, and three further
 * panes are added below it. One refresh runs the reader given to SetRead: it returns the checkouts
 * as the window's main data and parks the other three packets in FPackets. AfterLoad then hands
 * each parked packet to the pane of the same index. The panes and the reader must exist before the
 * first LoadReport, which therefore ends the constructor.
 */
#include "reports/deleted_data_log_form.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reports/report_grid.h"

namespace {

using footer_summary::TKind;
using TDef = TReportDefinition;
using TColumns = std::vector<std::pair<QString, QString>>;

// The five deletion columns, the parent link second.
TColumns Deletion(const char* aLink, const char16_t* aLinkCaption, const TColumns& aRest) {
  // Column order is the order of insertion, so the link has to go in between the two ColumnList
  // calls. For the receptions this gives F_DELETEID, F_CHECKOUTID_DELETEID, F_DELETE_DATETIME,
  // F_DELETE_TYPE, F_DELETE_USERID and then the columns of aRest.
  TColumns c = report_grid::ColumnList({{"F_DELETEID", u"删除编号"}});
  c.emplace_back(QString::fromLatin1(aLink), QString::fromUtf16(aLinkCaption));
  for (const auto& p : report_grid::ColumnList(
           {{"F_DELETE_DATETIME", u"删除时间"}, {"F_DELETE_TYPE", u"删除类型"}, {"F_DELETE_USERID", u"删除用户"}}))
    c.push_back(p);
  c.insert(c.end(), aRest.begin(), aRest.end());
  return c;
}

TReportDefinition DeletedDataDefinition() {
  TDef d = ReportDefinition("BusinessDeleteDataLogForm", u"营业数据删除日志", "cdsCheckOut", "GridIni/BusinessDeleteDataLogFormCheckOut.Ini");
  d.columns = Deletion("F_RECEIVEID_DELETEID", u"接待单删除编号",
                       report_grid::ColumnList(
                           {{"F_ROOMID", u"房间"}, {"F_HANDBRANDID", u"手牌"}, {"F_CLIENTCANCOSTMONEY", u"会员余额"},
                            {"F_GATHERINGSUM", u"折后应收金额"}, {"F_RECEIVEID", u"接待单号"}, {"F_OTHERINFO", u"其它信息"},
                            {"F_INTRODUCERID", u"推荐人"}, {"F_INTRODUCERINTEGRAL", u"推荐人积分"}, {"F_INTEGRAL", u"积分金额"},
                            {"F_EFFECT", u"反馈意见"}, {"F_SHOPID", u"店号"}, {"F_TICKET", u"消费券"}, {"F_ID", u"结帐单号"},
                            {"F_DATETIME", u"结帐时间"}, {"F_CONSUME", u"总消费"}, {"F_EARNEST", u"定金"}, {"F_REBATE", u"折扣"},
                            {"F_CLIENTREBATE", u"实际折扣"}, {"F_SUPPLEMENTMONEY", u"补充现金"}, {"F_REBATEMONEY", u"折扣金额"},
                            {"F_ODDMENT", u"零头"}, {"F_GATHERING", u"实收"}, {"F_CLIENTID", u"卡号"}, {"F_REMARK", u"备注"},
                            {"F_TYPE", u"结帐类型"}, {"F_USERID", u"操作员"}, {"F_HANDWORKID", u"手工单号"},
                            {"F_ISDATAUPLOAD", u"数据是否上传"}, {"F_ISPACKAGE", u"是否套票"}, {"F_LastDATE", u"上次消费时间"}}));
  d.shops = TDef::TShops::Shown;
  d.period = TDef::TPeriod::Date;
  d.day = TDef::TDay::Custom;
  // Today to tomorrow: opened on 10 May, the period runs from the 10th to the 11th.
  d.defaultPeriod = [](QDateTimeEdit* aStart, QDateTimeEdit* aEnd) {
    aStart->setDate(QDate::currentDate());
    aEnd->setDate(QDate::currentDate().addDays(1));
  };
  d.refreshCaption = QStringLiteral("刷新(&R)");
  d.printCaption.clear();
  d.maximized = true;
  // The base constructor runs before the three panes and the reader are set up, so it must not
  // read; the form's constructor loads by itself once they are there.
  d.readAtOpen = false;
  // Only the displayed text changes: the field keeps the stored room id, and the handler turns it
  // into the id shown to users. A packet without the field is left alone.
  d.prepare = [](TClientDataSet* ds) {
    if (TField* f = ds->FindField(QStringLiteral("F_ROOMID")))
      f->OnGetText = [](TField* aSender, QString& aText, bool) { aText = GetRoomShowID(aSender->AsString()); };
  };
  return d;
}

}  // namespace

TBusinessDeleteDataLogForm::TBusinessDeleteDataLogForm(QWidget* aOwner)
    : TReportWindow(DeletedDataDefinition(), aOwner) {
  // The splitter takes the place of the grid in the window's layout, and the grid then moves into
  // the splitter's first section. The order matters: the grid has to leave its old layout before
  // it is added to the new one.
  auto* split = new QSplitter(Qt::Vertical, this);
  // replaceWidget returns the layout item of the replaced widget, which now belongs to the caller.
  // Deleting the item does not delete cxGrid.
  delete Body()->replaceWidget(cxGrid, split);
  auto* first = new QWidget(split);
  auto* firstLayout = new QVBoxLayout(first);
  firstLayout->setContentsMargins(0, 0, 0, 0);
  firstLayout->addWidget(new QLabel(QStringLiteral("结帐单"), first));
  firstLayout->addWidget(cxGrid);
  // The index of a pane is also the index of its packet in FPackets: 0 receptions, 1 lines, 2
  // technicians. Change one and the reader, AfterLoad and the accessors in the header must follow.
  // Each pane has a grid settings file of its own, so layouts do not overwrite each other.
  FPanes[0] = new TReportGridPane(
      QStringLiteral("cdsReceive"), QStringLiteral("接待单"),
      Deletion("F_CHECKOUTID_DELETEID", u"结帐单删除编号",
               report_grid::ColumnList(
                   {{"F_DELIVERYDATE", u"提醒时间"}, {"F_JOINID", u"团结号"}, {"F_AMOUNT", u"人数"}, {"F_SHOPID", u"店名编号"},
                    {"F_ID", u"单号"}, {"F_DATETIME", u"接待时间"}, {"F_DESTINEID", u"预定单号"}, {"F_EARNEST", u"定金"},
                    {"F_REMARK", u"备注"}, {"F_USERID", u"操作员"}, {"F_CHECKOUTID", u"结帐单号"}, {"F_CLIENTID", u"卡号"},
                    {"F_MALEAMOUNT", u"男宾数"}, {"F_UPDATETIME", u"更新时间"}, {"F_ROOMID", u"房间"}, {"F_HANDBRANDID", u"手牌"},
                    {"F_PRIORCHECKOUTID", u"预结账单号"}, {"F_MEMORANDUM", u"备忘录"}, {"F_SINGELHANDID", u"手工单号"},
                    {"F_ContinuousId", u"续卡编号"}, {"F_IsContinuous", u"是否续单"}})),
      {}, QStringLiteral("GridIni/BusinessDeleteDataLogFormReceive.Ini"), split);
  // The lines link to the deleted reception, not to the checkout, so a line is traced to its
  // checkout through the reception pane.
  FPanes[1] = new TReportGridPane(
      QStringLiteral("cdsConsume"), QStringLiteral("项目单"),
      Deletion("F_RECEIVEID_DELETEID", u"接待单删除编号",
               report_grid::ColumnList(
                   {{"F_GOODSID", u"消费项目"}, {"F_ID", u"消费编号"}, {"F_ISPROMOTION", u"促销"}, {"F_ISTOGO", u"是否会员价"},
                    {"F_ENDDATETIME", u"完成时间"}, {"F_STARTDATETIME", u"开始时间"}, {"F_STATE", u"状态"}, {"F_COST", u"成本"},
                    {"F_RECEIVEID", u"接待单号"}, {"F_OLDPRICE", u"原价"}, {"F_PRICE", u"现价"}, {"F_AMOUNT", u"数量"},
                    {"F_ISPRESENT", u"赠"}, {"F_CANREBATE", u"打折"}, {"F_REBATE", u"折扣"}, {"F_REMARK", u"备注"},
                    {"F_USERID", u"操作员"}, {"F_ISTIME", u"按次"}, {"F_TIMEMEMBERID", u"按次会员"}, {"F_ISSTORAGE", u"算库存"},
                    {"F_GATHERINGSUM", u"金额"}, {"F_OLDSUM", u"原金额"}, {"F_RECEIVABLESUM", u"应收金额"},
                    {"F_WORKERDEDUCT", u"职员"}, {"F_ENTERDATETIME", u"入单时间"}, {"F_ISADDCLOCK", u"是否加钟"},
                    {"F_TURNREMARK", u"转单记录"}, {"F_ISROOMCOST", u"是否房费"}, {"F_MINISTERID", u"领班"},
                    {"F_CLOCKINFO", u"钟态信息"}, {"F_DELAY", u"延时"}, {"F_ISPRIOR", u"是否预结"},
                    {"F_BACKCONSUMEID", u"退消费编号"}, {"F_TICKETMONEY", u"券金额"}})),
      {}, QStringLiteral("GridIni/BusinessDeleteDataLogFormConsume.Ini"), split);
  // The technicians link to the deleted line through F_CONSUMEID_DELETEID, the lowest step of the
  // chain.
  FPanes[2] = new TReportGridPane(
      QStringLiteral("cdsConsumeWorker"), QStringLiteral("提成单"),
      Deletion("F_CONSUMEID_DELETEID", u"项目删除编号",
               report_grid::ColumnList(
                   {{"F_ID", u"编号"}, {"F_CONSUMEID", u"消费编号"}, {"F_RECEIVEID", u"接单编号"}, {"F_WORKERID", u"员工编号"},
                    {"F_ISNAMED", u"指定"}, {"F_MONEYFACTOR", u"业绩比例"}, {"F_DEDUCTFACTOR", u"提成"},
                    {"F_DEDUCTTYPE", u"提成类型"}, {"F_DEDUCT", u"提成"}, {"F_MONEY", u"业绩"}, {"F_ISADDCLOCK", u"是否加钟"},
                    {"F_HEADSHIPID", u"职务"}, {"F_ENTERDATETIME", u"派入时间"}, {"F_SelClock", u"选钟"}})),
      {}, QStringLiteral("GridIni/BusinessDeleteDataLogFormConsumeWorker.Ini"), split);
  // Checkouts, bills, lines, technicians: one proxy, in this order.
  SetRead([this](const TReportArgs& a) {
    TReceiveRuleClient rule;
    // Emptied before the first call, so that a read that raises halfway leaves no packet of an
    // earlier period behind.
    for (Variant& p : FPackets) p = Variant();
    // Held in a local until the other three reads are done, because the returned value becomes the
    // main data set. The four calls share the same shops and period, which keeps the lists
    // comparable.
    const Variant checkouts = rule.GetBuckupBusinessDataCheckout(a.shops, a.start, a.end);
    FPackets[0] = rule.GetBuckupBusinessDataReceive(a.shops, a.start, a.end);
    FPackets[1] = rule.GetBuckupBusinessDataConsume(a.shops, a.start, a.end);
    FPackets[2] = rule.GetBuckupBusinessDataConsumeWorker(a.shops, a.start, a.end);
    return checkouts;
  });
  // Has to stay last: it uses the reader set above and the panes filled through AfterLoad.
  LoadReport();
}

void TBusinessDeleteDataLogForm::AfterLoad() {
  // One handler setup serves the three panes. Each has just some of these fields, for instance
  // F_GOODSID in the lines and F_WORKERID in the technicians, so a field that is not found is
  // skipped. The handlers replace codes by names in the display; the stored values stay.
  const auto shownCodes = [](TClientDataSet* ds) {
    if (TField* f = ds->FindField(QStringLiteral("F_ROOMID")))
      f->OnGetText = [](TField* aSender, QString& aText, bool) { aText = GetRoomShowID(aSender->AsString()); };
    if (TField* f = ds->FindField(QStringLiteral("F_HANDBRANDID")))
      f->OnGetText = [](TField* aSender, QString& aText, bool) { aText = GetHandBrandShowID(aSender->AsString()); };
    if (TField* f = ds->FindField(QStringLiteral("F_GOODSID")))
      f->OnGetText = [](TField* aSender, QString& aText, bool) { aText = GetGoodsName(aSender->AsString()); };
    if (TField* f = ds->FindField(QStringLiteral("F_WORKERID")))
      f->OnGetText = [](TField* aSender, QString& aText, bool) { aText = GetWorkerIDByArchivesID(aSender->AsString()); };
  };
  // The bound 3 is the size of both FPanes and FPackets.
  for (int i = 0; i < 3; ++i) FPanes[i]->Load(FPackets[i], shownCodes);
}
