// Treatment notes of consumption lines (TConsumeRule): the lines of an
// open bill with their notes, a member's last notes, and their saves.
#include <algorithm>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/consume_rule.h"

namespace {

// The fields that name the operator who makes or changes its rows (TOperatorFields).
const TOperatorFields ConsumeCaseHistoryOperatorFields(u"T_CONSUMECASEHISTORY", {u"F_USERNAME"});
const TDeltaTables ConsumeCaseHistorySaveTables(
    {u"TConsumeRule.SaveConsumeCaseHistory", u"TConsumeRule.SaveConsumeCaseHistoryBindReceive"}, {u"T_CONSUMECASEHISTORY"});

const char16_t* const CaseLineSelect =
    u"SELECT c.F_ID AS F_CONSUMEID, c.F_RECEIVEID, g.F_NAME AS F_GOODNAME, c.F_WORKERDEDUCT, g.F_CASEHISTORYTYPE, "
    u"h.F_ID AS F_CONSUMECASEHISTORYID, h.F_CLIENTID, h.F_USERNAME FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID "
    u"LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID LEFT JOIN T_CONSUMECASEHISTORY h ON h.F_CONSUMEID = c.F_ID ";

// The search column a workstation names, from the two a bill is found by.
QString CaseSearchColumn(const QString& aType, std::initializer_list<const char16_t*> aAllowed) {
  const QString t = aType.trimmed().toUpper();
  for (const char16_t* a : aAllowed)
    if (t == QString::fromUtf16(a)) return t;
  throw std::runtime_error(("不支持的查询条件: " + aType).toStdString());
}

}  // namespace

// The lines of the shop's open bill of a room or of a bill id, with their
// notes.
Variant srv::TConsumeRule::GetVConsumeCaseHistoryByNotCheckout(const QString& aType, const QString& aValue,
                                                              const QString& aShopId) {
  const QString column = CaseSearchColumn(aType, {u"F_ROOMID", u"F_RECEIVEID"});
  return Packets().Query(QString::fromUtf16(CaseLineSelect) +
                             QStringLiteral("WHERE r.%1 = ? AND r.F_SHOPID = ? AND (r.F_CHECKOUTID IS NULL OR r.F_CHECKOUTID = '') "
                                            "ORDER BY c.F_RECEIVEID, c.F_ID")
                                 .arg(column == u"F_ROOMID" ? QStringLiteral("F_ROOMID") : QStringLiteral("F_ID")),
                         {Variant(NotNullText(aValue).trimmed()), Variant(NotNullText(aShopId).trimmed())});
}

Variant srv::TConsumeRule::GetConsumeCaseHistoryById(const QString& aId) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CONSUMECASEHISTORY WHERE F_ID = ?"), {Variant(NotNullText(aId))},
                         {QStringLiteral("T_CONSUMECASEHISTORY")});
}

Variant srv::TConsumeRule::GetConsumeCaseHistoryByConsumeId(const QString& aConsumeId) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_CONSUMECASEHISTORY WHERE F_CONSUMEID = ?"),
                         {Variant(NotNullText(aConsumeId))}, {QStringLiteral("T_CONSUMECASEHISTORY")});
}

// A member's (or a line's) last aCount notes, newest first.
Variant srv::TConsumeRule::GetVConsumeCaseHistory(const QString& aType, const QString& aValue, const QString& aShopId,
                                                 const QString& aCount) {
  const QString column = CaseSearchColumn(aType, {u"F_CLIENTID", u"F_CONSUMEID"});
  bool ok = false;
  const int count = std::clamp(aCount.trimmed().toInt(&ok), 1, 1000);
  Q_UNUSED(aShopId);
  return Packets().Query(
      QStringLiteral("SELECT h.*, g.F_NAME AS F_GOODNAME, c.F_WORKERDEDUCT FROM T_CONSUMECASEHISTORY h "
                     "LEFT JOIN T_CONSUME c ON c.F_ID = h.F_CONSUMEID LEFT JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                     "WHERE h.%1 = ? ORDER BY h.F_DATETIME DESC, h.F_ID DESC LIMIT %2")
          .arg(column, QString::number(ok ? count : 20)),
      {Variant(NotNullText(aValue).trimmed())}, {QStringLiteral("T_CONSUMECASEHISTORY")});
}

void srv::TConsumeRule::SaveConsumeCaseHistory(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CONSUMECASEHISTORY"), aDelta, oErrorCount, oMessage);
}

// The notes and, for a member named, the open bill's member when it has
// none yet, in one transaction.
void srv::TConsumeRule::SaveConsumeCaseHistoryBindReceive(const Variant& aDelta, const QString& aReceiveID,
                                                         const QString& aClientId, int& oErrorCount, QString& oMessage) {
  const TDataPacket delta = DeltaOrEmpty(aDelta);
  TSaveSteps steps;
  steps.statements = [&] {
    if (!delta.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_CONSUMECASEHISTORY"), delta);
    const QString client = NotNullText(aClientId).trimmed();
    if (!client.isEmpty())
      Db().Exec(QStringLiteral("UPDATE T_RECEIVE SET F_CLIENTID = ? WHERE F_ID = ? AND (F_CLIENTID IS NULL OR F_CLIENTID = '') "
                               "AND (F_CHECKOUTID IS NULL OR F_CHECKOUTID = '')"),
                {client, NotNullText(aReceiveID).trimmed()});
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
