// Wage checks and the day-end report's filterable fields: one check row a
// save (a retry of the same id changes nothing), the field list of a shop's
// report table. Every value reaches the SQL as a bound parameter.
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "srv/members/day_report_rule.h"
#include "srv/staff/check_deduct_rule.h"

const TDeltaTables CheckDeductSaveDeltaTables({u"TCheckDeductRule.Save"}, {u"T_CHECKDEDUCT"});
const TDeltaTables DayReportStructureSaveDeltaTables({u"TDayReportRule.SaveDayReportStructure"}, {u"T_DAYREPORTSTRUCTURE"});

void srv::TCheckDeductRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_CHECKDEDUCT"), aDelta, oErrorCount, oMessage);
}

Variant srv::TDayReportRule::GetDayReportStructure(const QString& aShopID, const QString& aTableName) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_DAYREPORTSTRUCTURE WHERE F_SHOPID = ? AND F_TABLENAME = ? ORDER BY F_ID"),
                         {Variant(NotNullText(aShopID)), Variant(NotNullText(aTableName))},
                         {QStringLiteral("T_DAYREPORTSTRUCTURE")});
}

void srv::TDayReportRule::SaveDayReportStructure(const Variant& aDetail, int& oErrorCount, QString& oErrorMsg) {
  SaveDelta(QStringLiteral("T_DAYREPORTSTRUCTURE"), aDetail, oErrorCount, oErrorMsg);
}
