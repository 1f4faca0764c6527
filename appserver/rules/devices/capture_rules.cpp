// The business records the camera snapshots belong to: the records of a
// period by action type, and one record's row for the snapshot viewer.
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "appserver/database.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/frontdesk/capture_rule.h"

namespace {

// One line of the list; Type and KeyID together are what GetInfosByIDnType takes to find the
// record again.
struct TCaptureRow {
  TDateTime When;
  QString Type;
  QString KeyID;
};

// Reads a time from a date column or a text one. Only the first 19 characters of text are parsed,
// so 2024-03-05 14:07:09.250 becomes 2024-03-05 14:07:09. Null or unreadable text gives a default
// TDateTime, and the record stays in the list.
TDateTime CaptureTime(const QVariant& aValue) {
  if (aValue.metaType().id() == QMetaType::QDateTime) return TDateTime::fromQDateTime(aValue.toDateTime());
  TDateTime parsed;
  if (TDateTime::TryStrToDateTime(aValue.toString().left(19), &parsed)) return parsed;
  return TDateTime();
}

// Each source: the action type, and the statement answering key and time
// for a period bound as (start, end).
struct TCaptureSource {
  const char16_t* Type;
  const char* Sql;
  bool TextTime;  // the time column is text ("yyyy-MM-dd HH:mm:ss")
};

// A checkout with a T_CREDIT row is left out of the first source and belongs to the second, under
// its credit date; the key is the checkout's id in both. The last two sources read one log table
// and are told apart by F_OPERATION.
const TCaptureSource CaptureSources[] = {
    {u"结账",
     "SELECT c.F_ID, COALESCE(c.F_DATETIME, c.F_CHECKOUTDATETIME) FROM T_CHECKOUT c WHERE "
     "COALESCE(c.F_DATETIME, c.F_CHECKOUTDATETIME) >= ? AND COALESCE(c.F_DATETIME, c.F_CHECKOUTDATETIME) <= ? AND "
     "NOT EXISTS (SELECT 1 FROM T_CREDIT r WHERE r.F_CHECKOUTID = c.F_ID)",
     false},
    {u"挂账",
     "SELECT F_CHECKOUTID, F_CREDITDATE FROM T_CREDIT WHERE F_CREDITDATE >= ? AND F_CREDITDATE <= ? AND "
     "F_CHECKOUTID IS NOT NULL",
     false},
    {u"充值", "SELECT F_ID, F_DATETIME FROM T_SUPPLEMENT WHERE F_DATETIME >= ? AND F_DATETIME <= ?", false},
    {u"转换卡", "SELECT F_AUTOID, F_DATETIME FROM T_CARDCHANGELOG WHERE F_DATETIME >= ? AND F_DATETIME <= ?", false},
    {u"积分兑换", "SELECT F_AUTOID, F_DATE FROM T_INTEGRALCHANGE WHERE F_DATE >= ? AND F_DATE <= ?", false},
    {u"修改会员",
     "SELECT F_KEYID, F_DATETIME FROM T_DATAUPLOADLOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND "
     "F_OPERATION = '修改会员资料'",
     true},
    {u"改单删单",
     "SELECT F_KEYID, F_DATETIME FROM T_DATAUPLOADLOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND "
     "F_OPERATION IN ('改单', '删单')",
     true},
};

// Taken by value, so the sort works on the function's own vector. Being stable, it keeps records
// of equal time in the order of CaptureSources.
QByteArray CapturePacket(std::vector<TCaptureRow> aRecords) {
  std::stable_sort(aRecords.begin(), aRecords.end(),
                   [](const TCaptureRow& a, const TCaptureRow& b) { return a.When < b.When; });
  TDataPacket packet;
  packet.Fields = {{QStringLiteral("F_DateTime"), ftDateTime},
                   {QStringLiteral("F_Type"), ftString, 12},
                   {QStringLiteral("F_KeyID"), ftString, 50}};
  for (const TCaptureRow& r : aRecords) {
    TPacketRow row;
    row.Values = {Variant(r.When), Variant(r.Type), Variant(r.KeyID)};
    packet.Rows.push_back(std::move(row));
  }
  return packet.ToJson();
}

}  // namespace

// The records of the seven action types in the period (both ends included),
// oldest first.
Variant srv::TCaptureRule::GetCapturesByTime(TDateTime aStartTime, TDateTime aEndTime) {
  std::vector<TCaptureRow> records;
  for (const TCaptureSource& source : CaptureSources) {
    // A text column is compared as text, so its bounds must be text of the same form; with the
    // year first and zero padding, text order is time order.
    const std::vector<Variant> period =
        source.TextTime ? std::vector<Variant>{Variant(aStartTime.toDateTimeString()), Variant(aEndTime.toDateTimeString())}
                        : std::vector<Variant>{Variant(aStartTime), Variant(aEndTime)};
    // Some statements hold Chinese literals, so the bytes must be decoded as UTF-8 for the
    // F_OPERATION values to match.
    QSqlQuery rows = Packets().Rows(QString::fromUtf8(source.Sql), period);
    while (rows.next()) {
      const QString key = rows.value(0).toString().trimmed();
      // A record without a key could not be looked up by GetInfosByIDnType, so it is not listed.
      if (key.isEmpty()) continue;
      records.push_back({CaptureTime(rows.value(1)), QString::fromUtf16(source.Type), key});
    }
  }
  return Variant(CapturePacket(std::move(records)));
}

// The record of the key for its action type with every column of its table;
// an unknown action type or key gives an empty packet.
Variant srv::TCaptureRule::GetInfosByIDnType(const QString& aID, const QString& aType) {
  const QString id = NotNullText(aID).trimmed();
  const QString type = NotNullText(aType).trimmed();
  if (type == u"结账") return Packets().Query(QStringLiteral("SELECT * FROM T_CHECKOUT WHERE F_ID = ?"), {Variant(id)});
  // The list gives the checkout's id as key, but the credit row's own id is accepted too. The left
  // join still returns the credit when no checkout matches, with the checkout's columns null.
  if (type == u"挂账")
    return Packets().Query(
        QStringLiteral("SELECT c.*, r.F_CREDITDATE, r.F_CLEARCREDITDATE, r.F_CREDITMONEY FROM T_CREDIT r "
                       "LEFT JOIN T_CHECKOUT c ON c.F_ID = r.F_CHECKOUTID WHERE r.F_CHECKOUTID = ? OR r.F_ID = ?"),
        {Variant(id), Variant(id)});
  if (type == u"充值" || type == u"反充值")
    return Packets().Query(QStringLiteral("SELECT * FROM T_SUPPLEMENT WHERE F_ID = ?"), {Variant(id)});
  // The column is cast to text so that a key that is no number matches no row instead of failing
  // in a conversion.
  if (type == u"转换卡" || type == u"转卡" || type == u"换卡")
    return Packets().Query(QStringLiteral("SELECT * FROM T_CARDCHANGELOG WHERE CAST(F_AUTOID AS VARCHAR(20)) = ?"),
                           {Variant(id)});
  if (type == u"积分兑换" || type == u"兑换礼品" || type == u"兑换充值")
    return Packets().Query(
        QStringLiteral("SELECT i.*, c.F_NAME AS F_CLIENTNAME FROM T_INTEGRALCHANGE i LEFT JOIN T_CLIENT c ON "
                       "c.F_ID = i.F_CLIENTID WHERE CAST(i.F_AUTOID AS VARCHAR(20)) = ?"),
        {Variant(id)});
  if (type == u"修改会员")
    return Packets().Query(
        QStringLiteral("SELECT * FROM T_DATAUPLOADLOG WHERE F_KEYID = ? AND F_OPERATION = '修改会员资料'"), {Variant(id)});
  // One key can have several log rows, and all of them are returned.
  if (type == u"改单删单")
    return Packets().Query(
        QStringLiteral("SELECT * FROM T_DATAUPLOADLOG WHERE F_KEYID = ? AND F_OPERATION IN ('改单', '删单')"),
        {Variant(id)});
  // An unknown type gets the list's three columns without rows, while an unknown key of a known
  // type gets the columns of its own query.
  return Variant(CapturePacket({}));
}
