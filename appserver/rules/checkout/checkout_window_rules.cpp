// TCheckOutRule for the other windows: the office's abnormal checkouts,
// the start-up's last checkout, the reception and room board's hand tag
// counts, the cashier's effect mark and the server's kind.
#include "appserver/database.h"
#include "appserver/rules/abnormal_rows.h"
#include "appserver/rules/generation_cache.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_sql.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "srv/frontdesk/check_out_rule.h"

using ReceptionSql::TimeBound;

// Reads the period's checkouts in SQL and hands them to AbnormalRows in memory, which also fills
// oExceptCheckOutCount; the caller gets the resulting rows as JSON.
Variant srv::TCheckOutRule::GetVCheckOutByTimeAndAutoID(const QString& aStartDate, const QString& aEndDate,
                                                        const QString& aShopID, int aSpacingTime,
                                                        int& oExceptCheckOutCount) {
  // ExpandPlainRead turns the {shop:...} mark into a condition built from aShopID. Ordering by
  // shop and then id keeps one shop's checkouts together, and F_SKIPID leaves the database as 0 in
  // each row.
  const TPlainStatement read = ExpandPlainRead(
      QStringLiteral("SELECT 0 AS F_SKIPID, c.* FROM T_CHECKOUT c WHERE c.F_CHECKOUTDATETIME >= ? "
                     "AND c.F_CHECKOUTDATETIME <= ? AND {shop:c.F_SHOPID} ORDER BY c.F_SHOPID, c.F_ID"),
      aShopID, {PeriodBound(aStartDate, false), PeriodBound(aEndDate, true)});
  const QByteArray rows = Packets().QueryPacket(read.Sql, read.Params, {QStringLiteral("T_CHECKOUT")});
  // A negative spacing counts as none: -5 is passed on as 0.
  return Variant(AbnormalRows(TDataPacket::Parse(rows), QStringLiteral("F_CHECKOUTDATETIME"), qMax(0, aSpacingTime),
                              oExceptCheckOutCount)
                     .ToJson());
}

// The guest's evaluation on the checkout; an unknown checkout changes nothing.
void srv::TCheckOutRule::UpEffectByCheckOutID(const QString& aCheckOutID, const QString& aEffect) {
  // An empty effect takes the checkout out of GetGroupByEffect, which skips blank values.
  TDatabase& db = Db();
  const QString id = NotNullText(aCheckOutID), effect = NotNullText(aEffect);
  TSaveSteps steps;
  steps.statements = [&db, id, effect] {
    db.Exec(QStringLiteral("UPDATE T_CHECKOUT SET F_EFFECT = ? WHERE F_ID = ?"), {QVariant(effect), QVariant(id)});
  };
  int errors = 0;
  QString message;
  SaveInTransaction(steps, errors, message);
  // The signature has no error outputs, so a failed save has to be thrown; otherwise the caller
  // would take it for stored.
  if (errors != 0) throw std::runtime_error(message.toStdString());
}

TDateTime srv::TCheckOutRule::GetLastCheckOutDateTime(const QString& aShopID) {
  // MAX over no rows still yields one row holding NULL, so a shop without checkouts reaches
  // LatestTime as NULL, not as an empty result.
  return LatestTime(Db(), QStringLiteral("SELECT MAX(F_CHECKOUTDATETIME) FROM T_CHECKOUT WHERE F_SHOPID = ?"), aShopID);
}

// Hand tags of the shop's checkouts at or after the time, oldest first.
Variant srv::TCheckOutRule::GetCheckoutHandBrands(const QString& aStartTime, const QString& aShopID) {
  // One row per reception: a checkout covering three tagged receptions gives three rows with the
  // same F_ID and time. The inner join on T_HANDBRAND drops receptions without a tag.
  return Packets().Query(
      QStringLiteral("SELECT h.F_SHOWID AS F_SHOWID, c.F_ID AS F_ID, c.F_CHECKOUTDATETIME AS F_DATETIME "
                     "FROM T_CHECKOUT c JOIN T_RECEIVE r ON r.F_CHECKOUTID = c.F_ID "
                     "JOIN T_HANDBRAND h ON h.F_ID = r.F_HANDBRANDID "
                     "WHERE c.F_SHOPID = ? AND c.F_CHECKOUTDATETIME >= ? ORDER BY c.F_CHECKOUTDATETIME, c.F_ID"),
      {Variant(NotNullText(aShopID)), TimeBound(aStartTime)});
}

int srv::TCheckOutRule::GetCheckoutSHandbrandCount(const QString& aStartDate, const QString& aEndDate,
                                                   const QString& aShopID) {
  // One cache serves all calls, so its table list must keep naming each table the count below
  // reads.
  static TGenerationCache<int> cache({QStringLiteral("T_RECEIVE"), QStringLiteral("T_CHECKOUT")});
  // The line breaks keep keys apart: shop 1 with start 12 and shop 11 with start 2 would both
  // begin 112 without them.
  const QString key = aShopID + QLatin1Char('\n') + aStartDate + QLatin1Char('\n') + aEndDate;
  // Counts receptions, not tags, so a tag handed out twice in the period counts twice. The shop
  // tested is the reception's, whereas GetCheckoutHandBrands tests the checkout's.
  return cache.Read(Db(), key, [&] { return PlainCount(Packets(),
                    QStringLiteral("SELECT COUNT(DISTINCT r.F_ID) FROM T_RECEIVE r JOIN T_CHECKOUT c ON c.F_ID = "
                                   "r.F_CHECKOUTID WHERE {shop:r.F_SHOPID} AND r.F_HANDBRANDID IS NOT NULL AND "
                                   "r.F_HANDBRANDID <> '' AND c.F_CHECKOUTDATETIME >= ? AND c.F_CHECKOUTDATETIME <= ?"),
                    aShopID, {TimeParam(aStartDate), TimeParam(aEndDate)}); });
}

// This server keeps no shop copy beside the central data.
bool srv::TCheckOutRule::SeverIsMiddleWare() { return false; }
