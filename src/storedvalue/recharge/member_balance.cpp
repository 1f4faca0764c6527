/*
 * Keeps the member row, its check value, the balance log and the card content in step around a
 * stored-value save. The check value is made from the member's number and balance, so it has to be
 * tested before the balance changes and renewed after the new balance is in the row. Card content
 * is handled as text lines with fixed zero-based positions, which TakeCardIntoMember reads and
 * MemberCardLines writes. The functions hold no state of their own and work on the current row of
 * the dataset passed in.
 */
#include "storedvalue/recharge/member_balance.h"

#include "cards/card_dataset_fields.h"
#include "cards/money_log.h"
#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"

using namespace cardfields;

namespace storedvalue {

// A null pointer or a closed dataset also gives Null, so callers can pass datasets they never
// opened.
Variant DeltaOf(const TClientDataSet* ds) {
  return ds && ds->Active() && ds->ChangeCount() > 0 ? ds->Delta() : Variant::Null();
}

// Both balances come from the caller, not from the row, so it does not matter whether the row
// already holds the new one.
void AppendMoneyLog(TMoneyLog& aLog, const QString& aAction, TClientDataSet* aClient, Currency aOld, Currency aNew,
                    const QString& aKeyID, const QString& aUnSupplementID) {
  aLog.StartAppend();
  aLog.SetDateTime();
  aLog.SetAutoID(GetNewStringIDByShop(130));
  aLog.SetAction(aAction);
  aLog.SetOldMoney(aOld);
  aLog.SetCurMoney(aNew);
  aLog.SetMemberName(Text(aClient, "F_NAME"));
  aLog.SetUserID(LoginUserName);
  aLog.SetShopID(CurrentShopID);
  aLog.SetMemberID(Text(aClient, "F_ID"));
  if (!aKeyID.isEmpty()) aLog.SetKeyID(aKeyID);
  if (!aUnSupplementID.isEmpty()) aLog.SetUnSupplementID(aUnSupplementID);
  aLog.SetRemark();
  aLog.StopAppend();
}

bool MemberWordChecks(TClientDataSet* aClient) {
  return !ShopParameter.IsCompelVerificationClinetCanMoney ||
         CheckVerificationWord(Text(aClient, "F_ID"), Money(aClient, "F_CANCOSTMONEY").toString(),
                               Text(aClient, "F_VerificationWord"), VerificationKey());
}

void RenewMemberWord(TClientDataSet* aClient) {
  // Number and balance must be turned into text exactly as in MemberWordChecks, or the next check
  // fails.
  if (ShopParameter.IsCompelVerificationClinetCanMoney)
    Put(aClient, "F_VerificationWord",
        Variant(MakeVerificationWord(Text(aClient, "F_ID"), Money(aClient, "F_CANCOSTMONEY").toString(),
                                     VerificationKey())));
}

void TakeCardIntoMember(TClientDataSet* aClient, const QStringList& aLines, TClientDataSet* aShops) {
  if (aLines.size() < 19) return;
  if (!Row(aClient)) {
    aClient->Append();
    Put(aClient, "F_ID", Variant(aLines[0]));
    Put(aClient, "F_STATE", Variant(QStringLiteral(u"正常")));
    Put(aClient, "F_ISSMSAWOKE", Variant(1));
    Put(aClient, "F_ISSMSMONTHFEE", Variant(0));
    for (const char* f : {"F_SUPPLEMENTTOTALMONEY", "F_SUPPLEMENTTOTALTIME", "F_CONSUMETOTALMONEY", "F_CONSUMETOTALTIME",
                          "F_CANDEBTMONEY"})
      PutMoney(aClient, f, Currency());
  } else {
    Edit(aClient);
  }
  // An amount that cannot be read counts as zero and still overwrites the member's value.
  const auto money = [&](int i) {
    Currency v;
    return Currency::tryParse(aLines[i].trimmed(), &v) ? v : Currency();
  };
  // F_VerificationWord is not touched here, so after this it still belongs to the balance before
  // the card was taken.
  Put(aClient, "F_NAME", Variant(aLines[1]));
  const std::pair<const char*, int> fields[] = {{"F_GOODSREBATE", 3},   {"F_SERVEREBATE", 4},  {"F_REBATE", 5},
                                                {"F_CANCOSTMONEY", 6},  {"F_GOODSREBATE1", 11}, {"F_SERVEREBATE1", 12},
                                                {"F_SERVEREBATE2", 13}, {"F_SERVEREBATE3", 14}, {"F_INTEGRAL", 18}};
  for (const auto& [field, line] : fields) PutMoney(aClient, field, money(line));
  TDateTime last;
  // Date with time is tried first, then the date alone; if neither fits, F_LASTDATE keeps its
  // value.
  if (TDateTime::TryStrToDateTime(aLines[7].trimmed(), &last) || TDateTime::TryStrToDate(aLines[7].trimmed(), &last))
    Put(aClient, "F_LASTDATE", Variant(last));
  QString shop = aLines[10].trimmed();
  if (shop.isEmpty() && Row(aShops) && !aLines[0].isEmpty() &&
      aShops->Locate(QStringLiteral("F_CARDIDPREFIX"), Variant(aLines[0].left(1))))
    shop = Text(aShops, "F_ID");
  if (shop.isEmpty()) shop = Text(aClient, "F_SHOPID");
  if (shop.isEmpty()) shop = CurrentShopID;
  Put(aClient, "F_SHOPID", shop.isEmpty() ? Variant::Null() : Variant(shop));
}

QStringList MemberCardLines(const TClientDataSet* aClient, const QStringList& aRead) {
  QStringList lines = aRead;
  while (lines.size() < 19) lines << QString();
  const auto money = [&](const char* f) { return Money(aClient, f).toString(); };
  // Positions must match those in TakeCardIntoMember. Lines not set here, such as 7, 10 and 18, go
  // back as they were read.
  lines[0] = Text(aClient, "F_ID");
  lines[1] = Text(aClient, "F_NAME");
  lines[3] = money("F_GOODSREBATE");
  lines[4] = money("F_SERVEREBATE");
  lines[5] = money("F_REBATE");
  lines[6] = money("F_CANCOSTMONEY");
  lines[11] = money("F_GOODSREBATE1");
  lines[12] = money("F_SERVEREBATE1");
  lines[13] = money("F_SERVEREBATE2");
  lines[14] = money("F_SERVEREBATE3");
  return lines;
}

}  // namespace storedvalue
