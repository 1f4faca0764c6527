// The WeChat recharge orders: by the day of the order, or of one card.
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/server_rule.h"
#include "platform/date_time.h"
#include "srv/frontdesk/trade_no_rule.h"

namespace {

const QString TradeNoSelect = QStringLiteral(
    "SELECT t.id AS id, t.openid AS openid, t.outtradeno AS outtradeno, t.cardid AS cardid, t.maketime AS maketime, "
    "t.money AS money, t.state AS state, t.endtime AS endtime, t.paytype AS paytype, t.alipayid AS alipayid, "
    "t.remark AS remark FROM T_TRADENO t ");

}  // namespace

// The orders made from the start date to the end date, both whole days
// ("yyyy-MM-dd"; an empty or unreadable date is an open end).
Variant srv::TTradeNoRule::GetTradeNoData(const QString& aStartDate, const QString& aEndDate) {
  TDateTime end;
  const QString endText = NotNullText(aEndDate).trimmed().replace(u'/', u'-');
  const Variant before = endText.size() == 10 && TDateTime::TryStrToDate(endText, &end)
                             ? Variant(TDateTime(end.value() + 1))
                             : PeriodBound(aEndDate, true);
  return PlainRead(Packets(), TradeNoSelect + QStringLiteral("WHERE t.maketime >= ? AND t.maketime < ? ORDER BY t.maketime, t.id"),
                   QStringLiteral("T_TRADENO"), QString(), {PeriodBound(aStartDate, false), before});
}

// Every order of one card, whatever its day.
Variant srv::TTradeNoRule::GetTradeNoDataByCardId(const QString& aCardId) {
  return PlainRead(Packets(), TradeNoSelect + QStringLiteral("WHERE t.cardid = ? ORDER BY t.maketime, t.id"),
                   QStringLiteral("T_TRADENO"), QString(), {Variant(NotNullText(aCardId).trimmed())});
}
