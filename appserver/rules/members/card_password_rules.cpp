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

// One imported key: the values are checked and inserted bound; -1 and the
// reason when the row is refused (a value missing or too long, a digest
// that is not one, a card that already has a key), else 1.
int srv::TCardMangerRule::AddCardPassWord(const QString& aCardID, const QString& aPassWord,
                                          const QString& aShopID, const QString& aCardTypeID,
                                          const QString& aRemark, QString& oMessage) {
  oMessage.clear();
  const QString card = NotNullText(aCardID).trimmed(), digest = NotNullText(aPassWord).trimmed();
  const QString shop = NotNullText(aShopID).trimmed(), type = NotNullText(aCardTypeID).trimmed();
  const QString remark = NotNullText(aRemark);
  static const QRegularExpression digestForm(QStringLiteral("^[0-9A-F]{32}$"));
  const struct {
    const char16_t* name;
    const QString& text;
    int size;
  } sizes[] = {{u"卡号", card, 30}, {u"店号", shop, 10}, {u"卡类型编号", type, 10}, {u"备注", remark, 250}};
  if (card.isEmpty()) oMessage = QStringLiteral(u"卡号不能为空!");
  for (const auto& s : sizes)
    if (oMessage.isEmpty() && s.text.size() > s.size)
      oMessage = QStringLiteral(u"%1超过%2个字符!").arg(QString::fromUtf16(s.name)).arg(s.size);
  if (oMessage.isEmpty() && !digestForm.match(digest).hasMatch()) oMessage = QStringLiteral(u"卡密钥不是合法的摘要!");
  if (!oMessage.isEmpty()) return -1;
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
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0 ? 1 : -1;
}
