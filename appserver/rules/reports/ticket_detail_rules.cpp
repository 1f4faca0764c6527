// The vouchers used at the period's checkouts, one row per voucher, with
// the amount each covered, its type and the item it paid for; and the
// staff's return visits to rooms.
#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/room_rule.h"
#include "srv/members/ticket_rule.h"

using namespace report_rows;

// The texts come as the window shows them; an empty one is an open bound.
Variant srv::TTicketRule::GetCheckoutTicketDetail(const QString& aStartDate, const QString& aEndDate, const QString& aShopId) {
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  const QString from =
      QStringLiteral("FROM T_TICKET t JOIN T_CHECKOUT co ON co.F_ID = t.F_CHECKOUTID LEFT JOIN T_TICKETTYPE tt ON "
                     "tt.F_ID = t.F_TYPEID LEFT JOIN T_CONSUME c ON c.F_ID = t.F_CONSUMEID LEFT JOIN T_GOODS g ON "
                     "g.F_ID = c.F_GOODSID WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
      InIds(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopId)), values) +
      QStringLiteral(" ORDER BY co.F_CHECKOUTDATETIME, t.F_CHECKOUTID, t.F_ID");
  return ReadRows(Db(),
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

// The return visits to rooms started in the period, with the room's shown
// number, the staff member and the kind's name.
Variant srv::TRoomRule::GetAllRoomCheckLog(const QString& aStartDateTime, const QString& aEndDateTime,
                                           const QString& aShopId) {
  QVariantList values{LogTime(Db(), aStartDateTime, false), LogTime(Db(), aEndDateTime, true)};
  const QString from =
      QStringLiteral("FROM T_ROOMCHECKLOG l LEFT JOIN T_ROOM rm ON rm.F_ID = l.F_ROOMID LEFT JOIN T_WORKER w ON "
                     "w.F_ARCHIVESID = l.F_WORKERID LEFT JOIN T_ROOMCHECKTYPE t ON t.F_ID = l.F_TYPE WHERE "
                     "l.F_STARTDATETIME >= ? AND l.F_STARTDATETIME <= ? AND ") +
      InIds(QStringLiteral("l.F_SHOPID"), UnquotedList(NotNullText(aShopId)), values) +
      QStringLiteral(" ORDER BY l.F_STARTDATETIME, l.F_ID");
  return ReadRows(Db(),
                  {{"F_TYPE", 'T', 50, "COALESCE(t.F_NAME, l.F_TYPE)"}, {"F_ROOMSHOWID", 'T', 10, "rm.F_SHOWID"},
                   {"F_WORKERSHOWID", 'T', 10, "w.F_ID"}, {"F_WORKERNAME", 'T', 30, "w.F_NAME"},
                   {"F_STARTDATETIME", 'D', 0, "l.F_STARTDATETIME"}, {"F_ENDDATETIME", 'D', 0, "l.F_ENDDATETIME"},
                   {"F_ROOMID", 'T', 10, "l.F_ROOMID"}, {"F_WORKERID", 'T', 10, "l.F_WORKERID"},
                   {"F_SHOPID", 'T', 10, "l.F_SHOPID"}},
                  from, values);
}
