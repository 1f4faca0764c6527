#include "rotation/worker_queue_statistics_detail.h"

#include <QHash>
#include <cmath>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/clock_report.h"
#include "rotation/plain_view.h"
#include "rotation/queue/worker_queue_codes.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/proxy_base.h"

namespace {

bool Set(TClientDataSet& d, const char* name) {
  TField* f = d.FindField(QString::fromLatin1(name));
  return f && !f->IsNull();
}
std::optional<TDateTime> DetailTime(TClientDataSet& d, const char* name) {
  if (!Set(d, name)) return std::nullopt;
  return d.FindField(QString::fromLatin1(name))->AsDateTime();
}

const QString Refusal = QStringLiteral("对不起，您没有该权限！");

// The clock kind code of its label ("点钟" → "3").
QString KindOfLabel(const QString& label) {
  for (int k = 1; k <= 7; ++k)
    if (RotationCodes::ClockTypeText(QString::number(k)) == label) return QString::number(k);
  return label;
}

}  // namespace

TClockCounts CountClocks(TClientDataSet& rows, bool onlyLastOne, QStringList* lastIDs) {
  TClockCounts n;
  if (!rows.Active()) return n;
  TPlainView plain(rows);
  QHash<QString, std::pair<QString, double>> latest;  // technician -> row id, start
  QStringList order;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const QString state = FieldText(rows, "F_QUEUESTATE");
    if (state == QStringLiteral("点钟")) ++n.Named;
    if (state == QStringLiteral("排钟")) ++n.Rank;
    if (state == QStringLiteral("加钟")) ++n.Added;
    if (FieldText(rows, "F_CHECKOUTID").isEmpty()) {
      if (!FieldText(rows, "F_RECEIVEID").isEmpty()) ++n.Running;
    } else {
      ++n.Completed;
    }
    if (!onlyLastOne) continue;
    const QString number = FieldText(rows, "F_SHOWWORKERID");
    if (number.isEmpty() || RotationCodes::IsUnfilledSlot(FieldText(rows, "F_WORKERID"))) continue;
    const double start = Set(rows, "F_STARTDATETIME") ? rows.FieldByName(QStringLiteral("F_STARTDATETIME"))->AsDateTime().value()
                                                      : -1e9;
    auto it = latest.find(number);
    if (it == latest.end()) {
      latest.insert(number, {FieldText(rows, "F_ID"), start});
      order << number;
    } else if (start > it->second) {
      *it = {FieldText(rows, "F_ID"), start};
    }
  }
  if (lastIDs) {
    lastIDs->clear();
    for (const QString& w : order) *lastIDs << latest.value(w).first;
  }
  return n;
}

void SortDetailRows(TClientDataSet& rows, const QStringList& fields, const QStringList& descending, const QString& name) {
  if (fields.isEmpty()) {
    rows.SetIndexFieldNames(QString());
    return;
  }
  for (const TIndexDef& def : rows.IndexDefs())
    if (def.Name == name) {
      rows.SetIndexFieldNames(QString());
      rows.DeleteIndex(name);
      break;
    }
  rows.AddIndex(name, fields.join(u';'), 0, descending.join(u';'));
  rows.SetIndexName(name);
}

QString LastClockFilter(const QStringList& ids) {
  if (ids.isEmpty()) return QString();
  return QStringLiteral("F_ID in (") + QuotedFilterList(ids) + u')';
}

void AddClockMinuteFields(TClientDataSet& rows) {
  rows.AddField(QStringLiteral("F_REALYMinutes"), ftInteger, 0, fkCalculated)->SetDisplayLabel(QStringLiteral("上钟(分)"));
  rows.AddField(QStringLiteral("F_GlomMinutes"), ftInteger, 0, fkCalculated)->SetDisplayLabel(QStringLiteral("偷钟(分)"));
  rows.AddField(QStringLiteral("F_XIANGYINGSHICHANG"), ftInteger, 0, fkCalculated)
      ->SetDisplayLabel(QStringLiteral("响应时间"));
  rows.OnCalcFields = [](TClientDataSet* d) {
    TClientDataSet& r = *d;
    const double planned = Set(r, "F_STARTTIMES") ? r.FieldByName(QStringLiteral("F_STARTTIMES"))->AsFloat() : 0;
    const int delay = Set(r, "F_DELAY") ? r.FieldByName(QStringLiteral("F_DELAY"))->AsInteger() : 0;
    const std::optional<int> actual = ActualMinutes(planned, DetailTime(r, "F_STARTDATETIME"), DetailTime(r, "F_ENDDATETIME"), delay);
    std::optional<int> response;
    if (planned >= 1) {
      const auto plan = DetailTime(r, "F_STARTTIMEBYPLAN"), out = DetailTime(r, "F_OUTDATETIME");
      if (plan && out) response = int(TDateTime::MinutesBetween(*plan, *out));
    }
    auto put = [&r](const char* name, std::optional<int> v) {
      TField* f = r.FieldByName(QString::fromLatin1(name));
      if (v)
        f->SetAsInteger(*v);
      else
        f->Clear();
    };
    put("F_REALYMinutes", actual);
    put("F_GlomMinutes", ShortMinutes(planned, actual));
    put("F_XIANGYINGSHICHANG", response);
  };
}

bool TStatisticsDetailCommands::Allowed() {
  if (HasPopedom(233)) return true;
  AppMessageBox(Refusal, AppCaption, MB::ICONINFORMATION);
  return false;
}

bool TStatisticsDetailCommands::EndClockNow() {
  if (!Allowed() || !FRows.Active() || FRows.IsEmpty()) return false;
  // The technician's job number, as the operator knows him.
  if (AppMessageBox(QStringLiteral("您真的要把工号[") + FieldText(FRows, "F_SHOWWORKERID") + QStringLiteral("]的上钟时间修改为当前时间吗?"),
                    AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return false;
  if (TWorkerQueueRuleClient().ModifyWorkerQueueEndDateTimeByID(FieldText(FRows, "F_ID"), RoutineNow().toDateTimeString())) {
    AppMessageBox(QStringLiteral("修改成功!"), AppCaption, MB::ICONINFORMATION);
    return true;
  }
  AppMessageBox(QStringLiteral("修改失败,请刷新后重试!"), AppCaption, MB::ICONINFORMATION);
  return false;
}

int TStatisticsDetailCommands::TurnsForType(const QString& newType) {
  int fallTime = 0;
  TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoodsList() : nullptr;
  if (goods && goods->Active()) {
    goods->SetFiltered(false);
    const Variant v = goods->Lookup(QStringLiteral("F_ID"), Variant(FieldText(FRows, "F_GOODSID")), QStringLiteral("F_FALLTIME"));
    if (!v.isEmptyOrNull()) fallTime = v.toInt();
  }
  const double amount = Set(FRows, "F_AMOUNT") ? FRows.FieldByName(QStringLiteral("F_AMOUNT"))->AsFloat() : 0;
  int turns = int(std::trunc(amount)) * fallTime;
  TWorkerQueueStatisticsRule::UpdateWorkerQueueParameter(CurrentShopID);
  TWorkerQueueStatisticsRule::GetTurnTimeByWQStatistics(CurrentShopID, newType, KindOfLabel(FieldText(FRows, "F_QUEUESTATE")),
                                                        FieldText(FRows, "F_HEADSHIPID"), false,
                                                        CdsDSSM ? CdsDSSM->cdsHeadShip() : nullptr, turns);
  return turns;
}

bool TStatisticsDetailCommands::ChangeType(const QString& newType) {
  if (!Allowed() || !FRows.Active() || FRows.IsEmpty()) return false;
  const QString type = FieldText(FRows, "F_TYPE");
  if (type == QStringLiteral("奖钟") || type == QStringLiteral("罚钟") || type == QStringLiteral("跳钟")) {
    AppMessageBox(QStringLiteral("奖钟,罚钟,跳钟类型不允许更改!"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  if (type == newType) {
    AppMessageBox(QStringLiteral("更改的类型和原来一样!"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  if (AppMessageBox(QStringLiteral("您真的要把工号[") + FieldText(FRows, "F_SHOWWORKERID") + QStringLiteral("]的上钟类型更改为[") +
                        newType + QStringLiteral("]吗?"),
                    AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return false;
  const int turns = TurnsForType(newType);
  TWorkerQueueRuleClient q;
  const QString id = FieldText(FRows, "F_ID");
  const bool done = FieldText(FRows, "F_CHECKOUTID").isEmpty() ? q.ModifyWorkerQueueTypeByIDAndType(id, newType, turns)
                                                       : q.ModifyWorkerQueueTypeByIDAndTypeByServe(id, newType, turns);
  AppMessageBox(done ? QStringLiteral("修改成功!") : QStringLiteral("修改失败,请刷新后重试!"), AppCaption, MB::ICONINFORMATION);
  return done;
}

void TStatisticsDetailCommands::CheckChangeWorker() {
  if (!FRows.Active() || FRows.IsEmpty() || FieldText(FRows, "F_RECEIVEID").isEmpty()) return;
  if (HasPopedom(224) || FieldText(FRows, "F_CHECKOUTID").isEmpty()) return;
  if (!HasPopedom(119)) {
    AppMessageBox(Refusal, AppCaption, MB::ICONINFORMATION);
    return;
  }
  const int days = SystemParameter.InputWorkerDeductDays;
  const auto checkout = DetailTime(FRows, "F_CHECKOUTDATETIME");
  if (checkout && RoutineNow().value() > checkout->IncDay(days).value())
    AppMessageBox(QStringLiteral("接待单已经结帐!并且已经超过重新录入员工的期限[%1]天！请检查!").arg(days), AppCaption,
                  MB::ICONINFORMATION);
}
