// The distribution of report files to workstations: the file records, the
// target workstations of each and the computer list they are chosen from.
#include <QSqlQuery>
#include <QString>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/members/update_report_file_rule.h"

namespace {

// A target's download state shows as F_ISUPGRADED.
const QString TargetColumns = QStringLiteral(
    "SELECT F_ID, F_PID, F_COMPUTEID, F_COMPUTENAME, F_SHOPID, COALESCE(F_ISDOWNLOADED, 0) AS F_ISUPGRADED "
    "FROM T_UPDATEREPORTFILECOMPUTE ");

}  // namespace

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields ReportFileOperatorFields(u"T_UPDATEREPORTFILE", {u"F_USERID"});
const TDeltaTables UpdateReportFileRuleSaveDeltaTables({u"TUpdateReportFileRule.Save"},
                                                       {u"T_UPDATEREPORTFILE", u"T_UPDATEREPORTFILECOMPUTE"});

Variant srv::TUpdateReportFileRule::GetUpdateReportFileList() {
  return Packets().Query(QStringLiteral("SELECT F_ID, F_DATETIME, F_FILENAME, F_FILEPATH, F_USERID, F_INDEX "
                                        "FROM T_UPDATEREPORTFILE ORDER BY F_DATETIME, F_ID"));
}

Variant srv::TUpdateReportFileRule::GetUpdateReportFileComputeList() {
  return Packets().Query(TargetColumns + QStringLiteral("ORDER BY F_PID, F_ID"));
}

Variant srv::TUpdateReportFileRule::GetUpdateReportFileComputeByPId(const QString& aId) {
  return Packets().Query(TargetColumns + QStringLiteral("WHERE F_PID = ? ORDER BY F_ID"), {Variant(aId)},
                         {QStringLiteral("T_UPDATEREPORTFILECOMPUTE")});
}

// The computers by the identity they ask for their files with; the name as
// the computer list holds it.
Variant srv::TUpdateReportFileRule::GetComputeList() {
  return Packets().Query(
      QStringLiteral("SELECT F_SERIALNUMBER AS F_ID, F_NAME, F_SHOPID FROM T_COMPUTERLIST ORDER BY F_SHOPID, F_NAME"));
}

// The file and its targets; false when there is no such file.
bool srv::TUpdateReportFileRule::DeleteUpdateReportFileById(const QString& aId) {
  bool deleted = false;
  TSaveSteps steps;
  steps.statements = [&] {
    Db().Exec(QStringLiteral("DELETE FROM T_UPDATEREPORTFILECOMPUTE WHERE F_PID = ?"), {aId});
    deleted = Db().Exec(QStringLiteral("DELETE FROM T_UPDATEREPORTFILE WHERE F_ID = ?"), {aId}).numRowsAffected() > 0;
  };
  return SaveInTransaction(steps).errorCount == 0 && deleted;
}

// The file record and its target rows in one transaction.
void srv::TUpdateReportFileRule::Save(const Variant& aDelta, const Variant& aDetailDelta, int& oErrorCount,
                                      QString& oMessage) {
  TDataPacket file, targets;
  TSaveSteps steps;
  steps.before = [&] {
    if (!aDelta.isEmptyOrNull()) file = TDataPacket::Parse(aDelta.toBytes());
    if (!aDetailDelta.isEmptyOrNull()) targets = TDataPacket::Parse(aDetailDelta.toBytes());
  };
  steps.statements = [&] {
    if (!file.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_UPDATEREPORTFILE"), file);
    if (!targets.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_UPDATEREPORTFILECOMPUTE"), targets);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
