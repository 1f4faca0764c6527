// A request body of the server-method transport, decoded as the application
// server decodes it before a rule runs: the JSON object, the names, each
// parameter against the method's signature, the packets and the objects
// the rule receives; then the answer's values written as the endpoint writes
// them and read back as the workstation reads them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "appserver/call_request.h"
#include "appserver/rule_registry.h"
#include "fuzz/fuzz_require.h"
#include "platform/data_packet.h"
#include "platform/dbx_error.h"
#include "platform/server_method_wire.h"
#include "signatures/method_signature.h"

namespace {

// A method that no signature file names: one parameter of every kind in,
// then one of every kind var, so that any value reaches a decoder.
std::vector<TRuleParamInfo> EveryKind() {
  std::vector<TRuleParamInfo> params;
  for (TRuleParamMode mode : {TRuleParamMode::In, TRuleParamMode::Var})
    for (int k = int(TDBXKind::Text); k <= int(TDBXKind::StringList); ++k)
      params.push_back({QStringLiteral("p%1").arg(params.size()), TDBXKind(k), mode});
  return params;
}

std::vector<TRuleParamInfo> FromSignature(const TMethodSignature& sig) {
  std::vector<TRuleParamInfo> params;
  for (std::size_t i = 0; i < sig.paramCount; ++i) {
    const TParamSignature& p = sig.params[i];
    params.push_back({QString::fromUtf16(p.name), p.kind,
                      p.mode == TParamMode::In    ? TRuleParamMode::In
                      : p.mode == TParamMode::Out ? TRuleParamMode::Out
                                                  : TRuleParamMode::Var});
  }
  return params;
}

// What a rule is handed: packets are read as data packets or deltas,
// objects made from their JSON.
void Receive(const TDBXValue& v) {
  switch (v.Kind()) {
    case TDBXKind::Packet: {
      const Variant packet = v.AsVariant();
      if (packet.type() != TVarType::Bytes) return;
      try {
        TDataPacket::Parse(packet.toBytes());
      } catch (const EDataPacketError&) {
      }
      return;
    }
    case TDBXKind::DataSet:
      try {
        std::unique_ptr<TClientDataSet> ds(RuleBinding::Kind<TClientDataSet*>::Get(v));
        if (ds) {
          TDBXValue back;
          RuleBinding::Kind<TClientDataSet*>::Put(back, ds.get());
        }
      } catch (const TDBXError&) {
      }
      return;
    case TDBXKind::StringList: {
      std::unique_ptr<QStringList> list(RuleBinding::Kind<QStringList*>::Get(v));
      return;
    }
    default: return;
  }
}

// An answer's value travels as the endpoint writes it (a packet that is one
// JSON object as its own text); the workstation reads it with the kind it
// declared, as a command does, and gets what a JSON document of the same
// answer holds.
void Answer(const TDBXValue& v, TDBXKind kind) {
  QByteArray param;
  try {
    param = v.WireText(0);
  } catch (const TDBXError&) {
    return;  // refused with an error answer
  }
  const QByteArray text = QByteArray(R"({"params":[)") + param + "]}";
  std::vector<ServerMethodWire::TAnswerParam> read;
  Require(ServerMethodWire::ReadCallAnswer(text, &read) && read.size() == 1, "an answer is not JSON");
  const ServerMethodWire::TAnswerParam& a = read[0];
  TDBXValue back;
  QString error;
  const bool ok = TDBXValue::ReadWire(a.Object, kind, &back, &error, a.PacketText.isNull() ? nullptr : &a.PacketText,
                                      a.HasText ? &a.Text : nullptr);
  if (!ok) std::fprintf(stderr, "%s\n", qPrintable(error));
  Require(ok, "an answer's value does not read back");
  Require(back.Kind() == v.Kind() && back.IsNull() == v.IsNull(), "an answer's value reads back as another kind");
  TDBXValue document;
  Require(TDBXValue::ReadWire(QJsonDocument::fromJson(text).object().value(QStringLiteral("params")).toArray().at(0).toObject(),
                              kind, &document, &error),
          "an answer's document does not read back");
  if (kind == TDBXKind::Text) Require(back.GetWideString() == document.GetWideString(), "a text reads back otherwise");
  if (kind == TDBXKind::Packet && !back.IsNull()) {
    // The same bytes, or the same object written another way.
    const QByteArray b = back.AsVariant().toBytes();
    const QByteArray d = document.AsVariant().toBytes();
    Require(b == d || (ServerMethodWire::IsJsonObject(b) && QJsonDocument::fromJson(b) == QJsonDocument::fromJson(d)),
            "a packet reads back otherwise");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  QJsonObject request;
  QString error, cls, method;
  // A call read as plain parameters decodes as its document does.
  QString plainClass, plainMethod;
  std::vector<ServerMethodWire::TParamMembers> items;
  const bool plain =
      ServerMethodWire::ReadPlainCall(body.data(), body.data() + body.size(), &plainClass, &plainMethod, &items);
  const bool parsed = CallRequest::ParseBody(body, &request, &error);
  Require(parsed || !plain, "a plain call that is no JSON object");
  if (!parsed) return 0;
  Require(!plain || (QJsonValue(plainClass) == request.value(QStringLiteral("class")) &&
                     QJsonValue(plainMethod) == request.value(QStringLiteral("method"))),
          "a plain call names another method");
  if (!CallRequest::NameMember(request, "class", &cls, &error) || !CallRequest::NameMember(request, "method", &method, &error))
    return 0;
  const TMethodSignature* sig = Signatures::Find(cls, method);
  const std::vector<TRuleParamInfo> params = sig ? FromSignature(*sig) : EveryKind();
  std::vector<TDBXValue> values;
  const bool decoded = CallRequest::DecodeParams(request, params, cls + u'.' + method, &values, &error);
  if (plain) {
    std::vector<TDBXValue> plainValues;
    QString plainError;
    Require(CallRequest::DecodeParams(items, params, cls + u'.' + method, &plainValues, &plainError) == decoded &&
                plainError == (decoded ? QString() : error),
            "a plain call decodes otherwise");
    // A packet keeps its own text: the same object, written as it came.
    for (std::size_t i = 0; decoded && i < values.size(); ++i)
      Require(plainValues[i].WireText(int(i)) == values[i].WireText(int(i)) ||
                  (values[i].Kind() == TDBXKind::Packet && !values[i].IsNull() &&
                   QJsonDocument::fromJson(plainValues[i].AsVariant().toBytes()) ==
                       QJsonDocument::fromJson(values[i].AsVariant().toBytes())),
              "a plain parameter decodes otherwise");
  }
  if (!decoded) return 0;
  Require(values.size() == params.size() + 1, "decoded values do not match the parameters");
  for (std::size_t i = 0; i < params.size(); ++i) {
    const TRuleParamInfo& p = params[i];
    if (p.mode == TRuleParamMode::Out) continue;
    Require(values[i].IsAssigned() && values[i].Kind() == p.kind, "an input decoded as another kind");
    Receive(values[i]);
    if (p.mode == TRuleParamMode::Var) Answer(values[i], p.kind);
  }
  return 0;
}
