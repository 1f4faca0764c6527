// The room calls of a period and each staff member's answered calls with
// their response minutes.
#include <QString>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/room_call_rule.h"

using namespace report_rows;

namespace {

// MAX keeps the subquery to a single value even if several T_WORKER rows share the ID; with no
// matching row the name is null. It refers to the outer row as T_ROOMCALL, so the query using it
// must read that table without an alias.
const char* const WorkerNameOf = "(SELECT MAX(w.F_NAME) FROM T_WORKER w WHERE w.F_ARCHIVESID = T_ROOMCALL.F_WORKERID)";

}  // namespace

// The calls made in the period, answered or open.
Variant srv::TRoomCallRule::GetRoomCallDataByDate(const QString& aStart, const QString& aEnd, const QString& aShopID) {
  QVariantList values = BusinessPeriod(Db(), aStart, aEnd);
  // The placeholders are positional: the period's two values come first in the list, then whatever
  // InIds adds for the shops. F_AUTOID settles the order of calls made at the same time.
  const QString where = QStringLiteral("FROM T_ROOMCALL WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                        InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
                        QStringLiteral(" ORDER BY F_DATETIME, F_AUTOID");
  return ReadRows(Db(),
                  {{"F_ID", 'T', 20, "CAST(F_AUTOID AS VARCHAR(20))"}, {"F_DATETIME", 'D', 0, "F_DATETIME"},
                   {"F_ROOMID", 'T', 10, "F_ROOMID"}, {"F_OFFDATETIME", 'D', 0, "F_SUCCEEDTIME"},
                   {"F_SHOPID", 'T', 10, "F_SHOPID"}, {"F_TYPE", 'T', 20, "F_TYPE"}, {"F_WORKERID", 'T', 10, "F_WORKERID"},
                   {"F_WORKERNAME", 'T', 30, WorkerNameOf}},
                  where, values);
}

// Per staff member and shop: the calls he answered in the period and their
// response minutes.
Variant srv::TRoomCallRule::GetRoomCallEfficiencyDataByDate(const QString& aStart, const QString& aEnd,
                                                            const QString& aShopID, const QString& aWorkerID) {
  QVariantList values = BusinessPeriod(Db(), aStart, aEnd);
  const QString seconds = SecondsBetween(Db(), QStringLiteral("F_DATETIME"), QStringLiteral("F_SUCCEEDTIME"));
  // The period tests when a call was made, so one answered after its end still counts. ABS applies
  // to each call before the sum, so differences of 120 and -60 seconds total 180, not 60. The
  // result is a total, not an average.
  QString sql = QStringLiteral("SELECT F_WORKERID, %2, COUNT(*), F_SHOPID, %1 FROM T_ROOMCALL WHERE F_SUCCEEDTIME IS NOT NULL "
                               "AND F_WORKERID <> '' AND F_DATETIME >= ? AND F_DATETIME <= ? AND ")
                    .arg(Minutes(QStringLiteral("SUM(ABS(%1))").arg(seconds)), WorkerName("T_ROOMCALL"));
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  // Added while the text is still in its WHERE clause; the grouping has to follow it.
  sql += WorkerIs(QStringLiteral("F_WORKERID"), aWorkerID, values);
  // The fields carry no expressions here, so their order must match the SELECT list.
  return ReadStatement(Db(),
                       {{"F_WORKERID", 'T', 10, ""}, {"F_LINKNAME", 'T', 30, ""}, {"F_COUNT", 'I', 0, ""},
                        {"F_SHOPID", 'T', 10, ""}, {"F_TIMECOUNT", 'M', 0, ""}},
                       sql + QStringLiteral(" GROUP BY F_WORKERID, F_SHOPID ORDER BY F_SHOPID, F_WORKERID"), values);
}
