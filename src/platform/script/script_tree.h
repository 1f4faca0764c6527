// The script engine's inside: types, values, the checked syntax tree and
// the run context. Only the engine's own sources include it.
#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/script/script_engine.h"
#include "platform/variant.h"

class TClientDataSet;
class TField;

namespace wscript {

// ---- Static types ----
enum class TK { Int, Real, Curr, Bool, Str, Char, Var, DataSet, Field, Array, Record, Nil, Void, Opts };

struct SType;
using STypeP = std::shared_ptr<SType>;
struct SType {
  TK k = TK::Void;
  QString name;
  int bits = 64;        // integer width
  bool isSigned = true;
  bool single = false;  // Single: rounded to float
  int64_t low = 0, high = -1;  // array bounds
  STypeP elem;
  std::vector<QString> fieldNames;  // record fields, folded
  std::vector<STypeP> fieldTypes;
  int64_t cells = 1;  // cells a value occupies (arrays and records)
};

bool IsOrdinal(TK k);
bool IsNumeric(TK k);
QString TypeName(const SType& t);

// ---- Values ----
// One value of any type; Int also holds Bool (0/1), Char (its code) and
// Curr (ten-thousandths).
struct Value {
  TK k = TK::Void;
  int64_t i = 0;
  double d = 0;
  QString s;
  Variant v;
  void* p = nullptr;  // TClientDataSet* or TField*
  std::shared_ptr<std::vector<Value>> items;
};

inline Value MakeInt(int64_t i) {
  Value v;
  v.k = TK::Int;
  v.i = i;
  return v;
}
inline Value MakeReal(double d) {
  Value v;
  v.k = TK::Real;
  v.d = d;
  return v;
}
inline Value MakeBool(bool b) {
  Value v;
  v.k = TK::Bool;
  v.i = b ? 1 : 0;
  return v;
}
inline Value MakeCurr(int64_t raw) {
  Value v;
  v.k = TK::Curr;
  v.i = raw;
  return v;
}
inline Value None() { return Value(); }

// ---- Errors ----
struct ECompile {
  int line, col;
  QString text;
};
// A run-time error: caught by try ... except.
struct ERuntime {
  int line, col;
  QString text;
};
// A crossed limit: ends the run, past every except and finally.
struct ELimit {
  QString text;
};

struct Ctx;

// ---- Expressions ----
struct Expr {
  STypeP type;
  int line = 0, col = 0;
  int depth = 1;  // height of the tree below, bounded by the compiler
  virtual ~Expr() = default;
  virtual Value Eval(Ctx& c) = 0;
  // The storage of a variable, element or record field; null otherwise.
  virtual Value* Ref(Ctx&) { return nullptr; }
  virtual bool IsVariable() const { return false; }
  virtual bool IsConst() const { return false; }
};
using ExprP = std::unique_ptr<Expr>;

// ---- Statements ----
enum class Flow { Normal, Break, Continue, Exit };
struct Stmt {
  int line = 0, col = 0;
  virtual ~Stmt() = default;
  virtual Flow Exec(Ctx& c) = 0;
};
using StmtP = std::unique_ptr<Stmt>;

// ---- Routines ----
enum class PMode { Value, Var, Const };
struct Param {
  QString name;
  STypeP type;
  PMode mode = PMode::Value;
};
struct Routine {
  QString name;
  std::vector<Param> params;
  STypeP result;                // null for a procedure
  std::vector<STypeP> locals;    // [result], value params, locals
  std::vector<int> paramSlot;   // slot (value/const) or ref index (var) of each param
  int refCount = 0;
  StmtP body;
  int line = 0, col = 0;
};

// Built-in routines: checked by the compiler, run with evaluated arguments
// (var arguments as their storage in refs).
struct BuiltinCall;
using BuiltinFn = std::function<Value(Ctx&, BuiltinCall&)>;
struct BuiltinCall : Expr {
  BuiltinFn fn;
  std::vector<ExprP> args;
  std::vector<Value> vals;   // filled before fn
  std::vector<Value*> refs;  // var arguments
  std::vector<bool> isRef;
  Value Eval(Ctx& c) override;
};

// ---- Run context ----
struct Frame {
  std::vector<Value> locals;
  std::vector<Value*> refs;
};

struct HostVar {
  QString name;
  bool isDataSet = false;
  int slot = 0;
};

struct Ctx {
  TScriptLimits limits;
  std::vector<Value> globals;
  Frame* frame = nullptr;
  int depth = 0;      // routine calls
  int evalDepth = 0;  // nested evaluation
  int64_t steps = 0;
  int64_t textTotal = 0;
  int64_t cells = 0;
  int messages = 0;
  uintptr_t stackBase = 0;  // frame address where the run began
  QElapsedTimer timer;
  int64_t pausedMs = 0;
  std::function<void(const QString&)> message;

  void Step(int line, int col);
  void CheckText(const QString& s) const { CheckLength(s.size()); }
  void CheckLength(int64_t n) const;
  void AddCells(int64_t n);
  // Stops a run whose nested calls use more than a bounded share of the stack.
  void CheckStack();
  [[noreturn]] static void Fail(int line, int col, const QString& text);
};

// A text result, within the length limit.
Value MakeStr(Ctx& c, QString s);

// A checked expression node's value in the frame's storage, accounting the
// texts and cells it holds.
Value MakeDefault(Ctx* c, const SType& t);
void Store(Ctx& c, Value& dst, const Value& src);
void Release(Ctx& c, const Value& v);
// src (of static type from) as a value of type to; raises on failure.
Value Convert(const Value& src, const SType& to, int line, int col);
Value FromVariant(const Variant& v, const SType& to, int line, int col);
Variant ToVariant(const Value& v);

// ---- Built-ins ----
struct BuiltinSig {
  // Parameter codes: I integer, R real, C currency, D date, B boolean,
  // S string, V variant, N number (kept), O ordinal (kept), A any (kept);
  // a leading '&' marks a var parameter; "?" before a code makes it and the
  // rest optional. Result the same codes, or '-' for none.
  QString params;
  char result = '-';
  BuiltinFn fn;
};
const QHash<QString, BuiltinSig>& Builtins();

struct Program {
  std::vector<STypeP> globalTypes;
  std::vector<std::unique_ptr<Routine>> routines;
  std::vector<HostVar> hostVars;
  StmtP main;
};

// The compiler: a checked tree, or ECompile.
std::unique_ptr<Program> CompileScript(const QString& text, const std::vector<HostVar>& hostVars);

STypeP BasicType(TK k);
STypeP NamedType(TK k, const QString& name);
STypeP IntType(int bits, bool isSigned, const QString& name);

}  // namespace wscript
