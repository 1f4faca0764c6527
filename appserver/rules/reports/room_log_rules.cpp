// The room log's reads: a business day's change log of reception bills and
// the room devices' operations, optionally of one room or bill; single
// reception bills by number or checkout (their password left out); and
// the pay orders members confirmed on the phone.
#include "appserver/database.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "srv/frontdesk/pay_order_rule.h"
#include "srv/frontdesk/receive_rule.h"
#include "srv/frontdesk/smart_message_rule.h"
#include "srv/members/data_upload_log_rule.h"

using namespace report_rows;

namespace {

// The room as typed: its id or its shown number.
QString RoomIs(const QString& aColumn, const QString& aRoom, QVariantList& values) {
  // A blank room adds neither a condition nor values, so the statement's marks and its bound
  // values still agree in number and the read covers every room.
  const QString room = NotNullText(aRoom).trimmed();
  if (room.isEmpty()) return QString();
  // Bound twice because the condition has two marks, one for the id and one for the shown number.
  values << room << room;
  // The single arg fills both places of %1. A room is taken if either reading fits, so if the
  // typed text is one room's id and another room's shown number, the rows of both come back. The
  // inner select has no shop condition; the callers limit the shops on the log's own rows.
  return QStringLiteral(" AND (%1 = ? OR %1 IN (SELECT F_ID FROM T_ROOM WHERE F_SHOWID = ?))").arg(aColumn);
}

// The change log keeps its moments as "yyyy-MM-dd HH:mm:ss" text.
QString LogText(const QString& aText, bool aEnd) {
  // Works for both ends of a period. The stored moments are compared as text, so a bound must have
  // the same zero-padded form: "2024-05-09 ..." sorts before "2024-05-10 ...", while an unpadded
  // "2024-5-9" would sort after "2024-5-10".
  TDateTime t;
  const QString text = NotNullText(aText).trimmed();
  // An open end still yields a value, a far past or a far future moment, so the caller's SQL keeps
  // its two date marks in all cases.
  if (text.isEmpty()) return aEnd ? QStringLiteral("3000-01-01 00:00:00") : QStringLiteral("1900-01-01 00:00:00");
  // Text that can't be read as a date raises an error naming the text, before any statement is
  // run, rather than quietly reading a wrong period.
  if (!TDateTime::TryStrToDateTime(text, &t)) throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return t.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Each entry gives the output name, a type letter, the size for texts and the SQL expression read.
// The prefixes r, co, rm and h are the aliases set in Receptions, so a changed alias there must be
// changed here too.
const std::vector<TColumn> ReceiveColumns{
    {"F_ID", 'T', 50, "r.F_ID"}, {"F_DATETIME", 'D', 0, "r.F_DATETIME"}, {"F_CHECKOUTID", 'T', 50, "r.F_CHECKOUTID"},
    {"F_CHECKOUTDATETIME", 'D', 0, "co.F_CHECKOUTDATETIME"}, {"F_SINGELHANDID", 'T', 50, "r.F_SINGELHANDID"},
    {"F_PRIORCHECKOUTID", 'T', 50, "r.F_PRIORCHECKOUTID"}, {"F_HANDBRANDSHOWID", 'T', 10, "h.F_SHOWID"},
    {"F_ROOMSHOWID", 'T', 10, "rm.F_SHOWID"}, {"F_MEMORANDUM", 'T', 200, "r.F_MEMORANDUM"}, {"F_JOINID", 'T', 10, "r.F_JOINID"},
    {"F_AMOUNT", 'I', 0, "r.F_AMOUNT"}, {"F_MALEAMOUNT", 'I', 0, "r.F_MALEAMOUNT"}, {"F_DESTINEID", 'T', 10, "r.F_DESTINEID"},
    {"F_EARNEST", 'M', 0, "r.F_EARNEST"}, {"F_CLIENTID", 'T', 20, "r.F_CLIENTID"}, {"F_REMARK", 'T', 250, "r.F_REMARK"},
    {"F_USERID", 'T', 50, "r.F_USERID"}, {"F_SHOPID", 'T', 10, "r.F_SHOPID"}, {"F_IsContinuous", 'I', 0, "r.F_IsContinuous"},
    {"F_ContinuousId", 'T', 50, "r.F_ContinuousId"}, {"F_IsChangedTheOrder", 'I', 0, "r.F_IsChangedTheOrder"},
    {"F_HANDBRANDID", 'T', 20, "r.F_HANDBRANDID"}, {"F_ROOMID", 'T', 10, "r.F_ROOMID"}, {"F_UPDATETIME", 'D', 0, "r.F_UPDATETIME"}};

// aWhere is pasted into the statement and must hold exactly one mark, as exactly one value is
// bound; pass fixed text from the code, and the user's input through aValue. The left joins keep a
// bill that has no checkout, room or hand tag yet, with those columns empty. A blank value is
// still compared, it does not lift the condition.
Variant Receptions(TDatabase& db, const QString& aWhere, const QString& aValue) {
  return ReadRows(db, ReceiveColumns,
                  QStringLiteral("FROM T_RECEIVE r LEFT JOIN T_CHECKOUT co ON co.F_ID = r.F_CHECKOUTID LEFT JOIN T_ROOM rm ON "
                                 "rm.F_ID = r.F_ROOMID LEFT JOIN T_HANDBRAND h ON h.F_ID = r.F_HANDBRANDID WHERE ") +
                      aWhere + QStringLiteral(" ORDER BY r.F_DATETIME, r.F_ID"),
                  {NotNullText(aValue).trimmed()});
}

}  // namespace

Variant srv::TDataUploadLogRule::GetDataByRoomIDAndDate(const QString& aShopID, const QString& aRoomID,
                                                        const QString& aReceiveID, const QString& aStartDate,
                                                        const QString& aEndDate) {
  // The bounds go in first because their marks come first in the text. Both ends are inclusive.
  QVariantList values{LogText(aStartDate, false), LogText(aEndDate, true)};
  QString from = QStringLiteral("FROM T_DATAUPLOADLOG WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                 InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
                 RoomIs(QStringLiteral("F_ROOMID"), aRoomID, values);
  // The bill narrows the read only when given. It is matched against F_RECEIVEID alone;
  // F_OLDRECEIVEID is returned but not searched.
  if (!NotNullText(aReceiveID).trimmed().isEmpty()) {
    // Condition and value are added together, so leaving out the bill leaves no mark without a
    // value.
    from += QStringLiteral(" AND F_RECEIVEID = ?");
    values << aReceiveID.trimmed();
  }
  // Rows of the same second are put in a steady order by F_ID, which is used for sorting though it
  // is not returned.
  return ReadRows(Db(),
                  {{"F_RECEIVEID", 'T', 200, "F_RECEIVEID"}, {"F_CHECKOUTID", 'T', 200, "F_CHECKOUTID"},
                   {"F_HANDBRANDID", 'T', 200, "F_HANDBRANDID"}, {"F_CONSUMEID", 'T', 200, "F_CONSUMEID"},
                   {"F_CONSUMEWORKERID", 'T', 200, "F_CONSUMEWORKERID"}, {"F_ROOMID", 'T', 200, "F_ROOMID"},
                   {"F_WORKERID", 'T', 200, "F_WORKERID"}, {"F_TABLENAME", 'T', 50, "F_TABLENAME"},
                   {"F_KEYID", 'T', 50, "F_KEYID"}, {"F_OPERATION", 'T', 150, "F_OPERATION"},
                   {"F_DATETIME", 'D', 0, "F_DATETIME"}, {"F_USERNAME", 'T', 50, "F_USERNAME"},
                   {"F_TRANSMITGROUP", 'T', 20, "F_TRANSMITGROUP"}, {"F_SHOPID", 'T', 10, "F_SHOPID"},
                   {"F_REMARK", 'T', 250, "F_REMARK"}, {"F_PLATFORMTYPE", 'T', 20, "F_PLATFORMTYPE"},
                   {"F_OLDRECEIVEID", 'T', 50, "F_OLDRECEIVEID"}, {"F_OLDROOMID", 'T', 10, "F_OLDROOMID"}},
                  from + QStringLiteral(" ORDER BY F_DATETIME, F_ID"), values);
}

Variant srv::TSmartMessageRule::GetDataByRoomIDAndDate(const QString& aShopID, const QString& aRoomID,
                                                       const QString& aStartDate, const QString& aEndDate) {
  // This log's bounds come from LogTime with the database at hand, not from LogText, whose fixed
  // text form is meant for the change log.
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  const QString from =
      QStringLiteral("FROM T_SMARTCONTROLLOG s LEFT JOIN T_ROOM rm ON rm.F_ID = s.F_ROOMID LEFT JOIN T_HANDBRAND h ON "
                     "h.F_ID = s.F_HANDBRANDID LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = s.F_WORKERID WHERE "
                     "s.F_DATETIME >= ? AND s.F_DATETIME <= ? AND ") +
      InIds(QStringLiteral("s.F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
      RoomIs(QStringLiteral("s.F_ROOMID"), aRoomID, values) + QStringLiteral(" ORDER BY s.F_DATETIME, s.F_ID");
  // Workers are joined by F_ARCHIVESID, but the number returned as F_WorkerShowID is T_WORKER's
  // F_ID; the two must not be mixed up. An operation without a matching room, hand tag or worker
  // still appears, with those columns empty.
  return ReadRows(Db(),
                  {{"F_RECEIVEID", 'T', 200, "s.F_RECEIVEID"}, {"F_CHECKOUTID", 'T', 200, "s.F_CHECKOUTID"},
                   {"F_CONSUMEID", 'T', 200, "s.F_CONSUMEID"}, {"F_CONSUMEWORKERID", 'T', 200, "s.F_CONSUMEWORKERID"},
                   {"F_DATETIME", 'D', 0, "s.F_DATETIME"}, {"F_RoomShowID", 'T', 10, "rm.F_SHOWID"},
                   {"F_HandBrandShowID", 'T', 10, "h.F_SHOWID"}, {"F_WorkerShowID", 'T', 10, "w.F_ID"},
                   {"F_TYPE", 'T', 50, "s.F_TYPE"}, {"F_Remark", 'T', 200, "s.F_REMARK"}, {"F_ID", 'T', 50, "s.F_ID"}},
                  from, values);
}

Variant srv::TReceiveRule::GetLocalDataByReceiveID(const QString& aReceiveID) {
  return Receptions(Db(), QStringLiteral("r.F_ID = ?"), aReceiveID);
}

// Several bills can carry the same checkout number, so this may return more than one row, oldest
// first.
Variant srv::TReceiveRule::GetLocalDataByCheckoutID(const QString& aCheckoutId) {
  return Receptions(Db(), QStringLiteral("r.F_CHECKOUTID = ?"), aCheckoutId);
}

Variant srv::TPayOrderRule::GetPayOrderDataByDate(const QString& aStart, const QString& aEnd, const QString& aShopID) {
  // The period is that of the order's F_DATETIME, not of its F_FINISHTIME, so an order placed
  // inside the period but finished after it is included.
  QVariantList values{LogTime(Db(), aStart, false), LogTime(Db(), aEnd, true)};
  // The shop ids are appended behind the two dates, matching the order of the marks. There is no
  // condition on F_PAYSTATE: orders in every state are returned, and the caller tells them apart
  // by that column.
  const QString from = QStringLiteral("FROM T_PAYORDER WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                       InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values) +
                       QStringLiteral(" ORDER BY F_DATETIME, F_ID");
  return ReadRows(Db(),
                  {{"F_ID", 'T', 50, "F_ID"}, {"F_ShopID", 'T', 10, "F_SHOPID"}, {"F_DateTime", 'D', 0, "F_DATETIME"},
                   {"F_ClientID", 'T', 200, "F_CLIENTID"}, {"F_OpenID", 'T', 50, "F_OPENID"}, {"F_OrderID", 'T', 50, "F_ORDERID"},
                   {"F_Money", 'M', 0, "F_MONEY"}, {"F_PayType", 'I', 0, "F_PAYTYPE"}, {"F_FinishTime", 'D', 0, "F_FINISHTIME"},
                   {"F_FinishUserID", 'T', 50, "F_FINISHUSERID"}, {"F_FinishID", 'T', 50, "F_FINISHID"},
                   {"F_PayState", 'I', 0, "F_PAYSTATE"}, {"F_Remark", 'T', 200, "F_REMARK"}},
                  from, values);
}
