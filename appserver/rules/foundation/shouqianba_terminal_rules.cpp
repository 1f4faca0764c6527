// The payment aggregator's terminal of each workstation: activated
// workstations, terminal credentials and last check-in, one row per shop
// and machine id in each table.
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "srv/frontdesk/micro_pay_rule.h"

namespace {

// Reads and saves three per-shop tables of workstation payment data, with one shared query builder
// behind the reads. The table name and condition are pasted into the SQL text, so callers pass
// only fixed strings there; shop and machine ids travel in aValues and are bound to the question
// marks. The same table name is also given as the key table of the result. Saves bypass this
// helper and pass their delta to SaveDelta with the table's name.
Variant Rows(TPacketService aPackets, const QString& aTable, const QString& aWhere, const std::vector<Variant>& aValues) {
  TPacketService::TQueryOptions o;
  o.keyTable = aTable;
  return aPackets.Query(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY F_ID").arg(aTable, aWhere), aValues, o);
}

}  // namespace

Variant srv::TMicroPayRule::GetActiveComputerList(const QString& aShopID) {
  // Filtered by shop alone, so the result can hold many machines, unlike the two reads below that
  // also ask for F_CPUID.
  return Rows(Packets(), QStringLiteral("T_SHOUQIANBACOMPUTERLIST"), QStringLiteral("F_SHOPID = ?"),
              {Variant(NotNullText(aShopID))});
}

Variant srv::TMicroPayRule::GetCheckInData(const QString& aShopID, const QString& aCpuID) {
  // Values are bound by position: shop first, then machine. Swapping them would still compile but
  // compare each id with the wrong column.
  return Rows(Packets(), QStringLiteral("T_SHOUQIANBACOMPUTERCHECKIN"), QStringLiteral("F_SHOPID = ? AND F_CPUID = ?"),
              {Variant(NotNullText(aShopID)), Variant(NotNullText(aCpuID))});
}

Variant srv::TMicroPayRule::GetTerminalData(const QString& aShopID, const QString& aCpuID) {
  return Rows(Packets(), QStringLiteral("T_SHOUQIANBA_TERMINAL"), QStringLiteral("F_SHOPID = ? AND F_CPUID = ?"),
              {Variant(NotNullText(aShopID)), Variant(NotNullText(aCpuID))});
}

// Each entry repeats the table name that its save method passes to SaveDelta, so a change of table
// has to be made in both places.
const TDeltaTables MicroPayRuleTerminalDeltaTables({u"TMicroPayRule.SaveActiveComputer"}, {u"T_SHOUQIANBACOMPUTERLIST"});
const TDeltaTables MicroPayRuleCheckInDeltaTables({u"TMicroPayRule.SaveCheckInData"}, {u"T_SHOUQIANBACOMPUTERCHECKIN"});
const TDeltaTables MicroPayRuleTerminalDataDeltaTables({u"TMicroPayRule.SaveTerminalData"}, {u"T_SHOUQIANBA_TERMINAL"});

void srv::TMicroPayRule::SaveActiveComputer(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SHOUQIANBACOMPUTERLIST"), aDelta, oErrorCount, oMessage);
}

void srv::TMicroPayRule::SaveCheckInData(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_SHOUQIANBACOMPUTERCHECKIN"), aDelta, oErrorCount, oMessage);
}

void srv::TMicroPayRule::SaveTerminalData(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  // Writes the table GetTerminalData reads; the outcome comes back only through oErrorCount and
  // oMessage.
  SaveDelta(QStringLiteral("T_SHOUQIANBA_TERMINAL"), aDelta, oErrorCount, oMessage);
}
