// The server side of two staff settings: the mixed rotation rules (the job
// titles an item also counts in) and the technician rooms.
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <set>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/staff/head_ship_rule.h"
#include "srv/staff/worker_room_rule.h"

// ---- Mixed rotation rules ----

Variant srv::THeadShipRule::GetMixedAll(const QString& aShopId) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT m.F_AUTOID, m.F_GOODSID, g.F_NAME AS F_GOODSNAME, m.F_SHOPID, m.F_CASCADEHEADSHIP "
                                  "FROM T_HEADSHIPMIXED m LEFT JOIN T_GOODS g ON g.F_ID = m.F_GOODSID "
                                  "WHERE {shop:m.F_SHOPID} ORDER BY m.F_SHOPID, m.F_GOODSID"),
                   QStringLiteral("T_HEADSHIPMIXED"), aShopId, {});
}

// An empty id gives no row, only the columns a new rule is appended to.
Variant srv::THeadShipRule::GetMixedByGoodID(const QString& aGoodID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_HEADSHIPMIXED WHERE F_GOODSID = ? ORDER BY F_AUTOID"),
                   QStringLiteral("T_HEADSHIPMIXED"), QString(), {Variant(aGoodID.trimmed())});
}

const TDeltaTables HeadShipMixedSaveDeltaTables({u"THeadShipRule.SaveMixed"}, {u"T_HEADSHIPMIXED"});

// One rule per item: a rule without an item, or a second rule of an item,
// refuses the save.
void srv::THeadShipRule::SaveMixed(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    Packets().ApplyDelta(QStringLiteral("T_HEADSHIPMIXED"), TDataPacket::Parse(aDelta.toBytes()));
    if (Db().Exec(QStringLiteral("SELECT 1 FROM T_HEADSHIPMIXED WHERE COALESCE(F_GOODSID, '') = ''"), QVariantList()).next())
      throw ESaveRefusal(1, QStringLiteral(u"请选择项目!"));
    QSqlQuery twice = Db().Exec(
        QStringLiteral("SELECT F_GOODSID FROM T_HEADSHIPMIXED GROUP BY F_GOODSID HAVING COUNT(*) > 1"), QVariantList());
    if (twice.next())
      throw ESaveRefusal(1, QStringLiteral(u"项目[%1]已有混排规则!").arg(twice.value(0).toString()));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::THeadShipRule::DeleteByGOODSID(const QString& aID, QString& oMessage) {
  return DeleteByKey(Db(), QStringLiteral("DELETE FROM T_HEADSHIPMIXED WHERE F_GOODSID = ?"), aID,
                     QStringLiteral(u"混排规则不存在!"), oMessage);
}

// ---- Technician rooms ----

const TDeltaTables WorkerRoomSaveDeltaTables({u"TWorkerRoomRule.Save"}, {u"T_WORKERROOM"});

void srv::TWorkerRoomRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_WORKERROOM"), aDelta, oErrorCount, oMessage);
}

Variant srv::TWorkerRoomRule::GetWorkerRoomData(const QString& aShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_WORKERROOM WHERE {shop:F_SHOPID} ORDER BY F_SHOPID, F_ID",
                   u"T_WORKERROOM", aShopID);
}
