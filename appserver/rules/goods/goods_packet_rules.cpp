// Goods packages with their items, saved together in one transaction.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/staff/goods_rule.h"

namespace {

const TDeltaTables GoodsPacketTables({u"TGoodsRule.SaveGoodsPacket"}, {u"T_GOODSPACKET", u"T_GOODSPACKETDETAIL"});

}  // namespace

Variant srv::TGoodsRule::GetGoodsPacketByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSPACKET WHERE F_ID = ?"), {NotNullText(aID)},
                         {QStringLiteral("T_GOODSPACKET")});
}

// Gives the bare item rows of one package; names and prices of the goods come with
// GetPacketDetailByShopID.
Variant srv::TGoodsRule::GetPacketDetailByPacketID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSPACKETDETAIL WHERE F_PACKETID = ? ORDER BY F_ID"),
                         {NotNullText(aID)}, {QStringLiteral("T_GOODSPACKETDETAIL")});
}

// One row per item of every package of the shops, stopped ones included.
Variant srv::TGoodsRule::GetPacketDetailByShopID(const QString& aShopID) {
  // The inner join leaves out items without a package, while the LEFT JOIN keeps an item whose
  // goods row is gone, with a null name and price. F_ISDISABLE is answered with each row, so that
  // the caller can tell the stopped packages apart.
  return PlainRead(Packets(),
                   u"SELECT d.F_ID, d.F_PACKETID, d.F_GOODSID, d.F_PREFERENTIAL, g.F_NAME AS F_GOODSNAME, "
                   u"g.F_PRICE AS F_GOODSPRICE, p.F_SHOPID, p.F_ISDISABLE, p.F_NAME AS F_PACKETNAME "
                   u"FROM T_GOODSPACKETDETAIL d JOIN T_GOODSPACKET p ON p.F_ID = d.F_PACKETID "
                   u"LEFT JOIN T_GOODS g ON g.F_ID = d.F_GOODSID WHERE {shop:p.F_SHOPID} ORDER BY d.F_PACKETID, d.F_ID",
                   u"T_GOODSPACKETDETAIL", aShopID);
}

void srv::TGoodsRule::SaveGoodsPacket(const Variant& aDelta, const Variant& aDetailDelta, int& oErrorCount,
                                      QString& oMessage) {
  TDataPacket packets, items;
  TSaveSteps steps;
  steps.before = [&] {
    packets = DeltaOrEmpty(aDelta);
    items = DeltaOrEmpty(aDetailDelta);
  };
  // Packages go before their items, the other way round from SaveGoodsCustomTypeData, so a new
  // package is stored by the time its items are written. The orphan test comes last because it
  // needs the outcome of both deltas: deleting a package but not its items is refused as well.
  steps.statements = [&] {
    TPacketService service(Db());
    if (!packets.Rows.empty()) service.ApplyDelta(QStringLiteral("T_GOODSPACKET"), packets);
    if (!items.Rows.empty()) service.ApplyDelta(QStringLiteral("T_GOODSPACKETDETAIL"), items);
    // Items belong to a stored package, never to a temporary number.
    if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_GOODSPACKETDETAIL d WHERE NOT EXISTS "
                                   "(SELECT 1 FROM T_GOODSPACKET p WHERE p.F_ID = d.F_PACKETID)"))
            .toInt() > 0)
      throw ESaveRefusal(1, QStringLiteral(u"套餐明细的套餐编号不存在!"));
  };
  steps.broadcast = QStringLiteral("2");
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::TGoodsRule::DeleteGoodsPacketByID(const QString& aID, QString& oMessage) {
  TSaveSteps steps;
  // The items go first, then the package. A missing package is noticed only by the second DELETE,
  // after the items' rows were removed, so the refusal relies on the save being undone as a whole.
  steps.statements = [&] {
    const QString id = NotNullText(aID).trimmed();
    Db().Exec(QStringLiteral("DELETE FROM T_GOODSPACKETDETAIL WHERE F_PACKETID = ?"), {id});
    // No deleted row means the id names no package, for instance one that another workstation has
    // just deleted. The trimmed id is shown in the message.
    if (Db().Exec(QStringLiteral("DELETE FROM T_GOODSPACKET WHERE F_ID = ?"), {id}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"套餐[%1]不存在!").arg(id));
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.message;
  return r.errorCount == 0;
}
