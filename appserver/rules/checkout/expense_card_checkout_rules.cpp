// The consumption-card side of a checkout: the package vouchers a card or
// hand tag holds, applied to the bill's lines; the check of the cards that
// pay a bill, answered as card rows with their new balances in a change
// log; and the master card of a card. Nothing is written here: the caller
// sends the changes back with the checkout's save, where the original
// values are compared, so a card or voucher changed meanwhile is refused.
#include <QSqlQuery>
#include <algorithm>
#include <map>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/stored_value_guard.h"
#include "platform/data_packet.h"
#include "srv/members/expense_card_rule.h"

namespace {

const QString MemberCardType = QStringLiteral(u"会员");

// A sub card's limit that means "no limit".
const Currency NoLimit = Currency(999999);

int NeedField(const TDataPacket& p, const char* name, const QString& what) {
  const int i = p.FieldIndex(QString::fromLatin1(name));
  if (i < 0) throw EApplyError(QStringLiteral(u"%1缺少字段 %2").arg(what, QString::fromLatin1(name)));
  return i;
}

// Sets a value of a packet row, turning an unmodified row into a modified
// one with its values before the change.
void SetValue(TPacketRow& row, int field, const Variant& value) {
  if (row.State == TPacketRowState::Unmodified) {
    row.Original = row.Values;
    row.State = TPacketRowState::Modified;
  }
  row.Values[size_t(field)] = value;
}

// The card of a card number, or of the master when the card is a sub card.
struct TPayingCard {
  QString master;  // the card whose balance pays
  Currency limit = NoLimit;
  bool expired = false;
};

TPayingCard PayingCard(TDatabase& db, const QString& card) {
  TPayingCard out;
  out.master = card;
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_MasterCARDID, F_LimitMoney, F_LimitDateTime FROM T_MASTERSLAVERELATION "
                                       "WHERE F_SlaveCARDID = ? ORDER BY F_ID"),
                        {card});
  if (!q.next() || q.value(0).toString().isEmpty()) return out;
  out.master = q.value(0).toString();
  if (!q.value(1).isNull()) out.limit = db.FromDb(q.value(1), TColumnKind::Money).toCurrency(true);
  if (!q.value(2).isNull()) out.expired = db.FromDb(q.value(2), TColumnKind::DateTime).toDateTime() < ServerNow();
  return out;
}

}  // namespace

QString srv::TExpenseCardCheckoutRule::GetMasterCardIdByCardId(const QString& pvCardId) {
  if (pvCardId.trimmed().isEmpty()) return QString();
  return PayingCard(Db(), pvCardId.trimmed()).master;
}

// Applies nothing of its packet.
const TDeltaTables ExpenseCardRuleCalculationPackageTicketByCashDeltaTables(
    {u"TExpenseCardRule.CalculationPackageTicketByCash"}, {});

// The bill's lines with the free package vouchers of the card (or the hand
// tag) applied: in line order, one voucher per whole unit of an item its
// type covers, each paying up to its value of what the line still owes, the
// earliest-ending first. A line that already holds a package voucher is
// left alone, so a second run changes nothing. The lines keep their change
// log; oTicketDetla holds the vouchers taken (state 1, the line, the
// reception, the amount paid).
Variant srv::TExpenseCardCheckoutRule::CalculationPackageTicketByCash(const QString& pvHandBeandId,
                                                                      const QString& pvCardId,
                                                                      const Variant& pvComputation,
                                                                      const QString& pvShopId,
                                                                      Variant& oTicketDetla) {
  oTicketDetla = Variant::Null();
  if (pvComputation.isEmptyOrNull()) return pvComputation;
  TDataPacket lines = TDataPacket::Parse(pvComputation.toBytes());
  const QString card = pvCardId.trimmed(), tag = pvHandBeandId.trimmed();
  if (card.isEmpty() && tag.isEmpty()) return pvComputation;
  const QString what = QStringLiteral(u"消费数据");
  const int fId = NeedField(lines, "F_ID", what), fGoods = NeedField(lines, "F_GOODSID", what);
  const int fAmount = NeedField(lines, "F_AMOUNT", what), fSum = NeedField(lines, "F_GATHERINGSUM", what);
  const int fTicket = NeedField(lines, "F_TICKETMONEY", what), fReceive = NeedField(lines, "F_RECEIVEID", what);

  const QVariant now = ServerNowValue(Db());
  TDataPacket vouchers = TDataPacket::Parse(Packets().QueryPacket(
      QStringLiteral("SELECT t.* FROM T_TICKET t JOIN T_PACKAGETICKETISSUING i ON i.F_ID = t.F_PackageTicketIssuingID "
                     "WHERE ((? <> '' AND i.F_ExpenseCardID = ?) OR (? <> '' AND i.F_HANDBRANDID = ?)) "
                     "AND COALESCE(i.F_STATE, '') IN ('', ?) AND t.F_STATE = 0 "
                     "AND (t.F_CONSUMEID IS NULL OR t.F_CONSUMEID = '') "
                     "AND (t.F_STARTDATE IS NULL OR t.F_STARTDATE <= ?) AND (t.F_ENDDATE IS NULL OR t.F_ENDDATE >= ?) "
                     "ORDER BY CASE WHEN t.F_ENDDATE IS NULL THEN 1 ELSE 0 END, t.F_ENDDATE, t.F_ID"),
      {Variant(card), Variant(card), Variant(tag), Variant(tag), Variant(QStringLiteral(u"正常")),
       Variant::fromQVariant(now), Variant::fromQVariant(now)},
      {QStringLiteral("T_TICKET")}));
  if (vouchers.Rows.empty()) return pvComputation;
  const int vType = NeedField(vouchers, "F_TYPE", what), vMoney = NeedField(vouchers, "F_MONEY", what);
  const int vState = NeedField(vouchers, "F_STATE", what), vConsume = NeedField(vouchers, "F_CONSUMEID", what);
  const int vReceive = NeedField(vouchers, "F_RECEIVEID", what), vShop = NeedField(vouchers, "F_CHECKOUTSHOPID", what);
  const int vTime = NeedField(vouchers, "F_CHECKOUTTIME", what);

  // Which voucher types cover which goods, and the lines already paid by one.
  std::map<std::pair<QString, QString>, bool> covers;
  auto covered = [&](const QString& type, const QString& goods) {
    const auto key = std::make_pair(type, goods);
    auto it = covers.find(key);
    if (it == covers.end())
      it = covers.emplace(key, !Db().Scalar(QStringLiteral("SELECT 1 FROM T_TICKETTYPEGOODS WHERE F_TicketTypeID = ? "
                                                            "AND F_GOODSID = ?"),
                                            {type, goods}).isNull()).first;
    return it->second;
  };
  auto paidByPackage = [&](const QString& line) {
    return !Db().Scalar(QStringLiteral("SELECT 1 FROM T_TICKET WHERE F_CONSUMEID = ? AND F_PackageTicketIssuingID IS NOT NULL "
                                       "AND F_PackageTicketIssuingID <> '' AND F_STATE = 1"),
                        {line}).isNull();
  };

  std::vector<bool> taken(vouchers.Rows.size(), false);
  const Variant when = Db().FromDb(now, TColumnKind::DateTime);
  for (TPacketRow& line : lines.Rows) {
    if (line.State == TPacketRowState::Deleted || line.Values.empty()) continue;
    const QString id = line.Values[size_t(fId)].toString(), goods = line.Values[size_t(fGoods)].toString();
    const double amount = line.Values[size_t(fAmount)].isEmptyOrNull() ? 0 : line.Values[size_t(fAmount)].toDouble();
    Currency ticketMoney = MoneyOf(line.Values[size_t(fTicket)]);
    Currency owed = MoneyOf(line.Values[size_t(fSum)]) - ticketMoney;
    int units = int(amount);
    if (units < 1 || owed <= Currency() || goods.isEmpty() || paidByPackage(id)) continue;
    for (size_t v = 0; v < vouchers.Rows.size() && units > 0 && owed > Currency(); ++v) {
      if (taken[v]) continue;
      TPacketRow& voucher = vouchers.Rows[v];
      if (!covered(voucher.Values[size_t(vType)].toString(), goods)) continue;
      const Currency pays = std::min(MoneyOf(voucher.Values[size_t(vMoney)]), owed);
      taken[v] = true;
      --units;
      owed -= pays;
      ticketMoney += pays;
      SetValue(voucher, vState, Variant(1));
      SetValue(voucher, vMoney, Variant(pays));
      SetValue(voucher, vConsume, Variant(id));
      SetValue(voucher, vReceive, line.Values[size_t(fReceive)]);
      SetValue(voucher, vShop, Variant(NotNullText(pvShopId)));
      SetValue(voucher, vTime, when);
    }
    if (ticketMoney != MoneyOf(line.Values[size_t(fTicket)])) SetValue(line, fTicket, Variant(ticketMoney));
  }

  TDataPacket delta;
  delta.Fields = vouchers.Fields;
  for (size_t v = 0; v < vouchers.Rows.size(); ++v)
    if (taken[v]) delta.Rows.push_back(vouchers.Rows[v]);
  if (delta.Rows.empty()) return pvComputation;
  oTicketDetla = Variant(delta.ToJson());
  return Variant(lines.ToJson());
}

// Applies nothing of its packet.
const TDeltaTables ExpenseCardRuleCheckAllowConsumptionByCashDeltaTables(
    {u"TExpenseCardRule.CheckAllowConsumptionByCash"}, {});

// The cards that pay a bill (rows of F_ExpenseCardID, a card number, and
// F_GATHERINGSUM): every reception must be open, every card usable, a sub
// card within its expiry and limit, and each paying card's balance must
// cover the sum of its own and its sub cards' amounts (a member's card: the
// member's stored value less what the card holds back). Answers the paying
// cards with their new balance and use in a change log (a member's card
// unchanged: its money is the member's), or an error count with one
// message line per refusal.
Variant srv::TExpenseCardCheckoutRule::CheckAllowConsumptionByCash(const QString& pvReceiveIds,
                                                                   const Variant& pvCardComputationData,
                                                                   int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  QStringList refusals;
  const QStringList receptions = UnquotedList(pvReceiveIds);
  if (!receptions.isEmpty()) {
    std::vector<Variant> params;
    const QString sql =
        QStringLiteral("SELECT F_ID, F_CHECKOUTID FROM T_RECEIVE WHERE ") + InCondition(QStringLiteral("F_ID"), receptions, params);
    const QVariantList values = BoundValues(params);
    QSqlQuery q = Db().Exec(sql, values);
    QStringList found;
    while (q.next()) {
      found << q.value(0).toString();
      if (!q.value(1).toString().isEmpty()) refusals << QStringLiteral(u"单据[%1]已结帐!").arg(q.value(0).toString());
    }
    for (const QString& r : receptions)
      if (!found.contains(r)) refusals << QStringLiteral(u"单据[%1]不存在!").arg(r);
  }

  // The amounts per paying card, in the order the cards first appear.
  std::vector<QString> payers;
  std::map<QString, Currency> owed;
  if (!pvCardComputationData.isEmptyOrNull()) {
    const TDataPacket sums = TDataPacket::Parse(pvCardComputationData.toBytes());
    const QString what = QStringLiteral(u"消费卡金额");
    const int fCard = NeedField(sums, "F_ExpenseCardID", what), fSum = NeedField(sums, "F_GATHERINGSUM", what);
    std::map<QString, Currency> byCard;
    std::vector<QString> cards;
    for (const TPacketRow& row : sums.Rows) {
      if (row.Values.empty()) continue;
      const QString card = row.Values[size_t(fCard)].toString().trimmed();
      if (card.isEmpty()) continue;
      if (!byCard.count(card)) cards.push_back(card);
      byCard[card] += MoneyOf(row.Values[size_t(fSum)]);
    }
    for (const QString& card : cards) {
      const TPayingCard paying = PayingCard(Db(), card);
      const Currency amount = byCard[card];
      if (paying.master != card) {
        if (paying.expired) refusals << QStringLiteral(u"消费卡[%1]已过使用期限!").arg(card);
        if (paying.limit != NoLimit && amount > paying.limit)
          refusals << QStringLiteral(u"消费卡[%1]超出限制金额%2!").arg(card, paying.limit.toFixed(2));
      }
      if (!owed.count(paying.master)) payers.push_back(paying.master);
      owed[paying.master] += amount;
      if (paying.master != card) {
        const QVariant state = Db().Scalar(QStringLiteral("SELECT F_STATE FROM T_ExpenseCard WHERE F_CARDID = ?"), {card});
        if (state.isNull()) refusals << QStringLiteral(u"消费卡[%1]不存在").arg(card);
        else if (state.toString() != QStringLiteral(u"可用")) refusals << QStringLiteral(u"消费卡[%1]已禁用,不能消费!").arg(card);
      }
    }
  }

  TDataPacket result;
  if (!payers.empty()) {
    std::vector<Variant> params;
    QStringList ids(payers.begin(), payers.end());
    result = TDataPacket::Parse(Packets().QueryPacket(
        QStringLiteral("SELECT * FROM T_ExpenseCard WHERE ") + InCondition(QStringLiteral("F_CARDID"), ids, params) +
            QStringLiteral(" ORDER BY F_CARDID"),
        params, {QStringLiteral("T_ExpenseCard")}));
    const QString what = QStringLiteral(u"消费卡");
    const int fCard = NeedField(result, "F_CARDID", what), fState = NeedField(result, "F_STATE", what);
    const int fBalance = NeedField(result, "F_CANCOSTMONEY", what), fUsed = NeedField(result, "F_CURRENTUSEDMONEY", what);
    const int fType = NeedField(result, "F_TYPE", what);
    std::map<QString, size_t> rowOf;
    for (size_t i = 0; i < result.Rows.size(); ++i) rowOf.emplace(result.Rows[i].Values[size_t(fCard)].toString(), i);
    for (const QString& card : payers) {
      const auto it = rowOf.find(card);
      if (it == rowOf.end()) {
        refusals << QStringLiteral(u"消费卡[%1]不存在").arg(card);
        continue;
      }
      TPacketRow& row = result.Rows[it->second];
      const bool memberCard = row.Values[size_t(fType)].toString() == MemberCardType;
      const Currency amount = owed[card];
      Currency balance = MoneyOf(row.Values[size_t(fBalance)]);
      if (memberCard) {
        // A member's card spends the member's stored value, less what the
        // card holds back (F_CURRENTUSEDMONEY); the booking takes it off.
        QSqlQuery m = Db().Exec(QStringLiteral("SELECT F_CANCOSTMONEY, F_STATE FROM T_CLIENT WHERE F_ID = ?"), {card});
        if (!m.next()) {
          refusals << QStringLiteral(u"消费卡[%1]的会员不存在!").arg(card);
          continue;
        }
        if (m.value(1).toString().trimmed() == QStringView(StoredValueGuard::StoppedCardState)) {
          refusals << QString::fromUtf16(StoredValueGuard::StoppedCardText).arg(card);
          continue;
        }
        balance = Db().FromDb(m.value(0), TColumnKind::Money).toCurrency(true) - MoneyOf(row.Values[size_t(fUsed)]);
      }
      if (row.Values[size_t(fState)].toString() != QStringLiteral(u"可用")) {
        refusals << QStringLiteral(u"消费卡[%1]已禁用,不能消费!").arg(card);
      } else if (amount > balance) {
        refusals << QStringLiteral(u"消费卡[%1]余额不足! 可用余额%2, 本次消费%3")
                        .arg(card, balance.toFixed(2), amount.toFixed(2));
      } else if (amount != Currency() && !memberCard) {
        SetValue(row, fBalance, Variant(balance - amount));
        SetValue(row, fUsed, Variant(MoneyOf(row.Values[size_t(fUsed)]) + amount));
      }
    }
  }
  if (!refusals.isEmpty()) {
    oErrorCount = int(refusals.size());
    oMessage = refusals.join(u'\n');
    return Variant::Null();
  }
  if (payers.empty()) return Variant::Null();
  return Variant(result.ToJson());
}
