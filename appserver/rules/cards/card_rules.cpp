// The member card rules: card transfers and replacements, master and slave
// consumption cards.
#include <QDateTime>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/members/member_search.h"
#include "appserver/rules/members/timed_card_counts.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/storedvalue/expense_card_moves.h"
#include "appserver/rules/storedvalue/member_debts.h"
#include "appserver/rules/storedvalue/period_bound.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/members/card_change_rule.h"
#include "srv/members/master_slave_relation_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields CardChangeOperatorFields(u"T_CARDCHANGELOG", {u"F_USERID"});

namespace {

// Applies every (F_Table, F_Delta) row of a save-all packet in its order.
void ApplySaveAll(TPacketService& aPackets, const TDataPacket& aAll) {
  for (const TSaveAllRow& row : SaveAllRows(aAll)) {
    if (row.delta.isEmptyOrNull()) continue;
    const TDataPacket delta = row.Parse();
    if (!delta.Rows.empty()) aPackets.ApplyDelta(row.table, delta);
  }
}

}  // namespace

// ---- TCardChangeRule ---------------------------------------------------

const TDeltaTables CardChangeRuleSaveDeltaTables({u"TCardChangeRule.Save", u"TCardChangeRule.SaveAndModifyClient"},
                                                 {u"T_CLIENT", u"T_CARDMANGER", u"T_MEMBERBYTIME", u"T_CARDCHANGELOG",
                                                  u"T_MONEYLOG", u"T_CLIENTSTATECHANGELOG", u"T_ExpenseCard",
                                                  u"T_HANDBRAND"});

Variant srv::TCardChangeRule::GetByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CARDCHANGELOG WHERE F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_CARDCHANGELOG")});
}

// A transfer: member rows, counted-use items, the change record, the two
// balance rows and the state row in one transaction; a member row changed
// since it was read refuses all of it.
void srv::TCardChangeRule::Save(const Variant& aAllData, int& oErrorCount, QString& oMessage) {
  TDataPacket all;
  TSaveSteps steps;
  steps.before = [&] {
    all = DeltaOrEmpty(aAllData);
    CardChangeRuleSaveDeltaTables.CheckSaveAll(all);
  };
  steps.statements = [&] {
    TPacketService packets = Packets();
    ApplySaveAll(packets, all);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// A replacement: the packet as for a transfer (the new member row inserted:
// a card id any member holds refuses the save), then the old card's
// counted-use items, timed-card counts, open credits and arrears go to the
// new card, in the same transaction.
void srv::TCardChangeRule::SaveAndModifyClient(const Variant& aAllData, const QString& aUpdateOldID,
                                               const QString& aUpdateNewId, int& oErrorCount, QString& oMessage) {
  TDataPacket all;
  const QString oldID = NotNullText(aUpdateOldID).trimmed(), newID = NotNullText(aUpdateNewId).trimmed();
  TSaveSteps steps;
  steps.before = [&] {
    all = DeltaOrEmpty(aAllData);
    CardChangeRuleSaveDeltaTables.CheckSaveAll(all);
    if (oldID.isEmpty() || newID.isEmpty() || oldID == newID)
      throw ESaveRefusal(1, QStringLiteral(u"原卡号和新卡号不能为空或相同!"));
  };
  steps.statements = [&] {
    if (!Db().Scalar(QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE F_ID = ?"), {newID}).isNull())
      throw ESaveRefusal(1, QStringLiteral(u"会员卡号已存在,请检查!"));
    TPacketService packets = Packets();
    ApplySaveAll(packets, all);
    if (Db().Scalar(QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE F_ID = ?"), {newID}).isNull())
      throw ESaveRefusal(1, QStringLiteral(u"新卡会员[%1]不在保存的数据中!").arg(newID));
    Db().Exec(QStringLiteral("UPDATE T_MEMBERBYTIME SET F_MEMBERID = ? WHERE F_MEMBERID = ?"), {newID, oldID});
    TimedCardCounts::MoveToMember(Db(), oldID, newID);
    MemberDebts::MoveOpenToMember(Db(), oldID, newID);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// ---- TMasterSlaveRelationRule -------------------------------------------

Variant srv::TMasterSlaveRelationRule::GetByMasterCardID(const QString& aCardID) {
  return Packets().Query(
      QStringLiteral("SELECT * FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = ? ORDER BY F_ID"),
      {Variant(NotNullText(aCardID))}, {QStringLiteral("T_MASTERSLAVERELATION")});
}

bool srv::TMasterSlaveRelationRule::IsExistSlaveCardID(const QString& aCardID) {
  return !Db()
              .Scalar(QStringLiteral("SELECT F_ID FROM T_MASTERSLAVERELATION WHERE F_SlaveCARDID = ?"),
                      {NotNullText(aCardID)})
              .isNull();
}

const TDeltaTables MasterSlaveRelationRuleSaveDeltaTables({u"TMasterSlaveRelationRule.Save"},
                                                          {u"T_MASTERSLAVERELATION", u"T_ExpenseCard",
                                                           u"T_EXPENSECARDMONEYCHANGE"});

// The bindings, the changed card rows and the balance moves together; a
// card row changed since it was read refuses all of it. A bound slave's
// whole balance goes to its master by the move rows, and by nothing else; a
// card is the slave of one master only, and a slave is no master.
void srv::TMasterSlaveRelationRule::Save(const Variant& aDelta, const Variant& aExpenseCardDelta,
                                         const Variant& aCardMoneyChangeDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket bindings, cards, moves;
  TSaveSteps steps;
  steps.before = [&] {
    bindings = DeltaOrEmpty(aDelta);
    cards = DeltaOrEmpty(aExpenseCardDelta);
    moves = DeltaOrEmpty(aCardMoneyChangeDelta);
  };
  steps.statements = [&] {
    TPacketService packets = Packets();
    const TExpenseCardMoves balances(Db(), cards);
    if (!bindings.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_MASTERSLAVERELATION"), bindings);
    if (!cards.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_ExpenseCard"), cards);
    if (!moves.Rows.empty()) packets.ApplyDelta(QStringLiteral("T_EXPENSECARDMONEYCHANGE"), moves);
    balances.Check(moves, true);
    // A member's card holds no money of its own: no balance moves into it.
    const int fMoney = moves.FieldIndex(QStringLiteral("F_Money"));
    for (const TPacketRow& row : moves.Rows) {
      const Currency money = fMoney < 0 || row.Values.empty() ? Currency() : MoneyOf(row.Values[size_t(fMoney)]);
      if (row.State != TPacketRowState::Inserted || money.isZero()) continue;
      const QVariant type = Db().Scalar(QStringLiteral("SELECT F_TYPE FROM T_ExpenseCard WHERE F_CARDID = ?"),
                                        {PacketRowText(moves, row, "F_InCardID")});
      if (TextOf(type) == u"会员")
        throw ESaveRefusal(1, QStringLiteral(u"消费卡[%1]  可用金额[%2],\r不允许绑定到会员卡")
                                  .arg(PacketRowText(moves, row, "F_OutCardID"), money.toString()));
    }
    for (const TPacketRow& row : bindings.Rows) {
      if (row.State != TPacketRowState::Inserted) continue;
      const QString slave = PacketRowText(bindings, row, "F_SlaveCARDID");
      const QString master = PacketRowText(bindings, row, "F_MasterCARDID");
      if (slave.isEmpty() || master.isEmpty() || slave == master)
        throw ESaveRefusal(1, QStringLiteral(u"从卡和主卡卡号不能重复!"));
      if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_MASTERSLAVERELATION WHERE F_SlaveCARDID = ?"), {slave}).toInt() > 1)
        throw ESaveRefusal(1, QStringLiteral(u"消费卡[%1]已经是[%2]的从卡,不允许重复绑定").arg(slave, GetMasterIDBySlaveID(slave)));
      if (!Db().Scalar(QStringLiteral("SELECT F_ID FROM T_MASTERSLAVERELATION WHERE F_SlaveCARDID = ?"), {master}).isNull())
        throw ESaveRefusal(1, QStringLiteral(u"消费卡[%1]已经是其他卡的从卡,不允许作为主卡").arg(master));
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// Unbinding: the slave card is disabled and loses the master's unique code.
bool srv::TMasterSlaveRelationRule::DeleteBySlaveID(const QString& aCardID) {
  int errors = 0;
  QString message;
  TSaveSteps steps;
  steps.statements = [&] {
    Db().Exec(QStringLiteral(u"UPDATE T_ExpenseCard SET F_STATE = '禁用', F_UniqueCode = NULL WHERE F_CARDID = ?"),
              {NotNullText(aCardID)});
    QSqlQuery q = Db().Exec(QStringLiteral("DELETE FROM T_MASTERSLAVERELATION WHERE F_SlaveCARDID = ?"), {NotNullText(aCardID)});
    if (q.numRowsAffected() < 1) throw ESaveRefusal(1, QStringLiteral("no binding"));
  };
  SaveInTransaction(steps, errors, message);
  return errors == 0;
}

bool srv::TMasterSlaveRelationRule::DeleteByMasterCardID(const QString& aCardID) {
  int errors = 0;
  QString message;
  TSaveSteps steps;
  steps.statements = [&] {
    Db().Exec(QStringLiteral(u"UPDATE T_ExpenseCard SET F_STATE = '禁用', F_UniqueCode = NULL WHERE F_CARDID IN "
                             "(SELECT F_SlaveCARDID FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = ?)"),
              {NotNullText(aCardID)});
    Db().Exec(QStringLiteral("DELETE FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = ?"), {NotNullText(aCardID)});
  };
  SaveInTransaction(steps, errors, message);
  return errors == 0;
}

// ---- TMasterSlaveRelationRule: a slave's limits ------------------------------

Variant srv::TMasterSlaveRelationRule::GetBySlaveCardID(const QString& aCardID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_MASTERSLAVERELATION WHERE F_SlaveCARDID = ? ORDER BY F_ID"),
                         {Variant(NotNullText(aCardID))}, {QStringLiteral("T_MASTERSLAVERELATION")});
}

// "NULL" clears the limit date; else a "yyyy-MM-dd HH:mm:ss" text. False
// when the card is no slave or the text no date-time.
bool srv::TMasterSlaveRelationRule::UpdateLimitDate(const QString& aCardID, const QString& aChangedDate) {
  const QString text = NotNullText(aChangedDate).trimmed();
  Variant limit = Variant::Null();
  if (text.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) != 0) {
    const TDateTime d = PeriodBound(text, "");
    if (text.isEmpty() || !d.toQDateTime().isValid()) return false;
    limit = Variant(d);
  }
  return ChangedRows(Db(), QStringLiteral("UPDATE T_MASTERSLAVERELATION SET F_LimitDateTime = ? WHERE F_SlaveCARDID = ?"),
                     {Db().ToDb(limit, TColumnKind::DateTime), NotNullText(aCardID)}) > 0;
}

bool srv::TMasterSlaveRelationRule::UpdateLimitMoney(const QString& aCardID, const QString& aChangedMoney) {
  bool ok = false;
  const double money = NotNullText(aChangedMoney).trimmed().toDouble(&ok);
  if (!ok || money < 0) return false;
  return ChangedRows(Db(), QStringLiteral("UPDATE T_MASTERSLAVERELATION SET F_LimitMoney = ? WHERE F_SlaveCARDID = ?"),
                     {money, NotNullText(aCardID)}) > 0;
}

QString srv::TMasterSlaveRelationRule::GetMasterIDBySlaveID(const QString& aSlaveID) {
  return ScalarText(
      Db(), QStringLiteral("SELECT F_MasterCARDID FROM T_MASTERSLAVERELATION WHERE F_SlaveCARDID = ? ORDER BY F_ID"),
      {NotNullText(aSlaveID)});
}

Variant srv::TMasterSlaveRelationRule::GetAll(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_MASTERSLAVERELATION WHERE {shop:F_SHOPID} ORDER BY F_ID",
                   u"T_MASTERSLAVERELATION", aShopID);
}
