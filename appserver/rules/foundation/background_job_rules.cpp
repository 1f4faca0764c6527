// The server methods the workstation's background jobs call: mobile
// payments, report files for the workstations and the data-upload change
// log (the room calls, reminders and room snapshot are the board's, the
// queue's periodic updates the rotation's).
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/rules/foundation/micro_pay_orders.h"
#include "srv/frontdesk/micro_pay_rule.h"
#include "srv/members/data_upload_log_rule.h"
#include "srv/members/update_report_file_rule.h"

// ---- TMicroPayRule ----------------------------------------------------

bool MarkMicroPayProcessed(TDatabase& db, const QString& aMicroPayID, const QString& aSupplementID,
                           const QString& aCheckoutID) {
  return db.Exec(QStringLiteral("UPDATE T_MICROPAY SET F_ISPROCESS = 1, F_SUPPLENTID = ?, F_CHECKOUTID = ?, "
                                "F_PROCESSTIME = ? WHERE F_ID = ?"),
                 {aSupplementID, aCheckoutID, ServerNowValue(db), aMicroPayID})
             .numRowsAffected() > 0;
}

// Marks the payment as taken by the checkout; false when it is unknown.
bool srv::TMicroPayRule::SetProcessID(const QString& aMicroPayID, const QString& ASupplentID,
                                      const QString& ACheckoutID) {
  TWriteTransaction tx(Db());
  const bool marked = MarkMicroPayProcessed(Db(), aMicroPayID, ASupplentID, ACheckoutID);
  tx.Commit();
  return marked;
}

const TDeltaTables MicroPayRuleSaveDeltaTables({u"TMicroPayRule.Save"}, {u"T_MICROPAY"});

// A pay order of the mobile payment windows as they record it.
void srv::TMicroPayRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_MICROPAY"), aDelta, oErrorCount, oMessage);
}

// ---- TUpdateReportFileRule --------------------------------------------

// The entries waiting for the workstation, in the files' order.
Variant srv::TUpdateReportFileRule::GetWaitForUpdateListByComputeId(const QString& aComputeId) {
  return Packets().Query(
      QStringLiteral("SELECT c.F_ID, c.F_PID FROM T_UPDATEREPORTFILECOMPUTE c "
                     "JOIN T_UPDATEREPORTFILE f ON f.F_ID = c.F_PID "
                     "WHERE c.F_COMPUTEID = ? AND COALESCE(c.F_ISDOWNLOADED, 0) = 0 ORDER BY f.F_INDEX, c.F_ID"),
      {Variant(aComputeId)});
}

// The file with its content, keyed for the editor's saves.
Variant srv::TUpdateReportFileRule::GetUpdateReportFileById(const QString& aId) {
  return Packets().Query(QStringLiteral("SELECT F_ID, F_DATETIME, F_FILE, F_FILENAME, F_FILEPATH, F_USERID, F_INDEX "
                                        "FROM T_UPDATEREPORTFILE WHERE F_ID = ?"),
                         {Variant(aId)}, {QStringLiteral("T_UPDATEREPORTFILE")});
}

bool srv::TUpdateReportFileRule::MarkFileIsDownLoaded(const QString& aId) {
  return ChangedRows(Db(),
                QStringLiteral("UPDATE T_UPDATEREPORTFILECOMPUTE SET F_ISDOWNLOADED = 1, F_DOWNLOADTIME = ? "
                               "WHERE F_ID = ? AND COALESCE(F_ISDOWNLOADED, 0) = 0"),
                {ServerNowValue(Db()), aId}) > 0;
}

// ---- TDataUploadLogRule -----------------------------------------------

const TDeltaTables DataUploadLogRuleSaveDeltaTables({u"TDataUploadLogRule.Save"}, {u"T_DATAUPLOADLOG"});

// The empty log, for a workstation to append its rows to.
Variant srv::TDataUploadLogRule::GetDataStructure() {
  return Packets().Query(QStringLiteral("SELECT * FROM T_DATAUPLOADLOG WHERE 1 = 0"), {},
                         {QStringLiteral("T_DATAUPLOADLOG")});
}

void srv::TDataUploadLogRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_DATAUPLOADLOG"), aDelta, oErrorCount, oMessage);
}

// The log rows of one operation from the start time up to, not including,
// the end time (texts "yyyy-MM-dd[ HH:mm:ss]"); an empty shop means all.
Variant srv::TDataUploadLogRule::GetAllByOperation(const QString& aOperation, const QString& aStartDateTime,
                                                   const QString& aEndDateTime, const QString& aShopID) {
  const QString shop = NotNullText(aShopID);
  return Packets().Query(QStringLiteral("SELECT * FROM T_DATAUPLOADLOG WHERE F_OPERATION = ? AND F_DATETIME >= ? "
                                        "AND F_DATETIME < ? AND (? = '' OR F_SHOPID = ?) ORDER BY F_DATETIME"),
                         {Variant(NotNullText(aOperation)), Variant(NotNullText(aStartDateTime)),
                          Variant(NotNullText(aEndDateTime)), Variant(shop), Variant(shop)},
                         {QStringLiteral("T_DATAUPLOADLOG")});
}
