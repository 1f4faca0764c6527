// The server side of a worker's further records: the stored photo (kept by
// archives id, so a renumbered worker keeps it), the important dates and
// their reminder list, recommending, the staff job titles of a kind.
#include <QRegularExpression>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/staff/head_ship_rule.h"
#include "srv/staff/worker_image_rule.h"
#include "srv/staff/worker_rule.h"

namespace {

// The archives id of a worker named by archives id or by worker number;
// empty when neither names one.
QString ArchivesOfWorker(TDatabase& db, const QString& aWorker) {
  if (aWorker.trimmed().isEmpty()) return QString();
  if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKER WHERE F_ARCHIVESID = ?"), {aWorker}).toInt() > 0)
    return aWorker;
  return ScalarText(db, QStringLiteral("SELECT F_ARCHIVESID FROM T_WORKER WHERE F_ID = ?"), {aWorker});
}

Variant CommemorateDay(TDatabase& db, const QString& text, bool end) {
  TDateTime d;
  if (!TDateTime::TryStrToDate(text.trimmed(), &d) && !TDateTime::TryStrToDateTime(text.trimmed(), &d))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant::fromQVariant(db.ToDb(Variant(end ? d.DatePart().EndOfTheDay() : d.DatePart()), TColumnKind::DateTime));
}

// "MMDD" as sent, or the month and day of a date text.
QString CommemorateMonthDay(const QString& aText) {
  const QString t = aText.trimmed();
  static const QRegularExpression monthDay(QStringLiteral("^\\d{4}$"));
  if (monthDay.match(t).hasMatch()) return t;
  TDateTime d;
  if (!TDateTime::TryStrToDate(t, &d) && !TDateTime::TryStrToDateTime(t, &d))
    throw std::runtime_error(("日期格式错误: " + aText).toStdString());
  return d.toQDate().toString(QStringLiteral("MMdd"));
}

bool HasPacketRows(const Variant& packet) { return !packet.isEmptyOrNull() && !packet.toBytes().isEmpty(); }

}  // namespace

Variant srv::TWorkerImageRule::GetByWorkerID(const QString& aWorkerID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKERIMAGE WHERE F_WORKERID = ?"),
                         {Variant(ArchivesOfWorker(Db(), aWorkerID))}, {QStringLiteral("T_WORKERIMAGE")});
}

const TDeltaTables WorkerImageRuleSaveDeltaTables({u"TWorkerImageRule.Save"}, {u"T_WORKERIMAGE"});

// A new photo row may name the worker by number: it is stored under his
// archives id.
void srv::TWorkerImageRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] {
    if (HasPacketRows(aDelta)) delta = TDataPacket::Parse(aDelta.toBytes());
  };
  steps.statements = [&] {
    const int f = delta.FieldIndex(QStringLiteral("F_WORKERID"));
    for (TPacketRow& row : delta.Rows) {
      if (f < 0 || row.State != TPacketRowState::Inserted) continue;
      const QString archive = ArchivesOfWorker(Db(), TextOf(row.Values[size_t(f)]));
      if (archive.isEmpty()) throw ESaveRefusal(1, QStringLiteral(u"照片的员工【%1】不存在！").arg(TextOf(row.Values[size_t(f)])));
      row.Values[size_t(f)] = Variant(archive);
    }
    if (!delta.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_WORKERIMAGE"), delta);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

Variant srv::TWorkerRule::GetWorkerCommemoratebyWorkerid(const QString& aWorkerId) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKERCOMMEMORATE WHERE F_WORKERID = ? ORDER BY F_DATE, F_AUTOID"),
                         {Variant(aWorkerId)}, {QStringLiteral("T_WORKERCOMMEMORATE")});
}

const TDeltaTables WorkerRuleCommemorateDeltaTables({u"TWorkerRule.SaveWorkerCommemorate"}, {u"T_WORKERCOMMEMORATE"});

void srv::TWorkerRule::SaveWorkerCommemorate(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] {
    if (HasPacketRows(aDelta)) delta = TDataPacket::Parse(aDelta.toBytes());
  };
  steps.statements = [&] {
    if (!delta.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_WORKERCOMMEMORATE"), delta);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::TWorkerRule::DeleteWorkerCommemorateByAutoId(const QString& aAutoId, QString& oMessage) {
  oMessage.clear();
  bool ok = false;
  const int id = aAutoId.trimmed().toInt(&ok);
  if (ok && ChangedRows(Db(), QStringLiteral("DELETE FROM T_WORKERCOMMEMORATE WHERE F_AUTOID = ?"), {id}) > 0) return true;
  oMessage = QStringLiteral(u"重要提醒记录不存在!");
  return false;
}

// The dates themselves (not their yearly return) in the range, of the
// shops given as a quoted comma list (empty: every shop).
Variant srv::TWorkerRule::GetWorkerCommemoratebyDate(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT c.*, w.F_NAME AS F_WORKERNAME, w.F_TELEPHONE, w.F_ID AS F_SHOWWORKERID "
                                  "FROM T_WORKERCOMMEMORATE c LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = c.F_WORKERID "
                                  "WHERE c.F_DATE >= ? AND c.F_DATE <= ? AND {shop:c.F_SHOPID} ORDER BY c.F_DATE, c.F_AUTOID"),
                   QStringLiteral("T_WORKERCOMMEMORATE"), aShopID,
                   {CommemorateDay(Db(), aStartDate, false), CommemorateDay(Db(), aEndDate, true)});
}

// The dates whose month and day fall between two "MMDD" texts (a date text
// counts by its month and day), over the new year when the start is later.
Variant srv::TWorkerRule::GetAwokeWorkerCommemoratebyDate(const QString& aStartDate, const QString& aEndDate,
                                                          const QString& aShopID) {
  const QString start = CommemorateMonthDay(aStartDate), end = CommemorateMonthDay(aEndDate);
  QSqlQuery rows = PlainRows(Packets(), QStringLiteral("SELECT F_AUTOID, F_DATE FROM T_WORKERCOMMEMORATE WHERE {shop:F_SHOPID}"),
                             aShopID);
  std::vector<Variant> ids;
  QStringList marks;
  while (rows.next()) {
    const Variant d = Db().FromDb(rows.value(1), TColumnKind::DateTime);
    if (d.isEmptyOrNull()) continue;
    const QString md = d.toDateTime().toQDate().toString(QStringLiteral("MMdd"));
    if (start <= end ? start <= md && md <= end : md >= start || md <= end) {
      ids.push_back(Variant(rows.value(0).toInt()));
      marks << QStringLiteral("?");
    }
  }
  if (ids.empty()) marks << QStringLiteral("NULL");
  return PlainRead(Packets(),
                   QStringLiteral("SELECT c.*, w.F_NAME AS F_WORKERNAME, w.F_TELEPHONE, w.F_ID AS F_SHOWWORKERID "
                                  "FROM T_WORKERCOMMEMORATE c LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = c.F_WORKERID "
                                  "WHERE c.F_AUTOID IN (%1) ORDER BY c.F_DATE, c.F_AUTOID")
                       .arg(marks.join(u',')),
                   QStringLiteral("T_WORKERCOMMEMORATE"), QString(), ids);
}

// aWorkerID: the worker number.
bool srv::TWorkerRule::UpdateWorkerRecomment(const QString& aWorkerID, bool aIsRecomment) {
  return ChangedRows(Db(), QStringLiteral("UPDATE T_WORKER SET F_ISRECOMMEND = ? WHERE F_ID = ?"),
                     {aIsRecomment ? 1 : 0, aWorkerID}) == 1;
}

// The job titles of a kind (0: staff), in their order; without aIfAll only
// the available ones.
Variant srv::THeadShipRule::GetAllHeadShipBytype(int aType, bool aIfAll) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_HEADSHIP WHERE F_TYPE = ?%1 ORDER BY F_ORDERINDEX, F_ID")
                             .arg(aIfAll ? QString() : QStringLiteral(" AND COALESCE(F_AVAILABLE, 1) = 1")),
                         {Variant(aType)}, {QStringLiteral("T_HEADSHIP")});
}
