#include "storedvalue/credit/credit_settlement.h"

#include "cards/card_dataset_fields.h"
#include "foundation/popedom.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/credit_rule_client.h"

using namespace cardfields;

TCreditSettlement::TCreditSettlement(TCreditPrompts aPrompts)
    : cdsVCredit(std::make_unique<TClientDataSet>()), FPrompts(std::move(aPrompts)) {}

TCreditSettlement::~TCreditSettlement() = default;

void TCreditSettlement::Load(const QString& aShowType, const QString& aClientID, const QString& aStart,
                             const QString& aEnd, const QString& aShops, bool aOnlyOpen) {
  FShowType = aShowType == u"2" ? aShowType : QStringLiteral("1");
  FClientID = aClientID.trimmed();
  FStart = aStart.trimmed().isEmpty() ? QStringLiteral("1900-01-01 00:00:00") : aStart.trimmed();
  FEnd = aEnd.trimmed().isEmpty() ? QStringLiteral("3000-01-01 00:00:00") : aEnd.trimmed();
  if (FStart > FEnd) std::swap(FStart, FEnd);
  FShops = aShops;
  FOnlyOpen = aOnlyOpen;
  TCreditRuleClient rule;
  const int keep = cdsVCredit->Active() ? cdsVCredit->RecNo() : 0;
  if (FShowType == u"2")
    cdsVCredit->SetData(rule.GetVByClientID(FClientID, FOnlyOpen));
  else
    // A member's open credits are those of every shop.
    cdsVCredit->SetData(rule.GetVByDate(FStart, FEnd, FOnlyOpen && !FClientID.isEmpty() ? QString() : FShops, FClientID,
                                        FOnlyOpen));
  if (keep > 0 && keep <= cdsVCredit->RecordCount()) cdsVCredit->SetRecNo(keep);
}

bool TCreditSettlement::Settle(const QString& aPayType) {
  if (!Row(cdsVCredit.get()) || aPayType.isEmpty()) return false;
  if (!Text(cdsVCredit.get(), "F_CLEARCREDITDATE").isEmpty()) {
    FPrompts.Tell(QStringLiteral(u"当前记录已经还款！"));
    return false;
  }
  const Currency money = Money(cdsVCredit.get(), "F_CREDITMONEY");
  if (!FPrompts.Ask(QStringLiteral(u"确定用【 %1 】还帐吗？").arg(aPayType + u':' + money.toString()))) return false;
  const bool done = TCreditRuleClient().UpdateClearCreditDate(Text(cdsVCredit.get(), "F_ID"), aPayType,
                                                              Text(cdsVCredit.get(), "F_CLIENTID"), money);
  if (done) Load(FShowType, FClientID, FStart, FEnd, FShops, FOnlyOpen);
  return done;
}

bool TCreditSettlement::CancelSettlement() {
  if (!HasPopedom(225)) {
    FPrompts.Tell(QStringLiteral(u"对不起，您没有该权限！"));
    return false;
  }
  if (SystemParameter.IsMoneySaveCard == 1) {
    FPrompts.Tell(QStringLiteral(u"IC卡以卡为准的还帐不允许取消!"));
    return false;
  }
  if (!Row(cdsVCredit.get())) return false;
  if (Text(cdsVCredit.get(), "F_CLEARCREDITDATE").isEmpty()) {
    FPrompts.Tell(QStringLiteral(u"记录还没有还帐!"));
    return false;
  }
  if (!FPrompts.Ask(QStringLiteral(u"确定取消用户为【 %1 】的还帐吗？").arg(Text(cdsVCredit.get(), "F_CLIENTNAME"))))
    return false;
  const bool done = TCreditRuleClient().UpdateCancelClearCreditData(
      Text(cdsVCredit.get(), "F_ID"), Text(cdsVCredit.get(), "F_CLIENTID"), Money(cdsVCredit.get(), "F_CREDITMONEY"),
      Text(cdsVCredit.get(), "F_TYPE") == u"储值卡");
  if (!done) {
    FPrompts.Tell(QStringLiteral(u"取消还帐失败!"));
    return false;
  }
  Load(FShowType, FClientID, FStart, FEnd, FShops, FOnlyOpen);
  return true;
}

bool TCreditSettlement::CanReprint() {
  if (!Row(cdsVCredit.get())) return false;
  if (Text(cdsVCredit.get(), "F_CLEARCREDITDATE").isEmpty()) {
    FPrompts.Tell(QStringLiteral(u"未还账记录不能补打发票!"));
    return false;
  }
  return true;
}
