// The server methods of the checkout prints and the change log: the print
// count of a document, the satisfaction card of a technician row, and the
// rows the change-log analysis reads by key.
#include <QSqlQuery>
#include <QUuid>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/server_now.h"
#include "srv/frontdesk/check_out_rule.h"
#include "srv/members/report_print_rule.h"

namespace {
QString NewID() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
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
            {NewID(), logID, now, NotNullText(aUserId), NotNullText(aShopID)});
  tx.Commit();
  return count;
}

Variant srv::TCheckOutRule::GetByID(const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_CHECKOUT");
  return Packets().Query(QStringLiteral("SELECT * FROM T_CHECKOUT WHERE F_ID = ?"), {Variant(NotNullText(aID))}, o);
}
