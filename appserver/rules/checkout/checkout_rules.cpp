// The server methods the checkout engine calls: the point scheme, tea
// bills, the member and its counted-use items, and the goods components and
// commission slots (stock is booked by the goods rules).
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/row_reader.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/consume_rule.h"
#include "srv/members/integral_project_rule.h"
#include "srv/staff/goods_rule.h"

namespace {

// The one row of the point scheme; the defaults switch points off.
struct TIntegralScheme {
  QString Type = QStringLiteral("0");
  Currency Money, ToMoney, FirstRate, Rate, SupplementMoney;
  bool WholePoints = false;
};

TIntegralScheme ReadScheme(TDatabase& db) {
  TIntegralScheme s;
  QSqlQuery q = db.Exec(QStringLiteral(
      "SELECT F_INTEGRALTYPE, F_INTEGRALMONEY, F_INTEGRALMOD, F_INTEGRALTOMONEY, F_INTRODUCERFIRSTBONUSRATE, "
      "F_INTRODUCERBONUSRATE, F_INTEGRALSUPPLEMENTMONEY FROM T_INTEGRALPROJECT ORDER BY F_ID"), {});
  if (!q.next()) return s;
  auto money = [&](int i) { return db.FromDb(q.value(i), TColumnKind::Money).toCurrency(true); };
  s.Type = q.value(0).isNull() ? QStringLiteral("0") : q.value(0).toString();
  s.Money = money(1);
  s.WholePoints = q.value(2).toInt() != 0;
  s.ToMoney = money(3);
  s.FirstRate = money(4);
  s.Rate = money(5);
  s.SupplementMoney = money(6);
  return s;
}

}  // namespace

// ---- Points ----

Variant srv::TIntegralProjectRule::GetAll(bool) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_INTEGRALPROJECT ORDER BY F_ID"), {},
                         {QStringLiteral("T_INTEGRALPROJECT")});
}

const TDeltaTables IntegralProjectRuleSaveDeltaTables({u"TIntegralProjectRule.Save"}, {u"T_INTEGRALPROJECT"});

void srv::TIntegralProjectRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_INTEGRALPROJECT"), aDelta, oErrorCount, oMessage);
}
QString srv::TIntegralProjectRule::GetIntegralType() { return ReadScheme(Db()).Type; }
Currency srv::TIntegralProjectRule::GetIntegralMoney() { return ReadScheme(Db()).Money; }
bool srv::TIntegralProjectRule::GetIntegralMod() { return ReadScheme(Db()).WholePoints; }
Currency srv::TIntegralProjectRule::GetIntegralToMoney() { return ReadScheme(Db()).ToMoney; }
Currency srv::TIntegralProjectRule::GetIntroducerFirstBonusRate() { return ReadScheme(Db()).FirstRate; }
Currency srv::TIntegralProjectRule::GetIntroducerBonusRate() { return ReadScheme(Db()).Rate; }
Currency srv::TIntegralProjectRule::GetIntegralSupplementMoney() { return ReadScheme(Db()).SupplementMoney; }

// ---- Tea bills, members, commission slots ----

Variant srv::TConsumeRule::GetTeaBillByReceiveID(const QString& aReceiveID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_TEABILL WHERE F_RECEIVEID = ? ORDER BY F_STARTDATETIME, F_ID"),
                         {Variant(NotNullText(aReceiveID))}, {QStringLiteral("T_TEABILL")});
}

Variant srv::TGoodsRule::GetVGoodsDeductDetailByGoodsID(const QString& aGoodsID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_GOODSDEDUCTDETAIL WHERE F_GOODSID = ? ORDER BY F_AUTOID"),
                         {Variant(NotNullText(aGoodsID))}, {QStringLiteral("T_GOODSDEDUCTDETAIL")});
}
