/*
 * Compiles a filter text into a flat program of nodes and tests rows against it. A
 * recursive-descent parser fills the program's vectors, whose entries refer to each other by
 * index. When field kinds are known, Compile also derives typed tests that decide a condition with
 * one native comparison, and gathers them when they make up the whole expression. Rows can then be
 * matched through Variants, through typed reads, or many at a time over open columns. These ways
 * share the same rules, above all that a comparison with null is Unknown and holds for no
 * operator, so a change to one must be made in the others.
 */
#include "platform/filter_expression.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/three_way.h"

namespace {

// Result of a comparison: -1, 0, 1, or Unknown when an operand is null or
// the values do not convert to a common kind.
constexpr int Unknown = 2;
// Limits nested parentheses and chained "not", which the parser follows by recursion and eval
// walks the same way.
constexpr int MaxDepth = 200;

using three_way::order;
using three_way::sign;
// Unknown must be kept apart: negating 2 would give -2, which holds would read as "less than".
int flip(int c) { return c == Unknown ? Unknown : -c; }

enum class Op : uint8_t { Eq, Ne, Lt, Gt, Le, Ge };

// Unknown fails each operator, "<>" included: F <> 'x' does not hold for a null F.
bool holds(Op op, int c) {
  if (c == Unknown) return false;
  switch (op) {
    case Op::Eq:
      return c == 0;
    case Op::Ne:
      return c != 0;
    case Op::Lt:
      return c < 0;
    case Op::Gt:
      return c > 0;
    case Op::Le:
      return c <= 0;
    case Op::Ge:
      return c >= 0;
  }
  return false;
}

// A constant of the expression with its readings in every field kind, made
// once at compile time.
struct Literal {
  Variant natural;       // as written: text, Int64 or Double
  QString text;          // the text, or a number as written
  bool partial = false;  // text ending in '*' with partial compare on
  QString prefix;        // the text without that '*'
  // An empty reading means the constant makes no sense in that kind; comparing it with such a
  // field gives Unknown unless another reading can stand in.
  std::optional<int64_t> asInt;
  std::optional<double> asDouble;
  std::optional<Currency> asCurrency;
  std::optional<TDateTime> asDate;
  std::optional<bool> asBool;
};

// Tries each reading on the trimmed text: '12' gets integer, double, currency and Boolean
// readings, while 'abc' has only its text.
Literal textLiteral(const QString& text, bool partialCompare) {
  Literal l;
  l.natural = Variant(text);
  l.text = text;
  // 'Ab*' compares by the prefix "Ab". A lone '*' has an empty prefix and so equals any text that
  // is not null.
  if (partialCompare && text.endsWith(QLatin1Char('*'))) {
    l.partial = true;
    l.prefix = text.left(text.size() - 1);
  }
  const QString t = text.trimmed();
  bool ok = false;
  const qlonglong i = t.toLongLong(&ok);
  if (ok) l.asInt = i;
  const double d = t.toDouble(&ok);
  if (ok && std::isfinite(d)) l.asDouble = d;
  Currency c;
  if (Currency::tryParse(t, &c)) l.asCurrency = c;
  TDateTime dt;
  if (TDateTime::TryStrToDateTime(t, &dt)) l.asDate = dt;
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    l.asBool = true;
  else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    l.asBool = false;
  else if (l.asDouble)
    l.asBool = *l.asDouble != 0;
  return l;
}

// Partial compare does not apply to numbers. The value is also taken as a TDateTime day number, so
// a date field can be compared with a bare number, and replaces whatever date reading the text
// had.
Literal numberLiteral(const QString& text) {
  Literal l = textLiteral(text, false);
  l.asDate = TDateTime(*l.asDouble);
  // Decides how the constant behaves against another constant: 12 is an Int64, 12.5 a Double.
  if (l.asInt)
    l.natural = Variant(int64_t(*l.asInt));
  else
    l.natural = Variant(*l.asDouble);
  return l;
}

// compare may return any magnitude; sign brings it to -1, 0 or 1, without which a result of 2
// would be taken for Unknown.
int compareText(QStringView a, QStringView b, Qt::CaseSensitivity cs) { return sign(a.compare(b, cs)); }

// A field's (or constant's) value against a constant, in the value's kind.
int compareWithLiteral(const Variant& v, const Literal& l, Qt::CaseSensitivity cs) {
  switch (v.type()) {
    case TVarType::Unassigned:
    case TVarType::Null:
    case TVarType::Bytes:
      return Unknown;
    case TVarType::String: {
      const QString s = v.toString();
      // The value is cut to the prefix's length, so 'Abcd' equals 'Ab*'. The ordering operators
      // use the cut text too: 'Abz' > 'Ab*' is false.
      if (l.partial) return compareText(QStringView(s).left(l.prefix.size()), l.prefix, cs);
      return compareText(s, l.text, cs);
    }
    case TVarType::Integer:
    case TVarType::Int64: {
      const int64_t i = v.toInt64();
      // The integer reading comes first because it is exact, while a double loses digits above
      // 2^53. The double serves constants such as 5.5, which puts 5 below it.
      if (l.asInt) return order(i, *l.asInt);
      if (l.asDouble) return order(double(i), *l.asDouble);
      return Unknown;
    }
    case TVarType::Boolean:
      if (l.asBool) return order(int(v.toBool()), int(*l.asBool));
      return Unknown;
    case TVarType::Currency:
      // Ten-thousandths are compared exactly when the constant can be read as Currency; the double
      // is only the fallback.
      if (l.asCurrency) return order(v.toCurrency(), *l.asCurrency);
      if (l.asDouble) return order(v.toDouble(), *l.asDouble);
      return Unknown;
    case TVarType::Double: {
      const double d = v.toDouble();
      if (!l.asDouble || std::isnan(d)) return Unknown;
      return order(d, *l.asDouble);
    }
    case TVarType::DateTime: {
      if (!l.asDate) return Unknown;
      const std::partial_ordering o = v.toDateTime() <=> *l.asDate;
      // TDateTime's ordering is partial, so an unordered pair must become Unknown; otherwise the
      // line below would make it 0, that is, equal.
      if (o == std::partial_ordering::unordered) return Unknown;
      return o < 0 ? -1 : (o > 0 ? 1 : 0);
    }
  }
  return Unknown;
}

bool isNumberKind(TVarType t) {
  return t == TVarType::Integer || t == TVarType::Int64 || t == TVarType::Boolean ||
         t == TVarType::Currency || t == TVarType::Double || t == TVarType::DateTime;
}

// Two field values against each other.
int compareValues(const Variant& a, const Variant& b, Qt::CaseSensitivity cs) {
  const TVarType ta = a.type(), tb = b.type();
  if (a.isEmptyOrNull() || b.isEmptyOrNull() || ta == TVarType::Bytes || tb == TVarType::Bytes)
    return Unknown;
  // Two texts compare as texts, even when both look like numbers: '10' is below '9'.
  if (ta == TVarType::String && tb == TVarType::String) return compareText(a.toString(), b.toString(), cs);
  // With one text, it is read as a constant at each comparison and tried in the other value's
  // kind. Partial compare is off, so a '*' in data is an ordinary character. The result is flipped
  // because the text is the left operand here.
  if (ta == TVarType::String) return flip(compareWithLiteral(b, textLiteral(a.toString(), false), cs));
  if (tb == TVarType::String) return compareWithLiteral(a, textLiteral(b.toString(), false), cs);
  if (!isNumberKind(ta) || !isNumberKind(tb)) return Unknown;
  if (ta == TVarType::DateTime && tb == TVarType::DateTime) {
    const std::partial_ordering o = a.toDateTime() <=> b.toDateTime();
    if (o == std::partial_ordering::unordered) return Unknown;
    return o < 0 ? -1 : (o > 0 ? 1 : 0);
  }
  // The widest kind present decides: any Double or DateTime makes both sides doubles, then any
  // Currency makes both Currency, and what is left compares as integers.
  if (ta == TVarType::Double || tb == TVarType::Double || ta == TVarType::DateTime ||
      tb == TVarType::DateTime) {
    const double x = a.toDouble(), y = b.toDouble();
    if (std::isnan(x) || std::isnan(y)) return Unknown;
    return order(x, y);
  }
  if (ta == TVarType::Currency || tb == TVarType::Currency) return order(a.toCurrency(), b.toCurrency());
  return order(a.toInt64(), b.toInt64());
}

// A like pattern split at its '%' signs; '_' in a part stands for any one
// character.
struct LikePattern {
  std::vector<QString> parts;  // at least one; parts.size() - 1 '%' signs between them
  std::vector<bool> wild;      // whether the part holds '_'
};

// 'a%b_' gives the parts "a" and "b_", the second one wild; a pattern without '%' gives one part,
// and '%' alone two empty ones. There is no escape for either sign.
LikePattern compileLike(const QString& pattern) {
  LikePattern p;
  for (const QString& part : pattern.split(QLatin1Char('%'))) {
    p.parts.push_back(part);
    p.wild.push_back(part.contains(QLatin1Char('_')));
  }
  return p;
}

// Plain equality is tried first because it settles most hits without case folding, which works on
// single UTF-16 units.
bool sameChar(QChar a, QChar b, Qt::CaseSensitivity cs) {
  return a == b || (cs == Qt::CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
}

bool matchAt(QStringView s, qsizetype pos, QStringView part, Qt::CaseSensitivity cs) {
  // This bound keeps s[pos + i] below inside the text; pos must not be negative.
  if (pos + part.size() > s.size()) return false;
  for (qsizetype i = 0; i < part.size(); ++i)
    if (part[i] != QLatin1Char('_') && !sameChar(s[pos + i], part[i], cs)) return false;
  return true;
}

// Leftmost position >= from where part matches and ends at or before limit.
qsizetype findPart(QStringView s, qsizetype from, qsizetype limit, QStringView part, bool wild,
                   Qt::CaseSensitivity cs) {
  // A part without '_' can use the ordinary substring search. Cutting the text at limit keeps a
  // match from running into the characters reserved for the last part.
  if (!wild) {
    const qsizetype at = s.left(limit).indexOf(part, from, cs);
    return at;
  }
  for (qsizetype pos = from; pos + part.size() <= limit; ++pos)
    if (matchAt(s, pos, part, cs)) return pos;
  return -1;
}

// The first and last parts are fixed to the ends and the middle ones are searched in order between
// them. For 'a%b%c' on "axbyc", "a" matches at 0, "c" at limit 4, and "b" is found at 2.
bool matchLike(QStringView s, const LikePattern& p, Qt::CaseSensitivity cs) {
  const size_t n = p.parts.size();
  // Without a '%' the whole text must match, so the lengths must be equal.
  if (n == 1) return s.size() == p.parts[0].size() && matchAt(s, 0, p.parts[0], cs);
  const QString& first = p.parts.front();
  const QString& last = p.parts.back();
  // Keeps the two ends from sharing characters: 'ab%ba' must not match "aba", whose length 3 is
  // below 4.
  if (s.size() < first.size() + last.size()) return false;
  if (!matchAt(s, 0, first, cs)) return false;
  const qsizetype limit = s.size() - last.size();
  if (!matchAt(s, limit, last, cs)) return false;
  qsizetype pos = first.size();
  for (size_t i = 1; i + 1 < n; ++i) {
    const QString& part = p.parts[i];
    // Comes from '%%', which means the same as a single '%'.
    if (part.isEmpty()) continue;
    const qsizetype at = findPart(s, pos, limit, part, p.wild[i], cs);
    if (at < 0) return false;
    // Taking the leftmost match leaves the most room for the parts that follow, so no backtracking
    // is needed.
    pos = at + part.size();
  }
  return true;
}

// ---- tokens ----

enum class Tok : uint8_t { End, Name, String, Number, Minus, Op, LParen, RParen, Comma };

struct Token {
  Tok kind = Tok::End;
  QString text;    // name, text constant or number as written
  Op op = Op::Eq;  // for Tok::Op
  bool bracketed = false;
  int pos = 0;  // 1-based
  // A bracketed name is not a keyword, so a field called "in" can be written [in].
  bool isKeyword(const char* word) const {
    return kind == Tok::Name && !bracketed && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
};

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

// ---- compiled form ----

namespace {
using TKind = TFilterExpression::TKind;

// parseOperand sets either field or literal and leaves the other at -1. The kind stays Other for a
// constant and for fields compiled without kinds, which sends their evaluation through Variants.
struct Operand {
  int field = -1;    // field index, or
  int literal = -1;  // index into literals
  TKind kind = TKind::Other;  // the field's, when compiled with kinds
};

// A field's stored value, read once in its kind.
struct Stored {
  // A view into the row's or column's own storage, not a copy; it must not be used once that
  // storage changes or goes away.
  QStringView text;  // Text
  int64_t i = 0;     // Integer (as a 32-bit value), Largeint, Boolean, Money
  double d = 0;      // Double, DateTime
};

// A field's typed reads, from its column when the row lays it open. False
// for a null field.
Q_ALWAYS_INLINE const TFilterExpression::TColumn* columnOf(const TFilterExpression::TRow& r, int field) {
  if (!r.columns) return nullptr;
  const TFilterExpression::TColumn* c = r.columns + field;
  // The null bitmap doubles as the sign that a column is open. Without it the caller falls back to
  // the row's virtual reads.
  if (!c->nulls) return nullptr;
  return c;
}

// One bit a row, 64 rows a word: row 70 is bit 6 of word 1.
Q_ALWAYS_INLINE bool nullIn(const TFilterExpression::TColumn& c, int32_t i) { return (c.nulls[size_t(i) >> 6] >> (i & 63)) & 1; }

Q_ALWAYS_INLINE bool readText(const TFilterExpression::TRow& r, int field, QStringView& oText) {
  const TFilterExpression::TColumn* c = columnOf(r, field);
  if (!c) return r.Text(field, oText);
  if (nullIn(*c, r.index)) return false;
  const TFilterExpression::TTextRef ref = c->refs[size_t(r.index)];
  // The column stores an offset and length into a shared pool, so the text is handed out without
  // copying.
  oText = QStringView(c->pool + ref.off, qsizetype(ref.len));
  return true;
}

Q_ALWAYS_INLINE bool readInt(const TFilterExpression::TRow& r, int field, int64_t& oValue) {
  const TFilterExpression::TColumn* c = columnOf(r, field);
  if (!c) return r.Int(field, oValue);
  if (nullIn(*c, r.index)) return false;
  oValue = c->ints[size_t(r.index)];
  return true;
}

Q_ALWAYS_INLINE bool readDouble(const TFilterExpression::TRow& r, int field, double& oValue) {
  const TFilterExpression::TColumn* c = columnOf(r, field);
  if (!c) return r.Double(field, oValue);
  if (nullIn(*c, r.index)) return false;
  oValue = c->dbls[size_t(r.index)];
  return true;
}

// False for a null field.
bool readStored(const TFilterExpression::TRow& r, const Operand& f, Stored& v) {
  switch (f.kind) {
    case TKind::Text:
      return readText(r, f.field, v.text);
    case TKind::Integer:
      if (!readInt(r, f.field, v.i)) return false;
      // The column holds 64 bits for each integer, and only the low 32 are the value of a 32-bit
      // field.
      v.i = int32_t(v.i);
      return true;
    case TKind::Largeint:
    case TKind::Boolean:
    case TKind::Money:
      return readInt(r, f.field, v.i);
    case TKind::Double:
    case TKind::DateTime:
      return readDouble(r, f.field, v.d);
    case TKind::Other:
      break;
  }
  return false;
}

// A stored value against a constant: compareWithLiteral of the Variant the
// field would give, without making it.
int compareStored(const Operand& f, const Stored& v, const Literal& l, Qt::CaseSensitivity cs) {
  // Each case must choose the readings in the same order as compareWithLiteral; otherwise a filter
  // would answer differently with and without field kinds.
  switch (f.kind) {
    case TKind::Text:
      if (l.partial) return compareText(v.text.left(l.prefix.size()), l.prefix, cs);
      return compareText(v.text, l.text, cs);
    case TKind::Integer:
    case TKind::Largeint:
      if (l.asInt) return order(v.i, *l.asInt);
      if (l.asDouble) return order(double(v.i), *l.asDouble);
      return Unknown;
    case TKind::Boolean:
      if (l.asBool) return order(int(v.i != 0), int(*l.asBool));
      return Unknown;
    case TKind::Money: {
      // The stored integer is the Currency's raw count of ten-thousandths: 125000 stands for 12.5.
      const Currency c = Currency::fromRaw(v.i);
      if (l.asCurrency) return order(c, *l.asCurrency);
      if (l.asDouble) return order(c.toDouble(), *l.asDouble);
      return Unknown;
    }
    case TKind::Double:
      if (!l.asDouble || std::isnan(v.d)) return Unknown;
      return order(v.d, *l.asDouble);
    case TKind::DateTime: {
      if (!l.asDate) return Unknown;
      const std::partial_ordering o = TDateTime(v.d) <=> *l.asDate;
      if (o == std::partial_ordering::unordered) return Unknown;
      return o < 0 ? -1 : (o > 0 ? 1 : 0);
    }
    case TKind::Other:
      break;
  }
  return Unknown;
}

// Whether a comparison that is 0 is all the test needs of a text: then
// equality decides it, without ordering the texts.
bool equalityOnly(const Operand& f, const Literal& l, Qt::CaseSensitivity cs) {
  // Ignoring case or comparing by prefix can make different texts equal, so only whole,
  // case-sensitive texts may use plain equality.
  return f.kind == TKind::Text && cs == Qt::CaseSensitive && !l.partial;
}

// A field against a constant, in the field's kind (Other as a Variant).
int compareTyped(const TFilterExpression::TRow& r, const Operand& f, const Literal& l, Qt::CaseSensitivity cs) {
  if (f.kind == TKind::Other) return compareWithLiteral(r.Value(f.field), l, cs);
  Stored v;
  if (!readStored(r, f, v)) return Unknown;
  return compareStored(f, v, l, cs);
}

// Works on native values and knows no Unknown; callers must have sorted out nulls and NaN before.
template <typename T>
bool holdsFor(Op op, T a, T b) {
  switch (op) {
    case Op::Eq:
      return a == b;
    case Op::Ne:
      return a != b;
    case Op::Lt:
      return a < b;
    case Op::Gt:
      return a > b;
    case Op::Le:
      return a <= b;
    case Op::Ge:
      return a >= b;
  }
  return false;
}

// A typed field against a constant that one read and one comparison of
// native values decide, as compareStored would: numbers against the
// constant's reading in their kind, case-sensitive whole texts.
struct Test {
  // Int covers both Largeint and money, the latter by raw ten-thousandths. Int32 narrows the
  // stored value first, and Bool reduces it to 0 or 1.
  enum Mode : uint8_t { Int, Int32, Bool, Double, TextEq, TextOrder, TextIn } mode = Int;
  Op op = Op::Eq;  // field op constant
  bool negate = false;  // TextIn: not in
  int field = -1;
  int64_t i = 0;
  double d = 0;
  QStringView text;                // the literal's
  std::vector<QStringView> texts;  // TextIn: the list's
};

Q_ALWAYS_INLINE bool passesTest(const Test& t, const TFilterExpression::TRow& row) {
  switch (t.mode) {
    case Test::TextIn: {
      QStringView v;
      // A null is in no list, so "in" fails and "not in" holds. The other modes return false for a
      // null.
      if (!readText(row, t.field, v)) return t.negate;
      bool found = false;
      for (const QStringView& x : t.texts)
        if (v == x) {
          found = true;
          break;
        }
      return found != t.negate;
    }
    case Test::Int:
    case Test::Int32:
    case Test::Bool: {
      int64_t v;
      if (!readInt(row, t.field, v)) return false;
      if (t.mode == Test::Int32) v = int32_t(v);
      if (t.mode == Test::Bool) v = v != 0;
      return holdsFor(t.op, v, t.i);
    }
    case Test::Double: {
      double v;
      // NaN must be refused here, because holdsFor would let it pass "<>", where compareStored
      // gives Unknown.
      if (!readDouble(row, t.field, v) || std::isnan(v)) return false;
      return holdsFor(t.op, v, t.d);
    }
    case Test::TextEq: {
      QStringView v;
      if (!readText(row, t.field, v)) return false;
      // One comparison serves both operators: for "<>" the right side is false, so the test passes
      // when the texts differ.
      return (v == t.text) == (t.op == Op::Eq);
    }
    case Test::TextOrder: {
      QStringView v;
      if (!readText(row, t.field, v)) return false;
      return holds(t.op, compareText(v, t.text, Qt::CaseSensitive));
    }
  }
  return false;
}

// The test of field op literal, when the field's kind and the literal's
// readings allow one.
std::optional<Test> testFor(const Operand& f, Op op, const Literal& l, Qt::CaseSensitivity cs) {
  Test t;
  t.op = op;
  t.field = f.field;
  switch (f.kind) {
    case TKind::Integer:
    case TKind::Largeint:
      // A constant such as 5.5 has no integer reading; the condition then gets no test and eval
      // compares through the double reading.
      if (!l.asInt) return std::nullopt;
      t.mode = f.kind == TKind::Integer ? Test::Int32 : Test::Int;
      t.i = *l.asInt;
      return t;
    case TKind::Boolean:
      if (!l.asBool) return std::nullopt;
      t.mode = Test::Bool;
      t.i = *l.asBool ? 1 : 0;
      return t;
    case TKind::Money:
      if (!l.asCurrency) return std::nullopt;
      t.mode = Test::Int;
      // Comparing raw values is exact and gives the same order: 12.5 becomes 125000.
      t.i = l.asCurrency->raw();
      return t;
    case TKind::Double:
      if (!l.asDouble) return std::nullopt;
      t.mode = Test::Double;
      t.d = *l.asDouble;
      return t;
    case TKind::Text:
      // Case-insensitive and prefix comparisons need compareText's options, so they stay with
      // eval.
      if (cs != Qt::CaseSensitive || l.partial) return std::nullopt;
      t.mode = op == Op::Eq || op == Op::Ne ? Test::TextEq : Test::TextOrder;
      t.text = l.text;
      return t;
    // Dates get no test; eval reads them typed and compares them through compareStored.
    case TKind::DateTime:
    case TKind::Other:
      break;
  }
  return std::nullopt;
}

// a op b as b op' a.
Op mirrored(Op op) {
  // Swaps the direction, not the truth: 5 < F becomes F > 5. "=" and "<>" read the same from both
  // sides.
  switch (op) {
    case Op::Lt:
      return Op::Gt;
    case Op::Gt:
      return Op::Lt;
    case Op::Le:
      return Op::Ge;
    case Op::Ge:
      return Op::Le;
    default:
      return op;
  }
}

// Only the members named for a kind mean anything in a node of that kind. Links are indexes and
// not pointers, because the vectors grow while parsing.
struct Node {
  enum Kind : uint8_t { And, Or, Not, Compare, Like, In, IsNull } kind = Compare;
  int test = -1;                     // Compare, In: its typed test, or -1
  Op op = Op::Eq;
  bool negate = false;               // not like, not in, is not null
  int left = -1;                     // child node of Not
  int childBegin = 0, childEnd = 0;  // And, Or: range of children
  Operand x, y;                      // Compare, Like (y the pattern), IsNull (x)
  int pattern = -1;                  // compiled constant like pattern, or -1
  int listBegin = 0, listEnd = 0;    // In: range of lists
};
}  // namespace

// Must not change once Compile is done: conjunction points into tests, and the tests hold views of
// the texts in literals.
struct TFilterExpression::Program {
  QString text;
  TFilterOptions options;
  Qt::CaseSensitivity cs = Qt::CaseSensitive;
  std::vector<Node> nodes;
  std::vector<Literal> literals;
  std::vector<Operand> lists;
  std::vector<int> children;
  std::vector<LikePattern> patterns;
  std::vector<Test> tests;
  // The tests that decide the whole expression when all must hold (a root
  // And of tested conditions, or one), else empty.
  std::vector<const Test*> conjunction;
  int root = -1;

  bool eval(int n, const TRow& row, bool typed) const;
};

// Fields of kind Other (and every field, untyped) are read as Variants,
// in the order of the operands.
bool TFilterExpression::Program::eval(int n, const TRow& row, bool typed) const {
  const Node& node = nodes[n];
  // When untyped, each field is treated as Other, so the value function is the only source read.
  const auto kindOf = [typed](const Operand& o) { return typed ? o.kind : TKind::Other; };
  switch (node.kind) {
    // Stops at the first false child, and Or at the first true one, so later fields may not be
    // read at all.
    case Node::And:
      for (int i = node.childBegin; i < node.childEnd; ++i)
        if (!eval(children[size_t(i)], row, typed)) return false;
      return true;
    case Node::Or:
      for (int i = node.childBegin; i < node.childEnd; ++i)
        if (eval(children[size_t(i)], row, typed)) return true;
      return false;
    case Node::Not:
      // A plain negation, without a third state: for a null F, F = 1 is false and so not F = 1 is
      // true, unlike F <> 1.
      return !eval(node.left, row, typed);
    case Node::IsNull: {
      // A constant is not null: "is null" gives false and "is not null" true, which is just the
      // value of negate.
      if (node.x.field < 0) return node.negate;
      const Operand x{node.x.field, -1, kindOf(node.x)};
      Stored v;
      const bool isNull = x.kind == TKind::Other ? row.Value(x.field).isEmptyOrNull() : !readStored(row, x, v);
      return isNull != node.negate;
    }
    case Node::Compare: {
      // The tests use typed reads, which a row of Variants cannot answer, so an untyped evaluation
      // must pass them by.
      if (typed && node.test >= 0) return passesTest(tests[size_t(node.test)], row);
      const Operand x{node.x.field, node.x.literal, kindOf(node.x)};
      const Operand y{node.y.field, node.y.literal, kindOf(node.y)};
      if (x.field >= 0 && y.literal >= 0) {
        const Literal& l = literals[y.literal];
        if ((node.op == Op::Eq || node.op == Op::Ne) && equalityOnly(x, l, cs)) {
          QStringView text;
          // A null text returns false from readText, so neither "=" nor "<>" holds for it.
          return readText(row, x.field, text) && (text == l.text) == (node.op == Op::Eq);
        }
        return holds(node.op, compareTyped(row, x, l, cs));
      }
      // The comparison needs the field on the left, so 5 < F compares F with 5 and flips the
      // result before applying "<".
      if (x.literal >= 0 && y.field >= 0) return holds(node.op, flip(compareTyped(row, y, literals[x.literal], cs)));
      if (x.field >= 0) {
        // Two fields are compared as Variants even in a typed evaluation, as their kinds may
        // differ.
        const Variant v = row.Value(x.field);
        return holds(node.op, compareValues(v, row.Value(y.field), cs));
      }
      return holds(node.op, compareWithLiteral(literals[x.literal].natural, literals[y.literal], cs));
    }
    case Node::In: {
      if (typed && node.test >= 0) return passesTest(tests[size_t(node.test)], row);
      const Operand x{node.x.field, node.x.literal, kindOf(node.x)};
      // The tested value: a field read once (typed, or as a Variant), or a constant.
      Stored stored;
      Variant v;
      if (x.field >= 0 && x.kind != TKind::Other) {
        // A null value passes "not in" and fails "in", the same answer as passesTest gives.
        if (!readStored(row, x, stored)) return node.negate;
      } else if (x.field >= 0) {
        v = row.Value(x.field);
        if (v.isEmptyOrNull()) return node.negate;
      } else {
        v = literals[x.literal].natural;
      }
      bool found = false;
      // Ends at the first match. An empty list finds nothing, so "in ()" is false and "not in ()"
      // true.
      for (int i = node.listBegin; i < node.listEnd && !found; ++i) {
        const Operand& item = lists[i];
        if (item.literal >= 0) {
          const Literal& l = literals[item.literal];
          if (x.field < 0 || x.kind == TKind::Other)
            found = compareWithLiteral(v, l, cs) == 0;
          else if (equalityOnly(x, l, cs))
            found = stored.text == l.text;
          else
            found = compareStored(x, stored, l, cs) == 0;
        } else if (x.field >= 0) {
          // stored serves only comparisons with constants, so a typed field is read once more as a
          // Variant when the list item is itself a field.
          found = compareValues(x.kind != TKind::Other ? row.Value(x.field) : v, row.Value(item.field), cs) == 0;
        } else {
          found = flip(compareWithLiteral(row.Value(item.field), literals[x.literal], cs)) == 0;
        }
      }
      return found != node.negate;
    }
    case Node::Like: {
      // A text field with a constant pattern is matched on the row's own characters, without a
      // Variant or a copy.
      if (node.x.field >= 0 && kindOf(node.x) == TKind::Text && node.pattern >= 0) {
        QStringView text;
        if (!readText(row, node.x.field, text)) return node.negate;
        return matchLike(text, patterns[node.pattern], cs) != node.negate;
      }
      const Variant v = node.x.field >= 0 ? row.Value(node.x.field) : literals[node.x.literal].natural;
      // Null and binary values match no pattern, so "not like" holds for them. Numbers go on and
      // are matched by their text.
      if (v.isEmptyOrNull() || v.type() == TVarType::Bytes) return node.negate;
      const QString s = v.toString();
      bool matched;
      if (node.pattern >= 0) {
        matched = matchLike(s, patterns[node.pattern], cs);
      } else {
        const Variant p = row.Value(node.y.field);
        if (p.isEmptyOrNull() || p.type() == TVarType::Bytes) return node.negate;
        // A pattern taken from a field can differ from row to row, so it is split again at each
        // evaluation.
        matched = matchLike(s, compileLike(p.toString()), cs);
      }
      return matched != node.negate;
    }
  }
  return false;
}

// ---- parser ----

namespace {

// Keeps one token of look-ahead in FTok. Each parse method expects FTok at its first token, leaves
// it on the token after its part, and returns a node index or an operand. "or" binds loosest, then
// "and", then "not". Errors leave by exception.
class Parser {
 public:
  Parser(const QString& text, const TFilterExpression::FieldIndexFn& fieldIndex,
         const TFilterExpression::FieldKindFn& fieldKind, TFilterExpression::Program& prog)
      : FText(text), FFieldIndex(fieldIndex), FFieldKind(fieldKind), FProg(prog) {}

  int parseAll() {
    next();
    const int root = parseOr();
    // Catches text after a complete condition, such as the "B" in "A = 1 B".
    if (FTok.kind != Tok::End) fail(QStringLiteral("Filter expression incorrectly terminated"));
    return root;
  }

 private:
  [[noreturn]] void fail(const QString& reason) const { throw EFilterError(reason, FTok.pos, FText); }
  [[noreturn]] void failAt(const QString& reason, int pos) const { throw EFilterError(reason, pos, FText); }

  QString describe() const {
    switch (FTok.kind) {
      case Tok::End:
        return QStringLiteral("nothing");
      case Tok::String:
        return QLatin1Char('\'') + FTok.text + QLatin1Char('\'');
      case Tok::Name:
        if (FTok.bracketed) return QLatin1Char('[') + FTok.text + QLatin1Char(']');
        return FTok.text;
      default:
        // Quotes the token as it stands in the source; pos counts from 1, hence the minus one.
        return FText.mid(FTok.pos - 1, FTokLength);
    }
  }

  // Reads the next token from FPos, skipping blanks. At the end of the text the token is Tok::End,
  // and further calls give the same again.
  void next() {
    const qsizetype len = FText.size();
    while (FPos < len && FText[FPos].isSpace()) ++FPos;
    FTok = Token();
    FTok.pos = int(FPos) + 1;
    const qsizetype start = FPos;
    if (FPos >= len) {
      FTokLength = 0;
      return;
    }
    const QChar c = FText[FPos];
    auto op = [&](Op o, int width) {
      FTok.kind = Tok::Op;
      FTok.op = o;
      FPos += width;
    };
    // A null character past the end lets the two-character checks below run without their own
    // bound test.
    const QChar c2 = FPos + 1 < len ? FText[FPos + 1] : QChar();
    if (c == QLatin1Char('\'')) {
      QString s;
      ++FPos;
      for (;;) {
        if (FPos >= len) failAt(QStringLiteral("Unterminated string constant"), FTok.pos);
        if (FText[FPos] == QLatin1Char('\'')) {
          // A doubled quote stands for one quote inside the constant: 'it''s' gives it's. A single
          // one ends it.
          if (FPos + 1 < len && FText[FPos + 1] == QLatin1Char('\'')) {
            s.append(QLatin1Char('\''));
            FPos += 2;
            continue;
          }
          ++FPos;
          break;
        }
        s.append(FText[FPos++]);
      }
      FTok.kind = Tok::String;
      FTok.text = s;
    } else if (c == QLatin1Char('[')) {
      const qsizetype close = FText.indexOf(QLatin1Char(']'), FPos + 1);
      if (close < 0) failAt(QStringLiteral("Unterminated field name"), FTok.pos);
      FTok.kind = Tok::Name;
      FTok.bracketed = true;
      // Everything up to the next ']' belongs to the name, blanks inside included, so a field name
      // holding ']' cannot be written.
      FTok.text = FText.mid(FPos + 1, close - FPos - 1).trimmed();
      FPos = close + 1;
    } else if (c.isDigit() || (c == QLatin1Char('.') && c2.isDigit())) {
      while (FPos < len && FText[FPos].isDigit()) ++FPos;
      // The digits after the point may be missing, so both "5." and ".5" are numbers.
      if (FPos < len && FText[FPos] == QLatin1Char('.')) {
        ++FPos;
        while (FPos < len && FText[FPos].isDigit()) ++FPos;
      }
      // A letter or underscore right after the digits is an error and not a new token, so "12abc"
      // fails, and so does "1e5", as exponents are not read.
      if (FPos < len && isNameChar(FText[FPos])) {
        FPos = start;
        failAt(QStringLiteral("Invalid number '%1'").arg(FText.mid(start, nameEnd(start) - start)), FTok.pos);
      }
      FTok.kind = Tok::Number;
      FTok.text = FText.mid(start, FPos - start);
    } else if (isNameChar(c)) {
      FPos = nameEnd(FPos);
      FTok.kind = Tok::Name;
      FTok.text = FText.mid(start, FPos - start);
    } else if (c == QLatin1Char('=')) {
      op(Op::Eq, 1);
    } else if (c == QLatin1Char('<')) {
      if (c2 == QLatin1Char('>'))
        op(Op::Ne, 2);
      else if (c2 == QLatin1Char('='))
        op(Op::Le, 2);
      else
        op(Op::Lt, 1);
    } else if (c == QLatin1Char('>')) {
      if (c2 == QLatin1Char('='))
        op(Op::Ge, 2);
      else
        op(Op::Gt, 1);
    } else if (c == QLatin1Char('(')) {
      FTok.kind = Tok::LParen;
      ++FPos;
    } else if (c == QLatin1Char(')')) {
      FTok.kind = Tok::RParen;
      ++FPos;
    } else if (c == QLatin1Char(',')) {
      FTok.kind = Tok::Comma;
      ++FPos;
    } else if (c == QLatin1Char('-')) {
      // The minus is a token of its own, which parseOperand joins to the number after it; there is
      // no subtraction.
      FTok.kind = Tok::Minus;
      ++FPos;
    } else {
      failAt(QStringLiteral("Invalid filter expression character: '%1'").arg(c), FTok.pos);
    }
    FTokLength = int(FPos - start);
  }

  qsizetype nameEnd(qsizetype from) const {
    while (from < FText.size() && isNameChar(FText[from])) ++from;
    return from;
  }

  void enter() {
    // Callers take the level off again after the nested part. A failure need not do so, since it
    // ends the parse.
    if (++FDepth > MaxDepth) fail(QStringLiteral("Filter expression nested too deeply"));
  }

  // Gives back an index because a pointer would not survive the next push_back.
  int add(Node n) {
    FProg.nodes.push_back(n);
    return int(FProg.nodes.size()) - 1;
  }

  // Terms joined by one operator become one node with all of them as
  // children, so that long chains evaluate without deep recursion.
  int chain(Node::Kind kind, std::vector<int> terms) {
    // A single term needs no wrapper, so the root of "A = 1" is the comparison itself.
    if (terms.size() == 1) return terms.front();
    Node n;
    n.kind = kind;
    // The children are appended in one go after all terms are parsed. Inner chains have added
    // theirs by then, so the range from childBegin to childEnd is unbroken.
    n.childBegin = int(FProg.children.size());
    FProg.children.insert(FProg.children.end(), terms.begin(), terms.end());
    n.childEnd = int(FProg.children.size());
    return add(n);
  }

  // Builds on parseAnd, so that A = 1 or B = 2 and C = 3 groups the last two conditions first.
  int parseOr() {
    std::vector<int> terms{parseAnd()};
    while (FTok.isKeyword("or")) {
      next();
      terms.push_back(parseAnd());
    }
    return chain(Node::Or, std::move(terms));
  }

  int parseAnd() {
    std::vector<int> terms{parseNot()};
    while (FTok.isKeyword("and")) {
      next();
      terms.push_back(parseNot());
    }
    return chain(Node::And, std::move(terms));
  }

  // Takes in one whole predicate, so "not A = 1 and B = 2" negates only the first condition. The
  // recursion allows "not not".
  int parseNot() {
    if (FTok.isKeyword("not")) {
      enter();
      next();
      const int inner = parseNot();
      --FDepth;
      Node n;
      n.kind = Node::Not;
      n.left = inner;
      return add(n);
    }
    return parsePredicate();
  }

  bool atOperand() const {
    switch (FTok.kind) {
      case Tok::String:
      case Tok::Number:
      case Tok::Minus:
        return true;
      case Tok::Name:
        return FTok.bracketed || !isReserved();
      default:
        return false;
    }
  }

  // These words cannot name a field unless bracketed; this is how a missing operand is noticed
  // instead of being looked up as a field.
  bool isReserved() const {
    for (const char* w : {"and", "or", "not", "like", "in", "is", "null"})
      if (FTok.isKeyword(w)) return true;
    return false;
  }

  int parsePredicate() {
    // Parentheses hold a whole condition and not an operand, so "(A) = 1" fails at the ')' where
    // an operator is expected.
    if (FTok.kind == Tok::LParen) {
      enter();
      next();
      const int inner = parseOr();
      expect(Tok::RParen, QStringLiteral("')' expected but %1 found"));
      --FDepth;
      return inner;
    }
    if (!atOperand()) fail(QStringLiteral("Expression expected but %1 found").arg(describe()));
    const Operand x = parseOperand();
    Node n;
    n.x = x;
    bool negate = false;
    // A "not" after the operand belongs only to "like" or "in"; the "not" of "is not null" is read
    // separately below.
    if (FTok.isKeyword("not")) {
      negate = true;
      next();
      if (!FTok.isKeyword("like") && !FTok.isKeyword("in"))
        fail(QStringLiteral("LIKE or IN expected but %1 found").arg(describe()));
    }
    if (FTok.isKeyword("is")) {
      next();
      n.kind = Node::IsNull;
      if (FTok.isKeyword("not")) {
        n.negate = true;
        next();
      }
      if (!FTok.isKeyword("null")) fail(QStringLiteral("NULL expected but %1 found").arg(describe()));
      next();
      return add(n);
    }
    if (FTok.isKeyword("like")) {
      next();
      n.kind = Node::Like;
      n.negate = negate;
      if (!atOperand()) fail(QStringLiteral("Expression expected but %1 found").arg(describe()));
      n.y = parseOperand();
      if (n.y.literal >= 0) {
        // A constant pattern is split once here. It uses the full text, so a '*' has no special
        // meaning in "like".
        FProg.patterns.push_back(compileLike(FProg.literals[n.y.literal].text));
        n.pattern = int(FProg.patterns.size()) - 1;
      }
      return add(n);
    }
    if (FTok.isKeyword("in")) {
      next();
      n.kind = Node::In;
      n.negate = negate;
      expect(Tok::LParen, QStringLiteral("'(' expected but %1 found"));
      std::vector<Operand> items;
      // An empty list is accepted and leaves listBegin equal to listEnd.
      if (FTok.kind != Tok::RParen) {
        for (;;) {
          if (!atOperand()) fail(QStringLiteral("Expression expected but %1 found").arg(describe()));
          items.push_back(parseOperand());
          if (FTok.kind == Tok::Comma) {
            next();
            continue;
          }
          if (FTok.kind != Tok::RParen)
            fail(QStringLiteral("')' or ',' expected but %1 found").arg(describe()));
          break;
        }
      }
      next();
      n.listBegin = int(FProg.lists.size());
      FProg.lists.insert(FProg.lists.end(), items.begin(), items.end());
      n.listEnd = int(FProg.lists.size());
      return add(n);
    }
    if (FTok.kind != Tok::Op) fail(QStringLiteral("Operator expected but %1 found").arg(describe()));
    n.op = FTok.op;
    // Kept because FTok has moved on to "null" when the error below is raised, and the message
    // should point at the operator.
    const int opPos = FTok.pos;
    next();
    if (FTok.isKeyword("null")) {
      if (n.op != Op::Eq && n.op != Op::Ne)
        failAt(QStringLiteral("NULL only allowed with '=' and '<>'"), opPos);
      next();
      // "= null" and "<> null" become null tests, since an ordinary comparison with null would
      // hold for neither operator.
      n.kind = Node::IsNull;
      n.negate = n.op == Op::Ne;
      return add(n);
    }
    if (!atOperand()) fail(QStringLiteral("Expression expected but %1 found").arg(describe()));
    n.y = parseOperand();
    return add(n);
  }

  void expect(Tok kind, const QString& reason) {
    if (FTok.kind != kind) fail(reason.arg(describe()));
    next();
  }

  // Resolves names to field indexes at once, so an unknown field fails when compiling and not on
  // the first row.
  Operand parseOperand() {
    Operand o;
    switch (FTok.kind) {
      case Tok::Name: {
        const int index = FFieldIndex ? FFieldIndex(FTok.text) : -1;
        if (index < 0) fail(QStringLiteral("Field '%1' not found").arg(FTok.text));
        o.field = index;
        if (FFieldKind) o.kind = FFieldKind(index);
        break;
      }
      case Tok::String:
        // The '*' rule applies to quoted constants, unless foNoPartialCompare is set.
        o.literal = addLiteral(textLiteral(FTok.text, !FProg.options.testFlag(foNoPartialCompare)));
        break;
      case Tok::Minus: {
        next();
        if (FTok.kind != Tok::Number) fail(QStringLiteral("Number expected but %1 found").arg(describe()));
        // Builds the signed text, so that "- 5" and "-5" both give the constant -5.
        o.literal = addLiteral(numberLiteral(QLatin1Char('-') + FTok.text));
        break;
      }
      case Tok::Number:
        o.literal = addLiteral(numberLiteral(FTok.text));
        break;
      default:
        fail(QStringLiteral("Expression expected but %1 found").arg(describe()));
    }
    next();
    return o;
  }

  int addLiteral(Literal l) {
    FProg.literals.push_back(std::move(l));
    return int(FProg.literals.size()) - 1;
  }

  // Held by reference: the text and both functions must outlive the parser, which Compile grants
  // by keeping it local.
  const QString& FText;
  const TFilterExpression::FieldIndexFn& FFieldIndex;
  const TFilterExpression::FieldKindFn& FFieldKind;
  TFilterExpression::Program& FProg;
  qsizetype FPos = 0;
  Token FTok;
  int FTokLength = 0;
  int FDepth = 0;
};

}  // namespace

// what() carries the full message, while the reason and the position, counted from 1, are kept
// apart for callers that want them alone.
EFilterError::EFilterError(const QString& reason, int position, const QString& text)
    : std::runtime_error(QStringLiteral("%1 at position %2 of filter: %3")
                             .arg(reason)
                             .arg(position)
                             .arg(text)
                             .toStdString()),
      FReason(reason),
      FPosition(position) {}

TFilterExpression::TFilterExpression() = default;
TFilterExpression::~TFilterExpression() = default;
TFilterExpression::TFilterExpression(const TFilterExpression&) = default;
TFilterExpression& TFilterExpression::operator=(const TFilterExpression&) = default;
TFilterExpression::TFilterExpression(TFilterExpression&&) noexcept = default;
TFilterExpression& TFilterExpression::operator=(TFilterExpression&&) noexcept = default;
// The program is taken as shared and const, as evaluation only reads it.
TFilterExpression::TFilterExpression(std::shared_ptr<const Program> program) : FProgram(std::move(program)) {}

// Without field kinds each field is Other, so no tests are derived and rows are judged through
// Variants.
TFilterExpression TFilterExpression::Compile(const QString& text, const FieldIndexFn& fieldIndex,
                                             TFilterOptions options) {
  return Compile(text, fieldIndex, options, FieldKindFn());
}

TFilterExpression TFilterExpression::Compile(const QString& text, const FieldIndexFn& fieldIndex,
                                             TFilterOptions options, const FieldKindFn& fieldKind) {
  // A blank filter yields an expression without a program, which matches every row.
  if (text.trimmed().isEmpty()) return TFilterExpression();
  auto prog = std::make_shared<Program>();
  prog->text = text;
  prog->options = options;
  prog->cs = options.testFlag(foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  Parser parser(text, fieldIndex, fieldKind, *prog);
  prog->root = parser.parseAll();
  if (fieldKind) {
    for (Node& n : prog->nodes) {
      std::optional<Test> t;
      // The node keeps test at -1 whenever no test can be made, and eval then takes the general
      // route.
      if (n.kind == Node::In) {
        // A text field in a list of whole texts, compared case-sensitively.
        if (n.x.field < 0 || n.x.kind != TKind::Text || prog->cs != Qt::CaseSensitive) continue;
        Test in;
        in.mode = Test::TextIn;
        in.field = n.x.field;
        in.negate = n.negate;
        // A single field or prefix constant in the list rules out the text test for the whole
        // list.
        bool plain = true;
        for (int i = n.listBegin; i < n.listEnd && plain; ++i) {
          const Operand& item = prog->lists[size_t(i)];
          plain = item.literal >= 0 && !prog->literals[size_t(item.literal)].partial;
          if (plain) in.texts.push_back(prog->literals[size_t(item.literal)].text);
        }
        if (plain) t = std::move(in);
      } else if (n.kind != Node::Compare) {
        continue;
      } else if (n.x.field >= 0 && n.y.literal >= 0)
        t = testFor(n.x, n.op, prog->literals[size_t(n.y.literal)], prog->cs);
      else if (n.x.literal >= 0 && n.y.field >= 0)
        t = testFor(n.y, mirrored(n.op), prog->literals[size_t(n.x.literal)], prog->cs);
      if (!t) continue;
      // An index is stored here because tests is still growing and may move its elements.
      n.test = int(prog->tests.size());
      prog->tests.push_back(std::move(*t));
    }
    // Pointers to the tests may be taken only from here on, when tests has reached its final size.
    const Node& root = prog->nodes[size_t(prog->root)];
    std::vector<const Test*> all;
    if (root.kind == Node::And) {
      for (int i = root.childBegin; i < root.childEnd; ++i) {
        const Node& child = prog->nodes[size_t(prog->children[size_t(i)])];
        if (child.test < 0) break;
        all.push_back(&prog->tests[size_t(child.test)]);
      }
      // One child without a test empties the list: a shorter conjunction would accept rows that
      // the missing condition refuses.
      if (all.size() != size_t(root.childEnd - root.childBegin)) all.clear();
    } else if (root.test >= 0) {
      all.push_back(&prog->tests[size_t(root.test)]);
    }
    prog->conjunction = std::move(all);
  }
  return TFilterExpression(std::move(prog));
}

const QString& TFilterExpression::text() const {
  // The result is a reference, so an expression without a program needs an empty string that
  // outlives the call.
  static const QString empty;
  return FProgram ? FProgram->text : empty;
}

TFilterOptions TFilterExpression::options() const { return FProgram ? FProgram->options : TFilterOptions(); }

namespace {
// The values of a FieldValueFn as a row of fields of kind Other.
class TValueRow final : public TFilterExpression::TRow {
 public:
  // The typed reads report null; they are not reached because Matches evaluates this row untyped.
  // The function is held by reference, which suffices for a row that lives for one call.
  explicit TValueRow(const TFilterExpression::FieldValueFn& aValue) : FValue(aValue) {}
  bool Text(int, QStringView&) const override { return false; }
  bool Int(int, int64_t&) const override { return false; }
  bool Double(int, double&) const override { return false; }
  Variant Value(int fieldIndex) const override { return FValue(fieldIndex); }

 private:
  const TFilterExpression::FieldValueFn& FValue;
};
}  // namespace

bool TFilterExpression::Matches(const FieldValueFn& value) const {
  if (!FProgram) return true;
  return FProgram->eval(FProgram->root, TValueRow(value), false);
}

bool TFilterExpression::Matches(const TRow& row) const {
  if (!FProgram) return true;
  // When the tests decide everything, running them in turn avoids walking the nodes and gives the
  // same answer.
  if (!FProgram->conjunction.empty()) {
    for (const Test* t : FProgram->conjunction)
      if (!passesTest(*t, row)) return false;
    return true;
  }
  return FProgram->eval(FProgram->root, row, true);
}

namespace {
// One test over the rows still kept, its kind and operator decided once.
class TColumnRows final : public TFilterExpression::TRow {
 public:
  // These are mere fallbacks: keepTest sets columns to an open column, so the read helpers take
  // the value from there.
  bool Text(int, QStringView&) const override { return false; }
  bool Int(int, int64_t&) const override { return false; }
  bool Double(int, double&) const override { return false; }
  Variant Value(int) const override { return Variant(); }
};

// oKeep goes by the position in aRows, not by row number: with rows {7, 3}, oKeep[0] is about row
// 7. Rows already dropped are skipped, so calls with one test after another combine as "and".
// oKeep must hold aCount entries.
template <typename Pass>
void keepWhere(const int32_t* aRows, size_t aCount, std::vector<uint8_t>& oKeep, Pass pass) {
  for (size_t i = 0; i < aCount; ++i)
    if (oKeep[i]) oKeep[i] = pass(aRows[i]);
}

template <typename Read>
void keepByOp(const Test& t, const int32_t* aRows, size_t aCount, std::vector<uint8_t>& oKeep, Read read) {
  // Passing the comparison as a generic lambda settles the operator once, outside the loop,
  // instead of for each row.
  const auto by = [&](auto cmp) { keepWhere(aRows, aCount, oKeep, [&](int32_t r) { return read(r, cmp); }); };
  switch (t.op) {
    case Op::Eq:
      return by([](auto a, auto b) { return a == b; });
    case Op::Ne:
      return by([](auto a, auto b) { return a != b; });
    case Op::Lt:
      return by([](auto a, auto b) { return a < b; });
    case Op::Gt:
      return by([](auto a, auto b) { return a > b; });
    case Op::Le:
      return by([](auto a, auto b) { return a <= b; });
    case Op::Ge:
      return by([](auto a, auto b) { return a >= b; });
  }
}

// Gives for many rows what passesTest gives for one; nulls and NaN drop the row whatever the
// operator.
void keepTest(const Test& t, const TFilterExpression::TColumn& c, const int32_t* aRows, size_t aCount,
              std::vector<uint8_t>& oKeep) {
  const auto null = [&c](int32_t r) { return nullIn(c, r); };
  switch (t.mode) {
    case Test::Int:
      return keepByOp(t, aRows, aCount, oKeep, [&](int32_t r, auto cmp) { return !null(r) && cmp(c.ints[size_t(r)], t.i); });
    case Test::Int32:
      return keepByOp(t, aRows, aCount, oKeep,
                      [&](int32_t r, auto cmp) { return !null(r) && cmp(int64_t(int32_t(c.ints[size_t(r)])), t.i); });
    case Test::Bool:
      return keepByOp(t, aRows, aCount, oKeep,
                      [&](int32_t r, auto cmp) { return !null(r) && cmp(int64_t(c.ints[size_t(r)] != 0), t.i); });
    case Test::Double:
      return keepByOp(t, aRows, aCount, oKeep, [&](int32_t r, auto cmp) {
        const double v = c.dbls[size_t(r)];
        return !null(r) && !std::isnan(v) && cmp(v, t.d);
      });
    // The text modes read their value through passesTest below.
    default:
      break;
  }
  // The texts: the generic test, on a row that reads only this column.
  TColumnRows row;
  // The row sees a single column, so the test is copied with its field set to 0; the original
  // index would reach past it.
  row.columns = &c;
  Test one = t;
  one.field = 0;
  keepWhere(aRows, aCount, oKeep, [&](int32_t r) {
    row.index = r;
    return passesTest(one, row);
  });
}
}  // namespace

// Marks in oKeep which of the given rows match. Returns false, with oKeep untouched, when typed
// tests do not decide the whole filter or a needed column is not open; the caller must then match
// row by row.
bool TFilterExpression::Select(const TColumn* columns, const int32_t* aRows, size_t aCount, std::vector<uint8_t>& oKeep) const {
  if (!FProgram) {
    oKeep.assign(aCount, 1);
    return true;
  }
  if (FProgram->conjunction.empty()) return false;
  // All columns are checked before oKeep is written, so a refusal leaves no half-done result.
  for (const Test* t : FProgram->conjunction)
    if (!columns[t->field].nulls) return false;
  oKeep.assign(aCount, 1);
  // Each test only clears marks, so a row stays kept when all of them pass.
  for (const Test* t : FProgram->conjunction) keepTest(*t, columns[t->field], aRows, aCount, oKeep);
  return true;
}

// Finds a condition field = 'text' that each matching row must meet. The other conditions still
// have to be tested. The outputs are written only when the result is true.
bool TFilterExpression::TextEquality(int* fieldIndex, QString* text) const {
  if (!FProgram || FProgram->cs != Qt::CaseSensitive) return false;
  const Program& p = *FProgram;
  const auto textOf = [&](const Node& n, int* field, QString* t) {
    if (n.kind != Node::Compare || n.op != Op::Eq) return false;
    // The field may stand on either side, as in 'x' = F. Two fields or two constants are turned
    // down below.
    const Operand* f = n.x.field >= 0 ? &n.x : &n.y;
    const Operand* l = n.x.field >= 0 ? &n.y : &n.x;
    if (f->field < 0 || l->literal < 0) return false;
    const Literal& lit = p.literals[size_t(l->literal)];
    // A prefix constant stands for many texts, and a bare number is not a text, so neither counts
    // as text equality.
    if (lit.partial || lit.natural.type() != TVarType::String) return false;
    *field = f->field;
    *t = lit.text;
    return true;
  };
  const Node& root = p.nodes[size_t(p.root)];
  // Only the root or a direct child of a root "and" is sure to be required; under "or" or "not" a
  // row could match without it. The first such child wins.
  if (root.kind != Node::And) return textOf(root, fieldIndex, text);
  for (int i = root.childBegin; i < root.childEnd; ++i)
    if (textOf(p.nodes[size_t(p.children[size_t(i)])], fieldIndex, text)) return true;
  return false;
}
