#include "staff/talk.h"

#include "foundation/app_info.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/talk_rule_client.h"
#include "serverlink/base_dssm.h"

namespace {

constexpr int TalkNumberKind = 77;

void SetTalk(TClientDataSet& d, const char* aField, const Variant& aValue) {
  d.FieldByName(QString::fromLatin1(aField))->SetAsVariant(aValue);
}

// The entry and talk dates are days: shown and typed without the time; the
// talk type shows its name.
void ShowTalkDays(TClientDataSet& aTalks) {
  for (const char* name : {"F_DATE", "F_TALKDATE"})
    if (TField* f = aTalks.Active() ? aTalks.FindField(QString::fromLatin1(name)) : nullptr)
      f->DisplayFormat = f->EditFormat = QStringLiteral("yyyy-mm-dd");
  ShowTalkTypeNames(aTalks);
}

}  // namespace

void ShowTalkTypeNames(TClientDataSet& aRows) {
  TField* type = aRows.Active() ? aRows.FindField(QStringLiteral("F_TALKTYPEID")) : nullptr;
  if (!type) return;
  type->OnGetText = [](TField* x, QString& t, bool) {
    t = x->IsNull() ? QString() : x->AsString();
    TClientDataSet* types = BaseDSSM ? BaseDSSM->cdsT_TALKTYPE : nullptr;
    if (t.isEmpty() || !types || !types->Active()) return;
    const Variant name = types->Lookup(QStringLiteral("F_ID"), Variant(t), QStringLiteral("F_NAME"));
    if (!name.isEmptyOrNull()) t = name.toString();
  };
}

TStaffEventKind TalkEventKind(const QDate& aToday) {
  TStaffEventKind k = ReminderEventKind(aToday);
  k.ListCaption = QStringLiteral(u"谈话浏览");
  k.EditCaption = QStringLiteral(u"谈话记录");
  k.ListName = QStringLiteral("TalkBrowseForm");
  k.EditName = QStringLiteral("TalkEdiTForm");
  k.GridIni = QStringLiteral("TalkBrowseGrdExpenses.ini");
  k.AddRight = 200;
  k.EditRight = 202;
  k.DeleteRight = 201;
  k.Columns = {{QStringLiteral("F_AUTOID"), QStringLiteral(u"编号")},        {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
               {QStringLiteral("F_DATE"), QStringLiteral(u"日期")},          {QStringLiteral("F_USERNAME"), QStringLiteral(u"操作人")},
               {QStringLiteral("F_WORKERNAME"), QStringLiteral(u"发起谈话")}, {QStringLiteral("F_INTERVIEWEENAME"), QStringLiteral(u"职员")},
               {QStringLiteral("F_TALKDATE"), QStringLiteral(u"执行日期")},  {QStringLiteral("F_TALKTYPEID"), QStringLiteral(u"谈话类型")},
               {QStringLiteral("F_ISCOMMIT"), QStringLiteral(u"是否完成")},  {QStringLiteral("F_REMARK"), QStringLiteral(u"谈话内容")}};
  k.Read = [](const TStaffEventQuery& q) {
    return q.ByReminder ? TTalkRuleClient().GetDataByAwoke(CurrentShopID, ShopParameter.AworkWorkerTalk)
                        : TTalkRuleClient().GetDataByShopID(q.ShopIDs, q.Start, q.End);
  };
  k.ReadOne = [](int aAutoID) { return TTalkRuleClient().GetDataByAutoID(aAutoID); };
  k.AfterRead = ShowTalkDays;
  k.Delete = [](TClientDataSet& aRow, QString& oMessage) {
    oMessage.clear();
    return TTalkRuleClient().DelDataByAutoID(aRow.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger());
  };
  return k;
}

TTalkList::TTalkList()
    : FTalks(std::make_unique<TClientDataSet>(QStringLiteral("cdsTalk"))),
      FTemplates(std::make_unique<TClientDataSet>(QStringLiteral("cdsTemplateDetail"))) {}

TTalkList::~TTalkList() = default;

void TTalkList::LoadTemplates() { FTemplates->SetData(TTalkRuleClient().GetTemplateDetailData()); }

void TTalkList::Load(int aAutoID) {
  FAutoID = aAutoID;
  FTempKey = -1000;
  FTalks->SetFiltered(false);
  FTalks->SetData(TTalkRuleClient().GetDataByAutoID(aAutoID < 0 ? -1 : aAutoID));
  ShowTalkDays(*FTalks);
  ShowEventFlagTexts(*FTalks);
}

void TTalkList::AddTalk(const QString& aInterviewee) {
  FTalks->CheckBrowseMode();
  FTalks->Append();
  SetTalk(*FTalks, "F_AUTOID", Variant(++FTempKey));
  if (!CurrentShopID.isEmpty()) SetTalk(*FTalks, "F_SHOPID", Variant(CurrentShopID));
  SetTalk(*FTalks, "F_USERNAME", Variant(LoginUserName));
  SetTalk(*FTalks, "F_ISCOMMIT", Variant(0));
  SetTalk(*FTalks, "F_DATE", Variant(RoutineNow()));
  if (!aInterviewee.isEmpty()) SetTalk(*FTalks, "F_INTERVIEWEE", Variant(aInterviewee));
}

int TTalkList::ApplyTemplate(const QString& aTalkTypeID, const QString& aInterviewee, TDateTime aNow) {
  if (FTalks->State() != dsBrowse) FTalks->Cancel();
  int added = 0;
  const int type = FTemplates->FieldByName(QStringLiteral("F_TALKTYPEID"))->Index();
  for (int r = 0; r < FTemplates->RecordCount(); ++r) {
    if (FTemplates->ValueAt(r, type).toString() != aTalkTypeID) continue;
    const auto at = [&](const char* f) { return FTemplates->ValueAt(r, FTemplates->FieldByName(QString::fromLatin1(f))->Index()); };
    AddTalk(aInterviewee);
    if (!at("F_WORKERID").isEmptyOrNull()) SetTalk(*FTalks, "F_WORKERID", at("F_WORKERID"));
    SetTalk(*FTalks, "F_TALKDATE", Variant(aNow.IncDay(at("F_DAY").toInt())));
    SetTalk(*FTalks, "F_TALKTYPEID", Variant(aTalkTypeID));
    SetTalk(*FTalks, "F_REMARK", Variant(at("F_NAME").toString() + QStringLiteral("\n\r") + at("F_DETAIL").toString()));
    FTalks->Post();
    ++added;
  }
  return added;
}

void TTalkList::SetOpenOnly(bool aOpenOnly) {
  FTalks->SetFiltered(false);
  FTalks->SetFilter(aOpenOnly ? QStringLiteral("F_ISCOMMIT = 0") : QString());
  FTalks->SetFiltered(aOpenOnly);
}

bool TTalkList::Save(QString& oRefusal) {
  FTalks->CheckBrowseMode();
  if (FTalks->ChangeCount() == 0) return true;
  AssignAutoIDs(FTalks.get(), TalkNumberKind, 1);
  int errors = 0;
  QString message;
  TTalkRuleClient().Save(FTalks->Delta(), errors, message);
  if (errors != 0) {
    oRefusal = QStringLiteral(u"保存失败:") + message;
    return false;
  }
  FTalks->MergeChangeLog();
  const int current = FTalks->IsEmpty() ? -1 : FTalks->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  Load(IsNew() ? -1 : current);
  return true;
}
