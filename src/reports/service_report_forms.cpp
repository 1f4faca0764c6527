/*
 * Describes six service reports as data: each function fills a TReportDefinition with columns,
 * footer, options and callbacks, and a generic report window works from it. The read callback
 * fetches rows from a server client with the window's period and shops, define adds fields
 * computed on the client, and prepare attaches handlers that change only the text shown. Three of
 * the reports compute a minutes figure per row and one computes its efficiency; the minutes and
 * efficiency rules themselves live in service_figures. Columns, footer and callbacks meet through
 * field names, so a renamed field must be changed in each of them.
 */
#include "reports/service_report_forms.h"

#include <optional>

#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/depurate_rule_client.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "proxies/frontdesk/teabill_rule_client.h"
#include "reports/engines/service_figures.h"
#include "reports/report_grid.h"

namespace {

using footer_summary::TKind;
using TDef = TReportDefinition;

// A missing field and a null value both come back as no value, so the callers can tell "no time
// recorded" from a real moment and need no test of their own.
std::optional<TDateTime> MomentOf(TClientDataSet* d, const char* aField) {
  const TField* f = d->FindField(QString::fromLatin1(aField));
  if (!f || f->IsNull()) return std::nullopt;
  return f->AsDateTime();
}

// A column showing the room's shown number or the worker number of an
// archive id.
void ShowRoom(TClientDataSet* d, const char* aField) {
  // Only the text shown is replaced; the field still holds the archive id, so code that reads the
  // value gets the id and not the room number. A data set without the column is left alone.
  if (TField* f = d->FindField(QString::fromLatin1(aField)))
    f->OnGetText = [](TField* aSender, QString& aText, bool) { aText = GetRoomShowID(aSender->AsString()); };
}
// The number is looked up from the row's id whenever the text is asked for and is not stored in
// the row.
void ShowWorkerNumber(TClientDataSet* d, const char* aField) {
  if (TField* f = d->FindField(QString::fromLatin1(aField)))
    f->OnGetText = [](TField* aSender, QString& aText, bool) { aText = GetWorkerIDByArchivesID(aSender->AsString()); };
}

// A computed number of the row, two places shown.
TField* Computed(TClientDataSet* d, const char* aField) {
  // A calculated field has no value from the server: the caller must also set OnCalcFields to fill
  // it. The field is returned so that a caller can replace the default format, as the tea detail
  // report does.
  TField* f = d->AddField(QString::fromLatin1(aField), ftFloat, 0, fkCalculated);
  f->DisplayFormat = QStringLiteral("0.00");
  return f;
}

// The common start of the three efficiency reports. The worker box is switched on here because
// each of their read callbacks passes a.worker on; the callers add columns, footer and read to the
// returned copy.
TDef Efficiency(const char* aName, const char16_t* aCaption, const char* aDataSet, const char* aLayout) {
  TDef d = ReportDefinition(aName, aCaption, aDataSet, aLayout);
  d.period = TDef::TPeriod::Date;
  d.workerBox = true;
  d.gridFilterToDataSet = true;
  return d;
}

}  // namespace

// The minutes column is not part of the server's rows: define adds F_MINUTE and computes it from
// the start and end times. Room and worker stay ids in the data and are shown as numbers through
// prepare.
TReportDefinition DepurateReportDefinition() {
  TDef d = ReportDefinition("DepurateReporTForm", u"清扫记录查询", "cdsDepurate", "GridIni/DepurateReporTForm.ini");
  d.searchTable = QStringLiteral("T_DEPURATE");
  d.columns = report_grid::ColumnList({{"F_ID", u"编号"}, {"F_DATETIME", u"时间"}, {"F_ROOMID", u"房间"}, {"F_WORKERID", u"工号"},
                                       {"F_STARTTIME", u"开始时间"}, {"F_ENDTIME", u"结束时间"}, {"F_MINUTE", u"分钟"},
                                       {"F_SHOPID", u"店名"}, {"F_RECEIVEIDS", u"接待单"}, {"F_RECEIVEAMOUNT", u"接待单人数"},
                                       {"F_NORMALAMOUNT", u"排钟人数"}, {"F_NAMEDAMOUNT", u"点钟人数"}, {"F_ADDAMOUNT", u"加钟人数"}});
  d.footer = {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("合计:")},
              {TKind::Sum, QStringLiteral("F_RECEIVEAMOUNT"), QStringLiteral("接待单人数:")},
              {TKind::Sum, QStringLiteral("F_NORMALAMOUNT"), QStringLiteral("排钟人数:")},
              {TKind::Sum, QStringLiteral("F_NAMEDAMOUNT"), QStringLiteral("点钟人数:")},
              {TKind::Sum, QStringLiteral("F_ADDAMOUNT"), QStringLiteral("加钟人数:")}};
  d.background = true;
  d.failure = QStringLiteral("TDepurateReporTForm.DepurateRule.GetDepurateDataByDate - ");
  // The field has to be added before any row is calculated, since the handler looks it up by name.
  d.define = [](TClientDataSet* ds) {
    Computed(ds, "F_MINUTE");
    ds->OnCalcFields = [](TClientDataSet* r) {
      // CleaningMinutes gives a plain number even if the start or the end is missing, so there is
      // no branch that clears the field, unlike in the room call report.
      r->FieldByName(QStringLiteral("F_MINUTE"))
          ->SetAsFloat(service_figures::CleaningMinutes(MomentOf(r, "F_STARTTIME"), MomentOf(r, "F_ENDTIME")));
    };
  };
  d.prepare = [](TClientDataSet* ds) {
    ShowRoom(ds, "F_ROOMID");
    ShowWorkerNumber(ds, "F_WORKERID");
  };
  d.read = [](const TReportArgs& a) { return TDepurateRuleClient().GetDepurateDataByDate(a.start, a.end, a.shops); };
  return d;
}

// There is no define callback here, because F_EFFICIENCY is taken from the server's rows like the
// counts and times. The worker box narrows the read through a.worker.
TReportDefinition DepurateEfficiencyDefinition() {
  TDef d = Efficiency("DepurateEfficiencyReporTForm", u"清扫效率统计", "cdsDepurateEfficiency",
                      "GridIni/DepurateEfficiencyForm.ini");
  d.columns = report_grid::ColumnList({{"F_WORKERID", u"工号"}, {"F_LINKNAME", u"姓名"}, {"F_COUNT", u"总次数"},
                                       {"F_TIMECOUNT", u"总时间(分)"}, {"F_EFFICIENCY", u"效率（分/次）"}});
  d.footer = {{TKind::Count, QStringLiteral("F_WORKERID"), QStringLiteral("合计:")},
              {TKind::Sum, QStringLiteral("F_COUNT"), QStringLiteral("总次数:")},
              {TKind::Sum, QStringLiteral("F_TIMECOUNT"), QStringLiteral("总时间(分):")},
              {TKind::Average, QStringLiteral("F_EFFICIENCY"), QStringLiteral("效率:")}};
  d.printCaption = QStringLiteral("打印(&P)");
  d.report = QStringLiteral("Report/DepurateEffiency.fr3");
  d.background = true;
  d.failure = QStringLiteral("TDepurateEfficiencyReporTForm.DepurateRule.GetDepurateEfficiency - ");
  d.prepare = [](TClientDataSet* ds) { ShowWorkerNumber(ds, "F_WORKERID"); };
  d.read = [](const TReportArgs& a) {
    return TDepurateRuleClient().GetDepurateEfficiency(a.start, a.end, a.shops, a.worker);
  };
  return d;
}

// The response time F_TimeCount is computed on the client from the call time and the completion
// time, and stays empty where no figure can be given.
TReportDefinition RoomCallReportDefinition() {
  TDef d = ReportDefinition("RoomCallReporTForm", u"房间服务查询", "cdsRoomCall", "GridIni/RoomCallReporTForm.ini");
  d.searchTable = QStringLiteral("T_DEPURATE");
  d.columns = report_grid::ColumnList({{"F_ID", u"编号"}, {"F_SHOPID", u"店号"}, {"F_ROOMID", u"房间"}, {"F_TYPE", u"呼叫类型"},
                                       {"F_WORKERID", u"职员"}, {"F_DATETIME", u"呼叫时间"}, {"F_OFFDATETIME", u"完成时间"},
                                       {"F_TimeCount", u"响应时间(分钟)"}});
  d.footer = {{TKind::Count, QStringLiteral("F_ID"), QStringLiteral("合计:")},
              {TKind::Sum, QStringLiteral("F_TimeCount"), QStringLiteral("响应时间(分钟):")}};
  d.define = [](TClientDataSet* ds) {
    Computed(ds, "F_TimeCount");
    ds->OnCalcFields = [](TClientDataSet* r) {
      // Without a call time ResponseMinutes is not asked at all. A missing completion time is
      // handed on as no value, and ResponseMinutes decides what that means.
      const std::optional<TDateTime> called = MomentOf(r, "F_DATETIME");
      const std::optional<double> m =
          called ? service_figures::ResponseMinutes(*called, MomentOf(r, "F_OFFDATETIME")) : std::nullopt;
      TField* f = r->FieldByName(QStringLiteral("F_TimeCount"));
      // Clearing leaves the field null, so a call without a figure is not mistaken for one
      // answered in 0 minutes.
      if (m) f->SetAsFloat(*m);
      else f->Clear();
    };
  };
  d.prepare = [](TClientDataSet* ds) {
    ShowRoom(ds, "F_ROOMID");
    // The staff member's name.
    if (TField* f = ds->FindField(QStringLiteral("F_WORKERID")))
      f->OnGetText = [ds](TField*, QString& aText, bool) {
        // The name comes from another column of the same row, hence the captured data set.
        // F_WORKERNAME is read without a test, so the packet must carry it wherever it carries
        // F_WORKERID.
        aText = ds->FieldByName(QStringLiteral("F_WORKERNAME"))->AsString();
      };
  };
  d.read = [](const TReportArgs& a) { return TRoomCallRuleClient().GetRoomCallDataByDate(a.start, a.end, a.shops); };
  return d;
}

// Unlike the two other efficiency reports, this one computes F_EFFICIENCY on the client, from the
// time and count totals of each row.
TReportDefinition RoomCallEfficiencyDefinition() {
  TDef d = Efficiency("RoomcallEfficiencyReporTForm", u"房间服务效率统计", "cdsRoomcallEfficiency",
                      "GridIni/RoomcallEfficiencyForm.ini");
  d.columns = report_grid::ColumnList({{"F_SHOPID", u"店号"}, {"F_WORKERID", u"工号"}, {"F_LINKNAME", u"姓名"},
                                       {"F_COUNT", u"总次数"}, {"F_TIMECOUNT", u"总时间(分)"}, {"F_EFFICIENCY", u"效率（分/次）"}});
  d.footer = {{TKind::Count, QStringLiteral("F_SHOPID"), QStringLiteral("合计:")},
              {TKind::Sum, QStringLiteral("F_COUNT"), QStringLiteral("总次数:")},
              {TKind::Sum, QStringLiteral("F_TIMECOUNT"), QStringLiteral("总时间(分):")},
              {TKind::Average, QStringLiteral("F_EFFICIENCY"), QStringLiteral("效率:")}};
  d.printCaption = QStringLiteral("打印(&P)");
  // The job number goes as typed.
  d.workerTyped = true;
  d.define = [](TClientDataSet* ds) {
    Computed(ds, "F_EFFICIENCY");
    ds->OnCalcFields = [](TClientDataSet* r) {
      // The total time goes first and the count second. Where Efficiency returns no value the
      // field is cleared, so the cell stays empty instead of showing 0.00.
      const std::optional<double> e = service_figures::Efficiency(
          r->FieldByName(QStringLiteral("F_TIMECOUNT"))->AsFloat(), r->FieldByName(QStringLiteral("F_COUNT"))->AsInteger());
      TField* f = r->FieldByName(QStringLiteral("F_EFFICIENCY"));
      if (e) f->SetAsFloat(*e);
      else f->Clear();
    };
  };
  // This affects the display alone: the column shows the worker's number while the rows keep the
  // archive id.
  d.prepare = [](TClientDataSet* ds) { ShowWorkerNumber(ds, "F_WORKERID"); };
  d.read = [](const TReportArgs& a) {
    return TRoomCallRuleClient().GetRoomCallEfficiencyDataByDate(a.start, a.end, a.shops, a.worker);
  };
  return d;
}

// Lists single tea-service lines with the minutes between entry and delivery. It sets the date
// period and the worker box itself, since it starts from the plain definition and not from
// Efficiency.
TReportDefinition TeabillDetailDefinition() {
  TDef d = ReportDefinition("TeabillDetailReporTForm", u"茶水记录明细", "cdsVGratistConsume", "GridIni/TeabillDetailReporTForm.ini");
  d.searchTable = QStringLiteral("V_TEABILL");
  d.columns = report_grid::ColumnList({{"F_RECEIVEID", u"接单号"}, {"F_RECEIVEDATETIME", u"接待时间"}, {"F_GOODSID", u"项目"},
                                       {"F_GOODSTYPENAME", u"类别"}, {"F_GOODSTYPE1NAME", u"小类"}, {"F_PRICE", u"单价"},
                                       {"F_AMOUNT", u"数量"}, {"F_REMARK", u"备注"}, {"F_USERID", u"操作员"}, {"F_SHOPID", u"店号"},
                                       {"F_STATE", u"状态"}, {"F_HANDBRANDID", u"手牌"}, {"F_ROOMID", u"房间"},
                                       {"F_STARTDATETIME", u"录入时间"}, {"F_ENDDATETIME", u"送达时间"},
                                       {"F_Interval", u"耗费时间(分)"}, {"F_WORKERID", u"送单员工"}});
  d.footer = {{TKind::Count, QStringLiteral("F_RECEIVEID"), QStringLiteral("合计:")},
              {TKind::Sum, QStringLiteral("F_AMOUNT"), QStringLiteral("数量:")}};
  d.period = TDef::TPeriod::Date;
  d.workerBox = true;
  d.exportName = QStringLiteral("茶水明细.xls");
  d.define = [](TClientDataSet* ds) {
    // Replaces the two fixed places set by Computed with up to four optional ones: 3.5 minutes
    // shows as 3.5 rather than 3.50, and 12 as 12.
    Computed(ds, "F_Interval")->DisplayFormat = QStringLiteral("0.####");
    ds->OnCalcFields = [](TClientDataSet* r) {
      // Either moment may be missing; ServiceMinutes then decides whether a figure exists, and
      // without one the field is cleared.
      const std::optional<double> m =
          service_figures::ServiceMinutes(MomentOf(r, "F_STARTDATETIME"), MomentOf(r, "F_ENDDATETIME"));
      TField* f = r->FieldByName(QStringLiteral("F_Interval"));
      if (m) f->SetAsFloat(*m);
      else f->Clear();
    };
  };
  d.prepare = [](TClientDataSet* ds) {
    ShowRoom(ds, "F_ROOMID");
    ShowWorkerNumber(ds, "F_WORKERID");
    // The shown goods number, "-" and the name.
    if (TField* f = ds->FindField(QStringLiteral("F_GOODSID")))
      f->OnGetText = [ds](TField* aSender, QString& aText, bool) {
        // Goods number 12 with the name 绿茶 shows as "12-绿茶". F_GOODSNAME is not a column of the
        // grid, yet the packet must carry it for this text.
        aText = GetGoodsShowID(aSender->AsString()) + u'-' + ds->FieldByName(QStringLiteral("F_GOODSNAME"))->AsString();
      };
  };
  d.read = [](const TReportArgs& a) { return TTeabillRuleClient().GetTeabillDetail(a.start, a.end, a.shops, a.worker); };
  return d;
}

// Needs neither define nor prepare: the number to show comes ready in F_SHOWWORKERID, so no id has
// to be translated, and the efficiency comes with the rows.
TReportDefinition TeabillEfficiencyDefinition() {
  TDef d = Efficiency("TeabillEfficiencyReporTForm", u"茶水效率统计", "cdsTeabill", "GridIni/TeabillEfficiencyForm.ini");
  d.columns = report_grid::ColumnList({{"F_SHOWWORKERID", u"工号"}, {"F_WORKERNAME", u"姓名"}, {"F_COUNT", u"总次数"},
                                       {"F_TIMECOUNT", u"总时间(分)"}, {"F_EFFICIENCY", u"效率(分)"}});
  d.footer = {{TKind::Count, QStringLiteral("F_SHOWWORKERID"), QStringLiteral("合计:")},
              {TKind::Sum, QStringLiteral("F_COUNT"), QStringLiteral("总次数:")},
              {TKind::Sum, QStringLiteral("F_TIMECOUNT"), QStringLiteral("总时间(分):")},
              {TKind::Average, QStringLiteral("F_EFFICIENCY"), QStringLiteral("效率:")}};
  d.refreshCaption = QStringLiteral("查询(&F)");
  d.printCaption = QStringLiteral("打印报表");
  d.report = QStringLiteral("Report/TeabillEfficiencyReport.fr3");
  d.read = [](const TReportArgs& a) { return TTeabillRuleClient().GetTeabillEfficiency(a.start, a.end, a.shops, a.worker); };
  return d;
}
