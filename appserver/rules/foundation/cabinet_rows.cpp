/*
 * Writes T_CABINET by two routes: a save hands the whole delta to the packet service and returns
 * its result, while a delete runs one statement on the caller's database and reports failure by
 * throwing.
 */
#include "appserver/rules/foundation/cabinet_rows.h"

#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"

namespace {

// The fields that name the operator who makes or changes its rows (TOperatorFields).
const TOperatorFields CabinetOperatorFields(u"T_CABINET", {u"F_USERNAME"});
const TDeltaTables CabinetTables({u"TClientRule.SaveCabinet"}, {u"T_CABINET"});

}  // namespace

namespace Cabinets {

TApplyResult Save(TPacketService aPackets, const Variant& aDelta) {
  return aPackets.SaveDelta(QStringLiteral("T_CABINET"), aDelta);
}

void Delete(TDatabase& aDb, const QString& aID) {
  QSqlQuery q = aDb.Exec(QStringLiteral("DELETE FROM T_CABINET WHERE F_ID = ?"), {NotNullText(aID)});
  // An unknown id affects 0 rows, so the count replaces a lookup before the delete.
  if (q.numRowsAffected() != 1) throw ESaveRefusal(1, QStringLiteral(u"储物柜登记不存在!"));
}

}  // namespace Cabinets
