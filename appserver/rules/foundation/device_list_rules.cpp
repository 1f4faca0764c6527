// The room switches, sounds, smart devices and CAN adapters as the set-up
// windows keep them.
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "srv/frontdesk/smart_list_rule.h"
#include "srv/frontdesk/switch_rule.h"
#include "srv/members/sound_rule.h"

namespace {

// Each entry pairs a save's name with the table it writes. The same table name is repeated as a
// literal in the method, so the two have to be changed together.
const TDeltaTables SwitchTables({u"TSwitchRule.Save"}, {u"T_SWITCH"});
const TDeltaTables PlaySwitchTables({u"TSwitchRule.SavePlaySwitch"}, {u"T_PLAYSWITCH"});
const TDeltaTables SoundTables({u"TSoundRule.Save"}, {u"T_SOUND"});
const TDeltaTables PlaySoundTables({u"TSoundRule.SavePlaySound"}, {u"T_PLAYSOUND"});

}  // namespace

// The outcome comes back only through oErrorCount and oMessage, which SaveDelta receives from the
// caller unchanged; the other saves here work the same way.
void srv::TSwitchRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SWITCH"), aDelta, oErrorCount, oMessage);
}

void srv::TSwitchRule::SavePlaySwitch(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_PLAYSWITCH"), aDelta, oErrorCount, oMessage);
}

void srv::TSoundRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SOUND"), aDelta, oErrorCount, oMessage);
}

void srv::TSoundRule::SavePlaySound(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_PLAYSOUND"), aDelta, oErrorCount, oMessage);
}

const TDeltaTables SmartListTables({u"TSmartListRule.Save"}, {u"T_SMARTLIST"});
const TDeltaTables CanListTables({u"TSmartListRule.SaveCAN"}, {u"T_CANLIST"});

void srv::TSmartListRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SMARTLIST"), aDelta, oErrorCount, oMessage);
}

Variant srv::TSmartListRule::GetAllCANList(const QString& aShopID) {
  // The braces are not SQL: PlainRead has to turn the marker into a condition on F_SHOPID from
  // aShopID before the statement runs.
  return PlainRead(Packets(), u"SELECT * FROM T_CANLIST WHERE {shop:F_SHOPID} ORDER BY F_AutoID", u"T_CANLIST",
                   aShopID);
}

// Writes the table that GetAllCANList reads, not the T_SMARTLIST of Save, so the two lists are
// saved by separate calls.
void srv::TSmartListRule::SaveCAN(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CANLIST"), aDelta, oErrorCount, oMessage);
}
