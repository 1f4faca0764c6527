// Depots and suppliers: their saves, the supplier list with its shop name,
// and deletions refused while stock rows or note lines name them.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/staff/depot_rule.h"
#include "srv/staff/supplier_rule.h"

namespace {

// The first table whose rows name the shop's depot, empty when none does.
QString DepotInUse(TDatabase& db, const QString& shop, const QString& depot) {
  struct TUse {
    const char16_t* table;
    const char16_t* where;
  };
  static const TUse uses[] = {
      {u"T_STORAGE", u"F_SHOPID = ? AND F_DEPOTID = ?"},
      {u"T_STOCKINDETAIL", u"COALESCE(F_SHOPID, '') = ? AND F_DEPOTID = ?"},
      {u"T_TAKEOUTDETAIL", u"COALESCE(F_SHOPID, '') = ? AND F_DEPOTID = ?"},
      {u"T_ADJUSTDETAIL", u"COALESCE(F_SHOPID, '') = ? AND F_DEPOTID = ?"},
      {u"T_ATTEMPER", u"COALESCE(F_SHOPID, '') = ? AND F_DEPOTIDFROM = ?"},
      {u"T_ATTEMPER", u"COALESCE(F_SHOPIDTO, '') = ? AND F_DEPOTIDTO = ?"},
  };
  for (const TUse& u : uses)
    if (!db.Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                       .arg(QString::fromUtf16(u.table), QString::fromUtf16(u.where)),
                   {NotNullText(shop), NotNullText(depot)})
             .isNull())
      return QString::fromUtf16(u.table);
  return QString();
}

}  // namespace

const TDeltaTables DepotSaveDeltaTables({u"TDepotRule.Save"}, {u"T_DEPOT"});
const TDeltaTables SupplierSaveDeltaTables({u"TSupplierRule.Save"}, {u"T_SUPPLIER"});

// The depots' delta in one transaction; a deleted depot that stock rows or
// note lines still name refuses the whole save.
void srv::TDepotRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aDelta.isEmptyOrNull()) return;
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] { delta = TDataPacket::Parse(aDelta.toBytes()); };
  steps.statements = [&] {
    const int id = delta.FieldIndex(QStringLiteral("F_ID")), shop = delta.FieldIndex(QStringLiteral("F_SHOPID"));
    for (const TPacketRow& row : delta.Rows) {
      if (row.State != TPacketRowState::Deleted || id < 0) continue;
      const QString depot = TextOf(row.Original[size_t(id)]);
      const QString shopID = shop < 0 ? QString() : TextOf(row.Original[size_t(shop)]);
      if (!DepotInUse(Db(), shopID, depot).isEmpty())
        throw ESaveRefusal(1, QStringLiteral(u"仓库%1已有库存或单据,不能删除").arg(depot));
    }
    TPacketService(Db()).ApplyDelta(QStringLiteral("T_DEPOT"), delta);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// The suppliers of the quoted shop list with their shop's name.
Variant srv::TSupplierRule::GetVAllByShopID(const QString& aShopID) {
  return PlainRead(Packets(),
                   u"SELECT p.*, s.F_NAME AS F_SHOPNAME FROM T_SUPPLIER p LEFT JOIN T_SHOP s ON s.F_ID = p.F_SHOPID "
                   u"WHERE {shop:p.F_SHOPID} ORDER BY p.F_AUTOID",
                   u"T_SUPPLIER", aShopID);
}

Variant srv::TSupplierRule::GetByAutoID(int aAutoID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_SUPPLIER WHERE F_AUTOID = ?"), {Variant(aAutoID)},
                         {QStringLiteral("T_SUPPLIER")});
}

void srv::TSupplierRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SUPPLIER"), aDelta, oErrorCount, oMessage);
}

// Refused while a note line names the supplier.
bool srv::TSupplierRule::DeleteByID(int aAutoID, QString& oMessage) {
  oMessage.clear();
  TSaveSteps steps;
  steps.statements = [&] {
    for (const char* table : {"T_STOCKINDETAIL", "T_TAKEOUTDETAIL", "T_ADJUSTDETAIL"})
      if (!Db().Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE F_SUPPLIERID = ? LIMIT 1").arg(QLatin1String(table)),
                       {aAutoID})
               .isNull())
        throw ESaveRefusal(1, QStringLiteral(u"该供应商已有入库单据,不能删除"));
    if (Db().Exec(QStringLiteral("DELETE FROM T_SUPPLIER WHERE F_AUTOID = ?"), {aAutoID}).numRowsAffected() == 0)
      throw ESaveRefusal(1, QStringLiteral(u"该供应商已被删除"));
  };
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}
