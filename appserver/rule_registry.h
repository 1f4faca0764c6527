// TRuleRegistry: the server methods the endpoint dispatches to, by class
// and method name.
//
// The methods of the signature files are registered by generated code
// (siggen --server): each .sig file gives a header declaring srv::<class>
// with one member function per method, and a registration that adds every
// method a rule defines. A rule is the out-of-class definition of that
// member:
//
//   int srv::TConnectAliveRule::CheckSum(int a, int b) { return a + b; }
//
// The methods after a "served by TOther" line of the file are members of
// srv::TOther instead, registered under the class's name: another rule
// folder's part of the class.
//
// In the registration unit the members are declared weak, so a method that
// no rule defines resolves to null there and stays out of the registry
// (the endpoint answers "Server method TClass.Method is not implemented");
// the application server's library is linked whole, so that every rule's
// definition is in the program.
//
// Rules that no signature file declares (tests) register by hand, in one
// line per method; the parameter kinds and modes come from the C++
// signature:
//
//   r.Class<TTestRule>(QStringLiteral("TTestRule")).Method(u"Add", &TTestRule::Add, {u"a", u"b"});
//
// Inputs are taken by value or const reference; out and var parameters by
// non-const reference. Kinds: QString (text), int (int32), bool, Currency
// (money), TDateTime (datetime), double, Variant (packet), QStringList*
// (stringlist) and TClientDataSet* (dataset), the last two as var
// references. When the method's signature file knows it, the names, the
// out/var modes and the kinds are taken from there and the C++ signature
// must agree with it (a mismatch stops the server at start).
#pragma once
#include <QHash>
#include <QJsonArray>
#include <QString>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "appserver/server_rule.h"
#include "platform/client_data_set.h"
#include "platform/server_method_wire.h"

enum class TRuleParamMode { In, Out, Var, OutOrVar };  // OutOrVar: a reference the signature files do not name

struct TRuleParamInfo {
  QString name;
  TDBXKind kind = TDBXKind::Unknown;
  TRuleParamMode mode = TRuleParamMode::In;
};

struct TRuleMethod {
  QString className;
  QString methodName;
  QString fullName;  // "TClass.Method", set by the registry
  std::vector<TRuleParamInfo> params;
  TDBXKind result = TDBXKind::Unknown;  // Unknown: no result
  // values has params.size() + 1 entries, the result last; inputs decoded,
  // outputs written back.
  std::function<void(TRuleContext&, std::vector<TDBXValue>& values)> invoke;
  // Checks an operator's password (PBKDF2): runs on the server's small
  // pool of password checks, not among the other calls.
  bool checksPassword = false;
  // Neither reads the database nor waits: carried out on the connection's
  // own thread, without the hand-over to a worker and back.
  bool quick = false;
  // The operator right a call needs (method_rights.h): OpenMethod, or
  // AnyOperator, or a right's position; otherRight, when set, does as well.
  int right = -1;
  int otherRight = 0;
};

namespace RuleBinding {

template <class T>
struct Kind;
template <>
struct Kind<QString> {
  static constexpr TDBXKind kind = TDBXKind::Text;
  static QString Get(const TDBXValue& v) { return v.GetWideString(); }
  static void Put(TDBXValue& v, const QString& x) { v.SetWideString(x); }
};
template <>
struct Kind<int> {
  static constexpr TDBXKind kind = TDBXKind::Int32;
  static int Get(const TDBXValue& v) { return v.GetInt32(); }
  static void Put(TDBXValue& v, int x) { v.SetInt32(x); }
};
template <>
struct Kind<bool> {
  static constexpr TDBXKind kind = TDBXKind::Bool;
  static bool Get(const TDBXValue& v) { return v.GetBoolean(); }
  static void Put(TDBXValue& v, bool x) { v.SetBoolean(x); }
};
template <>
struct Kind<Currency> {
  static constexpr TDBXKind kind = TDBXKind::Money;
  static Currency Get(const TDBXValue& v) { return v.AsCurrency(); }
  static void Put(TDBXValue& v, Currency x) { v.SetAsCurrency(x); }
};
template <>
struct Kind<TDateTime> {
  static constexpr TDBXKind kind = TDBXKind::DateTime;
  static TDateTime Get(const TDBXValue& v) { return v.AsDateTime(); }
  static void Put(TDBXValue& v, TDateTime x) { v.SetAsDateTime(x); }
};
template <>
struct Kind<double> {
  static constexpr TDBXKind kind = TDBXKind::Double;
  static double Get(const TDBXValue& v) { return v.GetDouble(); }
  static void Put(TDBXValue& v, double x) { v.SetDouble(x); }
};
template <>
struct Kind<Variant> {
  static constexpr TDBXKind kind = TDBXKind::Packet;
  // An out packet that the rule leaves alone travels back as Null.
  static Variant Get(const TDBXValue& v) { return v.IsAssigned() ? v.AsVariant() : Variant(); }
  static void Put(TDBXValue& v, const Variant& x) { v.SetAsVariant(x); }
};
template <>
struct Kind<QStringList*> {
  static constexpr TDBXKind kind = TDBXKind::StringList;
  static QStringList* Get(const TDBXValue& v);
  static void Put(TDBXValue& v, QStringList* x);
};
template <>
struct Kind<TClientDataSet*> {
  static constexpr TDBXKind kind = TDBXKind::DataSet;
  static TClientDataSet* Get(const TDBXValue& v);
  static void Put(TDBXValue& v, TClientDataSet* x);
};

// An object parameter of a generated call: the object decoded, and the
// one the rule put in its place; both are freed afterwards (a rule never
// frees the object it was handed).
template <class T>
struct TObjectArg {
  explicit TObjectArg(const TDBXValue& v) : now(Kind<T*>::Get(v)), original(now) {}
  ~TObjectArg() {
    if (now != original) delete original;
    delete now;
  }
  TObjectArg(const TObjectArg&) = delete;
  TObjectArg& operator=(const TObjectArg&) = delete;
  T* now;
  T* const original;
};

// Whether a weakly declared member has a definition in the program.
template <class F>
bool Defined(F f) {
  return f != nullptr;
}

template <class A>
struct Arg {
  using Base = std::remove_cvref_t<A>;
  static constexpr bool isRef = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
  static constexpr bool isObject = std::is_pointer_v<Base>;
  static_assert(!isObject || isRef, "object parameters are var references");
};

// Frees the objects of object parameters: the one decoded and, when the
// rule put another in its place, that one too (a rule never frees the
// object it was handed).
template <class T>
void FreeObject(T& now, const T& original) {
  if constexpr (std::is_pointer_v<T>) {
    if (now != original) delete original;
    delete now;
    now = nullptr;
  }
}

template <class Rule, class R, class... A, std::size_t... I>
void Invoke(R (Rule::*fn)(A...), TRuleContext& ctx, std::vector<TDBXValue>& values, std::index_sequence<I...>) {
  std::tuple<typename Arg<A>::Base...> args{Kind<typename Arg<A>::Base>::Get(values[I])...};
  const std::tuple<typename Arg<A>::Base...> originals = args;
  struct Guard {
    decltype(args)& a;
    const decltype(args)& o;
    ~Guard() { (FreeObject(std::get<I>(a), std::get<I>(o)), ...); }
  } guard{args, originals};
  Rule rule(ctx);
  if constexpr (std::is_void_v<R>) {
    (rule.*fn)(std::get<I>(args)...);
  } else {
    Kind<std::remove_cvref_t<R>>::Put(values[sizeof...(A)], (rule.*fn)(std::get<I>(args)...));
  }
  ((Arg<A>::isRef ? Kind<typename Arg<A>::Base>::Put(values[I], std::get<I>(args)) : void()), ...);
}

}  // namespace RuleBinding

class TRuleRegistry;
struct TMethodSignature;

template <class Rule>
class TRuleClass {
 public:
  TRuleClass(TRuleRegistry& registry, const QString& name) : FRegistry(registry), FName(name) {}

  template <class R, class... A>
  TRuleClass& Method(const char16_t* name, R (Rule::*fn)(A...), std::initializer_list<const char16_t*> names = {}) {
    TRuleMethod m;
    m.className = FName;
    m.methodName = QString::fromUtf16(name);
    const TDBXKind kinds[] = {TDBXKind::Unknown, RuleBinding::Kind<typename RuleBinding::Arg<A>::Base>::kind...};
    const bool refs[] = {false, RuleBinding::Arg<A>::isRef...};
    const std::vector<const char16_t*> given(names);
    for (std::size_t i = 0; i < sizeof...(A); ++i) {
      TRuleParamInfo p;
      p.kind = kinds[i + 1];
      p.mode = refs[i + 1] ? TRuleParamMode::OutOrVar : TRuleParamMode::In;
      p.name = i < given.size() ? QString::fromUtf16(given[i]) : QStringLiteral("p%1").arg(i);
      m.params.push_back(p);
    }
    if constexpr (!std::is_void_v<R>) m.result = RuleBinding::Kind<std::remove_cvref_t<R>>::kind;
    m.invoke = [fn](TRuleContext& ctx, std::vector<TDBXValue>& values) {
      RuleBinding::Invoke(fn, ctx, values, std::index_sequence_for<A...>{});
    };
    Add(std::move(m));
    return *this;
  }

 private:
  void Add(TRuleMethod m);
  TRuleRegistry& FRegistry;
  QString FName;
};

class TRuleRegistry {
 public:
  template <class Rule>
  TRuleClass<Rule> Class(const QString& name) {
    return TRuleClass<Rule>(*this, name);
  }
  // Checks the method against its signature file and adds it; raises
  // std::logic_error on a duplicate or a disagreement.
  void Add(TRuleMethod method);
  // A method of a signature file with its generated call.
  using TInvoke = void (*)(TRuleContext&, std::vector<TDBXValue>&);
  void AddDeclared(const TMethodSignature& signature, TInvoke call);
  // While on, a method added again replaces the one registered before
  // (tests put their own rules in place of real ones).
  void SetReplacing(bool on) { FReplacing = on; }

  // Marks a registered method as one that checks a password; false when
  // there is no such method.
  bool MarkPasswordCheck(const QString& className, const QString& methodName);
  // Marks a registered method as quick (TRuleMethod::quick); false when
  // there is no such method.
  bool MarkQuick(const QString& className, const QString& methodName);

  const TRuleMethod* Find(const QString& className, const QString& methodName) const;
  // The same by the method's full name, "TClass.Method".
  const TRuleMethod* Find(const QString& fullName) const;
  bool HasClass(const QString& className) const;
  std::size_t Count() const { return FMethods.size(); }

 private:
  std::map<QString, TRuleMethod> FMethods;  // "TClass.Method"
  std::map<QString, int> FClasses;
  // The same methods by class and method, found without a text made.
  QHash<QString, QHash<QString, const TRuleMethod*>> FByName;
  bool FReplacing = false;
};

template <class Rule>
void TRuleClass<Rule>::Add(TRuleMethod m) {
  FRegistry.Add(std::move(m));
}

// Registers every rule class of the server.
void RegisterAllRules(TRuleRegistry& registry);
// The methods of the signature files that rules define (generated).
void RegisterGeneratedRules(TRuleRegistry& registry);
