// The server side of the attendance devices' records (T_ATTLOG): the list
// of a period with the worker each device number belongs to, and the save
// the shop's attendance program sends them with.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "platform/date_time.h"
#include "srv/staff/attendance_rule.h"

namespace {

Variant AttLogMoment(TDatabase& db, const QString& text) {
  TDateTime d;
  if (!TDateTime::TryStrToDateTime(text.trimmed(), &d) && !TDateTime::TryStrToDate(text.trimmed(), &d))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant::fromQVariant(db.ToDb(Variant(d), TColumnKind::DateTime));
}

}  // namespace

// The records of the shops (a quoted comma list) in the period; aWorkerId,
// when given, a worker's number. A device number is a worker's within his
// shop: another shop's worker of the same number is not the record's.
Variant srv::TAttendanceRule::GetExDataByDateID(const QString& aStartDate, const QString& aEndDate, const QString& aShopID,
                                                const QString& aWorkerId) {
  std::vector<Variant> values{AttLogMoment(Db(), aStartDate), AttLogMoment(Db(), aEndDate)};
  QString sql = QStringLiteral(
      "SELECT l.F_ID, l.F_NO, l.F_ATTID, wk.F_ID AS F_WORKERID, wk.F_NAME, l.F_DATETIME, l.F_SHOPID, l.F_STATE, "
      "l.F_REMARK FROM T_ATTLOG l LEFT JOIN T_WORKER wk ON wk.F_ATTID = l.F_ATTID AND wk.F_SHOPID = l.F_SHOPID "
      "WHERE l.F_DATETIME >= ? AND l.F_DATETIME <= ? AND {shop:l.F_SHOPID} ");
  if (!aWorkerId.trimmed().isEmpty()) {
    sql += QStringLiteral("AND wk.F_ID = ? ");
    values.push_back(Variant(aWorkerId.trimmed()));
  }
  return PlainRead(Packets(), sql + QStringLiteral("ORDER BY l.F_DATETIME, l.F_NO, l.F_ID"), QStringLiteral("T_ATTLOG"),
                   aShopID, values);
}

const TDeltaTables AttendanceRuleExDataDeltaTables({u"TAttendanceRule.SaveExData"}, {u"T_ATTLOG"});

void srv::TAttendanceRule::SaveExData(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_ATTLOG"), aDelta, oErrorCount, oMessage);
}
