/*
 * Describes sorts of staff events (bonuses and penalties, studies, expenses) as TStaffEventKind
 * values: captions, rights, default period, columns, input fields and the functions that read,
 * save and delete. TStaffEventEdit holds one record and, apart from drawing a new number, reaches
 * the server through the kind's functions. Load reads a record or appends a new one with a
 * temporary key; Save numbers it, calls BeforeSave, sends the delta and prepares what is shown
 * next. The worker helpers search the shared worker list and find nothing while it is closed.
 * Worker choices carry the archive id beside the worker number.
 */
#include "staff/staff_event.h"

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "foundation/popedom.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/expenses_rule_client.h"
#include "proxies/staff/hortative_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "proxies/staff/worker_study_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "staff/worker_browse.h"

#include <optional>

namespace {

constexpr int HortativeNumberKind = 25;
constexpr int StudyNumberKind = 12;
constexpr int HortativeTypeInfo = 22;
constexpr int ExpensesNumberKind = 76;

// Answers null both without the shared module and with the list closed, so callers need a single
// pointer test.
TClientDataSet* SharedWorkers() {
  TClientDataSet* w = CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr;
  return w && w->Active() ? w : nullptr;
}

bool IsDepartedState(const QString& aState) { return aState.trimmed() == QStringLiteral(u"离职"); }

void SetField(TClientDataSet& d, const char* aField, const Variant& aValue) {
  if (TField* f = d.FindField(QString::fromLatin1(aField))) f->SetAsVariant(aValue);
}

}  // namespace

// A side that is unchecked or has no valid date gets the kind's outermost text, which leaves the
// period open there: for studies an unused end becomes 3000-01-01.
QString EventRangeText(const TStaffEventKind& aKind, const QDate& aDate, bool aUsed, bool aEnd) {
  if (!aUsed || !aDate.isValid()) return aEnd ? aKind.EmptyEnd : aKind.EmptyStart;
  return aDate.toString(aKind.DateFormat);
}

QString EventRangeText(const TStaffEventKind& aKind, const QDateTime& aMoment, bool aUsed, bool aEnd) {
  if (!aUsed || !aMoment.isValid()) return aEnd ? aKind.EmptyEnd : aKind.EmptyStart;
  return aMoment.toString(aKind.DateFormat);
}

// The period runs from a month back to a day ahead: opened on 10 May at 14:30 it covers 10 April
// 14:30 to 11 May 14:30, so entries made later that day are included.
TStaffEventKind HortativeEventKind(const QDateTime& aNow) {
  TStaffEventKind k;
  k.ListCaption = QStringLiteral(u"奖惩管理");
  k.EditCaption = QStringLiteral(u"奖罚编辑");
  k.ListName = QStringLiteral("HortativeBrowseForm");
  k.EditName = QStringLiteral("HortativeEdiTForm");
  k.GridIni = QStringLiteral("HortativeBrowse.ini");
  k.ExportFile = QStringLiteral(u"奖惩管理.xlsx");
  k.AddRight = k.EditRight = 39;
  k.DeleteRight = 40;
  k.DateTimes = true;
  k.DefaultStartTime = aNow.addMonths(-1);
  k.DefaultEndTime = aNow.addDays(1);
  k.DefaultStart = k.DefaultStartTime.date();
  k.DefaultEnd = k.DefaultEndTime.date();
  k.EmptyStart = QStringLiteral("1900-01-01 00:00:00");
  k.EmptyEnd = QStringLiteral("2200-12-12 23:59:59");
  k.DateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  k.WorkerFilter = true;
  k.SumFields = {QStringLiteral("F_MONEY"), QStringLiteral("F_INTEGRAL")};
  k.Columns = {{QStringLiteral("F_DATETIME"), QStringLiteral(u"日期")},   {QStringLiteral("F_SHOWWORKERID"), QStringLiteral(u"员工")},
               {QStringLiteral("F_REASON"), QStringLiteral(u"原因")},     {QStringLiteral("F_MONEY"), QStringLiteral(u"金额")},
               {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},     {QStringLiteral("F_USERID"), QStringLiteral(u"操作员")},
               {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},     {QStringLiteral("F_TYPENAME"), QStringLiteral(u"奖惩类型")},
               {QStringLiteral("F_INTEGRAL"), QStringLiteral(u"积分")},   {QStringLiteral("F_TRAMNAME"), QStringLiteral(u"队名")}};
  k.SaveFailure = QStringLiteral(u"保存时有错误产生，请检查！");
  k.NumberKind = HortativeNumberKind;
  // The choices are pairs of shown text and stored value. The list is read from the server at each
  // call, so new types appear without building the kind again.
  auto types = [] {
    TClientDataSet t(QStringLiteral("cdsHortativeType"));
    t.SetData(TBaseInfoRuleClient().GetAll(HortativeTypeInfo, true, false));
    TEventChoices out;
    for (t.First(); !t.Eof(); t.Next())
      out.emplace_back(t.FieldByName(QStringLiteral("F_NAME"))->AsString(), t.FieldByName(QStringLiteral("F_ID"))->AsString());
    return out;
  };
  auto shops = [] {
    TEventChoices out;
    TClientDataSet* s = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
    for (int r = 0; s && s->Active() && r < s->RecordCount(); ++r) {
      const QString id = s->ValueAt(r, s->FieldByName(QStringLiteral("F_ID"))->Index()).toString();
      out.emplace_back(id, id);
    }
    return out;
  };
  k.Fields = {{QStringLiteral("F_DATETIME"), QStringLiteral(u"日期"), TEventInput::DateTime},
              {QStringLiteral("F_WORKERID"), QStringLiteral(u"员工"), TEventInput::WorkerChoice},
              {QStringLiteral("F_MONEY"), QStringLiteral(u"金额"), TEventInput::Money, 7},
              {QStringLiteral("F_INTEGRAL"), QStringLiteral(u"积分"), TEventInput::Money, 7},
              {QStringLiteral("F_REASON"), QStringLiteral(u"原因"), TEventInput::Text, 200},
              {QStringLiteral("F_REMARK"), QStringLiteral(u"备注"), TEventInput::Text, 250},
              {QStringLiteral("F_TYPEID"), QStringLiteral(u"类型"), TEventInput::Choice, 0, {}, types},
              {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号"), TEventInput::Shop, 0, {}, shops, 23}};
  // Every worker with right 23, else the current shop's; then by shop.
  auto workers = std::make_shared<std::optional<TClientDataSet>>();
  // The data set is read on the first call and shared by all copies of this function, since they
  // hold the same shared_ptr; later calls, also for another shop, only step through it. Workers
  // changed on the server meanwhile show up only with a newly built kind.
  k.Workers = [workers](const QString& aShopID, const QString& aKeep) {
    if (!*workers) {
      workers->emplace(QStringLiteral("cdsWorker"));
      (*workers)->SetData(HasPopedom(23) ? TWorkerRuleClient().GetAllNatural(false)
                                         : TWorkerRuleClient().GetNaturalByShopID(CurrentShopID));
    }
    TClientDataSet& w = **workers;
    std::vector<std::array<QString, 3>> out;
    for (w.First(); !w.Eof(); w.Next()) {
      if (w.FieldByName(QStringLiteral("F_SHOPID"))->AsString() != aShopID) continue;
      const QString number = w.FieldByName(QStringLiteral("F_ID"))->AsString();
      if (IsWorkerPlaceholder(number)) continue;
      const QString archives = w.FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString();
      // A departed worker is offered only when aKeep names him, so that an old record can still
      // show its worker.
      if (archives != aKeep && IsDepartedState(w.FieldByName(QStringLiteral("F_STATE"))->AsString())) continue;
      out.push_back({archives, number,
                     w.FieldByName(QStringLiteral("F_NAME"))->AsString()});
    }
    return out;
  };
  k.Read = [](const TStaffEventQuery& q) { return THortativeRuleClient().GetVAll(q.Start, q.End, q.Worker, q.ShopIDs); };
  k.ReadOne = [](int aAutoID) { return THortativeRuleClient().GetByAutoID(aAutoID); };
  k.Save = [](const Variant& aDelta, int& oErrors, QString& oMessage) { THortativeRuleClient().Save(aDelta, oErrors, oMessage); };
  k.Delete = [](TClientDataSet& aRow, QString& oMessage) {
    return THortativeRuleClient().DeleteByAutoID(aRow.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), oMessage);
  };
  k.NewRecord = [](TClientDataSet& r) {
    SetField(r, "F_DATETIME", Variant(RoutineNow()));
    SetField(r, "F_MONEY", Variant(0));
    SetField(r, "F_USERID", Variant(LoginUserName));
    if (!CurrentShopID.isEmpty()) SetField(r, "F_SHOPID", Variant(CurrentShopID));
  };
  // "员工": the number and the name.
  k.AfterRead = [](TClientDataSet& rows) {
    // The text is made for display and the stored value stays. The handler refers to rows, so the
    // data set has to stay in place as long as its fields are shown. Number 18 appears as 18, a
    // hyphen and the name in the current row.
    if (TField* f = rows.FindField(QStringLiteral("F_SHOWWORKERID")))
      f->OnGetText = [&rows](TField* x, QString& t, bool) {
        t = x->AsString().isEmpty() ? QString() : x->AsString() + u'-' + rows.FieldByName(QStringLiteral("F_NAME"))->AsString();
      };
  };
  return k;
}

// Surrounding blanks are ignored on both sides and the first match wins. On failure the two
// outputs keep what they held. Departed workers are found as well; IsDepartedWorker is the
// separate test for them.
bool FindEventWorker(const QString& aNumber, QString& oArchivesID, QString& oName) {
  TClientDataSet* w = SharedWorkers();
  const QString number = aNumber.trimmed();
  if (!w || number.isEmpty()) return false;
  for (int r = 0; r < w->RecordCount(); ++r)
    if (w->ValueAt(r, w->FieldByName(QStringLiteral("F_ID"))->Index()).toString().trimmed() == number) {
      oArchivesID = w->ValueAt(r, w->FieldByName(QStringLiteral("F_ARCHIVESID"))->Index()).toString();
      oName = w->ValueAt(r, w->FieldByName(QStringLiteral("F_NAME"))->Index()).toString();
      return true;
    }
  return false;
}

QString EventWorkerNumber(const QString& aArchivesID) {
  TClientDataSet* w = SharedWorkers();
  for (int r = 0; w && r < w->RecordCount(); ++r)
    if (w->ValueAt(r, w->FieldByName(QStringLiteral("F_ARCHIVESID"))->Index()).toString() == aArchivesID)
      return w->ValueAt(r, w->FieldByName(QStringLiteral("F_ID"))->Index()).toString();
  return QString();
}

bool IsDepartedWorker(const QString& aArchivesID) {
  TClientDataSet* w = SharedWorkers();
  // Without a list, an id or an F_STATE column the question cannot be answered and counts as not
  // departed.
  if (!w || !w->Active() || aArchivesID.isEmpty() || !w->FindField(QStringLiteral("F_STATE"))) return false;
  return IsDepartedState(
      w->Lookup(QStringLiteral("F_ARCHIVESID"), Variant(aArchivesID), QStringLiteral("F_STATE")).toString());
}

QString DepartedWorkerText() { return QStringLiteral(u"您输入的职员已离职!"); }

// Each choice holds the archive id, the number and a shown text of number, name and shop. Departed
// workers are left out unless their archive id is in aKeep, so an old record can still show its
// worker.
std::vector<std::array<QString, 3>> EventWorkerChoices(const QStringList& aKeep) {
  std::vector<std::array<QString, 3>> out;
  TClientDataSet* w = SharedWorkers();
  const auto at = [w](int r, const char* f) { return w->ValueAt(r, w->FieldByName(QString::fromLatin1(f))->Index()).toString(); };
  const bool states = w && w->FindField(QStringLiteral("F_STATE"));
  for (int r = 0; w && r < w->RecordCount(); ++r) {
    const QString number = at(r, "F_ID"), archives = at(r, "F_ARCHIVESID");
    if (IsWorkerPlaceholder(number)) continue;
    if (states && IsDepartedState(at(r, "F_STATE")) && !aKeep.contains(archives)) continue;
    out.push_back({archives, number, number + QStringLiteral("  ") + at(r, "F_NAME") + QStringLiteral("  ") + at(r, "F_SHOPID")});
  }
  return out;
}

// Changes only what is shown; the fields keep their codes. A null F_ISINCOME stays blank, 1 reads
// as income and any other value as expense, whereas for the two completion flags everything except
// 1 reads as unfinished.
void ShowEventFlagTexts(TClientDataSet& aRows) {
  if (!aRows.Active()) return;
  if (TField* f = aRows.FindField(QStringLiteral("F_ISINCOME")))
    f->OnGetText = [](TField* x, QString& t, bool) {
      t = x->IsNull() ? QString() : x->AsInteger() == 1 ? QStringLiteral(u"收入") : QStringLiteral(u"支出");
    };
  for (const char* name : {"F_ISCOMPLETE", "F_ISCOMMIT"})
    if (TField* f = aRows.FindField(QString::fromLatin1(name)))
      f->OnGetText = [](TField* x, QString& t, bool) {
        t = x->AsInteger() == 1 ? QStringLiteral(u"完成") : QStringLiteral(u"未完成");
      };
}

// The period is the last 30 days up to today: on 31 May it starts on 1 May. With FailureNotZero
// any error count other than 0 is a failed save.
TStaffEventKind StudyEventKind(const QDate& aToday) {
  TStaffEventKind k;
  k.ListCaption = QStringLiteral(u"职员进修学习查询");
  k.EditCaption = QStringLiteral(u"职员进修学习");
  k.ListName = QStringLiteral("WorkerStudyBrowseForm");
  k.EditName = QStringLiteral("WorkerStudyEdiTForm");
  k.AddRight = 54;
  k.EditRight = k.DeleteRight = 55;
  k.CheckedDates = true;
  k.DefaultStart = aToday.addDays(-30);
  k.DefaultEnd = aToday;
  k.EmptyStart = QStringLiteral("1900-01-01");
  k.EmptyEnd = QStringLiteral("3000-01-01");
  k.FixWorkerOnEdit = true;
  k.Columns = {{QStringLiteral("F_DATE"), QStringLiteral(u"日期")},         {QStringLiteral("F_SHOWWORKERID"), QStringLiteral(u"工号")},
               {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},         {QStringLiteral("F_SEX"), QStringLiteral(u"性别")},
               {QStringLiteral("F_HEADSHIPNAME"), QStringLiteral(u"职务")}, {QStringLiteral("F_TELEPHONE"), QStringLiteral(u"电话")},
               {QStringLiteral("F_JOINDATE"), QStringLiteral(u"加盟日期")}, {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
               {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},       {QStringLiteral("F_USERNAME"), QStringLiteral(u"操作员")},
               {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}};
  k.SaveFailure = QStringLiteral(u"有错误产生，请检查！");
  k.FailureNotZero = true;
  k.NumberKind = StudyNumberKind;
  k.Fields = {{QStringLiteral("F_WORKERID"), QStringLiteral(u"工号"), TEventInput::Worker},
              {QStringLiteral("F_DATE"), QStringLiteral(u"日期"), TEventInput::Date},
              {QStringLiteral("F_CONTENT"), QStringLiteral(u"内容"), TEventInput::Text, 50},
              {QStringLiteral("F_REMARK"), QStringLiteral(u"备注"), TEventInput::Text, 250}};
  k.Read = [](const TStaffEventQuery& q) { return TWorkerStudyRuleClient().GetVByBetweenDate(q.Start, q.End, q.ShopIDs); };
  k.ReadOne = [](int aAutoID) { return TWorkerStudyRuleClient().GetByAutoID(aAutoID); };
  k.Save = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TWorkerStudyRuleClient().Save(aDelta, oErrors, oMessage);
  };
  // A record of an upload group goes with its change-log row.
  k.Delete = [](TClientDataSet& aRow, QString& oMessage) {
    const int id = aRow.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
    TField* group = aRow.FindField(QStringLiteral("F_TRANSMITGROUP"));
    // The log row is made only when data upload is on and the record belongs to an upload group.
    // Its delta travels in the same call as the delete; otherwise DeleteByAutoID1 deletes by id
    // alone.
    if (SystemParameter.IsDataUpLoad && group && !group->IsNull()) {
      TWexoLog log;
      log.Start();
      log.CreateDataUploadLog(QStringLiteral("T_WORKERSTUDY"), QString::number(id), QStringLiteral(u"删除"), QString(),
                              QString(), QString(), QStringList());
      return TWorkerStudyRuleClient().DeleteByAutoID(id, log.Delta(), oMessage);
    }
    return TWorkerStudyRuleClient().DeleteByAutoID1(id, oMessage);
  };
  // aToday is copied in, so a new record gets the day the kind was built for, with no time of day.
  k.NewRecord = [aToday](TClientDataSet& r) {
    SetField(r, "F_DATE", Variant(TDateTime::EncodeDate(aToday.year(), aToday.month(), aToday.day())));
    SetField(r, "F_USERNAME", Variant(LoginUserName));
    SetField(r, "F_ISTRANSMIT", Variant(0));
  };
  k.BeforeSave = [](TClientDataSet& r) {
    TField* group = r.FindField(QStringLiteral("F_TRANSMITGROUP"));
    // Save calls this after a new record has its final number, so the log names that F_AUTOID and
    // not the temporary key.
    if (!SystemParameter.IsDataUpLoad || !group || group->IsNull()) return;
    TWexoLog log;
    log.Start();
    log.CreateDataUploadLog(QStringLiteral("T_WORKERSTUDY"), r.FieldByName(QStringLiteral("F_AUTOID"))->AsString(),
                            QStringLiteral(u"修改"), QString(), QString(), QString(), QStringList());
    log.Commit();
  };
  return k;
}

// Gives the settings shared by kinds with a reminder mode and sets no functions; ExpensesEventKind
// starts from it and adds them. Until that is done the kind cannot be edited, because
// TStaffEventEdit calls ReadOne and Save without testing whether they are set.
TStaffEventKind ReminderEventKind(const QDate& aToday) {
  TStaffEventKind k;
  k.RightsOnClick = true;
  k.DefaultStart = aToday.addMonths(-3);
  k.DefaultEnd = aToday;
  k.EmptyStart = QStringLiteral("1900-01-01");
  k.EmptyEnd = QStringLiteral("3000-01-01");
  k.HasReminderMode = true;
  k.DeleteQuestion = QStringLiteral(u"确认要删除记录吗?");
  k.QuestionBeforeRight = true;
  k.DeleteFailure = QStringLiteral(u"删除失败!");
  k.DeleteSuccess = QStringLiteral(u"删除成功!");
  return k;
}

TStaffEventKind ExpensesEventKind(const QDate& aToday) {
  TStaffEventKind k = ReminderEventKind(aToday);
  k.ListCaption = QStringLiteral(u"员工费用浏览");
  k.EditCaption = QStringLiteral(u"费用");
  k.ListName = QStringLiteral("ExpensesBrowseForm");
  k.EditName = QStringLiteral("ExpensesEdiTForm");
  k.GridIni = QStringLiteral("ExpensesBrowseGrdExpenses.ini");
  k.AddRight = 196;
  k.EditRight = 198;
  k.DeleteRight = 197;
  k.Columns = {{QStringLiteral("F_AUTOID"), QStringLiteral(u"编号")},        {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
               {QStringLiteral("F_EXPENSESTYPEID"), QStringLiteral(u"费用类型")}, {QStringLiteral("F_USERNAME"), QStringLiteral(u"操作人")},
               {QStringLiteral("F_DATE"), QStringLiteral(u"录入日期")},    {QStringLiteral("F_SHOWWORKERID"), QStringLiteral(u"员工工号")},
               {QStringLiteral("F_TRANSACTDATE"), QStringLiteral(u"处理日期")}, {QStringLiteral("F_ISINCOME"), QStringLiteral(u"收入或支出")},
               {QStringLiteral("F_MONEY"), QStringLiteral(u"金额")},       {QStringLiteral("F_ISCOMPLETE"), QStringLiteral(u"是否完成")},
               {QStringLiteral("F_REMARK"), QStringLiteral(u"原因")}};
  k.SaveFailure = QStringLiteral(u"保存失败:");
  k.FailureNotZero = true;
  k.ReloadAfterSave = true;
  k.NumberKind = ExpensesNumberKind;
  // Shown text first, stored code second; the codes have to agree with ShowEventFlagTexts, which
  // reads 1 as income or completed.
  const std::vector<std::pair<QString, QString>> income{{QStringLiteral(u"支出"), QStringLiteral("0")},
                                                        {QStringLiteral(u"收入"), QStringLiteral("1")}};
  const std::vector<std::pair<QString, QString>> complete{{QStringLiteral(u"未完成"), QStringLiteral("0")},
                                                          {QStringLiteral(u"完成"), QStringLiteral("1")}};
  // The item types of the shared list, by name.
  auto types = [] {
    // Read from the shared list when the choices are asked for, so a list opened after the kind
    // was built still counts.
    TEventChoices out;
    TClientDataSet* t = BaseDSSM ? BaseDSSM->cdsT_ExpensesType : nullptr;
    for (int r = 0; t && t->Active() && r < t->RecordCount(); ++r)
      out.emplace_back(t->ValueAt(r, t->FieldByName(QStringLiteral("F_NAME"))->Index()).toString(),
                       t->ValueAt(r, t->FieldByName(QStringLiteral("F_ID"))->Index()).toString());
    return out;
  };
  k.Fields = {{QStringLiteral("F_WORKERID"), QStringLiteral(u"员工"), TEventInput::WorkerChoice},
              {QStringLiteral("F_EXPENSESTYPEID"), QStringLiteral(u"费用类型"), TEventInput::Choice, 0, {}, types},
              {QStringLiteral("F_ISINCOME"), QStringLiteral(u"收入或支出"), TEventInput::Choice, 0, income},
              {QStringLiteral("F_MONEY"), QStringLiteral(u"金额"), TEventInput::Money, 15},
              {QStringLiteral("F_TRANSACTDATE"), QStringLiteral(u"执行日期"), TEventInput::Date},
              {QStringLiteral("F_ISCOMPLETE"), QStringLiteral(u"是否完成"), TEventInput::Choice, 0, complete},
              {QStringLiteral("F_REMARK"), QStringLiteral(u"原因"), TEventInput::Text, 200}};
  // The shop is not used here: workers of the whole shared list are offered, with the shop in the
  // shown text.
  k.Workers = [](const QString&, const QString& aKeep) { return EventWorkerChoices({aKeep}); };
  // "费用类型" by the type's name.
  k.AfterRead = [](TClientDataSet& rows) {
    if (TField* type = rows.FindField(QStringLiteral("F_EXPENSESTYPEID")))
      type->OnGetText = [](TField* x, QString& t, bool) {
        // The id is the fallback text when the type is not listed. The loop compares with
        // x->AsString() because t is overwritten by the name once a row matches.
        t = x->IsNull() ? QString() : x->AsString();
        TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_ExpensesType : nullptr;
        for (int r = 0; !t.isEmpty() && types && types->Active() && r < types->RecordCount(); ++r)
          if (types->ValueAt(r, types->FieldByName(QStringLiteral("F_ID"))->Index()).toString() == x->AsString())
            t = types->ValueAt(r, types->FieldByName(QStringLiteral("F_NAME"))->Index()).toString();
      };
  };
  k.WorkerDetails = {{QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                     {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                     {QStringLiteral("F_JOINDATE"), QStringLiteral(u"加盟日期")},
                     {QStringLiteral("F_SEX"), QStringLiteral(u"性别")}};
  k.Read = [](const TStaffEventQuery& q) {
    // In reminder mode the query's period and shops are ignored; the current shop and the
    // AworkExpenses parameter choose the rows.
    return q.ByReminder ? TExpensesRuleClient().GetDataByAwoke(CurrentShopID, ShopParameter.AworkExpenses)
                        : TExpensesRuleClient().GetDataByShopID(q.ShopIDs, q.Start, q.End);
  };
  k.ReadOne = [](int aAutoID) { return TExpensesRuleClient().GetDataByAutoID(aAutoID); };
  k.Save = [](const Variant& aDelta, int& oErrors, QString& oMessage) { TExpensesRuleClient().Save(aDelta, oErrors, oMessage); };
  k.Delete = [](TClientDataSet& aRow, QString& oMessage) {
    // The delete call gives no text, so the message is emptied to keep one from an earlier call
    // from being shown.
    oMessage.clear();
    return TExpensesRuleClient().DelDataByAutoID(aRow.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger());
  };
  k.NewRecord = [](TClientDataSet& r) {
    SetField(r, "F_ISCOMPLETE", Variant(0));
    SetField(r, "F_SHOPID", Variant(CurrentShopID));
    SetField(r, "F_ISINCOME", Variant(0));
    SetField(r, "F_DATE", Variant(RoutineNow()));
    SetField(r, "F_USERNAME", Variant(LoginUserName));
  };
  return k;
}

TStaffEventEdit::TStaffEventEdit(const TStaffEventKind& aKind)
    : FKind(aKind), FRecord(std::make_unique<TClientDataSet>(QStringLiteral("cdsRecord"))) {}

TStaffEventEdit::~TStaffEventEdit() = default;

void TStaffEventEdit::Load(int aAutoID) {
  FAutoID = aAutoID;
  // Every negative id means a new record and is read as -1; the row to fill in is then appended to
  // the answer, which supplies the columns.
  FRecord->SetData(FKind.ReadOne(aAutoID < 0 ? -1 : aAutoID));
  if (aAutoID >= 0) return;
  FRecord->Append();
  // The temporary key changes with every new record and is replaced by a server number in Save. It
  // is set before NewRecord fills in the defaults.
  FRecord->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(FTempKey++);
  if (FKind.NewRecord) FKind.NewRecord(*FRecord);
}

bool TStaffEventEdit::Save(QString& oRefusal) {
  FRecord->CheckBrowseMode();
  if (FRecord->ChangeCount() == 0) return true;
  if (IsNew() && !FRecord->IsEmpty()) {
    FRecord->Edit();
    // The number is drawn only now, so a new record that is given up uses none. This has to
    // precede BeforeSave and Delta(), so that both carry the final F_AUTOID.
    FRecord->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(FKind.NumberKind, 1));
    FRecord->Post();
  }
  if (FKind.BeforeSave) FKind.BeforeSave(*FRecord);
  int errors = 0;
  QString message;
  FKind.Save(FRecord->Delta(), errors, message);
  // An answer of -2 is a failure for kinds with FailureNotZero, such as studies and expenses, and
  // a success for the others. On failure the change log is kept, so the user can correct the
  // record and save again.
  if (FKind.FailureNotZero ? errors != 0 : (errors > 0 || errors == -1)) {
    oRefusal = FKind.SaveFailure + message;
    return false;
  }
  // Taken before Load replaces the record, as the reload needs the id.
  const int saved = FRecord->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  FRecord->MergeChangeLog();
  // After a new record the editor holds the next blank one, so entries can follow one another; an
  // existing record is read again only when the kind asks for it, to show what the server stored.
  if (IsNew()) Load(-1);
  else if (FKind.ReloadAfterSave) Load(saved);
  return true;
}
