// Consumption-card lookups: a card by its row, number, unique code or inner
// number, what a card can spend, the shop's cards, and a card's holder as a
// member row.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "platform/data_packet.h"
#include "srv/members/expense_card_rule.h"

QString srv::TExpenseCardRule::GetUniqueCodeByCardID(const QString& aCardID) {
  return ScalarText(Db(), QStringLiteral("SELECT F_UniqueCode FROM T_ExpenseCard WHERE F_CARDID = ? ORDER BY F_ID"),
                    {NotNullText(aCardID)});
}

QString srv::TExpenseCardRule::GetCardIDByInternalCardID(const QString& aInternalCardID) {
  if (aInternalCardID.isEmpty()) return QString();
  return ScalarText(Db(), QStringLiteral("SELECT F_CARDID FROM T_ExpenseCard WHERE F_INTERNALCARDID = ? ORDER BY F_ID"),
                    {NotNullText(aInternalCardID)});
}

Variant srv::TExpenseCardRule::GetAll(const QString& ashopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_ExpenseCard WHERE {shop:F_SHOPID} ORDER BY F_ID",
                   u"T_ExpenseCard", ashopID);
}

Variant srv::TExpenseCardRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ExpenseCard WHERE F_ID = ?"), {Variant(NotNullText(aID))},
                         {QStringLiteral("T_ExpenseCard")});
}

// The consumption card of the card number.
Variant srv::TExpenseCardRule::GetByCardID(const QString& aCardID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ExpenseCard WHERE F_CARDID = ?"),
                         {Variant(NotNullText(aCardID.trimmed()))}, {QStringLiteral("T_ExpenseCard")});
}

// The card as its holder sees it: F_CANCOSTMONEY is what it can spend. A
// member's card spends the member's stored value less what the card holds
// back; a sub card spends its master's, and its F_NAME reads
// "<master>子卡(<name>)".
Variant srv::TExpenseCardRule::GetExpenseCardInfoByCardID(const QString& pvCardId) {
  const QString card = pvCardId.trimmed();
  const Variant stored = GetByCardID(card);
  TDataPacket p = TDataPacket::Parse(stored.toBytes());
  const int fName = p.FieldIndex(QStringLiteral("F_NAME")), fBalance = p.FieldIndex(QStringLiteral("F_CANCOSTMONEY"));
  if (p.Rows.empty() || fName < 0 || fBalance < 0) return stored;
  const QString master = ScalarText(Db(), QStringLiteral("SELECT F_MasterCARDID FROM T_MASTERSLAVERELATION WHERE "
                                                         "F_SlaveCARDID = ? AND F_MasterCARDID <> F_SlaveCARDID ORDER BY F_ID"),
                                    {card});
  const QString holder = master.isEmpty() ? card : master;
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT e.F_TYPE, e.F_CANCOSTMONEY, e.F_CURRENTUSEDMONEY, c.F_CANCOSTMONEY "
                                         "FROM T_ExpenseCard e LEFT JOIN T_CLIENT c ON c.F_ID = e.F_CARDID "
                                         "WHERE e.F_CARDID = ? ORDER BY e.F_ID"),
                          {holder});
  if (!q.next()) return stored;
  const auto money = [&](int i) {
    return q.value(i).isNull() ? Currency() : Db().FromDb(q.value(i), TColumnKind::Money).toCurrency(true);
  };
  if (master.isEmpty() && q.value(0).toString() != u"会员") return stored;
  TPacketRow& row = p.Rows.front();
  row.Values[size_t(fBalance)] = Variant(q.value(0).toString() == u"会员" ? money(3) - money(2) : money(1));
  if (!master.isEmpty()) {
    const QString name = TextOf(row.Values[size_t(fName)]).trimmed();
    row.Values[size_t(fName)] = Variant(name.isEmpty() ? master + QStringLiteral(u"子卡")
                                                       : master + QStringLiteral(u"子卡(") + name + u')');
  }
  return Variant(p.ToJson());
}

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
