#include "cards/icard_logic.h"

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_system.h"
#include "foundation/zarn_des.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "serverlink/cds_dssm.h"

bool TICCardLogic::OnlyIDToMeneySave(QStringList& ioItems) {
  if (ioItems.isEmpty()) return false;
  TClientDataSet client;
  client.SetData(TClientRuleClient().GetByID(ioItems.at(0)));
  if (client.IsEmpty()) return false;
  auto f = [&](const char* aName) {
    const TField* field = client.FindField(QString::fromLatin1(aName));
    return field ? field->AsString() : QString();
  };
  // The card carries the plain password: the stored one is enciphered.
  QString password = f("F_PASSWORD");
  if (!password.isEmpty()) {
    try {
      password = TWexoSystem::ZarnDecry(password, SettingsKey());
    } catch (const EZarnDesError&) {
    }
  }
  ioItems[0] = f("F_ID");
  ioItems << f("F_NAME") << password << f("F_GOODSREBATE") << f("F_SERVEREBATE") << f("F_REBATE")
          << f("F_CANCOSTMONEY") << QString() << QString() << QStringLiteral("0") << f("F_SHOPID")
          << f("F_GOODSREBATE1") << f("F_SERVEREBATE1") << f("F_SERVEREBATE2") << f("F_SERVEREBATE3") << QString()
          << QString() << QStringLiteral("0") << f("F_INTEGRAL");
  return true;
}

bool IsExpenseCardAllCheckedOut(const QString& aCardID) {
  return TReceiveRuleClient().CheckIsAllCheckoutByCardId(aCardID, CurrentShopID);
}

bool CheckOutExpenseCardOrders(const QString& aCardID) {
  TClientDataSet* user = CdsDSSM->cdsUserInfo;
  user->Close();
  if (user->FieldCount() == 0 && user->FieldDefs().Count() == 0)
    for (const char* name : {"F_SHOPID", "F_USERID", "F_HANDBRANDID", "F_ROOMID", "F_DEPARTMENT"})
      user->FieldDefs().Add(QString::fromLatin1(name), ftString, 50);
  ClearCDS(user);
  user->Append();
  user->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  user->FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
  user->FieldByName(QStringLiteral("F_HANDBRANDID"))->SetAsString(aCardID);
  user->FieldByName(QStringLiteral("F_DEPARTMENT"))->SetAsString(QString());
  user->Post();
  int errors = -1;
  QString message;
  TExpenseCardRuleClient().CheckOutByExpenseCard(aCardID, user->Delta(), errors, message);
  return errors == 0;
}
