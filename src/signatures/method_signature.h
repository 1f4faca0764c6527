// Signatures of the server methods, made by siggen from the .sig files that
// also make the workstation's proxy classes: the application server checks
// every incoming call against them.
#pragma once
#include <QString>
#include <QStringView>
#include <cstddef>

enum class TParamKind { None, Text, Int32, Bool, Money, DateTime, Double, Packet, DataSet, StringList };
enum class TParamMode { In, Out, Var };

struct TParamSignature {
  const char16_t* name;
  TParamKind kind;
  TParamMode mode;
};

struct TMethodSignature {
  const char16_t* serverClass;
  const char16_t* method;
  const TParamSignature* params;  // paramCount entries
  std::size_t paramCount;
  TParamKind result;  // None when the method returns nothing

  QString CommandText() const;  // "TClass.Method"
  bool HasResult() const { return result != TParamKind::None; }
};

struct TSignatureFile {
  const char16_t* source;
  const TMethodSignature* methods;
  std::size_t count;
};

// The short kind names of the signature files ("text", "int32", ...).
QString ParamKindName(TParamKind kind);

namespace Signatures {
// The signature of TClass.Method, or nullptr when no signature file has it.
const TMethodSignature* Find(QStringView serverClass, QStringView method);
// Every signature, in file and declaration order.
std::size_t Count();
const TMethodSignature& At(std::size_t index);
}  // namespace Signatures
