// The evaluator: what each node of the checked tree does.
#include <QRegularExpression>
#include <cmath>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/script/script_nodes.h"

namespace wscript {

namespace {

// Reports a run-time error at the node's own line and column. It does not return, so callers need
// no fallback value after it.
[[noreturn]] void NodeFail(const Expr& e, const QString& text) { Ctx::Fail(e.line, e.col, text); }

// Makes integer overflow a script error instead of a silently wrapped number.
int64_t CheckedInt(const Expr& e, bool overflow, int64_t v) {
  if (overflow) NodeFail(e, QStringLiteral("Integer overflow"));
  return v;
}

// Refuses infinity and NaN as results: 1e308 * 10 stops the script here instead of spreading
// infinity through later sums.
double CheckedReal(const Expr& e, double v) {
  if (!std::isfinite(v)) NodeFail(e, QStringLiteral("Floating point overflow"));
  return v;
}

int Compare3(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// Maps a three-way comparison to the operator's answer; only the sign of cmp matters. An operator
// that is no comparison yields false.
bool CompareResult(Op op, int cmp) {
  switch (op) {
    case Op::Eq: return cmp == 0;
    case Op::Ne: return cmp != 0;
    case Op::Lt: return cmp < 0;
    case Op::Le: return cmp <= 0;
    case Op::Gt: return cmp > 0;
    case Op::Ge: return cmp >= 0;
    default: return false;
  }
}

// Relies on the comparison operators standing side by side in Op, from Eq to Ge. An operator
// inserted between them would be taken for a comparison.
bool IsCompare(Op op) { return op >= Op::Eq && op <= Op::Ge; }

// Variant arithmetic: texts join and compare as texts; otherwise numbers in
// the widest kind that either side holds.
Value VarBinary(Ctx& c, const BinExpr& e, const Variant& a, const Variant& b) {
  try {
    // At least one side is Null here, so the two are equal only if both are. Null = 0 is False,
    // Null <> 0 is True, and Null + 1 or Null < 1 is an error.
    if (a.isNull() || b.isNull()) {
      if (IsCompare(e.op)) {
        const bool same = a.isNull() == b.isNull();
        if (e.op == Op::Eq) return MakeBool(same);
        if (e.op == Op::Ne) return MakeBool(!same);
      }
      NodeFail(e, QStringLiteral("Invalid variant operation (Null)"));
    }
    const bool textA = a.type() == TVarType::String, textB = b.type() == TVarType::String;
    // Needs text on both sides: '10' < '9' is True as text, while '10' < 9 falls through to the
    // numeric branches and is False.
    if (textA && textB && (e.op == Op::Add || IsCompare(e.op))) {
      if (e.op == Op::Add) {
        Value r;
        r.k = TK::Var;
        const QString s = a.toString() + b.toString();
        c.CheckText(s);
        r.v = Variant(s);
        return r;
      }
      return MakeBool(CompareResult(e.op, Compare3(a.toString().compare(b.toString()))));
    }
    // A text counts as real only if it holds a point or an exponent letter, so '2.5' + 1 is worked
    // out in doubles and '25' + 1 in integers.
    auto isReal = [](const Variant& v) {
      return v.type() == TVarType::Double || v.type() == TVarType::DateTime ||
             (v.type() == TVarType::String && v.toString().contains(QRegularExpression(QStringLiteral("[.eE]"))));
    };
    Value r;
    r.k = TK::Var;
    // Handled before the numeric kinds are widened. One Boolean side makes the operation logical;
    // otherwise it works on the bits of 64-bit integers, so 6 and 3 gives 2.
    if (e.op == Op::And || e.op == Op::Or || e.op == Op::Xor) {
      if (a.type() == TVarType::Boolean || b.type() == TVarType::Boolean) {
        const bool x = a.toBool(), y = b.toBool();
        r.v = Variant(e.op == Op::And ? (x && y) : e.op == Op::Or ? (x || y) : (x != y));
      } else {
        const int64_t x = a.toInt64(), y = b.toInt64();
        r.v = Variant(e.op == Op::And ? (x & y) : e.op == Op::Or ? (x | y) : (x ^ y));
      }
      return r;
    }
    // Real wins over Currency, and / is done in doubles whatever the operands, so 7 / 2 gives 3.5.
    // div and mod are refused once a side is real.
    if (isReal(a) || isReal(b) || e.op == Op::Div) {
      const double x = a.toDouble(), y = b.toDouble();
      if (IsCompare(e.op)) return MakeBool(CompareResult(e.op, x < y ? -1 : (x > y ? 1 : 0)));
      double v = 0;
      switch (e.op) {
        case Op::Add: v = x + y; break;
        case Op::Sub: v = x - y; break;
        case Op::Mul: v = x * y; break;
        case Op::Div:
          if (y == 0) NodeFail(e, QStringLiteral("Division by zero"));
          v = x / y;
          break;
        default: NodeFail(e, QStringLiteral("Invalid variant operation"));
      }
      r.v = Variant(CheckedReal(e, v));
      return r;
    }
    // Reached only when neither side is real, so Currency with an integer stays Currency. Division
    // has already been taken by the branch above.
    if (a.type() == TVarType::Currency || b.type() == TVarType::Currency) {
      const Currency x = a.toCurrency(), y = b.toCurrency();
      if (IsCompare(e.op)) return MakeBool(CompareResult(e.op, x < y ? -1 : (x > y ? 1 : 0)));
      switch (e.op) {
        case Op::Add: r.v = Variant(x + y); break;
        case Op::Sub: r.v = Variant(x - y); break;
        case Op::Mul: r.v = Variant(x * y); break;
        default: NodeFail(e, QStringLiteral("Invalid variant operation"));
      }
      return r;
    }
    const int64_t x = a.toInt64(), y = b.toInt64();
    if (IsCompare(e.op)) return MakeBool(CompareResult(e.op, x < y ? -1 : (x > y ? 1 : 0)));
    int64_t v = 0;
    switch (e.op) {
      case Op::Add: v = CheckedInt(e, __builtin_add_overflow(x, y, &v), v); break;
      case Op::Sub: v = CheckedInt(e, __builtin_sub_overflow(x, y, &v), v); break;
      case Op::Mul: v = CheckedInt(e, __builtin_mul_overflow(x, y, &v), v); break;
      case Op::IntDiv:
      case Op::Mod:
        if (y == 0) NodeFail(e, QStringLiteral("Division by zero"));
        // This quotient does not fit in 64 bits, and C++ leaves both / and % undefined for the
        // pair, so mod is refused as well.
        if (x == INT64_MIN && y == -1) NodeFail(e, QStringLiteral("Integer overflow"));
        v = e.op == Op::IntDiv ? x / y : x % y;
        break;
      default: NodeFail(e, QStringLiteral("Invalid variant operation"));
    }
    r.v = Variant(v);
    return r;
  } catch (const std::exception& ex) {
    // Conversion errors know nothing of the script, so they are given the operator's position
    // here.
    NodeFail(e, QString::fromUtf8(ex.what()));
  }
}

// Evaluates the receiver and insists on a data set. The cast to VarExpr serves only the message,
// which can name the variable when the receiver is a plain one.
TClientDataSet* DataSetOf(Ctx& c, Expr& obj) {
  const Value v = obj.Eval(c);
  if (v.p == nullptr) {
    auto* var = dynamic_cast<VarExpr*>(&obj);
    NodeFail(obj, var != nullptr ? QStringLiteral("Data set '%1' is not assigned").arg(var->name)
                                 : QStringLiteral("Data set is not assigned"));
  }
  return static_cast<TClientDataSet*>(v.p);
}

// A null field may be held and compared by a script; it becomes an error here, when one of its
// properties is used.
TField* FieldOf(Ctx& c, Expr& obj) {
  const Value v = obj.Eval(c);
  if (v.p == nullptr) NodeFail(obj, QStringLiteral("Field is not assigned"));
  return static_cast<TField*>(v.p);
}

}  // namespace

// ---- Variables ----

Value* IndexExpr::Ref(Ctx& c) {
  Value* b = base->Ref(c);
  // Null means the base has no storage to point at. Leaving before the index is evaluated matters:
  // Eval then takes its other path, and a call inside the index would otherwise run twice.
  if (b == nullptr) return nullptr;
  const int64_t k = index->Eval(c).i;
  if (k < low || k > high) NodeFail(*this, QStringLiteral("Index %1 out of range (%2..%3)").arg(k).arg(low).arg(high));
  // Cells are stored from zero whatever the declared bounds: with bounds 5..9, index 7 is cell 2.
  // The pointer leads to the live cell, so a store through it changes the variable itself.
  return &(*b->items)[size_t(k - low)];
}

Value IndexExpr::Eval(Ctx& c) {
  // Characters of a text count from 1, so an empty text has no valid index. The result carries one
  // UTF-16 unit as its code.
  if (onString) {
    const Value s = base->Eval(c);
    const int64_t k = index->Eval(c).i;
    if (k < 1 || k > s.s.size()) NodeFail(*this, QStringLiteral("Index %1 out of range (1..%2)").arg(k).arg(s.s.size()));
    Value r;
    r.k = TK::Char;
    r.i = s.s[qsizetype(k - 1)].unicode();
    return r;
  }
  // Going through the reference copies a single cell; only a base without storage is evaluated as
  // a whole below.
  if (Value* ref = Ref(c)) return *ref;
  const Value b = base->Eval(c);
  const int64_t k = index->Eval(c).i;
  if (k < low || k > high) NodeFail(*this, QStringLiteral("Index %1 out of range (%2..%3)").arg(k).arg(low).arg(high));
  return (*b.items)[size_t(k - low)];
}

Value* MemberExpr::Ref(Ctx& c) {
  Value* b = base->Ref(c);
  // A record keeps its members in items just like array cells. idx is used unchecked, so the tree
  // must supply a position that exists in the record.
  return b == nullptr ? nullptr : &(*b->items)[size_t(idx)];
}

Value MemberExpr::Eval(Ctx& c) {
  if (Value* ref = Ref(c)) return *ref;
  const Value b = base->Eval(c);
  return (*b.items)[size_t(idx)];
}

// ---- Operators ----

Value UnaryExpr::Eval(Ctx& c) {
  const Value v = e->Eval(c);
  switch (mode) {
    case Mode::Int: {
      // On integers, not flips all bits: not 5 is -6.
      if (op == Op::Not) return MakeInt(~v.i);
      int64_t r = 0;
      return MakeInt(CheckedInt(*this, __builtin_sub_overflow(int64_t(0), v.i, &r), r));
    }
    case Mode::Real: return MakeReal(-v.d);
    case Mode::Curr:
      // The lowest raw value has no positive counterpart in 64 bits, so negating it would
      // overflow.
      if (v.i == INT64_MIN) NodeFail(*this, QStringLiteral("Currency overflow"));
      return MakeCurr(-v.i);
    case Mode::Bool: return MakeBool(v.i == 0);
    case Mode::Var: {
      Value r;
      r.k = TK::Var;
      try {
        if (op == Op::Not) {
          r.v = v.v.type() == TVarType::Boolean ? Variant(!v.v.toBool()) : Variant(~v.v.toInt64());
        } else if (v.v.type() == TVarType::Double || v.v.type() == TVarType::DateTime || v.v.type() == TVarType::String) {
          // Text is always negated as a real, even '5', unlike in VarBinary, where digits alone
          // count as an integer.
          r.v = Variant(-v.v.toDouble());
        } else if (v.v.type() == TVarType::Currency) {
          r.v = Variant(-v.v.toCurrency());
        } else {
          const int64_t x = v.v.toInt64();
          if (x == INT64_MIN) NodeFail(*this, QStringLiteral("Integer overflow"));
          r.v = Variant(-x);
        }
      } catch (const std::exception& ex) {
        NodeFail(*this, QString::fromUtf8(ex.what()));
      }
      return r;
    }
    default: return v;
  }
}

Value BinExpr::Eval(Ctx& c) {
  // Short circuit: the right side is not evaluated once the left decides, so a test such as (k <=
  // 10) and (a[k] = 0) stays within the array's bounds. Variant operands do not get this; both are
  // evaluated.
  if (mode == Mode::Bool && (op == Op::And || op == Op::Or)) {
    const bool a = l->Eval(c).i != 0;
    if (op == Op::And && !a) return MakeBool(false);
    if (op == Op::Or && a) return MakeBool(true);
    return MakeBool(r->Eval(c).i != 0);
  }
  // The left side is evaluated before the right, which shows when both call routines that change
  // the same variable.
  const Value a = l->Eval(c);
  const Value b = r->Eval(c);
  switch (mode) {
    case Mode::Int:
    case Mode::Bool: {
      const int64_t x = a.i, y = b.i;
      int64_t v = 0;
      switch (op) {
        case Op::Add: return MakeInt(CheckedInt(*this, __builtin_add_overflow(x, y, &v), v));
        case Op::Sub: return MakeInt(CheckedInt(*this, __builtin_sub_overflow(x, y, &v), v));
        case Op::Mul: return MakeInt(CheckedInt(*this, __builtin_mul_overflow(x, y, &v), v));
        case Op::IntDiv:
        case Op::Mod:
          if (y == 0) NodeFail(*this, QStringLiteral("Division by zero"));
          if (x == INT64_MIN && y == -1) NodeFail(*this, QStringLiteral("Integer overflow"));
          return MakeInt(op == Op::IntDiv ? x / y : x % y);
        case Op::And: return mode == Mode::Bool ? MakeBool((x & y) != 0) : MakeInt(x & y);
        case Op::Or: return mode == Mode::Bool ? MakeBool((x | y) != 0) : MakeInt(x | y);
        case Op::Xor: return mode == Mode::Bool ? MakeBool((x ^ y) != 0) : MakeInt(x ^ y);
        // C++ leaves shifts by 64 or more, or by a negative count, undefined; these give 0
        // instead.
        case Op::Shl: return MakeInt(y < 0 || y > 63 ? 0 : int64_t(uint64_t(x) << y));
        // Shifting as unsigned fills with zeros from the left, so -1 shr 63 is 1, not -1.
        case Op::Shr: return MakeInt(y < 0 || y > 63 ? 0 : int64_t(uint64_t(x) >> y));
        default: return MakeBool(CompareResult(op, x < y ? -1 : (x > y ? 1 : 0)));
      }
    }
    case Mode::Real: {
      const double x = a.d, y = b.d;
      switch (op) {
        case Op::Add: return MakeReal(CheckedReal(*this, x + y));
        case Op::Sub: return MakeReal(CheckedReal(*this, x - y));
        case Op::Mul: return MakeReal(CheckedReal(*this, x * y));
        case Op::Div:
          if (y == 0) NodeFail(*this, QStringLiteral("Division by zero"));
          return MakeReal(CheckedReal(*this, x / y));
        default: return MakeBool(CompareResult(op, x < y ? -1 : (x > y ? 1 : 0)));
      }
    }
    case Mode::Curr: {
      // In this mode i holds the raw scaled integer. The work goes through Currency because
      // multiplying or dividing two raw values directly would get the scale wrong.
      const Currency x = Currency::fromRaw(a.i), y = Currency::fromRaw(b.i);
      try {
        switch (op) {
          case Op::Add: return MakeCurr((x + y).raw());
          case Op::Sub: return MakeCurr((x - y).raw());
          case Op::Mul: return MakeCurr((x * y).raw());
          case Op::Div:
            if (y.isZero()) NodeFail(*this, QStringLiteral("Division by zero"));
            return MakeCurr((x / y).raw());
          default: return MakeBool(CompareResult(op, x < y ? -1 : (x > y ? 1 : 0)));
        }
      } catch (const std::exception& ex) {
        NodeFail(*this, QString::fromUtf8(ex.what()));
      }
    }
    case Mode::Str:
      if (op == Op::Add) {
        // Checked on the summed lengths before joining, so an oversized text is refused without
        // being built.
        c.CheckLength(int64_t(a.s.size()) + b.s.size());
        return MakeStr(c, a.s + b.s);
      }
      // Compares case-sensitively by character code, not by language rules: 'Z' < 'a' is True.
      return MakeBool(CompareResult(op, Compare3(a.s.compare(b.s))));
    case Mode::Var: return VarBinary(c, *this, a.v, b.v);
    // Pointers know only equality: with two different pointers, = gives False and any other
    // operator gives True.
    case Mode::Ptr: return MakeBool((a.p == b.p) == (op == Op::Eq));
  }
  return Value();
}

Value InExpr::Eval(Ctx& c) {
  const int64_t x = e->Eval(c).i;
  // Items are tried in order and evaluated only until one matches; an upper bound is evaluated
  // only if x reaches the lower one. A reversed range such as 5..3 matches nothing, and an empty
  // list gives False.
  for (auto& [lo, hi] : items) {
    const int64_t a = lo->Eval(c).i;
    if (hi ? (x >= a && x <= hi->Eval(c).i) : x == a) return MakeBool(true);
  }
  return MakeBool(false);
}

// ---- Calls ----

namespace {
// Undoes a call on every way out, exceptions included: it releases the locals, puts the caller's
// frame back and lowers the depth. It does not raise the depth itself, so the increment must stand
// directly before it.
struct FrameGuard {
  Ctx& c;
  Frame* saved;
  Frame frame;
  explicit FrameGuard(Ctx& ctx) : c(ctx), saved(ctx.frame) {}
  ~FrameGuard() {
    for (const Value& v : frame.locals) Release(c, v);
    c.frame = saved;
    --c.depth;
  }
};
}  // namespace

// Checks the limits, builds a frame of default locals, fills in the arguments, switches to the new
// frame and runs the body.
Value CallExpr::Eval(Ctx& c) {
  c.Step(line, col);
  // With a limit of 200, 200 calls may be active and the next one fails. ELimit is not caught by a
  // script's own try, so recursion cannot carry on past it.
  if (c.depth >= c.limits.MaxCallDepth)
    throw ELimit{QStringLiteral("Call depth limit exceeded (%1 calls)").arg(c.limits.MaxCallDepth)};
  c.CheckStack();
  ++c.depth;
  FrameGuard guard(c);
  Routine& r = *routine;
  guard.frame.locals.reserve(r.locals.size());
  int64_t cells = 0;
  for (const STypeP& t : r.locals) {
    guard.frame.locals.push_back(MakeDefault(&c, *t));
    if (t->k == TK::Array || t->k == TK::Record) cells += t->cells;
  }
  guard.frame.refs.resize(size_t(r.refCount), nullptr);
  // Arguments are taken in the caller's frame.
  for (size_t k = 0; k < args.size(); ++k) {
    // paramSlot counts in refs for var parameters and in locals for the others, so the mode must
    // be known before the slot is used.
    const Param& p = r.params[k];
    if (p.mode == PMode::Var) {
      // A var parameter is a pointer to the caller's variable, so assignments in the routine take
      // effect there at once.
      guard.frame.refs[size_t(r.paramSlot[k])] = args[k]->Ref(c);
    } else {
      Store(c, guard.frame.locals[size_t(r.paramSlot[k])], args[k]->Eval(c));
    }
  }
  // Must follow the last argument. A call nested in an argument, as in F(G(1)), has by then put
  // the caller's frame back through its own guard.
  c.frame = &guard.frame;
  // Takes the cells of array and record locals off the running count when the body returns or
  // throws, so repeated calls do not add up towards MaxArrayCells.
  struct CellsBack {
    Ctx& c;
    int64_t n;
    ~CellsBack() { c.cells -= n; }
  } cellsBack{c, cells};
  // The flow stops here, so Exit leaves this routine and not its caller.
  r.body->Exec(c);
  if (!r.result) return Value();
  // A function's result lives in local slot 0. It is copied out before the guard releases the
  // locals.
  return guard.frame.locals[0];
}

Value BuiltinCall::Eval(Ctx& c) {
  // Both lists run parallel to args: an argument fills either its value or its reference, and the
  // other entry stays void or null. The built-in reads them from this node.
  vals.assign(args.size(), Value());
  refs.assign(args.size(), nullptr);
  for (size_t k = 0; k < args.size(); ++k) {
    if (isRef[k])
      refs[k] = args[k]->Ref(c);
    else
      vals[k] = args[k]->Eval(c);
  }
  try {
    return fn(c, *this);
  } catch (const ERuntime&) {
    // Errors that are already script errors or limits keep their own text and position; other
    // exceptions are given the position of this call.
    throw;
  } catch (const ELimit&) {
    throw;
  } catch (const std::exception& ex) {
    Ctx::Fail(line, col, QString::fromUtf8(ex.what()));
  }
}

// ---- Data sets and fields ----

Value DsExpr::Eval(Ctx& c) {
  // The receiver is checked before the arguments are evaluated, so a call on an unset data set
  // fails without running them.
  TClientDataSet* ds = DataSetOf(c, *obj);
  std::vector<Value> a;
  for (const ExprP& e : args) a.push_back(e->Eval(c));
  try {
    switch (op) {
      case DsOp::First: ds->First(); return Value();
      case DsOp::Last: ds->Last(); return Value();
      case DsOp::Next: ds->Next(); return Value();
      case DsOp::Prior: ds->Prior(); return Value();
      case DsOp::Edit: ds->Edit(); return Value();
      case DsOp::Post: ds->Post(); return Value();
      case DsOp::Cancel: ds->Cancel(); return Value();
      case DsOp::Eof: return MakeBool(ds->Eof());
      case DsOp::Bof: return MakeBool(ds->Bof());
      case DsOp::IsEmpty: return MakeBool(ds->IsEmpty());
      case DsOp::RecordCount: return MakeInt(ds->RecordCount());
      case DsOp::Locate: return MakeBool(ds->Locate(a[0].s, a[1].v, options));
      case DsOp::FieldByName:
      case DsOp::FindField: {
        Value r;
        r.k = TK::Field;
        // The pointer is passed on even when null, so a script can test the result before using
        // it.
        r.p = op == DsOp::FindField ? ds->FindField(a[0].s) : ds->FieldByName(a[0].s);
        return r;
      }
    }
  } catch (const std::exception& ex) {
    // Turning a data set's exception into a script error gives it a position and lets the script's
    // own try handle it.
    NodeFail(*this, QString::fromUtf8(ex.what()));
  }
  return Value();
}

Value FieldPropExpr::Eval(Ctx& c) {
  TField* f = FieldOf(c, *obj);
  try {
    switch (prop) {
      case FProp::AsString: return MakeStr(c, f->AsString());
      case FProp::AsInteger: return MakeInt(f->AsInteger());
      case FProp::AsFloat: return MakeReal(f->AsFloat());
      case FProp::AsCurrency: return MakeCurr(f->AsCurrency().raw());
      case FProp::AsBoolean: return MakeBool(f->AsBoolean());
      // Scripts see date-times as reals, the same number that Assign turns back into a TDateTime.
      case FProp::AsDateTime: return MakeReal(f->AsDateTime().value());
      case FProp::AsVariant:
      case FProp::Value: {
        Value r;
        r.k = TK::Var;
        r.v = f->AsVariant();
        // Text inside a Variant must obey the length limit too, so it is checked here.
        if (r.v.type() == TVarType::String) c.CheckText(r.v.toString());
        return r;
      }
      case FProp::IsNull: return MakeBool(f->IsNull());
      case FProp::FieldName: return MakeStr(c, f->FieldName());
      case FProp::Clear: f->Clear(); return Value();
    }
  } catch (const std::exception& ex) {
    NodeFail(*this, QString::fromUtf8(ex.what()));
  }
  return Value();
}

void FieldPropExpr::Assign(Ctx& c, const Value& v) {
  TField* f = FieldOf(c, *obj);
  try {
    switch (prop) {
      case FProp::AsString: f->SetAsString(v.s); break;
      case FProp::AsInteger:
        // Script integers have 64 bits but the field setter takes 32: 2147483648 is refused rather
        // than cut to a wrong number.
        if (v.i < INT32_MIN || v.i > INT32_MAX) NodeFail(*this, QStringLiteral("Integer overflow"));
        f->SetAsInteger(int32_t(v.i));
        break;
      case FProp::AsFloat: f->SetAsFloat(v.d); break;
      case FProp::AsCurrency: f->SetAsCurrency(Currency::fromRaw(v.i)); break;
      case FProp::AsBoolean: f->SetAsBoolean(v.i != 0); break;
      case FProp::AsDateTime: f->SetAsDateTime(TDateTime(v.d)); break;
      case FProp::AsVariant:
      case FProp::Value: f->SetAsVariant(v.v); break;
      // The remaining properties cannot be assigned, and nothing happens for them.
      default: break;
    }
  } catch (const ERuntime&) {
    throw;
  } catch (const std::exception& ex) {
    NodeFail(*this, QString::fromUtf8(ex.what()));
  }
}

// ---- Format ----

Value FormatExpr::Eval(Ctx& c) {
  // Placeholders read as %, then optionally an index with a colon, a minus, a width and a point
  // with precision, then the type letter. Anything that does not fit, in the pattern or in the
  // argument's type, is one and the same error.
  const QString f = fmt->Eval(c).s;
  std::vector<Value> a;
  for (const ExprP& e : args) a.push_back(e->Eval(c));
  QString out;
  size_t next = 0;
  auto bad = [this] { NodeFail(*this, QStringLiteral("Format invalid or incompatible with argument")); };
  for (qsizetype k = 0; k < f.size(); ++k) {
    if (f[k] != u'%') {
      out += f[k];
      continue;
    }
    if (++k >= f.size()) bad();
    if (f[k] == u'%') {
      out += u'%';
      continue;
    }
    // Reads ASCII digits from k on and tells whether there were any. The cap of 1000 keeps a
    // pattern from asking for huge padding.
    auto number = [&](int64_t& n) {
      bool any = false;
      n = 0;
      while (k < f.size() && f[k].unicode() < 128 && f[k].isDigit()) {
        n = n * 10 + f[k].digitValue();
        if (n > 1000) bad();
        ++k;
        any = true;
      }
      return any;
    };
    int64_t n = 0;
    bool left = false;
    int64_t width = -1, prec = -1;
    // Digits may be an index or a width, which only the colon decides. For '%5d' the 5 is read, no
    // colon follows, and k goes back so that it is read again as the width.
    const qsizetype mark = k;
    if (number(n) && k < f.size() && f[k] == u':') {
      // An explicit index also moves the running position: '%1:d %d' with 10, 20, 30 gives '20
      // 30'.
      next = size_t(n);
      ++k;
    } else {
      k = mark;
    }
    if (k < f.size() && f[k] == u'-') {
      left = true;
      ++k;
    }
    if (number(n)) width = n;
    if (k < f.size() && f[k] == u'.') {
      ++k;
      // A point without digits means precision 0, because number sets n to 0 first.
      number(n);
      prec = n;
    }
    if (k >= f.size() || next >= a.size()) bad();
    const Value& v = a[next++];
    const QChar kind = f[k].toLower();
    QString piece;
    // Integers are not accepted for the real formats, so '%f' with the integer 1 is an error;
    // neither are texts or date-times held in a Variant.
    auto asReal = [&]() -> double {
      if (v.k == TK::Real) return v.d;
      if (v.k == TK::Curr) return Currency::fromRaw(v.i).toDouble();
      if (v.k == TK::Var && (v.v.type() == TVarType::Double || v.v.type() == TVarType::Currency)) return v.v.toDouble();
      bad();
      return 0;
    };
    if (kind == u'd' || kind == u'u' || kind == u'x') {
      int64_t i = 0;
      if (v.k == TK::Int) i = v.i;
      else if (v.k == TK::Var && (v.v.type() == TVarType::Integer || v.v.type() == TVarType::Int64)) i = v.v.toInt64();
      else bad();
      piece = kind == u'x' ? QString::number(i, 16).toUpper() : QString::number(std::llabs(i));
      // Precision is a minimum number of digits here. The sign is added afterwards, so '%.4d' with
      // -7 gives '-0007'.
      if (prec > 0 && piece.size() < prec) piece = QString(qsizetype(prec - piece.size()), u'0') + piece;
      if (kind != u'x' && i < 0) piece = u'-' + piece;
    } else if (kind == u'f' || kind == u'n' || kind == u'm') {
      const double d = asReal();
      const int places = int(prec < 0 ? 2 : std::min<int64_t>(prec, 18));
      piece = QString::number(d, 'f', places);
      if (kind != u'f') {
        const qsizetype dot = piece.indexOf(u'.');
        const qsizetype start = piece.startsWith(u'-') ? 1 : 0;
        // Commas go in from the right, which keeps the positions still to come valid: 1234567.89
        // becomes 1234,567.89 and then 1,234,567.89. start stops a comma from landing right behind
        // a minus sign, as -123456.00 would otherwise get.
        for (qsizetype p = (dot < 0 ? piece.size() : dot) - 3; p > start; p -= 3) piece.insert(p, u',');
      }
    } else if (kind == u'e') {
      // Precision counts all digits, while Qt counts those after the point, hence the minus 1:
      // '%.3e' with 1234.5 gives '1.23E+03'.
      piece = QString::number(asReal(), 'E', int(prec < 0 ? 15 : std::min<int64_t>(prec, 18)) - 1);
    } else if (kind == u'g') {
      piece = Variant::floatToStr(asReal());
    } else if (kind == u's') {
      if (v.k == TK::Str) piece = v.s;
      else if (v.k == TK::Char) piece = QString(QChar(char16_t(v.i)));
      else if (v.k == TK::Var) piece = v.v.toString();
      else bad();
      // For text, precision is a maximum: '%.3s' with 'abcdef' gives 'abc'.
      if (prec >= 0) piece = piece.left(qsizetype(prec));
    } else {
      bad();
    }
    // Width only ever pads and never cuts: '%5d' with 42 gets three spaces in front, '%-5d' three
    // behind.
    if (width > piece.size()) {
      const QString pad(qsizetype(width - piece.size()), u' ');
      piece = left ? piece + pad : pad + piece;
    }
    out += piece;
    // Checking after each placeholder stops a pattern with many wide fields early, not after the
    // whole text is built.
    c.CheckText(out);
  }
  return MakeStr(c, out);
}

// ---- Statements ----

Flow AssignStmt::Exec(Ctx& c) {
  c.Step(line, col);
  // The value comes before the target: in a[k] := F, a change F makes to k decides which cell is
  // written. The target must have storage, since dst is used without a null test.
  const Value v = rhs->Eval(c);
  Value* dst = lhs->Ref(c);
  Store(c, *dst, v);
  return Flow::Normal;
}

Flow PropAssignStmt::Exec(Ctx& c) {
  c.Step(line, col);
  // The value is evaluated first; Assign then evaluates the receiver and checks it.
  lhs->Assign(c, rhs->Eval(c));
  return Flow::Normal;
}

Flow ExprStmt::Exec(Ctx& c) {
  c.Step(line, col);
  e->Eval(c);
  return Flow::Normal;
}

Flow BlockStmt::Exec(Ctx& c) {
  for (const StmtP& s : list) {
    const Flow f = s->Exec(c);
    // Any jump ends the list and is handed upwards until a loop or a routine call takes it.
    if (f != Flow::Normal) return f;
  }
  return Flow::Normal;
}

Flow IfStmt::Exec(Ctx& c) {
  c.Step(line, col);
  if (cond->Eval(c).i != 0) return then ? then->Exec(c) : Flow::Normal;
  return otherwise ? otherwise->Exec(c) : Flow::Normal;
}

Flow CaseStmt::Exec(Ctx& c) {
  c.Step(line, col);
  // The selector is evaluated once. The first matching label wins, and no other arm runs after it.
  const Value v = sel->Eval(c);
  for (Arm& arm : arms) {
    for (auto& [lo, hi] : arm.labels) {
      bool hit = false;
      if (mode == Mode::Str) hit = v.s == lo.s;
      else if (hi.k == TK::Void) hit = v.i == lo.i;
      else hit = v.i >= lo.i && v.i <= hi.i;
      if (hit) return arm.body ? arm.body->Exec(c) : Flow::Normal;
    }
  }
  return otherwise ? otherwise->Exec(c) : Flow::Normal;
}

Flow ForStmt::Exec(Ctx& c) {
  c.Step(line, col);
  const Value start = from->Eval(c);
  // Both bounds are evaluated once, before the loop variable is touched, so the body cannot move
  // the end.
  const int64_t last = to->Eval(c).i;
  Value* v = var->Ref(c);
  // The loop counts in its own copy, so assigning to the variable in the body does not change the
  // number of turns. The copy also keeps the start value's kind.
  Value cur = start;
  // An empty range leaves the loop variable as it was.
  if (down ? cur.i < last : cur.i > last) return Flow::Normal;
  while (true) {
    Store(c, *v, cur);
    // Counted on each turn so that even a loop with an empty body uses up steps.
    c.Step(line, col);
    const Flow f = body ? body->Exec(c) : Flow::Normal;
    if (f == Flow::Break) break;
    if (f == Flow::Exit) return f;
    // Testing before stepping avoids an overflow when the end is the largest integer, and leaves
    // the variable at the end value: 1 to 3 ends with 3.
    if (cur.i == last) break;
    cur.i += down ? -1 : 1;
  }
  return Flow::Normal;
}

Flow WhileStmt::Exec(Ctx& c) {
  while (true) {
    // Standing before the condition, this bounds a loop that never ends even if its body is empty.
    c.Step(line, col);
    if (cond->Eval(c).i == 0) break;
    const Flow f = body ? body->Exec(c) : Flow::Normal;
    if (f == Flow::Break) break;
    if (f == Flow::Exit) return f;
  }
  return Flow::Normal;
}

Flow RepeatStmt::Exec(Ctx& c) {
  while (true) {
    c.Step(line, col);
    Flow f = Flow::Normal;
    for (const StmtP& s : body) {
      f = s->Exec(c);
      if (f != Flow::Normal) break;
    }
    // Break and Exit skip the until condition; any other jump only cuts this turn short, and the
    // condition is still tested.
    if (f == Flow::Break) break;
    if (f == Flow::Exit) return f;
    if (cond->Eval(c).i != 0) break;
  }
  return Flow::Normal;
}

Flow JumpStmt::Exec(Ctx& c) {
  c.Step(line, col);
  return flow;
}

namespace {
Flow RunList(Ctx& c, const std::vector<StmtP>& list) {
  for (const StmtP& s : list) {
    const Flow f = s->Exec(c);
    if (f != Flow::Normal) return f;
  }
  return Flow::Normal;
}
}  // namespace

Flow TryStmt::Exec(Ctx& c) {
  c.Step(line, col);
  // Remembered so that the handler runs in the frame and at the depth of this statement, wherever
  // the error arose.
  Frame* const frame = c.frame;
  const int depth = c.depth;
  if (!isFinally) {
    try {
      return RunList(c, body);
    } catch (const ERuntime&) {
      c.frame = frame;
      c.depth = depth;
    }
    // Runs after the catch block has ended, so an error raised in the handler goes to the next
    // enclosing try.
    return RunList(c, handler);
  }
  Flow f = Flow::Normal;
  try {
    f = RunList(c, body);
  } catch (const ERuntime&) {
    c.frame = frame;
    c.depth = depth;
    // The handler's own jump is ignored on this path, and the first error then continues. If the
    // handler itself fails, its error takes over.
    RunList(c, handler);
    throw;
  }
  const Flow g = RunList(c, handler);
  // A jump made in the finally part overrides the body's; otherwise an Exit or Break from the body
  // resumes after it.
  return g != Flow::Normal ? g : f;
}

}  // namespace wscript
