// The server side of the staff event lists: further training, income or
// expense items and transfers (workers by archives id), their reads by
// period, shop and reminder, saves and deletes.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/staff/expenses_rule.h"
#include "srv/staff/talk_rule.h"
#include "srv/staff/worker_redeploy_rule.h"
#include "srv/staff/worker_study_rule.h"

namespace {

// A bound typed as a date (or date and time); the end takes its whole day.
Variant EventDay(TDatabase& db, const QString& text, bool end) {
  // Both readings leave only the day: the time of day is dropped, so a start of 14:30 on 5 March
  // becomes the beginning of 5 March, and the same text as an end becomes the last moment of 5
  // March.
  TDateTime d;
  // A plain date is tried first, then a date with a time. Text that is neither ends the read with
  // an exception, so a mistyped bound can't pass for an empty list.
  if (!TDateTime::TryStrToDate(text.trimmed(), &d) && !TDateTime::TryStrToDateTime(text.trimmed(), &d))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant::fromQVariant(db.ToDb(Variant(end ? d.DatePart().EndOfTheDay() : d.DatePart()), TColumnKind::DateTime));
}

// The worker is joined by archives id, not by F_ID, which goes out as F_SHOWWORKERID. The left
// joins keep a training row whose worker or job title isn't found, with those columns null. Two
// T_WORKER rows with the same F_ARCHIVESID would list the training twice. The closing space lets a
// WHERE clause be appended directly.
const QString StudyView = QStringLiteral(
    "SELECT s.*, w.F_ID AS F_SHOWWORKERID, w.F_NAME, w.F_SEX, w.F_TELEPHONE, w.F_HEADSHIPID, h.F_NAME AS F_HEADSHIPNAME, "
    "w.F_JOINDATE, w.F_STATE, w.F_SHOPID FROM T_WORKERSTUDY s LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = s.F_WORKERID "
    "LEFT JOIN T_HEADSHIP h ON h.F_ID = w.F_HEADSHIPID ");

// Built like StudyView, but the worker's name is renamed to F_WORKERNAME, and the shop comes from
// the item itself through e.*, not from the worker.
const QString ExpensesView = QStringLiteral(
    "SELECT e.*, w.F_ID AS F_SHOWWORKERID, w.F_NAME AS F_WORKERNAME FROM T_EXPENSES e "
    "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = e.F_WORKERID ");

}  // namespace

// ---- Further training ----

Variant srv::TWorkerStudyRule::GetByAutoID(int aAutoID) {
  return Packets().Query(StudyView + QStringLiteral("WHERE s.F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_WORKERSTUDY")});
}

// The training of the workers of the shops (a quoted comma list; empty:
// every shop) within two dates.
Variant srv::TWorkerStudyRule::GetVByBetweenDate(const QString& aStartDate, const QString& aEndDate,
                                                 const QString& aShopID) {
  // T_WORKER supplies the shop here, so a training follows its worker: once the worker's F_SHOPID
  // changes, earlier trainings are listed under the new shop. The two date values must stay in the
  // order of the two question marks.
  return PlainRead(Packets(),
                   StudyView + QStringLiteral("WHERE s.F_DATE >= ? AND s.F_DATE <= ? AND {shop:w.F_SHOPID} "
                                              "ORDER BY s.F_DATE, s.F_AUTOID"),
                   QStringLiteral("T_WORKERSTUDY"), aShopID,
                   {EventDay(Db(), aStartDate, false), EventDay(Db(), aEndDate, true)});
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields WorkerStudyOperatorFields(u"T_WORKERSTUDY", {u"F_USERNAME"});
const TDeltaTables WorkerStudyRuleSaveDeltaTables({u"TWorkerStudyRule.Save"}, {u"T_WORKERSTUDY"});

void srv::TWorkerStudyRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_WORKERSTUDY"), aDelta, oErrorCount, oMessage);
}

// Passes an empty delta, so the shared delete below removes the record and writes no change-log
// rows. A missing record is refused with the same message.
bool srv::TWorkerStudyRule::DeleteByAutoID1(int aAutoID, QString& oMessage) {
  return DeleteByAutoID(aAutoID, Variant(), oMessage);
}

// Names only the log table, because the delta handed to this delete holds log rows; the training
// row itself goes by a plain DELETE on its id.
const TDeltaTables WorkerStudyRuleDeleteDeltaTables({u"TWorkerStudyRule.DeleteByAutoID"}, {u"T_DATAUPLOADLOG"});

// The record and its change-log rows in one transaction.
bool srv::TWorkerStudyRule::DeleteByAutoID(int aAutoID, const Variant& aDelta, QString& oMessage) {
  oMessage.clear();
  // Declared outside the steps because both capture it by reference: the first fills it, the
  // second reads it.
  TDataPacket log;
  TSaveSteps steps;
  steps.before = [&] {
    // A null or zero-length delta is skipped and leaves the packet without rows, which means a
    // delete without a log.
    if (!aDelta.isEmptyOrNull() && !aDelta.toBytes().isEmpty()) log = TDataPacket::Parse(aDelta.toBytes());
  };
  steps.statements = [&] {
    // The delete comes before the log, and no affected row refuses the save, so a record that is
    // already gone gets no log entry for a second delete.
    if (Db().Exec(QStringLiteral("DELETE FROM T_WORKERSTUDY WHERE F_AUTOID = ?"), {aAutoID}).numRowsAffected() == 0)
      throw ESaveRefusal(1, QStringLiteral(u"进修学习记录不存在!"));
    if (!log.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_DATAUPLOADLOG"), log);
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  // True only when the transaction ended without an error; otherwise oMessage holds the text of
  // the refusal or failure.
  return r.errorCount == 0;
}

// ---- Income and expense items ----

Variant srv::TExpensesRule::GetDataByAutoID(int aAutoID) {
  return Packets().Query(ExpensesView + QStringLiteral("WHERE e.F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_EXPENSES")});
}

// By entry date, of the shops given.
Variant srv::TExpensesRule::GetDataByShopID(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  // F_DATE is the entry date and the filter of this list; the reminder list below goes by
  // F_TRANSACTDATE instead. The item's own F_SHOPID decides, so an item stays with its shop when
  // the worker moves.
  return PlainRead(Packets(),
                   ExpensesView + QStringLiteral("WHERE e.F_DATE >= ? AND e.F_DATE <= ? AND {shop:e.F_SHOPID} "
                                                 "ORDER BY e.F_DATE, e.F_AUTOID"),
                   QStringLiteral("T_EXPENSES"), aShopID,
                   {EventDay(Db(), aStartDate, false), EventDay(Db(), aEndDate, true)});
}

namespace {

// Open items of the shops due within aDay days from today (or overdue).
QString ExpensesDue() {
  // A null F_ISCOMPLETE counts as open, and an item without F_TRANSACTDATE never comes up as a
  // reminder. There is no lower date bound, which is what keeps overdue items in the list. The
  // single question mark takes the last due moment from the caller.
  return QStringLiteral("WHERE COALESCE(e.F_ISCOMPLETE, 0) = 0 AND e.F_TRANSACTDATE IS NOT NULL AND e.F_TRANSACTDATE <= ? "
                        "AND {shop:e.F_SHOPID} ");
}

}  // namespace

Variant srv::TExpensesRule::GetDataByAwoke(const QString& aShopID, int aDay) {
  // Runs to the end of the last day, by the server's clock. With aDay 3 on the 10th, items due up
  // to the end of the 13th are listed; zero or a negative number means up to the end of today.
  const TDateTime until = ServerNow().DatePart().IncDay(std::max(0, aDay)).EndOfTheDay();
  return PlainRead(Packets(), ExpensesView + ExpensesDue() + QStringLiteral("ORDER BY e.F_TRANSACTDATE, e.F_AUTOID"),
                   QStringLiteral("T_EXPENSES"), aShopID,
                   {Variant::fromQVariant(Db().ToDb(Variant(until), TColumnKind::DateTime))});
}

// A second name for the same reminder list; a change to GetDataByAwoke changes both.
Variant srv::TExpensesRule::GetAworkDataByAwoke(const QString& aShopID, int aDay) { return GetDataByAwoke(aShopID, aDay); }

// False means that no row had this id; unlike the training and transfer deletes, there is no
// message to tell the caller so.
bool srv::TExpensesRule::DelDataByAutoID(int aAutoID) {
  return ChangedRows(Db(), QStringLiteral("DELETE FROM T_EXPENSES WHERE F_AUTOID = ?"), {aAutoID}) > 0;
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields ExpensesOperatorFields(u"T_EXPENSES", {u"F_USERNAME"});
const TDeltaTables ExpensesRuleSaveDeltaTables({u"TExpensesRule.Save"}, {u"T_EXPENSES"});

void srv::TExpensesRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_EXPENSES"), aDelta, oErrorCount, oMessage);
}

// ---- Transfers ----


Variant srv::TWorkerRedeployRule::GetBetweenDate(const QString& aStartDate, const QString& aEndDate,
                                                 const QString& aShopID) {
  // A transfer belongs to both of its shops: one from shop A to shop B is listed for either. The
  // brackets around the OR are needed, since AND binds tighter and the date range would otherwise
  // not apply to the F_NEWSHOPID match.
  return PlainRead(Packets(),
                   QStringLiteral("SELECT r.* FROM T_WORKERREDEPLOY r WHERE r.F_DATE >= ? AND r.F_DATE <= ? AND "
                                  "({shop:r.F_SHOPID} OR {shop:r.F_NEWSHOPID}) ORDER BY r.F_DATE, r.F_AUTOID"),
                   QStringLiteral("T_WORKERREDEPLOY"), aShopID,
                   {EventDay(Db(), aStartDate, false), EventDay(Db(), aEndDate, true)});
}

Variant srv::TWorkerRedeployRule::GetByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKERREDEPLOY WHERE F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_WORKERREDEPLOY")});
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields WorkerRedeployOperatorFields(u"T_WORKERREDEPLOY", {u"F_USERID"});
const TDeltaTables WorkerRedeployRuleSaveDeltaTables({u"TWorkerRedeployRule.Save"}, {u"T_WORKERREDEPLOY"});

void srv::TWorkerRedeployRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_WORKERREDEPLOY"), aDelta, oErrorCount, oMessage);
}

bool srv::TWorkerRedeployRule::DeleteByAutoID(int aAutoID, QString& oMessage) {
  oMessage.clear();
  // The number of deleted rows decides the answer; on success oMessage stays empty as cleared
  // above.
  if (ChangedRows(Db(), QStringLiteral("DELETE FROM T_WORKERREDEPLOY WHERE F_AUTOID = ?"), {aAutoID}) > 0) return true;
  oMessage = QStringLiteral(u"调动记录不存在!");
  return false;
}

// ---- Talks ----

namespace {

// T_WORKER is joined twice by archives id: w is the worker in F_WORKERID, i the one in
// F_INTERVIEWEE. Their columns get separate names so that the two can't be confused in the result.
// Either side may be missing, which leaves its columns null but keeps the talk.
const QString TalkView = QStringLiteral(
    "SELECT t.*, w.F_ID AS F_SHOWWORKERID, w.F_NAME AS F_WORKERNAME, i.F_ID AS F_SHOWINTERVIEWEE, "
    "i.F_NAME AS F_INTERVIEWEENAME, i.F_SHOPID AS F_INTERVIEWEESHOPID FROM T_TALK t "
    "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = t.F_WORKERID LEFT JOIN T_WORKER i ON i.F_ARCHIVESID = t.F_INTERVIEWEE ");

}  // namespace

Variant srv::TTalkRule::GetDataByAutoID(int aAutoID) {
  return Packets().Query(TalkView + QStringLiteral("WHERE t.F_AUTOID = ?"), {Variant(aAutoID)}, {QStringLiteral("T_TALK")});
}

Variant srv::TTalkRule::GetDataByShopID(const QString& aShopID, const QString& aStartDate, const QString& aEndDate) {
  // The shop filter is the talk's own F_SHOPID; the interviewee's shop is only shown, as
  // F_INTERVIEWEESHOPID, and may differ.
  return PlainRead(Packets(),
                   TalkView + QStringLiteral("WHERE t.F_DATE >= ? AND t.F_DATE <= ? AND {shop:t.F_SHOPID} "
                                             "ORDER BY t.F_DATE, t.F_AUTOID"),
                   QStringLiteral("T_TALK"), aShopID, {EventDay(Db(), aStartDate, false), EventDay(Db(), aEndDate, true)});
}

// Open talks of the shop planned within aDay days from today (or overdue).
Variant srv::TTalkRule::GetDataByAwoke(const QString& aShopID, int aDay) {
  // The same window as for the expense reminders: aDay 0 or less reaches to the end of today, aDay
  // 1 to the end of tomorrow.
  const TDateTime until = ServerNow().DatePart().IncDay(std::max(0, aDay)).EndOfTheDay();
  return PlainRead(Packets(),
                   TalkView + QStringLiteral("WHERE COALESCE(t.F_ISCOMMIT, 0) = 0 AND t.F_TALKDATE IS NOT NULL AND "
                                             "t.F_TALKDATE <= ? AND {shop:t.F_SHOPID} ORDER BY t.F_TALKDATE, t.F_AUTOID"),
                   QStringLiteral("T_TALK"), aShopID, {Variant::fromQVariant(Db().ToDb(Variant(until), TColumnKind::DateTime))});
}

// A second name for the reminder list above, with the same result.
Variant srv::TTalkRule::GetAwokeDataByAwoke(const QString& aShopID, int aDay) { return GetDataByAwoke(aShopID, aDay); }

// Returns false when no talk had this id, without a message.
bool srv::TTalkRule::DelDataByAutoID(int aAutoID) {
  return ChangedRows(Db(), QStringLiteral("DELETE FROM T_TALK WHERE F_AUTOID = ?"), {aAutoID}) > 0;
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields TalkOperatorFields(u"T_TALK", {u"F_USERNAME"});
const TDeltaTables TalkRuleSaveDeltaTables({u"TTalkRule.Save"}, {u"T_TALK"});

void srv::TTalkRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_TALK"), aDelta, oErrorCount, oMessage);
}

// The whole template table for all shops, grouped by talk type and then by day; F_AUTOID settles
// the order of lines with the same type and day.
Variant srv::TTalkRule::GetTemplateDetailData() {
  return Packets().Query(QStringLiteral("SELECT * FROM T_TALKTEMPLATEDETAIL ORDER BY F_TALKTYPEID, F_DAY, F_AUTOID"), {},
                         {QStringLiteral("T_TALKTEMPLATEDETAIL")});
}

const TDeltaTables TalkRuleTemplateDeltaTables({u"TTalkRule.TemplateDataSave"}, {u"T_TALKTEMPLATEDETAIL"});

void srv::TTalkRule::TemplateDataSave(const Variant& aTemplateDetailDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_TALKTEMPLATEDETAIL"), aTemplateDetailDelta, oErrorCount, oMessage);
}
