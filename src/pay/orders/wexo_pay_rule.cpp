#include "pay/orders/wexo_pay_rule.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <exception>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "pay/orders/pay_amount.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "online/cloud_http.h"
#include "foundation/json_value.h"
#include "reportengine/qr_code_image.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/ini_file.h"

namespace {

const QString Section = QStringLiteral("WexoPay");
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

TIniFile Settings() { return TIniFile(WexoAppPath() + QStringLiteral("System.ini")); }

QString ReadSetting(const QString& key) { return Settings().ReadString(Section, key, QString()); }
void WriteSetting(const QString& key, const QString& value) { Settings().WriteString(Section, key, value); }

QString WireCode(TPayWay w) { return QString::number(int(w) + 1); }
QString WireCode(TSubPayWay w) { return QString::number(int(w) + 1); }

void Add(TPayMembers& m, const char* name, const QString& value) {
  if (!value.isEmpty()) m.emplace_back(QString::fromLatin1(name), value);
}

// The extended field: the two store ids as JSON text, none when both are empty.
QString Extended(const QString& store, const QString& aliStore) {
  if (store.isEmpty() && aliStore.isEmpty()) return QString();
  TJsonValue o = TJsonValue::MakeObject();
  o.Add(QStringLiteral("store_id"), store);
  o.Add(QStringLiteral("alipay_store_id"), aliStore);
  return QString::fromUtf8(o.ToJson());
}

QString Member(const TJsonValue* object, const char* name) {
  if (!object || !object->IsObject()) return QString();
  const TJsonValue* v = object->Find(QString::fromLatin1(name));
  return v && !v->IsNull() ? v->Text() : QString();
}

// A request as the log shows it: its members as JSON, without the signature.
QString LogText(const TPayMembers& m) {
  TJsonValue o = TJsonValue::MakeObject();
  for (const auto& [name, value] : m) o.Add(name, value);
  return QString::fromUtf8(o.ToJson());
}

// The order fields a scan pay and a precreate answer alike.
template <class TOrderInfo>
void ReadOrderFields(const TJsonValue* data, TOrderInfo& info) {
  info.wexoOrderSn = Member(data, "sn");
  info.orderStatus = Member(data, "order_status");
  info.clientOrderSn = Member(data, "client_order_sn");
  info.orderTotalFree = Member(data, "total_free");
}

bool HasMember(const TJsonValue* object, const char* name) {
  return object && object->IsObject() && object->Find(QString::fromLatin1(name));
}

}  // namespace

void WexoPayLog(const QString& aText) {
  static const QRegularExpression key(QStringLiteral("(\"terminal_key\"\\s*:\\s*\")[^\"]*(\")"));
  QString text = aText;
  text.replace(key, QStringLiteral("\\1***\\2"));
  const QString folder = WexoAppFile(QStringLiteral("LocalData"));
  QDir().mkpath(folder);
  const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).replace(u'/', u'_');
  QFile f(folder + QStringLiteral("/WexoPay_") + day + QStringLiteral(".Log"));
  if (!f.open(QIODevice::Append | QIODevice::Text)) return;
  f.write((QDateTime::currentDateTime().toString(DateTimeFormat) + u':' + text + u'\n').toUtf8());
}

struct TWexoPayRule::TReply {
  bool Ok = false;
  QString Error;
  std::optional<TJsonValue> Root;
  const TJsonValue* Body = nullptr;  // body, when an object
  QString BodyCode;                  // body.result_code
  const TJsonValue* Data() const { return Body ? Body->Find(QStringLiteral("data")) : nullptr; }
  QString BodyError() const { return Member(Body, "error_code_des"); }
};

namespace {

// The shared end of a reply: success when body.result_code is SUCCESS;
// otherwise the gateway's reason, for FAIL only when aFailOnly. True when
// body.data is to be read.
template <class TInfo>
bool TakeReply(const TWexoPayRule::TReply& r, TInfo& info, bool aFailOnly) {
  info.isSuccess = r.Ok;
  info.ErrorDescribe = r.Error;
  if (!r.Ok || !r.Body) return false;
  if (r.BodyCode.compare(u"SUCCESS", Qt::CaseInsensitive) == 0) return true;
  info.isSuccess = false;
  info.ErrorDescribe = !aFailOnly || r.BodyCode == u"FAIL" ? r.BodyError() : QString();
  return false;
}

}  // namespace

TWexoPayRule::TWexoPayRule(const QString& aTerminalNumber, const QString& aActiveKey, const QString& aBaseUri)
    : TerminalNumber(aTerminalNumber), DeiverNumber(TWexoSystem::GetSerialNumber()), ActiveKey(aActiveKey),
      BaseUri(Decry(aBaseUri)) {}

// ---- settings ------------------------------------------------------------

bool TWexoPayRule::WexoPayCheckIsUse(const QString& value) {
  if (!value.isEmpty()) {
    const QString v = value.trimmed().toLower();
    Settings().WriteBool(Section, QStringLiteral("IsUsed"), v == u"true" || v == u"1" || v == u"-1");
  }
  return Settings().ReadBool(Section, QStringLiteral("IsUsed"), false);
}

QString TWexoPayRule::WexoPayTerminalSn(const QString& value) {
  if (!value.isEmpty()) WriteSetting(QStringLiteral("TerminalSn"), value);
  return ReadSetting(QStringLiteral("TerminalSn"));
}

QString TWexoPayRule::WexoPayTerminalKey(const QString& value) {
  if (!value.isEmpty()) WriteSetting(QStringLiteral("TerminalKey"), value);
  return ReadSetting(QStringLiteral("TerminalKey"));
}

QString TWexoPayRule::WexoPayPayKey(const QString& value) {
  const QString machine = TWexoSystem::GetSerialNumber();
  if (!value.isEmpty()) WriteSetting(QStringLiteral("PayKey"), Encry(value + machine));
  const QString plain = Decry(ReadSetting(QStringLiteral("PayKey")));
  if (plain.isEmpty()) return plain;
  if (!plain.contains(machine)) {
    AppInfo(QStringLiteral(u"加密数据不正确,请重新生成!"), 0);
    return plain;
  }
  return QString(plain).remove(machine);
}

QString TWexoPayRule::WexoPayKeyTime(const QString& value) {
  if (!value.isEmpty()) WriteSetting(QStringLiteral("KeyTime"), value);
  const QString t = ReadSetting(QStringLiteral("KeyTime"));
  return t.isEmpty() ? QDateTime::currentDateTime().toString(DateTimeFormat) : t;
}

QString TWexoPayRule::WexoPayECouponKey(const QString& value) {
  if (!value.isEmpty()) WriteSetting(QStringLiteral("ECouponKey"), Encry(value));
  return Decry(ReadSetting(QStringLiteral("ECouponKey")));
}

QString TWexoPayRule::Encry(const QString& str) {
  try {
    return TWexoSystem::ZarnEncry(str, SettingsKey());
  } catch (const std::exception&) {
    return QString();
  }
}

QString TWexoPayRule::Decry(const QString& str) {
  if (str.isEmpty()) return QString();
  try {
    return TWexoSystem::ZarnDecry(str, SettingsKey());
  } catch (const std::exception&) {
    return QString();
  }
}

QString TWexoPayRule::GetTimeStamp(int) {
  const QDateTime start(QDate(2010, 1, 1), QTime(0, 0));
  return QString::number(start.msecsTo(QDateTime::currentDateTime()));
}

// ---- requests ------------------------------------------------------------

QString TWexoPayRule::SignText(const TPayMembers& aMembers, const QString& aKey) {
  TPayMembers sorted = aMembers;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
  });
  QStringList parts;
  for (const auto& [name, value] : sorted) parts << name + u'=' + value;
  QString text = parts.join(u'&');
  if (!text.isEmpty()) text += QStringLiteral("&key=") + aKey;
  return text;
}

QString TWexoPayRule::Sign(const TPayMembers& aMembers, const QString& aKey) {
  if (aMembers.empty()) return QString();
  return QString::fromLatin1(
      QCryptographicHash::hash(SignText(aMembers, aKey).toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString TWexoPayRule::Post(const QString& aPath, TPayMembers aMembers, const QString& aKey, QString& oFailure) {
  aMembers.emplace_back(QStringLiteral("sign"), Sign(aMembers, aKey));
  TJsonValue body = TJsonValue::MakeObject();
  for (const auto& [name, value] : aMembers) body.Add(name, value);
  oFailure.clear();
  try {
    THTTP http(BaseUri);
    THTTPResult result;
    http.PostSync(aPath, &body, result);
    return result.Response;
  } catch (const std::exception& e) {
    oFailure = QString::fromUtf8(e.what());
    return QString();
  }
}

TWexoPayRule::TReply TWexoPayRule::Evaluate(const QString& aPath, const TPayMembers& aMembers, const QString& aKey) {
  TReply r;
  QString failure;
  const QString text = Post(aPath, aMembers, aKey, failure).trimmed();
  if (!failure.isEmpty()) {
    r.Error = failure;
    return r;
  }
  if (text.isEmpty()) {
    r.Error = PayEmptyReplyText();
    return r;
  }
  r.Root = TJsonValue::Parse(text.toUtf8());
  if (!r.Root || !r.Root->IsObject()) {
    r.Root.reset();
    r.Error = QStringLiteral(u"返回数据不是JSON对象: ") + text.left(200);
    return r;
  }
  const TJsonValue* root = &*r.Root;
  if (HasMember(root, "exception")) {
    r.Error = QStringLiteral(u"服务器发生错误:") + Member(root, "exception");
    return r;
  }
  if (Member(root, "result_code") != u"200") {
    r.Error = Member(root, "error_code_des");
    return r;
  }
  r.Ok = true;
  const TJsonValue* body = root->Find(QStringLiteral("body"));
  if (body && body->IsObject()) {
    r.Body = body;
    r.BodyCode = Member(body, "result_code");
  }
  return r;
}

TScanPayOrderInfo TWexoPayRule::ScanPay(const QString& aOrderID, const QString& aMoney, const QString& aDynamicID,
                                        const QString& aSubject, const QString& aOperator,
                                        const QString& aDescription, TPayWay aPayWay, const QString& store_id,
                                        const QString& alipay_store_id) {
  TPayMembers m;
  Add(m, "client_order_sn", aOrderID);
  Add(m, "dynamic_id", aDynamicID);
  Add(m, "operator", aOperator);
  Add(m, "description", aDescription);
  Add(m, "payway", WireCode(aPayWay));
  Add(m, "subject", aSubject);
  Add(m, "terminal_sn", TerminalSn);
  Add(m, "total_free", aMoney);
  if (aPayWay == TPayWay::pwAliPay) Add(m, "extended", Extended(store_id, alipay_store_id));
  TScanPayOrderInfo info;
  const TReply r = Evaluate(QStringLiteral("/api/spay/v1/scanpay"), m, PayKey);
  info.isSuccess = r.Ok;
  info.ErrorDescribe = r.Error;
  if (!r.Ok || !r.Body) return info;
  const bool success = r.BodyCode.compare(u"SUCCESS", Qt::CaseInsensitive) == 0;
  const bool progress = r.BodyCode == u"IN_PROGRESS";
  if (success || progress) {
    ReadOrderFields(r.Data(), info);
  }
  info.isSuccess = success;
  info.isNeedCheckOrder = progress;
  if (!success && !progress) info.ErrorDescribe = r.BodyError();
  return info;
}

TPrecreateInfo TWexoPayRule::precreate(const QString& aOrderID, const QString& aMoney, const QString& aSubject,
                                       const QString& aOperator, const QString& aDescription, TPayWay aPayWay,
                                       TSubPayWay aSupPayWay, const QString& store_id,
                                       const QString& alipay_store_id) {
  TPayMembers m;
  Add(m, "terminal_sn", TerminalSn);
  Add(m, "client_order_sn", aOrderID);
  Add(m, "total_free", aMoney);
  Add(m, "payway", WireCode(aPayWay));
  Add(m, "sub_payway", WireCode(aSupPayWay));
  Add(m, "subject", aSubject);
  Add(m, "operator", aOperator);
  Add(m, "description", aDescription);
  if (aPayWay == TPayWay::pwAliPay) Add(m, "extended", Extended(store_id, alipay_store_id));
  TPrecreateInfo info;
  WexoPayLog(QStringLiteral(u"预支付上传DATA: ") + LogText(m));
  const TReply r = Evaluate(QStringLiteral("/api/spay/v1/precreate"), m, PayKey);
  if (r.Root) WexoPayLog(QStringLiteral(u"预支付返回数据: ") + QString::fromUtf8(r.Root->ToJson()));
  info.isSuccess = r.Ok;
  info.ErrorDescribe = r.Error;
  if (!r.Ok && r.Root && !HasMember(&*r.Root, "error_code_des") && !HasMember(&*r.Root, "exception"))
    info.ErrorDescribe = QStringLiteral(u"未知错误类型");
  if (!r.Ok || !r.Body) return info;
  const bool success = r.BodyCode.compare(u"SUCCESS", Qt::CaseInsensitive) == 0;
  const bool progress = r.BodyCode == u"IN_PROGRESS";
  if (success || progress) {
    const TJsonValue* d = r.Data();
    ReadOrderFields(d, info);
    info.orderQRCodeUrl = Member(d, "qr_code");
    if (progress) info.serverOrderSn = Member(d, "trade_no");
  } else {
    info.ErrorDescribe = r.BodyError();
  }
  info.isSuccess = success || progress;
  return info;
}

TQueryInfo TWexoPayRule::query(const QString& aOrderID, const QString&) {
  TPayMembers m;
  Add(m, "client_order_sn", aOrderID);
  Add(m, "terminal_sn", TerminalSn);
  TQueryInfo info;
  info.clientOrderSn = aOrderID;
  const TReply r = Evaluate(QStringLiteral("/api/spay/v1/query"), m, PayKey);
  if (!TakeReply(r, info, true)) return info;
  const TJsonValue* d = r.Data();
  info.orderStatus = Member(d, "order_status");
  info.total_money = Member(d, "total_free");
  const int way = Member(d, "payway").toInt(), sub = Member(d, "sub_payway").toInt();
  if (way >= 1 && way <= 2) info.payway = TPayWay(way - 1);
  if (sub >= 1 && sub <= 3) info.subPayway = TSubPayWay(sub - 1);
  if (HasMember(d, "trade_no")) info.serverOrderSn = Member(d, "trade_no");
  return info;
}

TRefundInfo TWexoPayRule::refund(const QString& aOrderID, const QString& aRefundID, const QString& aOperator,
                                 const QString& aMoney, const QString&, const QString& store_id,
                                 const QString& alipay_store_id) {
  TPayMembers m;
  Add(m, "client_order_sn", aOrderID);
  Add(m, "client_refund_sn", aRefundID);
  Add(m, "operator", aOperator);
  Add(m, "terminal_sn", TerminalSn);
  Add(m, "refund_free", aMoney);
  Add(m, "extended", Extended(store_id, alipay_store_id));
  TRefundInfo info;
  const TReply r = Evaluate(QStringLiteral("/api/spay/v1/refund"), m, PayKey);
  if (!TakeReply(r, info, true)) return info;
  const TJsonValue* d = r.Data();
  info.orderStatus = Member(d, "order_status");
  info.serverOrderSn = Member(d, "trade_no");
  info.clientOrderSn = Member(d, "client_order_sn");
  info.total_money = Member(d, "total_free");
  return info;
}

TCancelInfo TWexoPayRule::cancel(const QString& aOrderID, const QString& aOperator) {
  TPayMembers m;
  Add(m, "client_order_sn", aOrderID);
  Add(m, "operator", aOperator);
  Add(m, "terminal_sn", TerminalSn);
  TCancelInfo info;
  const TReply r = Evaluate(QStringLiteral("/api/spay/v1/cancel"), m, PayKey);
  if (!TakeReply(r, info, false)) return info;
  info.orderStatus = Member(r.Data(), "order_status");
  return info;
}

TTicketInfo TWexoPayRule::VerityECoupon(TVerityECouponType pvType, const QString& pvAliMerchantShopId,
                                        const QString& pvTicketCode, const QString& pvUserId) {
  TPayMembers m;
  Add(m, pvType == TVerityECouponType::KouBei ? "aliMerchantShopId" : "clientShopCode", pvAliMerchantShopId);
  Add(m, "operator", pvUserId);
  Add(m, "ticketCode", pvTicketCode);
  static const char* const paths[] = {"/api/ticket/code/use", "/api/ticket/dzopen/code/use",
                                      "/api/ticket/wexo/code/use"};
  TTicketInfo info;
  const TReply r = Evaluate(QString::fromLatin1(paths[int(pvType)]), m, WexoPayECouponKey());
  if (!TakeReply(r, info, true)) return info;
  const TJsonValue* d = r.Data();
  const std::pair<QString TTicketInfo::*, const char*> fields[] = {
      {&TTicketInfo::buyerPayAmount, "buyerPayAmount"}, {&TTicketInfo::currentPrice, "currentPrice"},
      {&TTicketInfo::discountAmount, "discountAmount"}, {&TTicketInfo::itemId, "itemId"},
      {&TTicketInfo::itemName, "itemName"}, {&TTicketInfo::koubeiSubsidyAmount, "koubeiSubsidyAmount"},
      {&TTicketInfo::originalPrice, "originalPrice"}, {&TTicketInfo::receiptAmount, "receiptAmount"},
      {&TTicketInfo::requestId, "requestId"}, {&TTicketInfo::ticketCode, "ticketCode"},
      {&TTicketInfo::ticketTransId, "ticketTransId"}, {&TTicketInfo::useDate, "useDate"},
      {&TTicketInfo::useShopName, "useShopName"}};
  for (const auto& [field, name] : fields) info.*field = Member(d, name);
  return info;
}

bool TWexoPayRule::CheckInSettingsTerminal() {
  return TWexoPayRule(WexoPayTerminalSn(), WexoPayTerminalKey(), ShopParameter.WexoPayBaseURI).TerminalCheckin(QString());
}

bool TWexoPayRule::TerminalCheckin(const QString& os_info) {
  const QDateTime due = QDateTime::fromString(WexoPayKeyTime(), DateTimeFormat);
  if (due.isValid() && QDateTime::currentDateTime() < due) return true;
  TPayMembers m;
  Add(m, "device_id", DeiverNumber);
  Add(m, "os_info", os_info);
  Add(m, "terminal_sn", TerminalNumber);
  const QString stored = WexoPayPayKey();
  WexoPayLog(QStringLiteral(u"签到数据:") + LogText(m));
  QString failure;
  const QString reply = Post(QStringLiteral("/api/terminal/checkin"), m, stored.isEmpty() ? ActiveKey : stored, failure);
  WexoPayLog(QStringLiteral(u"签到返回数据:") + reply);
  if (!failure.isEmpty()) {
    AppInfo(QStringLiteral(u"签到失败!") + failure, 0);
    return false;
  }
  if (reply.trimmed().isEmpty()) {
    AppInfo(PayEmptyReplyText(), 0);
    return false;
  }
  if (reply.contains(QStringLiteral("405 Not Allowed"))) {
    AppInfo(QStringLiteral(u"405 Not Allowed! 服务器可能离家出走了,请联系岚舟把它找回来!"), 0);
    return false;
  }
  const std::optional<TJsonValue> root = TJsonValue::Parse(reply.trimmed().toUtf8());
  if (!root || !root->IsObject()) {
    AppInfo(QStringLiteral(u"签到失败!") + QStringLiteral(u"返回数据不是JSON对象"), 0);
    return false;
  }
  if (Member(&*root, "result_code") != u"200") {
    AppInfo(QStringLiteral(u"岚舟支付签到失败:") + Member(&*root, "error_code_des"), 0);
    return false;
  }
  const TJsonValue* body = root->Find(QStringLiteral("body"));
  if (!body || !body->IsObject()) return true;
  TerminalSn = Member(body, "terminal_sn");
  TerminalKey = Member(body, "terminal_key");
  WexoPayPayKey(TerminalKey);
  WexoPayKeyTime(QDateTime::currentDateTime().addSecs(1380 * 60).toString(DateTimeFormat));
  return true;
}

QString TWexoPayRule::FetchOrderState(TClientDataSet* cdsData, const QString& aOperator) {
  if (!cdsData || !cdsData->Active() || cdsData->FieldByName(QStringLiteral("F_SHOUQIANBAID"))->AsString().isEmpty())
    return QString();
  const TQueryInfo q = query(cdsData->FieldByName(QStringLiteral("F_RECEIVEID"))->AsString(), aOperator);
  if (!q.isSuccess) return QStringLiteral(u"发生错误:") + q.ErrorDescribe;
  QString state;
  if (q.orderStatus == u"PAID") state = QStringLiteral(u"支付成功");
  else if (q.orderStatus == u"PAY_CANCELED") state = QStringLiteral(u"支付取消");
  else if (q.orderStatus == u"REFUNDED") state = QStringLiteral(u"退款成功");
  if (state.isEmpty()) return QString();
  cdsData->Edit();
  cdsData->FieldByName(QStringLiteral("F_STATE"))->SetAsString(state);
  cdsData->FieldByName(QStringLiteral("F_PAYTIME"))->SetAsDateTime(TDateTime::Now());
  cdsData->FieldByName(QStringLiteral("F_BUYORDERID"))->SetAsString(q.serverOrderSn);
  cdsData->FieldByName(QStringLiteral("F_UpdateState"))->SetAsInteger(0);
  cdsData->Post();
  return QString();
}

void TWexoPayRule::CreateQRCodeBitmap(const QString& value, QImage& ABitmap) {
  const QImage code = QRCodeImage(value, 1);
  if (code.isNull()) {
    AppInfo(QStringLiteral(u"二维码生成失败"), 0);
    return;
  }
  ABitmap = code;
}
