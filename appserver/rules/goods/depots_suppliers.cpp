// Suppliers: their save, the list with its shop name, and deletions refused
// while note lines name them. The depots are the foundation's
// (foundation/depot_rules.cpp).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/staff/supplier_rule.h"

const TDeltaTables SupplierSaveDeltaTables({u"TSupplierRule.Save"}, {u"T_SUPPLIER"});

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

// A supplier needs its name.
void srv::TSupplierRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] { delta = DeltaOrEmpty(aDelta); };
  steps.statements = [&] {
    RefuseEmptyFields(delta, {{"F_NAME", u"供应商名称不能为空!"}});
    if (!delta.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_SUPPLIER"), delta);
  };
  steps.deltasOnly = true;
  SaveInTransaction(steps, oErrorCount, oMessage);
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
