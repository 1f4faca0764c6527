// TDBXCommand: a server-method command ("DataSnap.ServerMethod" with the
// text "TClass.Method") on a TDBXConnection.
//
// Parameters are addressed by ordinal in declared order, out and var
// parameters counted; the result sits at the ordinal after the last
// parameter. The caller sets the inputs (any setter of TDBXValue), calls
// ExecuteUpdate, and reads the out and var parameters and the result. A
// parameter set since the last execution travels to the server; the values
// the server answers replace those of the out and var parameters and the
// result.
#pragma once
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/server_method_wire.h"

class TDBXCommand;
class TDBXConnection;

enum class TDBXParameterDirection { Unknown, In, Out, InOut, ReturnValue };

class TDBXParameter {
 public:
  TDBXValue* Value() { return &FValue; }
  const TDBXValue* Value() const { return &FValue; }
  int Ordinal() const { return FOrdinal; }
  // Name, kind and direction are known once the server described the
  // method (GetParameterByName asks it).
  const QString& Name() const { return FName; }
  TDBXKind DataType() const { return FKind; }
  TDBXParameterDirection ParameterDirection() const { return FDirection; }

 private:
  friend class TDBXCommand;
  friend class TDBXParameterList;
  int FOrdinal = 0;
  QString FName;
  TDBXKind FKind = TDBXKind::Unknown;
  TDBXParameterDirection FDirection = TDBXParameterDirection::Unknown;
  TDBXValue FValue;
};

class TDBXParameterList {
 public:
  // The parameter at the ordinal, made on first use; raises TDBXError for a
  // negative ordinal.
  TDBXParameter* GetParameterByOrdinal(int ordinal);
  TDBXParameter* operator[](int ordinal) { return GetParameterByOrdinal(ordinal); }
  // Asks the server for the method's parameters the first time; raises
  // TDBXError when the method has no parameter of that name.
  TDBXParameter* GetParameterByName(const QString& name);
  int Count() const { return int(FParams.size()); }

 private:
  friend class TDBXCommand;
  explicit TDBXParameterList(TDBXCommand* owner) : FOwner(owner) {}
  TDBXCommand* FOwner;
  std::deque<TDBXParameter> FParams;  // stable addresses
};

class TDBXCommand {
 public:
  static constexpr const char16_t* ServerMethodType = u"DataSnap.ServerMethod";

  ~TDBXCommand();
  TDBXCommand(const TDBXCommand&) = delete;
  TDBXCommand& operator=(const TDBXCommand&) = delete;

  QString CommandType;
  QString Text;  // "TClass.Method"

  // Checks the type and the text; raises TDBXError when either is wrong.
  // Costs no round trip.
  void Prepare();
  bool IsPrepared() const { return FPrepared; }
  TDBXParameterList* Parameters() { return &FParameters; }

  // Runs the method on the server. Raises TDBXError with the server's text,
  // or TDBXNetworkError when the link fails; the parameters' answers are
  // then left as they were.
  void ExecuteUpdate();

  // Hands an object to the command, which frees it at its next execution or
  // when it is freed itself.
  template <class T>
  void FreeOnExecute(T* object) {
    if (object) FFreeOnExecute.emplace_back([object] { delete object; });
  }

  TDBXConnection* Connection() const { return FConnection; }
  const QString& ServerClassName() const { return FClass; }
  const QString& MethodName() const { return FMethod; }

 private:
  friend class TDBXConnection;
  friend class TDBXParameterList;
  explicit TDBXCommand(TDBXConnection* connection);
  void Describe();
  void FreeObjects();

  TDBXConnection* FConnection;
  TDBXParameterList FParameters;
  bool FPrepared = false;
  bool FDescribed = false;
  QString FClass;
  QString FMethod;
  QByteArray FCallHead;  // {"class":…,"method":…,"params":[
  std::vector<std::function<void()>> FFreeOnExecute;
};
