/*
 * Fetches member figures from the server and lays them out in the caller's dataset for display.
 * Each request uses a TClientRuleClient that lives only for its own block, so it is gone before
 * the rows are worked on. The visit analysis and the period comparison rebuild the target's
 * structure and compute columns of their own, while the daily list takes the server's packet as it
 * comes and only labels it. The comparison always ends in a single row. The functions are static
 * and share no state, so they can be called in any order.
 */
#include "reports/engines/client_report_rule.h"

#include <cmath>

#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "proxies/members/client_rule_client.h"
#include "reports/engines/report_dataset.h"

namespace {

// The value is already a percentage, not a fraction: 12.5 becomes "12.50%".
QString Percent(const Currency& aValue) { return aValue.format(QStringLiteral("0.00")) + u'%'; }

// Moves the dataset to its first row. Without rows the result is an empty Variant, which the two
// readers below turn into zero.
Variant FirstValue(TClientDataSet* ds, const char* field) {
  if (ds->IsEmpty()) return Variant();
  ds->First();
  return ds->FieldByName(QString::fromLatin1(field))->AsVariant();
}
int64_t FirstCount(TClientDataSet* ds, const char* field) {
  const Variant v = FirstValue(ds, field);
  // Going through Currency lets a count that arrives with decimals be rounded to a whole number.
  return v.isEmptyOrNull() ? 0 : v.toCurrency().round();
}
Currency FirstMoney(TClientDataSet* ds, const char* field) {
  const Variant v = FirstValue(ds, field);
  return v.isEmptyOrNull() ? Currency() : v.toCurrency();
}

}  // namespace

// From 40 to 50 gives "25.00%", and from 50 to 40 "-20.00%". A start of 0 cannot be divided by, so
// any change from it counts as 100 and 0 to 0 as 0.
QString TClientReportRule::CountPercentageText(int64_t aBefore, int64_t aAfter) {
  double p;
  if (aBefore != 0)
    p = double(aAfter - aBefore) / double(aBefore) * 100.0;
  else
    p = aAfter != 0 ? 100.0 : 0.0;
  return Percent(Currency::fromDouble(p));
}

// From 80 to 100 is 20 * 100 / 80, shown as "25.00%". A start of zero returns fixed texts, and
// there the full rise reads "100%", without the decimals CountPercentageText shows.
QString TClientReportRule::MoneyPercentageText(Currency aBefore, Currency aAfter) {
  if (aBefore.isZero()) return aAfter.isZero() ? QStringLiteral("0.00%") : QStringLiteral("100%");
  return Percent((aAfter - aBefore) * Currency(100) / aBefore);
}

// Copies one server row per member into a newly made structure and adds two computed columns, the
// average spent per visit and the days per visit. Shop comes before client in the parameters here,
// unlike in GetClientOnDayConsume.
void TClientReportRule::GetClientCallIn(const QString& aStartDate, const QString& aEndDate, const QString& aShopId,
                                        const QString& aClientId, TClientDataSet* cdsMain) {
  using namespace report_ds;
  TClientDataSet members(QStringLiteral("cdsClient"));
  {
    TClientRuleClient client;
    members.SetData(client.GetVByBetweenDate(aStartDate, aEndDate, aShopId, aClientId));
  }
  // The difference of two date-times is in days, and the part day is cut off: from the 1st at
  // 00:00 to the 31st at 23:59 gives 30. Both texts must be readable by StrToDateTime.
  const int64_t days = int64_t(std::trunc(TDateTime::StrToDateTime(aEndDate) - TDateTime::StrToDateTime(aStartDate)));
  TControlsHold hold(cdsMain);
  Recreate(cdsMain, [](TClientDataSet* ds) {
    TextDef(ds, QStringLiteral("F_CLIENTID"));
    TextDef(ds, QStringLiteral("F_NAME"));
    TextDef(ds, QStringLiteral("F_CARDTYPENAME"));
    TextDef(ds, QStringLiteral("F_MOVETEL"), 50);
    ds->FieldDefs().Add(QStringLiteral("F_LASTDATETIME"), ftDateTime);
    IntDef(ds, QStringLiteral("F_COUNT"));
    IntDef(ds, QStringLiteral("F_ConsumptionDays"));
    TextDef(ds, QStringLiteral("F_PinLv"));
    for (const char* f : {"F_AVGMoney", "F_SUMCONSUME", "F_SUMREBATEMONEY", "F_SUMODDMENT", "F_SUMGATHERING", "F_SUMTICKET"})
      MoneyDef(ds, QString::fromLatin1(f));
    IntDef(ds, QStringLiteral("F_SUPPLEMENTTOTALTIME"));
    MoneyDef(ds, QStringLiteral("F_SUPPLEMENTTOTALMONEY"));
  });
  auto src = [&](const char* f) { return members.FieldByName(QString::fromLatin1(f)); };
  auto dst = [&](const char* f) { return cdsMain->FieldByName(QString::fromLatin1(f)); };
  for (members.First(); !members.Eof(); members.Next()) {
    cdsMain->Append();
    const int count = src("F_COUNT")->AsInteger();
    dst("F_COUNT")->SetAsInteger(count);
    // A null last visit is passed on as empty instead of being read as a date.
    dst("F_LASTDATETIME")->SetAsVariant(src("F_LASTDATETIME")->IsNull() ? Variant() : Variant(src("F_LASTDATETIME")->AsDateTime()));
    for (const char* f : {"F_SUMCONSUME", "F_SUMREBATEMONEY", "F_SUMODDMENT", "F_SUMGATHERING", "F_SUMTICKET"})
      dst(f)->SetAsCurrency(src(f)->AsCurrency());
    // Copied as text even into the number and money columns, which leaves the conversion to the
    // target field.
    for (const char* f : {"F_CLIENTID", "F_NAME", "F_CARDTYPENAME", "F_MOVETEL", "F_ConsumptionDays",
                          "F_SUPPLEMENTTOTALTIME", "F_SUPPLEMENTTOTALMONEY"})
      dst(f)->SetAsString(src(f)->AsString());
    // Guards both divisions; a member without visits gets an average of zero and no F_PinLv at
    // all.
    if (count != 0) {
      dst("F_AVGMoney")->SetAsCurrency(src("F_SUMCONSUME")->AsCurrency() / count);
      // Integer division, giving whole days per visit: 30 days and 4 visits show "7", and more
      // visits than days show "0".
      dst("F_PinLv")->SetAsString(QString::number(days / count));
    } else {
      dst("F_AVGMoney")->SetAsCurrency(Currency());
    }
    cdsMain->Post();
  }
  SetLabels(cdsMain, {{"F_CLIENTID", u"卡号"},
                      {"F_NAME", u"客户姓名"},
                      {"F_CARDTYPENAME", u"卡类型"},
                      {"F_MOVETEL", u"手机"},
                      {"F_LASTDATETIME", u"最后消费时间"},
                      {"F_COUNT", u"消费次数"},
                      {"F_ConsumptionDays", u"消费天数"},
                      {"F_PinLv", u"消费频率"},
                      {"F_AVGMoney", u"平均消费金额"},
                      {"F_SUMCONSUME", u"消费总金额"},
                      {"F_SUMREBATEMONEY", u"折扣总金额"},
                      {"F_SUMODDMENT", u"零头总金额"},
                      {"F_SUMGATHERING", u"实收总金额"},
                      {"F_SUMTICKET", u"消费劵总金额"},
                      {"F_SUPPLEMENTTOTALTIME", u"充值次数"},
                      {"F_SUPPLEMENTTOTALMONEY", u"充值总金额"}});
}

// The client comes before the shop in this signature, while the server call takes the shop first.
// Both are plain texts, so swapped arguments would still compile.
void TClientReportRule::GetClientOnDayConsume(const QString& aStartDate, const QString& aEndDate,
                                              const QString& aClientId, const QString& aShopId,
                                              TClientDataSet* cdsMain) {
  using namespace report_ds;
  TControlsHold hold(cdsMain);
  cdsMain->Close();
  // An index left from an earlier result could name fields that the new packet does not have, so
  // it is cleared before the data is set.
  cdsMain->SetIndexFieldNames(QString());
  Variant data;
  {
    TClientRuleClient client;
    data = client.GetClientOneDay(aStartDate, aEndDate, aShopId, aClientId);
  }
  cdsMain->SetData(data);
  SetLabels(cdsMain, {{"f_datetime", u"日期"},
                      {"f_checktype", u"类型"},
                      {"f_Clientid", u"会员编号"},
                      {"f_cardtypename", u"卡类型"},
                      {"f_PayMent", u"付款方式"},
                      {"f_RoomID", u"房间"},
                      {"f_Name", u"会员姓名"},
                      {"f_money", u"金额"},
                      {"f_reayMoney", u"实际金额"},
                      {"F_CLIENTCANCOSTMONEY", u"余额"},
                      {"F_ADDSUPPLEMENTMONEY", u"补充金额"},
                      {"F_ADDFACTSUPPLEMENTMONEY", u"补充实际金额"},
                      {"F_shopId", u"店号"},
                      {"F_ClientshopId", u"会员店号"},
                      {"F_USERID", u"操作员"},
                      {"F_ID", u"单号"}});
  cdsMain->Open();
}

// Makes three requests: the recharge figures of each period, then one for the checkouts of both.
// Differences and percentages of the first two are computed here; those of the checkouts are taken
// from the server's answer.
void TClientReportRule::GetClientSupplePercentage(const QString& aBeforStartDate, const QString& aBeforEndDate,
                                                  const QString& aAfterStartDate, const QString& aAfterEndDate,
                                                  const QString& aShopId, TClientDataSet* aCdsMain) {
  using namespace report_ds;
  TClientDataSet before(QStringLiteral("cdsBefore")), after(QStringLiteral("cdsAfter")), out(QStringLiteral("cdsOut"));
  {
    TClientRuleClient client;
    before.SetData(client.GetClientSupplePercentage(aBeforStartDate, aBeforEndDate, aShopId));
  }
  {
    TClientRuleClient client;
    after.SetData(client.GetClientSupplePercentage(aAfterStartDate, aAfterEndDate, aShopId));
  }
  // In these packets f_AddCount, f_count and the money fields are one period's own totals. The
  // fields named alike in aCdsMain hold the difference between the periods.
  const int64_t befAdd = FirstCount(&before, "f_AddCount"), afAdd = FirstCount(&after, "f_AddCount");
  const int64_t befCount = FirstCount(&before, "f_count"), afCount = FirstCount(&after, "f_count");
  const Currency befAddMoney = FirstMoney(&before, "f_AddMoney"), afAddMoney = FirstMoney(&after, "f_AddMoney");
  const Currency befMoney = FirstMoney(&before, "f_money"), afMoney = FirstMoney(&after, "f_money");
  TControlsHold hold(aCdsMain);
  Recreate(aCdsMain, [](TClientDataSet* ds) {
    const struct {
      const char* stem;
      bool money;
    } groups[] = {{"AddCount", false}, {"AddMoney", true}, {"Count", false}, {"Money", true},
                  {"CheckOutCount", false}, {"CheckOutMoney", true}};
    // Each stem makes four fields: "AddCount" gives f_befAddCount, f_afAddCount, f_AddCount and
    // f_AddCountPercentage. The assignments below spell these names out, so a changed stem must be
    // changed there too.
    for (const auto& g : groups) {
      const QString stem = QString::fromLatin1(g.stem);
      for (const QString& name : {QStringLiteral("f_bef") + stem, QStringLiteral("f_af") + stem, QStringLiteral("f_") + stem}) {
        if (g.money)
          MoneyDef(ds, name);
        else
          IntDef(ds, name);
      }
      TextDef(ds, QStringLiteral("f_") + stem + QStringLiteral("Percentage"), 10);
    }
  });
  auto f = [&](const char* name) { return aCdsMain->FieldByName(QString::fromLatin1(name)); };
  aCdsMain->Append();
  // Counts are subtracted in 64 bits and narrowed to 32 only when stored.
  f("f_befAddCount")->SetAsInteger(int32_t(befAdd));
  f("f_afAddCount")->SetAsInteger(int32_t(afAdd));
  f("f_AddCount")->SetAsInteger(int32_t(afAdd - befAdd));
  f("f_AddCountPercentage")->SetAsString(CountPercentageText(befAdd, afAdd));
  f("f_befAddMoney")->SetAsCurrency(befAddMoney);
  f("f_afAddMoney")->SetAsCurrency(afAddMoney);
  f("f_AddMoney")->SetAsCurrency(afAddMoney - befAddMoney);
  f("f_AddMoneyPercentage")->SetAsString(MoneyPercentageText(befAddMoney, afAddMoney));
  f("f_befCount")->SetAsInteger(int32_t(befCount));
  f("f_afCount")->SetAsInteger(int32_t(afCount));
  f("f_Count")->SetAsInteger(int32_t(afCount - befCount));
  f("f_CountPercentage")->SetAsString(CountPercentageText(befCount, afCount));
  f("f_befMoney")->SetAsCurrency(befMoney);
  f("f_afMoney")->SetAsCurrency(afMoney);
  f("f_Money")->SetAsCurrency(afMoney - befMoney);
  f("f_MoneyPercentage")->SetAsString(MoneyPercentageText(befMoney, afMoney));
  {
    TClientRuleClient client;
    // The appended row is still unposted during this request; the Post at the end completes it
    // with all six groups filled.
    out.SetData(client.GetClientOutPercentage(aBeforStartDate, aBeforEndDate, aAfterStartDate, aAfterEndDate, aShopId));
  }
  f("f_befCheckOutCount")->SetAsInteger(int32_t(FirstCount(&out, "f_beforCount")));
  f("f_afCheckOutCount")->SetAsInteger(int32_t(FirstCount(&out, "f_AfterCount")));
  f("f_CheckOutCount")->SetAsInteger(int32_t(FirstCount(&out, "f_AddCount")));
  const Variant countPct = FirstValue(&out, "f_AddPercentage");
  // Taken as a percentage already, so nothing is multiplied by 100: 12.5 shows "12.50%", and a
  // null or an answer without rows shows "0.00%".
  f("f_CheckOutCountPercentage")->SetAsString(Percent(Currency::fromDouble(countPct.isEmptyOrNull() ? 0.0 : countPct.toDouble())));
  f("f_befCheckOutMoney")->SetAsCurrency(FirstMoney(&out, "f_beforMoney"));
  f("f_afCheckOutMoney")->SetAsCurrency(FirstMoney(&out, "f_afterMoney"));
  f("f_CheckOutMoney")->SetAsCurrency(FirstMoney(&out, "f_addMoney"));
  f("f_CheckOutMoneyPercentage")->SetAsString(Percent(FirstMoney(&out, "f_MoneyPercentage")));
  aCdsMain->Post();
}
