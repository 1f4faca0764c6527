// Consumption cards: a new card with its hidden hand tag, the card lists and
// log, recharges and refunds with their payments (a refund dissolving the
// card's group) and transfers between two cards. Card rows travel as deltas
// with their original values, so a card changed by another workstation
// since it was read refuses the whole save.
#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/storedvalue/expense_card_moves.h"
#include "appserver/rules/storedvalue/period_bound.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/members/expense_card_money_change_rule.h"
#include "srv/members/expense_card_rule.h"
#include "srv/members/expense_supplement_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields ExpenseSupplementOperatorFields(u"T_EXPENSESUPPLEMENT", {u"F_USERID"});

namespace {

const QString CardTable = QStringLiteral("T_ExpenseCard");

// The card view: every card field, the group's master card (the card's own
// number on a master), a slave's limits and who bound it when; the last
// column, the balance of the member of the card's number, is read by
// CardView and not answered.
const QString CardViewSelect = QStringLiteral(
    "SELECT e.*, CASE WHEN s.F_MasterCARDID IS NOT NULL THEN s.F_MasterCARDID "
    "WHEN EXISTS (SELECT 1 FROM T_MASTERSLAVERELATION m WHERE m.F_MasterCARDID = e.F_CARDID) THEN e.F_CARDID "
    "ELSE NULL END AS F_MasterCARDID, s.F_LimitMoney, s.F_LimitDateTime, "
    "s.F_UserID, s.F_DATETIME, c.F_CANCOSTMONEY AS F_MemberMoney "
    "FROM T_ExpenseCard e LEFT JOIN T_MASTERSLAVERELATION s ON s.F_SlaveCARDID = e.F_CARDID "
    "LEFT JOIN T_CLIENT c ON c.F_ID = e.F_CARDID ");

// The card view rows of the condition, each with what it can spend as
// F_CANCOSTMONEY: a member's card spends the member's stored value less
// what the card holds back (F_CURRENTUSEDMONEY), as its checkouts do.
Variant CardView(TPacketService packets, const QString& condition, const std::vector<Variant>& params) {
  TDataPacket p = packets.QueryDecoded(CardViewSelect + condition, params);
  const int fType = p.FieldIndex(QStringLiteral("F_TYPE")), fBalance = p.FieldIndex(QStringLiteral("F_CANCOSTMONEY"));
  const int fUsed = p.FieldIndex(QStringLiteral("F_CURRENTUSEDMONEY")), fMember = p.FieldIndex(QStringLiteral("F_MemberMoney"));
  for (TPacketRow& row : p.Rows)
    if (TextOf(row.Values[size_t(fType)]) == QStringView(u"会员"))
      row.Values[size_t(fBalance)] = Variant(MoneyOf(row.Values[size_t(fMember)]) - MoneyOf(row.Values[size_t(fUsed)]));
  p.Fields.erase(p.Fields.begin() + fMember);
  for (TPacketRow& row : p.Rows) row.Values.erase(row.Values.begin() + fMember);
  return Variant(p.ToJson());
}

QString Like(const QString& aText) {
  QString t = aText;
  t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + t + u'%';
}

// The card numbers of the delta's rows (their values, or a deleted row's
// original ones).
QStringList DeltaCards(const TDataPacket& aDelta) {
  QStringList cards;
  for (const TPacketRow& row : aDelta.Rows) {
    const QString card = PacketRowText(aDelta, row, "F_CARDID");
    if (!card.isEmpty() && !cards.contains(card)) cards << card;
  }
  return cards;
}

// Refuses a saved card whose balance fell below 0.
void RefuseNegativeBalance(TDatabase& aDb, const QStringList& aCards) {
  for (const QString& card : aCards)
    if (aDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ExpenseCard WHERE F_CARDID = ? AND F_CANCOSTMONEY < 0"), {card})
            .toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral(u"消费卡[%1]可用金额不足!").arg(card));
}

// The stored balance of a card, 0 for a card there is none of.
Currency Balance(TDatabase& aDb, const QString& aCard) {
  return MoneyOf(aDb.FromDb(aDb.Scalar(QStringLiteral("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_CARDID = ?"), {aCard}),
                            TColumnKind::Money));
}

// A row's money in the named field, 0 when the packet lacks it.
Currency RowMoney(const TDataPacket& aPacket, const TPacketRow& aRow, const char* aField) {
  const int i = aPacket.FieldIndex(QLatin1String(aField));
  return i < 0 || size_t(i) >= aRow.Values.size() ? Currency() : MoneyOf(aRow.Values[size_t(i)]);
}

// The balances of the cards before a save, to compare with the records the
// save writes: a card's money moves only by what its records say.
using TBalances = std::map<QString, Currency>;
TBalances Balances(TDatabase& aDb, const QStringList& aCards) {
  TBalances b;
  for (const QString& card : aCards) b[card] = Balance(aDb, card);
  return b;
}
Currency Moved(TDatabase& aDb, const TBalances& aBefore) {
  Currency moved;
  for (const auto& [card, before] : aBefore) moved += Balance(aDb, card) - before;
  return moved;
}
[[noreturn]] void RefuseMismatch(const QString& aCard) {
  throw ESaveRefusal(1, QStringLiteral(u"消费卡[%1]的余额变动与本次保存的记录不符,不能保存!").arg(aCard));
}

}  // namespace

TExpenseCardMoves::TExpenseCardMoves(TDatabase& aDb, const TDataPacket& aCards)
    : FDb(aDb), FBefore(Balances(aDb, DeltaCards(aCards))) {}

void TExpenseCardMoves::Check(const TDataPacket& aMoves, bool aWholeBalance) const {
  QStringList cards;
  for (const auto& [card, was] : FBefore) cards << card;
  RefuseNegativeBalance(FDb, cards);
  // The out-card gives the row's money and the in-card gets it; no other
  // card moves.
  TBalances moved;
  for (const TPacketRow& row : aMoves.Rows) {
    if (row.State != TPacketRowState::Inserted) continue;
    const QString out = PacketRowText(aMoves, row, "F_OutCardID");
    const Currency money = RowMoney(aMoves, row, "F_Money");
    if (aWholeBalance && (!FBefore.count(out) || FBefore.at(out) != money || moved.count(out))) RefuseMismatch(out);
    moved[out] -= money;
    moved[PacketRowText(aMoves, row, "F_InCardID")] += money;
  }
  for (const auto& [card, was] : FBefore)
    if (Balance(FDb, card) - was != moved[card]) RefuseMismatch(card);
  for (const auto& [card, money] : moved)
    if (!FBefore.count(card) && !money.isZero()) RefuseMismatch(card);
}

// ---- TExpenseCardRule ---------------------------------------------------

const TDeltaTables ExpenseCardRuleSaveDeltaTables({u"TExpenseCardRule.Save"}, {u"T_ExpenseCard", u"T_HANDBRAND"});

// A new card and its hidden hand tag together; a card number that another
// card holds refuses both.
void srv::TExpenseCardRule::Save(const Variant& aDelta, const Variant& aHandBrandDelta, int& oErrorCount,
                                 QString& oMessage) {
  TDataPacket cards, tags;
  TSaveSteps steps;
  steps.before = [&] {
    cards = DeltaOrEmpty(aDelta);
    tags = DeltaOrEmpty(aHandBrandDelta);
  };
  steps.statements = [&] {
    TPacketService packets = Packets();
    if (!cards.Rows.empty()) packets.ApplyDelta(CardTable, cards);
    if (!tags.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_HANDBRAND"), tags);
    for (const QString& card : DeltaCards(cards))
      if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ExpenseCard WHERE F_CARDID = ?"), {card}).toInt() > 1)
        throw ESaveRefusal(1, QStringLiteral(u"卡号已存在!"));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

Variant srv::TExpenseCardRule::GetByUniqueCode(const QString& aUniqueCode) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ExpenseCard WHERE F_UniqueCode = ? ORDER BY F_CARDID"),
                         {Variant(NotNullText(aUniqueCode).trimmed())}, {CardTable});
}

Variant srv::TExpenseCardRule::GetVAllByState(const QString& aShopID, const QString& aState) {
  return CardView(Packets(), QStringLiteral("WHERE e.F_SHOPID = ? AND e.F_STATE = ? ORDER BY e.F_CARDID"),
                  {Variant(NotNullText(aShopID)), Variant(NotNullText(aState))});
}

// The cards of the state whose number or inner number is the text, or whose
// name (its case ignored on both databases) or mobile holds it; all of the
// state for an empty text.
Variant srv::TExpenseCardRule::GetVByCardIDAndState(const QString& aCardID, const QString& aState) {
  const QString text = NotNullText(aCardID).trimmed();
  if (text.isEmpty())
    return CardView(Packets(), QStringLiteral("WHERE e.F_STATE = ? ORDER BY e.F_CARDID"), {Variant(NotNullText(aState))});
  return CardView(Packets(),
                  QStringLiteral("WHERE e.F_STATE = ? AND (e.F_CARDID = ? OR e.F_INTERNALCARDID = ? "
                                 "OR UPPER(e.F_NAME) LIKE UPPER(?) ESCAPE '\\' OR e.F_MOVETEL LIKE ? ESCAPE '\\') "
                                 "ORDER BY e.F_CARDID"),
                  {Variant(NotNullText(aState)), Variant(text), Variant(text), Variant(Like(text)), Variant(Like(text))});
}

Variant srv::TExpenseCardRule::GetLogByTime(const QString& aStartDateTime, const QString& aEndDateTime,
                                            const QString& aShopID) {
  std::vector<Variant> params = {Variant(PeriodBound(aStartDateTime, "1900-01-01")),
                                 Variant(PeriodBound(aEndDateTime, "3000-01-01"))};
  QString sql = QStringLiteral("SELECT l.*, CAST(NULL AS VARCHAR(250)) AS F_Remark FROM T_EXPENSECARDLOG l "
                               "WHERE l.F_DATETIME >= ? AND l.F_DATETIME <= ?");
  const QStringList shops = UnquotedList(aShopID);
  if (!shops.isEmpty()) sql += QStringLiteral(" AND ") + InCondition(QStringLiteral("l.F_SHOPID"), shops, params);
  return Packets().Query(sql + QStringLiteral(" ORDER BY l.F_DATETIME, l.F_ID"), params);
}

const TDeltaTables ExpenseCardRuleSaveLogDeltaTables({u"TExpenseCardRule.SaveLog"}, {u"T_EXPENSECARDLOG"});

void srv::TExpenseCardRule::SaveLog(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_EXPENSECARDLOG"), aDelta, oErrorCount, oMessage);
}

// ---- TExpenseSupplementRule -----------------------------------------------

const TDeltaTables ExpenseSupplementRuleSaveDeltaTables({u"TExpenseSupplementRule.Save"},
                                                        {u"T_EXPENSESUPPLEMENT", u"T_ExpenseCard",
                                                         u"T_EXPENSESUPPLEMENTPAYMENT", u"T_MASTERSLAVERELATION"});

Variant srv::TExpenseSupplementRule::GetByID(const QString& aSupplementID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_EXPENSESUPPLEMENT WHERE F_ID = ?"),
                         {Variant(NotNullText(aSupplementID))}, {QStringLiteral("T_EXPENSESUPPLEMENT")});
}

// The record, the card row and the payments in one transaction; a refund
// (aCardID given) dissolves the card's group: a master's slaves are left
// blank and unbound, a slave's binding goes.
void srv::TExpenseSupplementRule::Save(const Variant& aDelta, const Variant& aExpenseCardDelta,
                                       const Variant& aPaymentDelta, const QString& aCardID, bool IsMaster,
                                       int& oErrorCount, QString& oMessage) {
  TDataPacket record, cards, payments;
  const QString refunded = NotNullText(aCardID).trimmed();
  TSaveSteps steps;
  steps.before = [&] {
    record = DeltaOrEmpty(aDelta);
    cards = DeltaOrEmpty(aExpenseCardDelta);
    payments = DeltaOrEmpty(aPaymentDelta);
    if (record.Rows.empty()) throw ESaveRefusal(1, QStringLiteral(u"没有充值或退款记录!"));
  };
  steps.statements = [&] {
    TPacketService packets = Packets();
    QStringList touched = DeltaCards(cards);
    for (const TPacketRow& row : record.Rows)
      if (const QString card = PacketRowText(record, row, "F_ExpenseCardID"); !card.isEmpty() && !touched.contains(card))
        touched << card;
    const TBalances before = Balances(Db(), touched);
    packets.ApplyDelta(QStringLiteral("T_EXPENSESUPPLEMENT"), record);
    if (!cards.Rows.empty()) packets.ApplyDelta(CardTable, cards);
    if (!payments.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_EXPENSESUPPLEMENTPAYMENT"), payments);
    RefuseNegativeBalance(Db(), DeltaCards(cards));
    // The cards move by the record's money, which its payments make up; a
    // refund pays back the card's whole balance.
    Currency recorded;
    for (const TPacketRow& row : record.Rows) {
      if (row.State != TPacketRowState::Inserted) continue;
      const QString id = PacketRowText(record, row, "F_ID"), card = PacketRowText(record, row, "F_ExpenseCardID");
      const Currency money = RowMoney(record, row, "F_Money");
      const Currency paid = MoneyOf(Db().FromDb(
          Db().Scalar(QStringLiteral("SELECT COALESCE(SUM(F_MONEY), 0) FROM T_EXPENSESUPPLEMENTPAYMENT "
                                     "WHERE F_ExpenseSupplementID = ?"),
                      {id}),
          TColumnKind::Money));
      const bool refund = PacketRowText(record, row, "F_TYPE") == QStringLiteral(u"退款");
      if (paid != money || (refund && (before.at(card) != money || !Balance(Db(), card).isZero()))) RefuseMismatch(card);
      recorded += refund ? -money : money;
    }
    if (Moved(Db(), before) != recorded) RefuseMismatch(touched.value(0));
    if (refunded.isEmpty()) return;
    if (IsMaster) {
      Db().Exec(QStringLiteral(u"UPDATE T_ExpenseCard SET F_STATE = '禁用', F_UniqueCode = NULL WHERE F_CARDID IN "
                               "(SELECT F_SlaveCARDID FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = ?)"),
                {refunded});
      Db().Exec(QStringLiteral("DELETE FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = ?"), {refunded});
    } else {
      Db().Exec(QStringLiteral("DELETE FROM T_MASTERSLAVERELATION WHERE F_SlaveCARDID = ?"), {refunded});
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// One row per payment of the period's records of the type, a record's rows
// together.
Variant srv::TExpenseSupplementRule::GetVPaymentByDateAndType(const QString& aStartDate, const QString& aEndDate,
                                                              const QString& aType, const QString& aShopID) {
  std::vector<Variant> params = {Variant(PeriodBound(aStartDate, "1900-01-01")),
                                 Variant(PeriodBound(aEndDate, "3000-01-01")), Variant(NotNullText(aType))};
  QString sql = QStringLiteral(
      "SELECT s.F_ID AS F_ExpenseSupplementID, s.F_ExpenseCardID, s.F_DATETIME, s.F_Money AS F_MONEYSUM, s.F_SHOPID, "
      "s.F_USERID, s.F_REMARK, s.F_TYPE, s.F_PayType AS F_SUPPLEMENTTYPE, p.F_TYPE AS F_PAYMENTTYPE, p.F_MONEY "
      "FROM T_EXPENSESUPPLEMENT s LEFT JOIN T_EXPENSESUPPLEMENTPAYMENT p ON p.F_ExpenseSupplementID = s.F_ID "
      "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND s.F_TYPE = ?");
  const QStringList shops = UnquotedList(aShopID);
  if (!shops.isEmpty()) sql += QStringLiteral(" AND ") + InCondition(QStringLiteral("s.F_SHOPID"), shops, params);
  return Packets().Query(sql + QStringLiteral(" ORDER BY s.F_DATETIME, s.F_ID, p.F_ID"), params);
}

// The pay type of a record paid one way: its text and its one payment row.
bool srv::TExpenseSupplementRule::UpdateSupplementType(const QString& aExpenseSupplementID,
                                                       const QString& aSupplementType,
                                                       const QString& aSupplementTypeStr) {
  int errors = 0;
  QString message;
  const QString id = NotNullText(aExpenseSupplementID);
  TSaveSteps steps;
  steps.statements = [&] {
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_EXPENSESUPPLEMENTPAYMENT WHERE F_ExpenseSupplementID = ?"), {id})
            .toInt() > 1)
      throw ESaveRefusal(1, QStringLiteral(u"不允许修改多种付款方式的记录！"));
    if (Db().Exec(QStringLiteral("UPDATE T_EXPENSESUPPLEMENT SET F_PayType = ? WHERE F_ID = ?"),
                  {NotNullText(aSupplementTypeStr), id})
            .numRowsAffected() != 1)
      throw ESaveRefusal(1, QStringLiteral("no record"));
    Db().Exec(QStringLiteral("UPDATE T_EXPENSESUPPLEMENTPAYMENT SET F_TYPE = ? WHERE F_ExpenseSupplementID = ?"),
              {NotNullText(aSupplementType), id});
  };
  SaveInTransaction(steps, errors, message);
  return errors == 0;
}

// ---- TExpenseCardMoneyChangeRule ------------------------------------------

const TDeltaTables ExpenseCardMoneyChangeRuleSaveDeltaTables({u"TExpenseCardMoneyChangeRule.Save"},
                                                             {u"T_EXPENSECARDMONEYCHANGE", u"T_ExpenseCard"});

// The transfer record and both card rows; a card changed since it was read,
// or an out-card left below 0, refuses all of it.
void srv::TExpenseCardMoneyChangeRule::Save(const Variant& aDelta, const Variant& aCardDelta, int& oErrorCount,
                                            QString& oMessage) {
  TDataPacket record, cards;
  TSaveSteps steps;
  steps.before = [&] {
    record = DeltaOrEmpty(aDelta);
    cards = DeltaOrEmpty(aCardDelta);
    if (record.Rows.empty() || cards.Rows.empty()) throw ESaveRefusal(1, QStringLiteral(u"没有转卡记录!"));
    for (const TPacketRow& row : record.Rows)
      if (PacketRowText(record, row, "F_OutCardID") == PacketRowText(record, row, "F_InCardID"))
        throw ESaveRefusal(1, QStringLiteral(u"转出卡和转入卡不能相同!"));
  };
  steps.statements = [&] {
    TPacketService packets = Packets();
    const TExpenseCardMoves balances(Db(), cards);
    packets.ApplyDelta(QStringLiteral("T_EXPENSECARDMONEYCHANGE"), record);
    packets.ApplyDelta(CardTable, cards);
    balances.Check(record);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

Variant srv::TExpenseCardMoneyChangeRule::GetBetweenDate(const QString& aStartDate, const QString& aEndDate,
                                                         const QString& aShopId) {
  std::vector<Variant> params = {Variant(PeriodBound(aStartDate, "1900-01-01")),
                                 Variant(PeriodBound(aEndDate, "3000-01-01"))};
  QString sql = QStringLiteral("SELECT * FROM T_EXPENSECARDMONEYCHANGE WHERE F_DateTime >= ? AND F_DateTime <= ?");
  const QStringList shops = UnquotedList(aShopId);
  if (!shops.isEmpty()) sql += QStringLiteral(" AND ") + InCondition(QStringLiteral("F_SHOPID"), shops, params);
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DateTime, F_ID"), params,
                         {QStringLiteral("T_EXPENSECARDMONEYCHANGE")});
}
