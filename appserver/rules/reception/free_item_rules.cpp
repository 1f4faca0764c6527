// Free items of a bill and their tea bills.
#include <QSqlQuery>

#include "appserver/delta_tables.h"
#include "appserver/rules/reception/reception_sql.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/consume_rule.h"

using namespace ReceptionSql;

Variant srv::TConsumeRule::GetGratisConsumeByReceiveID(const QString& aReceiveID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GRATISCONSUME WHERE F_RECEIVEID = ? ORDER BY F_STARTDATETIME, F_ID"),
                         {Variant(NotNullText(aReceiveID))}, {QStringLiteral("T_GRATISCONSUME")});
}

// The tea bills are read by the checkout engine's GetTeaBillByReceiveID.

const TDeltaTables ConsumeRuleSaveConsumeAndTeaBillDataDeltaTables(
    {u"TConsumeRule.SaveConsumeAndTeaBillData"},
    {u"T_TEABILL", u"T_CONSUME", u"T_GRATISCONSUME", u"T_CONSUMEWORKER"});

// The lines (free items when aIsParsent is 1, consumption lines otherwise),
// the tea bills and the line technicians in one transaction; the rooms'
// boards are called back.
void srv::TConsumeRule::SaveConsumeAndTeaBillData(const Variant& aConsumeDelta, const Variant& aTeaBillDetla,
                                                  const Variant& aConsumeWorkerDelta, int aIsParsent, int& oErrorCount,
                                                  QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    TPacketService packets(Db());
    if (!aTeaBillDetla.isEmptyOrNull())
      packets.ApplyDelta(QStringLiteral("T_TEABILL"), TDataPacket::Parse(aTeaBillDetla.toBytes()));
    if (!aConsumeDelta.isEmptyOrNull())
      packets.ApplyDelta(aIsParsent == 1 ? QStringLiteral("T_GRATISCONSUME") : QStringLiteral("T_CONSUME"),
                         TDataPacket::Parse(aConsumeDelta.toBytes()));
    if (!aConsumeWorkerDelta.isEmptyOrNull())
      packets.ApplyDelta(QStringLiteral("T_CONSUMEWORKER"), TDataPacket::Parse(aConsumeWorkerDelta.toBytes()));
  };
  steps.broadcast = QStringLiteral("1");
  SaveInTransaction(steps, oErrorCount, oMessage);
}
