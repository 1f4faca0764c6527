// The wire form of server methods, shared by the workstation's commands and
// the application server's endpoint (docs/TRANSPORT.md describes it).
//
// A call is an HTTP/1.1 POST of a JSON object to CallPath:
//   {"class":"TConsumeRule","method":"Save",
//    "params":[{"o":0,"t":"packet","v":{...}},{"o":3,"t":"bool","v":true}]}
// The answer is 200 with {"params":[...]} carrying every out and var
// parameter and the result (at the ordinal after the last parameter), or an
// error status with {"error":"text"}.
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/dbx_kind.h"
#include "platform/variant.h"

namespace ServerMethodWire {
inline constexpr const char* ConnectPath = "/datasnap/connect";
inline constexpr const char* CallPath = "/datasnap/call";
inline constexpr const char* DescribePath = "/datasnap/describe";
inline constexpr const char* ChannelRegisterPath = "/datasnap/channel/register";
inline constexpr const char* ChannelUnregisterPath = "/datasnap/channel/unregister";
inline constexpr const char* ChannelPollPath = "/datasnap/channel/poll";
inline constexpr const char* ContentType = "application/json; charset=utf-8";
// The operator session: the server answers a new one after a login in this
// header, and the workstation sends it with every later request.
inline constexpr const char* SessionHeader = "X-Wexo-Session";
}  // namespace ServerMethodWire

namespace ServerMethodWire {
struct TParamMembers;
}

// "text", "int32", "bool", "money", "datetime", "double", "packet",
// "dataset", "stringlist"; "" for Unknown.
QString DBXKindName(TDBXKind kind);
// Unknown for a name that is none of those.
TDBXKind DBXKindFromName(QStringView name);

// One parameter value of a command, typed by its setter: the setter of a
// kind makes the value that kind; a getter of another kind raises TDBXError.
// Null is a state of its own for packets and objects (dataset, stringlist).
class TDBXValue {
 public:
  TDBXKind Kind() const { return FKind; }
  bool IsNull() const { return FNull; }
  // Assigned by a setter or by the server's answer.
  bool IsAssigned() const { return FAssigned; }
  // Set since it last went to or came from the server.
  bool IsPending() const { return FPending; }
  void MarkSent() { FPending = false; }
  void Clear();

  void SetNull();
  void SetWideString(const QString& value);
  QString GetWideString() const;
  void SetInt32(int32_t value);
  int32_t GetInt32() const;
  void SetBoolean(bool value);
  bool GetBoolean() const;
  void SetAsCurrency(Currency value);
  Currency AsCurrency() const;
  void SetAsDateTime(TDateTime value);
  TDateTime AsDateTime() const;
  void SetDouble(double value);
  double GetDouble() const;
  // A packet: a data packet, a delta or a save-all packet held in a
  // Variant (its bytes), or Null; Unassigned travels as Null.
  void SetAsVariant(const Variant& value);
  Variant AsVariant() const;
  // An object parameter (dataset, stringlist) in its JSON form: a data
  // packet object or an array of texts; QJsonValue::Null for nil.
  void SetJSONValue(const QJsonValue& value, TDBXKind kind);
  QJsonValue GetJSONValue() const;

  // The wire form: {"t":kind,"v":value} without the ordinal.
  void WriteWire(QJsonObject* out) const;
  // The whole parameter {"o":ordinal,"t":kind,"v":value} as compact JSON
  // text; a packet that is a JSON object goes in as its own text.
  QByteArray WireText(int ordinal) const;
  // The same appended to a request's or an answer's text.
  void AppendWireText(int ordinal, QByteArray* out) const;
  void AppendWireText(int ordinal, std::string* out) const;
  // Reads {"t":...,"v":...}; `expected` (Unknown: take the wire's kind)
  // is the kind the value must have. False with *error on a mismatch.
  // aPacketText, when given, is the text of "v" for a packet object;
  // aText the value of "v" for a text.
  static bool ReadWire(const QJsonObject& in, TDBXKind expected, TDBXValue* out, QString* error,
                       const QByteArray* aPacketText = nullptr, const QString* aText = nullptr);
  // ReadWire from the members "t", "b64" and "v" (undefined when absent).
  static bool ReadWire(const QJsonValue& aType, const QJsonValue& aBase64, const QJsonValue& aValue, TDBXKind expected,
                       TDBXValue* out, QString* error, const QByteArray* aPacketText = nullptr,
                       const QString* aText = nullptr);
  // ReadWire from the members a plain reader took (a packet's text too).
  static bool ReadWire(const ServerMethodWire::TParamMembers& aMembers, TDBXKind expected, TDBXValue* out,
                       QString* error);

 private:
  void Expect(TDBXKind kind) const;
  void Set(TDBXKind kind);
  // ReadWire once the wire's kind is known (Unknown: none given).
  static bool ReadValue(TDBXKind kind, const QJsonValue& aBase64, const QJsonValue& aValue, TDBXKind expected,
                        TDBXValue* out, QString* error, const QByteArray* aPacketText, const QString* aText);
  template <class Out>
  void AppendWire(int ordinal, Out* out) const;

  TDBXKind FKind = TDBXKind::Unknown;
  bool FNull = true;
  bool FAssigned = false;
  bool FPending = false;
  QString FText;
  int32_t FInt = 0;
  bool FBool = false;
  Currency FMoney;
  TDateTime FDateTime;
  double FDouble = 0;
  QByteArray FPacket;  // the packet's bytes (JSON)
  QJsonValue FJson;
};

namespace ServerMethodWire {
// True when aText is one JSON object (RFC 8259, UTF-8) with nothing but
// white space around it.
bool IsJsonObject(const QByteArray& aText);

// The members of a parameter object that its value is read from, each as
// the document would hold it; undefined when absent. A packet's object
// (read by ReadPlainCall) is kept as its own text, V then an empty object.
struct TParamMembers {
  QJsonValue O{QJsonValue::Undefined}, T{QJsonValue::Undefined}, V{QJsonValue::Undefined}, B64{QJsonValue::Undefined};
  QByteArray PacketText;
  TDBXKind Kind = TDBXKind::Unknown;  // the kind T names, when it names one
};
// One parameter of a call's answer: its object, and for a packet whose "v"
// is an object that object's own text (the object then holds an empty
// object in its place), for a text its value (the object holds an empty
// text), so that neither is built as a document. Read without objects, a
// parameter whose members are all plain values (Plain) has only Members.
struct TAnswerParam {
  QJsonObject Object;
  QByteArray PacketText;
  QString Text;
  bool HasText = false;
  bool Plain = false;
  TParamMembers Members;
};
// The parameters of an answer {"params":[...]}: none when "params" is not
// an array, an empty object for an item that is not one. False when the
// answer is not a JSON object.
bool ReadCallAnswer(const QByteArray& aAnswer, std::vector<TAnswerParam>* aParams, bool aObjects = true);
// The same; the largest packet's text takes the answer's own block in
// place of a copy.
bool ReadCallAnswer(QByteArray&& aAnswer, std::vector<TAnswerParam>* aParams, bool aObjects = true);
// A call {"class":…,"method":…,"params":[…]} whose class and method are
// texts and whose parameters are objects of plain values (a number, a
// text, true, false or null) or of type "packet" with an object as value,
// no name given twice in an object: false when the text is anything else,
// which is then read as a document.
bool ReadPlainCall(const char* aFrom, const char* aTo, QString* aClass, QString* aMethod,
                   std::vector<TParamMembers>* aParams);
}  // namespace ServerMethodWire

// Text of a request whose JSON could not be read or had the wrong shape.
QString WireFormatError(const QString& detail);
