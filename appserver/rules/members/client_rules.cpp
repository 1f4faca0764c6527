// The member rules (TClientRule): member rows with their card types, the
// counted-use items, birthdays, cabinets and points.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/server_now.h"
#include "srv/members/client_rule.h"
#include "srv/staff/worker_rule.h"

namespace {

// "MMDD" of a stored date; empty for none.
QString MonthDay(TDatabase& db, const QVariant& value) {
  if (value.isNull() || value.toString().isEmpty()) return QString();
  const Variant v = db.FromDb(value, TColumnKind::DateTime);
  return v.isEmptyOrNull() ? QString() : v.toDateTime().toQDate().toString(QStringLiteral("MMdd"));
}

// A month-day in the window from start to end, which may run over the new
// year (1225 to 0105).
bool InMonthDays(const QString& md, const QString& start, const QString& end) {
  if (md.isEmpty() || start.isEmpty() || end.isEmpty()) return false;
  return start <= end ? start <= md && md <= end : md >= start || md <= end;
}

// The ids (column 0) of the rows whose birthday (column 1) or lunar birthday
// (column 2) falls in its window.
QStringList BirthdayIds(TDatabase& db, QSqlQuery& rows, const QString& start, const QString& end,
                        const QString& lunarStart, const QString& lunarEnd) {
  QStringList ids;
  while (rows.next())
    if (InMonthDays(MonthDay(db, rows.value(1)), start, end) ||
        InMonthDays(MonthDay(db, rows.value(2)), lunarStart, lunarEnd))
      ids << rows.value(0).toString();
  return ids;
}

}  // namespace

// The member row with what the bill's pricing reads of its card type (member
// prices by pay type, the goods classes the card may pay) and the two
// checkout flags the cashier sets while a bill is paid, 0 until then.
Variant srv::TClientRule::GetByID(const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT c.*, t.F_NAME AS F_CardTypeName, t.F_ISVIPPRICE AS F_IsVIPPrice, t.F_ISVIPPRICEBYNOCASH AS F_ISVIPPRICEBYNOCASH, "
                     "t.F_CANGOODSTYPE AS F_CardTypeCANGOODSTYPE, 0 AS F_IsGrantCheckOutNoRebate, "
                     "0 AS F_IsGrantCheckOutClientPrice FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                     "WHERE c.F_ID = ?"),
      {Variant(NotNullText(aID))}, {QStringLiteral("T_CLIENT")});
}

Variant srv::TClientRule::GetVMemberByTimeByID(const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT m.*, g.F_NAME AS F_GOODSNAME FROM T_MEMBERBYTIME m LEFT JOIN T_GOODS g ON g.F_ID = m.F_GOODSID "
                     "WHERE m.F_MEMBERID = ? ORDER BY m.F_GOODSID, m.F_ID"),
      {Variant(NotNullText(aID))}, {QStringLiteral("T_MEMBERBYTIME")});
}

// The counted-use items of the listed owners with their goods names.
Variant srv::TClientRule::GetMemberByTimeByIDs(const QString& aIDs) {
  const QStringList ids = UnquotedList(aIDs);
  std::vector<Variant> params;
  const QString in = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("m.F_MEMBERID"), ids, params);
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_MEMBERBYTIME");
  return Packets().Query(QStringLiteral("SELECT m.*, g.F_NAME AS F_GoodsName FROM T_MEMBERBYTIME m LEFT JOIN T_GOODS g "
                                        "ON g.F_ID = m.F_GOODSID WHERE ") +
                             in + QStringLiteral(" ORDER BY m.F_MEMBERID, m.F_GOODSID, m.F_ID"),
                         params, o);
}

// The members of the shops (a plain id or a quoted list; every shop when
// empty) whose birthday, or lunar birthday, falls in the month-day windows
// ("MMDD"; a window may run over the new year).
Variant srv::TClientRule::GetVBirthDayAwoke(const QString& aStartMmDd, const QString& aEndMmDd,
                                            const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                            const QString& aShopID) {
  const QString start = NotNullText(aStartMmDd).trimmed(), end = NotNullText(aEndMmDd).trimmed();
  const QString lunarStart = NotNullText(aLunaryStartMmDd).trimmed(), lunarEnd = NotNullText(aLunaryEndMmDd).trimmed();
  QSqlQuery rows = PlainRows(Packets(), QStringLiteral("SELECT F_ID, F_BORNDATE, F_LUNARYBORNDATE FROM T_CLIENT WHERE {shop:F_SHOPID}"),
                             NotNullText(aShopID));
  const QStringList ids = BirthdayIds(Db(), rows, start, end, lunarStart, lunarEnd);
  std::vector<Variant> params;
  const QString members = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("F_ID"), ids, params);
  return Packets().Query(QStringLiteral("SELECT * FROM T_CLIENT WHERE %1 ORDER BY F_ID").arg(members), params,
                         {QStringLiteral("T_CLIENT")});
}

// The number of such members.
int srv::TClientRule::GetVBirthDayAwokeCount(const QString& aStartMmDd, const QString& aEndMmDd,
                                            const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                            const QString& aShopID) {
  QSqlQuery rows = PlainRows(Packets(), QStringLiteral("SELECT F_ID, F_BORNDATE, F_LUNARYBORNDATE FROM T_CLIENT WHERE {shop:F_SHOPID}"),
                             NotNullText(aShopID));
  return int(BirthdayIds(Db(), rows, NotNullText(aStartMmDd).trimmed(), NotNullText(aEndMmDd).trimmed(),
                         NotNullText(aLunaryStartMmDd).trimmed(), NotNullText(aLunaryEndMmDd).trimmed())
                 .size());
}

// The reminder's count: the members of cards in use.
int srv::TClientRule::GetAWokeVBirthDayAwokeCount(const QString& aStartMmDd, const QString& aEndMmDd,
                                                 const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                                 const QString& aShopID) {
  QSqlQuery rows = PlainRows(Packets(),
                             QStringLiteral("SELECT F_ID, F_BORNDATE, F_LUNARYBORNDATE FROM T_CLIENT WHERE {shop:F_SHOPID} "
                                            "AND (F_STATE IS NULL OR F_STATE = '正常')"),
                             NotNullText(aShopID));
  return int(BirthdayIds(Db(), rows, NotNullText(aStartMmDd).trimmed(), NotNullText(aEndMmDd).trimmed(),
                         NotNullText(aLunaryStartMmDd).trimmed(), NotNullText(aLunaryEndMmDd).trimmed())
                 .size());
}

Variant srv::TClientRule::GetCancostmoneyByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT F_ID, F_NAME, F_MOVETEL, F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = ?"),
                         {Variant(NotNullText(aID))});
}

Variant srv::TClientRule::GetAllCabinetByShopId(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_CABINET WHERE {shop:F_SHOPID} ORDER BY F_SHOPID, F_ID",
                   u"T_CABINET", aShopId);
}

// The introducer's share of a checkout's points: only the share a saved
// checkout records for the introducer, once per checkout (the latest one
// not yet credited), recorded in T_INTRODUCERINTEGRAL with the points.
bool srv::TClientRule::AddIntegral(const QString& aClientID, Currency aIntegral, QString& oMessage) {
  oMessage.clear();
  TDatabase& db = Db();
  const QString member = NotNullText(aClientID).trimmed();
  TWriteTransaction tx(db);
  QString checkout;
  {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT c.F_ID, c.F_INTRODUCERINTEGRAL FROM T_CHECKOUT c WHERE c.F_INTRODUCERID = ? "
                                         "AND NOT EXISTS (SELECT 1 FROM T_INTRODUCERINTEGRAL i WHERE i.F_CHECKOUTID = c.F_ID) "
                                         "ORDER BY c.F_ID DESC"),
                          {member});
    while (checkout.isEmpty() && q.next()) {
      const QVariant v = q.value(1);
      const Currency share = v.isNull() ? Currency() : db.FromDb(v, TColumnKind::Money).toCurrency(true);
      if (!aIntegral.isZero() && share == aIntegral) checkout = q.value(0).toString();
    }
  }
  if (checkout.isEmpty()) {
    oMessage = QStringLiteral(u"没有推荐人[%1]应得%2积分的结账单!").arg(member, aIntegral.toString());
    return false;
  }
  QSqlQuery q = db.Exec(QStringLiteral("UPDATE T_CLIENT SET F_INTEGRAL = COALESCE(F_INTEGRAL, 0) + ? WHERE F_ID = ?"),
                        {db.ToDb(Variant(aIntegral), TColumnKind::Money), member});
  if (q.numRowsAffected() < 1) {
    oMessage = QStringLiteral(u"会员[%1]不存在!").arg(member);
    return false;
  }
  db.Exec(QStringLiteral("INSERT INTO T_INTRODUCERINTEGRAL (F_CHECKOUTID, F_CLIENTID, F_INTEGRAL, F_DATETIME) VALUES (?, ?, ?, ?)"),
          {checkout, member, db.ToDb(Variant(aIntegral), TColumnKind::Money), ServerNowValue(db)});
  tx.Commit();
  return true;
}

// The working technicians of the shops whose birthday, or lunar birthday,
// falls in the month-day windows, as the members' above.
Variant srv::TWorkerRule::GetVBirthDayAwoke(const QString& aStartMmDd, const QString& aEndMmDd,
                                            const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                            const QString& aShopID) {
  const QString start = NotNullText(aStartMmDd).trimmed(), end = NotNullText(aEndMmDd).trimmed();
  const QString lunarStart = NotNullText(aLunaryStartMmDd).trimmed(), lunarEnd = NotNullText(aLunaryEndMmDd).trimmed();
  QSqlQuery rows = PlainRows(Packets(),
                             QStringLiteral("SELECT F_ARCHIVESID, F_BORNDATE, F_LUNARYBORNDATE FROM T_WORKER WHERE "
                                            "{shop:F_SHOPID} AND (F_STATE IS NULL OR F_STATE = '正常')"),
                             NotNullText(aShopID));
  const QStringList ids = BirthdayIds(Db(), rows, start, end, lunarStart, lunarEnd);
  std::vector<Variant> params;
  const QString workers = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("F_ARCHIVESID"), ids, params);
  return Packets().Query(
      QStringLiteral("SELECT F_ID, F_NAME, F_ARCHIVESID, F_SEX FROM T_WORKER WHERE %1 ORDER BY F_ID").arg(workers), params);
}

// The number of those technicians.
int srv::TWorkerRule::GetVBirthDayAwokeCount(const QString& aStartMmDd, const QString& aEndMmDd,
                                            const QString& aLunaryStartMmDd, const QString& aLunaryEndMmDd,
                                            const QString& aShopID) {
  QSqlQuery rows = PlainRows(Packets(),
                             QStringLiteral("SELECT F_ARCHIVESID, F_BORNDATE, F_LUNARYBORNDATE FROM T_WORKER WHERE "
                                            "{shop:F_SHOPID} AND (F_STATE IS NULL OR F_STATE = '正常')"),
                             NotNullText(aShopID));
  return int(BirthdayIds(Db(), rows, NotNullText(aStartMmDd).trimmed(), NotNullText(aEndMmDd).trimmed(),
                         NotNullText(aLunaryStartMmDd).trimmed(), NotNullText(aLunaryEndMmDd).trimmed())
                 .size());
}
