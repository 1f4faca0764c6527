#include "members/awoke_process.h"

#include "foundation/app_info.h"
#include "foundation/lunar_calendar.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "proxies/members/arrearage_rule_client.h"
#include "proxies/members/card_change_rule_client.h"
#include "proxies/members/client_promotion_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/client_visit_rule_client.h"
#include "proxies/members/member_idea_rule_client.h"
#include "proxies/staff/dye_burn_rule_client.h"
#include "proxies/staff/expenses_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "proxies/staff/talk_rule_client.h"
#include "proxies/staff/worker_dimission_rule_client.h"
#include "proxies/staff/worker_leave_rule_client.h"
#include "proxies/staff/worker_rule_client.h"

namespace {

QString Day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString DayEnd(const QDate& d) { return Day(d) + QStringLiteral(" 23:59:59"); }

int RowsOf(const Variant& aPacket) {
  if (aPacket.isEmptyOrNull()) return 0;
  TClientDataSet rows;
  rows.SetData(aPacket);
  return rows.RecordCount();
}

}  // namespace

QString Awoke::MonthDay(const QDate& aDate) { return aDate.toString(QStringLiteral("MMdd")); }

QString Awoke::LunarMonthDay(const QDate& aDate) {
  int year = 0, month = 0, day = 0;
  SolarToLunar(aDate, year, month, day);
  return QString::asprintf("%.2d%.2d", month, day);
}

QDate Awoke::MonthBack(const QDate& aDate) { return aDate.addMonths(-1); }

Awoke::TAwokeCall Awoke::AwokeCall(const QString& aName, const QDate& t) {
  const auto& p = ShopParameter;
  const QString shop = CurrentShopID;
  const auto birthday = [&](const char* aMethod, int aDays) {
    const QDate end = t.addDays(aDays - 1);
    return TAwokeCall{QString::fromLatin1(aMethod), {MonthDay(t), MonthDay(end), LunarMonthDay(t), LunarMonthDay(end), shop}};
  };
  const auto n = [](int v) { return QString::number(v); };
  if (aName == u"AworkClientBirthday") return birthday("TClientRule.GetAWokeVBirthDayAwokeCount", p.AworkClientBirthdayDay);
  if (aName == u"AworkPromotion") return {QStringLiteral("TClientPromotionRule.GetAworkPromotion"), {shop}};
  if (aName == u"AwokeMemberIdeaData")
    return {QStringLiteral("TMemberIdeaRule.GetAwokeByBetweenDate"), {Day(t.addDays(-30)), DayEnd(t), shop}, true};
  if (aName == u"AworkTalkData") return {QStringLiteral("TTalkRule.GetAwokeDataByAwoke"), {shop, n(p.AworkWorkerTalk)}, true};
  if (aName == u"AworkExpensesData")
    return {QStringLiteral("TExpensesRule.GetAworkDataByAwoke"), {shop, n(p.AworkExpenses)}, true};
  if (aName == u"AworkClientNotComeDays")
    return {QStringLiteral("TClientRule.GetAworkNotComeDaysByClientCount"),
            {Day(t.addDays(-365 - p.AworkClientNotComeDays)), DayEnd(t.addDays(-p.AworkClientNotComeDays)), shop}};
  if (aName == u"AworkClientVisit") return {QStringLiteral("TClientVisitRule.GetAwokeVByNextDateShopID"), {Day(t), shop}, true};
  if (aName == u"AworkDyeBurnData")
    return {QStringLiteral("TDyeBurnRule.GetAworkByBetweenDate"), {Day(t.addDays(-30)), Day(t.addDays(1)), shop}, true};
  if (aName == u"AworkWorkerDimission")
    return {QStringLiteral("TWorkerDimissionRule.GetAwokeBetweenDate"),
            {Day(t.addDays(-p.AworkWorkerDimission)), DayEnd(t.addDays(1))}, true};
  if (aName == u"AworkClientMatureData")
    return {QStringLiteral("TClientRule.GetAwokeClientMaturebyDate"), {Day(t), Day(t.addDays(p.AworkClientMature))}, true};
  if (aName == u"AworkWorkerCommemorateData")
    return {QStringLiteral("TWorkerRule.GetAwokeWorkerCommemoratebyDate"),
            {MonthDay(t), MonthDay(t.addDays(p.AworkWorkerCommemorateDay)), shop}, true};
  if (aName == u"AworkClientCommemorateData")
    return {QStringLiteral("TClientRule.GetAwokeCommemoratebyDate"),
            {MonthDay(t), MonthDay(t.addDays(p.AworkClientCommemorateDay))}, true};
  if (aName == u"AworkWorkerYear") return {QStringLiteral("TWorkerRule.GetWorkerYearCountByShopId"), {shop}};
  if (aName == u"AworkWorkerBirthday") return birthday("TWorkerRule.GetVBirthDayAwokeCount", p.AworkWorkerBirthdayDay);
  if (aName == u"AworkStorageLess")
    return {QStringLiteral("TStorageRule.GetAworkStorageMonth"), {CurrentMonth, shop}, true};
  if (aName == u"AwokeWorkerLeaveData")
    return {QStringLiteral("TWorkerLeaveRule.GetAwokeLeaveAwokeByDay"), {n(p.AworkWorkerLeave), shop}, true};
  if (aName == u"AwokeArrearageData")
    return {QStringLiteral("TArrearageRule.GetAwokeVArrearageByShopID"), {Day(MonthBack(t)), Day(t.addDays(1)), shop}, true};
  if (aName == u"AwokeCardChangeData")
    return {QStringLiteral("TCardChangeRule.GetAwokeBetweenDate"),
            {Day(MonthBack(t)), Day(t.addDays(1)), n(p.AworkCardChangeLogNotComeDays), shop}, true};
  if (aName == u"AworkClientConsumeCountData")
    return {QStringLiteral("TClientRule.GetAwokeVByBetweenDate"),
            {shop, Day(t.addDays(-p.AworkClientVisitorsAnalysisDayCount)), Day(t.addDays(1)),
             n(p.AworkClientVisitorsAnalysisConsumeCount)},
            true};
  return {};
}

int Awoke::GetAwokeCount(const QString& aName) {
  const TAwokeCall c = AwokeCall(aName, QDate::currentDate());
  const QStringList& a = c.Args;
  const QString& m = c.Method;
  if (m.isEmpty()) return 0;
  if (m == u"TClientRule.GetAWokeVBirthDayAwokeCount")
    return TClientRuleClient().GetAWokeVBirthDayAwokeCount(a[0], a[1], a[2], a[3], a[4]);
  if (m == u"TClientPromotionRule.GetAworkPromotion") return TClientPromotionRuleClient().GetAworkPromotion(a[0]);
  if (m == u"TMemberIdeaRule.GetAwokeByBetweenDate") return RowsOf(TMemberIdeaRuleClient().GetAwokeByBetweenDate(a[0], a[1], a[2]));
  if (m == u"TTalkRule.GetAwokeDataByAwoke") return RowsOf(TTalkRuleClient().GetAwokeDataByAwoke(a[0], a[1].toInt()));
  if (m == u"TExpensesRule.GetAworkDataByAwoke") return RowsOf(TExpensesRuleClient().GetAworkDataByAwoke(a[0], a[1].toInt()));
  if (m == u"TClientRule.GetAworkNotComeDaysByClientCount")
    return TClientRuleClient().GetAworkNotComeDaysByClientCount(a[0], a[1], a[2]);
  if (m == u"TClientVisitRule.GetAwokeVByNextDateShopID")
    return RowsOf(TClientVisitRuleClient().GetAwokeVByNextDateShopID(a[0], a[1]));
  if (m == u"TDyeBurnRule.GetAworkByBetweenDate") return RowsOf(TDyeBurnRuleClient().GetAworkByBetweenDate(a[0], a[1], a[2]));
  if (m == u"TWorkerDimissionRule.GetAwokeBetweenDate") return RowsOf(TWorkerDimissionRuleClient().GetAwokeBetweenDate(a[0], a[1]));
  if (m == u"TClientRule.GetAwokeClientMaturebyDate") return RowsOf(TClientRuleClient().GetAwokeClientMaturebyDate(a[0], a[1]));
  if (m == u"TWorkerRule.GetAwokeWorkerCommemoratebyDate")
    return RowsOf(TWorkerRuleClient().GetAwokeWorkerCommemoratebyDate(a[0], a[1], a[2]));
  if (m == u"TClientRule.GetAwokeCommemoratebyDate") return RowsOf(TClientRuleClient().GetAwokeCommemoratebyDate(a[0], a[1]));
  if (m == u"TWorkerRule.GetWorkerYearCountByShopId") return TWorkerRuleClient().GetWorkerYearCountByShopId(a[0]);
  if (m == u"TWorkerRule.GetVBirthDayAwokeCount")
    return TWorkerRuleClient().GetVBirthDayAwokeCount(a[0], a[1], a[2], a[3], a[4]);
  if (m == u"TStorageRule.GetAworkStorageMonth") return RowsOf(TStorageRuleClient().GetAworkStorageMonth(a[0], a[1]));
  if (m == u"TWorkerLeaveRule.GetAwokeLeaveAwokeByDay")
    return RowsOf(TWorkerLeaveRuleClient().GetAwokeLeaveAwokeByDay(a[0].toInt(), a[1]));
  if (m == u"TArrearageRule.GetAwokeVArrearageByShopID")
    return RowsOf(TArrearageRuleClient().GetAwokeVArrearageByShopID(a[0], a[1], a[2]));
  if (m == u"TCardChangeRule.GetAwokeBetweenDate")
    return RowsOf(TCardChangeRuleClient().GetAwokeBetweenDate(a[0], a[1], a[2].toInt(), a[3]));
  if (m == u"TClientRule.GetAwokeVByBetweenDate")
    return RowsOf(TClientRuleClient().GetAwokeVByBetweenDate(a[0], a[1], a[2], a[3].toInt()));
  return 0;
}

// The member kinds this module's server rules answer, and the staff kinds
// the server answers already.
const QStringList& Awoke::ServedKinds() {
  static const QStringList kinds{QStringLiteral("AworkClientBirthday"),   QStringLiteral("AwokeMemberIdeaData"),
                                 QStringLiteral("AworkClientNotComeDays"), QStringLiteral("AworkClientVisit"),
                                 QStringLiteral("AworkWorkerDimission"),   QStringLiteral("AworkClientMatureData"),
                                 QStringLiteral("AworkWorkerBirthday"),    QStringLiteral("AworkWorkerCommemorateData"),
                                 QStringLiteral("AwokeWorkerLeaveData"),   QStringLiteral("AworkClientConsumeCountData"),
                                 QStringLiteral("AworkPromotion"),         QStringLiteral("AworkClientCommemorateData"),
                                 QStringLiteral("AworkTalkData"),          QStringLiteral("AworkExpensesData"),
                                 QStringLiteral("AworkStorageLess"),       QStringLiteral("AwokeArrearageData"),
                                 QStringLiteral("AwokeCardChangeData"),    QStringLiteral("AworkWorkerYear"),
                                 QStringLiteral("AworkDyeBurnData")};
  return kinds;
}
