#include "cards/icard_logic.h"

#include "cards/card_content.h"
#include "cards/icard_reader.h"
#include "foundation/system_parameter.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/zarn_des.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"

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
          << f("F_GOODSREBATE1") << f("F_SERVEREBATE1") << f("F_SERVEREBATE2") << f("F_SERVEREBATE3")
          << QString() << QString() << QStringLiteral("0") << f("F_INTEGRAL");
  return true;
}

bool IsExpenseCardAllCheckedOut(const QString& aCardID) {
  return TReceiveRuleClient().CheckIsAllCheckoutByCardId(aCardID, CurrentShopID);
}

bool CheckOutExpenseCardOrders(const QString& aCardID) {
  TClientDataSet userInfo(QStringLiteral("cdsUserInfo"));
  TClientDataSet* user = &userInfo;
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

bool ConfirmNumberCardBalance(const QStringList& aLines) {
  return AppMessageBox(QStringLiteral(u"此卡号[") + aLines.value(0) + QStringLiteral(u"]在电脑中保存的余额为[") +
                           aLines.value(6) + QStringLiteral(u"]元,请在原系统核对卡上保存的余额是否相符?\r") +
                           QStringLiteral(u"相符请按[是]继续,不相符则按[否]换卡后再操作"),
                       AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) == ID::YES;
}

QString CardContentKey(const QString& aStored) {
  if (aStored.isEmpty()) return QString();
  try {
    return TWexoSystem::ZarnDecry(aStored, SettingsKey());
  } catch (const EZarnDesError&) {
    return QString();
  }
}

bool ReadMemberCardContent(TICardReader& aReader, QStringList& oLines, bool& oToWrite, QString& oMessage,
                           bool* oFromNumber) {
  if (oFromNumber) *oFromNumber = false;
  oLines.clear();
  oToWrite = false;
  oMessage.clear();
  const TSystemParameter p = SystemParameterCopy();
  QString content;
  if (!aReader.ReadEncryptAsciiData(content, CardContentKey(p.CardPassword))) {
    oMessage = QStringLiteral(u"读储值卡错误,请检查!");
    return false;
  }
  oLines = TICardContent::Split(content);
  if (!TICardContent::IsReadable(oLines) &&
      aReader.ReadEncryptAsciiData(content, CardContentKey(p.OldCardPassword))) {
    oLines = TICardContent::Split(content);
    oToWrite = TICardContent::IsReadable(oLines);
  }
  if (!TICardContent::IsReadable(oLines) && p.IsSaveDataToICCard == 2) {
    QString number;
    if (!aReader.ReadAsciiData(number)) {
      oMessage = QStringLiteral(u"读储值卡错误,请检查!");
      return false;
    }
    oLines = QStringList{number};
    if (!TICCardLogic::OnlyIDToMeneySave(oLines)) {
      oMessage = QStringLiteral(u"会员不存在,请检查!");
      return false;
    }
    oToWrite = true;
    if (oFromNumber) *oFromNumber = true;
  }
  if (!TICardContent::IsReadable(oLines)) {
    oMessage = QStringLiteral(u"读储值卡错误,请检查!");
    return false;
  }
  if (TICardContent::Complete(oLines)) oToWrite = true;
  return true;
}
