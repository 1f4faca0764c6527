// Reception bills that run on consumption cards: the card holder and the
// master card behind a card or a hand tag, and the delete of an open card
// bill, whose package vouchers taken by its lines go back to the card in
// the same transaction.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/receive_rule.h"
#include "srv/members/expense_card_rule.h"

namespace {

// Ids of the list that name no open bill, with the reason.
QStringList RefusedBills(TDatabase& db, const QStringList& aIDs) {
  QStringList refusals;
  std::vector<Variant> params;
  const QString sql =
      QStringLiteral("SELECT F_ID, F_CHECKOUTID FROM T_RECEIVE WHERE ") + InCondition(QStringLiteral("F_ID"), aIDs, params);
  const QVariantList values = BoundValues(params);
  QSqlQuery q = db.Exec(sql, values);
  QStringList found;
  while (q.next()) {
    found << q.value(0).toString();
    if (!q.value(1).toString().trimmed().isEmpty()) refusals << QStringLiteral(u"单据[%1]已结帐!").arg(q.value(0).toString());
  }
  for (const QString& id : aIDs)
    if (!found.contains(id)) refusals << QStringLiteral(u"单据[%1]不存在!").arg(id);
  return refusals;
}

}  // namespace

// The holder of a consumption card as a member row: the card number as
// F_ID, its holder's name and mobile, its balance, and its type as
// F_CARDTYPEID (the card type whose id or name the card's type names).
Variant srv::TExpenseCardRule::GetClientByCardId(const QString& pvCardId, int& oErrorCount) {
  const QString card = pvCardId.trimmed();
  const Variant rows = Packets().Query(
      QStringLiteral("SELECT e.F_CARDID AS F_ID, e.F_NAME, e.F_MOVETEL, e.F_CANCOSTMONEY, "
                     "COALESCE((SELECT MIN(t.F_ID) FROM T_CARDTYPE t WHERE t.F_ID = e.F_TYPE OR t.F_NAME = e.F_TYPE), "
                     "e.F_TYPE) AS F_CARDTYPEID, e.F_STATE, e.F_SHOPID FROM T_ExpenseCard e WHERE e.F_CARDID = ?"),
      {Variant(NotNullText(card))});
  TDataPacket packet = TDataPacket::Parse(rows.toBytes());
  oErrorCount = card.isEmpty() || packet.Rows.empty() ? 1 : 0;
  return rows;
}

// The master card of the card bound to a hand tag; empty when none is bound.
QString srv::TExpenseCardRule::GetMasterCardIdByHandBeandId(const QString& pvHandBeandId) {
  const QString card =
      Db().Scalar(QStringLiteral("SELECT F_BindExpenseCardID FROM T_HANDBRAND WHERE F_ID = ?"), {NotNullText(pvHandBeandId)})
          .toString()
          .trimmed();
  return card.isEmpty() ? QString() : GetMasterCardIdByCardId(card);
}

// Before open card bills are deleted: each must exist and be open. The
// answer holds the package vouchers that the bills' lines took and that no
// checkout holds, freed again (state 0, no line, no bill, their value back),
// as a change log for DeleteByExpenseCard; null when there are none.
Variant srv::TExpenseCardRule::CheckAllowDeleteReceives(const QString& aReceiveIDs, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  const QStringList ids = UnquotedList(aReceiveIDs);
  if (ids.isEmpty()) {
    oErrorCount = 1;
    oMessage = QStringLiteral(u"没有要删除的接待单!");
    return Variant::Null();
  }
  const QStringList refusals = RefusedBills(Db(), ids);
  if (!refusals.isEmpty()) {
    oErrorCount = int(refusals.size());
    oMessage = refusals.join(u'\n');
    return Variant::Null();
  }
  std::vector<Variant> params;
  const QString in = InCondition(QStringLiteral("F_RECEIVEID"), ids, params);
  TDataPacket vouchers = TDataPacket::Parse(Packets().QueryPacket(
      QStringLiteral("SELECT * FROM T_TICKET WHERE ") + in +
          QStringLiteral(" AND F_STATE = 1 AND COALESCE(F_CHECKOUTID, '') = '' AND COALESCE(F_PackageTicketIssuingID, '') <> '' "
                         "ORDER BY F_ID"),
      params, {QStringLiteral("T_TICKET")}));
  if (vouchers.Rows.empty()) return Variant::Null();
  const int fState = vouchers.FieldIndex(QStringLiteral("F_STATE")), fConsume = vouchers.FieldIndex(QStringLiteral("F_CONSUMEID"));
  const int fReceive = vouchers.FieldIndex(QStringLiteral("F_RECEIVEID")), fMoney = vouchers.FieldIndex(QStringLiteral("F_MONEY"));
  const int fOld = vouchers.FieldIndex(QStringLiteral("F_OLDMONEY"));
  const int fShop = vouchers.FieldIndex(QStringLiteral("F_CHECKOUTSHOPID")), fTime = vouchers.FieldIndex(QStringLiteral("F_CHECKOUTTIME"));
  for (TPacketRow& row : vouchers.Rows) {
    row.Original = row.Values;
    row.State = TPacketRowState::Modified;
    row.Values[size_t(fState)] = Variant(0);
    for (int f : {fConsume, fReceive, fShop, fTime}) row.Values[size_t(f)] = Variant::Null();
    const Variant old = row.Values[size_t(fOld)];
    if (!old.isEmptyOrNull() && old.toCurrency() > Currency()) row.Values[size_t(fMoney)] = old;
  }
  return Variant(vouchers.ToJson());
}

const TDeltaTables ReceiveRuleDeleteByExpenseCardDeltaTables({u"TReceiveRule.DeleteByExpenseCard"},
                                                             {u"T_RECEIVE", u"T_DESTINE", u"T_TICKET",
                                                              u"T_DATAUPLOADLOG"});

// The delete of open card bills in one transaction: the bills the reception
// delta deletes (each must be in aReceiveIDs and still open), their rows as
// SaveByDeleteNew deletes them, the vouchers of the card check (a voucher
// changed since the check refuses the whole delete) and the change-log
// rows.
void srv::TReceiveRule::DeleteByExpenseCard(const QString& aReceiveIDs, const Variant& aDataUpLoadDelta,
                                            const Variant& aReceiveDelta, const Variant& aDestineDelta,
                                            const Variant& aExpenseCardDelta, int& oErrorCount, QString& oMessage) {
  const QStringList listed = UnquotedList(aReceiveIDs);
  TSaveSteps steps;
  steps.statements = [&] {
    if (!listed.isEmpty()) {
      const QStringList refusals = RefusedBills(Db(), listed);
      if (!refusals.isEmpty()) throw EApplyError(refusals.join(u'\n'));
    }
    for (const QString& bill : Reception::DeleteOpenBills(Db(), aReceiveDelta, aDestineDelta))
      if (!listed.contains(bill)) throw EApplyError(QStringLiteral(u"接待单[%1]不在删除列表中!").arg(bill));
    if (!aExpenseCardDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_TICKET"), TDataPacket::Parse(aExpenseCardDelta.toBytes()));
    if (!aDataUpLoadDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_DATAUPLOADLOG"), TDataPacket::Parse(aDataUpLoadDelta.toBytes()));
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
}
