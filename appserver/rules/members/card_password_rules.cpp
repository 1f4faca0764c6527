// The card keys (TCardMangerRule): a shop's keys, the issued cards with
// their keys, and one key added from an imported row.
#include <QRegularExpression>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/date_time.h"
#include "srv/members/card_manger_rule.h"

Variant srv::TCardMangerRule::GetPassWordByShop(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_CARDPASSWORD WHERE {shop:F_SHOPID} ORDER BY F_CARDID",
                   u"T_CARDPASSWORD", NotNullText(aShopID).trimmed());
}

// The stock's cards of the shop that have a key.
Variant srv::TCardMangerRule::GetVByShop(const QString& aShopID) {
  return PlainRead(Packets(),
                   u"SELECT m.F_ID AS F_CARDID, p.F_PASSWORD, m.F_INTERNALCARDID, m.F_STATE, m.F_TYPE, "
                   u"p.F_CARDTYPEID, m.F_SHOPID, m.F_USERID, m.F_DATETIME, p.F_REMARK "
                   u"FROM T_CARDMANGER m JOIN T_CARDPASSWORD p ON p.F_CARDID = m.F_ID "
                   u"WHERE {shop:m.F_SHOPID} ORDER BY m.F_ID",
                   u"T_CARDMANGER", NotNullText(aShopID).trimmed());
}

// One imported key: the values are checked and inserted bound; -1 when the
// row is refused (a value missing or too long, a digest that is not one, a
// card that already has a key), else 1.
int srv::TCardMangerRule::AddCardPassWord(const QString& aCardID, const QString& aPassWord,
                                          const QString& aShopID, const QString& aCardTypeID,
                                          const QString& aRemark) {
  const QString card = NotNullText(aCardID).trimmed(), digest = NotNullText(aPassWord).trimmed();
  const QString shop = NotNullText(aShopID).trimmed(), type = NotNullText(aCardTypeID).trimmed();
  const QString remark = NotNullText(aRemark);
  static const QRegularExpression digestForm(QStringLiteral("^[0-9A-F]{32}$"));
  if (card.isEmpty() || card.size() > 30 || !digestForm.match(digest).hasMatch() || shop.size() > 10 ||
      type.size() > 10 || remark.size() > 250)
    return -1;
  const auto orNull = [](const QString& a) { return a.isEmpty() ? QVariant() : QVariant(a); };
  TSaveSteps steps;
  steps.statements = [&] {
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CARDPASSWORD WHERE F_CARDID = ?"), {card})
            .toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral(u"卡号[%1]已有密钥!").arg(card));
    Db().Exec(QStringLiteral(
                  "INSERT INTO T_CARDPASSWORD (F_CARDID, F_PASSWORD, F_SHOPID, F_DATETIME, F_CARDTYPEID, "
                  "F_REMARK) VALUES (?, ?, ?, ?, ?, ?)"),
              {card, digest, orNull(shop), Db().ToDb(Variant(TDateTime::Now()), TColumnKind::DateTime),
               orNull(type), orNull(remark)});
  };
  return SaveInTransaction(steps).errorCount == 0 ? 1 : -1;
}
