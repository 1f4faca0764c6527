// The members' settlement reads: each card's balance over a period from the
// money log, the members' consumption and recharges of one shop, and the
// stored-value and timed-card totals at each business day's bounds.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cmath>
#include <vector>

#include "appserver/database.h"
#include "appserver/rules/members/settlement_sql.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/rules/server_now.h"
#include "appserver/server_rule.h"
#include "srv/members/client_rule.h"

using namespace report_rows;

namespace {

// The money log's actions by column: card conversions, spending; every
// other action (recharges, reversals, exchanges, refunds) is a recharge.
const char* const CardChangeActions = "('转卡转入', '转卡转出', '换卡转入', '换卡转出')";
const char* const CheckoutActions = "('刷卡消费', '改单/删单', '储值卡还账')";

// A card's balance at a moment, in ten-thousandths: the last log row
// before it, else the first row's old balance after it, else the card's.
QString BalanceAt(const QString& aCard, const QString& aMoment) {
  return QStringLiteral(
             "ROUND(COALESCE((SELECT l.F_CURMONEY FROM T_MONEYLOG l WHERE l.F_MEMBERID = %1 AND l.F_DATETIME < %2 "
             "ORDER BY l.F_DATETIME DESC, l.F_ID DESC LIMIT 1), (SELECT l.F_OLDMONEY FROM T_MONEYLOG l WHERE "
             "l.F_MEMBERID = %1 AND l.F_DATETIME >= %2 ORDER BY l.F_DATETIME, l.F_ID LIMIT 1), %3, 0) * 10000)")
      .arg(aCard, aMoment, aCard.section(u'.', 0, 0) + QStringLiteral(".F_CANCOSTMONEY"));
}

// The period's movements of a kind of action, in ten-thousandths.
QString Movement(const QString& aKind, bool aSpent) {
  return QStringLiteral("(SELECT COALESCE(SUM(ROUND((l.%1 - l.%2) * 10000)), 0) FROM T_MONEYLOG l WHERE "
                        "l.F_MEMBERID = c.F_ID AND l.F_DATETIME >= ? AND l.F_DATETIME <= ? AND %3)")
      .arg(aSpent ? QStringLiteral("F_OLDMONEY") : QStringLiteral("F_CURMONEY"),
           aSpent ? QStringLiteral("F_CURMONEY") : QStringLiteral("F_OLDMONEY"), aKind);
}

// Ten-thousandths back to money.
QString Money(const QString& aRaw) { return QStringLiteral("(%1) / 10000.0").arg(aRaw); }

TDateTime Moment(const QString& aText, bool aEnd) {
  TDateTime t;
  if (TDateTime::TryStrToDateTime(NotNullText(aText).trimmed(), &t)) return t;
  if (TDateTime::TryStrToDate(NotNullText(aText).trimmed(), &t)) return aEnd ? TDateTime(t.value() + 1 - 1.0 / 86400) : t;
  throw std::runtime_error(("日期格式错误: " + aText).toStdString());
}

}  // namespace

QString MonthSettlementSql(TDatabase& aDb, const QString& aShopID, const QString& aStartDateTime,
                           const QString& aEndDateTime, QVariantList& oValues) {
  const QVariant start = DbTime(aDb, Moment(aStartDateTime, false)), end = DbTime(aDb, Moment(aEndDateTime, true));
  const QString other = QStringLiteral("l.F_ACTION NOT IN %1 AND l.F_ACTION NOT IN %2")
                            .arg(QString::fromUtf8(CardChangeActions), QString::fromUtf8(CheckoutActions));
  // In the order of the marks: opening, three movements, closing, the log row.
  oValues = {start, start, start, end, start, end, start, end, end, end, end};
  const QString sql =
      QStringLiteral("SELECT c.F_ID, c.F_SHOPID, %1, %2, %3, %4, %5 FROM T_CLIENT c WHERE EXISTS (SELECT 1 FROM "
                     "T_MONEYLOG l WHERE l.F_MEMBERID = c.F_ID AND l.F_DATETIME <= ?) AND ")
          .arg(Money(BalanceAt(QStringLiteral("c.F_ID"), QStringLiteral("?"))), Money(Movement(other, false)),
               Money(Movement(QStringLiteral("l.F_ACTION IN ") + QString::fromUtf8(CheckoutActions), true)),
               Money(Movement(QStringLiteral("l.F_ACTION IN ") + QString::fromUtf8(CardChangeActions), false)),
               // The closing balance: the last row up to the end.
               Money(BalanceAt(QStringLiteral("c.F_ID"), QStringLiteral("?"))
                         .replace(QStringLiteral("l.F_DATETIME < ?"), QStringLiteral("l.F_DATETIME <= ?"))
                         .replace(QStringLiteral("l.F_DATETIME >= ?"), QStringLiteral("l.F_DATETIME > ?"))));
  return sql + InIds(QStringLiteral("c.F_SHOPID"), UnquotedList(NotNullText(aShopID)), oValues) +
         QStringLiteral(" ORDER BY c.F_SHOPID, c.F_ID");
}

// Per card of the shops: the balance before the start, the period's
// recharges (increase), checkouts (spent) and card conversions (net), and
// the balance at the end; closing = opening + recharges - checkouts +
// conversions whenever the card's log rows chain.
Variant srv::TClientRule::GetClientMonthSettlement(const QString& aShopID, const QString& aStartDateTime,
                                                   const QString& aEndDateTime) {
  QVariantList values;
  const QString sql = MonthSettlementSql(Db(), aShopID, aStartDateTime, aEndDateTime, values);
  return ReadStatement(Db(),
                       {{"F_ID", 'T', 20, ""}, {"F_SHOPID", 'T', 10, ""}, {"F_OPENINGBALANCE", 'M', 0, ""},
                        {"F_SUPPLEMENTSUM", 'M', 0, ""}, {"F_CHECKOUTSUM", 'M', 0, ""}, {"F_CARDCHANGE", 'M', 0, ""},
                        {"F_BALANCE", 'M', 0, ""}},
                       sql, values);
}

// The members' checkouts and recharges taken in one shop, per card type and
// the members' own shop.
Variant srv::TClientRule::GetClientSettlementReprot(const QString& aStartDate, const QString& aEndDate,
                                                    const QString& aShopID) {
  const QVariant start = DbTime(Db(), Moment(aStartDate, false)), end = DbTime(Db(), Moment(aEndDate, true));
  const QString shop = NotNullText(aShopID).trimmed();
  const QString sql = QStringLiteral(
      "SELECT COALESCE(t.F_NAME, c.F_CARDTYPEID, ''), c.F_SHOPID, SUM(m.F_CONSUME) / 10000.0, "
      "SUM(m.F_FACT) / 10000.0, SUM(m.F_SUPPLEMENT) / 10000.0 FROM ("
      "SELECT co.F_CLIENTID AS F_CLIENTID, ROUND(COALESCE(co.F_CONSUME, 0) * 10000) AS F_CONSUME, "
      "ROUND(COALESCE(co.F_GATHERINGSUM, 0) * 10000) AS F_FACT, 0 AS F_SUPPLEMENT FROM T_CHECKOUT co "
      "WHERE co.F_SHOPID = ? AND co.F_CHECKOUTDATETIME >= ? AND co.F_CHECKOUTDATETIME <= ? AND co.F_CLIENTID <> '' "
      "UNION ALL SELECT s.F_CLIENTID, 0, 0, ROUND(COALESCE(s.F_MONEY, 0) * 10000) FROM T_SUPPLEMENT s "
      "WHERE s.F_SHOPID = ? AND s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND s.F_CLIENTID <> '') m "
      "JOIN T_CLIENT c ON c.F_ID = m.F_CLIENTID LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
      "GROUP BY COALESCE(t.F_NAME, c.F_CARDTYPEID, ''), c.F_SHOPID ORDER BY 2, 1");
  return ReadStatement(Db(),
                       {{"F_TYPE", 'T', 50, ""}, {"F_SHOPID", 'T', 10, ""}, {"F_ConsuemGatheringed", 'M', 0, ""},
                        {"F_ConsumeFactGatheringed", 'M', 0, ""}, {"F_SupplementMoney", 'M', 0, ""}},
                       sql, {shop, start, end, shop, start, end});
}

// Per business day of the period (up to today) and the shop: the members'
// stored value and timed cards at the day's start and end. A card's timed
// holding at a moment is today's less what was bought since, plus what was
// used since; the shop's is the sum of its cards'.
Variant srv::TClientRule::GetEverySingleDay(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  const QString startTime = SystemParameterValue(Db(), QStringLiteral("BusinessStartTime")).trimmed();
  const QString endTime = SystemParameterValue(Db(), QStringLiteral("BusinessEndTime")).trimmed();
  const TBusinessDay business(startTime, endTime);
  TDateTime first = Moment(aStartDate, false).DatePart();
  TDateTime last = Moment(aEndDate, false).DatePart();
  // No day before the first log row nor after today.
  const QVariant oldest = Db().Scalar(QStringLiteral("SELECT MIN(F_DATETIME) FROM T_MONEYLOG"));
  if (!oldest.isNull()) {
    const TDateTime o = Db().FromDb(oldest, TColumnKind::DateTime).toDateTime().DatePart();
    if (first < o) first = o;
  }
  TDateTime today;
  TDateTime::TryStrToDate(business.Of(ServerNow()), &today);
  if (today < last) last = today;
  const bool sqlite = Db().Dialect().DialectKind() == TSqlDialect::Kind::SQLite;
  // The days as rows: on PostgreSQL one VALUES list, which it plans at once
  // (a year's arms of a UNION ALL took it longer to plan than to run).
  QStringList days;
  QVariantList values;
  for (double d = first.value(); d <= last.value() && days.size() < 3660; d += 1) {
    const TPeriod p = PeriodOf(TDateTime(d).toDateString(), TDateTime(d).toDateString(), startTime, endTime);
    days << (sqlite ? QStringLiteral("SELECT ? AS F_DATE, ? AS F_S, ? AS F_E")
                    : QStringLiteral("(CAST(? AS DATE), CAST(? AS TIMESTAMP), CAST(? AS TIMESTAMP))"));
    values << Db().ToDb(Variant(TDateTime(d)), TColumnKind::DateTime) << DbTime(Db(), p.start) << DbTime(Db(), p.end);
  }
  const std::vector<TColumn> columns{{"F_DATE", 'D', 0, ""},          {"F_SHOPID", 'T', 10, ""},
                                     {"F_STARTMONEY", 'M', 0, ""},     {"F_ENDMONEY", 'M', 0, ""},
                                     {"F_STARTTIMEMONEY", 'M', 0, ""}, {"F_ENDTIMEMONEY", 'M', 0, ""},
                                     {"F_STARTTIMECOUNT", 'M', 0, ""}, {"F_ENDTIMECOUNT", 'M', 0, ""}};
  if (days.isEmpty()) return ReadStatement(Db(), columns, QStringLiteral("SELECT NULL, '', 0, 0, 0, 0, 0, 0 WHERE 1 = 0"), {});
  // The timed holding of the shop's cards (k) at moment m, as value (price)
  // or count: one sum per day over the shop, not one per card and day. The
  // lines by IN, one index range per card: as a join SQLite scans every
  // line of the table for each day.
  const auto timed = [](const QString& m, bool value) {
    const QString what = value ? QStringLiteral("x.F_AMOUNT * x.F_PRICE") : QStringLiteral("x.F_AMOUNT");
    const QString used = value ? QStringLiteral("u.F_AMOUNT * u.F_OLDPRICE") : QStringLiteral("u.F_AMOUNT");
    return QStringLiteral(
               "(COALESCE((SELECT SUM(ROUND(%1 * 10000)) FROM k JOIN T_MEMBERBYTIME x ON x.F_MEMBERID = k.F_ID), 0) - "
               "COALESCE((SELECT SUM(ROUND(%2 * 10000)) FROM k JOIN T_SUPPLEMENT s ON s.F_CLIENTID = k.F_ID JOIN "
               "T_SUPPLEMENTBYTIME b ON b.F_SUPPLEMENTID = s.F_ID WHERE s.F_DATETIME > %4), 0) + "
               "COALESCE((SELECT SUM(ROUND(%3 * 10000)) FROM T_CONSUME u WHERE u.F_ISTIME = 1 AND "
               "u.F_TIMEMEMBERID IN (SELECT F_ID FROM k) AND u.F_ENTERDATETIME > %4), 0))")
        .arg(what, QString(what).replace(QStringLiteral("x."), QStringLiteral("b.")), used, m);
  };
  const QString closing = BalanceAt(QStringLiteral("c.F_ID"), QStringLiteral("d.F_E"))
                              .replace(QStringLiteral("l.F_DATETIME < d.F_E"), QStringLiteral("l.F_DATETIME <= d.F_E"))
                              .replace(QStringLiteral("l.F_DATETIME >= d.F_E"), QStringLiteral("l.F_DATETIME > d.F_E"));
  const QString shop = NotNullText(aShopID).trimmed();
  // The balances by card (one index seek each); the timed holdings by day.
  QString sql = QStringLiteral(
                    "WITH k AS (SELECT F_ID FROM T_CLIENT WHERE F_SHOPID = ?), d AS (%7) "
                    "SELECT d.F_DATE, c.F_SHOPID, SUM(%1) / 10000.0, SUM(%2) / 10000.0, (%3) / 10000.0, "
                    "(%4) / 10000.0, (%5) / 10000.0, (%6) / 10000.0 FROM d CROSS JOIN T_CLIENT c "
                    "WHERE c.F_SHOPID = ? GROUP BY d.F_DATE, d.F_S, d.F_E, c.F_SHOPID ORDER BY d.F_DATE")
                    .arg(BalanceAt(QStringLiteral("c.F_ID"), QStringLiteral("d.F_S")), closing,
                         timed(QStringLiteral("d.F_S"), true), timed(QStringLiteral("d.F_E"), true),
                         timed(QStringLiteral("d.F_S"), false), timed(QStringLiteral("d.F_E"), false),
                         sqlite ? days.join(QStringLiteral(" UNION ALL "))
                                : QStringLiteral("SELECT * FROM (VALUES %1) AS v (F_DATE, F_S, F_E)")
                                      .arg(days.join(QStringLiteral(", "))));
  values.prepend(shop);
  values << shop;
  if (sqlite) return ReadStatement(Db(), columns, sql, values);
  // PostgreSQL would compile the statement's many small subplans (its cost
  // counts each once a card and day) for longer than they take to run: the
  // connection's JIT is off for it, then back to the session's default
  // (nothing else on the server sets it).
  Db().Exec(QStringLiteral("SET jit = off"));
  struct TJitBack {
    TDatabase& db;
    ~TJitBack() {
      try {
        db.Exec(QStringLiteral("RESET jit"));
      } catch (...) {
      }
    }
  } back{Db()};
  return ReadStatement(Db(), columns, sql, values);
}
