// The consumption reads of the report windows (TConsumeRule): goods sold
// by item and line, per operator, the vouchers of an operator's checkouts,
// the consumption detail and its footer, and the clocks per hour; from the
// saved bills, their lines and the day sums.
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <tuple>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "appserver/sql_dialect.h"
#include "srv/frontdesk/consume_rule.h"

using namespace report_rows;

namespace {

// The statement's groups (key, name, amount sum, takings sum as MoneySum)
// in key order, as a packet of the key, its name, F_AMOUNT and F_MONEY.
Variant SumsByKey(QSqlQuery& q, const QString& aKeyField, const QString& aNameField) {
  std::map<QString, std::tuple<QString, Currency, Currency>> sums;
  while (q.next()) {
    auto& s = sums[TextAt(q, 0)];
    std::get<0>(s) = TextAt(q, 1);
    std::get<1>(s) += MoneySumAt(q, 2);
    std::get<2>(s) += MoneySumAt(q, 3);
  }
  TPacketBuilder b;
  b.Text(aKeyField, 30).Text(aNameField, 100).Money(QStringLiteral("F_AMOUNT")).Money(QStringLiteral("F_MONEY"));
  for (const auto& [id, s] : sums) b.Row({Variant(id), Variant(std::get<0>(s)), Variant(std::get<1>(s)), Variant(std::get<2>(s))});
  return b.Packet();
}

}  // namespace

// The goods of one operator's checkouts: amount and takings per item.
Variant srv::TConsumeRule::GetGoodsSaleStatByUserId(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID, const QString& aUserId) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT c.F_GOODSID, MAX(g.F_NAME), ") + MoneySum(QStringLiteral("c.F_AMOUNT")) + QStringLiteral(", ") +
          MoneySum(QStringLiteral("c.F_GATHERINGSUM")) +
          QStringLiteral(" FROM T_CHECKOUT co "
                         "JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID "
                         "JOIN T_GOODS g ON g.F_ID = c.F_GOODSID WHERE COALESCE(g.F_TIMEKEEPING, 0) = 0 AND "
                         "co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
          ShopAndUser(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("co.F_USERID"), NotNullText(aUserId), values) +
          QStringLiteral(" GROUP BY c.F_GOODSID"),
      values);
  return SumsByKey(q, QStringLiteral("F_GOODSID"), QStringLiteral("F_GOODSNAME"));
}

// The vouchers that paid one operator's checkouts.
Variant srv::TConsumeRule::GetConsumeTicketByUserId(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID, const QString& aUserId) {
  const TPeriod p = PeriodOf(aStartDate, aEndDate, QString(), QString());
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT t.F_ID, t.F_TYPE, t.F_MONEY, co.F_ID FROM T_TICKET t JOIN T_CHECKOUT co ON co.F_ID = t.F_CHECKOUTID "
                     "WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
          ShopAndUser(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("co.F_USERID"), NotNullText(aUserId), values),
      values);
  TPacketBuilder b;
  b.Text(QStringLiteral("F_ID"), 50).Text(QStringLiteral("F_TYPE"), 10).Money(QStringLiteral("F_MONEY"));
  b.Text(QStringLiteral("F_CHECKOUTID"), 30);
  while (q.next()) b.Row({Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(MoneyAt(Db(), q, 2)), Variant(TextAt(q, 3))});
  return b.Packet();
}

namespace {

// The consumption lines a goods sales read counts.
enum class TGoodsLines {
  CheckedOut,      // of the bills checked out in the period (by checkout time)
  EnteredAll,      // entered in the period, checked out or not
  EnteredOpen,     // entered in the period, of bills not checked out yet
};

// FROM and WHERE of the lines of the period in the shops (and of the
// operator when aUserID is given), the values bound.
QString GoodsLinesFrom(TDatabase& db, TGoodsLines aLines, const QString& aStartDate, const QString& aEndDate,
                       const QString& aShopID, const QString& aUserID, QVariantList& aValues, bool aRoomArea = false) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  aValues << DbTime(db, p.start) << DbTime(db, p.end);
  QString sql = QStringLiteral(
      "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID LEFT JOIN T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID "
      "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
      "LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID ");
  // The room's area, for the reads by room area.
  if (aRoomArea) sql += QStringLiteral("LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID ");
  sql += QStringLiteral("WHERE ");
  switch (aLines) {
    case TGoodsLines::CheckedOut:
      sql += QStringLiteral("co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ");
      break;
    case TGoodsLines::EnteredAll:
      sql += QStringLiteral("c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME <= ? AND ");
      break;
    case TGoodsLines::EnteredOpen:
      sql += QStringLiteral("c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME <= ? AND co.F_ID IS NULL AND ");
      break;
  }
  return sql + ShopAndUser(QStringLiteral("r.F_SHOPID"), UnquotedList(NotNullText(aShopID)),
                           QStringLiteral("COALESCE(co.F_USERID, c.F_USERID)"), NotNullText(aUserID), aValues);
}

// One row per line: what the goods sales detail shows; only the first
// aRows in its order when aRows is not negative.
Variant GoodsSaleLines(TDatabase& db, TGoodsLines aLines, const QString& aStartDate, const QString& aEndDate,
                       const QString& aShopID, const QString& aUserID, bool aRoomArea = false, int aRows = -1) {
  static const std::vector<TColumn> plain = {
      {"F_GOODSTYPENAME", 'T', 50, "t.F_NAME"}, {"F_GOODSTYPE1ID", 'T', 10, "g.F_GOODSTYPE1ID"},
      {"F_GOODSTYPE1NAME", 'T', 50, "t1.F_NAME"}, {"F_GOODSTYPEID", 'T', 10, "g.F_GOODSTYPEID"},
      {"f_enterdatetime", 'D', 0, "c.F_ENTERDATETIME"}, {"F_DATETIME", 'D', 0, "co.F_CHECKOUTDATETIME"},
      {"F_GOODSID", 'T', 30, "c.F_GOODSID"}, {"F_GOODSNAME", 'T', 100, "g.F_NAME"}, {"F_PRICE", 'M', 0, "c.F_PRICE"},
      {"F_AMOUNT", 'M', 0, "c.F_AMOUNT"}, {"F_GATHERINGSUM", 'M', 0, "c.F_GATHERINGSUM"}, {"F_COST", 'M', 0, "c.F_COST"},
      {"F_ROOMID", 'T', 10, "r.F_ROOMID"}, {"F_SUM", 'M', 0, "c.F_PRICE * c.F_AMOUNT"},
      {"F_HANDBRANDID", 'T', 10, "r.F_HANDBRANDID"}, {"F_USERID", 'T', 50, "COALESCE(co.F_USERID, c.F_USERID)"}};
  static const std::vector<TColumn> withArea = [] {
    std::vector<TColumn> c = plain;
    c.push_back({"F_ROOMAREA", 'T', 50, "COALESCE(rm.F_ROOMAREANAME, '')"});
    return c;
  }();
  QVariantList values;
  QString sql = GoodsLinesFrom(db, aLines, aStartDate, aEndDate, aShopID, aUserID, values, aRoomArea) +
                QStringLiteral(" ORDER BY c.F_ENTERDATETIME, c.F_ID");
  if (aRows >= 0) {
    sql += QStringLiteral(" LIMIT ?");
    values << aRows;
  }
  return ReadRows(db, aRoomArea ? withArea : plain, sql, values);
}

TGoodsLines GoodsLinesKind(int aLines) {
  switch (aLines) {
    case 0: return TGoodsLines::CheckedOut;
    case 1: return TGoodsLines::EnteredAll;
    case 2: return TGoodsLines::EnteredOpen;
    default: throw EApplyError(QStringLiteral("产品消费明细的行类别[%1]无效").arg(aLines));
  }
}

// One row per item (per item and price with option 2, "合并相同项目分离
//单价"), summed in the statement, the largest takings first.
Variant GoodsSaleStat(TDatabase& db, TGoodsLines aLines, const QString& aStartDate, const QString& aEndDate,
                      const QString& aShopID, int aOption, bool aRoomArea = false) {
  const bool byPrice = aOption == 2;
  QVariantList values;
  QSqlQuery q;
  if (aLines != TGoodsLines::EnteredOpen && !aRoomArea) {
    // From the day sums and the lines of the period's ends.
    QString sql = QStringLiteral("SELECT NULLIF(s.F_GOODSID, ''), MAX(g.F_NAME), MAX(g.F_GOODSTYPEID), MAX(g.F_GOODSTYPE1ID), "
                                 "MAX(t1.F_NAME), MAX(t.F_NAME), %1, SUM(s.F_AMOUNT), SUM(s.F_SUM), SUM(s.F_GATHERINGSUM), "
                                 "SUM(s.F_PROFIT) FROM ")
                      .arg(byPrice ? QStringLiteral("s.F_PRICE") : QStringLiteral("MAX(s.F_PRICE)"));
    sql += DayShares(db, aLines == TGoodsLines::CheckedOut ? GoodsDaySums : EntryDaySums, PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString()), nullptr,
                     values);
    sql += QStringLiteral(" LEFT JOIN T_GOODS g ON g.F_ID = s.F_GOODSID LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID "
                          "LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID WHERE ") +
           InIds(QStringLiteral("s.F_BILLSHOPID"), UnquotedList(NotNullText(aShopID)), values) +
           QStringLiteral(" GROUP BY s.F_GOODSID") + (byPrice ? QStringLiteral(", s.F_PRICE") : QString()) +
           QStringLiteral(" ORDER BY 10 DESC, 1");
    q = db.Exec(sql, values);
  } else {
    const QString from = GoodsLinesFrom(db, aLines, aStartDate, aEndDate, aShopID, QString(), values, aRoomArea);
    const QString area = QStringLiteral("COALESCE(rm.F_ROOMAREANAME, '')");
    q = db.Exec(
        QStringLiteral("SELECT c.F_GOODSID, MAX(g.F_NAME), MAX(g.F_GOODSTYPEID), MAX(g.F_GOODSTYPE1ID), MAX(t1.F_NAME), "
                       "MAX(t.F_NAME), %1, %2, %3, %4, %5%6 ")
                .arg(byPrice ? QStringLiteral("c.F_PRICE") : QStringLiteral("MAX(c.F_PRICE)"), MoneySum(QStringLiteral("c.F_AMOUNT")),
                     MoneySum(QStringLiteral("c.F_PRICE * c.F_AMOUNT")), MoneySum(QStringLiteral("c.F_GATHERINGSUM")),
                     GrossProfitSum(db), aRoomArea ? QStringLiteral(", ") + area : QString()) +
            from + QStringLiteral(" GROUP BY c.F_GOODSID") + (byPrice ? QStringLiteral(", c.F_PRICE") : QString()) +
            (aRoomArea ? QStringLiteral(", ") + area : QString()) + QStringLiteral(" ORDER BY 10 DESC, c.F_GOODSID") +
            (aRoomArea ? QStringLiteral(", 12") : QString()),
        values);
  }
  TPacketBuilder b;
  b.Text(QStringLiteral("F_GOODSID"), 30).Text(QStringLiteral("F_GOODSNAME"), 100).Money(QStringLiteral("F_AMOUNT"));
  b.Money(QStringLiteral("F_MONEY")).Text(QStringLiteral("F_GOODSTYPEID"), 10).Text(QStringLiteral("F_GOODSTYPE1ID"), 10);
  b.Text(QStringLiteral("F_GOODSTYPE1NAME"), 50).Text(QStringLiteral("F_GOODSTYPENAME"), 50).Money(QStringLiteral("F_PRICE"));
  b.Money(QStringLiteral("F_SUM")).Money(QStringLiteral("F_GATHERINGSUM")).Money(QStringLiteral("F_GrossProfit"));
  if (aRoomArea) b.Text(QStringLiteral("F_ROOMAREA"), 50);
  while (q.next()) {
    const Currency taking = MoneySumAt(q, 9);
    std::vector<Variant> row{Variant(TextAt(q, 0)), Variant(TextAt(q, 1)), Variant(MoneySumAt(q, 7)), Variant(taking),
                             Variant(TextAt(q, 2)), Variant(TextAt(q, 3)), Variant(TextAt(q, 4)), Variant(TextAt(q, 5)),
                             Variant(MoneyAt(db, q, 6)), Variant(MoneySumAt(q, 8)), Variant(taking),
                             Variant(MoneySumAt(q, 10))};
    if (aRoomArea) row.push_back(Variant(TextAt(q, 11)));
    b.Row(row);
  }
  return b.Packet();
}

}  // namespace

// Goods sold in the period, by item: by checkout time (A) or, when
// aIsShowAllNoCheckout, every line entered in the period, checked out or not.
Variant srv::TConsumeRule::GetGoodsSaleStatA(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                             int aOption) {
  return GoodsSaleStat(Db(), TGoodsLines::CheckedOut, aStartDate, aEndDate, aShopID, aOption);
}

Variant srv::TConsumeRule::GetGoodsSaleStat(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                            bool aIsShowAllNoCheckout, int aOption) {
  return GoodsSaleStat(Db(), aIsShowAllNoCheckout ? TGoodsLines::EnteredAll : TGoodsLines::CheckedOut, aStartDate,
                       aEndDate, aShopID, aOption);
}

Variant srv::TConsumeRule::GetGoodsSaleFilterDetailA(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID, const QString& aUserID) {
  return GoodsSaleLines(Db(), TGoodsLines::CheckedOut, aStartDate, aEndDate, aShopID, aUserID);
}

Variant srv::TConsumeRule::GetGoodsSaleFilterDetail(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID, bool aIsShowAllNoCheckout,
                                                    const QString& aUserID) {
  return GoodsSaleLines(Db(), aIsShowAllNoCheckout ? TGoodsLines::EnteredAll : TGoodsLines::CheckedOut, aStartDate,
                        aEndDate, aShopID, aUserID);
}

// The lines of the bills not checked out yet, entered in the period.
Variant srv::TConsumeRule::GetGoodsSaleDetail(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                              const QString& aUserID) {
  return GoodsSaleLines(Db(), TGoodsLines::EnteredOpen, aStartDate, aEndDate, aShopID, aUserID);
}

// The same reads with the room area of each line (or total).
Variant srv::TConsumeRule::GetGoodsSaleStatAWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                         const QString& aShopID) {
  return GoodsSaleStat(Db(), TGoodsLines::CheckedOut, aStartDate, aEndDate, aShopID, 0, true);
}

Variant srv::TConsumeRule::GetGoodsSaleStatWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                        const QString& aShopID, bool aIsShowAllNoCheckout) {
  return GoodsSaleStat(Db(), aIsShowAllNoCheckout ? TGoodsLines::EnteredAll : TGoodsLines::CheckedOut, aStartDate,
                       aEndDate, aShopID, 0, true);
}

Variant srv::TConsumeRule::GetGoodsSaleFilterDetailAWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                                 const QString& aShopID, const QString& aUserID) {
  return GoodsSaleLines(Db(), TGoodsLines::CheckedOut, aStartDate, aEndDate, aShopID, aUserID, true);
}

Variant srv::TConsumeRule::GetGoodsSaleFilterDetailWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                                const QString& aShopID, bool aIsShowAllNoCheckout,
                                                                const QString& aUserID) {
  return GoodsSaleLines(Db(), aIsShowAllNoCheckout ? TGoodsLines::EnteredAll : TGoodsLines::CheckedOut, aStartDate,
                        aEndDate, aShopID, aUserID, true);
}

Variant srv::TConsumeRule::GetGoodsSaleDetailWithRoomArea(const QString& aStartDate, const QString& aEndDate,
                                                          const QString& aShopID, const QString& aUserID) {
  return GoodsSaleLines(Db(), TGoodsLines::EnteredOpen, aStartDate, aEndDate, aShopID, aUserID, true);
}

// The first aRows lines of a goods sales detail in its order (entry time,
// then id): aLines 0 those of GetGoodsSaleFilterDetailA, 1 those of
// GetGoodsSaleFilterDetail with aIsShowAllNoCheckout, 2 those of
// GetGoodsSaleDetail; with the room area as the room-area reads give it.
Variant srv::TConsumeRule::GetGoodsSaleDetailHead(const QString& aStartDate, const QString& aEndDate,
                                                  const QString& aShopID, int aLines, const QString& aUserID,
                                                  bool aRoomArea, int aRows) {
  return GoodsSaleLines(Db(), GoodsLinesKind(aLines), aStartDate, aEndDate, aShopID, aUserID, aRoomArea,
                        std::max(aRows, 0));
}

// The footer of the same lines read whole: F_COUNT and the sums of
// F_AMOUNT, F_SUM, F_GATHERINGSUM and F_GrossProfit ((price - cost) times
// amount) as the window adds them up; without an operator the checked-out
// or entered lines' whole days from the day sums.
Variant srv::TConsumeRule::GetGoodsSaleDetailSums(const QString& aStartDate, const QString& aEndDate,
                                                  const QString& aShopID, int aLines, const QString& aUserID) {
  const TGoodsLines lines = GoodsLinesKind(aLines);
  QVariantList values;
  QString sql;
  if (lines != TGoodsLines::EnteredOpen && NotNullText(aUserID).isEmpty()) {
    // One binding after the other: the operands of one + are evaluated in
    // no set order, and the values must follow the text's marks.
    sql = QStringLiteral("SELECT SUM(s.F_ROWS), SUM(s.F_AMOUNT), SUM(s.F_SUM), SUM(s.F_GATHERINGSUM), SUM(s.F_PROFIT) FROM ") +
          DayShares(Db(), lines == TGoodsLines::CheckedOut ? GoodsDaySums : EntryDaySums,
                    PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString()), nullptr, values);
    sql += QStringLiteral(" WHERE ") + InIds(QStringLiteral("s.F_BILLSHOPID"), UnquotedList(NotNullText(aShopID)), values);
  } else {
    const QString from = GoodsLinesFrom(Db(), lines, aStartDate, aEndDate, aShopID, aUserID, values);
    sql = QStringLiteral("SELECT COUNT(*), ") + MoneySum(QStringLiteral("COALESCE(c.F_AMOUNT, 0)")) + QStringLiteral(", ") +
          MoneySum(QStringLiteral("COALESCE(c.F_PRICE * c.F_AMOUNT, 0)")) + QStringLiteral(", ") +
          MoneySum(QStringLiteral("COALESCE(c.F_GATHERINGSUM, 0)")) + QStringLiteral(", ") +
          GrossProfitSum(Db()) + u' ' + from;
  }
  QSqlQuery q = Db().Exec(sql, values);
  return FooterSums(q, {"F_AMOUNT", "F_SUM", "F_GATHERINGSUM", "F_GrossProfit"});
}

namespace {

// The consumption detail: the checked-out lines of the period (by checkout
// time) in the shops, of one operator's checkouts when aUserID is given,
// and the lines that a prior checkout of the period paid (F_ISPRIOR) on a
// bill still open, under that prior checkout. The lines' FROM and WHERE,
// their values bound: aPrior the open prior checkouts' lines, else the
// checked-out ones; with aLookups the tables of the lines' names and
// numbers, each joined on its primary key (so the lines are the same rows
// without them).
const QString OpenPriorReception = QStringLiteral("(r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '')");

QString ConsumeLinesFrom(TDatabase& db, const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                         const QString& aUserID, bool aPrior, bool aLookups, QVariantList& values) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  values << DbTime(db, p.start) << DbTime(db, p.end);
  return QStringLiteral("FROM T_CHECKOUT co JOIN T_RECEIVE r ON ") +
         (aPrior ? QStringLiteral("r.F_PRIORCHECKOUTID") : QStringLiteral("r.F_CHECKOUTID")) +
         QStringLiteral(" = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID ") +
         (aLookups ? QStringLiteral(
                         "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_UNIT u ON u.F_ID = g.F_UNITID "
                         "LEFT JOIN T_GOODSTYPE1 t1 ON t1.F_ID = g.F_GOODSTYPE1ID LEFT JOIN T_GOODSTYPE t ON t.F_ID = g.F_GOODSTYPEID "
                         "LEFT JOIN T_CLIENT m ON m.F_ID = co.F_CLIENTID LEFT JOIN T_CARDTYPE k ON k.F_ID = m.F_CARDTYPEID "
                         "LEFT JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
                         "LEFT JOIN T_WORKER mw ON mw.F_ARCHIVESID = c.F_MINISTERID ")
                   : QString()) +
         QStringLiteral("WHERE co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND ") +
         (aPrior ? OpenPriorReception + QStringLiteral(" AND c.F_ISPRIOR = 1 AND ") : QString()) +
         ShopAndUser(QStringLiteral("co.F_SHOPID"), UnquotedList(NotNullText(aShopID)), QStringLiteral("co.F_USERID"),
                     NotNullText(aUserID), values);
}

Variant ConsumeLines(TDatabase& db, const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                     const QString& aUserID) {
  static const std::vector<TColumn> columns = {
      {"F_CHECKOUTID", 'T', 30, "co.F_ID"}, {"F_STARTDATETIME", 'D', 0, "c.F_STARTDATETIME"},
      {"F_ENDDATETIME", 'D', 0, "c.F_ENDDATETIME"}, {"F_DATETIME", 'D', 0, "co.F_CHECKOUTDATETIME"},
      {"F_RECEIVEID", 'T', 50, "c.F_RECEIVEID"}, {"F_GOODSNAME", 'T', 100, "g.F_NAME"},
      {"F_OLDPRICE", 'M', 0, "c.F_OLDPRICE"}, {"F_PRICE", 'M', 0, "c.F_PRICE"}, {"F_AMOUNT", 'M', 0, "c.F_AMOUNT"},
      {"F_SUM", 'M', 0, "c.F_PRICE * c.F_AMOUNT"}, {"F_ISPRESENT", 'I', 0, "c.F_ISPRESENT"},
      {"F_TIMEMEMBERID", 'T', 50, "c.F_TIMEMEMBERID"}, {"F_CANREBATE", 'I', 0, "c.F_CANREBATE"},
      {"F_REBATE", 'M', 0, "c.F_REBATE"}, {"F_ISTIME", 'I', 0, "c.F_ISTIME"}, {"F_ISPROMOTION", 'I', 0, "c.F_ISPROMOTION"},
      {"F_ISTOGO", 'I', 0, "c.F_ISTOGO"}, {"F_HANDBRANDID", 'T', 20, "r.F_HANDBRANDID"}, {"F_ROOMID", 'T', 10, "r.F_ROOMID"},
      {"F_REMARK", 'T', 250, "c.F_REMARK"}, {"F_USERID", 'T', 50, "c.F_USERID"}, {"F_SHOPID", 'T', 10, "co.F_SHOPID"},
      {"F_GOODSID", 'T', 30, "c.F_GOODSID"}, {"F_ID", 'T', 50, "c.F_ID"}, {"F_COST", 'M', 0, "c.F_COST"},
      {"F_CLIENTREBATE", 'M', 0, "c.F_CLIENTREBATE"}, {"F_CLIENTGOODSREBATE", 'M', 0, "c.F_CLIENTGOODSREBATE"},
      {"F_PROMOTIONREBATE", 'M', 0, "c.F_PROMOTIONREBATE"}, {"F_CHECKOUTREBATE", 'M', 0, "c.F_CHECKOUTREBATE"},
      {"F_GATHERINGSUM", 'M', 0, "c.F_GATHERINGSUM"}, {"F_OLDSUM", 'M', 0, "c.F_OLDSUM"},
      {"F_RECEIVABLESUM", 'M', 0, "c.F_RECEIVABLESUM"}, {"F_WORKERDEDUCT", 'T', 200, "c.F_WORKERDEDUCT"},
      {"F_CLIENTID", 'T', 20, "co.F_CLIENTID"}, {"F_UNITNAME", 'T', 50, "u.F_NAME"},
      {"F_GOODSTYPE1NAME", 'T', 50, "t1.F_NAME"}, {"F_GOODSTYPENAME", 'T', 50, "t.F_NAME"},
      {"f_turnremark", 'T', 200, "c.F_TURNREMARK"}, {"F_STARTTIMES", 'M', 0, "g.F_STARTTIMES"},
      {"f_ministerid", 'T', 10, "c.F_MINISTERID"}, {"F_PRACTICESUM", 'M', 0, "c.F_GATHERINGSUM - c.F_TICKETMONEY"},
      {"F_HANDWORKID", 'T', 50, "co.F_HANDWORKID"}, {"F_GOODSTYPEID", 'T', 10, "g.F_GOODSTYPEID"},
      {"F_ISNAMED", 'I', 0, "(SELECT MAX(cw.F_ISNAMED) FROM T_CONSUMEWORKER cw WHERE cw.F_CONSUMEID = c.F_ID)"},
      {"F_ISADDCLOCK", 'I', 0, "c.F_ISADDCLOCK"}, {"F_CARDNAME", 'T', 50, "k.F_NAME"},
      {"F_TICKETMONEY", 'M', 0, "c.F_TICKETMONEY"}, {"F_HANDBRANDSHOWID", 'T', 10, "hb.F_SHOWID"},
      {"F_ROOMSHOWID", 'T', 10, "rm.F_SHOWID"}, {"F_GOODSSHOWID", 'T', 30, "g.F_ShowID"},
      {"F_MINISTERSHOWID", 'T', 10, "mw.F_ID"}};
  // Ordered by the places of F_DATETIME, F_CHECKOUTID and F_ID in the list.
  const auto place = [&](const char* aName) {
    const auto it = std::find_if(columns.begin(), columns.end(),
                                 [&](const TColumn& c) { return qstrcmp(c.name, aName) == 0; });
    return QString::number(it - columns.begin() + 1);
  };
  QVariantList values;
  const QString select = QStringLiteral("SELECT ") + SelectList(columns) + u' ';
  QString sql = select + ConsumeLinesFrom(db, aStartDate, aEndDate, aShopID, aUserID, false, true, values);
  sql += QStringLiteral(" UNION ALL ") + select + ConsumeLinesFrom(db, aStartDate, aEndDate, aShopID, aUserID, true, true, values);
  sql += QStringLiteral(" ORDER BY ") + place("F_DATETIME") + QStringLiteral(", ") + place("F_CHECKOUTID") +
         QStringLiteral(", ") + place("F_ID");
  return ReadStatement(db, columns, sql, values);
}

}  // namespace

Variant srv::TConsumeRule::GetVByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  return ConsumeLines(Db(), aStartDate, aEndDate, aShopID, QString());
}

Variant srv::TConsumeRule::GetVByDateUserID(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                            const QString& aUserID) {
  return ConsumeLines(Db(), aStartDate, aEndDate, aShopID, aUserID);
}

// The consumption detail's footer over the lines of GetVByDate (aUserID
// empty) or GetVByDateUserID: their count and the sums of the money columns
// as the window adds them up, F_GoodsCost each line's cost times amount in
// ten-thousandths rounded half to even as the workstation computes it; the
// whole days from the day sums, the ends of the period from the lines.
Variant srv::TConsumeRule::GetVByDateSums(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                          const QString& aUserID) {
  static const TDaySums lineSums{"T_CONSUMELINESUM", "V_CONSUMELINESHARE",
                                 "F_SHOPID, F_USERID, F_SUM, F_COST, F_GATHERINGSUM, F_PRACTICESUM, F_AMOUNT, "
                                 "F_TICKETMONEY, F_OLDPRICE, F_PRICE"};
  QVariantList values;
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  // The open prior checkouts' lines as the day sums' view gives a line:
  // ten-thousandths, the cost times the amount rounded half to even.
  const QString product = QStringLiteral(
      "(CAST(ROUND(COALESCE(c.F_COST, 0) * 10000) AS BIGINT) * CAST(ROUND(COALESCE(c.F_AMOUNT, 0) * 10000) AS BIGINT))");
  const QString cut = product + QStringLiteral(" / 10000"), rest = QStringLiteral("ABS(%1 - %2 * 10000)").arg(product, cut);
  const QString cost = QStringLiteral("%2 + CASE WHEN %3 > 5000 OR (%3 = 5000 AND %2 % 2 <> 0) "
                                      "THEN CASE WHEN %1 < 0 THEN -1 ELSE 1 END ELSE 0 END")
                           .arg(product, cut, rest);
  QString sql = QStringLiteral(
                    "SELECT SUM(s.F_ROWS), SUM(s.F_SUM), SUM(s.F_COST), SUM(s.F_GATHERINGSUM), SUM(s.F_PRACTICESUM), "
                    "SUM(s.F_AMOUNT), SUM(s.F_TICKETMONEY), SUM(s.F_OLDPRICE), SUM(s.F_PRICE) FROM (SELECT * FROM ") +
                DayShares(Db(), lineSums, p, nullptr, values);
  sql += QStringLiteral(
             " UNION ALL SELECT '' AS F_DATE, 0 AS F_BEFORE, COALESCE(co.F_SHOPID, '') AS F_SHOPID, "
             "COALESCE(co.F_USERID, '') AS F_USERID, COALESCE(ROUND(c.F_PRICE * c.F_AMOUNT * 10000), 0) AS F_SUM, ") +
         cost +
         QStringLiteral(
             " AS F_COST, COALESCE(ROUND(c.F_GATHERINGSUM * 10000), 0) AS F_GATHERINGSUM, "
             "COALESCE(ROUND((c.F_GATHERINGSUM - c.F_TICKETMONEY) * 10000), 0) AS F_PRACTICESUM, "
             "COALESCE(ROUND(c.F_AMOUNT * 10000), 0) AS F_AMOUNT, COALESCE(ROUND(c.F_TICKETMONEY * 10000), 0) AS F_TICKETMONEY, "
             "COALESCE(ROUND(c.F_OLDPRICE * 10000), 0) AS F_OLDPRICE, COALESCE(ROUND(c.F_PRICE * 10000), 0) AS F_PRICE, "
             "1 AS F_ROWS ") +
         ConsumeLinesFrom(Db(), aStartDate, aEndDate, aShopID, QString(), true, false, values) + QStringLiteral(") s");
  sql += QStringLiteral(" WHERE ") + ShopAndUser(QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopID)),
                                                 QStringLiteral("s.F_USERID"), NotNullText(aUserID), values);
  QSqlQuery q = Db().Exec(sql, values);
  return FooterSums(q, {"F_SUM", "F_GoodsCost", "F_GATHERINGSUM", "F_PRACTICESUM", "F_AMOUNT", "F_TICKETMONEY",
                        "F_OLDPRICE", "F_PRICE"});
}

// The clocks of the lines started in the period in the shop, per hour of
// the start: F_TIME the hour at whose end the hour lies (0 for 23:00 to
// midnight), named, added and rotation clocks counted per technician share.
Variant srv::TConsumeRule::GetClockInfoByTime(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  const TPeriod p = PeriodOf(NotNullText(aStartDate), NotNullText(aEndDate), QString(), QString());
  const bool sqlite = Db().Dialect().DialectKind() == TSqlDialect::Kind::SQLite;
  // SQLite keeps moments as "yyyy-mm-dd hh:nn:ss.zzz".
  const QString hour = sqlite ? QStringLiteral("CAST(SUBSTR(c.F_STARTDATETIME, 12, 2) AS INTEGER)")
                              : QStringLiteral("CAST(EXTRACT(HOUR FROM c.F_STARTDATETIME) AS INTEGER)");
  const QString bucket = QStringLiteral("((") + hour + QStringLiteral(" + 1) % 24)");
  QVariantList values{DbTime(Db(), p.start), DbTime(Db(), p.end), NotNullText(aShopID)};
  QSqlQuery q = Db().Exec(
      QStringLiteral("SELECT ") + bucket +
          QStringLiteral(", SUM(CASE WHEN COALESCE(cw.F_ISADDCLOCK, 0) = 0 AND COALESCE(cw.F_ISNAMED, 0) <> 0 THEN 1 ELSE 0 END), "
                         "SUM(CASE WHEN COALESCE(cw.F_ISADDCLOCK, 0) <> 0 THEN 1 ELSE 0 END), "
                         "SUM(CASE WHEN COALESCE(cw.F_ISADDCLOCK, 0) = 0 AND COALESCE(cw.F_ISNAMED, 0) = 0 THEN 1 ELSE 0 END) "
                         "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
                         "JOIN T_CONSUMEWORKER cw ON cw.F_CONSUMEID = c.F_ID "
                         "WHERE c.F_STARTDATETIME >= ? AND c.F_STARTDATETIME <= ? AND r.F_SHOPID = ? "
                         "GROUP BY ") +
          bucket + QStringLiteral(" ORDER BY 1"),
      values);
  TPacketBuilder b;
  b.Integer(QStringLiteral("F_TIME")).Integer(QStringLiteral("F_NamedCount")).Integer(QStringLiteral("F_AddCount"));
  b.Integer(QStringLiteral("F_PaidCount"));
  while (q.next())
    b.Row({Variant(int32_t(q.value(0).toInt())), Variant(int32_t(q.value(1).toInt())), Variant(int32_t(q.value(2).toInt())),
           Variant(int32_t(q.value(3).toInt()))});
  return b.Packet();
}
