#include "storedvalue/vouchers/ticket_edit.h"

#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/assign_auto_ids.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "storedvalue/vouchers/ticket_browse.h"

using namespace checkout;

namespace {

QString Fd(const char* aName) { return QString::fromLatin1(aName); }

constexpr int TicketKind = 44;

bool WholeNumber(const QString& aText, int& oValue) {
  bool ok = false;
  oValue = aText.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

QString TicketTimeText(const TClientDataSet* aTicket, const QString& aField) {
  if (IsNull(aTicket, aField)) return QString();
  return When(aTicket, aField).toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TTicketEdit::TTicketEdit()
    : FTicket(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicket"))), FTypes(std::make_unique<TClientDataSet>()) {
  FTypes->SetData(TBaseInfoRuleClient().GetAll(14, false, false));
  FTypes->SetFilter(QStringLiteral("F_IsStop = 0 and (F_ShopID is null or F_ShopID = '' or F_ShopID = ") +
                    Quoted(CurrentShopID) + u')');
  FTypes->SetFiltered(true);
}

TTicketEdit::~TTicketEdit() = default;

QString TTicketEdit::Caption() const {
  switch (FMode) {
    case TTicketEditMode::BatchAdd:
      return QStringLiteral(u"消费券批量增加");
    case TTicketEditMode::Continuation:
      return QStringLiteral(u"消费券连续增加");
    default:
      return QStringLiteral(u"消费券编辑");
  }
}

void TTicketEdit::SetModel(TTicketEditMode aMode, const QString& aAutoId) {
  FMode = aMode;
  FTicket->SetData(TTicketRuleClient().GetByAutoId(aMode == TTicketEditMode::Add ? aAutoId : QString()));
  if (aMode != TTicketEditMode::Add || aAutoId.isEmpty() || !HasRow(FTicket.get())) NewTicket();
}

void TTicketEdit::NewTicket() {
  TClientDataSet* t = FTicket.get();
  if (t->State() == dsInsert) t->Cancel();
  t->Append();
  Set(t, Fd("F_ID"), QStringLiteral("-10000"));
  const TDateTime today = Now().DatePart();
  Set(t, Fd("F_STARTDATE"), Variant(today));
  Set(t, Fd("F_ENDDATE"), Variant(today.IncDay(90)));
  Set(t, Fd("F_STATE"), 0);
  Set(t, Fd("F_SENDUSER"), LoginUserName);
  Set(t, Fd("F_SENDDATE"), Variant(Now()));
  if (!CurrentShopID.isEmpty()) Set(t, Fd("F_SENDSHOPID"), CurrentShopID);
  FTypes->First();
  ChooseType(FTypes->Eof() ? QString() : Str(FTypes.get(), Fd("F_ID")));
}

void TTicketEdit::ChooseType(const QString& aTypeID) {
  TClientDataSet* t = FTicket.get();
  EnsureEdit(t);
  const bool found = !aTypeID.isEmpty() && FTypes->Locate(Fd("F_ID"), Variant(aTypeID));
  Set(t, Fd("F_TYPE"), aTypeID);
  const Currency money = found ? Money(FTypes.get(), Fd("F_MONEY")) : Currency();
  SetMoney(t, Fd("F_MONEY"), money);
  SetMoney(t, Fd("F_OLDMONEY"), money);
  Set(t, Fd("F_GivingCount"), found ? Int(FTypes.get(), Fd("F_GivingCount")) : 0);
}

bool TTicketEdit::DiscountType() const {
  const QString type = Str(FTicket.get(), Fd("F_TYPE"));
  return !type.isEmpty() && FTypes->Locate(Fd("F_ID"), Variant(type)) && Int(FTypes.get(), Fd("F_FACTORTYPE")) != 0;
}

QString TTicketEdit::AmountLabel() const { return DiscountType() ? QStringLiteral(u"折扣%:") : QStringLiteral(u"金额:"); }

bool TTicketEdit::CardEntered(const QString& aCard) {
  TClientDataSet* t = FTicket.get();
  EnsureEdit(t);
  const QString card = aCard.trimmed();
  if (card.isEmpty()) {
    Set(t, Fd("F_CLIENTID"), Variant::Null());
    return true;
  }
  TClientDataSet member;
  member.SetData(TClientRuleClient().GetByID(card));
  if (!HasRow(&member)) {
    AppInfo(QStringLiteral(u"卡号不存在！"));
    return false;
  }
  Set(t, Fd("F_CLIENTID"), Str(&member, Fd("F_ID")));
  Set(t, Fd("F_NAME"), Str(&member, Fd("F_NAME")));
  Set(t, Fd("F_PHONE"), Str(&member, Fd("F_MOVETEL")));
  return true;
}

bool TTicketEdit::NumberEntered(const QString& aNumber) {
  const QString number = aNumber.trimmed();
  if (number.isEmpty()) return true;
  TClientDataSet found;
  found.SetData(TTicketRuleClient().GetByID(number));
  if (!HasRow(&found)) return true;
  if (Int(&found, Fd("F_STATE")) == 1) {
    AppInfo(QStringLiteral(u"【消费券:") + number + QStringLiteral(u"】已存在！并且已经使用过。") + u'\r' +
            QStringLiteral(u"请换个号码"));
    return false;
  }
  SetModel(TTicketEditMode::Add, Str(&found, Fd("F_ID")));
  return true;
}

bool TTicketEdit::BuildPreview() {
  Preview.clear();
  int length = 0, first = 0, count = 0;
  if (!WholeNumber(LengthText, length) || !WholeNumber(FirstText, first) || !WholeNumber(CountText, count)) return false;
  const TBatchNumbers b = BuildBatchNumbers(Prefix, length, first, count,
                                            [](const QString& n) { return TTicketRuleClient().CheckIDByID(n); });
  if (!b.Refusal.isEmpty()) {
    AppInfo(b.Refusal);
    return false;
  }
  Preview = b.Numbers;
  return true;
}

void TTicketEdit::AppendLike(TClientDataSet* aRows, const QString& aNumber, const QString& aID) {
  TClientDataSet* t = FTicket.get();
  aRows->Append();
  for (const char* f : {"F_STARTDATE", "F_ENDDATE", "F_SENDDATE", "F_TYPE", "F_SENDSHOPID", "F_MONEY", "F_CLIENTID",
                        "F_PHONE", "F_NAME", "F_GivingCount", "F_REMARK"})
    Set(aRows, Fd(f), t->FieldByName(Fd(f))->AsVariant());
  Set(aRows, Fd("F_OLDMONEY"), t->FieldByName(Fd("F_MONEY"))->AsVariant());
  Set(aRows, Fd("F_ID"), aID);
  Set(aRows, Fd("F_SNID"), aNumber);
  Set(aRows, Fd("F_SENDUSER"), LoginUserName);
  Set(aRows, Fd("F_STATE"), 0);
  aRows->Post();
}

bool TTicketEdit::SaveDelta(TClientDataSet* aRows) {
  if (aRows->ChangeCount() == 0) return false;
  int errors = 0;
  QString message;
  TTicketRuleClient().Save(aRows->Delta(), errors, message);
  if (errors > 0 || errors == -1) {
    AppMessageBox(QStringLiteral(u"保存信息时有错误产生，请检查！") + message, AppCaption, MB::OK | MB::ICONERROR);
    return false;
  }
  aRows->MergeChangeLog();
  return true;
}

bool TTicketEdit::Save() {
  TClientDataSet* t = FTicket.get();
  if (FMode == TTicketEditMode::Add) {
    EnsureEdit(t);
    Set(t, Fd("F_OLDMONEY"), t->FieldByName(Fd("F_MONEY"))->AsVariant());
    if (t->UpdateStatus() == usInserted || t->State() == dsInsert)
      Set(t, Fd("F_ID"), TAutoIDRuleClient().GetNewStringIDByShop(TicketKind, CurrentShopID));
    t->Post();
    return SaveDelta(t);
  }
  if (FMode != TTicketEditMode::BatchAdd) return false;
  int length = 0;
  if (LengthText.trimmed().isEmpty() || FirstText.trimmed().isEmpty() || CountText.trimmed().isEmpty()) {
    AppInfo(QStringLiteral(u"开始数字、结尾数字、长度需要输入！"));
    return false;
  }
  WholeNumber(LengthText, length);
  if (length <= Prefix.trimmed().size()) {
    AppInfo(QStringLiteral(u"号码长度必须比前缀位数大！"));
    return false;
  }
  if (Preview.isEmpty() && !BuildPreview()) return false;
  if (Preview.isEmpty()) return false;
  PostIfEditing(t);
  TClientDataSet rows;
  rows.SetData(TTicketRuleClient().GetByAutoId(QString()));
  for (int i = 0; i < Preview.size(); ++i) AppendLike(&rows, Preview[i], QString::number(i + 1));
  const QString type = Str(t, Fd("F_TYPE"));
  const QString typeName = FTypes->Locate(Fd("F_ID"), Variant(type)) ? Str(FTypes.get(), Fd("F_NAME")) : type;
  const QString cr = QStringLiteral("\r");
  const QString question = QStringLiteral(u"共增加了") + QString::number(Preview.size()) + QStringLiteral(u"个【消费券:") +
                           Preview.first() + QStringLiteral(u"到") + Preview.last() + QStringLiteral(u"】") + cr +
                           QStringLiteral(u"类型:[") + typeName + u']' + cr + QStringLiteral(u"开始时间:[") +
                           TicketTimeText(t, Fd("F_STARTDATE")) + u']' + cr + QStringLiteral(u"结束时间:[") +
                           TicketTimeText(t, Fd("F_ENDDATE")) + u']' + cr + AmountLabel() + u'[' +
                           Money(t, Fd("F_MONEY")).toString() + u']' + cr + QStringLiteral(u"真的要保存数据吗？");
  if (AppMessageBox(question, AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) return false;
  AssignAutoIDsByShop(&rows, TicketKind, 2, CurrentShopID);
  if (!SaveDelta(&rows)) return false;
  Preview.clear();
  Prefix.clear();
  LengthText.clear();
  FirstText.clear();
  CountText.clear();
  return true;
}

bool TTicketEdit::SaveNumber(const QString& aNumber) {
  const QString number = aNumber.trimmed();
  if (number.isEmpty()) return false;
  TClientDataSet found;
  found.SetData(TTicketRuleClient().GetByID(number));
  if (HasRow(&found)) {
    AppInfo(QStringLiteral(u"【消费券:") + number + QStringLiteral(u"】已经存在!"));
    return false;
  }
  PostIfEditing(FTicket.get());
  TClientDataSet rows;
  rows.SetData(TTicketRuleClient().GetByAutoId(QString()));
  AppendLike(&rows, number, TAutoIDRuleClient().GetNewStringIDByShop(TicketKind, CurrentShopID));
  return SaveDelta(&rows);
}
