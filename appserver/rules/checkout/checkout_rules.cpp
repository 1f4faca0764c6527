// The server methods the checkout engine calls: the point scheme, tea
// bills, the member and its counted-use items, and the goods components and
// commission slots (stock is booked by the goods rules).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/row_reader.h"
#include "appserver/stored_value_guard.h"
#include "platform/data_packet.h"
#include "srv/members/integral_project_rule.h"

// ---- Points ----

Variant srv::TIntegralProjectRule::GetAll(bool) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_INTEGRALPROJECT ORDER BY F_ID"), {},
                         {QStringLiteral("T_INTEGRALPROJECT")});
}

const TDeltaTables IntegralProjectRuleSaveDeltaTables({u"TIntegralProjectRule.Save"}, {u"T_INTEGRALPROJECT"});

void srv::TIntegralProjectRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_INTEGRALPROJECT"), aDelta, oErrorCount, oMessage);
}
QString srv::TIntegralProjectRule::GetIntegralType() { return StoredValueGuard::ReadPointScheme(Db()).Type; }
Currency srv::TIntegralProjectRule::GetIntegralMoney() {
  return StoredValueGuard::ReadPointScheme(Db()).Money;
}
bool srv::TIntegralProjectRule::GetIntegralMod() {
  return StoredValueGuard::ReadPointScheme(Db()).WholePoints;
}
Currency srv::TIntegralProjectRule::GetIntegralToMoney() {
  return StoredValueGuard::ReadPointScheme(Db()).ToMoney;
}
Currency srv::TIntegralProjectRule::GetIntroducerFirstBonusRate() {
  return StoredValueGuard::ReadPointScheme(Db()).FirstRate;
}
Currency srv::TIntegralProjectRule::GetIntroducerBonusRate() {
  return StoredValueGuard::ReadPointScheme(Db()).Rate;
}
Currency srv::TIntegralProjectRule::GetIntegralSupplementMoney() {
  return StoredValueGuard::ReadPointScheme(Db()).SupplementMoney;
}
