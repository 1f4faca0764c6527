// Vouchers (T_TICKET): the holder lookups of the checkout's voucher entry,
// the list of a period and the deletion of an unused one, a bill's
// vouchers, those a recharge promotion returns with its same-day guard,
// the vouchers of packages and the goods of voucher types, and the vouchers
// used at a period's checkouts.
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/rules/storedvalue/period_bound.h"
#include "appserver/server_rule.h"
#include "srv/members/ticket_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields TicketOperatorFields(u"T_TICKET", {u"F_SENDUSER", u"F_CHECKOUTUSER"});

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

Variant srv::TTicketRule::GetByReceiveID(const QString& aReceiveID) {
  return OfBill(Packets(), QStringLiteral("T_TICKET"), aReceiveID, QString(), QStringLiteral("t.F_ID"));
}

const TDeltaTables TicketSaveTables({u"TTicketRule.Save"}, {u"T_TICKET"});

void srv::TTicketRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_TICKET"), aDelta, oErrorCount, oMessage);
}

// Vouchers of the rule sent by the shop within the period.
bool srv::TTicketRule::CheckSameDayIsHaveClientPromotion(const QString& aShopID, const QString& aClientPromotionID,
                                                         const QString& aStartDate, const QString& aEndDate) {
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT COUNT(*) FROM T_TICKET WHERE F_ClientPromotionID = ? AND F_SENDSHOPID = ? "
                                         "AND F_SENDDATE >= ? AND F_SENDDATE <= ?"),
                          {NotNullText(aClientPromotionID), NotNullText(aShopID), PromotionTime(Db(), aStartDate),
                           PromotionTime(Db(), aEndDate)});
  return q.next() && q.value(0).toInt() > 0;
}

// The vouchers held by a card number, a name or a phone: the condition is a
// JSON object of the filled values, each compared for equality.
Variant srv::TTicketRule::GetByCondition(const QString& aCondition) {
  const QJsonObject values = QJsonDocument::fromJson(NotNullText(aCondition).toUtf8()).object();
  QStringList terms;
  std::vector<Variant> params;
  for (const char* field : {"F_CLIENTID", "F_NAME", "F_PHONE"}) {
    const QString value = values.value(QLatin1String(field)).toString().trimmed();
    if (value.isEmpty()) continue;
    terms << QStringLiteral("%1 = ?").arg(QLatin1String(field));
    params.emplace_back(value);
  }
  if (terms.isEmpty()) terms << QStringLiteral("1 = 0");
  return Packets().Query(QStringLiteral("SELECT * FROM T_TICKET WHERE ") + terms.join(QStringLiteral(" OR ")) +
                             QStringLiteral(" ORDER BY F_SENDDATE, F_ID"),
                         params, {QStringLiteral("T_TICKET")});
}

// ---- Vouchers of packages and of types ----

const TDeltaTables TicketRuleSaveTicketTypeGoodsDeltaTables({u"TTicketRule.SaveTicketTypeGoods"}, {u"T_TICKETTYPEGOODS"});

Variant srv::TTicketRule::GetByBetweenDateAndPackage(const QString& aShopId, const QString& aStartData, const QString& aEndData) {
  std::vector<Variant> params{Variant(PeriodBound(aStartData, "1900-01-01")), Variant(PeriodBound(aEndData, "3000-01-01"))};
  QString sql = QStringLiteral("SELECT t.*, y.F_NAME AS F_TYPENAME FROM T_TICKET t JOIN T_PACKAGETICKETISSUING i "
                               "ON i.F_ID = t.F_PackageTicketIssuingID LEFT JOIN T_TICKETTYPE y ON y.F_ID = t.F_TYPE "
                               "WHERE i.F_SendDateTime >= ? AND i.F_SendDateTime <= ?");
  if (const QStringList shops = UnquotedList(aShopId); !shops.isEmpty())
    sql += QStringLiteral(" AND ") + InCondition(QStringLiteral("i.F_SHOPID"), shops, params);
  return Packets().Query(sql + QStringLiteral(" ORDER BY t.F_PackageTicketIssuingID, t.F_ID"), params, {QStringLiteral("T_TICKET")});
}

bool srv::TTicketRule::CheckCanNotBackPackage(const QString& aPackageTicketIssuingID) {
  return !Db().Scalar(QStringLiteral("SELECT 1 FROM T_TICKET WHERE F_PackageTicketIssuingID = ? AND F_STATE = 1"),
                      {NotNullText(aPackageTicketIssuingID).trimmed()})
              .isNull();
}

Variant srv::TTicketRule::GetByType(const QString& aType) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_TICKET WHERE F_TYPE = ? ORDER BY F_ID"),
                         {Variant(NotNullText(aType).trimmed())}, {QStringLiteral("T_TICKET")});
}

Variant srv::TTicketRule::GetTicketTypeGoodsByTicketID(const QString& aTicketTypeID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_TICKETTYPEGOODS WHERE F_TicketTypeID = ? ORDER BY F_ID"),
                         {Variant(NotNullText(aTicketTypeID).trimmed())}, {QStringLiteral("T_TICKETTYPEGOODS")});
}

// The goods rows of the types of a shop and of the types without one.
Variant srv::TTicketRule::GetTicketTypeGoodsAll(const QString& aShopID) {
  const QString shop = NotNullText(aShopID).trimmed();
  return Packets().Query(QStringLiteral("SELECT g.* FROM T_TICKETTYPEGOODS g JOIN T_TICKETTYPE y ON y.F_ID = g.F_TicketTypeID "
                                        "WHERE ? = '' OR y.F_ShopID IS NULL OR y.F_ShopID = '' OR y.F_ShopID = ? "
                                        "ORDER BY g.F_TicketTypeID, g.F_ID"),
                         {Variant(shop), Variant(shop)}, {QStringLiteral("T_TICKETTYPEGOODS")});
}

void srv::TTicketRule::SaveTicketTypeGoods(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_TICKETTYPEGOODS"), aDelta, oErrorCount, oMessage);
}

// The texts come as the window shows them; an empty one is an open bound.
Variant srv::TTicketRule::GetCheckoutTicketDetail(const QString& aStartDate, const QString& aEndDate, const QString& aShopId) {
  QVariantList values{report_rows::LogTime(Db(), aStartDate, false), report_rows::LogTime(Db(), aEndDate, true)};
  const QString from =
      QStringLiteral("FROM T_TICKET t JOIN T_CHECKOUT co ON co.F_ID = t.F_CHECKOUTID LEFT JOIN T_TICKETTYPE tt ON "
                     "tt.F_ID = t.F_TYPEID LEFT JOIN T_CONSUME c ON c.F_ID = t.F_CONSUMEID LEFT JOIN T_GOODS g ON "
                     "g.F_ID = c.F_GOODSID WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
      report_rows::InIds(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopId)), values) +
      QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, t.F_CHECKOUTID, t.F_ID");
  return report_rows::ReadRows(Db(),
                  {{"F_ID", 'T', 50, "t.F_ID"}, {"F_SNID", 'T', 50, "t.F_SNID"}, {"F_SENDSHOPID", 'T', 10, "t.F_SENDSHOPID"},
                   {"F_MONEY", 'M', 0, "COALESCE(t.F_MONEY, 0)"}, {"F_OLDMONEY", 'M', 0, "COALESCE(t.F_OLDMONEY, 0)"},
                   {"F_CHECKOUTID", 'T', 50, "t.F_CHECKOUTID"}, {"T_TYPENAME", 'T', 50, "COALESCE(tt.F_NAME, t.F_TYPE)"},
                   {"T_TYPEID", 'T', 10, "t.F_TYPEID"}, {"F_DATETIME", 'D', 0, "co.F_CHECKOUTDATETIME"},
                   {"F_SHOPID", 'T', 10, "co.F_SHOPID"}, {"F_USERID", 'T', 50, "co.F_USERID"},
                   {"F_GOODSID", 'T', 30, "c.F_GOODSID"}, {"F_GOODSNAME", 'T', 100, "g.F_NAME"},
                   {"F_IsECoupon", 'I', 0, "COALESCE(t.F_IsECoupon, 0)"},
                   {"F_BUYERPAYMONEY", 'M', 0, "COALESCE(t.F_BUYERPAYMONEY, 0)"}},
                  from, values);
}
