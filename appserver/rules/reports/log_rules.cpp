// The log browsers' reads: history clearings, handled reminders and the
// members' card stops and resumptions.
#include <QString>

#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/remind_scheme_rule.h"
#include "srv/members/clear_history_rule.h"
#include "srv/members/client_rule.h"
#include "srv/members/data_upload_log_rule.h"

using namespace report_rows;


Variant srv::TClearHistoryRule::GetAll() {
  // No period and no shop narrows this read: the whole table comes back in the order of F_AUTOID.
  return Packets().Query(QStringLiteral("SELECT F_AUTOID, F_DATETIME, F_STARTDATETIME, F_ENDDATETIME, F_NOTE, F_SHOPID, "
                                        "F_REMARK, F_USERNAME FROM T_CLEARHISTORY ORDER BY F_AUTOID"),
                         {});
}

// The technician is given as typed: his archive id or his job number.
Variant srv::TRemindSchemeRule::GetRemindNotes(const QString& aStartDateTime, const QString& aEndDateTime,
                                               const QString& aShopID, const QString& aWorkerID) {
  // The values are bound by position, so they must be added in the order of the question marks:
  // both times, then the shops, then the technician twice. The flag tells LogTime which end of the
  // period it is given.
  QVariantList values{LogTime(Db(), aStartDateTime, false), LogTime(Db(), aEndDateTime, true)};
  QString sql = QStringLiteral("SELECT F_DATETIME, F_WORKERID, F_TYPE, F_ROOMID, F_SHOPID, F_REMARK FROM T_REMINDNOTES "
                               "WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  const QString worker = NotNullText(aWorkerID).trimmed();
  if (!worker.isEmpty()) {
    // T_REMINDNOTES holds the archive id, so a job number is first looked up in T_WORKER. Typing
    // 12 finds the notes whose F_WORKERID is 12 and also those of the technician whose F_ID is 12;
    // the one text is therefore bound twice.
    sql += QStringLiteral(" AND (F_WORKERID = ? OR F_WORKERID IN (SELECT F_ARCHIVESID FROM T_WORKER WHERE F_ID = ?))");
    values << worker << worker;
  }
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME"), LogParams(values));
}

// The card stop log of the ticked shops, or of one member in every shop.
Variant srv::TClientRule::GetcClientStateChangeLog(const QString& aStartDate, const QString& aEndDate,
                                                   const QString& aShopID, const QString& aClientID) {
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  QString sql = QStringLiteral("SELECT F_AUTOID, F_CLIENTID, F_DATETIME, F_USERID, F_CONTENT, F_SHOPID "
                               "FROM T_CLIENTSTATECHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  // The shop condition stays in force when a member is given as well; a member's log across every
  // shop comes from an empty shop list.
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  const QString client = NotNullText(aClientID).trimmed();
  // A blank or all-space id leaves the member filter out, and its value with it, so that
  // placeholders and values still match in number.
  if (!client.isEmpty()) {
    sql += QStringLiteral(" AND F_CLIENTID = ?");
    values << client;
  }
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME, F_AUTOID"), LogParams(values));
}

// The change log of a period (texts "yyyy-MM-dd HH:mm:ss", both ends
// included) in the listed shops (all for none), oldest first.
Variant srv::TDataUploadLogRule::GetAllByTime(const QString& aStartDateTime, const QString& aEndDateTime,
                                              const QString& aShopID) {
  // Here the period's texts are bound as they come, without LogTime, so they have to be in the
  // form in which F_DATETIME compares correctly.
  QVariantList values{NotNullText(aStartDateTime), NotNullText(aEndDateTime)};
  const QString shops = report_rows::InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  std::vector<Variant> params;
  // The copy is made only after InIds has been given the list, so that the shops' values are
  // included. Each value is bound as text.
  for (const QVariant& v : values) params.emplace_back(Variant(v.toString()));
  return Packets().Query(QStringLiteral("SELECT F_TABLENAME, F_KEYID, F_OPERATION, F_DATETIME, F_USERNAME, F_TRANSMITGROUP, "
                                        "F_SHOPID, F_REMARK FROM T_DATAUPLOADLOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? "
                                        "AND ") +
                             shops + QStringLiteral(" ORDER BY F_DATETIME, F_ID"),
                         params);
}
