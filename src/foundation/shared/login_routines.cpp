#include "foundation/shared/login_routines.h"

#include <QLineEdit>
#include <exception>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_logger.h"
#include "platform/date_time.h"
#include "platform/variant.h"
#include "proxies/members/login_log_rule_client.h"
#include "proxies/members/user_rule_client.h"
#include "serverlink/proxy_base.h"
#include "serverlink/wexo_service.h"

namespace {
const QChar Cr(13);
}  // namespace

bool ConfirmLoginClock(QWidget* aOwner) {
  const QString last = TAppInfo().LastLoginDateTime();
  TDateTime lastTime;
  // A text that is no time cannot be compared; it does not hold the login up.
  if (last.isEmpty() || !TDateTime::TryStrToDateTime(last, &lastTime)) return true;
  const TDateTime now = RoutineNow();
  if (!(now < lastTime)) return true;
  const QString text = QStringLiteral(u"上次登录时间:") + last + Cr + QStringLiteral(u"本次登录时间:") +
                       now.toString() + Cr + QStringLiteral(u"时间出现异常！建议检测系统时间。") + Cr +
                       QStringLiteral(u"是否继续登陆？");
  return TMessageBoxHost::Current().MessageBox(aOwner, text, AppCaption,
                                               MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) == ID::YES;
}

TLoginStep PasswordLogin(QWidget* aOwner, QLineEdit* aName, QLineEdit* aPassword, QString& oUser,
                         QString& oMessage) {
  if (!ConfirmLoginClock(aOwner)) return TLoginStep::ClockRefused;
  oUser = aName->text().trimmed();
  const QString password = aPassword->text().trimmed();
  if (oUser.isEmpty()) {
    AppMessageBox(QStringLiteral(u"请输入用户名！"), AppCaption, MB::ICONINFORMATION);
    aName->setFocus();
    return TLoginStep::EntryMissing;
  }
  if (password.isEmpty()) {
    AppMessageBox(QStringLiteral(u"请输入密码！"), AppCaption, MB::ICONINFORMATION);
    aPassword->setFocus();
    return TLoginStep::EntryMissing;
  }
  UserPopedom.clear();
  UserShopID.clear();
  TUserRuleClient client;
  return client.Login(oUser, password, oMessage, UserPopedom, UserShopID) ? TLoginStep::Accepted
                                                                          : TLoginStep::Refused;
}

TLoginStep FingerPrintLogin(QWidget* aOwner, const QString& aIdentityID, QString& oUser, QString& oMessage) {
  if (!ConfirmLoginClock(aOwner)) return TLoginStep::ClockRefused;
  oUser = aIdentityID.trimmed();
  UserPopedom.clear();
  UserShopID.clear();
  TUserRuleClient client;
  return client.LoginWithFingerPrint(oUser, oMessage, UserPopedom, UserShopID) ? TLoginStep::Accepted
                                                                               : TLoginStep::Refused;
}

QString LoginRefusedText(const QString& aMessage) { return QStringLiteral(u"登录失败!") + Cr + aMessage; }

QString LoginShopRefusal(const QString& aIdentityID) {
  if (UserShopID.isEmpty() || UserShopID == CurrentShopID) return QString();
  const QString owner = aIdentityID.isEmpty() ? QStringLiteral(u"您的账号属于[")
                                              : QStringLiteral(u"您的账号[%1]属于[").arg(aIdentityID);
  return owner + UserShopID + QStringLiteral(u"店]") + Cr + QStringLiteral(u"不能在[") + CurrentShopID +
         QStringLiteral(u"店]登录！");
}

void RecordLogin(const QString& aUser) {
  LoginUserName = aUser;
  TAppInfo().SetLastLoginDateTime(RoutineNow().toString());
}

QString LoginLogRemark() {
  return QStringLiteral(u"计算机名称:") + GetComputerNameStr() + QStringLiteral(u" \\IP地址:") +
         TWexoService::GetLocalIP();
}

void SaveLoginLog(const QString& aOperation) {
  try {
    Variant delta;
    MakeUserLogDelta(QString(), LoginUserName, aOperation, LoginLogRemark(), delta);
    if (delta.isNull()) return;
    int count = 0;
    QString message;
    TLoginLogRuleClient client;
    client.Save(delta, count, message);
  } catch (const std::exception& e) {
    TWexoLogger::LogException(e);
  }
}
