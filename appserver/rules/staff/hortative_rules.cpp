// The server side of rewards and penalties (T_HORTATIVE, workers by archives
// id). The table keys a record by the text F_ID; the workstation sees it as
// the number F_AUTOID and its type as F_TYPEID.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/staff/hortative_rule.h"

namespace {

// A bound of the period: a date alone takes its whole day; a text that is no
// moment leaves that side open (the staff reports pass their dates so).
Variant HortativeMoment(TDatabase& db, const QString& text, bool end) {
  TDateTime d;
  if (!TDateTime::TryStrToDateTime(text.trimmed(), &d)) d = end ? TDateTime(2958465.0) : TDateTime(0.0);
  else if (text.trimmed().size() <= 10 && end) d = d.DatePart().EndOfTheDay();
  return Variant::fromQVariant(db.ToDb(Variant(d), TColumnKind::DateTime));
}

const QString HortativeView = QStringLiteral(
    "SELECT h.F_ID, h.F_WORKERID, h.F_HORTATIVETYPEID, h.F_MONEY, h.F_INTEGRAL, h.F_DATETIME, h.F_SHOPID, h.F_USERID, "
    "h.F_REASON, h.F_REMARK, wk.F_ID AS F_SHOWWORKERID, wk.F_NAME, t.F_NAME AS F_TYPENAME, "
    "t.F_NAME AS F_HORTATIVETYPENAME, tm.F_NAME AS F_TRAMNAME FROM T_HORTATIVE h "
    "LEFT JOIN T_WORKER wk ON wk.F_ARCHIVESID = h.F_WORKERID "
    "LEFT JOIN T_HORTATIVETYPE t ON t.F_ID = h.F_HORTATIVETYPEID LEFT JOIN T_TEAM tm ON tm.F_ID = wk.F_TEAMID ");

// The rows with F_AUTOID (the key as a number, 0 for a key of letters) and
// F_TYPEID (the type) beside the table's own columns.
Variant WithWorkstationNames(const Variant& rows) {
  if (rows.isEmptyOrNull()) return rows;
  TDataPacket p = TDataPacket::Parse(rows.toBytes());
  const int id = p.FieldIndex(QStringLiteral("F_ID")), type = p.FieldIndex(QStringLiteral("F_HORTATIVETYPEID"));
  TPacketField autoId;
  autoId.Name = QStringLiteral("F_AUTOID");
  autoId.DataType = ftInteger;
  TPacketField typeId = p.Fields[size_t(type)];
  typeId.Name = QStringLiteral("F_TYPEID");
  typeId.InKey = false;
  p.Fields.push_back(autoId);
  p.Fields.push_back(typeId);
  for (TPacketRow& r : p.Rows) {
    if (r.Values.empty()) continue;
    r.Values.push_back(Variant(r.Values[size_t(id)].toString().toInt()));
    r.Values.push_back(r.Values[size_t(type)]);
  }
  return Variant(p.ToJson());
}

}  // namespace

// The records of the period in the shops (a quoted comma list; empty: every
// shop); aWorkerId, when given, is a worker's number or name.
Variant srv::THortativeRule::GetVAll(const QString& aStartTime, const QString& aEndTime, const QString& aWorkerId,
                                     const QString& aShopID) {
  std::vector<Variant> values{HortativeMoment(Db(), aStartTime, false), HortativeMoment(Db(), aEndTime, true)};
  QString sql = HortativeView + QStringLiteral("WHERE h.F_DATETIME >= ? AND h.F_DATETIME <= ? AND {shop:h.F_SHOPID} ");
  if (!aWorkerId.trimmed().isEmpty()) {
    sql += QStringLiteral("AND (wk.F_ID = ? OR wk.F_NAME = ?) ");
    values.push_back(Variant(aWorkerId.trimmed()));
    values.push_back(Variant(aWorkerId.trimmed()));
  }
  return WithWorkstationNames(PlainRead(Packets(), sql + QStringLiteral("ORDER BY h.F_DATETIME, h.F_ID"),
                                        QStringLiteral("T_HORTATIVE"), aShopID, values));
}

Variant srv::THortativeRule::GetByAutoID(int aAutoID) {
  return WithWorkstationNames(Packets().Query(HortativeView + QStringLiteral("WHERE h.F_ID = ?"),
                                              {Variant(QString::number(aAutoID))}, {QStringLiteral("T_HORTATIVE")}));
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields HortativeOperatorFields(u"T_HORTATIVE", {u"F_USERID"});
const TDeltaTables HortativeRuleSaveDeltaTables({u"THortativeRule.Save"}, {u"T_HORTATIVE"});

// A new record's key is the text of its F_AUTOID; F_TYPEID is stored as
// the type.
void srv::THortativeRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] {
    delta = TDataPacket::Parse(aDelta.toBytes());
    int type = delta.FieldIndex(QStringLiteral("F_TYPEID"));
    const int old = delta.FieldIndex(QStringLiteral("F_HORTATIVETYPEID"));
    if (type >= 0 && old >= 0) {
      // The workstation edits F_TYPEID: the table's column takes its values.
      for (TPacketRow& r : delta.Rows) {
        if (!r.Values.empty()) r.Values[size_t(old)] = r.Values[size_t(type)];
        if (!r.Original.empty()) r.Original[size_t(old)] = r.Original[size_t(type)];
      }
    } else if (type >= 0) {
      delta.Fields[size_t(type)].Name = QStringLiteral("F_HORTATIVETYPEID");
    }
    const int autoId = delta.FieldIndex(QStringLiteral("F_AUTOID")), id = delta.FieldIndex(QStringLiteral("F_ID"));
    if (autoId < 0 || id < 0) throw std::runtime_error("奖惩记录缺少编号");
    for (TPacketRow& r : delta.Rows)
      if (r.State == TPacketRowState::Inserted && r.Values[size_t(id)].isEmptyOrNull()) {
        if (r.Values[size_t(autoId)].toInt() <= 0) throw std::runtime_error("奖惩记录缺少编号");
        r.Values[size_t(id)] = Variant(QString::number(r.Values[size_t(autoId)].toInt()));
      }
  };
  steps.statements = [&] { Packets().ApplyDelta(QStringLiteral("T_HORTATIVE"), delta); };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::THortativeRule::DeleteByAutoID(int aAutoID, QString& oMessage) {
  oMessage.clear();
  if (ChangedRows(Db(), QStringLiteral("DELETE FROM T_HORTATIVE WHERE F_ID = ?"), {QString::number(aAutoID)}) > 0)
    return true;
  oMessage = QStringLiteral(u"奖惩记录不存在!");
  return false;
}
