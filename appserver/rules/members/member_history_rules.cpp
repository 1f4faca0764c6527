// One member's history for the member overview: the consumption lines of
// the member's checkouts, checkouts, recharges, card
// changes, SMS monthly fees and the balance log of a period.
#include <QSqlQuery>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/members/card_change_rule.h"
#include "srv/members/client_rule.h"
#include "srv/members/money_log_rule.h"
#include "srv/members/sms_rule.h"
#include "srv/members/supplement_rule.h"

namespace {

// A period bound as "yyyy-MM-dd HH:mm:ss", or a date (the whole day at the
// end); an empty bound is open.
Variant HistoryTime(const QString& aText, bool aEnd) {
  QString text = NotNullText(aText).trimmed().replace(u'/', u'-');
  if (text.isEmpty()) text = aEnd ? QStringLiteral("3000-01-01") : QStringLiteral("1900-01-01");
  TDateTime t;
  if (text.size() > 10 && TDateTime::TryStrToDateTime(text, &t)) return Variant(t);
  if (!TDateTime::TryStrToDate(text.left(10), &t)) throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant(TDateTime(t.value() + (aEnd ? 86399.0 / 86400.0 : 0.0)));
}

std::vector<Variant> HistoryParams(const QString& aStart, const QString& aEnd, const QString& aID) {
  return {HistoryTime(aStart, false), HistoryTime(aEnd, true), Variant(NotNullText(aID).trimmed())};
}

}  // namespace

// The lines of the member's checkouts in the period, with the checkout id.
Variant srv::TClientRule::GetUnionCourse(const QString& aStartDate, const QString& aEndDate, const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT r.F_CHECKOUTID AS F_CheckoutID, g.F_NAME AS F_GOODSNAME, c.F_PRICE, c.F_GATHERINGSUM AS F_SUM, "
                     "c.F_WORKERDEDUCT, c.F_USERID, r.F_HANDBRANDID, r.F_ROOMID, c.F_ENTERDATETIME AS F_DATETIME, "
                     "c.F_RECEIVEID, c.F_OLDPRICE, c.F_AMOUNT, c.F_ISPRESENT, c.F_TIMEMEMBERID, c.F_ISTIME, r.F_SHOPID, "
                     "c.F_GOODSID, c.F_REMARK FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                     "JOIN T_CHECKOUT o ON o.F_ID = r.F_CHECKOUTID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                     "WHERE o.F_DATETIME >= ? AND o.F_DATETIME <= ? AND o.F_CLIENTID = ? "
                     "ORDER BY o.F_DATETIME, c.F_ID"),
      HistoryParams(aStartDate, aEndDate, aID));
}

Variant srv::TCheckOutRule::GetByDateID(const QString& aStartDate, const QString& aEndDate, const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CHECKOUT WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND F_CLIENTID = ? "
                                        "ORDER BY F_DATETIME, F_ID"),
                         HistoryParams(aStartDate, aEndDate, aID), {QStringLiteral("T_CHECKOUT")});
}

// The member's recharges with the member's name and card type.
Variant srv::TSupplementRule::GetVByDateID(const QString& aStartDate, const QString& aEndDate, const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT s.F_ID, s.F_CLIENTID, c.F_NAME, t.F_NAME AS F_CARDTYPENAME, s.F_DATETIME, s.F_MONEY, "
                     "s.F_FACTMONEY AS F_CANCOSTMONEY, c.F_CANCOSTMONEY AS F_CLIENTCANCOSTMONEY, 0 AS F_WORKERDEDUCT, "
                     "s.F_REMARK, s.F_SHOPID, s.F_USERID FROM T_SUPPLEMENT s LEFT JOIN T_CLIENT c ON c.F_ID = s.F_CLIENTID "
                     "LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                     "WHERE s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND s.F_CLIENTID = ? ORDER BY s.F_DATETIME, s.F_ID"),
      HistoryParams(aStartDate, aEndDate, aID));
}

// Transfers and replacements from or to the member.
Variant srv::TCardChangeRule::GetCardChangeByClient(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aClientID) {
  std::vector<Variant> p = HistoryParams(aStartDate, aEndDate, aClientID);
  p.push_back(p.back());
  return Packets().Query(QStringLiteral("SELECT * FROM T_CARDCHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND "
                                        "(F_CLIENTID = ? OR F_NEWCLIENTID = ?) ORDER BY F_DATETIME, F_AUTOID"),
                         p, {QStringLiteral("T_CARDCHANGELOG")});
}

// The transfers and replacements of a period made in the shops (a quoted
// list; every shop when empty).
Variant srv::TCardChangeRule::GetBetweenDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopId) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT * FROM T_CARDCHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND "
                                  "{shop:F_CURSHOPID} ORDER BY F_DATETIME, F_AUTOID"),
                   QStringLiteral("T_CARDCHANGELOG"), NotNullText(aShopId),
                   {HistoryTime(aStartDate, false), HistoryTime(aEndDate, true)});
}

Variant srv::TSMSRule::GetVMonthFeeByClientID(const QString& aStartDate, const QString& aEndDate, const QString& aClientID) {
  return Packets().Query(
      QStringLiteral("SELECT f.F_CLIENTID, c.F_NAME, c.F_MOVETEL AS f_movetel, f.F_FEE, f.F_DATETIME, c.F_CANCOSTMONEY, "
                     "f.F_SHOPID, f.F_USERID, f.F_REMARK FROM T_SMSMONTHFEE f LEFT JOIN T_CLIENT c ON c.F_ID = f.F_CLIENTID "
                     "WHERE f.F_DATETIME >= ? AND f.F_DATETIME <= ? AND f.F_CLIENTID = ? ORDER BY f.F_DATETIME, f.F_AUTOID"),
      HistoryParams(aStartDate, aEndDate, aClientID));
}

Variant srv::TMoneyLogRule::GetLogByDateTimeWithMemberID(TDateTime aStartTime, TDateTime aEndTime, const QString& aID) {
  // F_REMARK is the window's own column, made from the amounts and the action.
  return Packets().Query(QStringLiteral("SELECT F_ID, F_DATETIME, F_ACTION, F_USERID, F_OLDMONEY, F_CURMONEY, F_KEYID, "
                                        "F_OLDDATETIME, F_SHOPID, F_MEMBERID, F_MEMBERNAME, F_UNSUPPLEMENTID FROM T_MONEYLOG "
                                        "WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND F_MEMBERID = ? "
                                        "ORDER BY F_DATETIME, F_ID"),
                         {Variant(aStartTime), Variant(aEndTime), Variant(NotNullText(aID).trimmed())},
                         {QStringLiteral("T_MONEYLOG")});
}

// ---- A member's consumption card in a period (the overview's "消费明细") ----

namespace {

// The lines on the card (their own card id, else their bill's) entered in
// the period; c the line, r its bill.
const char16_t* const ExpenseCardLinesWhere =
    u"WHERE COALESCE(c.F_ExpenseCardID, r.F_ExpenseCardID) = ? AND c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME <= ? ";

std::vector<Variant> ExpenseCardParams(const QString& aCardID, const QString& aStart, const QString& aEnd) {
  return {Variant(NotNullText(aCardID).trimmed()), HistoryTime(aStart, false), HistoryTime(aEnd, true)};
}

}  // namespace

namespace {

// The consumption lines of a card with their goods, tag and room shown.
Variant ExpenseCardLines(TPacketService packets, const QString& aWhere, const std::vector<Variant>& aParams) {
  return packets.Query(
      QStringLiteral("SELECT COALESCE(c.F_ExpenseCardID, r.F_ExpenseCardID) AS F_ExpenseCardID, g.F_NAME AS F_GoodsName, "
                     "c.F_AMOUNT, c.F_GATHERINGSUM, c.F_WORKERDEDUCT, r.F_HANDBRANDID AS F_HandBrandID, r.F_ROOMID AS F_RoomID, "
                     "c.F_PRICE, c.F_REBATE, c.F_RECEIVABLESUM, c.F_TICKETMONEY, "
                     "c.F_ExpenseCardCode, c.F_RECEIVEID, r.F_CHECKOUTID, c.F_ENTERDATETIME, h.F_SHOWID AS F_HANDBRANDSHOWID, "
                     "m.F_SHOWID AS F_ROOMSHOWID, c.F_ID AS F_CONSUMEID ") +
          QStringLiteral("FROM T_CONSUME c LEFT JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                         "LEFT JOIN T_HANDBRAND h ON h.F_ID = r.F_HANDBRANDID LEFT JOIN T_ROOM m ON m.F_ID = r.F_ROOMID ") +
          aWhere + QStringLiteral("ORDER BY c.F_ENTERDATETIME, c.F_ID"),
      aParams);
}

}  // namespace

Variant srv::TConsumeRule::GetInExpenseCardIDByDate(const QString& aExpenseCardID, const QString& aStartDate,
                                                    const QString& aEndDate) {
  return ExpenseCardLines(Packets(), QString::fromUtf16(ExpenseCardLinesWhere),
                          ExpenseCardParams(aExpenseCardID, aStartDate, aEndDate));
}

Variant srv::TConsumeRule::GetConsumeWorkerByExpenseCardIDAndDate(const QString& aCardID, const QString& aStartDate,
                                                                  const QString& aEndDate) {
  return Packets().Query(
      QStringLiteral("SELECT w.F_ID, w.F_CONSUMEID, w.F_RECEIVEID, w.F_HEADSHIPID, w.F_WORKERID, w.F_ISNAMED, w.F_MONEYFACTOR, "
                     "w.F_DEDUCTFACTOR, w.F_DEDUCTTYPE, w.F_GOODSDEDUCTAUTOID, w.F_DEDUCT, w.F_MONEY, w.F_ISADDCLOCK, "
                     "w.F_OUTDATETIME, w.F_BACKDATETIME, w.F_ENTERDATETIME, w.F_WALKTHROUGHINDEX, w.F_ISSTOPWALKTHROUGH, "
                     "w.F_SelClock, w.F_DONTWORKER FROM T_CONSUMEWORKER w WHERE w.F_CONSUMEID IN (SELECT c.F_ID FROM T_CONSUME c "
                     "LEFT JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID ") +
          QString::fromUtf16(ExpenseCardLinesWhere) + QStringLiteral(") ORDER BY w.F_CONSUMEID, w.F_HEADSHIPID"),
      ExpenseCardParams(aCardID, aStartDate, aEndDate));
}
