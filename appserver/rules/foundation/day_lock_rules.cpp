// The business days of a shop (T_DAYLOCK): closing one sets its end, marks
// it locked and, for the day in progress, opens the next day at that end;
// whether a checkout or a recharge falls in a locked day.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/save_skeleton.h"
#include "srv/members/day_lock_rule.h"

namespace {

// Times match when no whole second lies between them, so a fraction of a second in a stored time
// does not hide a day from a caller's text.
bool SameSecond(TDateTime a, TDateTime b) { return TDateTime::SecondsBetween(a, b) == 0; }

// A default TDay is the "no such day" answer, so found is tested first; end means something only
// when hasEnd is set.
struct TDay {
  bool found = false;
  qlonglong autoID = 0;
  TDateTime start, end;
  bool hasEnd = false;
};

// A null F_ISLOCKED counts as unlocked, and a row without a start time is left out because no day
// could be matched by it.
std::vector<TDay> Days(TDatabase& db, const QString& shopID, bool locked) {
  QSqlQuery q = db.Exec(QStringLiteral("SELECT F_AUTOID, F_DAYSTARTDATETIME, F_DAYENDDATETIME FROM T_DAYLOCK "
                                       "WHERE F_SHOPID = ? AND COALESCE(F_ISLOCKED, 0) = ? ORDER BY F_DAYSTARTDATETIME"),
                        {shopID, locked ? 1 : 0});
  std::vector<TDay> days;
  while (q.next()) {
    const Variant s = db.FromDb(q.value(1), TColumnKind::DateTime);
    const Variant e = db.FromDb(q.value(2), TColumnKind::DateTime);
    if (s.isEmptyOrNull()) continue;
    TDay d;
    d.found = true;
    d.autoID = q.value(0).toLongLong();
    d.start = s.toDateTime();
    d.hasEnd = !e.isEmptyOrNull();
    if (d.hasEnd) d.end = e.toDateTime();
    days.push_back(d);
  }
  return days;
}

// Times as the callers send them, to the second.
bool ParseTime(const QString& text, TDateTime* out) { return TDateTime::TryStrToDateTime(text.trimmed(), out); }

QVariant Time(TDatabase& db, TDateTime t) { return db.ToDb(Variant(t), TColumnKind::DateTime); }

// Compares in code instead of SQL to keep the one-second tolerance; if several days match, the
// earliest start wins.
TDay FindDay(TDatabase& db, const QString& shopID, bool locked, TDateTime start) {
  for (const TDay& d : Days(db, shopID, locked))
    if (SameSecond(d.start, start)) return d;
  return TDay();
}

// The SQL must yield a single time and take the record's id as its one parameter. An unknown id or
// an empty time counts as not locked.
bool InLockedDay(TDatabase& db, const QString& shopID, const QString& timeSql, const QString& id) {
  const Variant t = db.FromDb(db.Scalar(timeSql, {NotNullText(id)}), TColumnKind::DateTime);
  if (t.isEmptyOrNull()) return false;
  const TDateTime when = t.toDateTime();
  // The start belongs to the day and the end does not: with a day from 06:00 to 06:00, a checkout
  // at the closing 06:00 falls in the next day.
  for (const TDay& d : Days(db, NotNullText(shopID), true))
    if (d.hasEnd && !(when < d.start) && when < d.end) return true;
  return false;
}

}  // namespace

bool srv::TDayLockRule::LockData(const QString& aShopID, const QString& aStartTime, const QString& aEndTime,
                                 const QString& aUserID) {
  TDateTime start, end;
  if (aShopID.isEmpty() || !ParseTime(aStartTime, &start) || !ParseTime(aEndTime, &end) || !(start < end))
    return false;
  TWriteTransaction tx(Db());
  const TDay day = FindDay(Db(), aShopID, false, start);
  // A day that already has an end is locked only if the caller names that same end; returning here
  // leaves the transaction uncommitted with nothing written.
  if (!day.found || (day.hasEnd && !SameSecond(day.end, end))) return false;
  Db().Exec(QStringLiteral("UPDATE T_DAYLOCK SET F_DAYENDDATETIME = ?, F_ISLOCKED = 1, F_USERNAME = ? WHERE F_AUTOID = ?"),
            {day.hasEnd ? Time(Db(), day.end) : Time(Db(), end), NotNullText(ActingOperator(aUserID)), day.autoID});
  // Only a day without an end opens a successor. Closing the day begun 2 May 06:00 at 3 May 06:00
  // inserts an unlocked day starting 3 May 06:00; locking an unlocked day again finds its end set
  // and adds none.
  if (!day.hasEnd) {
    const QVariant next = Db().Scalar(QStringLiteral("SELECT COALESCE(MAX(F_AUTOID), 0) + 1 FROM T_DAYLOCK"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_ISLOCKED, F_SHOPID) VALUES (?, ?, 0, ?)"),
              {next.toLongLong(), Time(Db(), end), aShopID});
  }
  tx.Commit();
  return true;
}

// Both times must match a locked day. The end stays in the row, which is how a later LockData
// knows that the next day was already opened.
bool srv::TDayLockRule::UnlockData(const QString& aShopID, const QString& aStartTime, const QString& aEndTime,
                                   const QString& aUserID) {
  TDateTime start, end;
  if (aShopID.isEmpty() || !ParseTime(aStartTime, &start) || !ParseTime(aEndTime, &end)) return false;
  TWriteTransaction tx(Db());
  const TDay day = FindDay(Db(), aShopID, true, start);
  if (!day.found || !day.hasEnd || !SameSecond(day.end, end)) return false;
  Db().Exec(QStringLiteral("UPDATE T_DAYLOCK SET F_ISLOCKED = 0, F_USERNAME = ? WHERE F_AUTOID = ?"),
            {NotNullText(ActingOperator(aUserID)), day.autoID});
  tx.Commit();
  return true;
}

bool srv::TDayLockRule::GetCheckoutIdIsLock(const QString& aShopID, const QString& aCheckoutId) {
  return InLockedDay(Db(), aShopID, QStringLiteral("SELECT F_CHECKOUTDATETIME FROM T_CHECKOUT WHERE F_ID = ?"),
                     aCheckoutId);
}

bool srv::TDayLockRule::GetSupplentIdIsLock(const QString& aShopID, const QString& aSupplentId) {
  return InLockedDay(Db(), aShopID, QStringLiteral("SELECT F_DATETIME FROM T_SUPPLEMENT WHERE F_ID = ?"), aSupplentId);
}
