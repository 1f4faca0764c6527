// The server side of staff leaving: the leave records of a period, one
// record, its delete, and the save of the record with the renumbered worker
// in one transaction, refused while the worker is in a rotation queue.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/staff/worker_dimission_rule.h"

namespace {

// Reads leave records through one joined select and writes them together with the worker's row.
// The select stops at WHERE, so whoever uses it must append a condition; its LEFT JOINs keep a
// record whose worker or leave type is gone, with null names. Save runs in two stages that share
// the parsed packets: the first parses, the second checks the queue, writes the record, then the
// worker, and last copies the record's date to the worker. That order matters, as the copy reads
// the date back from the table.
const QString DimissionSelect = QStringLiteral(
    "SELECT d.*, w.F_NAME AS F_WORKERNAME, t.F_NAME AS F_DIMISSIONTYPENAME, w.F_ID AS F_SHOWWORKERID "
    "FROM T_WORKERDIMISSION d LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = d.F_WORKERID "
    "LEFT JOIN T_DIMISSIONTYPE t ON t.F_ID = d.F_DIMISSIONTYPE WHERE ");

// Any time of day in the text is dropped: a text with 14:30 becomes 00:00 of that date as a lower
// bound and the last moment of the date as an upper one. A text that is no date throws instead of
// leaving the bound open.
Variant DimissionDay(TDatabase& db, const QString& text, bool end) {
  TDateTime d;
  if (!TDateTime::TryStrToDate(text.trimmed(), &d) && !TDateTime::TryStrToDateTime(text.trimmed(), &d))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant::fromQVariant(db.ToDb(Variant(end ? d.DatePart().EndOfTheDay() : d.DatePart()), TColumnKind::DateTime));
}

// A field the delta does not carry reads as empty text, so callers cannot tell it from an empty
// value.
QString DeltaText(const TDataPacket& p, const TPacketRow& row, const char* field) {
  const int i = p.FieldIndex(QString::fromLatin1(field));
  return i < 0 ? QString() : TextOf(row.Values[size_t(i)]);
}

}  // namespace

// Both days are included whole, since the upper bound is the end of its day.
Variant srv::TWorkerDimissionRule::GetBetweenDate(const QString& aStartDate, const QString& aEndDate) {
  return Packets().Query(DimissionSelect + QStringLiteral("d.F_DATE >= ? AND d.F_DATE <= ? ORDER BY d.F_DATE, d.F_AUTOID"),
                         {DimissionDay(Db(), aStartDate, false), DimissionDay(Db(), aEndDate, true)},
                         {QStringLiteral("T_WORKERDIMISSION")});
}

Variant srv::TWorkerDimissionRule::GetAwokeBetweenDate(const QString& aStartDate, const QString& aEndDate) {
  return GetBetweenDate(aStartDate, aEndDate);
}

Variant srv::TWorkerDimissionRule::GetByAutoID(int aAutoID) {
  return Packets().Query(DimissionSelect + QStringLiteral("d.F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_WORKERDIMISSION")});
}

bool srv::TWorkerDimissionRule::DeleteByAutoID(int aAutoID, QString& oMessage) {
  oMessage.clear();
  // The count of deleted rows doubles as the check for existence: deleting the same number a
  // second time finds 0 rows and returns false with the message.
  if (ChangedRows(Db(), QStringLiteral("DELETE FROM T_WORKERDIMISSION WHERE F_AUTOID = ?"), {aAutoID}) > 0) return true;
  oMessage = QStringLiteral(u"离职记录不存在!");
  return false;
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields WorkerDimissionOperatorFields(u"T_WORKERDIMISSION", {u"F_USERID"});
const TDeltaTables WorkerDimissionRuleSaveDeltaTables({u"TWorkerDimissionRule.Save"},
                                                      {u"T_WORKERDIMISSION", u"T_WORKER"});

// The leave record and the worker row together. A new record refuses a
// worker still in a rotation queue; the worker's F_DIMISSIONDATE is the
// record's date.
void srv::TWorkerDimissionRule::Save(const Variant& aDelta, const Variant& aWokerDelta, int& oErrorCount,
                                     QString& oMessage) {
  // Declared outside the steps because both lambdas capture them by reference; an absent delta
  // leaves its packet empty and its statements skipped.
  TDataPacket leave, worker;
  const bool hasLeave = !aDelta.isEmptyOrNull(), hasWorker = !aWokerDelta.isEmptyOrNull();
  TSaveSteps steps;
  steps.before = [&] {
    if (hasLeave) leave = TDataPacket::Parse(aDelta.toBytes());
    if (hasWorker) worker = TDataPacket::Parse(aWokerDelta.toBytes());
  };
  steps.statements = [&] {
    if (hasLeave) {
      for (const TPacketRow& row : leave.Rows) {
        // Only new records are held to the queue rule; a change or delete of an old one passes.
        // The loop runs through all rows before the first write.
        if (row.State != TPacketRowState::Inserted) continue;
        const QString archive = DeltaText(leave, row, "F_WORKERID");
        if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERQUEUE WHERE F_WORKERID = ?"), {archive}).toInt() > 0)
          throw ESaveRefusal(1, QStringLiteral(u"请先在员工排钟界面删除该员工,然后再离职!"));
      }
      Packets().ApplyDelta(QStringLiteral("T_WORKERDIMISSION"), leave);
    }
    if (hasWorker) Packets().ApplyDelta(QStringLiteral("T_WORKER"), worker);
    // Comes after both deltas, so the record's date wins over an F_DIMISSIONDATE sent with the
    // worker. Deleted rows are passed over, as they have no record left to read a date from.
    if (hasLeave)
      for (const TPacketRow& row : leave.Rows) {
        if (row.State == TPacketRowState::Deleted) continue;
        Db().Exec(QStringLiteral("UPDATE T_WORKER SET F_DIMISSIONDATE = (SELECT F_DATE FROM T_WORKERDIMISSION "
                                 "WHERE F_AUTOID = ?) WHERE F_ARCHIVESID = ?"),
                  {TextOf(row.Values[size_t(leave.FieldIndex(QStringLiteral("F_AUTOID")))]).toInt(),
                   DeltaText(leave, row, "F_WORKERID")});
      }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
