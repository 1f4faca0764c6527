// The node kinds of the checked tree (compiler and evaluator).
#pragma once
#include "platform/script/script_tree.h"

namespace wscript {

struct LitExpr : Expr {
  Value val;
  Value Eval(Ctx&) override { return val; }
  bool IsConst() const override { return true; }
};

// Selects which storage idx counts in: the run's globals, the current frame's locals, or its refs,
// which are already pointers to storage held elsewhere.
enum class Scope { Global, Local, Ref };
struct VarExpr : Expr {
  Scope scope = Scope::Global;
  int idx = 0;
  QString name;
  // Affects only IsVariable. Ref still hands out the storage, so code that writes must ask
  // IsVariable first.
  bool readOnly = false;
  Value* Ref(Ctx& c) override {
    switch (scope) {
      case Scope::Global: return &c.globals[size_t(idx)];
      case Scope::Local: return &c.frame->locals[size_t(idx)];
      case Scope::Ref: return c.frame->refs[size_t(idx)];
    }
    return nullptr;
  }
  // Copying a Value copies its items pointer, so an array or record result still shares its cells
  // with the variable.
  Value Eval(Ctx& c) override { return *Ref(c); }
  bool IsVariable() const override { return !readOnly; }
};

struct IndexExpr : Expr {
  ExprP base, index;
  bool onString = false;
  int64_t low = 0, high = 0;
  Value* Ref(Ctx& c) override;
  Value Eval(Ctx& c) override;
  // A character of a string is never a variable, while an array element is one exactly when its
  // array is.
  bool IsVariable() const override { return !onString && base->IsVariable(); }
};

struct MemberExpr : Expr {
  ExprP base;
  int idx = 0;
  Value* Ref(Ctx& c) override;
  Value Eval(Ctx& c) override;
  bool IsVariable() const override { return base->IsVariable(); }
};

// Converts to this node's own type, which must be set because Eval dereferences it. A constant
// operand makes the node constant, yet Eval can still raise, at this node's line and col.
struct ConvExpr : Expr {
  ExprP e;
  Value Eval(Ctx& c) override { return Convert(e->Eval(c), *type, line, col); }
  bool IsConst() const override { return e->IsConst(); }
};

enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Shl, Shr, Eq, Ne, Lt, Le, Gt, Ge, Neg, Not };
enum class Mode { Int, Real, Curr, Str, Bool, Var, Ptr };

struct UnaryExpr : Expr {
  Op op = Op::Neg;
  Mode mode = Mode::Int;
  ExprP e;
  Value Eval(Ctx& c) override;
  bool IsConst() const override { return e->IsConst(); }
};

struct BinExpr : Expr {
  Op op = Op::Add;
  Mode mode = Mode::Int;
  ExprP l, r;
  Value Eval(Ctx& c) override;
  // Both sides must be constant: 2 * 3 is, 2 * x is not.
  bool IsConst() const override { return l->IsConst() && r->IsConst(); }
};

struct InExpr : Expr {
  ExprP e;
  std::vector<std::pair<ExprP, ExprP>> items;  // value, or range when second is set
  Value Eval(Ctx& c) override;
};

struct CallExpr : Expr {
  // Not owned here. Program holds its routines by unique_ptr, so this address stays valid while
  // that vector grows.
  Routine* routine = nullptr;
  std::vector<ExprP> args;
  Value Eval(Ctx& c) override;
};

enum class DsOp { First, Last, Next, Prior, Edit, Post, Cancel, Eof, Bof, IsEmpty, RecordCount, Locate,
                  FieldByName, FindField };
struct DsExpr : Expr {
  ExprP obj;
  DsOp op = DsOp::First;
  std::vector<ExprP> args;
  unsigned options = 0;
  Value Eval(Ctx& c) override;
};

enum class FProp { AsString, AsInteger, AsFloat, AsCurrency, AsBoolean, AsDateTime, AsVariant, Value, IsNull,
                   FieldName, Clear };
// A field property has no Value storage: Ref stays null and IsVariable false, as inherited from
// Expr, so writing goes through Assign.
struct FieldPropExpr : Expr {
  ExprP obj;
  FProp prop = FProp::Value;
  Value Eval(Ctx& c) override;
  void Assign(Ctx& c, const Value& v);
};

struct FormatExpr : Expr {
  ExprP fmt;
  std::vector<ExprP> args;
  Value Eval(Ctx& c) override;
};

// ---- Statements ----
struct AssignStmt : Stmt {
  ExprP lhs, rhs;
  Flow Exec(Ctx& c) override;
};
struct PropAssignStmt : Stmt {
  // Held as the concrete type because Assign is not part of Expr.
  std::unique_ptr<FieldPropExpr> lhs;
  ExprP rhs;
  Flow Exec(Ctx& c) override;
};
struct ExprStmt : Stmt {
  ExprP e;
  Flow Exec(Ctx& c) override;
};
struct BlockStmt : Stmt {
  std::vector<StmtP> list;
  Flow Exec(Ctx& c) override;
};
struct IfStmt : Stmt {
  ExprP cond;
  StmtP then, otherwise;
  Flow Exec(Ctx& c) override;
};
struct CaseStmt : Stmt {
  struct Arm {
    // Labels are finished values rather than expressions, so they need no evaluation during the
    // run.
    std::vector<std::pair<Value, Value>> labels;  // low, high (high.k Void: single)
    StmtP body;
  };
  ExprP sel;
  Mode mode = Mode::Int;
  std::vector<Arm> arms;
  StmtP otherwise;
  Flow Exec(Ctx& c) override;
};
struct ForStmt : Stmt {
  ExprP var, from, to;
  bool down = false;
  StmtP body;
  Flow Exec(Ctx& c) override;
};
struct WhileStmt : Stmt {
  ExprP cond;
  StmtP body;
  Flow Exec(Ctx& c) override;
};
struct RepeatStmt : Stmt {
  std::vector<StmtP> body;
  ExprP cond;
  Flow Exec(Ctx& c) override;
};
struct JumpStmt : Stmt {
  // One node type serves each kind of jump; flow tells which.
  Flow flow = Flow::Break;
  Flow Exec(Ctx& c) override;
};
struct TryStmt : Stmt {
  std::vector<StmtP> body, handler;
  // Tells whether handler is a finally part or an except part.
  bool isFinally = false;
  Flow Exec(Ctx& c) override;
};

}  // namespace wscript
