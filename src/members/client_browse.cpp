#include "members/client_browse.h"

#include <cmath>
#include <exception>

#include "foundation/popedom.h"
#include "members/birthday_list.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"

namespace {

QVariant PacketOf(const Variant& aPacket) {
  return aPacket.isEmptyOrNull() ? QVariant() : QVariant(aPacket.toBytes());
}

}  // namespace

QString MemberBrowse::ListMethod(const TRequest& r) {
  const bool browse = HasPopedomIn(r.Rights, 167);
  if (!browse) return HasPopedomIn(r.Rights, 6) ? QStringLiteral("GetVByIDNamePhoneMoveTel") : QString();
  if (!r.SearchValue.isEmpty()) return QStringLiteral("GetVByIDNamePhoneMoveTelOtherShop");
  if (!HasPopedomIn(r.Rights, 108) || r.IsShowAllClient) return QStringLiteral("GetVByShopID");
  return QStringLiteral("GetVPageByShopID");
}

namespace {

// One read of the list by the rights; both rules carry the same methods.
template <class TRule>
Variant ListOf(TRule& aRule, const MemberBrowse::TRequest& r) {
  const QString method = MemberBrowse::ListMethod(r);
  if (method == u"GetVByIDNamePhoneMoveTel") return aRule.GetVByIDNamePhoneMoveTel(r.SearchValue, r.CurrentShop);
  if (method == u"GetVByIDNamePhoneMoveTelOtherShop")
    return aRule.GetVByIDNamePhoneMoveTelOtherShop(r.SearchValue, r.CurrentShop, HasPopedomIn(r.Rights, 111));
  if (method == u"GetVByShopID") return aRule.GetVByShopID(r.Shops);
  if (method == u"GetVPageByShopID") return aRule.GetVPageByShopID(r.TopCount, r.NextPageCount, r.Shops, r.IsOnlyNormal);
  return Variant::Null();
}

}  // namespace

void MemberBrowse::LoadMembersTask(TTaskContext& aTask, const TRequest& r) {
  aTask.Comm(MsgStart, QStringLiteral("START"));
  const bool totals = HasPopedomIn(r.Rights, 108);
  try {
    if (r.ExpenseCards) {
      // The consumption-card twins: list, totals, then the timed items.
      TExpenseCardRuleClient rule;
      aTask.Comm(MsgMembers, PacketOf(ListOf(rule, r)));
      aTask.Comm(MsgTotals, totals ? PacketOf(rule.GetVTotalDataByShopID(r.Shops)) : QVariant());
      aTask.Comm(MsgTimed, PacketOf(rule.GetVMemberByTimeAll()));
    } else {
      TClientRuleClient rule;
      aTask.Comm(MsgTimed, PacketOf(rule.GetVMemberByTimeAll()));
      aTask.Comm(MsgMembers, PacketOf(ListOf(rule, r)));
      aTask.Comm(MsgTotals, totals ? PacketOf(rule.GetVTotalDataByShopID(r.Shops)) : QVariant());
    }
  } catch (const std::exception& e) {
    aTask.Comm(MsgFailed, QStringLiteral("TClientBrowseForm.") +
                              (r.ExpenseCards ? QStringLiteral("TExpenseCardRule") : QStringLiteral("TClientRule")) +
                              QStringLiteral(".LoadMembers - ") + QString::fromUtf8(e.what()));
  }
  aTask.Comm(MsgFinish, QStringLiteral("FINISH"));
}

int MemberBrowse::Pages(int aAll, int aStopped, int aTopCount, bool aOnlyNormal) {
  if (aTopCount <= 0) return 1;
  const int c = aOnlyNormal ? aAll - aStopped : aAll;
  const double q = std::round(double(c) / aTopCount * 10000.0) / 10000.0;
  return std::max(0, int(std::ceil(q)));
}

int MemberBrowse::TopCount(int aParameter) { return aParameter > 0 ? aParameter : 50; }

void MemberBrowse::ApplyTexts(TClientDataSet& aView, bool aInfoBrowse, bool aRight108, int aPercentage) {
  for (const char* f : {"F_MOVETEL", "F_TELEPHONE", "F_ADDRESS"})
    if (TField* field = aView.FindField(QLatin1String(f)); field && !aInfoBrowse)
      field->OnGetText = [](TField*, QString& text, bool) { text = QStringLiteral("*********"); };
  for (const char* f :
       {"F_CANCOSTMONEY", "F_ARREARAGEMONEY", "F_SUPPLEMENTTOTALMONEY", "F_CONSUMETOTALMONEY", "F_CANDEBTMONEY"})
    if (TField* field = aView.FindField(QLatin1String(f)); field && !aRight108)
      field->OnGetText = [aPercentage](TField* s, QString& text, bool) {
        text = s->IsNull() ? QString() : (s->AsCurrency() * Currency(aPercentage) / Currency(100)).toString();
      };
  for (const char* f : {"F_REBATE", "F_GOODSREBATE", "F_GOODSREBATE1", "F_SERVEREBATE", "F_SERVEREBATE1",
                        "F_SERVEREBATE2", "F_SERVEREBATE3"})
    if (TField* field = aView.FindField(QLatin1String(f)))
      field->OnGetText = [](TField* s, QString& text, bool) { text = s->IsNull() ? QString() : s->AsString() + u'%'; };
  for (const char* f : {"F_ISSMSAWOKE", "F_ISSMSMonthFee", "F_ISVIPPRICE"})
    if (TField* field = aView.FindField(QLatin1String(f)))
      field->OnGetText = [](TField* s, QString& text, bool) { text = s->AsString() == u"1" ? QStringLiteral(u"√") : QString(); };
  if (TField* field = aView.FindField(QStringLiteral("F_IsAllowWeiXinCheckConsume")))
    field->OnGetText = [](TField* s, QString& text, bool) {
      switch (s->IsNull() ? -1 : s->AsInteger()) {
        case 0: text = QStringLiteral(u"微信不能访问消费明细"); break;
        case 1: text = QStringLiteral(u"微信可以访问消费明细"); break;
        case 2: text = QStringLiteral(u"微信凭密码访问消费明细"); break;
        default: text = QStringLiteral(u"其它");
      }
    };
  if (TField* field = aView.FindField(QStringLiteral("F_PASSWORD")))
    field->OnGetText = [](TField* s, QString& text, bool) {
      text = s->AsString().isEmpty() ? QStringLiteral(u"未设置") : QStringLiteral(u"已设置");
    };
}

// The member view of the cloud path: its fields with the JSON keys the
// cloud service uses (a field without one travels under its name without
// "F_", in lower case).
void MemberBrowse::CreateOnlineView(TClientDataSet& aView) {
  struct TDef {
    const char* name;
    TFieldType type;
    int size;
    const char* key;
  };
  static const TDef defs[] = {
      {"F_AUTOID", ftInteger, 0, "autoId"},         {"F_ISVIPPRICE", ftInteger, 0, "isVipPrice"},
      {"F_AREAID", ftString, 10, "areaId"},         {"F_SOURCEID", ftString, 10, "sourceId"},
      {"F_AREANAME", ftString, 20, "areaName"},     {"F_SOURCENAME", ftString, 20, "sourceName"},
      {"F_SHOPID", ftString, 10, "shopId"},         {"F_MOVETEL", ftString, 50, "moveTel"},
      {"F_HAIRMASS", ftString, 50, "hairmass"},     {"F_ANAPHYLAXIS", ftString, 50, "anaphylaxis"},
      {"F_STARTDATE", ftDateTime, 0, "startDate"},  {"F_ENDDATE", ftDateTime, 0, "endDate"},
      {"F_FIRSTDATE", ftDateTime, 0, "firstDate"},  {"F_LASTDATE", ftDateTime, 0, "lastDate"},
      {"F_INTRODUCERID", ftString, 20, "introducerId"}, {"F_INTRODUCERNAME", ftString, 20, "introducerName"},
      {"F_STATE", ftString, 10, "state"},           {"F_INTEGRAL", ftCurrency, 0, nullptr},
      {"F_WORKERNAME", ftString, 20, "workerName"}, {"F_CARDTYPENAME", ftString, 20, "cardTypeName"},
      {"F_BORNDATE", ftDateTime, 0, "bornDate"},    {"F_LUNARYBORNDATE", ftDateTime, 0, "lunaryBornDate"},
      {"F_ID", ftString, 20, nullptr},              {"F_NAME", ftString, 20, nullptr},
      {"F_SEX", ftString, 10, nullptr},             {"F_TELEPHONE", ftString, 30, nullptr},
      {"F_ADDRESS", ftString, 50, nullptr},         {"F_CARID", ftString, 20, "carId"},
      {"F_QQ", ftString, 50, nullptr},              {"F_CANCOSTMONEY", ftCurrency, 0, "canCostMoney"},
      {"F_REBATE", ftCurrency, 0, nullptr},         {"F_DATE", ftDateTime, 0, nullptr},
      {"F_REMARK", ftString, 250, nullptr},         {"F_PASSWORD", ftString, 50, nullptr},
      {"F_GOODSREBATE", ftCurrency, 0, "goodsRebate"}, {"F_GOODSREBATE1", ftCurrency, 0, "goodsRebate1"},
      {"F_WORKERID", ftString, 10, "workerId"},     {"F_CARDTYPEID", ftString, 10, "cardTypeId"},
      {"F_SERVEREBATE", ftCurrency, 0, "serveRebate"}, {"F_SERVEREBATE1", ftCurrency, 0, "serveRebate1"},
      {"F_SERVEREBATE2", ftCurrency, 0, "serveRebate2"}, {"F_SERVEREBATE3", ftCurrency, 0, "serveRebate3"},
      {"F_ISSMSAWOKE", ftSmallint, 0, "isSmsAwoke"}, {"F_ISSMSMonthFee", ftSmallint, 0, "isSmsMonthFee"},
      {"F_TRANSMITGROUP", ftString, 20, "transmitGroup"}, {"F_MASTERPOINT", ftString, 250, "masterPoint"},
      {"F_COSTARPOINT", ftString, 250, "costarPoint"}, {"F_ADJUSTPOINT", ftString, 250, "adjustPoint"},
      {"F_ADVANCEDPOINT", ftString, 250, "advancedPoint"}, {"F_LASTVISITCONNECT", ftDateTime, 0, "lastVisitConnect"},
      {"F_ARREARAGEMONEY", ftCurrency, 0, "arrearageMoney"}, {"F_SUPPLEMENTTOTALMONEY", ftCurrency, 0, "supplementTotalMoney"},
      {"F_SUPPLEMENTTOTALTIME", ftCurrency, 0, "supplementTotalTime"}, {"F_CONSUMETOTALMONEY", ftCurrency, 0, "consumeTitalMoney"},
      {"F_CONSUMETOTALTIME", ftCurrency, 0, "consumeTotalTime"}, {"F_CREDITMONEY", ftCurrency, 0, "creditMoney"},
      {"F_INTERNALCARDID", ftString, 30, "internalCardId"}, {"F_CANDEBTMONEY", ftCurrency, 0, "candebtMoney"},
      {"F_LIMITMONEY", ftCurrency, 0, "limitMoney"}, {"F_LASTSUPPLEMENTDATETIME", ftDateTime, 0, "lastSupplementDatetime"},
      {"F_IsAllowWeiXinCheckConsume", ftSmallint, 0, "isAllowWeixinCheckConsume"},
      {"F_PRESENTMONEY", ftCurrency, 0, "presentMoney"}};
  aView.Close();
  aView.FieldDefs().Clear();
  for (const TDef& d : defs) aView.FieldDefs().Add(QLatin1String(d.name), d.type, d.size);
  aView.CreateDataSet();
  for (const TDef& d : defs)
    if (d.key) aView.FieldByName(QLatin1String(d.name))->ConstraintErrorMessage = QLatin1String(d.key);
}

void MemberBrowse::AddCalcFields(TClientDataSet& aView) {
  aView.AddField(QStringLiteral("F_Money"), ftCurrency, 0, fkCalculated);
  aView.AddField(QStringLiteral("F_NotComeDays"), ftInteger, 0, fkCalculated);
  // Declared for its column; nothing fills it.
  aView.AddField(QStringLiteral("F_ISREGFINGER"), ftString, 10, fkCalculated);
  aView.OnCalcFields = [](TClientDataSet* d) {
    const TField* money = d->FindField(QStringLiteral("F_CANCOSTMONEY"));
    const TField* rebate = d->FindField(QStringLiteral("F_REBATE"));
    if (money && rebate)
      d->FieldByName(QStringLiteral("F_Money"))->SetAsCurrency(money->AsCurrency() * rebate->AsCurrency() / Currency(100));
    BirthdayList::CalcNotComeDays(d);
  };
}
