// Card-type upgrades: the plans, the members who met one, and an upgrade
// saved with its log row.
#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/members/promote_plan_rule.h"

namespace {

// The shop box's text, ids joined by ";", as the quoted comma list of the
// plain reads; empty for every shop.
QString PromoteShops(const QString& aShopID) {
  QStringList shops;
  for (const QString& s : NotNullText(aShopID).split(u';', Qt::SkipEmptyParts))
    if (!s.trimmed().isEmpty()) shops << QStringLiteral("'%1'").arg(s.trimmed().remove(u'\''));
  return shops.join(u',');
}

// What an upgrade changes of a member: the card type and its discounts.
const QStringList UpgradeFields{QStringLiteral("F_CARDTYPEID"),   QStringLiteral("F_REBATE"),
                                QStringLiteral("F_SERVEREBATE"),  QStringLiteral("F_GOODSREBATE"),
                                QStringLiteral("F_GOODSREBATE1"), QStringLiteral("F_SERVEREBATE1"),
                                QStringLiteral("F_SERVEREBATE2"), QStringLiteral("F_SERVEREBATE3")};

// Whether every member row of the delta is a stored member with only the
// upgrade's fields changed.
bool OnlyUpgrades(const TDataPacket& aDelta) {
  for (const TPacketRow& row : aDelta.Rows) {
    if (row.State == TPacketRowState::Unmodified) continue;
    if (row.State != TPacketRowState::Modified) return false;
    for (size_t i = 0; i < aDelta.Fields.size() && i < row.Values.size(); ++i) {
      const Variant& now = row.Values[i];
      if (now.isUnassigned() || UpgradeFields.contains(aDelta.Fields[i].Name.toUpper())) continue;
      const Variant was = i < row.Original.size() ? row.Original[i] : Variant::Null();
      if (now.isNull() != was.isNull() || (!now.isNull() && now.toString() != was.toString())) return false;
    }
  }
  return true;
}

}  // namespace

// Members in use of a plan's source type whose consumption since the card
// was opened ("累计消费") or since 1 January ("本年消费") reaches the plan.
Variant srv::TPromotePlanRule::GetPromoteClientData(const QString& aShopID) {
  const QDate today = QDate::currentDate();
  const Variant yearStart(TDateTime::fromQDate(QDate(today.year(), 1, 1)));
  const Variant now(TDateTime::fromQDate(today));
  const Variant far(TDateTime::fromQDate(QDate(1900, 1, 1)));
  return PlainRead(
      Packets(),
      QStringLiteral(
          "SELECT * FROM (SELECT c.F_SHOPID, c.F_DATE, CASE WHEN p.F_CALWAY = '本年消费' THEN ? ELSE ? END AS F_curYear, "
          "c.F_ID, c.F_CARDTYPEID, p.F_TOCARDTYPEID, p.F_CALWAY, "
          "(SELECT COALESCE(SUM(o.F_CONSUME), 0) FROM T_CHECKOUT o WHERE o.F_CLIENTID = c.F_ID AND o.F_CHECKOUTDATETIME >= "
          "CASE WHEN p.F_CALWAY = '本年消费' THEN ? ELSE COALESCE(c.F_DATE, ?) END) AS f_curMoney, "
          "p.F_MONEY AS f_promoteplanmoney, c.F_MOVETEL, c.F_NAME FROM T_PROMOTEPLAN p "
          "JOIN T_CLIENT c ON c.F_CARDTYPEID = p.F_CARDTYPEID AND (p.F_SHOPID IS NULL OR p.F_SHOPID = '' OR p.F_SHOPID = c.F_SHOPID) "
          "WHERE (c.F_STATE IS NULL OR c.F_STATE = '正常') AND {shop:c.F_SHOPID}) t "
          "WHERE t.f_curMoney >= t.f_promoteplanmoney ORDER BY t.F_SHOPID, t.F_ID"),
      QStringLiteral("T_CLIENT"), PromoteShops(aShopID), {yearStart, now, yearStart, far});
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields PromoteLogOperatorFields(u"T_PROMOTELOG", {u"F_USERID"});
const TDeltaTables PromotePlanRuleSaveLogAndClientDeltaTables({u"TPromotePlanRule.SavePromoteLogAndClient"},
                                                              {u"T_PROMOTELOG", u"T_CLIENT"});

// The member's new card type and discounts with the log row, together.
void srv::TPromotePlanRule::SavePromoteLogAndClient(const Variant& aPromoteLogDelta, const Variant& aClientDelta,
                                                    int& oErrorCount, QString& oErrorMsg) {
  TSaveSteps steps;
  steps.statements = [&] {
    if (aPromoteLogDelta.isEmptyOrNull() || aClientDelta.isEmptyOrNull())
      throw ESaveRefusal(1, QStringLiteral(u"会员数据或日志未生成成功!"));
    const TDataPacket members = TDataPacket::Parse(aClientDelta.toBytes());
    if (!OnlyUpgrades(members)) throw ESaveRefusal(1, QStringLiteral(u"会员卡升级只能修改会员的卡类型和折扣!"));
    Packets().ApplyDelta(QStringLiteral("T_CLIENT"), members);
    Packets().ApplyDelta(QStringLiteral("T_PROMOTELOG"), TDataPacket::Parse(aPromoteLogDelta.toBytes()));
  };
  SaveInTransaction(steps, oErrorCount, oErrorMsg);
}

// The upgrades of a period with the member's name and mobile: a date
// ("yyyy-MM-dd") takes its whole day, a date and time is taken as it stands
// (the end excluded).
Variant srv::TPromotePlanRule::GetPromoteClientLogData(const QString& aShopID, const QString& aStartDate,
                                                       const QString& aEndDate) {
  const auto bound = [](const QString& aText, int aAfter) {
    const QString text = NotNullText(aText).trimmed();
    if (text.size() > 10) {
      const QDateTime at = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      if (at.isValid()) return Variant(TDateTime::fromQDateTime(at));
    }
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? Variant(TDateTime::fromQDate(d.addDays(aAfter))) : Variant::Null();
  };
  return PlainRead(Packets(),
                   QStringLiteral("SELECT l.*, c.F_NAME, c.F_MOVETEL FROM T_PROMOTELOG l LEFT JOIN T_CLIENT c ON c.F_ID = l.F_CLIENTID "
                                  "WHERE l.F_DATETIME >= ? AND l.F_DATETIME < ? AND {shop:l.F_SHOPID} "
                                  "ORDER BY l.F_DATETIME, l.F_ID"),
                   QStringLiteral("T_PROMOTELOG"), PromoteShops(aShopID), {bound(aStartDate, 0), bound(aEndDate, 1)});
}
