/*
 * Builds a WeChat template message about a lost connection from texts kept in an ini file and
 * posts it to the push service. The getters and setters go to the file at each call and the object
 * keeps no copy, so a changed text applies from the next message on. Message puts the JSON
 * together, one PushQLSWMsg sends a finished text, and the other two senders rest on it. The
 * senders return an error text, and an empty string means success.
 */
#include "online/qlsw_push.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "online/wechat_push.h"
#include "platform/http_get.h"
#include "platform/ini_file.h"

namespace online {

namespace {

const QString Template = QStringLiteral("QLSWTemplate");
const QString Account = QStringLiteral("QLSWAccount");

// The path is asked for anew on each call, so reading needs no earlier setup.
QString Read(const QString& aSection, const QString& aKey, const QString& aDefault) {
  return TIniFile(TWexoQLSWPush::FileName()).ReadString(aSection, aKey, aDefault);
}
// Writes go to the template section only; the account section is just read in this class.
void Write(const QString& aKey, const QString& aValue) {
  TIniFile(TWexoQLSWPush::FileName()).WriteString(Template, aKey, aValue);
}

}  // namespace

QString TWexoQLSWPush::FileName() { return WexoAppFile(QStringLiteral("QLSWMsg.ini")); }

QString TWexoQLSWPush::Title() const { return Read(Template, QStringLiteral("Title"), QStringLiteral(u"您好,尊敬的栖鹭守望客户")); }
QString TWexoQLSWPush::ShopName() const { return Read(Template, QStringLiteral("ShopName"), QString()); }
QString TWexoQLSWPush::DeviceID() const { return Read(Template, QStringLiteral("DeviceID"), QStringLiteral(u"收银客户端01")); }
QString TWexoQLSWPush::ExceptionDes() const {
  return Read(Template, QStringLiteral("Exception"), QStringLiteral(u"客户端无法正常访问栖鹭守望"));
}
QString TWexoQLSWPush::Remark() const { return Read(Template, QStringLiteral("Remark"), QStringLiteral(u"请及时检查设备和网络状况")); }
// A text that is no number gives 0, not the default "3", which stands in only when the file
// supplies no value.
int TWexoQLSWPush::ConfigId() const { return Read(Account, QStringLiteral("ConfigId"), QStringLiteral("3")).toInt(); }
// The installation's password (System.ini [QLSWAccount]) unless the shop
// set one of its own.
QString TWexoQLSWPush::ConfigPassword() const {
  const QString installed =
      TIniFile(TAppInfo().SystemFile()).ReadString(Account, QStringLiteral("ConfigPassword"), QString());
  return Read(Account, QStringLiteral("ConfigPassword"), installed);
}
QString TWexoQLSWPush::TemplateId() const { return Read(Account, QStringLiteral("TemplateId"), QString()); }
void TWexoQLSWPush::SetTitle(const QString& aValue) { Write(QStringLiteral("Title"), aValue); }
void TWexoQLSWPush::SetShopName(const QString& aValue) { Write(QStringLiteral("ShopName"), aValue); }
void TWexoQLSWPush::SetDeviceID(const QString& aValue) { Write(QStringLiteral("DeviceID"), aValue); }
void TWexoQLSWPush::SetExceptionDes(const QString& aValue) { Write(QStringLiteral("Exception"), aValue); }
void TWexoQLSWPush::SetRemark(const QString& aValue) { Write(QStringLiteral("Remark"), aValue); }

// The result is the complete request body and includes the account's password, so it is more than
// a display text.
QString TWexoQLSWPush::Message(const TQLSWMsg& aMsg, const QString& aCurrentShopName) const {
  // A shop name set in the ini file goes before the caller's; the caller's name is used only while
  // that setting is empty.
  const QString shop = ShopName().isEmpty() ? aCurrentShopName : ShopName();
  QJsonArray items;
  auto item = [&items](const char* aName, const QString& aValue, const char* aColor) {
    items.append(QJsonObject{{QStringLiteral("name"), QString::fromLatin1(aName)},
                             {QStringLiteral("value"), aValue},
                             {QStringLiteral("color"), QString::fromLatin1(aColor)}});
  };
  item("first", Title(), "#0A0A0A");
  item("keyword1", shop, "#000000");
  item("keyword2", DeviceID(), "#000000");
  item("keyword3", ExceptionDes(), "#000000");
  // Both times are passed on as the caller's text, without any parsing or formatting here.
  item("keyword4", aMsg.LastTime, "#000000");
  item("keyword5", aMsg.ExceptTime, "#000000");
  item("remark", Remark(), "#173177");
  const QJsonObject o{{QStringLiteral("toUser"), aMsg.UserOpenId},
                      {QStringLiteral("templateId"), TemplateId()},
                      {QStringLiteral("topColor"), QStringLiteral("#FF0000")},
                      {QStringLiteral("remark"), QStringLiteral(u"栖鹭守望网络异常通知")},
                      {QStringLiteral("type"), QStringLiteral(u"异常通知")},
                      {QStringLiteral("configId"), ConfigId()},
                      {QStringLiteral("configPassword"), ConfigPassword()},
                      {QStringLiteral("templateMessageDataAddDTOList"), items}};
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Takes a body that Message has already built and sends it as it stands. Without an endpoint it
// returns before any request is made.
QString TWexoQLSWPush::PushQLSWMsg(const QString& aText) {
  const QString endpoint = TWexoWeChatPush::Endpoint();
  if (endpoint.isEmpty()) return QStringLiteral(u"未设置模板消息服务地址");
  // The request gets a pointer to these bytes, so they need a variable that lives through the
  // call.
  const QByteArray body = aText.toUtf8();
  const THttpAnswer a = HttpRequest("POST", endpoint, {}, &body, "application/json", 10, 10);
  // No answer at all is told apart from an answer with a bad status: the first returns the
  // transport's error, the second the status line, such as "404 Not Found".
  if (!a.Answered()) return a.Error;
  // Any status from 200 to 299 counts as sent; the content of the reply is not looked at.
  if (a.Status < 200 || a.Status > 299) return QStringLiteral("%1 %2").arg(a.Status).arg(a.StatusText);
  return QString();
}

QString TWexoQLSWPush::PushQLSWMsg(const TQLSWMsg& aMsg, const QString& aCurrentShopName) const {
  return PushQLSWMsg(Message(aMsg, aCurrentShopName));
}

// A failure does not stop the remaining texts. Only the last failure is returned: if the first and
// second of three fail, the caller sees the second's text, even though the third went through. An
// empty list returns an empty string, the same as success.
QString TWexoQLSWPush::PushMultiQLSWMsg(const QStringList& aTexts) {
  QString failure;
  for (const QString& t : aTexts)
    if (const QString f = PushQLSWMsg(t); !f.isEmpty()) failure = f;
  return failure;
}

}  // namespace online
