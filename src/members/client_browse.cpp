#include "members/client_browse.h"

#include <cmath>
#include <exception>

#include "foundation/popedom.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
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
  if (TField* field = aView.FindField(QStringLiteral("F_PASSWORD")))
    field->OnGetText = [](TField* s, QString& text, bool) {
      text = s->AsString().isEmpty() ? QStringLiteral(u"未设置") : QStringLiteral(u"已设置");
    };
}
