/*
 * Sends JSON requests to an SMS gateway and judges its replies, taking the account, the template
 * codes and the outage settings from ini files. A send splits the caller's content into routing
 * values and template parameters, adds the account and the looked-up template code, posts the body
 * and reads success and msg from the reply. The small helpers accept a reply value as text or as a
 * native JSON type. Settings are read from the files at each access; only the gateway address is
 * fixed when the object is built.
 */
#include "online/wexo_sms.h"

#include <QFileInfo>
#include <exception>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/wexo_system.h"
#include "foundation/json_value.h"
#include "platform/date_time.h"
#include "platform/ini_file.h"

namespace online {

namespace {

const QString AccountSection = QStringLiteral("WexoTolvikSMS");
const QString OutageSection = QStringLiteral("QLSWSMS");

// A "true" success, as text or as a JSON boolean.
bool IsTrue(const TJsonValue* aValue) {
  if (aValue == nullptr) return false;
  if (aValue->IsBool()) return aValue->AsBool();
  return aValue->IsString() && aValue->AsString() == QStringLiteral("true");
}

// Not the opposite of IsTrue: for a missing value, a number or another text such as "TRUE" both
// answer false, so a reply can be neither accepted nor refused.
bool IsFalse(const TJsonValue* aValue) {
  if (aValue == nullptr) return false;
  if (aValue->IsBool()) return !aValue->AsBool();
  return aValue->IsString() && aValue->AsString() == QStringLiteral("false");
}

// Makes one text of what may come as a string or as a number: 96 and "96" read the same. A missing
// or null value gives an empty text, any other kind its JSON.
QString Text(const TJsonValue* aValue) {
  if (aValue == nullptr || aValue->IsNull()) return QString();
  if (aValue->IsString() || aValue->IsNumber()) return aValue->AsString();
  return QString::fromUtf8(aValue->ToJson());
}

TIniFile Settings() { return TIniFile(TWexoSMS::SettingsFile()); }

}  // namespace

// The address is read once, here; a BaseURL changed later reaches only instances built afterwards.
TWexoSMS::TWexoSMS() : FHttp(TIniFile(SettingsFile()).ReadString(AccountSection, QStringLiteral("BaseURL"), QString())) {}

QString TWexoSMS::SettingsFile() { return WexoAppFile(QStringLiteral("QLSWSMS.ini")); }
QString TWexoSMS::TemplateFile() { return WexoAppFile(QStringLiteral("QLSWTemplate.ini")); }

// ToJson does the quoting and escaping, then the outer braces are cut off: the 9 bytes {"a":"b"}
// become the 7 bytes "a":"b". Pairs joined by commas need braces around them again to form an
// object.
QString TWexoSMS::CreatePair(const QString& aKey, const QString& aValue) {
  TJsonValue pair = TJsonValue::MakeObject();
  pair.Add(aKey, aValue);
  const QByteArray json = pair.ToJson();  // {"key":"value"}
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// The fallback name also applies when the file exists without a UserName key, whereas
// AccountPassword uses its default only when the file itself is missing.
QString TWexoSMS::AccountName() {
  if (!QFileInfo::exists(SettingsFile())) return QStringLiteral("qlsw");
  return Settings().ReadString(AccountSection, QStringLiteral("UserName"), QStringLiteral("qlsw"));
}

QString TWexoSMS::AccountPassword() {
  // Without a settings file the installation's default password goes as it
  // stands; it is a setting (System.ini [WexoTolvikSMS] DefaultPassword),
  // never built in.
  if (!QFileInfo::exists(SettingsFile()))
    return TIniFile(TAppInfo().SystemFile()).ReadString(AccountSection, QStringLiteral("DefaultPassword"), QString());
  // The stored value is enciphered. A missing or empty one is not deciphered but gives an empty
  // password; DefaultPassword is not consulted then.
  const QString stored = Settings().ReadString(AccountSection, QStringLiteral("Password"), QString());
  return stored.isEmpty() ? QString() : TWexoSystem::ZarnDecry(stored, SettingsKey());
}

// The fixed code answers for a message type that has no section of its own; a section without a
// TemplateID key gives an empty code instead.
QString TWexoSMS::TemplateID(const QString& aSMSType) {
  const TIniFile ini(TemplateFile());
  if (!ini.SectionExists(aSMSType)) return QStringLiteral("QUV_8742086");
  return ini.ReadString(aSMSType, QStringLiteral("TemplateID"), QString());
}

// A std::exception raised on the way, by the request for instance, does not reach the caller: it
// becomes false with its text in oMessage.
bool TWexoSMS::SendPhoneMsg(const QString& aPhoneNum, const QString& aContent, QString& oMessage) {
  oMessage.clear();
  try {
    QString content = aContent;
    // A raw line break inside a JSON string is not valid JSON, so each CR LF pair becomes a space
    // before parsing. Breaks written as escapes are left alone.
    content.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const std::optional<TJsonValue> parsed = TJsonValue::Parse(content.toUtf8());
    if (!parsed || !parsed->IsObject()) {
      oMessage = QStringLiteral(u"短信内容不是JSON对象");
      return false;
    }
    // template_type and SMSTYPE steer the request and are kept out of the template's parameters:
    // the first goes to the gateway as it is, the second only selects the template code.
    TJsonValue params = TJsonValue::MakeObject();
    QString type, smsType;
    for (int i = 0; i < parsed->Count(); ++i) {
      const QString& name = parsed->NameAt(i);
      if (name == QStringLiteral("template_type"))
        type = Text(&parsed->At(i));
      else if (name == QStringLiteral("SMSTYPE"))
        smsType = Text(&parsed->At(i));
      else
        params.Add(name, parsed->At(i));
    }
    TJsonValue body = TJsonValue::MakeObject();
    body.Add(QStringLiteral("type"), type);
    body.Add(QStringLiteral("account_name"), AccountName());
    body.Add(QStringLiteral("account_password"), AccountPassword());
    body.Add(QStringLiteral("telphone"), aPhoneNum);
    body.Add(QStringLiteral("sms_template_code"), TemplateID(smsType));
    // The parameters travel as JSON text inside a string member, so they are encoded twice; adding
    // params as an object would change the form of the request.
    body.Add(QStringLiteral("sms_param"), QString::fromUtf8(params.ToJson()));

    THTTPResult result;
    FHttp.PostSync(QStringLiteral("sms/"), &body, result);
    const std::optional<TJsonValue> reply = TJsonValue::Parse(result.Response.toUtf8());
    if (!reply || !reply->IsObject()) {
      oMessage = QStringLiteral(u"解析返回的JSON失败\r") + result.Response;
      return false;
    }
    const TJsonValue* success = reply->Find(QStringLiteral("success"));
    const TJsonValue* msg = reply->Find(QStringLiteral("msg"));
    // A true success alone is not enough: a reply that also carries a msg does not count as taken.
    if (IsTrue(success) && (msg == nullptr || msg->IsNull())) {
      bool isNumber = false;
      // The balance is optional: without an amount the text is empty, toInt fails and no warning
      // is made. An amount of 96 still warns, 97 does not.
      const int amount = Text(reply->Find(QStringLiteral("amount"))).toInt(&isNumber);
      if (isNumber && amount <= 96) oMessage = QStringLiteral(u"您的短信余额仅剩下%1条了").arg(amount);
      return true;
    }
    if (IsFalse(success)) oMessage = Text(msg);
    return false;
  } catch (const std::exception& e) {
    oMessage = QString::fromUtf8(e.what());
    return false;
  }
}

// The box is shown after a failed request too. The outcome starts as the text for an unreadable
// reply and is replaced only by a clear success or refusal, so a request that raised, a reply that
// is no object and an unknown success value all show that text, with the figures left empty.
bool TWexoSMS::SendAccountCheck(const QString& aUser, const QString& aPass) {
  QString amount, lastDate, sendAmount, totalAmount;
  QString outcome = QStringLiteral(u"解析JSON失败");
  bool ok = false;
  try {
    TJsonValue body = TJsonValue::MakeObject();
    body.Add(QStringLiteral("username"), aUser.trimmed());
    body.Add(QStringLiteral("password"), aPass.trimmed());
    THTTPResult result;
    FHttp.PostSync(QStringLiteral("api/account/sms/"), &body, result);
    const std::optional<TJsonValue> reply = TJsonValue::Parse(result.Response.toUtf8());
    if (reply && reply->IsObject()) {
      const TJsonValue* success = reply->Find(QStringLiteral("success"));
      if (IsTrue(success)) {
        ok = true;
        outcome = QStringLiteral(u"成功");
        amount = Text(reply->Find(QStringLiteral("amount")));
        sendAmount = Text(reply->Find(QStringLiteral("sendAmount")));
        totalAmount = Text(reply->Find(QStringLiteral("totalAmount")));
        const TJsonValue* last = reply->Find(QStringLiteral("lastSendDate"));
        if (last == nullptr || last->IsNull()) {
          lastDate = QStringLiteral("null");
        } else {
          const QString ms = Text(last);
          // The date comes in milliseconds counted from 1970; cutting the last three digits leaves
          // seconds, so 86400000 becomes 86400, one day after the start.
          lastDate = TDateTime::EncodeDate(1970, 1, 1).IncSecond(ms.left(ms.size() - 3).toLongLong()).toString();
        }
      } else if (IsFalse(success)) {
        outcome = Text(reply->Find(QStringLiteral("msg")));
      }
    }
  } catch (const std::exception&) {
    // a failed request reads as an unreadable answer
  }
  const QString text = QStringLiteral(u"剩余短信条数: ") + amount + QStringLiteral(u" 条\r") +
                       QStringLiteral(u"最后一次发送时间: ") + lastDate + QStringLiteral("\r") +
                       QStringLiteral(u"已发短信条数: ") + sendAmount + QStringLiteral(u" 条\r") +
                       QStringLiteral(u"总充值短信数: ") + totalAmount + QStringLiteral(u" 条\r") +
                       QStringLiteral(u"查询结果: ") + outcome;
  AppMessageBox(text, AppCaption, MB::ICONINFORMATION);
  return ok;
}

// Only a stored 1 reads as true; a missing key reads as false.
bool TWexoSMS::IsQlswSend() const { return Settings().ReadInteger(OutageSection, QStringLiteral("IsQlswSend"), 0) == 1; }
void TWexoSMS::SetIsQlswSend(bool aValue) {
  Settings().WriteInteger(OutageSection, QStringLiteral("IsQlswSend"), aValue ? 1 : 0);
}
QString TWexoSMS::QlswMsg() const { return Settings().ReadString(OutageSection, QStringLiteral("QlswMsg"), QString()); }
void TWexoSMS::SetQlswMsg(const QString& aValue) {
  Settings().WriteString(OutageSection, QStringLiteral("QlswMsg"), aValue);
}
bool TWexoSMS::QlswMsgSendedToday() const {
  return Settings().ReadInteger(OutageSection, QStringLiteral("QlswMsgSendedToday"), 0) == 1;
}
void TWexoSMS::SetQlswMsgSendedToday(bool aValue) {
  Settings().WriteInteger(OutageSection, QStringLiteral("QlswMsgSendedToday"), aValue ? 1 : 0);
}
// Without a stored time the present moment is answered and nothing is written, so repeated calls
// give different values until SetQlswMsgSendLastTime is used.
QString TWexoSMS::QlswMsgSendLastTime() const {
  return Settings().ReadString(OutageSection, QStringLiteral("QlswMsgSendLastTime"), TDateTime::Now().toString());
}
void TWexoSMS::SetQlswMsgSendLastTime(const QString& aValue) {
  Settings().WriteString(OutageSection, QStringLiteral("QlswMsgSendLastTime"), aValue);
}
// Answers 20 until a value has been stored.
int TWexoSMS::QlswOffLineSendMsg() const {
  return Settings().ReadInteger(OutageSection, QStringLiteral("QlswOffLineSendMsg"), 20);
}
void TWexoSMS::SetQlswOffLineSendMsg(int aValue) {
  Settings().WriteInteger(OutageSection, QStringLiteral("QlswOffLineSendMsg"), aValue);
}
QString TWexoSMS::QlswMoveTel() const {
  return Settings().ReadString(OutageSection, QStringLiteral("QlswMoveTel"), QString());
}
void TWexoSMS::SetQlswMoveTel(const QString& aValue) {
  Settings().WriteString(OutageSection, QStringLiteral("QlswMoveTel"), aValue);
}

}  // namespace online
