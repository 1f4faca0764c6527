// The member usage statistics run (TClientUsedStatRule.Start and Stop):
// goods, teas, technicians and rooms each member of a shop used in a
// period, written in one transaction; a stop from the same operator ends a
// running run at its next step and leaves the previous figures. The
// call-log window reads a member's habits from them.
#include <QDate>
#include <QSqlQuery>
#include <mutex>
#include <set>

#include "appserver/database.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "platform/date_time.h"
#include "srv/members/client_used_stat_rule.h"

namespace {

// Guards the set below, which every rule object in the process shares, so a Stop arriving in
// another call can reach a Start that is still running.
std::mutex UsedStatMutex;
std::set<QString> UsedStatStops;  // operators whose run is to stop

// Tests and clears the request under one lock. A stop is therefore consumed by the first check
// that sees it and ends one run, not the operator's later ones.
bool TakeUsedStatStop(const QString& aUser) {
  std::lock_guard lock(UsedStatMutex);
  return UsedStatStops.erase(aUser) > 0;
}

// Only the first ten characters count, so "2024-03-05 18:30:00" is read as 2024-03-05. Text that
// does not start with such a date, including empty text, is refused by the throw.
QVariant UsedStatDay(TDatabase& aDb, const QString& aDate, int aDaysAfter) {
  const QDate day = QDate::fromString(NotNullText(aDate).left(10), QStringLiteral("yyyy-MM-dd"));
  if (!day.isValid()) throw ESaveRefusal(1, QStringLiteral(u"统计日期[%1]不正确!").arg(aDate));
  return aDb.ToDb(Variant(TDateTime::fromQDate(day.addDays(aDaysAfter))), TColumnKind::DateTime);
}

// "column IN (?, ...)", the values bound in order.
QString UsedStatIn(const QString& aColumn, const QStringList& aValues, QVariantList& aParams) {
  // The values go to the end of aParams, so the returned text must stand after all placeholders
  // already bound there. An empty list would give "IN ()", which is why both callers test for that
  // first.
  QStringList marks;
  for (const QString& v : aValues) {
    marks << QStringLiteral("?");
    aParams << v;
  }
  return aColumn + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

}  // namespace

bool srv::TClientUsedStatRule::Start(const QString& aShopID, const QString& aStartDate, const QString& aEndDate,
                                     const QString& aFormatDefaultTeaType, const QString& aMinisterHeadShipID) {
  const QString user = Context().user;
  TakeUsedStatStop(user);  // a stop before this run is not for it
  const QString shop = NotNullText(aShopID);
  const QStringList teas = UnquotedList(aFormatDefaultTeaType);
  const QStringList ministers = UnquotedList(aMinisterHeadShipID);
  TSaveSteps steps;
  steps.statements = [&] {
    // The end date is included: 2024-03-01 to 2024-03-31 gives the bounds 1 March and 1 April,
    // compared with >= and <, so any time of day on 31 March still counts.
    const QVariant from = UsedStatDay(Db(), aStartDate, 0), till = UsedStatDay(Db(), aEndDate, 1);
    // Called between the statements, so a stop never interrupts one that is executing. The throw
    // leaves the whole lambda, and with it the transaction that also holds the deletes.
    const auto step = [&] {
      if (TakeUsedStatStop(user)) throw ESaveRefusal(1, QStringLiteral(u"会员数据统计已暂停!"));
    };
    // The bill lines of the shop's members in the period.
    const QString lines = QStringLiteral(
        "FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID JOIN T_CLIENT m ON m.F_ID = r.F_CLIENTID "
        "LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
        "WHERE c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME < ? AND (? = '' OR m.F_SHOPID = ?) ");
    // Chooses rows by the member's shop, as the inserts do, so a rerun replaces the same members'
    // figures instead of adding to them. An empty shop id takes in the members of all shops.
    const QString ownRows = QStringLiteral(" WHERE F_CLIENTID IN (SELECT F_ID FROM T_CLIENT WHERE ? = '' OR F_SHOPID = ?)");
    for (const QString& table : {QStringLiteral("T_CLIENTUSEDSTATGOODS"), QStringLiteral("T_CLIENTUSEDSTATTEA"),
                                 QStringLiteral("T_CLIENTUSEDSTATWORKER"), QStringLiteral("T_CLIENTUSEDSTATROOM")})
      Db().Exec(QStringLiteral("DELETE FROM ") + table + ownRows, {shop, shop});
    // The first pass fills the goods table with everything outside the tea types, the second the
    // tea table with the rest.
    for (const bool tea : {false, true}) {
      step();
      // The order follows the placeholders: F_SHOPID in the SELECT list, the two period bounds,
      // then the shop test twice. The tea types are appended after these.
      QVariantList params{shop, from, till, shop, shop};
      // Without tea types this matches nothing, so the tea pass inserts no rows and its negation
      // lets the goods pass take every line.
      QString typeCondition = QStringLiteral("1 = 0");
      if (!teas.isEmpty()) {
        // A null type would make both IN and NOT IN null and drop the line from both tables. As ''
        // it is compared like any other type.
        typeCondition = UsedStatIn(QStringLiteral("COALESCE(g.F_GOODSTYPEID, '')"), teas, params);
      }
      if (!tea) typeCondition = QStringLiteral("NOT (") + typeCondition + QStringLiteral(")");
      Db().Exec(QStringLiteral("INSERT INTO ") +
                    (tea ? QStringLiteral("T_CLIENTUSEDSTATTEA") : QStringLiteral("T_CLIENTUSEDSTATGOODS")) +
                    QStringLiteral(" (F_CLIENTID, F_GOODSID, F_GOODSNAME, F_COUNT, F_MONEY, F_SHOPID) "
                                   "SELECT r.F_CLIENTID, c.F_GOODSID, MAX(g.F_NAME), SUM(c.F_AMOUNT), "
                                   "SUM(c.F_GATHERINGSUM), ? ") +
                    lines + QStringLiteral("AND c.F_ISROOMCOST = 0 AND ") + typeCondition +
                    QStringLiteral(" GROUP BY r.F_CLIENTID, c.F_GOODSID"),
                params);
    }
    step();
    {
      QVariantList params{shop, from, till, shop, shop};
      // Without headships no technician rows are written at all, unlike the goods pass, which then
      // takes everything.
      QString headships = QStringLiteral("1 = 0");
      if (!ministers.isEmpty()) {
        headships = UsedStatIn(QStringLiteral("w.F_HEADSHIPID"), ministers, params);
      }
      // The extra joins must precede the condition, so the shared text is cut at its first WHERE.
      // This relies on it containing just one. The joins bind nothing, so the parameter order
      // holds. A bill line with two matching technicians counts once for each.
      Db().Exec(QStringLiteral("INSERT INTO T_CLIENTUSEDSTATWORKER "
                               "(F_CLIENTID, F_WORKERID, F_WORKERNAME, F_COUNT, F_MONEY, F_SHOPID) "
                               "SELECT r.F_CLIENTID, w.F_WORKERID, MAX(a.F_NAME), COUNT(*), SUM(COALESCE(w.F_MONEY, 0)), ? ") +
                    lines.left(lines.indexOf(QStringLiteral("WHERE"))) +
                    QStringLiteral("JOIN T_CONSUMEWORKER w ON w.F_CONSUMEID = c.F_ID "
                                   "LEFT JOIN T_WORKER a ON a.F_ARCHIVESID = w.F_WORKERID ") +
                    lines.mid(lines.indexOf(QStringLiteral("WHERE"))) +
                    QStringLiteral("AND w.F_WORKERID IS NOT NULL AND ") + headships +
                    QStringLiteral(" GROUP BY r.F_CLIENTID, w.F_WORKERID"),
                params);
    }
    step();
    // Counts bills, not lines: with EXISTS, a bill with five lines in the period is one use of the
    // room. The period is tested last here, so the bounds are bound after the shop values.
    Db().Exec(QStringLiteral("INSERT INTO T_CLIENTUSEDSTATROOM (F_CLIENTID, F_ROOMID, F_ROOMNAME, F_COUNT, F_SHOPID) "
                             "SELECT r.F_CLIENTID, r.F_ROOMID, MAX(o.F_SHOWID), COUNT(DISTINCT r.F_ID), ? "
                             "FROM T_RECEIVE r JOIN T_CLIENT m ON m.F_ID = r.F_CLIENTID "
                             "LEFT JOIN T_ROOM o ON o.F_ID = r.F_ROOMID "
                             "WHERE r.F_ROOMID IS NOT NULL AND r.F_ROOMID <> '' AND (? = '' OR m.F_SHOPID = ?) "
                             "AND EXISTS (SELECT 1 FROM T_CONSUME c WHERE c.F_RECEIVEID = r.F_ID "
                             "AND c.F_ENTERDATETIME >= ? AND c.F_ENTERDATETIME < ?) "
                             "GROUP BY r.F_CLIENTID, r.F_ROOMID"),
              {shop, shop, shop, from, till});
    // Catches a stop that came during the room insert, while the transaction can still be
    // abandoned.
    step();
  };
  return SaveInTransaction(steps).errorCount == 0;
}

// Only leaves a request and returns without waiting for the run to end. If none is running, the
// request stays until the operator's next Start discards it.
void srv::TClientUsedStatRule::Stop() {
  std::lock_guard lock(UsedStatMutex);
  UsedStatStops.insert(Context().user);
}

// The member's habits from the usage statistics, most used first.
Variant srv::TClientUsedStatRule::GetDataRoom(const QString& aClientID) {
  // The room id settles equal counts, so the order is the same on each call.
  return Packets().Query(QStringLiteral("SELECT F_ROOMNAME AS F_SHOWID, F_COUNT AS F_AMOUNT FROM T_CLIENTUSEDSTATROOM "
                                        "WHERE F_CLIENTID = ? ORDER BY F_COUNT DESC, F_ROOMID"),
                         {Variant(NotNullText(aClientID))});
}

Variant srv::TClientUsedStatRule::GetDataGoods(const QString& aClientID) {
  // F_COUNT here is the summed quantity: two lines of 3 and 2 pieces rank as 5.
  return Packets().Query(QStringLiteral("SELECT F_GOODSNAME AS F_NAME, F_COUNT AS F_AMOUNT FROM T_CLIENTUSEDSTATGOODS "
                                        "WHERE F_CLIENTID = ? ORDER BY F_COUNT DESC, F_GOODSID"),
                         {Variant(NotNullText(aClientID))});
}

Variant srv::TClientUsedStatRule::GetDataWorker(const QString& aClientID) {
  // The count is of the technician's assignments to bill lines, so several on one bill each add
  // one.
  return Packets().Query(QStringLiteral("SELECT F_WORKERNAME AS F_NAME, F_COUNT AS F_AMOUNT FROM T_CLIENTUSEDSTATWORKER "
                                        "WHERE F_CLIENTID = ? ORDER BY F_COUNT DESC, F_WORKERID"),
                         {Variant(NotNullText(aClientID))});
}

Variant srv::TClientUsedStatRule::GetDataTea(const QString& aClientID) {
  return Packets().Query(QStringLiteral("SELECT F_GOODSNAME AS F_NAME, F_COUNT AS F_AMOUNT FROM T_CLIENTUSEDSTATTEA "
                                        "WHERE F_CLIENTID = ? ORDER BY F_COUNT DESC, F_GOODSID"),
                         {Variant(NotNullText(aClientID))});
}
