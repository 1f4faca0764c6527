// The room devices' smart voice flows.
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "srv/frontdesk/smart_external_voice_rule.h"

namespace {
// Names the one table that a delta given to Save is meant for.
const TDeltaTables SmartVoiceTables({u"TSmartExternalVoiceRule.Save"}, {u"T_SMARTEXTERNALVOICE"});
}  // namespace

// F_AUTOID gives the rows a fixed order from one read to the next.
Variant srv::TSmartExternalVoiceRule::GetAll(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_SMARTEXTERNALVOICE WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
                   u"T_SMARTEXTERNALVOICE", aShopId);
}

// Unlike the bool saves of the console rule, this one hands the error count itself to the caller.
void srv::TSmartExternalVoiceRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SMARTEXTERNALVOICE"), aDelta, oErrorCount, oMessage);
}
