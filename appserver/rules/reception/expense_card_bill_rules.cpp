// The delete of open reception bills that run on consumption cards, whose
// package vouchers taken by their lines go back to the card in the same
// transaction.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/receive_rule.h"

QStringList Reception::RefusedBills(TDatabase& db, const QStringList& aIDs) {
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
      const QStringList refusals = Reception::RefusedBills(Db(), listed);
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
