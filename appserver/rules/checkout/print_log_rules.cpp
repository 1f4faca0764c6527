// The server methods of the checkout prints and the change log: the print
// count of a document, the satisfaction card of a technician row, and the
// rows the change-log analysis reads by key.
#include <QSqlQuery>
#include <QUuid>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/members/report_print_rule.h"

using namespace report_rows;

namespace {
QString NewID() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The print types' document columns.
const char* const PrintMaster =
    "SELECT p.F_ID, p.F_CONSUMEID, CASE WHEN p.F_PRINTTYPE = 'ReceiveID' THEN p.F_KEYID END AS F_ReceiveID, "
    "CASE WHEN p.F_PRINTTYPE = 'ConsumeWorkerID' THEN p.F_KEYID END AS F_ConsumeWorkerID, "
    "CASE WHEN p.F_PRINTTYPE = 'CheckOutID' THEN p.F_KEYID END AS F_CheckOutID, "
    "CASE WHEN p.F_PRINTTYPE = 'SupplentID' THEN p.F_KEYID END AS F_SupplentID, p.F_COUNT AS F_Count, "
    "p.F_SHOPID AS F_ShopID, p.F_DATE FROM T_PRINTLOG p";

// The documents of the shops whose number (or line) is aAnyID, printed in
// the period (the end excluded: the window sends the day after its last).
QString PrintWhere(TDatabase& db, const QString& aShopID, const QString& aAnyID, const QString& aStart,
                   const QString& aEnd, QVariantList& values) {
  QString where = QStringLiteral(" WHERE EXISTS (SELECT 1 FROM T_PRINTLOGDETAIL x WHERE x.F_PRINTLOGID = p.F_ID AND "
                                 "x.F_DATETIME >= ? AND x.F_DATETIME < ?) AND ");
  values << LogTime(db, aStart, false) << LogTime(db, aEnd, true);
  where += InIds(QStringLiteral("p.F_SHOPID"), ShownShops(aShopID), values);
  const QString any = NotNullText(aAnyID).trimmed();
  if (!any.isEmpty()) {
    where += QStringLiteral(" AND (p.F_KEYID = ? OR p.F_CONSUMEID = ?)");
    values << any << any;
  }
  return where;
}

}  // namespace

// One print more of the document; answers its prints so far, this one
// included. The document row is made on its first print; the counting is
// one statement, so prints from two workstations never share a number.
int srv::TReportPrintRule::AddPrintLog(const QString& aShopID, const QString& aPrintType, const QString& aConsumeId,
                                       const QString& aId, const QString& aUserId) {
  const QVariantList key{NotNullText(aShopID), NotNullText(aPrintType), NotNullText(aConsumeId), NotNullText(aId)};
  const QVariant now = ServerNowValue(Db());
  TWriteTransaction tx(Db());
  Db().Exec(QStringLiteral("INSERT INTO T_PRINTLOG (F_ID, F_SHOPID, F_PRINTTYPE, F_CONSUMEID, F_KEYID, F_COUNT, F_DATE) "
                           "VALUES (?, ?, ?, ?, ?, 0, ?) "
                           "ON CONFLICT (F_SHOPID, F_PRINTTYPE, F_CONSUMEID, F_KEYID) DO NOTHING"),
            QVariantList{NewID()} + key + QVariantList{now});
  Db().Exec(QStringLiteral("UPDATE T_PRINTLOG SET F_COUNT = F_COUNT + 1, F_DATE = ? "
                           "WHERE F_SHOPID = ? AND F_PRINTTYPE = ? AND F_CONSUMEID = ? AND F_KEYID = ?"),
            QVariantList{now} + key);
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_ID, F_COUNT FROM T_PRINTLOG "
                                         "WHERE F_SHOPID = ? AND F_PRINTTYPE = ? AND F_CONSUMEID = ? AND F_KEYID = ?"),
                          key);
  if (!q.next()) throw std::runtime_error("print log row missing");
  const QString logID = q.value(0).toString();
  const int count = q.value(1).toInt();
  Db().Exec(QStringLiteral("INSERT INTO T_PRINTLOGDETAIL (F_ID, F_PRINTLOGID, F_DATETIME, F_USERID, F_SHOPID) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {NewID(), logID, now, NotNullText(ActingOperator(aUserId)), NotNullText(aShopID)});
  tx.Commit();
  return count;
}

Variant srv::TCheckOutRule::GetByID(const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_CHECKOUT");
  return Packets().Query(QStringLiteral("SELECT * FROM T_CHECKOUT WHERE F_ID = ?"), {Variant(NotNullText(aID))}, o);
}

Variant srv::TReportPrintRule::GetDataByAnyID(const QString& aShopID, const QString& aAnyID, const QString& aStartDate,
                                              const QString& aEndDate) {
  QVariantList values;
  const QString where = PrintWhere(Db(), aShopID, aAnyID, aStartDate, aEndDate, values);
  return Packets().Query(QString::fromLatin1(PrintMaster) + where + QStringLiteral(" ORDER BY p.F_DATE, p.F_ID"),
                         LogParams(values));
}

// The prints in the period of the documents the master lists.
Variant srv::TReportPrintRule::GetDetailDataByAnyID(const QString& aShopID, const QString& aAnyID,
                                                    const QString& aStartDate, const QString& aEndDate) {
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  const QString where = PrintWhere(Db(), aShopID, aAnyID, aStartDate, aEndDate, values);
  return Packets().Query(QStringLiteral("SELECT d.F_ID, d.F_PRINTLOGID AS F_PrintLogID, d.F_DATETIME AS F_DateTime, "
                                        "d.F_USERID AS F_UserID, d.F_SHOPID AS F_ShopID FROM T_PRINTLOGDETAIL d "
                                        "WHERE d.F_DATETIME >= ? AND d.F_DATETIME < ? AND d.F_PRINTLOGID IN "
                                        "(SELECT p.F_ID FROM T_PRINTLOG p") +
                             where + QStringLiteral(") ORDER BY d.F_DATETIME, d.F_ID"),
                         LogParams(values));
}
