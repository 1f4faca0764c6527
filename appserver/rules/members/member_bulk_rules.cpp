// Members made in bulk: the batch of numbered members with their first
// recharge in one save-all packet, and the spreadsheet import, one member
// (with its consumption card, hand tag and balance-log row) per call, its
// values checked here and inserted bound.
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <map>
#include <tuple>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/operator_sessions.h"
#include "appserver/packet_service.h"
#include "appserver/rules/members/card_type_values.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "appserver/stored_value_guard.h"
#include "platform/currency.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/members/batch_member_supplement_rule.h"
#include "srv/members/client_rule.h"

namespace {

const TDeltaTables BatchMemberDeltaTables({u"TBatchMemberSupplementRule.SaveByAllDelta"},
                                          {u"T_MONEYLOG", u"T_SUPPLEMENT", u"T_CLIENT", u"T_SUPPLEMENTBYTIME",
                                           u"T_MEMBERBYTIME", u"T_SUPPLEMENTPAYMENT"});
const TDeltaTables ClientImportDeltaTables({u"TClientRule.ImportClient"}, {u"T_MONEYLOG"});

Variant BulkEmptyOf(TPacketService aPackets, const QString& aTable) {
  return aPackets.Query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(aTable), {}, {aTable});
}

QString BulkRowText(const TDataPacket& aPacket, const TPacketRow& aRow, const char* aField) {
  const int i = aPacket.FieldIndex(QLatin1String(aField));
  if (i < 0 || size_t(i) >= aRow.Values.size() || aRow.Values[size_t(i)].isEmptyOrNull()) return QString();
  return aRow.Values[size_t(i)].toString();
}

// The card numbers of the packet's new members that members hold already.
QStringList BulkHeldMemberIDs(TDatabase& aDb, const TDataPacket& aClients) {
  QStringList held;
  for (const TPacketRow& row : aClients.Rows) {
    if (row.State != TPacketRowState::Inserted) continue;
    const QString id = BulkRowText(aClients, row, "F_ID");
    if (!aDb.Scalar(QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE F_ID = ?"), {id}).isNull()) held << id;
  }
  return held;
}

// The columns of an imported row as the workstation sends them: all text,
// named in refusals by their headings.
struct TBulkImportColumn {
  const char* field;
  const char16_t* heading;
  int size;  // characters; 0: a number or date checked apart
};
const TBulkImportColumn BulkImportColumns[] = {
    {"F_ID", u"卡号", 20},          {"F_NAME", u"姓名", 20},       {"F_SEX", u"性别", 10},
    {"F_TELEPHONE", u"电话", 30},   {"F_MOVETEL", u"手机", 50},    {"F_CANCOSTMONEY", u"余额", 0},
    {"F_BORNDATE", u"生日", 0},     {"F_SHOPID", u"店号", 10},     {"F_SERVEREBATE", u"服务折扣", 0},
    {"F_CARDTYPEID", u"卡类型编号", 10}, {"F_INTERNALCARDID", u"卡内码", 20}, {"F_REMARK", u"备注", 250},
    {"F_INTEGRAL", u"积分", 0},     {"F_PASSWORD", u"密码", 100}};

// Numbering kinds of the imported rows.
constexpr int BulkMemberKind = 33, BulkMoneyLogKind = 130, BulkExpenseCardKind = 166, BulkExpenseCardCodeKind = 169,
              BulkHandBrandKind = 117;

[[noreturn]] void BulkRefuse(const QString& aText) { throw ESaveRefusal(1, aText); }

QVariant BulkNullIfEmpty(const QString& aText) { return aText.isEmpty() ? QVariant() : QVariant(aText); }

// A number cell: empty gives aEmpty, text that is no number refuses the row.
Variant BulkNumberOf(const QString& aText, Currency aEmpty, const QString& aName) {
  const QString t = aText.trimmed();
  if (t.isEmpty()) return Variant(aEmpty);
  Currency c;
  if (!Currency::tryParse(t, &c)) BulkRefuse(QStringLiteral(u"%1[%2]不是合法的数字!").arg(aName, aText));
  return Variant(c);
}

// The right of the batch window's discount and amount fields; without it
// they hold the card type's values. The amounts and the timed items' prices
// and numbers change only where the card type lets them change
// (F_CANCHANGEMONEY), the amounts with the right besides. The credit limit
// field is the card type's without its own right.
constexpr int BatchValuesRight = 73;
constexpr int BatchCreditRight = 159;
const char* const BatchRebates[] = {"F_GOODSREBATE",  "F_SERVEREBATE",  "F_GOODSREBATE1",
                                    "F_SERVEREBATE1", "F_SERVEREBATE2", "F_SERVEREBATE3"};

double BulkRowNumber(const TDataPacket& aPacket, const TPacketRow& aRow, const char* aField) {
  const int i = aPacket.FieldIndex(QLatin1String(aField));
  if (i < 0 || size_t(i) >= aRow.Values.size() || aRow.Values[size_t(i)].isEmptyOrNull()) return 0;
  return aRow.Values[size_t(i)].toDouble();
}

bool SameNumber(double a, double b) { return qAbs(a - b) < 0.00005; }

// The recharges whose amounts are not the card type's: a card return and a
// checkout's top-up.
const QStringList RechargeKindsUnchecked{QStringLiteral(u"退卡返现"), QStringLiteral(u"反充值"), QStringLiteral(u"补充")};

// A card type's values as the batch window takes them.
struct TBatchCardType {
  double price = 0, spendable = 0, credit = 0;
  bool canChange = false;
  std::map<QString, double> rebates;  // a null discount reads 100
  std::vector<std::tuple<QString, double, double>> timedItems;  // goods, price, number
};

TBatchCardType ReadBatchCardType(TPacketService aPackets, const QString& aID) {
  TBatchCardType t;
  for (const char* f : BatchRebates) t.rebates[QLatin1String(f)] = 100;
  if (aID.isEmpty()) return t;
  QString columns = QStringLiteral("F_PRICE, F_CANCOSTMONEY, F_CANCHANGEMONEY, F_CREDITMONEY");
  for (const char* f : BatchRebates) columns += QStringLiteral(", ") + QLatin1String(f);
  QSqlQuery q = aPackets.Rows(QStringLiteral("SELECT %1 FROM T_CARDTYPE WHERE F_ID = ?").arg(columns), {Variant(aID)});
  if (q.next()) {
    t.price = q.value(0).toDouble();
    t.spendable = q.value(1).toDouble();
    t.canChange = q.value(2).toInt() == 1;
    t.credit = q.value(3).toDouble();
    int at = 4;
    for (const char* f : BatchRebates) {
      if (!q.value(at).isNull()) t.rebates[QLatin1String(f)] = q.value(at).toDouble();
      ++at;
    }
  }
  QSqlQuery items = aPackets.Rows(
      QStringLiteral("SELECT F_GOODSID, F_PRICE, F_AMOUNT FROM T_CARDTYPEBYTIME WHERE F_CARDTYPEID = ?"), {Variant(aID)});
  while (items.next())
    t.timedItems.emplace_back(items.value(0).toString().trimmed(), items.value(1).toDouble(), items.value(2).toDouble());
  return t;
}

}  // namespace

void RefuseChangedCardTypeValues(TPacketService aPackets, const std::vector<std::pair<QString, TDataPacket>>& aRows,
                                 const TCardTypeValueRights& aRights) {
  std::map<QString, TBatchCardType> types;
  auto type = [&](const QString& aID) -> const TBatchCardType& {
    auto it = types.find(aID);
    if (it == types.end()) it = types.emplace(aID, ReadBatchCardType(aPackets, aID)).first;
    return it->second;
  };
  auto of = [&](const char* aTable) -> const TDataPacket* {
    for (const auto& [table, delta] : aRows)
      if (table.compare(QLatin1String(aTable), Qt::CaseInsensitive) == 0) return &delta;
    return nullptr;
  };
  const QString refused = QStringLiteral(u"会员[%1]的%2与卡类型不符,您没有修改的权限!");
  // The card type of each new member and of each recharge.
  std::map<QString, QString> memberType, rechargeType, rechargeMember;
  std::map<QString, std::pair<double, double>> paid;  // member: paid and spendable
  if (const TDataPacket* recharges = of("T_SUPPLEMENT"))
    for (const TPacketRow& row : recharges->Rows) {
      if (row.State != TPacketRowState::Inserted) continue;
      const QString card = BulkRowText(*recharges, row, "F_CARDTYPEID").trimmed();
      if (!aRights.members && (card.isEmpty() || !BulkRowText(*recharges, row, "F_UNSUPPLEMENTID").isEmpty() ||
                               RechargeKindsUnchecked.contains(BulkRowText(*recharges, row, "F_SUPPLEMENTTYPE").trimmed())))
        continue;
      rechargeType[BulkRowText(*recharges, row, "F_ID")] = card;
      rechargeMember[BulkRowText(*recharges, row, "F_ID")] = BulkRowText(*recharges, row, "F_CLIENTID");
      paid[BulkRowText(*recharges, row, "F_CLIENTID")] = {BulkRowNumber(*recharges, row, "F_MONEY"),
                                                          BulkRowNumber(*recharges, row, "F_CANCOSTMONEY")};
      const TBatchCardType& t = type(card);
      if (aRights.anyAmounts || (aRights.amounts && t.canChange)) continue;
      if (!SameNumber(BulkRowNumber(*recharges, row, "F_MONEY"), t.price) ||
          !SameNumber(BulkRowNumber(*recharges, row, "F_CANCOSTMONEY") + BulkRowNumber(*recharges, row, "F_PRESENTMONEY"),
                      t.spendable))
        BulkRefuse(refused.arg(BulkRowText(*recharges, row, "F_CLIENTID"), QStringLiteral(u"充值金额")));
    }
  // A new member's discounts; its actual discount is the paid amount's share
  // of the spendable one.
  if (const TDataPacket* members = aRights.members ? of("T_CLIENT") : nullptr)
    for (const TPacketRow& row : members->Rows) {
      if (row.State != TPacketRowState::Inserted) continue;
      const QString id = BulkRowText(*members, row, "F_ID"), card = BulkRowText(*members, row, "F_CARDTYPEID").trimmed();
      memberType[id] = card;
      if (!aRights.credit && !SameNumber(BulkRowNumber(*members, row, "F_CANDEBTMONEY"), type(card).credit))
        BulkRefuse(refused.arg(id, QStringLiteral(u"信用额度")));
      const auto recharge = paid.find(id);
      if (recharge != paid.end() || !aRights.rebates) {
        const auto [money, spendable] = recharge == paid.end() ? std::pair{0.0, 0.0} : recharge->second;
        const double actual = SameNumber(spendable, 0) ? 100 : qRound64(money * 100 / spendable * 10000) / 10000.0;
        if (qAbs(BulkRowNumber(*members, row, "F_REBATE") - actual) > 0.00015)
          BulkRefuse(refused.arg(id, QStringLiteral(u"折扣")));
      }
      if (aRights.rebates) continue;
      for (const char* f : BatchRebates)
        if (!SameNumber(BulkRowNumber(*members, row, f), type(card).rebates.at(QLatin1String(f))))
          BulkRefuse(refused.arg(id, QStringLiteral(u"折扣")));
    }
  // A timed item is one of its card type's, at its price and number.
  const std::pair<const char*, const char*> timed[] = {{"T_SUPPLEMENTBYTIME", "F_SUPPLEMENTID"},
                                                       {"T_MEMBERBYTIME", "F_MEMBERID"}};
  for (const auto& [table, owner] : timed) {
    const TDataPacket* items = of(table);
    const bool recharge = QLatin1String(table) == QLatin1String("T_SUPPLEMENTBYTIME");
    if (!items || (!recharge && !aRights.members)) continue;
    for (const TPacketRow& row : items->Rows) {
      if (row.State != TPacketRowState::Inserted) continue;
      const QString key = BulkRowText(*items, row, owner);
      const std::map<QString, QString>& owners = recharge ? rechargeType : memberType;
      const auto found = owners.find(key);
      if (found == owners.end() && !aRights.members) continue;  // a recharge not checked
      const TBatchCardType& t = type(found == owners.end() ? QString() : found->second);
      if (aRights.timedItems && t.canChange) continue;
      const QString goods = BulkRowText(*items, row, "F_GOODSID").trimmed();
      const double price = BulkRowNumber(*items, row, "F_PRICE"), number = BulkRowNumber(*items, row, "F_AMOUNT");
      const bool listed = std::any_of(t.timedItems.begin(), t.timedItems.end(), [&](const auto& item) {
        return std::get<0>(item) == goods && SameNumber(std::get<1>(item), price) && SameNumber(std::get<2>(item), number);
      });
      if (!listed) BulkRefuse(refused.arg(recharge ? rechargeMember[key] : key, QStringLiteral(u"按次项目")));
    }
  }
}

// ---- TBatchMemberSupplementRule -----------------------------------------

Variant srv::TBatchMemberSupplementRule::GetClient() { return BulkEmptyOf(Packets(), QStringLiteral("T_CLIENT")); }
Variant srv::TBatchMemberSupplementRule::GetMemberByTime() { return BulkEmptyOf(Packets(), QStringLiteral("T_MEMBERBYTIME")); }
Variant srv::TBatchMemberSupplementRule::GetSupplement() { return BulkEmptyOf(Packets(), QStringLiteral("T_SUPPLEMENT")); }
Variant srv::TBatchMemberSupplementRule::GetSupplementByTime() {
  return BulkEmptyOf(Packets(), QStringLiteral("T_SUPPLEMENTBYTIME"));
}

// The whole batch in one transaction; a card number a member holds refuses
// all of it, naming the numbers. The new members get their check values.
void srv::TBatchMemberSupplementRule::SaveByAllDelta(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aAllData.isEmptyOrNull()) return;
  std::vector<std::pair<QString, TDataPacket>> rows;
  TSaveSteps steps;
  steps.before = [&] {
    const TDataPacket all = TDataPacket::Parse(aAllData.toBytes());
    BatchMemberDeltaTables.CheckSaveAll(all);
    for (const TSaveAllRow& row : SaveAllRows(all))
      if (!row.delta.isEmptyOrNull()) rows.emplace_back(row.table, row.Parse());
  };
  steps.statements = [&] {
    const QString rights = SessionRights();
    TCardTypeValueRights may;
    may.amounts = may.rebates = TOperatorSessions::HasRight(rights, BatchValuesRight);
    may.credit = TOperatorSessions::HasRight(rights, BatchCreditRight);
    RefuseChangedCardTypeValues(Packets(), rows, may);
    for (const auto& [table, delta] : rows)
      if (table.compare(QStringLiteral("T_CLIENT"), Qt::CaseInsensitive) == 0) {
        const QStringList held = BulkHeldMemberIDs(Db(), delta);
        if (!held.isEmpty()) BulkRefuse(QStringLiteral(u"会员卡号[%1]已经存在,没有保存任何会员!").arg(held.join(u',')));
      }
    for (const auto& [table, delta] : rows)
      if (!delta.Rows.empty()) Packets().ApplyDelta(table, delta);
    for (const auto& [table, delta] : rows)
      if (table.compare(QStringLiteral("T_CLIENT"), Qt::CaseInsensitive) == 0)
        for (const TPacketRow& row : delta.Rows)
          if (row.State == TPacketRowState::Inserted) StoredValueGuard::WriteCheckValue(Db(), BulkRowText(delta, row, "F_ID"));
  };
  const TApplyResult r = RunSave(Db(), steps);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

// ---- TClientRule: the spreadsheet import ----------------------------------

// One imported member: aRow one row of the fourteen sheet columns as text
// (the password enciphered), aMoneyLogDelta its balance-log row; with
// aWithCard the member's consumption card and hidden hand tag of shop
// aShopID go with it. The keys are numbered here, the balance-log row must
// go from 0 to the balance, and the check value is written here. All or
// nothing: -1 and the reason when refused, else 1.
int srv::TClientRule::ImportClient(const Variant& aRow, const Variant& aMoneyLogDelta, const QString& aShopID,
                                   bool aWithCard, QString& oMessage) {
  oMessage.clear();
  const QString shop = NotNullText(aShopID);
  int autoID = 0;
  QString logID, card, unique, tag;
  TSaveSteps steps;
  steps.statements = [&] {
    // Numbered in the row's own transaction: one commit a row, and a refused
    // row uses no number.
    autoID = AutoID::ReserveBlockInTransaction(Db(), BulkMemberKind, QString(), 1);
    logID = AutoID::KeyText(AutoID::ReserveBlockInTransaction(Db(), BulkMoneyLogKind, shop, 1), shop);
    if (aWithCard) {
      card = AutoID::KeyText(AutoID::ReserveBlockInTransaction(Db(), BulkExpenseCardKind, shop, 1), shop);
      unique = AutoID::KeyText(AutoID::ReserveBlockInTransaction(Db(), BulkExpenseCardCodeKind, shop, 1), shop);
      tag = AutoID::KeyText(AutoID::ReserveBlockInTransaction(Db(), BulkHandBrandKind, shop, 1), shop);
    }
    if (aRow.isEmptyOrNull()) BulkRefuse(QStringLiteral(u"没有会员数据!"));
    const TDataPacket packet = TDataPacket::Parse(aRow.toBytes());
    if (packet.Rows.size() != 1) BulkRefuse(QStringLiteral(u"每次只能导入一个会员!"));
    const TPacketRow& row = packet.Rows.front();
    QStringList v;
    for (const TBulkImportColumn& c : BulkImportColumns) {
      const QString t = BulkRowText(packet, row, c.field);
      if (c.size > 0 && t.size() > c.size)
        BulkRefuse(QStringLiteral(u"%1超过%2个字符!").arg(QString::fromUtf16(c.heading)).arg(c.size));
      v << t;
    }
    const QString id = v[0];
    if (id.trimmed().isEmpty()) BulkRefuse(QStringLiteral(u"卡号不能为空!"));
    // A member's name is required, as in the member record.
    if (v[1].trimmed().isEmpty()) BulkRefuse(QStringLiteral(u"姓名不能为空!"));
    // The hand tag shows the card number in its ten characters.
    if (aWithCard && id.size() > 10) BulkRefuse(QStringLiteral(u"卡号[%1]超过10个字符!").arg(id));
    const Variant balance = BulkNumberOf(v[5], Currency(0), QStringLiteral(u"余额"));
    const Variant rebate = BulkNumberOf(v[8], Currency(100), QStringLiteral(u"服务折扣"));
    const Variant points = BulkNumberOf(v[12], Currency(0), QStringLiteral(u"积分"));
    TDateTime born;
    const bool hasBorn = !v[6].trimmed().isEmpty() && TDateTime::TryStrToDateTime(v[6], &born);
    // Every statement of a row is kept prepared: an import runs them once a
    // row, and the member insert's triggers take long to prepare.
    const auto held = [&](const QString& sql) {
      const std::shared_ptr<QSqlQuery> q = Db().ExecKept(sql, {id});
      const bool found = q->next();
      q->finish();
      return found;
    };
    if (held(QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE F_ID = ?")))
      BulkRefuse(QStringLiteral(u"会员卡号[%1]已经存在!").arg(id));
    if (aWithCard && held(QStringLiteral("SELECT F_ID FROM T_ExpenseCard WHERE F_CARDID = ?")))
      BulkRefuse(QStringLiteral(u"已经存在同样卡号的消费卡!"));
    // The opening balance needs its one balance-log row, from 0 to it.
    TDataPacket log;
    if (!aMoneyLogDelta.isEmptyOrNull()) log = TDataPacket::Parse(aMoneyLogDelta.toBytes());
    const int key = log.FieldIndex(QStringLiteral("F_ID"));
    if (log.Rows.size() > 1 || (key < 0 && !log.Rows.empty()) || (log.Rows.empty() && !balance.toCurrency(true).isZero()))
      BulkRefuse(QString::fromUtf16(StoredValueGuard::BalanceLogRefusedText).arg(id));
    for (TPacketRow& r : log.Rows) {
      Currency old, now;
      if (r.State != TPacketRowState::Inserted || BulkRowText(log, r, "F_MEMBERID") != id ||
          !Currency::tryParse(BulkRowText(log, r, "F_OLDMONEY"), &old) || !old.isZero() ||
          !Currency::tryParse(BulkRowText(log, r, "F_CURMONEY"), &now) || now != balance.toCurrency(true))
        BulkRefuse(QString::fromUtf16(StoredValueGuard::BalanceLogRefusedText).arg(id));
      r.Values[size_t(key)] = Variant(logID);
    }
    Db().ExecKept(QStringLiteral("INSERT INTO T_CLIENT (F_AUTOID, F_ID, F_NAME, F_SEX, F_TELEPHONE, F_MOVETEL, F_SHOPID, "
                                 "F_CANCOSTMONEY, F_SERVEREBATE, F_CARDTYPEID, F_REMARK, F_STATE, F_REBATE, F_BORNDATE, "
                                 "F_PASSWORD, F_INTEGRAL, F_INTERNALCARDID) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {autoID, id, v[1], v[2], v[3], v[4], BulkNullIfEmpty(v[7]), Db().ToDb(balance, TColumnKind::Money),
                   Db().ToDb(rebate, TColumnKind::Money), BulkNullIfEmpty(v[9]), BulkNullIfEmpty(v[11]), QStringLiteral(u"正常"),
                   100, hasBorn ? Db().ToDb(Variant(born), TColumnKind::DateTime) : QVariant(), v[13],
                   Db().ToDb(points, TColumnKind::Money), BulkNullIfEmpty(v[10])})->finish();
    if (aWithCard) {
      Db().ExecKept(QStringLiteral("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_INTERNALCARDID, F_MOVETEL, F_NAME, F_TYPE, "
                                   "F_CANCOSTMONEY, F_CURRENTUSEDMONEY, F_SUPPLEMENTTOTALMONEY, F_STATE, F_SHOPID, "
                                   "F_IsAvaliable, F_Version, F_UniqueCode, F_MoneyIn, F_MoneyOut) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, 1, 0, ?, 0, 0)"),
                    {card, id, BulkNullIfEmpty(v[10]), v[4], v[1], QStringLiteral(u"会员"), QStringLiteral(u"可用"), shop,
                     unique})->finish();
      Db().ExecKept(QStringLiteral("INSERT INTO T_HANDBRAND (F_ID, F_STATE, F_SHOPID, F_CARDID, F_SHOWID, F_TYPE, F_ISHIDE) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 1)"),
                    {tag, QStringLiteral(u"空闲"), shop, BulkNullIfEmpty(v[10]), id, QStringLiteral(u"随意")})->finish();
    }
    if (!log.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_MONEYLOG"), log);
    StoredValueGuard::WriteCheckValue(Db(), id);
  };
  int errors = 0;
  SaveInTransaction(steps, errors, oMessage);
  return errors != 0 ? -1 : 1;
}
