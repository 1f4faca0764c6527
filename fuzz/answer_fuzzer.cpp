// An answer body of the server-method transport, read as the workstation
// reads it (one strict pass that keeps packets and texts as their own
// text) and as a JSON document. What the strict pass takes, the document
// reader takes too, with the same parameters; what the document reader
// takes, written out again as the server writes it, the strict pass takes.
// (The document reader is the more lenient one: it lets control characters
// stand in texts.)
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "platform/server_method_wire.h"

namespace {

// The answer's parameters as the strict reader gives them, or Require
// fails when they differ from the document's.
void RequireSameParameters(const QByteArray& bytes, const QJsonDocument& doc) {
  std::vector<ServerMethodWire::TAnswerParam> params;
  Require(ServerMethodWire::ReadCallAnswer(bytes, &params), "the answer reader refuses what the strict pass takes");
  const QJsonArray expected = doc.object().value(QStringLiteral("params")).toArray();
  Require(params.size() == size_t(expected.size()), "the answer reader found another number of parameters");
  for (size_t i = 0; i < params.size(); ++i) {
    const ServerMethodWire::TAnswerParam& p = params[i];
    QJsonObject o = p.Object;
    if (!p.PacketText.isNull()) {
      Require(ServerMethodWire::IsJsonObject(p.PacketText), "a packet kept as text is not one JSON object");
      o.insert(QStringLiteral("v"), QJsonDocument::fromJson(p.PacketText).object());
    }
    if (p.HasText) o.insert(QStringLiteral("v"), p.Text);
    Require(o == expected.at(qsizetype(i)).toObject(), "a parameter reads otherwise than in the document");
  }
  // Read without objects: a plain parameter's members as in the document.
  std::vector<ServerMethodWire::TAnswerParam> members;
  Require(ServerMethodWire::ReadCallAnswer(bytes, &members, false) && members.size() == params.size(),
          "the answer reader without objects reads another answer");
  for (size_t i = 0; i < members.size(); ++i) {
    if (!members[i].Plain) continue;
    const QJsonObject o = expected.at(qsizetype(i)).toObject();
    const ServerMethodWire::TParamMembers& m = members[i].Members;
    Require(m.O == o.value(QStringLiteral("o")) && m.T == o.value(QStringLiteral("t")) &&
                m.V == o.value(QStringLiteral("v")) && m.B64 == o.value(QStringLiteral("b64")),
            "a plain parameter reads otherwise than in the document");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  const bool isObject = error.error == QJsonParseError::NoError && doc.isObject();
  const bool strict = ServerMethodWire::IsJsonObject(bytes);
  Require(!strict || isObject, "the strict pass takes what is no JSON object");
  std::vector<ServerMethodWire::TAnswerParam> params;
  Require(ServerMethodWire::ReadCallAnswer(bytes, &params) == strict, "the answer reader and the strict pass disagree");
  if (strict) RequireSameParameters(bytes, doc);
  if (isObject) {
    const QByteArray written = doc.toJson(QJsonDocument::Compact);
    Require(ServerMethodWire::IsJsonObject(written), "the strict pass refuses an object as the server writes it");
    RequireSameParameters(written, doc);
  }
  return 0;
}
