#include "members/client_browse.h"

#include <cmath>
#include <exception>

#include "foundation/popedom.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"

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

void MemberBrowse::LoadMembersTask(TTaskContext& aTask, const TRequest& r) {
  aTask.Comm(MsgStart, QStringLiteral("START"));
  try {
    TClientRuleClient rule;
    aTask.Comm(MsgTimed, PacketOf(rule.GetVMemberByTimeAll()));
    const QString method = ListMethod(r);
    Variant list = Variant::Null();
    if (method == u"GetVByIDNamePhoneMoveTel")
      list = rule.GetVByIDNamePhoneMoveTel(r.SearchValue, r.CurrentShop);
    else if (method == u"GetVByIDNamePhoneMoveTelOtherShop")
      list = rule.GetVByIDNamePhoneMoveTelOtherShop(r.SearchValue, r.CurrentShop, HasPopedomIn(r.Rights, 111));
    else if (method == u"GetVByShopID")
      list = rule.GetVByShopID(r.Shops);
    else if (method == u"GetVPageByShopID")
      list = rule.GetVPageByShopID(r.TopCount, r.NextPageCount, r.Shops, r.IsOnlyNormal);
    aTask.Comm(MsgMembers, PacketOf(list));
    aTask.Comm(MsgTotals, HasPopedomIn(r.Rights, 108) ? PacketOf(rule.GetVTotalDataByShopID(r.Shops)) : QVariant());
  } catch (const std::exception& e) {
    aTask.Comm(MsgFailed, QStringLiteral("TClientBrowseForm.TClientRule.LoadMembers - ") + QString::fromUtf8(e.what()));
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
