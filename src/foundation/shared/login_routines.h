// The steps that the operator login and the screen lock share: the clock
// question before a login, the shop check of an accepted account, and the
// record of a login (local time of the last login, login log row).
#pragma once
#include <QString>

class QLineEdit;
class QWidget;

// The clock check before a login: when "System.ini" [LOGINTIME]
// LastLoginDateTime lies after now, asks whether to go on. False: stop.
bool ConfirmLoginClock(QWidget* aOwner);

// How far a login got.
enum class TLoginStep { ClockRefused, EntryMissing, Refused, Accepted };

// A password login up to the server's answer: the clock check, the trimmed
// entries (an empty one is named in a box and gets the focus), then
// TUserRule.Login with UserPopedom and UserShopID cleared first and filled
// from the answer. oUser is the trimmed name, oMessage the server's refusal.
TLoginStep PasswordLogin(QWidget* aOwner, QLineEdit* aName, QLineEdit* aPassword, QString& oUser,
                         QString& oMessage);
// The same for the identity id of a matched fingerprint
// (TUserRule.LoginWithFingerPrint with the trimmed id, answered in oUser).
TLoginStep FingerPrintLogin(QWidget* aOwner, const QString& aIdentityID, QString& oUser, QString& oMessage);
// "登录失败!" + CR + the server's message.
QString LoginRefusedText(const QString& aMessage);

// The refusal of an account of another shop (UserShopID not empty and not
// CurrentShopID); empty when the account may log in here. A fingerprint
// login names the account's identity id (aIdentityID not empty).
QString LoginShopRefusal(const QString& aIdentityID = QString());

// LoginUserName := aUser, and now as the last login time.
void RecordLogin(const QString& aUser);

// "计算机名称:" + computer name + " \IP地址:" + local IP.
QString LoginLogRemark();
// Saves one login log row of LoginUserName with aOperation through
// TLoginLogRule.Save. Its result is not checked and a failure is only
// logged: the log never stops a login.
void SaveLoginLog(const QString& aOperation);
