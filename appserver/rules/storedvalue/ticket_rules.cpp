// Vouchers: the holder lookup of the checkout's voucher entry, the list of
// a period and the deletion of an unused one.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/storedvalue/period_bound.h"
#include "appserver/server_rule.h"
#include "srv/members/ticket_rule.h"

// The vouchers whose holder's name, telephone or card number is the text,
// whatever their state (the entry refuses used and voided ones itself).
Variant srv::TTicketRule::GetByNameCradIDPhone(const QString& aValue) {
  const QString v = aValue.trimmed();
  return Packets().Query(QStringLiteral("SELECT * FROM T_TICKET WHERE ? <> '' AND (F_NAME = ? OR F_PHONE = ? OR F_CLIENTID = ?) "
                                        "ORDER BY F_ID"),
                         {Variant(v), Variant(v), Variant(v), Variant(v)}, {QStringLiteral("T_TICKET")});
}

// One voucher by F_ID; an empty id gives the columns without rows.
Variant srv::TTicketRule::GetByAutoId(const QString& aAutoId) {
  const QString id = aAutoId.trimmed();
  return Packets().Query(QStringLiteral("SELECT * FROM T_TICKET WHERE F_ID = ? AND ? <> ''"), {Variant(id), Variant(id)},
                         {QStringLiteral("T_TICKET")});
}

// The vouchers of the period: issued in it by the shops (aIsSend), used in
// it in the shops (aIsUse), either when both; neither gives the shops'
// issued vouchers of any time. With the type's name and use kind.
Variant srv::TTicketRule::GetByBetweenDate(const QString& aShopId, const QString& aStartData, const QString& aEndData,
                                           bool aIsSend, bool aIsUse) {
  std::vector<Variant> params;
  const QStringList shops = UnquotedList(aShopId);
  const TDateTime start = PeriodBound(aStartData, "1900-01-01"), end = PeriodBound(aEndData, "3000-01-01");
  const auto part = [&](const char* shopColumn, const char* timeColumn) {
    QString sql = QStringLiteral("(t.%1 >= ? AND t.%1 <= ?").arg(QString::fromLatin1(timeColumn));
    params.push_back(Variant(start));
    params.push_back(Variant(end));
    if (!shops.isEmpty()) sql += QStringLiteral(" AND ") + InCondition(QStringLiteral("t.") + QString::fromLatin1(shopColumn), shops, params);
    return sql + u')';
  };
  QStringList terms;
  if (aIsSend) terms << part("F_SENDSHOPID", "F_SENDDATE");
  if (aIsUse) terms << part("F_CHECKOUTSHOPID", "F_CHECKOUTTIME");
  if (terms.isEmpty() && !shops.isEmpty()) terms << InCondition(QStringLiteral("t.F_SENDSHOPID"), shops, params);
  const QString where = terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" OR "));
  return Packets().Query(QStringLiteral("SELECT t.*, y.F_NAME AS F_TYPENAME, y.F_FACTORTYPE AS F_TYPEFACTOR FROM T_TICKET t "
                                        "LEFT JOIN T_TICKETTYPE y ON y.F_ID = t.F_TYPE") +
                             where + QStringLiteral(" ORDER BY t.F_SENDDATE, t.F_ID"),
                         params, {QStringLiteral("T_TICKET")});
}

// Deletes a voucher that no checkout used and no package holds; false with
// the reason otherwise.
bool srv::TTicketRule::DeleteByID(const QString& aID, QString& oMessage) {
  const QString id = aID.trimmed();
  QSqlQuery q = Db().Exec(QStringLiteral("DELETE FROM T_TICKET WHERE F_ID = ? AND F_STATE <> 1 AND COALESCE(F_CHECKOUTID, '') = '' "
                                         "AND COALESCE(F_PackageTicketIssuingID, '') = ''"),
                          {id});
  if (q.numRowsAffected() > 0) return true;
  oMessage = QStringLiteral(u"消费券[%1]不存在或已经使用").arg(id);
  return false;
}

// The vouchers a checkout used.
Variant srv::TTicketRule::GetByCheckOutId(const QString& aCheckOutId) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_TICKET WHERE F_CHECKOUTID = ? AND ? <> '' ORDER BY F_ID"),
                         {Variant(NotNullText(aCheckOutId).trimmed()), Variant(NotNullText(aCheckOutId).trimmed())},
                         {QStringLiteral("T_TICKET")});
}
