/*
 * Charges a monthly SMS fee to member balances and can give a charge back. A run walks the member
 * data set and, for each due member, either switches the SMS service off or adds a fee row and
 * lowers the balance. Both change sets then go to the server in one save, and notices follow only
 * if it succeeds. The last fee time ties the parts together: a charge sets it, the due test reads
 * it, and a refund puts it back.
 */
#include "online/sms_month_fee.h"

#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/sms_rule_client.h"

namespace online {

namespace {

const QString FeeJob = QStringLiteral(u"短信月费扣除");

// Holds what a notice needs, copied at charge time because the messages go out after the loop has
// left the member's row.
struct TCharged {
  QString ClientID, MoveTel;
  Currency Fee, Balance;
};

TField* Field(TClientDataSet& aData, const char* aName) { return aData.FieldByName(QString::fromLatin1(aName)); }

// Works on the current row of aClients and leaves the saving of both data sets to the caller.
// NewAutoID must be set, since calling an empty std::function throws.
void ChargeMonthFee(TClientDataSet& aClients, TClientDataSet& aFees, const TMonthFeeTerms& aTerms, TDateTime aNow,
                    std::vector<TCharged>& aCharged) {
  const QString id = Field(aClients, "F_ID")->AsString();
  aFees.Append();
  Field(aFees, "F_AUTOID")->SetAsInteger(aTerms.NewAutoID());
  Field(aFees, "F_DATETIME")->SetAsDateTime(aNow);
  Field(aFees, "F_FEE")->SetAsCurrency(aTerms.Fee);
  Field(aFees, "F_CLIENTID")->SetAsString(id);
  if (!aTerms.ShopID.isEmpty()) Field(aFees, "F_SHOPID")->SetAsString(aTerms.ShopID);
  Field(aFees, "F_USERID")->SetAsString(aTerms.UserID);
  if (!aTerms.Remark.isEmpty()) Field(aFees, "F_REMARK")->SetAsString(aTerms.Remark);
  aFees.Post();

  aClients.Edit();
  TField* balance = Field(aClients, "F_CANCOSTMONEY");
  // Must come before the check value and the notice entry, which both read the reduced balance: 20
  // less a fee of 2 gives 18 in all three places.
  balance->SetAsCurrency(balance->AsCurrency() - aTerms.Fee);
  Field(aClients, "F_LASTMonthFeeDateTime")->SetAsDateTime(aNow);
  // The new balance carries its check value, or the member's next card
  // payment fails the balance check.
  if (aTerms.IsVerification)
    Field(aClients, "F_VerificationWord")->SetAsString(MakeVerificationWord(id, balance->AsString(), VerificationKey()));
  aClients.Post();
  aCharged.push_back({id, Field(aClients, "F_MOVETEL")->AsString(), aTerms.Fee, balance->AsCurrency()});
}

void SendMonthFeeSMS(const std::vector<TCharged>& aCharged) {
  const TAppInfo info;
  const QString pattern = info.MonthFeeMsg();
  if (!info.IsMonthFeeSend() || pattern.isEmpty()) return;
  for (const TCharged& c : aCharged) {
    if (c.MoveTel.trimmed().isEmpty()) continue;
    QString text = pattern;
    text.replace(QStringLiteral(u"[卡号]"), c.ClientID, Qt::CaseInsensitive);
    text.replace(QStringLiteral(u"[金额]"), c.Fee.toString(), Qt::CaseInsensitive);
    text.replace(QStringLiteral(u"[余额]"), c.Balance.toString(), Qt::CaseInsensitive);
    SendSMSByFile(c.MoveTel.trimmed(), text, 1);
  }
}

}  // namespace

// Compares dates only, so the hour of the last charge does not matter. A charge on 29 February
// 2024 counts from the 28th and is due again from 28 March; one on 10 March is due from 10 April.
bool IsMonthFeeDue(bool aHasLastFee, TDateTime aLastFee, TDateTime aToday) {
  if (!aHasLastFee) return true;
  TDateTime from = aLastFee;
  if (from.FormatDateTime(QStringLiteral("mm-dd")) == QStringLiteral("02-29")) from = from.IncHour(-24);
  return aToday.toDateString() >= from.IncMonth(1).toDateString();
}

bool DeductSMSMonthFee(TClientDataSet& aClients, const TMonthFeeTerms& aTerms, TDateTime aNow,
                       const std::function<void(const QString&, const QString&)>& aLog) {
  if (!aClients.Active() || aClients.IsEmpty()) return true;
  TClientDataSet fees;
  fees.FieldDefs().Add(QStringLiteral("F_AUTOID"), ftInteger);
  fees.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  fees.FieldDefs().Add(QStringLiteral("F_FEE"), ftCurrency);
  fees.FieldDefs().Add(QStringLiteral("F_CLIENTID"), ftString, 20);
  fees.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  fees.FieldDefs().Add(QStringLiteral("F_USERID"), ftString, 50);
  fees.FieldDefs().Add(QStringLiteral("F_REMARK"), ftString, 250);
  fees.CreateDataSet();
  std::vector<TCharged> charged;
  for (aClients.First(); !aClients.Eof(); aClients.Next()) {
    if (!aTerms.OnlyClientID.isEmpty() && Field(aClients, "F_ID")->AsString() != aTerms.OnlyClientID) continue;
    TField* last = Field(aClients, "F_LASTMonthFeeDateTime");
    if (!IsMonthFeeDue(!last->IsNull(), last->IsNull() ? TDateTime() : last->AsDateTime(), aNow)) continue;
    // With a limit of 5 and a fee of 2, a balance of 5 is switched out, or charged down to 3 when
    // SwitchOutAtLimit is false; a balance of 6 is charged down to 4. With a limit of 0, a balance
    // of 1 is switched out because it cannot cover the fee.
    const Currency balance = Field(aClients, "F_CANCOSTMONEY")->AsCurrency();
    // A balance that cannot pay the fee would go below zero: out as well.
    if (balance < aTerms.LimitMoney || (aTerms.SwitchOutAtLimit && balance == aTerms.LimitMoney) ||
        balance < aTerms.Fee) {
      aClients.Edit();
      Field(aClients, "F_ISSMSMONTHFEE")->SetAsInteger(0);
      Field(aClients, "F_ISSMSAWOKE")->SetAsInteger(0);
      aClients.Post();
    } else {
      ChargeMonthFee(aClients, fees, aTerms, aNow, charged);
    }
  }
  if (fees.ChangeCount() == 0 && aClients.ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  // A run that only switches members out has no fee rows, so each change set is tested separately
  // and an unchanged one is passed as null.
  TSMSRuleClient().Save(fees.ChangeCount() ? fees.Delta() : Variant::Null(),
                        aClients.ChangeCount() ? aClients.Delta() : Variant::Null(), errors, message);
  if (errors != 0) {
    if (aLog) aLog(QStringLiteral(u"有错误产生，请检查！") + message, QStringLiteral(u"短信月费扣除失败！"));
    return false;
  }
  // Comes after the save so that no member is told of a charge the server refused.
  SendMonthFeeSMS(charged);
  if (!charged.empty() && aLog) aLog(QStringLiteral(u"自动扣除短信月费"), QStringLiteral(u"执行成功！"));
  return true;
}

// Keeps the defaults of SwitchOutAtLimit and OnlyClientID, so the run covers every member read and
// switches out at the limit.
void RunSMSMonthFeeJob(TBackgroundJobContext& aContext) {
  TClientDataSet clients;
  clients.SetData(TClientRuleClient().GetMonthFeeDataByShopID(CurrentShopID));
  TMonthFeeTerms terms;
  terms.Fee = Currency(ShopParameter.SMSMonthFee);
  terms.LimitMoney = Currency(ShopParameter.SMSMonthFeeLimitMoney);
  terms.IsVerification = ShopParameter.IsCompelVerificationClinetCanMoney;
  terms.ShopID = CurrentShopID;
  terms.UserID = LoginUserName;
  terms.Remark = QStringLiteral(u"自动扣除");
  terms.NewAutoID = [] { return TAutoIDRuleClient().GetNewAutoID(103, 1); };
  DeductSMSMonthFee(clients, terms, aContext.Now, aContext.Log);
}

bool DeleteSMSMonthFee(TClientDataSet& aClients, int aAutoID, const QString& aClientID, Currency aFee,
                       bool aIsVerification, QString& oMessage) {
  TClientDataSet latest;
  latest.SetData(TSMSRuleClient().GetMaxMonthFeeDataByClientID(aClientID, aAutoID));
  // A member no longer in the list (switched out meanwhile) gets the fee
  // back as well.
  TClientDataSet single;
  // Points at the caller's list or at single, which is declared outside the if so that it outlives
  // it. When the server returns no such member either, this is null and the fee row is deleted
  // without a member change.
  TClientDataSet* member = &aClients;
  if (!aClients.Active() || !aClients.Locate(QStringLiteral("F_ID"), Variant(aClientID))) {
    single.SetData(TClientRuleClient().GetByID(aClientID));
    member = single.IsEmpty() ? nullptr : &single;
  }
  Variant delta = Variant::Null();
  if (member != nullptr) {
    member->Edit();
    TField* balance = Field(*member, "F_CANCOSTMONEY");
    balance->SetAsCurrency(balance->AsCurrency() + aFee);
    // Stays in place when there is no other fee, which makes the member due at the next check. If
    // the latest other fee was on 5 February, the member is due from 5 March.
    TDateTime last = TDateTime::EncodeDate(1900, 1, 1);
    if (!latest.IsEmpty()) {
      last = Field(latest, "F_DATETIME")->AsDateTime();
      if (last.FormatDateTime(QStringLiteral("mm-dd")) == QStringLiteral("02-29")) last = last.IncHour(-24);
    }
    Field(*member, "F_LASTMonthFeeDateTime")->SetAsDateTime(last);
    if (aIsVerification)
      Field(*member, "F_VerificationWord")
          ->SetAsString(MakeVerificationWord(aClientID, balance->AsString(), VerificationKey()));
    member->Post();
    delta = member->Delta();
  }
  return TSMSRuleClient().DeleteByAutoID(aAutoID, delta, oMessage);
}

}  // namespace online
