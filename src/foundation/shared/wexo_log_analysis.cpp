/*
 * Turns saved table deltas into change-log rows and uploads them. AnalyseLog builds an in-memory
 * log dataset, picks the packet entries whose table is named by the caller, and adds one log row
 * for each inserted, deleted or modified row. Gaps in the room and hand tag are filled from the
 * reception packet, so SetcdsReceive has to be called before AnalyseLog for that to work. Commit
 * sends the collected rows in one call, on the normal path and on the exception path alike.
 */
#include "foundation/shared/wexo_log_analysis.h"

#include <QDateTime>
#include <QUuid>

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "proxies/members/data_upload_log_rule_client.h"
#include "serverlink/proxy_base.h"

namespace {

// Each name is used both as a log column and as the field looked up in a delta row, so it has to
// be spelled as in the business tables.
const char16_t* const kIdFields[] = {u"F_CHECKOUTID", u"F_RECEIVEID", u"F_CONSUMEID",
                                     u"F_ROOMID",     u"F_HANDBRANDID", u"F_CONSUMEWORKERID"};

void DefineLog(TClientDataSet& log) {
  auto& d = log.FieldDefs();
  d.Add(QStringLiteral("F_ID"), ftString, 40);
  d.Add(QStringLiteral("F_TABLENAME"), ftString, 50);
  d.Add(QStringLiteral("F_KEYID"), ftString, 50);
  d.Add(QStringLiteral("F_OPERATION"), ftString, 50);
  // 19 is the exact length of a time written as "yyyy-MM-dd hh:mm:ss".
  d.Add(QStringLiteral("F_DATETIME"), ftString, 19);
  d.Add(QStringLiteral("F_USERNAME"), ftString, 50);
  d.Add(QStringLiteral("F_SHOPID"), ftString, 10);
  for (const char16_t* f : kIdFields) d.Add(QString::fromUtf16(f), ftString, 50);
  // Changes cuts its text to this same width; alter both together.
  d.Add(QStringLiteral("F_REMARK"), ftString, 8000);
  log.CreateDataSet();
}

QString Text(const Variant& v) { return v.isEmptyOrNull() ? QString() : v.toString(); }

// The value of field name in the row (its original values when deleted).
QString RowValue(const TDataPacket& p, const TPacketRow& row, const QString& name) {
  const int i = p.FieldIndex(name);
  // Tables differ in their fields, so a missing field gives an empty text and leaves the log
  // column blank instead of raising.
  if (i < 0) return QString();
  const auto& values = row.State == TPacketRowState::Deleted ? row.Original : row.Values;
  return size_t(i) < values.size() ? Text(values[size_t(i)]) : QString();
}

// "F_X:old->new;" for each changed field of a modified row.
QString Changes(const TDataPacket& p, const TPacketRow& row) {
  QString out;
  // Bounded by all three lists, so a row holding fewer values than the packet has fields is not
  // read past its end.
  for (size_t i = 0; i < p.Fields.size() && i < row.Values.size() && i < row.Original.size(); ++i) {
    if (row.Values[i] == row.Original[i]) continue;
    // A null shows as nothing: a room set from null to 12 gives "F_ROOMID:->12;". The three texts
    // go into one arg call, so a "%1" inside a value is not replaced in turn.
    out += QStringLiteral("%1:%2->%3;").arg(p.Fields[i].Name, Text(row.Original[i]), Text(row.Values[i]));
  }
  return out.left(8000);
}

QString Operation(TPacketRowState s) {
  switch (s) {
    case TPacketRowState::Inserted: return QStringLiteral("新增");
    case TPacketRowState::Deleted: return QStringLiteral("删除");
    default: return QStringLiteral("修改");
  }
}

// The receptions' room and hand tag by reception id.
QString FromReceive(const Variant& receive, const QString& receiveId, const QString& field) {
  // Without the check on the id, an empty one would match a reception row whose F_ID is empty.
  if (receive.isEmptyOrNull() || receiveId.isEmpty()) return QString();
  // The packet is parsed again on each call, and the first row with the id wins.
  const TDataPacket p = TDataPacket::Parse(receive.toBytes());
  for (const auto& row : p.Rows)
    if (RowValue(p, row, QStringLiteral("F_ID")) == receiveId) return RowValue(p, row, field);
  return QString();
}

void Commit(TClientDataSet& log) {
  if (log.ChangeCount() == 0) return;
  TDataUploadLogRuleClient client(nullptr);
  int errors = 0;
  QString message;
  client.Save(log.Delta(), errors, message);
  log.EmptyDataSet();
}

}  // namespace

void TWexoLogAnalysis::SetcdsReceive(const Variant& Value, const QString&) { FReceive = Value; }
void TWexoLogAnalysis::SetcdsConsume(const Variant& Value, const QString&) { FConsume = Value; }
void TWexoLogAnalysis::SetcdsCheckout(const Variant& Value, const QString&) { FCheckout = Value; }

// The outer loop runs over the names, so log rows follow the order of aTableNames, not that of the
// packet. Entries for tables not named are ignored, and a name listed twice logs its rows twice.
void TWexoLogAnalysis::AnalyseLog(const Variant& aDeltas, const QStringList& aTableNames) {
  if (aDeltas.isEmptyOrNull()) return;
  TClientDataSet log(QStringLiteral("cdsDataUpLoadLog"));
  DefineLog(log);
  try {
    const TDataPacket all = TDataPacket::Parse(aDeltas.toBytes());
    const int tableField = all.FieldIndex(QStringLiteral("F_Table"));
    const int deltaField = all.FieldIndex(QStringLiteral("F_Delta"));
    // Taken once, so all rows of one save carry the same time.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (const QString& table : aTableNames) {
      for (const auto& entry : all.Rows) {
        if (tableField < 0 || deltaField < 0) break;
        if (Text(entry.Values[size_t(tableField)]).compare(table, Qt::CaseInsensitive) != 0) continue;
        const TDataPacket delta = TDataPacket::Parse(entry.Values[size_t(deltaField)].toBytes());
        for (const auto& row : delta.Rows) {
          if (row.State == TPacketRowState::Unmodified) continue;
          log.Append();
          log.FieldByName(QStringLiteral("F_ID"))->SetAsString(QUuid::createUuid().toString(QUuid::WithoutBraces));
          log.FieldByName(QStringLiteral("F_TABLENAME"))->SetAsString(table.toUpper());
          log.FieldByName(QStringLiteral("F_KEYID"))->SetAsString(RowValue(delta, row, QStringLiteral("F_ID")));
          log.FieldByName(QStringLiteral("F_OPERATION"))->SetAsString(Operation(row.State));
          log.FieldByName(QStringLiteral("F_DATETIME"))->SetAsString(now);
          log.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
          log.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
          for (const char16_t* f : kIdFields) {
            const QString name = QString::fromUtf16(f);
            QString value = RowValue(delta, row, name);
            // A reception is its own bill: its key F_ID is logged as the reception id.
            if (table.compare(QStringLiteral("T_RECEIVE"), Qt::CaseInsensitive) == 0 && name == u"F_RECEIVEID")
              value = RowValue(delta, row, QStringLiteral("F_ID"));
            // A consumption row with F_RECEIVEID "R1" and no room takes the F_ROOMID of reception
            // "R1". If that finds nothing, the column stays empty.
            if (value.isEmpty() && (name == u"F_ROOMID" || name == u"F_HANDBRANDID"))
              value = FromReceive(FReceive, RowValue(delta, row, QStringLiteral("F_RECEIVEID")), name);
            log.FieldByName(name)->SetAsString(value);
          }
          // Only a modified row has an old and a new side to compare; inserted and deleted rows
          // get no remark.
          if (row.State == TPacketRowState::Modified)
            log.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(Changes(delta, row));
          log.Post();
        }
      }
    }
  } catch (...) {
    // The failure may have come between Append and Post. The half-filled row is dropped first, so
    // that Commit sends only finished rows.
    if (log.State() != dsBrowse) log.Cancel();
    Commit(log);
    throw;
  }
  Commit(log);
}
