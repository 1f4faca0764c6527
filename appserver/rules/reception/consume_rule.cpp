// TConsumeRule: the consumption lines and line technicians of the bills:
// reads by bill, the save of a bill with its lines and technicians, and the
// transfer of lines between bills with its change log.
#include <QSqlQuery>
#include <optional>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/reception/reception_rules.h"
#include "appserver/rules/roomboard/room_board_rules.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/consume_rule.h"

// The fields that name the operator who makes or changes the rows (TOperatorFields).
static const TOperatorFields ConsumeOperatorFields(u"T_CONSUME", {u"F_USERID"});
static const TOperatorFields ConsumeChangeLogOperatorFields(u"T_CONSUMECHANGELOG", {u"F_USERNAME"});

using namespace Reception;

namespace {

QString S(const QString& v) { return NotNullText(v); }

// The rows of table whose F_RECEIVEID is one of the listed bills.
Variant ByBills(TPacketService packets, const QString& table, const QString& aIDs, const QString& order) {
  const QStringList ids = UnquotedList(aIDs);
  std::vector<Variant> params;
  const QString in = ids.isEmpty() ? QStringLiteral("1 = 0") : InCondition(QStringLiteral("t.F_RECEIVEID"), ids, params);
  TPacketService::TQueryOptions o;
  o.keyTable = table;
  // Lines carry their goods name for the windows and receipts (not a
  // column of the table: a save passes it by).
  const bool lines = table.compare(QStringLiteral("T_CONSUME"), Qt::CaseInsensitive) == 0;
  const QString select = lines ? QStringLiteral("SELECT t.*, g.F_NAME AS F_GoodsName FROM %1 t LEFT JOIN T_GOODS g ON g.F_ID = t.F_GOODSID")
                               : QStringLiteral("SELECT t.* FROM %1 t");
  return packets.Query((select + QStringLiteral(" WHERE %2 ORDER BY %3")).arg(table, in, order), params, o);
}

const QString LineOrder = QStringLiteral("t.F_RECEIVEID, t.F_ENTERDATETIME, t.F_ID");
const QString WorkerOrder = QStringLiteral("t.F_CONSUMEID, t.F_HEADSHIPID, t.F_ID");

// The bath-fee and overnight rows the consumption save stored for the
// lines of the listed bills (rows carry their line, F_CONSUMEID, and
// sometimes the bill): the waived nights and minimum marks come back with
// a reopened bill.
Variant LineRowsOfBills(TPacketService packets, const QString& table, const QString& aIDs) {
  const QStringList ids = UnquotedList(aIDs);
  if (ids.isEmpty()) return packets.Query(QStringLiteral("SELECT t.* FROM %1 t WHERE 1 = 0").arg(table));
  std::vector<Variant> params;
  const QString byBill = InCondition(QStringLiteral("t.F_RECEIVEID"), ids, params);
  const QString byLine = InCondition(QStringLiteral("c.F_RECEIVEID"), ids, params);
  TPacketService::TQueryOptions o;
  o.keyTable = table;
  return packets.Query(QStringLiteral("SELECT t.* FROM %1 t WHERE %2 OR t.F_CONSUMEID IN "
                                      "(SELECT c.F_ID FROM T_CONSUME c WHERE %3) ORDER BY t.F_CONSUMEID, t.F_ID")
                           .arg(table, byBill, byLine),
                       params, o);
}

}  // namespace

Variant srv::TConsumeRule::GetByReceiveID(const QString& aReceiveID) {
  return ByBills(Packets(), QStringLiteral("T_CONSUME"), QStringLiteral("'") + S(aReceiveID).replace(u'\'', QStringLiteral("''")) + u'\'',
                 LineOrder);
}

Variant srv::TConsumeRule::GetByReceiveIDS(const QString& aReceiveIDS) {
  return ByBills(Packets(), QStringLiteral("T_CONSUME"), aReceiveIDS, LineOrder);
}

Variant srv::TConsumeRule::GetInReceiveID(const QString& aReceiveID) {
  return ByBills(Packets(), QStringLiteral("T_CONSUME"), aReceiveID, LineOrder);
}

Variant srv::TConsumeRule::GetConsumeWorkerByRecieveIDS(const QString& aReceiveIDS) {
  return ByBills(Packets(), QStringLiteral("T_CONSUMEWORKER"), aReceiveIDS, WorkerOrder);
}

Variant srv::TConsumeRule::GetConsumeWorkerInRecieveID(const QString& aID) {
  return ByBills(Packets(), QStringLiteral("T_CONSUMEWORKER"), aID, WorkerOrder);
}

// The lines and the line technicians of one checked-out bill (all its
// receptions); a line carries its goods name and its reception's room and
// hand tag as the guest knows them (the shown number, else the id).
Variant srv::TConsumeRule::GetConsumeByCheckOutID(const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_CONSUME");
  return Packets().Query(
      QStringLiteral("SELECT t.*, g.F_NAME AS F_GoodsName, COALESCE(rm.F_SHOWID, r.F_ROOMID) AS F_ROOMID, "
                     "COALESCE(hb.F_SHOWID, r.F_HANDBRANDID) AS F_HANDBRANDID FROM T_CONSUME t "
                     "JOIN T_RECEIVE r ON r.F_ID = t.F_RECEIVEID LEFT JOIN T_GOODS g ON g.F_ID = t.F_GOODSID "
                     "LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID LEFT JOIN T_HANDBRAND hb ON hb.F_ID = r.F_HANDBRANDID "
                     "WHERE r.F_CHECKOUTID = ? ORDER BY ") + LineOrder,
      {Variant(S(aID))}, o);
}

Variant srv::TConsumeRule::GetConsumeWorkerByCheckOutID(const QString& aID) {
  TPacketService::TQueryOptions o;
  o.keyTable = QStringLiteral("T_CONSUMEWORKER");
  return Packets().Query(QStringLiteral("SELECT t.* FROM T_CONSUMEWORKER t WHERE t.F_RECEIVEID IN (SELECT r.F_ID FROM "
                                        "T_RECEIVE r WHERE r.F_CHECKOUTID = ?) ORDER BY ") + WorkerOrder,
                         {Variant(S(aID))}, o);
}

Variant srv::TConsumeRule::GetBathAmount(const QString& aReceiveID) {
  return LineRowsOfBills(Packets(), QStringLiteral("T_BATHAMOUNT"), aReceiveID);
}

Variant srv::TConsumeRule::GetOverNightAmount(const QString& aReceiveID) {
  return LineRowsOfBills(Packets(), QStringLiteral("T_OVERNIGHTAMOUNT"), aReceiveID);
}

// The tables of a consumption save (the workstation's
// TGetSaveAllRule::GetConsume and the dispatch saves).
const TDeltaTables ConsumeSaveDeltaTables({u"TConsumeRule.Save", u"TConsumeRule.SaveByCheckout"},
                                          {u"T_CONSUME", u"T_CONSUMEWORKER", u"T_WORKERQUEUESTATISTICS",
                                           u"T_WORKERQUEUESTATISTICS_H", u"T_RECEIVE", u"T_VIRTUALSTATISTICS",
                                           u"T_SYN_BUSINESS_M", u"T_DESTINE", u"T_TICKET", u"T_BathAmount",
                                           u"T_OverNightAmount", u"T_ExpenseCard"});

namespace {

// A save-all packet (T_RECEIVE, T_CONSUME, T_CONSUMEWORKER and the tables
// saved with them) in one transaction. Without aIsSaveReceiveData a
// T_RECEIVE table in the packet is refused: those callers change lines
// only. The workstation's T_ExpenseCard rows (the cards' balances as it
// worked them out) are not stored: a card's money moves when its bills are
// checked out against it, computed from the lines there. With aCheckTickets
// (a checkout's save) the lines saved and those the saved vouchers are bound
// to must hold the voucher part their vouchers come to.
void SaveConsumption(TDatabase& db, TRuleContext& context, const Variant& aAllData, int& oErrorCount, QString& oMessage,
                     bool aIsSaveReceiveData, bool aCheckTickets) {
  oErrorCount = 0;
  oMessage.clear();
  if (aAllData.isEmptyOrNull()) return;
  QStringList shops;
  std::vector<TSaveAllRow> rows;
  TSaveSteps steps;
  steps.before = [&] {
    const TDataPacket all = TDataPacket::Parse(aAllData.toBytes());
    rows = SaveAllRows(all);
    ConsumeSaveDeltaTables.CheckSaveAll(all);
  };
  steps.statements = [&] {
    TPacketService packets(db);
    QStringList lines;
    for (const TSaveAllRow& row : rows) {
      if (row.delta.isEmptyOrNull()) row.Parse();  // raises: the row has no delta
      if (row.table.compare(QStringLiteral("T_ExpenseCard"), Qt::CaseInsensitive) == 0) continue;
      const bool receptions = row.table.compare(QStringLiteral("T_RECEIVE"), Qt::CaseInsensitive) == 0;
      if (!aIsSaveReceiveData && receptions) throw EApplyError(QStringLiteral("此操作不能保存接待单"));
      if (receptions) {
        const TDataPacket delta = row.Parse();
        ApplyReceiveDelta(db, packets, delta);
        CollectShops(db, delta, shops);
        continue;
      }
      const bool tickets = row.table.compare(QStringLiteral("T_TICKET"), Qt::CaseInsensitive) == 0;
      if (tickets) {
        const TDataPacket delta = row.Parse();
        Reception::RefuseSpentTickets(db, delta);
        Reception::RefuseVoucherWorth(db, delta);
        if (aCheckTickets) CollectDeltaTexts(delta, "F_CONSUMEID", lines);
      }
      // The lines' and technicians' deltas are applied from their cells.
      std::optional<TDeltaCells> cells;
      row.Read([&cells](const QByteArray& bytes) { cells.emplace(bytes); });
      // The lines' ids from their cells (a deleted line's is found nowhere).
      if (aCheckTickets && row.table.compare(QStringLiteral("T_CONSUME"), Qt::CaseInsensitive) == 0)
        if (const int id = cells->FieldIndex(QStringLiteral("F_ID")); id >= 0)
          for (const QString& text : cells->Texts(id))
            if (!lines.contains(text)) lines << text;
      packets.ApplyDelta(row.table, *cells);
      CollectShops(db, *cells, shops);
    }
    if (aCheckTickets) RefuseForgedTicketMoney(db, {}, lines);
  };
  steps.afterCommit = [&] {
    if (!shops.isEmpty()) RoomsChangedAfterAnswer(context, shops);
  };
  const TApplyResult r = RunSave(db, steps);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

}  // namespace

void srv::TConsumeRule::Save(const Variant& aAllData, int& oErrorCount, QString& oMessage, bool aIsSaveReceiveData) {
  SaveConsumption(Db(), Context(), aAllData, oErrorCount, oMessage, aIsSaveReceiveData, false);
}

void srv::TConsumeRule::SaveByCheckout(const Variant& aAllData, int& oErrorCount, QString& oMessage,
                                       bool aIsSaveReceiveData) {
  SaveConsumption(Db(), Context(), aAllData, oErrorCount, oMessage, aIsSaveReceiveData, true);
}

const TDeltaTables ConsumeRuleSaveTurnDataDeltaTables({u"TConsumeRule.SaveTurnData"},
                                                      {u"T_CONSUME", u"T_CONSUMEWORKER",
                                                       u"T_CONSUMECHANGELOG"});

// A transfer in one transaction: the moved lines, their technicians and
// the change-log rows; then the listed source bills that have no line left
// are deleted (their prepayments go to the target bill, so no money is
// lost). The target must be an open bill.
void srv::TConsumeRule::SaveTurnData(const Variant& aDelta, const Variant& aDetailDetla, const Variant& aChangeLogDelta,
                                     const QString& aReceiveFromId, const QString& aReceiveToID, int& oErrorCount,
                                     QString& oMessage) {
  QString shop;
  TSaveSteps steps;
  steps.statements = [&] {
    QSqlQuery target = Db().Exec(QStringLiteral("SELECT r.F_SHOPID FROM T_RECEIVE r WHERE r.F_ID = ? AND ") +
                                     QString::fromUtf16(OpenBill),
                                 {S(aReceiveToID)});
    if (!target.next()) throw EApplyError(QStringLiteral("转入的接待单[%1]不存在或已结账").arg(aReceiveToID));
    shop = target.value(0).toString();
    target.finish();
    if (!aDelta.isEmptyOrNull()) Packets().ApplyDelta(QStringLiteral("T_CONSUME"), TDataPacket::Parse(aDelta.toBytes()));
    if (!aDetailDetla.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_CONSUMEWORKER"), TDataPacket::Parse(aDetailDetla.toBytes()));
    if (!aChangeLogDelta.isEmptyOrNull())
      Packets().ApplyDelta(QStringLiteral("T_CONSUMECHANGELOG"), TDataPacket::Parse(aChangeLogDelta.toBytes()));
    for (const QString& id : UnquotedList(aReceiveFromId)) {
      if (id == aReceiveToID) continue;
      if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = ?"), {id}).toInt() > 0) continue;
      Db().Exec(QStringLiteral("UPDATE T_RECEIVEPREPAY SET F_RECEIVEID = ? WHERE F_RECEIVEID = ?"), {S(aReceiveToID), id});
      Db().Exec(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID = ?"), {id});
      Db().Exec(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = ? AND (F_CHECKOUTID IS NULL OR F_CHECKOUTID = '')"), {id});
    }
  };
  steps.afterCommit = [&] { RegenerateRoomSnapshot(Db(), shop); };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
}

const TDeltaTables ConsumeRuleSaveConsumeChangeLogDeltaTables({u"TConsumeRule.SaveConsumeChangeLog"},
                                                              {u"T_CONSUMECHANGELOG"});

void srv::TConsumeRule::SaveConsumeChangeLog(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_CONSUMECHANGELOG"), aDelta, oErrorCount, oErrorMsg);
}

void srv::TConsumeRule::AsyncNotifyGenerateRoom(const QString& pvShopID) {
  RoomsChangedAfterAnswer(Context(), {pvShopID});
}
