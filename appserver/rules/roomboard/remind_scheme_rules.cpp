// The reminder schemes as the set-up window keeps them and the workstation
// downloads them, and the report of the handled reminders.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/remind_scheme_rule.h"

using namespace report_rows;

const TDeltaTables RemindSchemeTables({u"TRemindSchemeRule.Save"}, {u"T_REMINDSCHEME"});

Variant srv::TRemindSchemeRule::GetByShopID(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_REMINDSCHEME WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
                   u"T_REMINDSCHEME", aShopID);
}

// F_ROOMID is stored as typed; the reminder job reads it as a list of
// values (UnquotedList), never as SQL.
void srv::TRemindSchemeRule::Save(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_REMINDSCHEME"), aDelta, oErrorCount, oErrorMsg);
}

// The technician is given as typed: his archive id or his job number.
Variant srv::TRemindSchemeRule::GetRemindNotes(const QString& aStartDateTime, const QString& aEndDateTime,
                                               const QString& aShopID, const QString& aWorkerID) {
  QVariantList values{LogTime(Db(), aStartDateTime, false), LogTime(Db(), aEndDateTime, true)};
  QString sql = QStringLiteral("SELECT F_DATETIME, F_WORKERID, F_TYPE, F_ROOMID, F_SHOPID, F_REMARK FROM T_REMINDNOTES "
                               "WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  const QString worker = NotNullText(aWorkerID).trimmed();
  if (!worker.isEmpty()) {
    sql += QStringLiteral(" AND (F_WORKERID = ? OR F_WORKERID IN (SELECT F_ARCHIVESID FROM T_WORKER WHERE F_ID = ?))");
    values << worker << worker;
  }
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME"), LogParams(values));
}
