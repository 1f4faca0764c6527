// The log windows' reads of the logins and the change log.
#include <QString>
#include <stdexcept>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/members/data_upload_log_rule.h"
#include "srv/members/login_log_rule.h"

using namespace report_rows;

// Three reads share one pattern: the SQL text grows condition by condition while a list gathers
// the values for its ? marks, period bounds first, then what InIds adds for the shops. Marks and
// values are matched by position, so a new condition must extend both at the same point. The login
// read takes its bounds from LogTime; the change log's reads compare text, one with the caller's
// bounds as given, the other with bounds from LogText. Rows of the same moment are ordered by
// their number.
Variant srv::TLoginLogRule::GetAllByTime(const QString& aStartDateTime, const QString& aEndDateTime,
                                         const QString& aShopID) {
  QVariantList values{LogTime(Db(), aStartDateTime, false), LogTime(Db(), aEndDateTime, true)};
  QString sql = QStringLiteral("SELECT F_USERNAME, F_OPERATION, F_DATETIME, F_SHOPID, F_REMARK FROM T_LOGINLOG "
                               "WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME, F_AUTOID"), LogParams(values));
}

namespace {

// The change log keeps its moments as "yyyy-MM-dd HH:mm:ss" text.
QString LogText(const QString& aText, bool aEnd) {
  // The result is compared as text, which follows time order because every part is zero-padded and
  // the year comes first. aEnd matters only for a blank text, which opens that side of the period:
  // a blank end gives "3000-01-01 00:00:00". A text that does not parse raises an error instead of
  // widening the search.
  TDateTime t;
  const QString text = NotNullText(aText).trimmed();
  if (text.isEmpty()) return aEnd ? QStringLiteral("3000-01-01 00:00:00") : QStringLiteral("1900-01-01 00:00:00");
  if (!TDateTime::TryStrToDateTime(text, &t)) throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return t.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

// The change log of a period (texts "yyyy-MM-dd HH:mm:ss", both ends
// included) in the listed shops (all for none), oldest first.
Variant srv::TDataUploadLogRule::GetAllByTime(const QString& aStartDateTime, const QString& aEndDateTime,
                                              const QString& aShopID) {
  // The bounds are neither parsed nor completed here, so the caller sends full texts: "2024-05-01
  // 08:00:00" sorts after a bare "2024-05-01" and would fall outside a period ending there.
  QVariantList values{NotNullText(aStartDateTime), NotNullText(aEndDateTime)};
  // Must run before the loop below, since InIds adds the shop ids to the values that the loop
  // copies into the parameters.
  const QString shops = report_rows::InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  std::vector<Variant> params;
  for (const QVariant& v : values) params.emplace_back(Variant(v.toString()));
  return Packets().Query(QStringLiteral("SELECT F_TABLENAME, F_KEYID, F_OPERATION, F_DATETIME, F_USERNAME, F_TRANSMITGROUP, "
                                        "F_SHOPID, F_REMARK FROM T_DATAUPLOADLOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? "
                                        "AND ") +
                             shops + QStringLiteral(" ORDER BY F_DATETIME, F_ID"),
                         params);
}

Variant srv::TDataUploadLogRule::GetDataByRoomIDAndDate(const QString& aShopID, const QString& aRoomID,
                                                        const QString& aReceiveID, const QString& aStartDate,
                                                        const QString& aEndDate) {
  QVariantList values{LogText(aStartDate, false), LogText(aEndDate, true)};
  QString from = QStringLiteral("FROM T_DATAUPLOADLOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                 InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  // Its own statement: the values follow the marks in the text's order.
  from += RoomIs(QStringLiteral("F_ROOMID"), aRoomID, values);
  // A blank id adds neither condition nor value, leaving the period, shop and room conditions to
  // choose the rows.
  if (!NotNullText(aReceiveID).trimmed().isEmpty()) {
    from += QStringLiteral(" AND F_RECEIVEID = ?");
    values << aReceiveID.trimmed();
  }
  // The text built above starts at FROM; the columns to read are given by this list.
  return ReadRows(Db(),
                  {{"F_RECEIVEID", 'T', 200, "F_RECEIVEID"}, {"F_CHECKOUTID", 'T', 200, "F_CHECKOUTID"},
                   {"F_HANDBRANDID", 'T', 200, "F_HANDBRANDID"}, {"F_CONSUMEID", 'T', 200, "F_CONSUMEID"},
                   {"F_CONSUMEWORKERID", 'T', 200, "F_CONSUMEWORKERID"}, {"F_ROOMID", 'T', 200, "F_ROOMID"},
                   {"F_WORKERID", 'T', 200, "F_WORKERID"}, {"F_TABLENAME", 'T', 50, "F_TABLENAME"},
                   {"F_KEYID", 'T', 50, "F_KEYID"}, {"F_OPERATION", 'T', 150, "F_OPERATION"},
                   {"F_DATETIME", 'D', 0, "F_DATETIME"}, {"F_USERNAME", 'T', 50, "F_USERNAME"},
                   {"F_TRANSMITGROUP", 'T', 20, "F_TRANSMITGROUP"}, {"F_SHOPID", 'T', 10, "F_SHOPID"},
                   {"F_REMARK", 'T', 250, "F_REMARK"}, {"F_PLATFORMTYPE", 'T', 20, "F_PLATFORMTYPE"},
                   {"F_OLDRECEIVEID", 'T', 50, "F_OLDRECEIVEID"}, {"F_OLDROOMID", 'T', 10, "F_OLDROOMID"}},
                  from + QStringLiteral(" ORDER BY F_DATETIME, F_ID"), values);
}
