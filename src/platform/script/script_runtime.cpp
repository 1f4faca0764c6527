/*
 * Implements the values of a running script and the limits on what a run may use. MakeDefault
 * builds storage for a type, Store writes into it and Release takes its text off the count.
 * Convert changes a value's kind, passing through ToVariant and FromVariant when a Variant is
 * involved. The counters live in Ctx: a crossed limit throws ELimit, while a failed conversion
 * throws ERuntime through Ctx::Fail.
 */
#include <cmath>
#include <limits>

#include "platform/client_data_set.h"
#include "platform/script/script_tree.h"

namespace wscript {

bool IsOrdinal(TK k) { return k == TK::Int || k == TK::Char || k == TK::Bool; }
bool IsNumeric(TK k) { return k == TK::Int || k == TK::Real || k == TK::Curr; }

// A type's own name wins; an unnamed array is described through its element type, as in "array of
// Integer", so elem must be set.
QString TypeName(const SType& t) {
  if (!t.name.isEmpty()) return t.name;
  switch (t.k) {
    case TK::Array: return QStringLiteral("array of ") + TypeName(*t.elem);
    case TK::Record: return QStringLiteral("record");
    case TK::Nil: return QStringLiteral("nil");
    default: return QStringLiteral("?");
  }
}

// The table is indexed by the number of the kind, so its order must follow TK exactly. Array and
// Record have no single basic type and give null, which callers must test for. The objects are
// shared, so changing one would change it for all its users.
STypeP BasicType(TK k) {
  static const STypeP types[] = {
      IntType(32, true, QStringLiteral("Integer")),
      NamedType(TK::Real, QStringLiteral("Double")),
      NamedType(TK::Curr, QStringLiteral("Currency")),
      NamedType(TK::Bool, QStringLiteral("Boolean")),
      NamedType(TK::Str, QStringLiteral("String")),
      NamedType(TK::Char, QStringLiteral("Char")),
      NamedType(TK::Var, QStringLiteral("Variant")),
      NamedType(TK::DataSet, QStringLiteral("TDataSet")),
      NamedType(TK::Field, QStringLiteral("TField")),
      nullptr,
      nullptr,
      NamedType(TK::Nil, QStringLiteral("nil")),
      NamedType(TK::Void, QString()),
      NamedType(TK::Opts, QStringLiteral("TLocateOptions")),
  };
  return types[int(k)];
}

STypeP NamedType(TK k, const QString& name) {
  auto t = std::make_shared<SType>();
  t->k = k;
  t->name = name;
  return t;
}

STypeP IntType(int bits, bool isSigned, const QString& name) {
  auto t = std::make_shared<SType>();
  t->k = TK::Int;
  t->bits = bits;
  t->isSigned = isSigned;
  t->name = name;
  return t;
}

// ---- Context ----

void Ctx::Fail(int line, int col, const QString& text) { throw ERuntime{line, col, text}; }

void Ctx::Step(int line, int col) {
  (void)line;
  (void)col;
  // Exactly MaxSteps steps are allowed; the next one throws.
  if (++steps > limits.MaxSteps)
    throw ELimit{QStringLiteral("Step limit exceeded (%1 steps)").arg(limits.MaxSteps)};
  // The clock is read only on every 1024th step to keep steps cheap, so a timeout is noticed
  // slightly late. Time in pausedMs does not count.
  if ((steps & 1023) == 0 && timer.elapsed() - pausedMs > limits.MaxMilliseconds)
    throw ELimit{QStringLiteral("Time limit exceeded (%1 ms)").arg(limits.MaxMilliseconds)};
}

// Takes a length rather than a text, so a caller can test a size before building the result. A
// length equal to the limit passes.
void Ctx::CheckLength(int64_t n) const {
  if (n > limits.MaxTextLength)
    throw ELimit{QStringLiteral("Text length limit exceeded (%1 characters)").arg(limits.MaxTextLength)};
}

void Ctx::AddCells(int64_t n) {
  cells += n;
  if (cells > limits.MaxArrayCells)
    throw ELimit{QStringLiteral("Array size limit exceeded (%1 cells)").arg(limits.MaxArrayCells)};
}

Value MakeStr(Ctx& c, QString s) {
  c.CheckText(s);
  Value v;
  v.k = TK::Str;
  v.s = std::move(s);
  return v;
}

// Measures the distance from the frame where the run began to this one, assuming a stack that
// grows downwards. More than 2 MiB ends the run; a stackBase of 0 turns the test off.
void Ctx::CheckStack() {
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  constexpr uintptr_t Budget = 2u << 20;
  if (stackBase != 0 && stackBase > here && stackBase - here > Budget)
    throw ELimit{QStringLiteral("Call depth limit exceeded (stack)")};
}

// ---- Values ----

namespace {
// Counts only the value's own text; cells of arrays and records are left to the callers'
// recursion.
int64_t TextOf(const Value& v) {
  if (v.k == TK::Str) return v.s.size();
  if (v.k == TK::Var && v.v.type() == TVarType::String) return v.v.toString().size();
  return 0;
}
}  // namespace

Value MakeDefault(Ctx* c, const SType& t) {
  Value v;
  v.k = t.k;
  if (t.k == TK::Var) v.v = Variant();
  if (t.k == TK::Array || t.k == TK::Record) {
    // Charged before anything is allocated, so an oversized array fails early. t.cells covers the
    // nested cells too, which is why the inner calls pass null: charging them again would count
    // them twice.
    if (c != nullptr) c->AddCells(t.cells);
    v.items = std::make_shared<std::vector<Value>>();
    if (t.k == TK::Array) {
      // Bounds are inclusive: 1 to 5 gives 5 items, and the default 0 to -1 gives none.
      const int64_t count = t.high - t.low + 1;
      v.items->reserve(size_t(count));
      for (int64_t k = 0; k < count; ++k) v.items->push_back(MakeDefault(nullptr, *t.elem));
    } else {
      for (const STypeP& f : t.fieldTypes) v.items->push_back(MakeDefault(nullptr, *f));
    }
  }
  return v;
}

// Only lowers the text count, cell by cell; the value itself is untouched, so releasing it twice
// would subtract twice.
void Release(Ctx& c, const Value& v) {
  c.textTotal -= TextOf(v);
  if (v.items) {
    for (const Value& item : *v.items) Release(c, item);
  }
}

void Store(Ctx& c, Value& dst, const Value& src) {
  if (dst.items && src.items) {
    // Arrays and records are values: copied cell by cell.
    const size_t n = std::min(dst.items->size(), src.items->size());
    // Copied Values share their items pointer, so both sides may be the same cells; nothing needs
    // copying then.
    if (dst.items.get() == src.items.get()) return;
    for (size_t k = 0; k < n; ++k) Store(c, (*dst.items)[k], (*src.items)[k]);
    return;
  }
  // Only the difference is booked: replacing 3 characters with 10 adds 7. Going over the limit
  // throws before dst is overwritten.
  const int64_t before = TextOf(dst), after = TextOf(src);
  if (after > before) {
    c.textTotal += after - before;
    if (c.textTotal > c.limits.MaxTextTotal)
      throw ELimit{QStringLiteral("Text memory limit exceeded (%1 characters)").arg(c.limits.MaxTextTotal)};
  } else {
    c.textTotal -= before - after;
  }
  const TK k = dst.k;
  dst = src;
  if (k != TK::Void && k != dst.k && k == TK::Var) dst.k = TK::Var;
}

// A Char becomes a one-character string. Kinds with no counterpart, such as arrays and data sets,
// give a default Variant instead of an error.
Variant ToVariant(const Value& v) {
  switch (v.k) {
    case TK::Int: return Variant(v.i);
    case TK::Real: return Variant(v.d);
    case TK::Curr: return Variant(Currency::fromRaw(v.i));
    case TK::Bool: return Variant(v.i != 0);
    case TK::Str: return Variant(v.s);
    case TK::Char: return Variant(QString(QChar(char16_t(v.i))));
    case TK::Var: return v.v;
    default: return Variant();
  }
}

namespace {
// Keeps the low t.bits bits and extends the sign: 300 in unsigned 8 bits gives 44, 200 in signed 8
// bits gives -56. Width 64 returns early because shifting by 64 is undefined.
int64_t WrapInt(int64_t x, const SType& t) {
  if (t.bits >= 64) return x;
  const uint64_t mask = (uint64_t(1) << t.bits) - 1;
  uint64_t u = uint64_t(x) & mask;
  if (t.isSigned && (u >> (t.bits - 1)) != 0) return int64_t(u | ~mask);
  return int64_t(u);
}

[[noreturn]] void Bad(const SType& from, const SType& to, int line, int col) {
  Ctx::Fail(line, col, QStringLiteral("Could not convert %1 to %2").arg(TypeName(from), TypeName(to)));
}
}  // namespace

Value FromVariant(const Variant& v, const SType& to, int line, int col) {
  Value r;
  r.k = to.k;
  // Exceptions from the Variant become ERuntime, which a script's except can catch. ERuntime does
  // not derive from std::exception, so the Fail calls inside the block pass this catch unchanged.
  try {
    switch (to.k) {
      case TK::Int: r.i = WrapInt(v.toInt64(), to); break;
      case TK::Real: r.d = v.type() == TVarType::DateTime ? v.toDateTime().value() : v.toDouble(); break;
      case TK::Curr: r.i = v.toCurrency().raw(); break;
      case TK::Bool: r.i = v.toBool() ? 1 : 0; break;
      case TK::Str: r.s = v.toString(); break;
      case TK::Char: {
        const QString s = v.toString();
        // Needs exactly one UTF-16 unit; an empty string fails as well.
        if (s.size() != 1) Ctx::Fail(line, col, QStringLiteral("Could not convert '%1' to Char").arg(s));
        r.i = s[0].unicode();
        break;
      }
      case TK::Var: r.v = v; break;
      default: Ctx::Fail(line, col, QStringLiteral("Could not convert a Variant to %1").arg(TypeName(to)));
    }
  } catch (const std::exception& e) {
    Ctx::Fail(line, col, QString::fromUtf8(e.what()));
  }
  return r;
}

Value Convert(const Value& src, const SType& to, int line, int col) {
  // Equal kinds may still differ in width or precision, so integers are wrapped and Single values
  // rounded through float.
  if (src.k == to.k) {
    if (to.k == TK::Int) {
      Value r = src;
      r.i = WrapInt(src.i, to);
      return r;
    }
    if (to.k == TK::Real && to.single) {
      Value r = src;
      r.d = double(float(src.d));
      return r;
    }
    return src;
  }
  // Comes before the switch because a Variant converts by its content at run time, not by a fixed
  // pair of kinds.
  if (src.k == TK::Var) return FromVariant(src.v, to, line, col);
  Value r;
  r.k = to.k;
  switch (to.k) {
    case TK::Var: r.v = ToVariant(src); return r;
    case TK::Real:
      if (src.k == TK::Int) r.d = double(src.i);
      else if (src.k == TK::Curr) r.d = Currency::fromRaw(src.i).toDouble();
      else break;
      if (to.single) r.d = double(float(r.d));
      return r;
    case TK::Curr:
      try {
        if (src.k == TK::Int) r.i = Currency::fromInt64(src.i).raw();
        else if (src.k == TK::Real) r.i = Currency::fromDouble(src.d).raw();
        else break;
      } catch (const std::exception& e) {
        Ctx::Fail(line, col, QString::fromUtf8(e.what()));
      }
      return r;
    case TK::Str:
      if (src.k == TK::Char) {
        r.s = QString(QChar(char16_t(src.i)));
        return r;
      }
      break;
    case TK::Int:
      if (src.k == TK::Char || src.k == TK::Bool) break;
      break;
    case TK::DataSet:
    case TK::Field:
      // nil turns into a null pointer that carries the target's kind.
      if (src.k == TK::Nil) {
        r.p = nullptr;
        return r;
      }
      break;
    default: break;
  }
  // Pairs without a rule, such as Real to Int or Str to Char, end here. A Value knows its kind but
  // not its declared type, so an integer of whatever width is reported as "Integer".
  SType from;
  from.k = src.k;
  from.name = BasicType(src.k) ? BasicType(src.k)->name : QString();
  Bad(from, to, line, col);
}

}  // namespace wscript
