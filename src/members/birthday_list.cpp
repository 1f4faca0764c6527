#include "members/birthday_list.h"

#include <cmath>

#include "foundation/app_info.h"
#include "members/awoke_process.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"

BirthdayList::TPeriod BirthdayList::PeriodOf(TFormType aType, const QDate& aToday, int aBirthdayDays, int aNotComeDays) {
  if (aType == TFormType::Birthday) return {aToday, aToday.addDays(aBirthdayDays - 1)};
  return {aToday.addDays(-aNotComeDays - 365), aToday.addDays(-aNotComeDays)};
}

namespace {

QString BirthdayDay(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

void BirthdayList::Load(TFormType aType, const TPeriod& p, const QString& aShops, TClientDataSet& oList) {
  TClientRuleClient rule;
  if (aType == TFormType::Birthday)
    oList.SetData(rule.GetVBirthDayAwoke(Awoke::MonthDay(p.Start), Awoke::MonthDay(p.End), Awoke::LunarMonthDay(p.Start),
                                         Awoke::LunarMonthDay(p.End), aShops));
  else
    oList.SetData(rule.GetNotComeDaysByClient(BirthdayDay(p.Start) + QStringLiteral(" 00:00:00"),
                                              BirthdayDay(p.End) + QStringLiteral(" 23:59:59"), aShops));
}

int BirthdayList::Count(TFormType aType, const TPeriod& p, const QString& aShops) {
  TClientRuleClient rule;
  if (aType == TFormType::Birthday)
    return rule.GetVBirthDayAwokeCount(Awoke::MonthDay(p.Start), Awoke::MonthDay(p.End), Awoke::LunarMonthDay(p.Start),
                                       Awoke::LunarMonthDay(p.End), aShops);
  return rule.GetNotComeDaysByClientCount(BirthdayDay(p.Start) + QStringLiteral(" 00:00:00"),
                                          BirthdayDay(p.End) + QStringLiteral(" 23:59:59"), aShops);
}

void BirthdayList::AddNotComeDays(TClientDataSet& aList) {
  aList.AddField(QStringLiteral("F_NotComeDays"), ftInteger, 0, fkCalculated);
  aList.OnCalcFields = [](TClientDataSet* d) { CalcNotComeDays(d); };
}

void BirthdayList::CalcNotComeDays(TClientDataSet* aRow) {
  for (const char* name : {"F_LASTDATE", "F_LASTSUPPLEMENTDATETIME"}) {
    const TField* f = aRow->FindField(QLatin1String(name));
    if (f && !f->IsNull()) {
      aRow->FieldByName(QStringLiteral("F_NotComeDays"))
          ->SetAsInteger(int(std::floor(TDateTime::Now().value() - f->AsDateTime().value())));
      return;
    }
  }
}

QString BirthdayList::SmsNumbers(TClientDataSet& aList, bool aOnlyAbove, Currency aLimit) {
  QStringList numbers;
  if (!aList.Active()) return {};
  for (aList.First(); !aList.Eof(); aList.Next()) {
    const TField* sms = aList.FindField(QStringLiteral("F_ISSMSAWOKE"));
    const QString mobile = aList.FieldByName(QStringLiteral("F_MOVETEL"))->AsString().trimmed();
    if (!sms || sms->AsString() != u"1" || mobile.isEmpty()) continue;
    if (aOnlyAbove && !(aList.FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency() > aLimit)) continue;
    numbers << mobile;
  }
  aList.First();
  return numbers.join(u';');
}

QStringList BirthdayList::Mobiles(TClientDataSet& aList) {
  QStringList numbers;
  if (!aList.Active()) return numbers;
  for (aList.First(); !aList.Eof(); aList.Next()) {
    const QString mobile = aList.FieldByName(QStringLiteral("F_MOVETEL"))->AsString().trimmed();
    if (!mobile.isEmpty()) numbers << mobile;
  }
  return numbers;
}

QStringList BirthdayList::BirthdayNumbers(const QDate& aDate) {
  TClientDataSet list;
  Load(TFormType::Birthday, {aDate, aDate}, TAppInfo::GetShopID(CurrentShopID), list);
  return Mobiles(list);
}

QStringList BirthdayList::NotComeNumbers(const QDate& aSince) {
  TClientDataSet list;
  Load(TFormType::NotComeDays, {aSince.addDays(-365), aSince}, TAppInfo::GetShopID(CurrentShopID), list);
  return Mobiles(list);
}

void BirthdayList::MatureMembers(const QDate& aDate, TClientDataSet& oList) {
  oList.SetData(TClientRuleClient().GetClientMaturebyDate(BirthdayDay(aDate), BirthdayDay(aDate)));
}
