// The server side of the staff card changes: the list by period and shop,
// one change, and the save of the change with the worker's new card in one
// transaction, refusing a card another worker or a hand tag holds.
#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/staff/worker_rule.h"

namespace {

// Lists staff card changes and saves a change together with the worker row that carries the new
// card. The reads turn their typed bounds into database values with CardChangeTime, which keeps a
// time of day if there is one. The save parses both packets first, then applies the change, then
// the worker row, and checks the cards last. The checks therefore see the table as it will be
// after the save, and a refusal stops the change and the worker row alike.
Variant CardChangeTime(TDatabase& db, const QString& text) {
  TDateTime d;
  if (!TDateTime::TryStrToDateTime(text.trimmed(), &d) && !TDateTime::TryStrToDate(text.trimmed(), &d))
    throw std::runtime_error(("日期格式错误: " + text).toStdString());
  return Variant::fromQVariant(db.ToDb(Variant(d), TColumnKind::DateTime));
}

// Tells whether there is a packet to parse; a null or zero-length value leaves the caller's packet
// without rows.
bool CardChangeRows(const Variant& packet) { return !packet.isEmptyOrNull() && !packet.toBytes().isEmpty(); }

}  // namespace

Variant srv::TWorkerRule::GetWorkerCardChangeByDate(const QString& AShopID, const QString& AStartDate,
                                                    const QString& AEndDate) {
  return PlainRead(Packets(),
                   QStringLiteral("SELECT c.*, w.F_ID AS F_SHOWWORKERID, w.F_NAME AS F_WORKERNAME FROM T_WORKERCARDCHANGE c "
                                  "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = c.F_WORKERID "
                                  "WHERE c.F_DATETIME >= ? AND c.F_DATETIME <= ? AND {shop:c.F_SHOPID} "
                                  "ORDER BY c.F_DATETIME, c.F_ID"),
                   QStringLiteral("T_WORKERCARDCHANGE"), AShopID,
                   {CardChangeTime(Db(), AStartDate), CardChangeTime(Db(), AEndDate)});
}

Variant srv::TWorkerRule::GetWorkerCardChangeByID(const QString& AID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_WORKERCARDCHANGE WHERE F_ID = ?"), {Variant(AID.trimmed())},
                         {QStringLiteral("T_WORKERCARDCHANGE")});
}

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields WorkerCardChangeOperatorFields(u"T_WORKERCARDCHANGE", {u"F_USERNAME"});
const TDeltaTables WorkerRuleCardChangeDeltaTables({u"TWorkerRule.SaveWorkerCardChange"},
                                                   {u"T_WORKERCARDCHANGE", u"T_WORKER"});

void srv::TWorkerRule::SaveWorkerCardChange(const Variant& aDelta, const Variant& AWorkerDelta, int& oErrorCount,
                                            QString& oMessage) {
  // Shared by the two steps below through capture by reference; an absent delta leaves its packet
  // empty, so either part can be saved alone.
  TDataPacket change, worker;
  TSaveSteps steps;
  steps.before = [&] {
    if (CardChangeRows(aDelta)) change = TDataPacket::Parse(aDelta.toBytes());
    if (CardChangeRows(AWorkerDelta)) worker = TDataPacket::Parse(AWorkerDelta.toBytes());
  };
  steps.statements = [&] {
    if (!change.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_WORKERCARDCHANGE"), change);
    // Without worker rows no card is written, so there is nothing to check.
    if (worker.Rows.empty()) return;
    // Must come before the checks, because the count over T_WORKER below expects the new cards to
    // be in place.
    Packets().ApplyDelta(QStringLiteral("T_WORKER"), worker);
    // Each card written is one worker's and no hand tag's.
    const int card = worker.FieldIndex(QStringLiteral("F_CARDID"));
    for (const TPacketRow& row : worker.Rows) {
      // The column test comes first, as a packet without F_CARDID gives no usable index. A deleted
      // worker row claims no card.
      if (card < 0 || row.State == TPacketRowState::Deleted) continue;
      const QString id = row.Values[size_t(card)].isEmptyOrNull() ? QString() : row.Values[size_t(card)].toString().trimmed();
      // A blank card means the worker has none, and many workers may be without one.
      if (id.isEmpty()) continue;
      if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_HANDBRAND WHERE F_CARDID = ?"), {id}).toInt() > 0)
        throw ESaveRefusal(1, QStringLiteral(u"卡号:%1已经被手牌占用！").arg(id));
      // The row just written counts as one, so only a second holder refuses. If worker B already
      // has card 123 and it is given to A, the count is 2; if B gives it up in the same delta, it
      // is 1 and passes.
      if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKER WHERE F_CARDID = ?"), {id}).toInt() > 1)
        throw ESaveRefusal(1, QStringLiteral(u"卡号:%1已经被其他员工使用！").arg(id));
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
