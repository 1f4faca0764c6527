// The open-bill browser's server side: the bills and lines it lists, the
// delete of an open bill with everything that goes with it in one
// transaction, the backup kept of a deleted bill and the reservations a
// bill took up.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <set>
#include <utility>
#include <vector>

#include "appserver/delta_tables.h"
#include "appserver/rules/goods/stock_booking.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/reception/reception_sql.h"
#include "appserver/rules/server_now.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/frontdesk/destine_rule.h"
#include "srv/frontdesk/receive_rule.h"

using namespace ReceptionSql;

namespace {

const char16_t* const Open = WEXO_OPEN_BILL;

TDataPacket Parsed(const Variant& aDelta) { return TDataPacket::Parse(aDelta.toBytes()); }

// The key values of the deleted rows of a delta.
QStringList DeletedKeys(const TDataPacket& aDelta, const QString& aKey) {
  QStringList keys;
  const int k = aDelta.FieldIndex(aKey);
  if (k < 0) return keys;
  for (const TPacketRow& row : aDelta.Rows)
    if (row.State == TPacketRowState::Deleted) keys << row.Original[size_t(k)].toString();
  return keys;
}

// F_REMARK of the delta's rows by F_ID (values, else originals).
std::map<QString, QString> RemarksById(const TDataPacket& aDelta) {
  std::map<QString, QString> out;
  const int id = aDelta.FieldIndex(QStringLiteral("F_ID")), remark = aDelta.FieldIndex(QStringLiteral("F_REMARK"));
  if (id < 0 || remark < 0) return out;
  for (const TPacketRow& row : aDelta.Rows) {
    const Variant key = row.Original.empty() ? row.Values[size_t(id)] : row.Original[size_t(id)];
    if (!row.Values.empty() && !row.Values[size_t(remark)].isUnassigned())
      out[key.toString()] = row.Values[size_t(remark)].toString();
  }
  return out;
}

}  // namespace

Variant srv::TReceiveRule::GetNotCheckOutPart(const QString& aShopID) {
  std::vector<Variant> params;
  const QString shops = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  return Packets().Query(
      QStringLiteral("SELECT r.* FROM T_RECEIVE r WHERE %1 AND %2 ORDER BY r.F_DATETIME, r.F_ID").arg(shops, QString::fromUtf16(Open)),
      params, {QStringLiteral("T_RECEIVE")});
}

Variant srv::TReceiveRule::GetCheckOutedBetweenDate(const QString& aShopID, const QString& aStartDate,
                                                    const QString& aEndDate) {
  std::vector<Variant> params;
  const QString shops = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  params.push_back(TimeBound(aStartDate));
  params.push_back(TimeBound(aEndDate));
  return Packets().Query(QStringLiteral("SELECT r.* FROM T_RECEIVE r JOIN T_CHECKOUT c ON c.F_ID = r.F_CHECKOUTID "
                                        "WHERE %1 AND c.F_CHECKOUTDATETIME >= ? AND c.F_CHECKOUTDATETIME <= ? "
                                        "ORDER BY r.F_DATETIME, r.F_ID")
                             .arg(shops),
                         params, {QStringLiteral("T_RECEIVE")});
}

Variant srv::TConsumeRule::GetNotCheckOut(const QString& aShopID) {
  std::vector<Variant> params;
  const QString shops = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  return Packets().Query(QStringLiteral("SELECT l.* FROM T_CONSUME l JOIN T_RECEIVE r ON r.F_ID = l.F_RECEIVEID "
                                        "WHERE %1 AND %2 ORDER BY l.F_RECEIVEID, l.F_ID")
                             .arg(shops, QString::fromUtf16(Open)),
                         params, {QStringLiteral("T_CONSUME")});
}

Variant srv::TConsumeRule::GetCheckOutedBetweenDate(const QString& aShopID, const QString& aStartDate,
                                                    const QString& aEndDate) {
  std::vector<Variant> params;
  const QString shops = ShopCondition(QStringLiteral("r.F_SHOPID"), aShopID, params);
  params.push_back(TimeBound(aStartDate));
  params.push_back(TimeBound(aEndDate));
  return Packets().Query(QStringLiteral("SELECT l.* FROM T_CONSUME l JOIN T_RECEIVE r ON r.F_ID = l.F_RECEIVEID "
                                        "JOIN T_CHECKOUT c ON c.F_ID = r.F_CHECKOUTID "
                                        "WHERE %1 AND c.F_CHECKOUTDATETIME >= ? AND c.F_CHECKOUTDATETIME <= ? "
                                        "ORDER BY l.F_RECEIVEID, l.F_ID")
                             .arg(shops),
                         params, {QStringLiteral("T_CONSUME")});
}

Variant srv::TDestineRule::GetByReceiveID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_DESTINE WHERE F_RECEIVEID = ? ORDER BY F_ID"),
                         {Variant(NotNullText(aID))}, {QStringLiteral("T_DESTINE")});
}

namespace {

// A bill's rows, one read per table of its id, kept in T_DELBUSINESSBACKUP
// as one JSON document; false when nothing was kept.
bool BackUpBusinessData(TPacketService packets, const QString& aShopID, const QString& aDataID, const QString& aUserID,
                        const QString& aDelType, int aDataType,
                        const std::vector<std::pair<QString, QString>>& aReads) {
  QJsonObject doc;
  for (const auto& [name, sql] : aReads)
    doc.insert(name, QJsonDocument::fromJson(packets.QueryPacket(sql, {Variant(aDataID)})).object());
  QSqlQuery q = packets.Rows(
                    QStringLiteral("INSERT INTO T_DELBUSINESSBACKUP (F_SHOPID, F_DATAID, F_USERID, F_DELTYPE, F_DATATYPE, "
                                   "F_DATETIME, F_DATA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {Variant(NotNullText(aShopID)), Variant(aDataID), Variant(NotNullText(aUserID)),
                     Variant(NotNullText(aDelType)), Variant(aDataType), Variant(ServerNowText()),
                     Variant(QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact)))});
  return q.numRowsAffected() > 0;
}

}  // namespace

// The deleted bill's rows (the bill, its lines and line technicians) kept
// as one JSON document.
bool srv::TReceiveRule::DeleteNotCheckoutBusinessDataToBackup(const QString& aShopID, const QString& aDataID,
                                                              const QString& aUserID, const QString& aDelType,
                                                              int aDataType) {
  return BackUpBusinessData(
      Packets(), aShopID, NotNullText(aDataID), ActingOperator(aUserID), aDelType, aDataType,
      {{QStringLiteral("T_RECEIVE"), QStringLiteral("SELECT * FROM T_RECEIVE WHERE F_ID = ?")},
       {QStringLiteral("T_CONSUME"), QStringLiteral("SELECT * FROM T_CONSUME WHERE F_RECEIVEID = ?")},
       {QStringLiteral("T_CONSUMEWORKER"), QStringLiteral("SELECT * FROM T_CONSUMEWORKER WHERE F_RECEIVEID = ?")}});
}

// A checked-out bill's rows before its edit or delete (the checkout, its
// payments, receptions, lines and line technicians) kept as one JSON
// document; false when the checkout is not there or nothing was kept.
bool srv::TReceiveRule::DeleteCheckoutBusinessDataToBackup(const QString& aShopID, const QString& aDataID,
                                                           const QString& aUserID, const QString& aDelType, int aDataType) {
  const QString id = NotNullText(aDataID).trimmed();
  if (id.isEmpty() || Db().Scalar(QStringLiteral("SELECT 1 FROM T_CHECKOUT WHERE F_ID = ?"), {id}).isNull()) return false;
  const QString lines = QStringLiteral("SELECT c.F_ID FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE r.F_CHECKOUTID = ?");
  return BackUpBusinessData(
      Packets(), aShopID, id, ActingOperator(aUserID), aDelType, aDataType,
      {{QStringLiteral("T_CHECKOUT"), QStringLiteral("SELECT * FROM T_CHECKOUT WHERE F_ID = ?")},
       {QStringLiteral("T_CHECKOUTPAYMENT"), QStringLiteral("SELECT * FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = ?")},
       {QStringLiteral("T_RECEIVE"), QStringLiteral("SELECT * FROM T_RECEIVE WHERE F_CHECKOUTID = ?")},
       {QStringLiteral("T_CONSUME"), QStringLiteral("SELECT * FROM T_CONSUME WHERE F_ID IN (") + lines + u')'},
       {QStringLiteral("T_CONSUMEWORKER"), QStringLiteral("SELECT * FROM T_CONSUMEWORKER WHERE F_CONSUMEID IN (") + lines + u')'}});
}

// The open bills of a bill delta deleted within the caller's write
// transaction: the bill rows of the delta (a row changed since it was read
// refuses the whole delete), their lines, line technicians and free items,
// the reservations they took up released, and, when stock is taken out at
// entry (AutoUpdateStorageType 1), the take-out rows of the bills given
// back to the month's stock and removed; a bill with prepayments refuses
// the whole. The deleted bill ids.
QStringList Reception::DeleteOpenBills(TDatabase& db, const Variant& aReceiveDelta, const Variant& aDestineDelta) {
  TPacketService packets(db);
  const bool stock = SystemParameterValue(db, QStringLiteral("AutoUpdateStorageType")).trimmed() == QStringLiteral("1");
  QStringList bills;
  if (!aReceiveDelta.isEmptyOrNull()) {
    const TDataPacket delta = Parsed(aReceiveDelta);
    bills = DeletedKeys(delta, QStringLiteral("F_ID"));
    RefusePrepaidDeletes(db, delta);
    packets.ApplyDelta(QStringLiteral("T_RECEIVE"), delta);
  }
  const std::map<QString, QString> remarks =
      aDestineDelta.isEmptyOrNull() ? std::map<QString, QString>() : RemarksById(Parsed(aDestineDelta));
  for (const QString& bill : bills) {
    const std::vector<Variant> id{Variant(bill)};
    packets.Rows(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID = ? OR F_CONSUMEID IN "
                                "(SELECT F_ID FROM T_CONSUME WHERE F_RECEIVEID = ?)"),
                 {Variant(bill), Variant(bill)});
    packets.Rows(QStringLiteral("DELETE FROM T_CONSUME WHERE F_RECEIVEID = ?"), id);
    packets.Rows(QStringLiteral("DELETE FROM T_GRATISCONSUME WHERE F_RECEIVEID = ?"), id);
    QSqlQuery held = packets.Rows(QStringLiteral("SELECT F_ID FROM T_DESTINE WHERE F_RECEIVEID = ?"), id);
    QStringList destines;
    while (held.next()) destines << held.value(0).toString();
    held.finish();
    for (const QString& d : destines) {
      const auto r = remarks.find(d);
      const QString remark = r != remarks.end() ? r->second : QStringLiteral(u"删未结账单状态改变：接待单号-") + bill;
      packets.Rows(QStringLiteral("UPDATE T_DESTINE SET F_STATE = '正常', F_COMEDATETIME = NULL, F_ISCHECKED = 0, "
                                  "F_RECEIVEID = NULL, F_REMARK = ? WHERE F_ID = ?"),
                   {Variant(remark), Variant(d)});
    }
    if (stock) Goods::DeleteStockLines(db, QStringLiteral("TAKEOUTDETAIL"), QStringLiteral("F_ID = ?"), {bill});
  }
  return bills;
}

void Reception::DeleteCheckoutTechnicians(TDatabase& db, const QString& aCheckoutID) {
  db.Exec(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_CONSUMEID IN (SELECT c.F_ID FROM T_CONSUME c "
                         "JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID WHERE r.F_CHECKOUTID = ?)"),
          {aCheckoutID});
}

const TDeltaTables ReceiveRuleSaveByDeleteNewDeltaTables({u"TReceiveRule.SaveByDeleteNew"},
                                                         {u"T_RECEIVE", u"T_DESTINE", u"T_SYNRECEIVEACTION",
                                                          u"T_DATAUPLOADLOG"});

// The delete of open bills in one transaction, with the delete actions and
// change-log rows saved.
void srv::TReceiveRule::SaveByDeleteNew(const Variant& aDataUpLoadDelta, const Variant& aReceiveDelta,
                                        const Variant& aDestineDelta, const Variant& aSynReceiveAction,
                                        int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    Reception::DeleteOpenBills(Db(), aReceiveDelta, aDestineDelta);
    if (!aSynReceiveAction.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_SYNRECEIVEACTION"), Parsed(aSynReceiveAction));
    if (!aDataUpLoadDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_DATAUPLOADLOG"), Parsed(aDataUpLoadDelta));
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
}
