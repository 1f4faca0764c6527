// The room consoles' stored states (one per device address) and the shop's
// scenes.
#include "appserver/delta_tables.h"
#include "appserver/rules/plain_read.h"
#include "srv/frontdesk/glance_desk_rule.h"

namespace {

// The list ties the save method's name to the table its delta may write, so a further table in the
// save belongs here too.
const TDeltaTables GDCStateTables({u"TGlanceDeskRule.SaveGDCState"}, {u"T_GDCSTATE"});
const TDeltaTables GDCModeTables({u"TGlanceDeskRule.SaveMode"}, {u"T_GDCMODE"});

}  // namespace

// The address fills the statement's own question mark, while the shop id travels as a separate
// argument for the {shop:} condition.
Variant srv::TGlanceDeskRule::GetGDCState(const QString& pvAddress, const QString& pvShopID) {
  return PlainRead(Packets(), QStringLiteral("SELECT * FROM T_GDCSTATE WHERE F_ADDRESS = ? AND {shop:F_SHOPID}"),
                   QStringLiteral("T_GDCSTATE"), pvShopID, {pvAddress});
}

// The error count stays inside; the caller learns only whether it remained 0, with the text in
// oMessage.
bool srv::TGlanceDeskRule::SaveGDCState(const Variant& pvGDCStateData, QString& oMessage) {
  int errors = 0;
  SaveDelta(QStringLiteral("T_GDCSTATE"), pvGDCStateData, errors, oMessage);
  return errors == 0;
}

Variant srv::TGlanceDeskRule::GetModeList(const QString& pvShopID) {
  return PlainRead(Packets(), u"SELECT * FROM T_GDCMODE WHERE {shop:F_SHOPID} ORDER BY F_INDEX", u"T_GDCMODE",
                   pvShopID);
}

bool srv::TGlanceDeskRule::SaveMode(const Variant& pvModeData, QString& oMessage) {
  int errors = 0;
  SaveDelta(QStringLiteral("T_GDCMODE"), pvModeData, errors, oMessage);
  return errors == 0;
}
