// The office's book and lists: the income and expense entries and the
// shops' file store.
#include <QSqlQuery>
#include <cmath>
#include <map>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/currency.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/members/account_detail_rule.h"
#include "srv/members/file_rule.h"

// The fields that name the operator who makes or changes the rows (TOperatorFields).
static const TOperatorFields FileOperatorFields(u"T_FILE", {u"F_USERID", u"F_LASTCHANGEUSERID"});
// Entries carry the operator in the single field F_USERNAME, while files have separate fields for
// the user and the last one to change them.
static const TOperatorFields AccountDetailOperatorFields(u"T_ACCOUNTDETAIL", {u"F_USERNAME"});

namespace {

const TDeltaTables AccountDetailTables({u"TAccountDetailRule.Save"}, {u"T_ACCOUNTDETAIL"});
const TDeltaTables FileTables({u"TFileRule.Save"}, {u"T_FILE"});

}  // namespace

// ---- income and expense ----

Variant srv::TAccountDetailRule::GetByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_ACCOUNTDETAIL WHERE F_AUTOID = ?"), {aAutoID},
                         {QStringLiteral("T_ACCOUNTDETAIL")});
}

// The entries of the period and shops with their type's name and kind.
Variant srv::TAccountDetailRule::GetVByBetweenDate(const QString& aStartDate, const QString& aEndDate,
                                                   const QString& aShopID) {
  // The shop condition is a marker in the text, not a placeholder: aShopID is passed apart, and
  // the two bounds fill the two question marks in order. The left join keeps entries whose type no
  // longer exists, with NULL name and kind.
  return PlainRead(Packets(),
                   QStringLiteral("SELECT d.*, t.F_NAME AS F_ACCOUNTTYPENAME, t.F_TYPE FROM T_ACCOUNTDETAIL d "
                                  "LEFT JOIN T_ACCOUNTTYPE t ON t.F_ID = d.F_ACCOUNTTYPEID "
                                  "WHERE d.F_DATETIME >= ? AND d.F_DATETIME <= ? AND {shop:d.F_SHOPID} "
                                  "ORDER BY d.F_DATETIME, d.F_AUTOID"),
                   QStringLiteral("T_ACCOUNTDETAIL"), aShopID, {PeriodBound(aStartDate, false), PeriodBound(aEndDate, true)});
}

// The entries of the period and shops totalled per type, in type order;
// Null when there is nothing to total. The sum runs in ten-thousandths, exact
// on both databases.
Variant srv::TAccountDetailRule::GetSumByBetweenDate(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID) {
  // Each amount is scaled and rounded before the sum, so whole numbers are added: 12.50 and 0.25
  // become 125000 and 2500, together 127500. The columns are read by position below, so their
  // order here must match the field list.
  QSqlQuery q = PlainRows(Packets(),
                          QStringLiteral("SELECT d.F_ACCOUNTTYPEID, t.F_NAME, t.F_TYPE, SUM(ROUND(d.F_AMOUNT * 10000)) "
                                         "FROM T_ACCOUNTDETAIL d LEFT JOIN T_ACCOUNTTYPE t ON t.F_ID = d.F_ACCOUNTTYPEID "
                                         "WHERE d.F_DATETIME >= ? AND d.F_DATETIME <= ? AND {shop:d.F_SHOPID} "
                                         "GROUP BY d.F_ACCOUNTTYPEID, t.F_NAME, t.F_TYPE ORDER BY d.F_ACCOUNTTYPEID"),
                          aShopID, {PeriodBound(aStartDate, false), PeriodBound(aEndDate, true)});
  TDataPacket sums;
  // A size of 0 marks the money column; the others become wide strings of the given size.
  const std::pair<const char*, int> fields[] = {
      {"F_ACCOUNTTYPEID", 10}, {"F_ACCOUNTTYPENAME", 50}, {"F_TYPE", 10}, {"F_SUM", 0}};
  for (const auto& [name, size] : fields) {
    TPacketField f;
    f.Name = QLatin1String(name);
    f.DataType = size ? ftWideString : ftCurrency;
    f.Size = size;
    sums.Fields.push_back(f);
  }
  while (q.next()) {
    TPacketRow row;
    // NULL stays Null instead of turning into an empty text, as happens to the name and kind of an
    // entry whose type is missing.
    for (int i = 0; i < 3; ++i) row.Values.push_back(q.value(i).isNull() ? Variant::Null() : Variant(q.value(i).toString()));
    // The sum is already in the raw unit of Currency, so fromRaw takes it without scaling: 127500
    // is 12.75. llround brings the double back to a whole number.
    row.Values.push_back(Variant(Currency::fromRaw(std::llround(q.value(3).toDouble()))));
    sums.Rows.push_back(std::move(row));
  }
  return sums.Rows.empty() ? Variant::Null() : Variant(sums.ToJson());
}

void srv::TAccountDetailRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_ACCOUNTDETAIL"), aDelta, oErrorCount, oMessage);
}

// ---- the file store ----

Variant srv::TFileRule::GetFileDataByDate(const QString& aStart, const QString& aEnd, const QString& aShopID,
                                          const QString& aUserID) {
  // The values stand in the order of the question marks: the two bounds first, then the user when
  // one is given.
  std::vector<Variant> values{PeriodBound(aStart, false), PeriodBound(aEnd, true)};
  QString sql = QStringLiteral("SELECT * FROM T_FILE WHERE F_DATE >= ? AND F_DATE <= ? AND {shop:F_SHOPID}");
  // A blank user adds no condition, so the files of all users are read.
  if (!NotNullText(aUserID).trimmed().isEmpty()) {
    sql += QStringLiteral(" AND F_USERID = ?");
    values.push_back(Variant(aUserID.trimmed()));
  }
  // The ordering is appended last because the optional user condition has to come before it.
  return PlainRead(Packets(), sql + QStringLiteral(" ORDER BY F_AUTOID"), QStringLiteral("T_FILE"), aShopID, values);
}

Variant srv::TFileRule::GetFileDataByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_FILE WHERE F_AUTOID = ?"), {aAutoID}, {QStringLiteral("T_FILE")});
}

// The size limit (FileManageSize kilobytes, the rest of a kilobyte
// dropped) is checked again on every file the delta brings.
void srv::TFileRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  const qint64 limit = SystemParameterValue(Db(), QStringLiteral("FileManageSize")).toLongLong();
  if (!aDelta.isEmptyOrNull()) {
    // Parsed only for the size check; SaveDelta below gets the delta as it came.
    const TDataPacket delta = TDataPacket::Parse(aDelta.toBytes());
    const int file = delta.FieldIndex(QStringLiteral("F_FILE"));
    const int name = delta.FieldIndex(QStringLiteral("F_FILENAME"));
    for (const TPacketRow& row : delta.Rows) {
      // Rows without file content to measure are passed over: a delta without F_FILE, a deleted
      // row, or a row too short to reach that column.
      if (file < 0 || row.State == TPacketRowState::Deleted || int(row.Values.size()) <= file) continue;
      // The division drops the remainder: with a limit of 100, a file of 103423 bytes counts as
      // 100 and passes, while 103424 bytes count as 101 and are refused.
      if (row.Values[file].toBytes().size() / 1024 > limit) {
        oErrorCount = 1;
        oMessage = QStringLiteral(u"文件[%1]超过设定大小%2KB!")
                       .arg(name >= 0 ? row.Values[name].toString() : QString())
                       .arg(limit);
        // Leaves before SaveDelta, so one file over the limit keeps the whole delta from being
        // saved, including the rows already checked.
        return;
      }
    }
  }
  SaveDelta(QStringLiteral("T_FILE"), aDelta, oErrorCount, oMessage);
}
