// The room devices' lists: call types, call bells and the smart voice
// flows.
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "srv/frontdesk/room_rule.h"
#include "srv/frontdesk/smart_external_voice_rule.h"

namespace {

const TDeltaTables CallTables({u"TRoomRule.SaveCall"}, {u"T_CALL"});
const TDeltaTables XunlingTables({u"TRoomRule.SaveXunling"}, {u"T_XUNLING"});

}  // namespace

void srv::TRoomRule::SaveCall(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CALL"), aDelta, oErrorCount, oMessage);
}

Variant srv::TRoomRule::GetAllXunling(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_XUNLING WHERE {shop:F_SHOPID} ORDER BY F_ROOMID, F_LINGID",
                   u"T_XUNLING", aShopId);
}

void srv::TRoomRule::SaveXunling(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_XUNLING"), aDelta, oErrorCount, oMessage);
}

namespace {
const TDeltaTables SmartVoiceTables({u"TSmartExternalVoiceRule.Save"}, {u"T_SMARTEXTERNALVOICE"});
}  // namespace

Variant srv::TSmartExternalVoiceRule::GetAll(const QString& aShopId) {
  return PlainRead(Packets(), u"SELECT * FROM T_SMARTEXTERNALVOICE WHERE {shop:F_SHOPID} ORDER BY F_AUTOID",
                   u"T_SMARTEXTERNALVOICE", aShopId);
}

void srv::TSmartExternalVoiceRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SMARTEXTERNALVOICE"), aDelta, oErrorCount, oMessage);
}
