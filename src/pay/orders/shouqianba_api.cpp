/*
 * Calls a payment gateway's JSON operations and turns the replies into plain fields. Each
 * operation clears its outputs and passes its members to Send, which builds the body without empty
 * ones, signs it and posts it; the operation then judges the reply. Result words are looked for in
 * the whole raw text, while field values are read from the parsed object by path. Activate signs
 * with the vendor's pair and yields a terminal's pair, with which the other operations sign. They
 * take that pair as arguments.
 */
#include "pay/orders/shouqianba_api.h"

#include <QCryptographicHash>
#include <QUrl>
#include <limits>
#include <optional>

#include "foundation/app_path.h"
#include "foundation/wexo_system.h"
#include "foundation/json_value.h"
#include "pay/orders/pay_amount.h"
#include "platform/http_get.h"
#include "platform/ini_file.h"

// The operations below do not read these three, so setting one changes no request by itself.
QString ShouQianBaTerminalSn;
QString ShouQianBaTerminalKey;
QString ShouQianBaDeviceID;

namespace {

using TMembers = std::vector<std::pair<QString, QString>>;

// WexoAppPath has to end in a separator, as the file name is appended directly.
TIniFile PaySettings() { return TIniFile(WexoAppPath() + QStringLiteral("System.ini")); }

// Values go out as JSON strings, amounts too, and an empty one is left out altogether. That is how
// optional members work: a query with an empty sn carries only client_sn.
QByteArray Body(const TMembers& aMembers) {
  TJsonValue o = TJsonValue::MakeObject();
  for (const auto& [name, value] : aMembers)
    if (!value.isEmpty()) o.Add(name, TJsonValue(value));
  return o.ToJson();
}

// The reply text of one signed request; empty when none came.
QString Send(const QString& aPath, const TMembers& aMembers, const QString& aSignName, const QString& aKey) {
  // Built once, because the signature covers exactly these bytes; a body serialised a second time
  // for the request might differ from what was signed.
  const QByteArray body = Body(aMembers);
  const THttpHeaders headers{
      {"Accept", "application/json"},
      {"Authorization", (aSignName + u' ' + TShouQianBaApi::Sign(body, aKey)).toUtf8()},
      {"User-Agent",
       "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; SV1; .NET CLR 1.1.4322; .NET CLR 2.0.50727)"},
      {"Connection", "close"}};
  const THttpAnswer a = HttpRequest("POST", TShouQianBaApi::ApiBase() + aPath, headers, &body, "application/json");
  // No answer and an answer with an empty body look the same to the callers: both are an empty
  // text.
  return a.Answered() ? QString::fromUtf8(a.Body) : QString();
}

// Empty, unparsable and non-object replies all become nullopt, so a caller that gets a value may
// look up members by name.
std::optional<TJsonValue> Object(const QString& aReply) {
  if (aReply.isEmpty()) return std::nullopt;
  auto v = TJsonValue::Parse(aReply.toUtf8());
  if (!v || !v->IsObject()) return std::nullopt;
  return v;
}

// A missing path and a JSON null both read as an empty text, so the result alone cannot tell them
// apart.
QString At(const TJsonValue& aRoot, const QString& aPath) {
  const TJsonValue* v = aRoot.FindPath(aPath);
  return v && !v->IsNull() ? v->Text() : QString();
}

// The first member of the name anywhere in the document.
const TJsonValue* FirstNamed(const TJsonValue& aValue, const QString& aName) {
  // Searches depth first in document order and compares a member before going into it: in
  // {"a":{"x":1},"x":2} the answer for x is 1. The pointer refers into aValue and is valid only
  // while that document lives.
  for (int i = 0; i < aValue.Count(); ++i) {
    if (aValue.IsObject() && aValue.NameAt(i) == aName) return &aValue.At(i);
    if (const TJsonValue* inner = FirstNamed(aValue.At(i), aName)) return inner;
  }
  return nullptr;
}

// Gives code and message around a colon that is there in any case: an unparsable reply reads ":",
// and a code without a message reads "CODE:".
QString ErrorText(const QString& aReply) {
  const std::optional<TJsonValue> root = Object(aReply);
  if (!root) return QStringLiteral(":");
  const TJsonValue* code = FirstNamed(*root, QStringLiteral("error_code"));
  const TJsonValue* message = FirstNamed(*root, QStringLiteral("error_message"));
  return (code ? code->Text() : QString()) + u':' + (message ? message->Text() : QString());
}

// A call that got no reply says so in oError.
bool NoReply(const QString& aReply, QString& oError) {
  // Has to come before the tests for result words: an empty reply contains none of them and would
  // end as false without a reason.
  if (!aReply.isEmpty()) return false;
  oError = PayEmptyReplyText();
  return true;
}

QString Pinyin(const QString& aText) { return GetPinyinText(aText, 1, 0); }

// Members absent from the reply become empty texts. The exceptions are reflect, untouched when not
// asked for or not in the reply, and payer_uid, untouched when not asked for; the callers
// therefore reset the record first. The gateway's client_sn is kept in client_no.
void ReadPayment(const TJsonValue& root, TPaySuccessInfo& o, bool aReflect, bool aPayer) {
  const QString d = QStringLiteral("biz_response.data.");
  if (aReflect && root.FindPath(d + QStringLiteral("reflect"))) o.reflect = At(root, d + QStringLiteral("reflect"));
  o.trade_no = At(root, d + QStringLiteral("trade_no"));
  if (aPayer) o.payer_uid = At(root, d + QStringLiteral("payer_uid"));
  o.payway = At(root, d + QStringLiteral("payway"));
  o.total_amount = At(root, d + QStringLiteral("total_amount"));
  o.client_no = At(root, d + QStringLiteral("client_sn"));
  o.sn = At(root, d + QStringLiteral("sn"));
}

}  // namespace

// Read again for each request, so a new address from SetApiBase works from the next call on. The
// operation paths begin with a slash, so the stored address should not end in one.
QString TShouQianBaApi::ApiBase() {
  return PaySettings().ReadString(QStringLiteral("ShouQianBa"), QStringLiteral("ApiBase"),
                                  QStringLiteral("https://vsi-api.shouqianba.com"));
}

void TShouQianBaApi::SetApiBase(const QString& aUrl) {
  PaySettings().WriteString(QStringLiteral("ShouQianBa"), QStringLiteral("ApiBase"), aUrl);
}

// The key's UTF-8 bytes follow the body directly, with nothing between them; the result is 32
// lower-case hex digits.
QString TShouQianBaApi::Sign(const QByteArray& aBody, const QString& aKey) {
  return QString::fromLatin1(QCryptographicHash::hash(aBody + aKey.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The one operation signed with the vendor's pair, as the terminal has none yet. Its failures look
// alike: false, both outputs empty and no error text.
bool TShouQianBaApi::Activate(const QString& code, const QString& device_id, const QString& _os_info,
                              const QString& sdk_version, const QString& _type, const QString& vendor_sn,
                              const QString& vendor_key, QString& terminal_sn, QString& terminal_key) {
  terminal_sn.clear();
  terminal_key.clear();
  const QString reply = Send(QStringLiteral("/terminal/activate"),
                             {{QStringLiteral("code"), code},
                              {QStringLiteral("device_id"), device_id},
                              {QStringLiteral("os_info"), _os_info},
                              {QStringLiteral("sdk_version"), sdk_version},
                              {QStringLiteral("type"), _type}},
                             vendor_sn, vendor_key);
  const std::optional<TJsonValue> root = Object(reply);
  // A reply with result_code 200 is still refused when ACTIVATE_FAIL stands anywhere in it.
  if (!root || reply.contains(QStringLiteral("ACTIVATE_FAIL")) || At(*root, QStringLiteral("result_code")) != u"200")
    return false;
  terminal_key = At(*root, QStringLiteral("biz_response.terminal_key"));
  terminal_sn = At(*root, QStringLiteral("biz_response.terminal_sn"));
  return true;
}

// The outputs must not be the same variables as terminal_sn and terminal_key: those are
// references, and clearing the outputs would empty them before the request is built and signed.
bool TShouQianBaApi::CheckIn(const QString& terminal_sn, const QString& terminal_key, const QString& device_id,
                             const QString& _os_info, const QString& sdk_version, QString& oterminal_sn,
                             QString& oterminal_key) {
  oterminal_sn.clear();
  oterminal_key.clear();
  const QString reply = Send(QStringLiteral("/terminal/checkin"),
                             {{QStringLiteral("terminal_sn"), terminal_sn},
                              {QStringLiteral("device_id"), device_id},
                              {QStringLiteral("os_info"), _os_info},
                              {QStringLiteral("sdk_version"), sdk_version}},
                             terminal_sn, terminal_key);
  const std::optional<TJsonValue> root = Object(reply);
  if (!root) return false;
  // The pair is read before result_code is judged, so the outputs can be filled although the call
  // answers false, and stay empty on a 200 without biz_response.
  if (const TJsonValue* biz = root->Find(QStringLiteral("biz_response")); biz && biz->IsObject()) {
    oterminal_sn = At(*root, QStringLiteral("biz_response.terminal_sn"));
    oterminal_key = At(*root, QStringLiteral("biz_response.terminal_key"));
  }
  return At(*root, QStringLiteral("result_code")) == u"200";
}

// There are three outcomes. A reply with PAY_SUCCESS gives true and the payment's fields; no reply
// or one with PAY_FAIL gives false with a text; another reply gives false with ErrorMsg empty. The
// last does not say that the payment failed, and query can ask for the order's state. The amount
// goes out as given, without conversion.
bool TShouQianBaApi::Pay(const QString& terminal_sn, const QString& terminal_key, const QString& client_sn,
                         const QString& total_amount, const QString& _payway, const QString& dynamic_id,
                         const QString& subject, const QString& operator_, const QString& _description,
                         const QString& _longitude, const QString& _latitude, const QString& device_id,
                         const QString& _extended, const QString& _reflect, QString& ErrorMsg,
                         TPaySuccessInfo& PaySuccessInfo) {
  ErrorMsg.clear();
  PaySuccessInfo = TPaySuccessInfo();
  const QString reply = Send(QStringLiteral("/upay/v2/pay"),
                             {{QStringLiteral("terminal_sn"), terminal_sn},
                              {QStringLiteral("client_sn"), Pinyin(client_sn)},
                              {QStringLiteral("payway"), _payway},
                              {QStringLiteral("dynamic_id"), dynamic_id},
                              {QStringLiteral("total_amount"), total_amount},
                              {QStringLiteral("subject"), Pinyin(subject)},
                              {QStringLiteral("operator"), Pinyin(operator_)},
                              {QStringLiteral("description"), Pinyin(_description)},
                              {QStringLiteral("longitude"), _longitude},
                              {QStringLiteral("latitude"), _latitude},
                              {QStringLiteral("device_id"), device_id},
                              {QStringLiteral("extended"), _extended},
                              {QStringLiteral("reflect"), Pinyin(_reflect)}},
                             terminal_sn, terminal_key);
  if (NoReply(reply, ErrorMsg)) return false;
  // Tested before PAY_SUCCESS, so a reply holding both words counts as failed. Longer codes that
  // contain PAY_FAIL match as well.
  if (reply.contains(QStringLiteral("PAY_FAIL"))) {
    ErrorMsg = ErrorText(reply);
    return false;
  }
  const std::optional<TJsonValue> root = Object(reply);
  if (!root || !reply.contains(QStringLiteral("PAY_SUCCESS"))) return false;
  ReadPayment(*root, PaySuccessInfo, true, true);
  return true;
}

// True means that the gateway made the order and PrecreateInfo describes it, not that it is paid;
// the payment has to be asked for with query.
bool TShouQianBaApi::precreate(const QString& terminal_sn, const QString& terminal_key, const QString& client_sn,
                               const QString& total_amount, const QString& payway, const QString& _sub_payway,
                               const QString& _payer_uid, const QString& subject, const QString& operator_,
                               const QString& _description, const QString& _longitude, const QString& _latitude,
                               const QString& _extended, const QString& _reflect, QString& ErrorMsg,
                               TShouQianBaPrecreateInfo& PrecreateInfo) {
  ErrorMsg.clear();
  PrecreateInfo = TShouQianBaPrecreateInfo();
  const QString reply = Send(QStringLiteral("/upay/v2/precreate"),
                             {{QStringLiteral("terminal_sn"), terminal_sn},
                              {QStringLiteral("client_sn"), Pinyin(client_sn)},
                              {QStringLiteral("payway"), payway},
                              {QStringLiteral("sub_payway"), _sub_payway},
                              {QStringLiteral("payer_uid"), _payer_uid},
                              {QStringLiteral("total_amount"), total_amount},
                              {QStringLiteral("subject"), Pinyin(subject)},
                              {QStringLiteral("operator"), Pinyin(operator_)},
                              {QStringLiteral("description"), Pinyin(_description)},
                              {QStringLiteral("longitude"), _longitude},
                              {QStringLiteral("latitude"), _latitude},
                              {QStringLiteral("extended"), _extended},
                              {QStringLiteral("reflect"), Pinyin(_reflect)}},
                             terminal_sn, terminal_key);
  if (NoReply(reply, ErrorMsg)) return false;
  // FAIL also catches longer codes such as PRECREATE_FAIL. The other words do not contain it, so
  // dropping one would let such a reply end as false without a reason.
  for (const char* word : {"FAIL", "ILLEGAL_SIGN", "INVALID_TERMINAL", "INVALID_PARAMS", "UNKNOWN_SYSTEM_ERROR"})
    if (reply.contains(QString::fromLatin1(word))) {
      ErrorMsg = ErrorText(reply);
      return false;
    }
  const std::optional<TJsonValue> root = Object(reply);
  if (!root || !reply.contains(QStringLiteral("PRECREATE_SUCCESS"))) return false;
  const QString d = QStringLiteral("biz_response.data.");
  PrecreateInfo.total_amount = At(*root, d + QStringLiteral("total_amount"));
  if (root->FindPath(d + QStringLiteral("reflect"))) PrecreateInfo.reflect = At(*root, d + QStringLiteral("reflect"));
  PrecreateInfo.qr_code_image_url = At(*root, d + QStringLiteral("qr_code_image_url"));
  PrecreateInfo.sn = At(*root, d + QStringLiteral("sn"));
  PrecreateInfo.client_sn = At(*root, d + QStringLiteral("client_sn"));
  PrecreateInfo.payway = At(*root, d + QStringLiteral("payway"));
  PrecreateInfo.order_status = At(*root, d + QStringLiteral("order_status"));
  return true;
}

// True means that the reply could be read, not that the order is paid; the caller has to look at
// the Is flags. client_no and sn must not refer to fields of PaySuccessInfo, which is reset before
// the request is built. client_no goes out as given, without the Pinyin conversion that Pay
// applies.
bool TShouQianBaApi::query(const QString& terminal_sn, const QString& terminal_key, const QString& client_no,
                           const QString& sn, QString& ErrorMsg, TPaySuccessInfo& PaySuccessInfo) {
  ErrorMsg.clear();
  PaySuccessInfo = TPaySuccessInfo();
  const QString reply = Send(QStringLiteral("/upay/v2/query"),
                             {{QStringLiteral("terminal_sn"), terminal_sn},
                              {QStringLiteral("client_sn"), client_no},
                              {QStringLiteral("sn"), sn}},
                             terminal_sn, terminal_key);
  if (NoReply(reply, ErrorMsg)) return false;
  // The match is case-sensitive, so a member named error_code does not trigger it; upper-case
  // codes do.
  if (reply.contains(QStringLiteral("FAIL")) || reply.contains(QStringLiteral("ERROR"))) {
    ErrorMsg = ErrorText(reply);
    return false;
  }
  const std::optional<TJsonValue> root = Object(reply);
  if (!root) return false;
  const QString d = QStringLiteral("biz_response.data.");
  // A missing status is an empty text: all four flags are false then, and the call still answers
  // true.
  const QString status = At(*root, d + QStringLiteral("order_status"));
  TPaySuccessInfo& o = PaySuccessInfo;
  o.IsRefund = status == u"REFUNDED";
  o.IsCancel = status == u"CANCELED" || status == u"PAY_CANCELED";
  o.IsPaid = status == u"PAID";
  o.IsCreated = status == u"CREATED";
  // A paid order is read in full, a refunded one without reflect and payer_uid. PAY_CANCELED sets
  // IsCancel but fills no further field; CANCELED fills four.
  if (o.IsRefund || o.IsPaid) {
    ReadPayment(*root, o, o.IsPaid, o.IsPaid);
    o.finish_time = At(*root, d + QStringLiteral("finish_time"));
  } else if (status == u"CANCELED") {
    o.client_no = At(*root, d + QStringLiteral("client_sn"));
    o.sn = At(*root, d + QStringLiteral("sn"));
    o.finish_time = At(*root, d + QStringLiteral("finish_time"));
    o.payway = At(*root, d + QStringLiteral("payway"));
  } else if (o.IsCreated) {
    o.client_no = At(*root, d + QStringLiteral("client_sn"));
    o.sn = At(*root, d + QStringLiteral("sn"));
  }
  return true;
}

// A non-empty reply without REFUND_SUCCESS is a failure with a text, unlike in Pay, where some
// replies leave ErrorMsg empty; if the reply names no error, that text is ":". sn must not refer
// to a field of PaySuccessInfo, which is cleared before the request is built.
bool TShouQianBaApi::refund(const QString& terminal_sn, const QString& terminal_key, const QString& sn,
                            const QString& refund_request_no, const QString& operator_, const QString& refund_amount,
                            QString& ErrorMsg, TPaySuccessInfo& PaySuccessInfo) {
  ErrorMsg.clear();
  PaySuccessInfo = TPaySuccessInfo();
  const QString reply = Send(QStringLiteral("/upay/v2/refund"),
                             {{QStringLiteral("terminal_sn"), terminal_sn},
                              {QStringLiteral("sn"), sn},
                              {QStringLiteral("refund_request_no"), refund_request_no},
                              {QStringLiteral("operator"), Pinyin(operator_)},
                              {QStringLiteral("refund_amount"), refund_amount}},
                             terminal_sn, terminal_key);
  if (NoReply(reply, ErrorMsg)) return false;
  const std::optional<TJsonValue> root = Object(reply);
  if (!reply.contains(QStringLiteral("REFUND_SUCCESS")) || !root) {
    ErrorMsg = ErrorText(reply);
    return false;
  }
  ReadPayment(*root, PaySuccessInfo, false, false);
  return true;
}

// A reply with neither FAIL nor CANCEL_SUCCESS answers false with ErrorMsg empty, so an empty text
// must not be taken for success. An empty client_no or sn is left out of the request.
bool TShouQianBaApi::cancel(const QString& terminal_sn, const QString& terminal_key, const QString& client_no,
                            const QString& sn, QString& ErrorMsg) {
  ErrorMsg.clear();
  const QString reply = Send(QStringLiteral("/upay/v2/cancel"),
                             {{QStringLiteral("terminal_sn"), terminal_sn},
                              {QStringLiteral("client_sn"), client_no},
                              {QStringLiteral("sn"), sn}},
                             terminal_sn, terminal_key);
  if (NoReply(reply, ErrorMsg)) return false;
  if (reply.contains(QStringLiteral("FAIL"))) {
    ErrorMsg = ErrorText(reply);
    return false;
  }
  return Object(reply) && reply.contains(QStringLiteral("CANCEL_SUCCESS"));
}

// Asks the host named in url, not ApiBase, and sends no signature. The image is appended to
// aStream, so a caller that reuses the array has to empty it first; on failure the array is left
// unchanged.
bool DownloadQRCodeImage(const QString& url, QByteArray& aStream) {
  const QUrl u(url);
  // What stands between the host and /upay/ is dropped: the path /gw/upay/qr?x=1 is requested as
  // /upay/qr?x=1. Cutting the original text keeps the query as it was received.
  const qsizetype at = url.indexOf(QStringLiteral("/upay/"));
  if (!u.isValid() || at < 0) return false;
  const QString address = u.scheme() + QStringLiteral("://") + u.authority() + url.mid(at);
  const THttpAnswer a = HttpRequest("POST", address, {}, nullptr, QByteArray());
  if (!a.Answered() || a.Body.isEmpty()) return false;
  aStream += a.Body;
  return true;
}

// A zero or negative aMaxLength means no limit; Pinyin passes 0, so long subjects and names are
// not cut.
QString GetPinyinText(const QString& aText, int aFlags, int aMaxLength) {
  return TWexoSystem::MakeSpellCode(aText, aFlags, aMaxLength > 0 ? aMaxLength : std::numeric_limits<int>::max());
}
