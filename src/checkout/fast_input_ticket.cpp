#include "checkout/fast_input_ticket.h"

#include <QSet>

#include "checkout/bill_session.h"
#include "checkout/cashier_common.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/system_parameter.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/data_packet.h"
#include "platform/field.h"
#include "proxies/members/ticket_rule_client.h"
#include "serverlink/base_dssm.h"
#include "checkout/voucher_check.h"

using namespace checkout;
using cashier::Info;

namespace {

QString N(const char* aName) { return QString::fromLatin1(aName); }

QString TicketRemark(int aFactor) {
  switch (aFactor) {
    case 1:
      return QStringLiteral(u"开单录入整单折扣劵");
    case 2:
      return QStringLiteral(u"开单录入单品折扣劵");
    default:
      return QStringLiteral(u"开单录入抵金劵");
  }
}

// Appends every row of aFrom to aTo (aTo's content when it is closed).
void AppendAll(TClientDataSet* aFrom, TClientDataSet* aTo) {
  if (!aTo->Active()) {
    aTo->SetData(aFrom->Data());
    return;
  }
  // As read from the server, no change logged: the bill's save then updates
  // the stored vouchers (their line, their use) instead of inserting them
  // again. The list keeps its columns and its own changes.
  TDataPacket to = TDataPacket::Parse(aTo->DataPacket());
  const TDataPacket from = TDataPacket::Parse(aFrom->DataPacket());
  for (const TPacketRow& read : from.Rows) {
    TPacketRow row;
    row.Values.assign(to.Fields.size(), Variant::Null());
    for (size_t i = 0; i < to.Fields.size(); ++i)
      if (const int f = from.FieldIndex(to.Fields[i].Name); f >= 0 && size_t(f) < read.Values.size())
        row.Values[i] = read.Values[size_t(f)];
    to.Rows.push_back(std::move(row));
  }
  aTo->SetData(Variant(to.ToJson()));
}

// Opens a voucher list of the bill with the voucher columns.
void EnsureTicketList(TClientDataSet* ds) {
  if (ds && !ds->Active()) ds->SetData(TTicketRuleClient().GetByReceiveID(QStringLiteral("-1")));
}

// The gateway's amount in yuan; 0 when it sent none or no number.
Currency AmountOf(const QString& aText) {
  try {
    return aText.trimmed().isEmpty() ? Currency() : Currency::parse(aText.trimmed());
  } catch (const std::exception&) {
    return Currency();
  }
}

void Recalculate(TBillSession& aBill) {
  aBill.Calc().CalcConsumeRebate(QStringLiteral("-1"));
  aBill.Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
}

struct TPlatform {
  TVerityECouponType Kind;
  QString ShopID, TicketType, Failure, Used, Remark;
};

TPlatform PlatformOf(TTicketTab aTab) {
  const TShopWorkerQueueParameter& p = ShopParameter;
  switch (aTab) {
    case TTicketTab::KouBei:
      return {TVerityECouponType::KouBei, p.WexoPayExtendedAliStoreId, p.KouBeiTicketTypeId,
              QStringLiteral(u"核销口碑券失败,请重试："), QStringLiteral(u"该口碑券已经被核销"),
              QStringLiteral(u"口碑核销流水号:")};
    case TTicketTab::MeiTuan:
      return {TVerityECouponType::MeiTuan, p.OnlineDestineTenantCode, p.MeiTuanTicketTypeId,
              QStringLiteral(u"核销美团券失败,请重试："), QStringLiteral(u"该美团券已经被核销"),
              QStringLiteral(u"美团核销流水号:")};
    default:
      return {TVerityECouponType::WexoTicket, p.OnlineDestineTenantCode, p.WexoTicketTypeId,
              QStringLiteral(u"核销岚舟券失败,请重试："), QStringLiteral(u"该岚舟券已经被核销"),
              QStringLiteral(u"岚舟核销流水号:")};
  }
}

}  // namespace

TFastInputTicket::TFastInputTicket(TBillSession& aBill, int& aTicketAutoId, const QString& aReceiveID)
    : FBill(aBill),
      FTicketAutoId(aTicketAutoId),
      FReceiveID(aReceiveID),
      FTickets(std::make_unique<TClientDataSet>()),
      FTypes(std::make_unique<TClientDataSet>()),
      FWexoPay(std::make_unique<TWexoPayRule>(QString(), QString(), ShopParameter.WexoPayBaseURI)) {
  FTickets->Name = QStringLiteral("cdsTicketEdit");
  FTypes->Name = QStringLiteral("cdsTicketType");
  if (TClientDataSet* line = FBill.cdsConsume; HasRow(line)) FLineID = Str(line, N("F_ID"));
  LoadTicketTypes();
  LoadConsumeTickets();
}

TFastInputTicket::~TFastInputTicket() = default;

bool TFastInputTicket::TabVisible(TTicketTab aTab) const {
  const TShopWorkerQueueParameter& p = ShopParameter;
  switch (aTab) {
    case TTicketTab::KouBei:
      return !p.WexoPayExtendedAliStoreId.isEmpty();
    case TTicketTab::MeiTuan:
      return !p.MeiTuanTicketTypeId.isEmpty() || p.OnlineDestineTenantCode.isEmpty();
    case TTicketTab::WexoTicket:
      return !p.WexoTicketTypeId.isEmpty() || p.OnlineDestineTenantCode.isEmpty();
    default:
      return true;
  }
}

QString TFastInputTicket::TabRefusal(TTicketTab aTab) const {
  TClientDataSet types;
  types.CloneCursor(FTypes.get(), true);
  if (aTab == TTicketTab::KouBei && !types.Locate(N("F_ID"), Variant(ShopParameter.KouBeiTicketTypeId)))
    return QStringLiteral(u"系统未设置口碑券~！");
  if (aTab == TTicketTab::MeiTuan && !types.Locate(N("F_ID"), Variant(ShopParameter.MeiTuanTicketTypeId)))
    return QStringLiteral(u"系统未设置美团券~！");
  return QString();
}

void TFastInputTicket::LoadTicketTypes() {
  TClientDataSet* base = BaseDSSM ? BaseDSSM->cdsT_TICKETTYPE : nullptr;
  if (!base || !base->Active()) {
    FTypes->FieldDefs().Clear();
    FTypes->FieldDefs().Add(N("F_ID"), ftWideString, 10);
    FTypes->FieldDefs().Add(N("F_NAME"), ftWideString, 50);
    FTypes->FieldDefs().Add(N("F_MONEY"), ftCurrency);
    FTypes->FieldDefs().Add(N("F_FACTORTYPE"), ftInteger);
    FTypes->CreateDataSet();
    return;
  }
  TClientDataSet all;
  all.CloneCursor(base, true);
  FTypes->SetData(all.Data());
  FTypes->EmptyDataSet();
  for (all.First(); !all.Eof(); all.Next()) {
    const QString shop = Str(&all, N("F_ShopID"));
    if (Int(&all, N("F_IsStop")) != 0 || Int(&all, N("F_FACTORTYPE")) == 1) continue;
    if (!shop.isEmpty() && shop != CurrentShopID) continue;
    FTypes->Append();
    CopyDataFields(&all, FTypes.get());
    FTypes->Post();
  }
  FTypes->MergeChangeLog();
  FTypes->First();
}

void TFastInputTicket::LoadConsumeTickets() {
  TClientDataSet* bill = FBill.cdsTicketEdit;
  EnsureTicketList(bill);
  FTickets->SetData(bill->Data());
  FTickets->EmptyDataSet();
  {
    TClientDataSet rows;
    rows.CloneCursor(bill, true);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      if (IsNull(&rows, N("F_ConsumeID")) || Str(&rows, N("F_ConsumeID")) != FLineID) continue;
      FTickets->Append();
      CopyDataFields(&rows, FTickets.get());
      FTickets->Post();
    }
  }
  FTickets->MergeChangeLog();
  if (FTickets->RecordCount() > 0) {
    FTickets->First();
    FOldTicketType = Str(FTickets.get(), N("F_TYPE"));
    FOldAmount = FTickets->RecordCount();
  } else {
    FOldTicketType.clear();
    FOldAmount = 0;
    // The placeholder row the type list is bound to.
    FTickets->Append();
    if (FTypes->RecordCount() > 0) {
      FTypes->First();
      Set(FTickets.get(), N("F_TYPE"), Str(FTypes.get(), N("F_ID")));
    }
  }
}

TFastInputTicket::TShowState TFastInputTicket::ShowState() {
  TShowState s;
  if (FTickets->State() == dsInsert || FTickets->RecordCount() == 0) return s;
  TClientDataSet rows;
  rows.CloneCursor(FTickets.get(), true);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (Int(&rows, N("F_IsECoupon")) != 1) continue;
    const QString type = Str(&rows, N("F_TYPE"));
    s.Tab = type == ShopParameter.KouBeiTicketTypeId    ? TTicketTab::KouBei
            : type == ShopParameter.MeiTuanTicketTypeId ? TTicketTab::MeiTuan
                                                        : TTicketTab::WexoTicket;
    s.Number = Str(&rows, N("F_SNID"));
    s.Locked = true;
    return s;
  }
  rows.First();
  if (const QString number = Str(&rows, N("F_SNID")); !number.isEmpty()) {
    s.Tab = TTicketTab::WexoSnId;
    s.Number = number;
    s.OnlyNumber = true;
  }
  return s;
}

bool TFastInputTicket::FindType(const QString& aType) {
  return !aType.isEmpty() && FTypes->Locate(N("F_ID"), Variant(aType));
}

void TFastInputTicket::AddTicketRow(const QString& aType, const QString& aNumber) {
  const bool found = FindType(aType);
  TClientDataSet* t = FTickets.get();
  if (t->State() != dsInsert) t->Append();
  Set(t, N("F_ID"), QString::number(FTicketAutoId));
  ++FTicketAutoId;
  Set(t, N("F_SNID"), aNumber.isEmpty() ? Variant::Null() : Variant(aNumber));
  const Currency money = found ? Money(FTypes.get(), N("F_MONEY")) : Currency();
  SetMoney(t, N("F_MONEY"), money);
  SetMoney(t, N("F_OLDMONEY"), money);
  Set(t, N("F_STARTDATE"), TDateTime::Date());
  Set(t, N("F_ENDDATE"), TDateTime::Date().IncDay(1));
  Set(t, N("F_TYPE"), aType);
  const int factor = found ? Int(FTypes.get(), N("F_FACTORTYPE")) : 0;
  Set(t, N("F_REMARK"), TicketRemark(factor));
  // Every voucher is entered on the reception: under a whole-bill discount
  // a line counts the reception's vouchers.
  Set(t, N("F_RECEIVEID"), FReceiveID);
  Set(t, N("F_ConsumeID"), factor == 1 ? Variant::Null() : Variant(FLineID));
  // The line rebates read the type's use of the voucher from the row.
  SetIfHas(t, N("F_FACTORTYPE"), factor);
  if (found) {
    SetIfHas(t, N("F_CONSUMETYPE"), Int(FTypes.get(), N("F_CONSUMETYPE")));
    SetIfHas(t, N("F_ISMONEYCANREBATE"), Int(FTypes.get(), N("F_ISMONEYCANREBATE")));
    SetIfHas(t, N("F_TYPENAME"), Str(FTypes.get(), N("F_NAME")));
  }
  Set(t, N("F_STATE"), 0);
  Set(t, N("F_SENDUSER"), LoginUserName);
  Set(t, N("F_SENDDATE"), TDateTime::Now());
  Set(t, N("F_SENDSHOPID"), CurrentShopID);
  Set(t, N("F_GivingCount"), found ? Int(FTypes.get(), N("F_GivingCount")) : 0);
  Set(t, N("F_IsECoupon"), 0);
  t->Post();
}

void TFastInputTicket::ChangeTicketType(const QString& aType) {
  const bool found = FindType(aType);
  const int factor = found ? Int(FTypes.get(), N("F_FACTORTYPE")) : 0;
  const Currency money = found ? Money(FTypes.get(), N("F_MONEY")) : Currency();
  TClientDataSet* t = FTickets.get();
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    Set(t, N("F_TYPE"), aType);
    Set(t, N("F_REMARK"), TicketRemark(factor));
    Set(t, N("F_RECEIVEID"), FReceiveID);
    SetMoney(t, N("F_MONEY"), money);
    SetMoney(t, N("F_OLDMONEY"), money);
    Set(t, N("F_GivingCount"), found ? Int(FTypes.get(), N("F_GivingCount")) : 0);
    SetIfHas(t, N("F_FACTORTYPE"), factor);
    if (found) SetIfHas(t, N("F_TYPENAME"), Str(FTypes.get(), N("F_NAME")));
    t->Post();
  }
}

TFastInputTicket::TResult TFastInputTicket::SaveSystemTickets(const QString& aType, QString& ioCount) {
  bool ok = false;
  int n = ioCount.trimmed().toInt(&ok);
  if (!ok) n = 0;
  if (aType.isEmpty()) {
    Info(QStringLiteral(u"消费券类型不能为空~！"));
    return TResult::Stay;
  }
  if (FindType(aType) && Int(FTypes.get(), N("F_FACTORTYPE")) == 2) {
    n = 1;
    ioCount = QStringLiteral("1");
  }
  TClientDataSet* t = FTickets.get();
  const bool retype = !FOldTicketType.isEmpty() && aType != FOldTicketType;
  if (n > FOldAmount) {
    if (retype) ChangeTicketType(aType);
    for (int i = FOldAmount; i < n; ++i) AddTicketRow(aType, QString());
  } else {
    if (n == FOldAmount && n == 0 && t->State() == dsInsert) t->Cancel();
    for (int i = n; i < FOldAmount && t->RecordCount() > 0; ++i) t->Delete();
    if (retype) ChangeTicketType(aType);
  }
  SaveTicketsToBill();
  return TResult::Close;
}

void TFastInputTicket::RemoveLineTicket() {
  TClientDataSet* bill = FBill.cdsTicketEdit;
  {
    TFilterScope scope(bill, QStringLiteral("F_ConsumeID = ") + Quoted(FLineID));
    if (HasRow(bill)) bill->Delete();
  }
  Recalculate(FBill);
}

TFastInputTicket::TResult TFastInputTicket::SaveLocalTicket(const QString& aNumber) {
  TClientDataSet* t = FTickets.get();
  const bool holds = t->State() != dsInsert && t->RecordCount() > 0;
  if (holds) t->First();
  const QString held = holds ? Str(t, N("F_SNID")) : QString();
  if (holds && aNumber == held) return TResult::Close;
  if (aNumber.isEmpty()) {
    if (!holds) return TResult::Stay;
    RemoveLineTicket();
    return TResult::Close;
  }
  TClientDataSet checked;
  if (!CheckLocalTicket(aNumber.trimmed(), checked)) return TResult::StayClearNumber;
  TClientDataSet* clone = FBill.cdsTicketClone;
  EnsureTicketList(clone);
  AppendAll(&checked, clone);
  if (holds && held != aNumber) RemoveLineTicket();
  if (t->State() == dsInsert) t->Cancel();
  t->EmptyDataSet();
  for (checked.First(); !checked.Eof(); checked.Next()) {
    t->Append();
    CopyDataFields(&checked, t);
    // Entered on the reception, as a new voucher is; a whole-bill discount
    // voucher acts on the bill only when it is bound to no line.
    Set(t, N("F_RECEIVEID"), FReceiveID);
    if (WholeBillType(Str(&checked, N("F_TYPE")), checked)) {
      Set(t, N("F_ConsumeID"), Variant::Null());
      SetIfHas(t, N("F_FACTORTYPE"), 1);
    } else {
      Set(t, N("F_ConsumeID"), FLineID);
    }
    t->Post();
  }
  // The stored voucher joins the bill's list as read, so the save keeps its
  // id (only new vouchers are numbered) and binds it to the line.
  TClientDataSet* bill = FBill.cdsTicketEdit;
  EnsureTicketList(bill);
  checked.First();
  if (!bill->Locate(N("F_ID"), Variant(Str(&checked, N("F_ID"))))) AppendAll(&checked, bill);
  SaveTicketsToBill();
  return TResult::Close;
}

bool TFastInputTicket::CheckLocalTicket(const QString& aNumber, TClientDataSet& oRows) {
  TTicketRuleClient rule;
  oRows.SetData(rule.GetByID(aNumber));
  const auto refuse = [](const QString& aText) {
    Info(aText);
    return false;
  };
  const QString head = QStringLiteral(u"【消费券:");
  if (!HasRow(&oRows)) return refuse(head + aNumber + QStringLiteral(u"】不存在，请检查！"));
  oRows.First();
  const QString sn = Str(&oRows, N("F_SNID"));
  if (const TVoucherStateCheck state = CheckVoucherState(&oRows, TDateTime::Now()); !state.Refusal.isEmpty())
    return refuse(state.Refusal);
  if (!rule.CheckReceiveIDBySNID(sn)) return refuse(head + sn + QStringLiteral(u"】已经输入！"));
  if (const QString why = TicketTypeRefusal(Str(&oRows, N("F_TYPE")), oRows); !why.isEmpty())
    return refuse(QStringLiteral(u"折扣类消费券不需要加入项目！") + why);
  TClientDataSet bill;
  bill.CloneCursor(FBill.cdsTicketEdit, true);
  if (bill.Locate(N("F_ID"), Variant(Str(&oRows, N("F_ID")))))
    return refuse(head + aNumber + QStringLiteral(u"】已加入，请不要重复使用消费券！"));
  return true;
}

bool TFastInputTicket::WholeBillType(const QString& aType, const TClientDataSet& aTicket) {
  // The window's own types leave the whole-bill ones out.
  TClientDataSet* base = BaseDSSM ? BaseDSSM->cdsT_TICKETTYPE : nullptr;
  if (base && base->Active()) {
    TClientDataSet all;
    all.CloneCursor(base, true);
    const Variant factor = all.Lookup(N("F_ID"), Variant(aType), N("F_FACTORTYPE"));
    if (!factor.isEmptyOrNull()) return factor.toInt() == 1;
  }
  return Int(&aTicket, N("F_FACTORTYPE")) == 1;
}

QString TFastInputTicket::TicketTypeRefusal(const QString& aType, const TClientDataSet& aTicket) {
  if (!FindType(aType)) return QString();
  const QString sendShop = Str(&aTicket, N("F_SENDSHOPID"));
  if (Int(FTypes.get(), N("F_ISCHECKSHOPID")) == 1 && !sendShop.isEmpty() && sendShop != CurrentShopID)
    return sendShop + QStringLiteral(u"店【消费券:") + Str(&aTicket, N("F_ID")) + QStringLiteral(u"】不能在本店使用！");
  if (Int(FTypes.get(), N("F_FACTORTYPE")) != 2) return QString();
  TClientDataSet bill;
  bill.CloneCursor(FBill.cdsTicketEdit, true);
  TClientDataSet types;
  types.CloneCursor(FTypes.get(), true);
  for (bill.First(); !bill.Eof(); bill.Next()) {
    const Variant factor = types.Lookup(N("F_ID"), Variant(Str(&bill, N("F_TYPE"))), N("F_FACTORTYPE"));
    const int f = factor.isEmptyOrNull() ? Int(&bill, N("F_FACTORTYPE")) : factor.toInt();
    if (f == 2) return QStringLiteral(u"打折券不能使用多张！");
  }
  return QString();
}

TFastInputTicket::TResult TFastInputTicket::VerifyECoupon(TTicketTab aTab, const QString& aCode) {
  if (aCode.isEmpty()) return TResult::Stay;
  const TPlatform p = PlatformOf(aTab);
  // A code already recorded is refused before the gateway writes it off.
  if (TTicketRuleClient().CheckIDByID(aCode)) {
    Info(p.Used);
    return TResult::Stay;
  }
  const TTicketInfo info = FWexoPay->VerityECoupon(p.Kind, p.ShopID, aCode, LoginUserName);
  if (!info.isSuccess) {
    Info(p.Failure + u'\n' + info.ErrorDescribe);
    return TResult::Stay;
  }
  AddTicketRow(p.TicketType, QString());
  TClientDataSet* t = FTickets.get();
  t->Edit();
  Set(t, N("F_SNID"), aCode);
  const Currency price = AmountOf(info.originalPrice);
  SetMoney(t, N("F_OLDMONEY"), price);
  SetMoney(t, N("F_MONEY"), price);
  SetMoney(t, N("F_BUYERPAYMONEY"), AmountOf(info.receiptAmount));
  Set(t, N("F_IsECoupon"), 1);
  Set(t, N("F_REMARK"), p.Remark + info.ticketTransId);
  t->Post();
  SaveTicketsToBill();
  return TResult::Close;
}

void TFastInputTicket::SaveTicketsToBill() {
  TClientDataSet* bill = FBill.cdsTicketEdit;
  EnsureTicketList(bill);
  TClientDataSet* t = FTickets.get();
  if (t->State() == dsInsert) t->Cancel();
  QSet<QString> ids;
  for (t->First(); !t->Eof(); t->Next()) ids.insert(Str(t, N("F_ID")));
  {
    TFilterScope scope(bill, QStringLiteral("F_ConsumeID = ") + Quoted(FLineID));
    bill->First();
    while (!bill->Eof()) {
      if (ids.contains(Str(bill, N("F_ID"))))
        bill->Next();
      else
        bill->Delete();
    }
  }
  for (t->First(); !t->Eof(); t->Next()) {
    if (bill->Locate(N("F_ID"), Variant(Str(t, N("F_ID")))))
      bill->Edit();
    else
      bill->Append();
    CopyDataFields(t, bill);
    bill->Post();
  }
  Recalculate(FBill);
}
