#include "cards/master_slave.h"

#include <QStringList>

#include "cards/card_dataset_fields.h"
#include "cards/icard_logic.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/master_slave_relation_rule_client.h"


using namespace cardfields;

namespace {

inline QString S(const char16_t* s) { return QString::fromUtf16(s); }
const QString NoLimit = QStringLiteral("999999");
const QString MovedRemark = QString::fromUtf16(u"主从卡绑定,自动转出到主卡");

QString Card(const QString& aCard) { return S(u"消费卡[") + aCard + u']'; }
Variant DeltaOrNull(const TClientDataSet& ds) { return ds.Active() && ds.ChangeCount() > 0 ? ds.Delta() : Variant::Null(); }
QString Quoted(const QString& s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

// The balance-move rows' fields.
void MoneyChangeFields(TClientDataSet& ds) {
  ds.Close();
  ds.FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_OutCardID", "F_InCardID"}) ds.FieldDefs().Add(QString::fromLatin1(f), ftString, 50);
  for (const char* f : {"F_Money", "F_OutCanCostMoney", "F_InCanCostMoney"})
    ds.FieldDefs().Add(QString::fromLatin1(f), ftCurrency);
  ds.FieldDefs().Add(QStringLiteral("F_DateTime"), ftDateTime);
  ds.FieldDefs().Add(QStringLiteral("F_UserID"), ftString, 20);
  ds.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 250);
  ds.CreateDataSet();
}

QString LimitTimeText(const TClientDataSet* ds) {
  const TField* f = ds->FindField(QStringLiteral("F_LimitDateTime"));
  return f && !f->IsNull() ? f->AsDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn")) : QString();
}

}  // namespace

// ---- shared ---------------------------------------------------------------

QString masterslave::LimitMoneyText(const QString& aText) {
  bool ok = false;
  const double v = aText.toDouble(&ok);
  return aText == NoLimit || (ok && v == 999999.0) ? S(u"无限额") : aText;
}

QString masterslave::CardOfInternalNumber(const QString& aTyped) {
  return GetExpenseCardIDByInternalID(aTyped.trimmed());
}

bool masterslave::ConvertOpenOrders(const QString& aCardID) {
  if (IsExpenseCardAllCheckedOut(aCardID)) return true;
  if (!AppAsk(Card(aCardID) + S(u" 有未转为结账的单子是否全部转为结账!"), true)) return false;
  if (CheckOutExpenseCardOrders(aCardID)) return true;
  AppInfo(Card(aCardID) + S(u" 消费单全部转为结账失败! 请检查"));
  return false;
}

QString masterslave::UnbindPart(const QString& aSlave, const QString& aUniqueCode, const QString& aLimit,
                                const QString& aLimitTime) {
  return S(u"[从卡:") + aSlave + S(u" 状态->[") + S(u"禁用") + u']' + S(u" 唯一码[") + aUniqueCode + S(u"]->[]") +
         S(u" 限制金额:") + aLimit + S(u" 限制时间:") + aLimitTime + u']';
}

using namespace masterslave;

// ---- editor -----------------------------------------------------------------

TMasterSlaveEditor::TMasterSlaveEditor()
    : cdsMasterSlaveRelation(std::make_unique<TClientDataSet>(QStringLiteral("cdsMasterSlaveRelation"))),
      cdsSlaveAdd(std::make_unique<TClientDataSet>(QStringLiteral("cdsSlaveAdd"))),
      cdsExpenseCard(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCard"))),
      cdsSlaveExpenseCard(std::make_unique<TClientDataSet>(QStringLiteral("cdsSlaveExpenseCard"))),
      cdsExpenseCardChange(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCardChange"))),
      cdsExpenseCardSlave(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCardSlave"))),
      cdsExpenseCardMoneyChange(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCardMoneyChange"))) {}

TMasterSlaveEditor::~TMasterSlaveEditor() = default;

void TMasterSlaveEditor::SetID(const QString& aID) {
  edtMasterCardID = aID;
  if (!aID.isEmpty()) cdsMasterSlaveRelation->SetData(TMasterSlaveRelationRuleClient().GetByMasterCardID(aID));
}

void TMasterSlaveEditor::ResetWork() {
  cdsSlaveAdd->SetData(TMasterSlaveRelationRuleClient().GetByMasterCardID(QStringLiteral("\x01")));
  const Variant structure = TExpenseCardRuleClient().GetByID(QStringLiteral("-1"));
  cdsSlaveExpenseCard->SetData(structure);
  cdsExpenseCardChange->SetData(structure);
  cdsExpenseCardSlave->SetData(structure);
  MoneyChangeFields(*cdsExpenseCardMoneyChange);
}

void TMasterSlaveEditor::FormShow() {
  ResetWork();
  cdsExpenseCard->SetData(TExpenseCardRuleClient().GetByID(QStringLiteral("-1")));
  if (!edtMasterCardID.trimmed().isEmpty()) {
    cdsExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(edtMasterCardID.trimmed()));
    ShowMasterInfo();
    Focus = TFocus::Slave;
  } else {
    Focus = TFocus::Master;
  }
}

void TMasterSlaveEditor::ShowMasterInfo() {
  if (!Row(cdsExpenseCard.get())) return;
  if (Text(cdsExpenseCard.get(), "F_TYPE") != u"会员") {
    lblCanCostMoney = Money(cdsExpenseCard.get(), "F_CANCOSTMONEY").toString();
    lblMemberName = Text(cdsExpenseCard.get(), "F_NAME");
    lblMemberTel = Text(cdsExpenseCard.get(), "F_MOVETEL");
  } else {
    GetClientCanCostMoney(Text(cdsExpenseCard.get(), "F_ID"), lblMemberName, lblMemberTel, lblCanCostMoney);
  }
}

bool TMasterSlaveEditor::MasterFail(const QString& aText) {
  AppInfo(aText);
  Focus = TFocus::Master;
  return false;
}

bool TMasterSlaveEditor::SlaveFail(const QString& aText, bool aClear) {
  if (!aText.isEmpty()) AppInfo(aText);
  if (aClear) edtSlave.clear();
  Focus = TFocus::Slave;
  return false;
}

bool TMasterSlaveEditor::edtMasterCardIDExit() {
  if (edtMasterCardID.trimmed().isEmpty()) return false;
  const QString card = CardOfInternalNumber(edtMasterCardID);
  if (card.isEmpty()) {
    edtMasterCardID.clear();
    return false;
  }
  edtMasterCardID = card;
  cdsExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(card));
  if (!Row(cdsExpenseCard.get())) return MasterFail(Card(card) + S(u"不存在"));
  ShowMasterInfo();
  if (Text(cdsExpenseCard.get(), "F_STATE") == u"禁用")
    return MasterFail(Card(card) + S(u"处于禁用状态,请先对主卡进行充值激活"));
  if (TMasterSlaveRelationRuleClient().IsExistSlaveCardID(card))
    return MasterFail(Card(card) + S(u"已经是其他卡的从卡,不允许作为主卡"));
  cdsMasterSlaveRelation->SetData(TMasterSlaveRelationRuleClient().GetByMasterCardID(card));
  Focus = TFocus::Slave;
  return true;
}

bool TMasterSlaveEditor::edtSlaveExit() {
  if (edtSlave.trimmed().isEmpty()) return false;
  const QString card = CardOfInternalNumber(edtSlave);
  if (card.isEmpty()) return SlaveFail(QString());
  edtSlave = card;
  cdsSlaveExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(card));
  if (!Row(cdsSlaveExpenseCard.get())) return SlaveFail(Card(card) + S(u"不存在"));
  if (card == Text(cdsExpenseCard.get(), "F_CARDID")) return SlaveFail(S(u"从卡和主卡卡号不能重复!"));
  if (cdsSlaveAdd->Active() && cdsSlaveAdd->Locate(QStringLiteral("F_SlaveCARDID"), Variant(card)))
    return SlaveFail(Card(card) + S(u"已经存在,不能重复新增!"));
  if (TMasterSlaveRelationRuleClient().IsExistSlaveCardID(card))
    return SlaveFail(Card(card) + S(u"已经是[") + GetMasterIDBySlaveID(card) + S(u"]的从卡,不允许重复绑定"));
  if (!ConvertOpenOrders(card)) return SlaveFail(QString());
  const Currency balance = Money(cdsSlaveExpenseCard.get(), "F_CANCOSTMONEY");
  if (balance > Currency()) {
    const QString head = Card(card) + S(u"  可用金额[") + balance.toString() + S(u"],") + u'\r';
    if (Text(cdsExpenseCard.get(), "F_TYPE") == u"会员") return SlaveFail(head + S(u"不允许绑定到会员卡"));
    if (!AppAsk(head + S(u"绑定主卡将自动将卡内的可用金额转入到主卡中,确认继续绑定？"), true))
      return SlaveFail(QString());
    AppendUnchanged(*cdsExpenseCardChange, *cdsSlaveExpenseCard);
  }
  AppendUnchanged(*cdsExpenseCardSlave, *cdsSlaveExpenseCard);
  TClientDataSet* add = cdsSlaveAdd.get();
  add->Append();
  Put(add, "F_ID", Variant(QStringLiteral("-10000")));
  Put(add, "F_MasterCARDID", Variant(edtMasterCardID));
  Put(add, "F_SlaveCARDID", Variant(card));
  Put(add, "F_SHOPID", Variant(CurrentShopID));
  PutMoney(add, "F_LimitMoney", Currency(999999));
  Put(add, "F_LimitDateTime", Variant(TDateTime(TDateTime::Date().value() + 1.5)));
  Put(add, "F_UserID", Variant(LoginUserName));
  Put(add, "F_DATETIME", Variant(TDateTime::Now()));
  add->Post();
  edtSlave.clear();
  Focus = TFocus::Slave;
  return true;
}

void TMasterSlaveEditor::RemoveCollected() {
  if (!Row(cdsSlaveAdd.get())) return;
  const Variant card(Text(cdsSlaveAdd.get(), "F_SlaveCARDID"));
  for (TClientDataSet* ds : {cdsExpenseCardChange.get(), cdsExpenseCardSlave.get()})
    if (ds->Active() && ds->Locate(QStringLiteral("F_CARDID"), card)) ds->Delete();
  cdsSlaveAdd->Delete();
}

void TMasterSlaveEditor::btnClearAllClick() { ResetWork(); }

// The slaves' card rows (unique code, state, moved balances), the master's
// row with the balances moved in, and one balance-move row per moved slave.
void TMasterSlaveEditor::BuildCardPackets(const QString& aUniqueCode, QString& aMoveText) {
  TClientDataSet* moves = cdsExpenseCardMoneyChange.get();
  TClientDataSet* slaves = cdsExpenseCardSlave.get();
  TClientDataSet* changed = cdsExpenseCardChange.get();
  MoneyChangeFields(*moves);
  const QString master = Text(cdsExpenseCard.get(), "F_CARDID");
  const Currency masterBalance = Money(cdsExpenseCard.get(), "F_CANCOSTMONEY");
  Currency total;
  aMoveText.clear();
  // The master's row joins before any edit (a copy keeps no change log).
  const bool moving = changed->RecordCount() > 0;
  if (moving) AppendUnchanged(*slaves, *cdsExpenseCard);
  for (slaves->First(); !slaves->Eof(); slaves->Next()) {
    const QString card = Text(slaves, "F_CARDID");
    if (moving && card == master) continue;
    Edit(slaves);
    if (moving && changed->Locate(QStringLiteral("F_CARDID"), Variant(card))) {
      const Currency balance = Money(changed, "F_CANCOSTMONEY");
      moves->Append();
      Put(moves, "F_ID", Variant(GetNewStringIDByShop(172)));
      Put(moves, "F_OutCardID", Variant(card));
      Put(moves, "F_InCardID", Variant(master));
      PutMoney(moves, "F_Money", balance);
      PutMoney(moves, "F_OutCanCostMoney", balance);
      PutMoney(moves, "F_InCanCostMoney", masterBalance + total);
      Put(moves, "F_DateTime", Variant(TDateTime::Now()));
      Put(moves, "F_UserID", Variant(LoginUserName));
      Put(moves, "F_SHOPID", Variant(CurrentShopID));
      Put(moves, "F_REMARK", Variant(MovedRemark));
      moves->Post();
      aMoveText += S(u"[从卡") + card + S(u"自动转出余额:") + balance.toString() + u']';
      PutMoney(slaves, "F_MONEYOUT", Money(slaves, "F_MONEYOUT") + balance);
      PutMoney(slaves, "F_CANCOSTMONEY", Currency());
      total += balance;
    }
    Put(slaves, "F_UniqueCode", Variant(aUniqueCode));
    Put(slaves, "F_State", Variant(S(u"可用")));
    slaves->Post();
  }
  if (moving && slaves->Locate(QStringLiteral("F_CARDID"), Variant(master))) {
    Edit(slaves);
    PutMoney(slaves, "F_CANCOSTMONEY", masterBalance + total);
    PutMoney(slaves, "F_MONEYIN", Money(slaves, "F_MoneyIn") + total);
    slaves->Post();
    aMoveText += S(u"[主卡") + master + S(u"自动转入余额:") + total.toString() + u']';
  }
}

bool TMasterSlaveEditor::btnSaveClick() {
  pnlAWokeShown = false;
  if (edtMasterCardID.trimmed().isEmpty()) return MasterFail(S(u"主卡不能为空!"));
  if (!Row(cdsSlaveAdd.get())) return false;
  const QString master = Text(cdsExpenseCard.get(), "F_CARDID");
  const QString unique = GetExpenseCardUniqueCode(master);
  QString log = S(u"主从卡绑定: 主卡[") + master + u']';
  TClientDataSet* add = cdsSlaveAdd.get();
  for (add->First(); !add->Eof(); add->Next()) {
    if (unique.isEmpty()) {
      AppInfo(S(u"出现异常,主卡唯一码不能为空!"));
      return false;
    }
    Edit(add);
    Put(add, "F_ID", Variant(GetNewStringIDByShop(171)));
    Put(add, "F_MasterCARDID", Variant(master));
    add->Post();
    log += S(u"[从卡:") + Text(add, "F_SlaveCARDID") + S(u" 限制金额:") + Text(add, "F_LimitMoney") + S(u" 限制时间:") +
           LimitTimeText(add) + u']';
  }
  Variant cards = Variant::Null(), moves = Variant::Null();
  if (add->ChangeCount() > 0) {
    QString moveText;
    BuildCardPackets(unique, moveText);
    cards = DeltaOrNull(*cdsExpenseCardSlave);
    moves = DeltaOrNull(*cdsExpenseCardMoneyChange);
    if (!cards.isNull() && !moves.isNull()) log += moveText;
  }
  int errors = -1;
  QString message;
  TMasterSlaveRelationRuleClient().Save(DeltaOrNull(*add), cards, moves, errors, message);
  if (errors != 0) {
    AppError(S(u"有错误产生，请检查！") + message);
    cdsExpenseCardSlave->CancelUpdates();
    return false;
  }
  QStringList problems;
  SaveExpenseCardLog(master, unique, log, problems);
  LastLog = log;
  pnlAWokeShown = true;
  ResetWork();
  edtMasterCardID.clear();
  edtSlave.clear();
  cdsMasterSlaveRelation->SetData(TMasterSlaveRelationRuleClient().GetByMasterCardID(master));
  // The master's information beside its bindings, with the balances moved in.
  cdsExpenseCard->SetData(TExpenseCardRuleClient().GetByCardID(master));
  ShowMasterInfo();
  Focus = TFocus::Master;
  return true;
}

// ---- list -------------------------------------------------------------------

TMasterSlaveList::TMasterSlaveList()
    : cdsMasterSlaveRelation(std::make_unique<TClientDataSet>(QStringLiteral("cdsMasterSlaveRelation"))),
      cdsDeleteMasterSlaveRelation(std::make_unique<TClientDataSet>(QStringLiteral("cdsDeleteMasterSlaveRelation"))) {}

TMasterSlaveList::~TMasterSlaveList() = default;

void TMasterSlaveList::Reload() {
  cdsMasterSlaveRelation->SetFiltered(false);
  cdsMasterSlaveRelation->SetData(TMasterSlaveRelationRuleClient().GetAll(CurrentShopID));
}

void TMasterSlaveList::FormShow() { Reload(); }

void TMasterSlaveList::btnReflashClick() {
  edtSearch.clear();
  Reload();
}

void TMasterSlaveList::Search() {
  if (!edtSearch.trimmed().isEmpty()) edtSearch = CardOfInternalNumber(edtSearch);
  ApplyFilter();
}

void TMasterSlaveList::ApplyFilter() {
  const QString card = edtSearch.trimmed();
  if (card.isEmpty()) {
    cdsMasterSlaveRelation->SetFiltered(false);
    return;
  }
  cdsMasterSlaveRelation->SetFilter(
      QStringLiteral("F_MasterCARDID = %1 or F_SlaveCARDID = %1").arg(Quoted(card)));
  cdsMasterSlaveRelation->SetFiltered(true);
}

QString TMasterSlaveList::CurrentMaster() const { return Text(cdsMasterSlaveRelation.get(), "F_MasterCARDID"); }

bool TMasterSlaveList::HandTagRefuses(const QString& aSlave) {
  TClientDataSet tags;
  tags.SetData(THandBrandRuleClient().GetBandByBindExpenseCardID(aSlave));
  if (!Row(&tags)) return false;
  AppInfo(Card(aSlave) + S(u"未解绑[") + Text(&tags, "F_SHOWID") + S(u"]手牌,") + u'\r' +
          S(u"不允许解绑主从关系,请先解绑手牌!"));
  return true;
}

// After the server's unbinding: the log, and the list reloaded with the
// search kept; a refusal is reported.
bool TMasterSlaveList::Unbound(bool aDone, const QString& aFailure, const QString& aMaster, const QString& aUniqueCode,
                               const QString& aLog) {
  if (!aDone) {
    AppInfo(aFailure);
    return false;
  }
  QStringList problems;
  SaveExpenseCardLog(aMaster, aUniqueCode, aLog, problems);
  LastLog = aLog;
  Reload();
  ApplyFilter();
  return true;
}

bool TMasterSlaveList::mmiSlaveClick() {
  if (!Row(cdsMasterSlaveRelation.get())) return false;
  const QString slave = Text(cdsMasterSlaveRelation.get(), "F_SlaveCARDID");
  const QString master = CurrentMaster();
  if (!AppAsk(S(u"确认解绑从卡[") + slave + S(u"]吗？"), true)) return false;
  if (HandTagRefuses(slave) || !ConvertOpenOrders(slave)) return false;
  const QString unique = GetExpenseCardUniqueCode(master);
  const QString log = S(u"从卡解绑: 主卡[") + master + u']' +
                      UnbindPart(slave, unique, Text(cdsMasterSlaveRelation.get(), "F_LimitMoney"),
                                 LimitTimeText(cdsMasterSlaveRelation.get()));
  return Unbound(TMasterSlaveRelationRuleClient().DeleteBySlaveID(slave), S(u"从卡解绑失败!"), master, unique, log);
}

bool TMasterSlaveList::mmiMasterClick() {
  if (!Row(cdsMasterSlaveRelation.get())) return false;
  const QString master = CurrentMaster();
  if (!AppAsk(S(u"主卡[") + master + S(u"]解绑,") + u'\r' + S(u"将会解绑主卡下所有的从卡,确认继续解绑吗？"), true))
    return false;
  if (!ConvertOpenOrders(master)) return false;
  TClientDataSet* bound = cdsDeleteMasterSlaveRelation.get();
  bound->SetData(TMasterSlaveRelationRuleClient().GetByMasterCardID(master));
  QString log, unique;
  if (Row(bound)) {
    unique = GetExpenseCardUniqueCode(master);
    log = S(u"主卡解绑: 主卡[") + master + u']';
    for (bound->First(); !bound->Eof(); bound->Next()) {
      const QString slave = Text(bound, "F_SlaveCARDID");
      if (HandTagRefuses(slave) || !ConvertOpenOrders(slave)) return false;
      log += UnbindPart(slave, unique, Text(bound, "F_LimitMoney"), LimitTimeText(bound));
    }
  }
  return Unbound(TMasterSlaveRelationRuleClient().DeleteByMasterCardID(master), S(u"主卡解绑失败!"), master, unique, log);
}
