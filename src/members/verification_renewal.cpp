/*
 * Recomputes the check word kept beside a member's balance and stores it when it differs.
 * ClientIDs supplies the card numbers, which can then be passed one at a time to RenewOne.
 */
#include "members/verification_renewal.h"

#include "cards/verification_word.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"

namespace VerificationRenewal {

bool RenewOne(const QString& aClientID, QString& oMessage) {
  TClientDataSet client;
  client.SetData(TClientRuleClient().GetByID(aClientID));
  if (client.IsEmpty()) {
    oMessage = QStringLiteral(u"卡号[") + aClientID + QStringLiteral(u"]未找到,请确认卡号是否正确!");
    return false;
  }
  // The word is made from the stored card number and the stored balance as text, so a change in
  // how the balance is formatted would change every word.
  const QString word = MakeVerificationWord(client.FieldByName(QStringLiteral("F_ID"))->AsString(),
                                            client.FieldByName(QStringLiteral("F_CANCOSTMONEY"))->AsCurrency().toString(),
                                            VerificationKey());
  TField* stored = client.FieldByName(QStringLiteral("F_VerificationWord"));
  // A matching word counts as success and saves a server call.
  if (stored->AsString() == word) return true;
  client.Edit();
  stored->SetAsString(word);
  client.Post();
  int errors = 0;
  QString message;
  TClientRuleClient().Save(client.Delta(), Variant::Null(), Variant::Null(), Variant::Null(), errors, message);
  // Here any nonzero count is a failure, and the server's message is added to the refusal.
  if (errors != 0) {
    oMessage = QStringLiteral(u"卡号[") + aClientID + QStringLiteral(u"]更新失败:") + message;
    return false;
  }
  return true;
}

QStringList ClientIDs(const QString& aShops) {
  TClientDataSet ids;
  ids.SetData(TClientRuleClient().GetClientIDsByShopID(aShops));
  QStringList result;
  for (ids.First(); !ids.Eof(); ids.Next()) result << ids.FieldByName(QStringLiteral("F_ID"))->AsString();
  return result;
}

}  // namespace VerificationRenewal
