#include "staff/worker_replan.h"

#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/staff/batch_dispose_option_rule_client.h"
#include "proxies/staff/dispose_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/batch_dispose_rule.h"

namespace {

QString ReplanText(const TClientDataSet& d, const char* name) {
  TField* f = d.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsString() : QString();
}

int ReplanNumber(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
  return v;
}

bool ReplanFailed(int errors) { return errors > 0 || errors == -1; }

}  // namespace

TWorkerReplan::TWorkerReplan()
    : FDispose(std::make_unique<TClientDataSet>(QStringLiteral("cdsDispose"))),
      FDisposeOption(std::make_unique<TClientDataSet>(QStringLiteral("cdsDisposeOption"))),
      FSchedule(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchedule"))),
      FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))) {}

TWorkerReplan::~TWorkerReplan() = default;

void TWorkerReplan::SetWorker(const QString& aWorkerID) {
  if (Month.isEmpty()) throw EWexoException(QStringLiteral(u"未设置月份,程序错误,请退出本功能!"));
  LoadWorkerData(GetWorkerArchivesID(aWorkerID));
}

void TWorkerReplan::LoadWorkerData(const QString& aArchivesID) {
  if (aArchivesID.isEmpty()) return;
  FArchivesID = aArchivesID;
  if (CdsDSSM && CdsDSSM->cdsSchedule() && CdsDSSM->cdsSchedule()->Active())
    FSchedule->SetData(CdsDSSM->cdsSchedule()->Data());
  FDisposeOption->SetData(TBatchDisposeOptionRuleClient().GetByShopID(ShopID));
  FWorker->SetData(TWorkerRuleClient().GetByIDByServer(aArchivesID));
  FDispose->SetData(TDisposeRuleClient().GetServerByIDDate(aArchivesID, TDateTime::StrToDate(Month)));
  if (!CurrentShopID.isEmpty())
    for (FDispose->First(); !FDispose->Eof();) {
      if (ReplanText(*FDispose, "F_SHOPID") != CurrentShopID) FDispose->Delete(); else FDispose->Next();
    }
  FDispose->MergeChangeLog();
}

std::vector<std::pair<QString, QString>> TWorkerReplan::ItemsOf(const QString& aTemplateName) const {
  std::vector<std::pair<QString, QString>> out;
  if (aTemplateName.isEmpty() || !FDisposeOption->Active()) return out;
  const Variant list = FDisposeOption->Lookup(QStringLiteral("F_NAME"), Variant(aTemplateName), QStringLiteral("F_SCHEDULE"));
  if (list.isEmptyOrNull()) return out;
  for (const QString& item : list.toString().split(u',')) {
    const QString id = item.section(u':', 0, 0);
    const Variant name = FSchedule->Active() ? FSchedule->Lookup(QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_NAME"))
                                             : Variant();
    if (name.isEmptyOrNull()) continue;
    out.push_back({name.toString(), item.contains(u':') ? item.section(u':', 1, 1) : QStringLiteral("1")});
  }
  return out;
}

QString TWorkerReplan::WorkerTemplateName() const {
  const QString option = FWorker->Active() && !FWorker->IsEmpty() ? ReplanText(*FWorker, "F_DISPOSEOPTIONID") : QString();
  if (option.isEmpty()) return QString();
  const Variant name = FDisposeOption->Lookup(QStringLiteral("F_ID"), Variant(option), QStringLiteral("F_NAME"));
  return name.isEmptyOrNull() ? QString() : name.toString();
}

QString TWorkerReplan::Apply(const TChoice& aChoice) {
  const TDateTime month = TDateTime::StrToDate(Month);
  if (FDispose->IsEmpty()) {
    FDispose->Append();
    FDispose->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("-10000"));
    FDispose->FieldByName(QStringLiteral("F_MONTH"))->SetAsDateTime(month);
    FDispose->FieldByName(QStringLiteral("F_WORKID"))->SetAsString(FArchivesID);
    if (!ShopID.isEmpty()) FDispose->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(ShopID);
    FDispose->Post();
  }
  if (aChoice.TemplateName.isEmpty()) return QStringLiteral(u"没有选择班次");
  if (!FDisposeOption->Locate(QStringLiteral("F_NAME"), Variant(aChoice.TemplateName)))
    return QStringLiteral(u"班次模板未找到!");
  const QString kind = ReplanText(*FDisposeOption, "F_DISPOSETYPE");
  if (kind == DisposeByDayKind || kind == DisposeByWeekdayKind) {
    if (aChoice.Item.trimmed().isEmpty()) return QStringLiteral(u"请点选当前要排的班次!");
    if (kind == DisposeByDayKind && aChoice.Days.trimmed().isEmpty()) return QStringLiteral(u"班次需要排的天数不允许为空!");
    if (aChoice.StartDay.trimmed().isEmpty()) return QStringLiteral(u"请点选开始排班的日期!");
  }
  const int n = TDateTime::DaysInAMonth(month.Year(), month.Month());
  FDispose->Edit();
  for (int d = 1; d <= n; ++d) FDispose->FieldByName(DisposeDayField(d))->Clear();
  FDispose->FieldByName(QStringLiteral("F_TMPLASTDISPOSEOPTION"))->Clear();
  FDispose->Post();
  const QString list = ReplanText(*FDisposeOption, "F_SCHEDULE");
  const int startDay = ReplanNumber(aChoice.StartDay);
  if (kind == DisposeByFixedDateKind)
    TBatchDisposeRule::DisposeWorkersByFixup(FDispose.get(), 1, startDay, list, month);
  else if (kind == DisposeByDayKind)
    TBatchDisposeRule::DisposeWorkersByDay(FDispose.get(), ReplanNumber(aChoice.Item), startDay, list, month,
                                           ReplanNumber(aChoice.Days));
  else if (kind == DisposeByWeekdayKind)
    TBatchDisposeRule::DisposeWorkersByWeek(FDispose.get(), ReplanNumber(aChoice.Item), startDay, list, month,
                                            aChoice.Days.trimmed().isEmpty() ? -1 : ReplanNumber(aChoice.Days));
  FDispose->Edit();
  FDispose->FieldByName(QStringLiteral("F_USER"))->SetAsString(LoginUserName);
  FDispose->FieldByName(QStringLiteral("F_LASTPROCESSDATE"))->SetAsDateTime(RoutineNow());
  FDispose->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(ReplanText(*FDispose, "F_REMARK") + QStringLiteral(u" 手工设置排"));
  FDispose->Post();
  return QString();
}

QString TWorkerReplan::Confirm(const QStringList& aWorkerIDs, const TChoice& aChoice) {
  for (const QString& raw : aWorkerIDs) {
    const QString worker = raw.trimmed();
    if (worker.isEmpty()) continue;
    LoadWorkerData(GetWorkerArchivesID(worker));
    const QString refusal = Apply(aChoice);
    if (!refusal.isEmpty()) return refusal;
    AssignAutoIDsByShop(FDispose.get(), 22, 2, CurrentShopID);
    int errors = 0;
    QString message;
    if (FDispose->ChangeCount() > 0) {
      TDisposeRuleClient().Save(FDispose->Delta(), errors, message);
      if (ReplanFailed(errors)) return QStringLiteral(u"工号:") + worker + QStringLiteral(u"排班保存错误:") + message;
      FDispose->MergeChangeLog();
    }
    if (FWorker->Active() && !FWorker->IsEmpty()) {
      FDisposeOption->Locate(QStringLiteral("F_NAME"), Variant(aChoice.TemplateName));
      const QString option = ReplanText(*FDisposeOption, "F_ID");
      if (ReplanText(*FWorker, "F_DISPOSEOPTIONID") != option) {
        FWorker->Edit();
        FWorker->FieldByName(QStringLiteral("F_DISPOSEOPTIONID"))->SetAsString(option);
        FWorker->Post();
        TWorkerRuleClient().Save(FWorker->Delta(), Variant(), errors, message);
        if (ReplanFailed(errors)) return QStringLiteral(u"工号:") + worker + QStringLiteral(u"职员保存错误:") + message;
        FWorker->MergeChangeLog();
      }
    }
  }
  return QString();
}
