// Reception bills that run on consumption cards: the master card behind a
// hand tag, and the check before open card bills are deleted.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/row_reader.h"
#include "platform/data_packet.h"
#include "srv/members/expense_card_rule.h"

// The master card of the card bound to a hand tag; empty when none is bound.
QString srv::TExpenseCardCheckoutRule::GetMasterCardIdByHandBeandId(const QString& pvHandBeandId) {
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
Variant srv::TExpenseCardCheckoutRule::CheckAllowDeleteReceives(const QString& aReceiveIDs, int& oErrorCount,
                                                                QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  const QStringList ids = UnquotedList(aReceiveIDs);
  if (ids.isEmpty()) {
    oErrorCount = 1;
    oMessage = QStringLiteral(u"没有要删除的接待单!");
    return Variant::Null();
  }
  const QStringList refusals = Reception::RefusedBills(Db(), ids);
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
