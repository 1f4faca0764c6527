// Signatures of the server methods, made by siggen from the .sig files that
// also make the workstation's proxy classes: the application server checks
// every incoming call against them.
#pragma once
#include <QString>
#include <QStringView>
#include <cstddef>

#include "platform/dbx_kind.h"

enum class TParamMode { In, Out, Var };

struct TParamSignature {
  const char16_t* name;
  TDBXKind kind;
  TParamMode mode;
};

struct TMethodSignature {
  const char16_t* serverClass;
  const char16_t* method;
  const TParamSignature* params;  // paramCount entries
  std::size_t paramCount;
  TDBXKind result;  // Unknown when the method returns nothing

  QString CommandText() const;  // "TClass.Method"
  bool HasResult() const { return result != TDBXKind::Unknown; }
};

struct TSignatureFile {
  const char16_t* source;
  const TMethodSignature* methods;
  std::size_t count;
};

namespace Signatures {
// The signature of TClass.Method, or nullptr when no signature file has it.
const TMethodSignature* Find(QStringView serverClass, QStringView method);
// Every signature, in file and declaration order.
std::size_t Count();
const TMethodSignature& At(std::size_t index);
}  // namespace Signatures
