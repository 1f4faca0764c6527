// TWexoSMS: the SMS gateway's REST client: one templated SMS to one mobile
// number, and an account's message balance. The account and the template
// codes are settings beside the program ("QLSWSMS.ini", "QLSWTemplate.ini");
// the gateway's address is "QLSWSMS.ini" [WexoTolvikSMS] BaseURL (its path
// ends in "sms-rest/"). The system's own SMS leave through SendSMSByFile
// ("sms.txt"), not through this client. Neither the password nor a request
// body is ever logged.
//
// The outage-SMS properties read or write one key of "QLSWSMS.ini"
// [QLSWSMS] per access. Calls are synchronous; one instance must not be
// used by two threads at once.
#pragma once
#include <QString>

#include "online/cloud_http.h"

namespace online {

class TWexoSMS {
 public:
  TWexoSMS();

  // aContent: a JSON object with "template_type", "SMSTYPE" and the
  // template's parameters. True when the gateway took the message; oMessage
  // then holds the low-balance warning or is empty. False with the reason.
  bool SendPhoneMsg(const QString& aPhoneNum, const QString& aContent, QString& oMessage);
  // Shows the account's balance in a box; true when the gateway answered
  // with success.
  bool SendAccountCheck(const QString& aUser, const QString& aPass);
  // A JSON pair of two strings: "key":"value".
  static QString CreatePair(const QString& aKey, const QString& aValue);

  // The account the gateway is called with: "qlsw" and the installation's
  // default password without a settings file; the stored name and the
  // deciphered stored password otherwise.
  static QString AccountName();
  static QString AccountPassword();
  // The gateway's template code of a message type.
  static QString TemplateID(const QString& aSMSType);
  static QString SettingsFile();
  static QString TemplateFile();

  bool IsQlswSend() const;
  void SetIsQlswSend(bool aValue);
  QString QlswMsg() const;
  void SetQlswMsg(const QString& aValue);
  bool QlswMsgSendedToday() const;
  void SetQlswMsgSendedToday(bool aValue);
  QString QlswMsgSendLastTime() const;
  void SetQlswMsgSendLastTime(const QString& aValue);
  int QlswOffLineSendMsg() const;
  void SetQlswOffLineSendMsg(int aValue);
  QString QlswMoveTel() const;
  void SetQlswMoveTel(const QString& aValue);

 private:
  THTTP FHttp;
};

}  // namespace online
