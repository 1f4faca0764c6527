// The depots of the shops: a shop's depots and the depot save.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/staff/depot_rule.h"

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

// The depots of the quoted shop list.
Variant srv::TDepotRule::GetAllByShopID(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_DEPOT WHERE {shop:F_SHOPID} ORDER BY F_ORDERINDEX, F_ID", u"T_DEPOT",
                   aShopID);
}

const TDeltaTables DepotSaveDeltaTables({u"TDepotRule.Save"}, {u"T_DEPOT"});

// The depots' delta in one transaction; a depot needs its id and name, and a
// depot that stock rows or note lines still name, deleted or given another
// id or shop, refuses the whole save (its stock would name no depot).
void srv::TDepotRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage.clear();
  if (aDelta.isEmptyOrNull()) return;
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] { delta = TDataPacket::Parse(aDelta.toBytes()); };
  steps.statements = [&] {
    RefuseEmptyFields(delta, {{"F_ID", u"仓库编号不能为空!"}, {"F_NAME", u"仓库名称不能为空!"}});
    const int id = delta.FieldIndex(QStringLiteral("F_ID")), shop = delta.FieldIndex(QStringLiteral("F_SHOPID"));
    // A modified row's field as it was and as it is now (unchanged: as it was).
    auto now = [](const TPacketRow& row, int i) {
      if (i < 0) return QString();
      if (size_t(i) < row.Values.size() && !row.Values[size_t(i)].isUnassigned()) return TextOf(row.Values[size_t(i)]);
      return TextOf(row.Original[size_t(i)]);
    };
    for (const TPacketRow& row : delta.Rows) {
      if ((row.State != TPacketRowState::Deleted && row.State != TPacketRowState::Modified) || id < 0) continue;
      const QString depot = TextOf(row.Original[size_t(id)]);
      const QString shopID = shop < 0 ? QString() : TextOf(row.Original[size_t(shop)]);
      if (row.State == TPacketRowState::Modified && now(row, id) == depot && now(row, shop) == shopID) continue;
      if (!DepotInUse(Db(), shopID, depot).isEmpty())
        throw ESaveRefusal(1, row.State == TPacketRowState::Deleted
                                  ? QStringLiteral(u"仓库%1已有库存或单据,不能删除").arg(depot)
                                  : QStringLiteral(u"仓库%1已有库存或单据,不能修改编号或店号").arg(depot));
    }
    TPacketService(Db()).ApplyDelta(QStringLiteral("T_DEPOT"), delta);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
