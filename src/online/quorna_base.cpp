#include "online/quorna_base.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "online/cloud_http.h"
#include "foundation/json_value.h"

namespace {

QString& QuornaToken() {
  static QString token;
  return token;
}

QString PairText(const TJsonValue& object, const char* name) {
  const TJsonValue* v = object.Find(QString::fromLatin1(name));
  if (!v || v->IsNull()) return QString();
  return v->Text();
}

[[noreturn]] void RaiseErrorObject(const TJsonValue& object) {
  throw EQuornaException(QStringLiteral(u"请求路径: %1\r\n错误: %2 \r\n异常: %3 \r\n信息: %4 ")
                             .arg(PairText(object, "path"), PairText(object, "error"),
                                  PairText(object, "exception"), PairText(object, "message")));
}

}  // namespace

void SetQuornaToken(const QString& token) { QuornaToken() = token; }

QString GetQuornaToken() {
  if (QuornaToken().isEmpty()) throw EQuornaException(QStringLiteral(u"Quorna服务未登录"));
  return QuornaToken();
}

void ResetQuornaToken() { QuornaToken().clear(); }

TQuornaBase::TQuornaBase() : Quorna_URI(GetQuornaBaseUri()), Quorna_Auth(GetQuornaAuthUri()) {}

QString TQuornaBase::GetQuornaBaseUri() { return ShopParameterCopy().OnlineMemberServiceURI; }
QString TQuornaBase::GetQuornaAuthUri() { return ShopParameterCopy().OnlineAuthServiceURI; }

QStringList TQuornaBase::GetShopID(const QObject* aComPonent) {
  QString list = TAppInfo::GetShopID(aComPonent);
  list.remove(u'\'');
  return list.split(u',', Qt::SkipEmptyParts);
}

void TQuornaBase::HandleQuornaMessage(const TJsonValue* json) {
  if (!json) return;
  const TJsonValue* stamp = json->Find(QStringLiteral("timeStamp"));
  const TJsonValue* messages = json->Find(QStringLiteral("messages"));
  QString joined;
  if (messages && messages->IsArray())
    for (int i = 0; i < messages->Count(); ++i) joined += messages->At(i).Text() + QStringLiteral("\r\n");
  if (joined.isEmpty()) return;
  const QString when = stamp && !stamp->IsNull() ? stamp->Text() : QString();
  AppMessageBox(QStringLiteral(u"时间:") + when + QStringLiteral("\r\n") + QStringLiteral(u"信息:") +
                    QStringLiteral("\r\n") + joined,
                AppCaption, MB::ICONINFORMATION);
}

void TQuornaBase::HandleError(const QString& content) {
  const auto json = TJsonValue::Parse(content.toUtf8());
  if (json && json->IsObject()) RaiseErrorObject(*json);
  throw EQuornaException(QStringLiteral(u"非法的返回内容"));
}

void TQuornaBase::HandleError(const THTTPResult& httpResult) {
  const auto json = httpResult.GetJsonObject();
  if (json) RaiseErrorObject(*json);
  throw EQuornaException(QStringLiteral(u"非法的返回体\r\n请求异常: %1\r\n状态码: %2 \r\n状态信息: %3 ")
                             .arg(httpResult.Response, QString::number(httpResult.StatusCode),
                                  httpResult.StatusText));
}
