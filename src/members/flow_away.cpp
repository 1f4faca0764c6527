/*
 * Loads, edits and saves lost-guest events through TFlowAwayRuleClient, and turns report rows into
 * bars. The list and the editor share one save path, FlowSave, which sends only pending changes.
 * The editor holds its event in its own dataset, and a successful Save ends in SetAutoID, which
 * loads that set afresh.
 */
#include "members/flow_away.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/assign_auto_ids.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/flow_away_rule_client.h"

namespace {

QString FlowDay(const QDate& aDate) { return aDate.toString(QStringLiteral("yyyy-MM-dd")); }

// An open edit is posted first, or it would be missing from the delta. Without changes the server
// is not called and the result is true. The change log is merged only after a save without errors,
// so a refused one keeps its changes pending.
bool FlowSave(TClientDataSet& aData) {
  if (aData.State() == dsEdit || aData.State() == dsInsert) aData.Post();
  if (aData.ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TFlowAwayRuleClient().Save(aData.Delta(), errors, message);
  if (errors != 0) {
    AppInfo(QStringLiteral(u"保存失败:") + message);
    return false;
  }
  aData.MergeChangeLog();
  return true;
}

}  // namespace

namespace FlowAway {

void Load(TClientDataSet& aList, const QString& aShops, const QDate& aStart, const QDate& aEnd) {
  aList.Close();
  aList.SetData(TFlowAwayRuleClient().GetAllDataByDate(aShops, FlowDay(aStart), FlowDay(aEnd)));
}

bool SaveList(TClientDataSet& aList) { return FlowSave(aList); }

// Two passes, because a share needs the total: 30 and 10 people make 40, so the shares are 75 and
// 25. A total of 0 gives shares of 0 instead of a division by zero; a closed set gives no bars.
std::vector<TBar> Bars(TClientDataSet& aRows, const char* aLabelField) {
  std::vector<TBar> bars;
  if (!aRows.Active()) return bars;
  int total = 0;
  for (aRows.First(); !aRows.Eof(); aRows.Next()) {
    TBar b;
    const TField* label = aRows.FieldByName(QLatin1String(aLabelField));
    b.Label = label->DataType() == ftDate || label->DataType() == ftDateTime
                  ? label->AsDateTime().toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))
                  : label->AsString().left(10);
    b.Count = aRows.FieldByName(QStringLiteral("F_COUNT"))->AsInteger();
    b.Human = aRows.FieldByName(QStringLiteral("F_HUMAN"))->AsInteger();
    total += b.Human;
    bars.push_back(b);
  }
  aRows.First();
  for (TBar& b : bars) b.Share = total > 0 ? 100.0 * b.Human / total : 0;
  return bars;
}

void LoadReport(TClientDataSet& aByDay, TClientDataSet& aByHour, const QString& aShops, const QDate& aStart,
                const QDate& aEnd) {
  TFlowAwayRuleClient rule;
  aByDay.Close();
  aByDay.SetData(rule.GetReportDataByDay(aShops, FlowDay(aStart), FlowDay(aEnd)));
  aByHour.Close();
  aByHour.SetData(rule.GetReportDataByHour(aShops, FlowDay(aStart), FlowDay(aEnd)));
}

TEditor::TEditor() : cdsFlowAway(std::make_unique<TClientDataSet>(QStringLiteral("cdsFlowAway"))) {}
TEditor::~TEditor() = default;

void TEditor::SetAutoID(const QString& aID) {
  FAutoID = aID;
  TClientDataSet& d = *cdsFlowAway;
  d.Close();
  // Needed for "-1" too: the packet brings the columns that Append and the field writes below rely
  // on.
  d.SetData(TFlowAwayRuleClient().GetByID(aID));
  if (aID != u"-1") return;
  const TDateTime now = TDateTime::Now();
  d.Append();
  // Temporary ids count down within one editor: -10000, then -10001.
  d.FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::number(FTmpAutoID++));
  if (!CurrentShopID.isEmpty()) d.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  d.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::fromQDate(QDate::currentDate()));
  d.FieldByName(QStringLiteral("F_TIME"))->SetAsDateTime(now);
  d.FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(0);
}

bool TEditor::Save() {
  TClientDataSet& d = *cdsFlowAway;
  if (d.State() == dsEdit || d.State() == dsInsert) d.Post();
  if (d.IsEmpty()) return false;
  if (d.FieldByName(QStringLiteral("F_AMOUNT"))->AsInteger() == 0 &&
      !AppAsk(QStringLiteral(u"你确定要存入数量为0的记录吗?"), true))
    return false;
  // Comes before FlowSave, so that the ids it sets travel in the delta.
  AssignAutoIDsByShop(&d, 96, 2, CurrentShopID);
  if (!FlowSave(d)) return false;
  // After a new event FAutoID is still "-1", so the next blank event opens; an existing one is
  // reloaded by its id.
  SetAutoID(FAutoID == u"-1" ? FAutoID : d.FieldByName(QStringLiteral("F_ID"))->AsString());
  return true;
}

}  // namespace FlowAway
