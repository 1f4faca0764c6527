// The business data deletion log's reads: the backed-up checkouts,
// reception bills, lines and line technicians of the deletions in a period,
// each row led by its deletion's number, parent link, time, kind and
// operator. A reception bill's password never leaves the server.
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <map>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/receive_rule.h"

using namespace report_rows;

namespace {

// The rows of aTable in the backups of the shops deleted from the start
// date to before the end date, with the deletion's columns in front; the
// columns of aDropped never go out.
Variant BackupRows(TDatabase& db, const QString& aTable, const QString& aParentLink, const QString& aShopID,
                   const QString& aStartDate, const QString& aEndDate, const QStringList& aDropped = {}) {
  // The backup's time is kept as "yyyy-MM-dd HH:mm:ss" text.
  QVariantList values{NotNullText(aStartDate).trimmed().left(10), NotNullText(aEndDate).trimmed().left(10)};
  // Both dates are cut to their first ten characters and compared as text. With start "2024-05-01"
  // and end "2024-05-03", a backup stamped "2024-05-01 00:00:00" is in, because the longer text
  // sorts after its own prefix, and "2024-05-03 00:00:00" is out. The two dates stand first in
  // values because their placeholders come before the shop condition's.
  const QString sql = QStringLiteral("SELECT F_AUTOID, F_DATETIME, F_DELTYPE, F_USERID, F_DATA FROM T_DELBUSINESSBACKUP "
                                     "WHERE F_DATETIME >= ? AND F_DATETIME < ? AND ") +
                      InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID).replace(u';', u',')), values) +
                      QStringLiteral(" ORDER BY F_DATETIME, F_AUTOID");
  TDataPacket out;
  // The order of these five columns is fixed: the row loop below fills them by position, 0 to 4.
  for (const auto& [name, type, size] : std::vector<std::tuple<QString, TFieldType, int>>{
           {QStringLiteral("F_DELETEID"), ftWideString, 20}, {aParentLink, ftWideString, 20},
           {QStringLiteral("F_DELETE_DATETIME"), ftDateTime, 0}, {QStringLiteral("F_DELETE_TYPE"), ftWideString, 20},
           {QStringLiteral("F_DELETE_USERID"), ftWideString, 50}}) {
    TPacketField f;
    f.Name = name;
    f.DataType = type;
    f.Size = size;
    out.Fields.push_back(f);
  }
  const size_t lead = out.Fields.size();
  // Keyed by the upper-case name, so backups that spell a field in different case share one
  // column.
  std::map<QString, size_t> column;  // the table's field -> its place in out
  QSqlQuery q = db.Exec(sql, values);
  while (q.next()) {
    // F_DATA holds one JSON object with a member per table. Text that doesn't parse gives an empty
    // object, so such a backup is passed over by the next check.
    const QJsonObject doc = QJsonDocument::fromJson(q.value(4).toString().toUtf8()).object();
    if (!doc.contains(aTable)) continue;
    const TDataPacket rows = TDataPacket::Parse(QJsonDocument(doc.value(aTable).toObject()).toJson(QJsonDocument::Compact));
    // For each field of this backup, its column in out, or -1 when its values are left out.
    std::vector<int> place;
    for (const TPacketField& f : rows.Fields) {
      // A backup field named like one of the five leading columns is skipped as well, so it can't
      // overwrite the deletion's own data.
      if (aDropped.contains(f.Name, Qt::CaseInsensitive) || (out.FieldIndex(f.Name) >= 0 && out.FieldIndex(f.Name) < int(lead))) {
        place.push_back(-1);
        continue;
      }
      // Backups may differ in their fields, so out grows to the union of them. If the first has A
      // and B, they take columns 5 and 6; a second with A and C reuses 5 and adds C as 7, and its
      // rows keep null in 6.
      auto it = column.find(f.Name.toUpper());
      if (it == column.end()) {
        out.Fields.push_back(f);
        // Rows of several deletions may repeat a key, and the padding puts nulls into fields a
        // backup lacks, so neither flag can be kept.
        out.Fields.back().InKey = out.Fields.back().Required = false;
        // Rows already written are widened at once, which keeps each row as long as out.Fields.
        for (TPacketRow& r : out.Rows) r.Values.push_back(Variant::Null());
        it = column.emplace(f.Name.toUpper(), out.Fields.size() - 1).first;
      }
      place.push_back(int(it->second));
    }
    TDateTime at;
    TDateTime::TryStrToDateTime(q.value(1).toString(), &at);
    const QString deletion = q.value(0).toString();
    for (const TPacketRow& r : rows.Rows) {
      TPacketRow row;
      // The row is sized only after this backup's fields have been placed, so each index in place
      // lies inside it.
      row.Values.assign(out.Fields.size(), Variant::Null());
      row.Values[0] = Variant(deletion);
      // The deletion's number goes out a second time under the link name the caller chose.
      row.Values[1] = Variant(deletion);
      row.Values[2] = Variant(at);
      row.Values[3] = Variant(q.value(2).toString());
      row.Values[4] = Variant(q.value(3).toString());
      // A row with fewer values than the packet has fields leaves the remaining columns null.
      for (size_t i = 0; i < place.size() && i < r.Values.size(); ++i)
        if (place[i] >= 0) row.Values[size_t(place[i])] = r.Values[i];
      out.Rows.push_back(std::move(row));
    }
  }
  // With no matching backup the packet still carries the five leading columns, just without rows.
  return Variant(out.ToJson());
}

}  // namespace

Variant srv::TReceiveRule::GetBuckupBusinessDataCheckout(const QString& aShopID, const QString& aStartDate,
                                                         const QString& aEndDate) {
  return BackupRows(Db(), QStringLiteral("T_CHECKOUT"), QStringLiteral("F_RECEIVEID_DELETEID"), aShopID, aStartDate, aEndDate);
}

// The password column is dropped by name, in whatever case the backup spells it, and so appears
// neither as a field nor as a value.
Variant srv::TReceiveRule::GetBuckupBusinessDataReceive(const QString& aShopID, const QString& aStartDate,
                                                        const QString& aEndDate) {
  return BackupRows(Db(), QStringLiteral("T_RECEIVE"), QStringLiteral("F_CHECKOUTID_DELETEID"), aShopID, aStartDate, aEndDate,
                    {QStringLiteral("F_PASSWORD")});
}

Variant srv::TReceiveRule::GetBuckupBusinessDataConsume(const QString& aShopID, const QString& aStartDate,
                                                        const QString& aEndDate) {
  return BackupRows(Db(), QStringLiteral("T_CONSUME"), QStringLiteral("F_RECEIVEID_DELETEID"), aShopID, aStartDate, aEndDate);
}

Variant srv::TReceiveRule::GetBuckupBusinessDataConsumeWorker(const QString& aShopID, const QString& aStartDate,
                                                              const QString& aEndDate) {
  return BackupRows(Db(), QStringLiteral("T_CONSUMEWORKER"), QStringLiteral("F_CONSUMEID_DELETEID"), aShopID, aStartDate,
                    aEndDate);
}
