// The compiler: one pass over the tokens that resolves every name, type and
// argument list into the checked tree.
#include <QHash>

#include "platform/client_data_set.h"
#include "platform/script/script_lexer.h"
#include "platform/script/script_nodes.h"

namespace wscript {

namespace {

constexpr int MaxNesting = 100;     // statements and parentheses inside each other
constexpr int MaxExprDepth = 120;   // height of one expression's tree
constexpr int64_t MaxDeclaredCells = 10'000'000;

// What a name stands for. `kind` decides which members matter: a Var uses scope, idx and readOnly,
// a Const uses val, a Routine uses `routine`, and a Type just its type. The routine pointer does
// not own; the routine belongs to RoutineDecl while it is compiled and to the program afterwards.
struct Sym {
  enum Kind { Var, Const, Type, Routine } kind = Var;
  STypeP type;
  Scope scope = Scope::Global;
  int idx = 0;
  bool readOnly = false;
  Value val;
  wscript::Routine* routine = nullptr;
};

STypeP Int64Type() {
  static const STypeP t = IntType(64, true, QStringLiteral("Int64"));
  return t;
}
// One shared object is returned each time, and that identity matters: Binary recognises a date by
// comparing type pointers with this one.
STypeP DateType() {
  static const STypeP t = NamedType(TK::Real, QStringLiteral("TDateTime"));
  return t;
}

// Arrays match by bounds and element type, whatever their names. A record matches nothing but the
// very same type object, so two records with equal fields stay different. Integers match by width
// and sign, so Cardinal and LongWord are the same type.
bool SameType(const SType& a, const SType& b) {
  if (&a == &b) return true;
  if (a.k != b.k) return false;
  if (a.k == TK::Array)
    return a.low == b.low && a.high == b.high && SameType(*a.elem, *b.elem);
  if (a.k == TK::Record) return false;
  if (a.k == TK::Int) return a.bits == b.bits && a.isSigned == b.isSigned;
  return a.single == b.single;
}

// Height of a node above its parts: one more than the tallest, with null parts skipped.
int DepthOf(std::initializer_list<const Expr*> parts) {
  int d = 0;
  for (const Expr* e : parts)
    if (e != nullptr) d = std::max(d, e->depth);
  return d + 1;
}

// A recursive descent parser that types and builds the tree while it reads, so a name must be
// declared before it is used. Each parsing method starts on the first token of its construct and
// leaves FPos just behind it. Errors leave by exception and nothing is resumed. Run moves the
// program out, so one instance serves one compilation.
class Compiler {
 public:
  Compiler(const QString& text, const std::vector<HostVar>& hostVars) : FToks(Tokenize(text)) {
    FProg = std::make_unique<Program>();
    FProg->hostVars = hostVars;
    DeclareTypes();
    // Host variables take the first global slots, in the order given, before the script declares
    // anything. The slot is written back into the program's own copy of the list.
    for (HostVar& h : FProg->hostVars) {
      h.slot = AddGlobal(h.isDataSet ? BasicType(TK::DataSet) : BasicType(TK::Str));
      Sym s;
      s.kind = Sym::Var;
      s.type = FProg->globalTypes[size_t(h.slot)];
      s.idx = h.slot;
      // Inserted directly, not through Declare, so a host variable named like a built-in type
      // takes that name over instead of raising an error.
      FGlobals.insert(h.name.toCaseFolded(), s);
    }
  }

  std::unique_ptr<Program> Run() {
    if (IsKw("program")) {
      Next();
      ExpectIdent();
      ExpectSym(";");
    }
    if (IsKw("uses")) Error(Peek(), QStringLiteral("'uses' is not supported"));
    Declarations();
    FProg->main = BeginEnd();
    // Parsing stops here; tokens behind the final dot are not examined.
    ExpectSym(".");
    return std::move(FProg);
  }

 private:
  // Filled once in the constructor and not changed later. Parsing methods keep references to
  // tokens across Next(), so inserting or removing tokens would leave those references dangling.
  std::vector<Token> FToks;
  size_t FPos = 0;
  std::unique_ptr<Program> FProg;
  // Keyed by case-folded names. FLocals holds the names of the routine being compiled and is
  // emptied before and after it.
  QHash<QString, Sym> FGlobals, FLocals;
  // The routine being compiled, or null at program level. It decides whether declarations become
  // locals or globals and whether a further routine may start.
  wscript::Routine* FCur = nullptr;
  int FNesting = 0;
  // Loops around the current statement; break and continue are refused while it is 0.
  int FLoops = 0;

  // ---- Tokens ----
  const Token& Peek(size_t ahead = 0) const { return FToks[std::min(FPos + ahead, FToks.size() - 1)]; }
  // Returns the token just consumed. The position never moves past the last token, so reading on
  // at the end yields that token again instead of running out of the vector.
  const Token& Next() {
    const Token& t = Peek();
    if (FPos < FToks.size() - 1) ++FPos;
    return t;
  }
  bool IsSym(const char* s, size_t ahead = 0) const {
    const Token& t = Peek(ahead);
    return t.kind == Tok::Sym && t.text == QLatin1String(s);
  }
  bool IsKw(const char* s) const {
    const Token& t = Peek();
    return t.kind == Tok::Keyword && t.text == QLatin1String(s);
  }
  [[noreturn]] void Error(const Token& t, const QString& text) const { throw ECompile{t.line, t.col, text}; }
  [[noreturn]] void Expected(const QString& what) const {
    const Token& t = Peek();
    const QString found = t.kind == Tok::End ? QStringLiteral("end of text")
                          : t.kind == Tok::StrLit ? QStringLiteral("string constant")
                                                  : QStringLiteral("'%1'").arg(t.raw.isEmpty() ? t.text : t.raw);
    Error(t, QStringLiteral("%1 expected but %2 found").arg(what, found));
  }
  void ExpectSym(const char* s) {
    if (!IsSym(s)) Expected(QStringLiteral("'%1'").arg(QLatin1String(s)));
    Next();
  }
  void ExpectKw(const char* s) {
    if (!IsKw(s)) Expected(QStringLiteral("'%1'").arg(QLatin1String(s).toString().toUpper()));
    Next();
  }
  Token ExpectIdent() {
    if (Peek().kind != Tok::Ident) Expected(QStringLiteral("Identifier"));
    return Next();
  }
  // Counts one level for as long as the object lives, so leaving by return or exception lowers the
  // count again. Statements, types, expressions and factors share the counter, which bounds the
  // parser's recursion. One pair of parentheses costs two levels: the Factor that reads it and the
  // Expression inside.
  struct Nest {
    Compiler& c;
    Nest(Compiler& compiler, const Token& at) : c(compiler) {
      if (++c.FNesting > MaxNesting) c.Error(at, QStringLiteral("Nesting too deep"));
    }
    ~Nest() { --c.FNesting; }
  };

  // ---- Names ----
  void DeclareTypes() {
    auto type = [this](const char* name, STypeP t) {
      Sym s;
      s.kind = Sym::Type;
      s.type = std::move(t);
      FGlobals.insert(QString::fromLatin1(name).toCaseFolded(), s);
    };
    type("Integer", BasicType(TK::Int));
    type("Longint", BasicType(TK::Int));
    type("Cardinal", IntType(32, false, QStringLiteral("Cardinal")));
    type("LongWord", IntType(32, false, QStringLiteral("LongWord")));
    type("Int64", Int64Type());
    type("Byte", IntType(8, false, QStringLiteral("Byte")));
    type("ShortInt", IntType(8, true, QStringLiteral("ShortInt")));
    type("Word", IntType(16, false, QStringLiteral("Word")));
    type("SmallInt", IntType(16, true, QStringLiteral("SmallInt")));
    type("Double", BasicType(TK::Real));
    type("Extended", NamedType(TK::Real, QStringLiteral("Extended")));
    type("Real", NamedType(TK::Real, QStringLiteral("Real")));
    // The flag on this type makes Coerce add a conversion for a real value that goes into it, even
    // from another real.
    auto single = NamedType(TK::Real, QStringLiteral("Single"));
    single->single = true;
    type("Single", single);
    type("TDateTime", DateType());
    type("Currency", BasicType(TK::Curr));
    type("Boolean", BasicType(TK::Bool));
    type("String", BasicType(TK::Str));
    type("AnsiString", BasicType(TK::Str));
    type("WideString", BasicType(TK::Str));
    type("UnicodeString", BasicType(TK::Str));
    type("Char", BasicType(TK::Char));
    type("WideChar", BasicType(TK::Char));
    type("AnsiChar", BasicType(TK::Char));
    type("Variant", BasicType(TK::Var));
    type("TDataSet", BasicType(TK::DataSet));
    type("TField", BasicType(TK::Field));
  }

  // Locals come first, so a routine's own names hide globals. The pointer leads into a hash table
  // and does not outlive the next insertion there; expression parsing declares nothing, so it may
  // be held during that.
  const Sym* Find(const QString& folded) const {
    if (auto it = FLocals.constFind(folded); it != FLocals.constEnd()) return &*it;
    if (auto it = FGlobals.constFind(folded); it != FGlobals.constEnd()) return &*it;
    return nullptr;
  }

  // At program level a name already known is refused, built-in types and host variables included.
  // Inside a routine the global table is not consulted, so a local may hide a global. Built-in
  // routines are in neither table, so a script may declare a name such as Trim, and Find then
  // meets it before the built-in.
  void Declare(const Token& at, const QString& folded, const Sym& s) {
    QHash<QString, Sym>& scope = FCur != nullptr ? FLocals : FGlobals;
    if (scope.contains(folded) && scope[folded].kind != Sym::Type) Error(at, QStringLiteral("Duplicate identifier '%1'").arg(at.raw));
    if (FCur == nullptr && FGlobals.contains(folded)) Error(at, QStringLiteral("Duplicate identifier '%1'").arg(at.raw));
    scope.insert(folded, s);
  }

  int AddGlobal(const STypeP& t) {
    FProg->globalTypes.push_back(t);
    return int(FProg->globalTypes.size() - 1);
  }

  // ---- Declarations ----
  void Declarations() {
    // Sections may come in any order and repeat. The first token that opens none of them ends the
    // loop, and the caller's BeginEnd judges it.
    while (true) {
      if (IsKw("const")) {
        Next();
        // The keyword needs at least one declaration after it, and the section goes on while the
        // next token is an identifier.
        do ConstDecl();
        while (Peek().kind == Tok::Ident);
      } else if (IsKw("type")) {
        Next();
        do TypeDecl();
        while (Peek().kind == Tok::Ident);
      } else if (IsKw("var")) {
        Next();
        do VarDecl();
        while (Peek().kind == Tok::Ident);
      } else if (IsKw("procedure") || IsKw("function")) {
        if (FCur != nullptr) Error(Peek(), QStringLiteral("Nested routines are not supported"));
        RoutineDecl();
      } else {
        return;
      }
    }
  }

  // Folds a constant by evaluating its tree in a fresh context. An error raised while evaluating
  // becomes a compile error at the position it carries; a limit error brings only a text, so the
  // position of the expression is used.
  Value ConstValue(Expr& e) {
    if (!e.IsConst()) Error(PosOf(e), QStringLiteral("Constant expression expected"));
    Ctx c;
    c.timer.start();
    try {
      return e.Eval(c);
    } catch (const ERuntime& r) {
      throw ECompile{r.line, r.col, r.text};
    } catch (const ELimit& l) {
      throw ECompile{e.line, e.col, l.text};
    }
  }

  static Token PosOf(const Expr& e) {
    Token t;
    t.line = e.line;
    t.col = e.col;
    return t;
  }

  // The name is entered after its value has been folded, so a constant cannot refer to itself.
  // With a declared type the value is converted first and the constant takes that type.
  void ConstDecl() {
    const Token name = ExpectIdent();
    STypeP declared;
    if (IsSym(":")) {
      Next();
      declared = ParseType();
    }
    ExpectSym("=");
    ExprP e = Expression();
    if (declared) e = Coerce(std::move(e), declared);
    ExpectSym(";");
    Sym s;
    s.kind = Sym::Const;
    s.type = e->type;
    s.val = ConstValue(*e);
    Declare(name, name.text, s);
  }

  void TypeDecl() {
    const Token name = ExpectIdent();
    ExpectSym("=");
    STypeP t = ParseType();
    ExpectSym(";");
    if (t->k == TK::Array || t->k == TK::Record) {
      // A copy is named, so the original type object keeps its own name. For records this makes a
      // new type: after B = A, SameType tells A and B apart. Simple types keep their shared
      // object, so an alias of TDateTime still counts as a date in Binary.
      auto named = std::make_shared<SType>(*t);
      named->name = name.raw;
      t = named;
    }
    Sym s;
    s.kind = Sym::Type;
    s.type = t;
    Declare(name, name.text, s);
  }

  void VarDecl() {
    std::vector<Token> names{ExpectIdent()};
    while (IsSym(",")) {
      Next();
      names.push_back(ExpectIdent());
    }
    ExpectSym(":");
    const STypeP t = ParseType();
    ExpectSym(";");
    for (const Token& n : names) {
      Sym s;
      s.kind = Sym::Var;
      s.type = t;
      if (FCur != nullptr) {
        s.scope = Scope::Local;
        // The slot follows those already taken in the routine: first the function result, then the
        // parameters passed by value or const, then variables in order of declaration.
        s.idx = int(FCur->locals.size());
        FCur->locals.push_back(t);
      } else {
        s.idx = AddGlobal(t);
      }
      Declare(n, n.text, s);
    }
  }

  // Reads a constant without relations, folds it and returns its integer member. ParseType uses it
  // for both array bounds.
  int64_t OrdinalConst() {
    ExprP e = SimpleExpression();
    if (!IsOrdinal(e->type->k)) Error(PosOf(*e), QStringLiteral("Ordinal constant expected"));
    return ConstValue(*e).i;
  }

  // Returns the shared object for a named type and a new one for an array or record. Levels are
  // counted because element and field types recurse into this method.
  STypeP ParseType() {
    const Token& at = Peek();
    Nest nest(*this, at);
    if (at.kind == Tok::Ident) {
      Next();
      const Sym* s = Find(at.text);
      if (s == nullptr || s->kind != Sym::Type) Error(at, QStringLiteral("Unknown type '%1'").arg(at.raw));
      return s->type;
    }
    if (IsKw("array")) {
      Next();
      if (!IsSym("[")) Error(Peek(), QStringLiteral("Dynamic arrays are not supported"));
      Next();
      std::vector<std::pair<int64_t, int64_t>> ranges;
      while (true) {
        const Token& r = Peek();
        const int64_t lo = OrdinalConst();
        ExpectSym("..");
        const int64_t hi = OrdinalConst();
        // The bounds are inclusive, so a difference just under the limit still allows
        // MaxDeclaredCells elements. Equal bounds give an array of one element.
        if (hi < lo || hi - lo >= MaxDeclaredCells) Error(r, QStringLiteral("Invalid array bounds"));
        ranges.emplace_back(lo, hi);
        if (!IsSym(",")) break;
        Next();
      }
      ExpectSym("]");
      ExpectKw("of");
      STypeP elem = ParseType();
      // Several dimensions become nested arrays, built from the last one inwards to outwards.
      // array[1..2, 1..3] first makes the 1..3 array and then one of two such arrays, just as
      // array[1..2] of array[1..3] would; with one-cell elements the counts are 3 and then 6.
      for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        auto t = std::make_shared<SType>();
        t->k = TK::Array;
        t->low = it->first;
        t->high = it->second;
        t->elem = elem;
        // Checked at every dimension, not once at the end: both factors are then at most 10
        // million, so the product fits easily in 64 bits.
        t->cells = (t->high - t->low + 1) * elem->cells;
        if (t->cells > MaxDeclaredCells) Error(at, QStringLiteral("Array too large"));
        elem = t;
      }
      return elem;
    }
    if (IsKw("record")) {
      Next();
      auto t = std::make_shared<SType>();
      t->k = TK::Record;
      // The fields' cells are summed up, so the count has to start from 0.
      t->cells = 0;
      while (!IsKw("end")) {
        std::vector<Token> names{ExpectIdent()};
        while (IsSym(",")) {
          Next();
          names.push_back(ExpectIdent());
        }
        ExpectSym(":");
        const STypeP ft = ParseType();
        for (const Token& n : names) {
          // Field names are compared folded, so Name and NAME clash. fieldNames and fieldTypes are
          // parallel lists, and Selectors uses the position as the member's index.
          for (const QString& f : t->fieldNames)
            if (f == n.text) Error(n, QStringLiteral("Duplicate identifier '%1'").arg(n.raw));
          t->fieldNames.push_back(n.text);
          t->fieldTypes.push_back(ft);
          t->cells += ft->cells;
        }
        if (t->cells > MaxDeclaredCells) Error(at, QStringLiteral("Record too large"));
        if (!IsSym(";")) break;
        Next();
      }
      ExpectKw("end");
      // A record without fields still counts as one cell, so an array of such records is measured
      // against the limit by its length.
      t->cells = std::max<int64_t>(t->cells, 1);
      return t;
    }
    Expected(QStringLiteral("Type"));
  }

  // Parses heading, locals and body in that order. The heading has to be complete in `r` before
  // the body starts, because a recursive call is checked against r->params and r->result.
  void RoutineDecl() {
    const bool isFunction = IsKw("function");
    Next();
    const Token name = ExpectIdent();
    auto r = std::make_unique<wscript::Routine>();
    r->name = name.raw;
    r->line = name.line;
    r->col = name.col;
    std::vector<std::pair<Token, PMode>> names;
    std::vector<Param> params;
    if (IsSym("(")) {
      Next();
      while (!IsSym(")")) {
        PMode mode = PMode::Value;
        if (IsKw("var")) {
          mode = PMode::Var;
          Next();
        } else if (IsKw("const")) {
          mode = PMode::Const;
          Next();
        }
        std::vector<Token> group{ExpectIdent()};
        while (IsSym(",")) {
          Next();
          group.push_back(ExpectIdent());
        }
        ExpectSym(":");
        const STypeP t = ParseType();
        for (const Token& g : group) {
          params.push_back(Param{g.raw, t, mode});
          names.emplace_back(g, mode);
        }
        if (!IsSym(";")) break;
        Next();
      }
      ExpectSym(")");
    }
    if (isFunction) {
      ExpectSym(":");
      r->result = ParseType();
      if (r->result->k == TK::Array || r->result->k == TK::Record)
        Error(name, QStringLiteral("A function cannot return an array or record"));
    }
    ExpectSym(";");
    r->params = params;
    FCur = r.get();
    FLocals.clear();
    if (r->result) {
      // The result always takes local slot 0, ahead of the parameters. Statement relies on that
      // when it assigns to the function's own name.
      r->locals.push_back(r->result);
      Sym s;
      s.kind = Sym::Var;
      s.scope = Scope::Local;
      s.type = r->result;
      s.idx = 0;
      FLocals.insert(QStringLiteral("result"), s);
    }
    for (size_t k = 0; k < params.size(); ++k) {
      Sym s;
      s.kind = Sym::Var;
      s.type = params[k].type;
      s.readOnly = params[k].mode == PMode::Const;
      // A var parameter is numbered among the references, the others among the locals, and
      // paramSlot holds the number from whichever list applies. For function F(a; var b; c) the
      // result is local 0, a is local 1, b is reference 0 and c is local 2, so paramSlot is 1, 0,
      // 2 and has to be read together with the mode.
      if (params[k].mode == PMode::Var) {
        s.scope = Scope::Ref;
        s.idx = r->refCount++;
      } else {
        s.scope = Scope::Local;
        s.idx = int(r->locals.size());
        r->locals.push_back(params[k].type);
      }
      r->paramSlot.push_back(s.idx);
      // The implicit `result` is already in the table, so a function's parameter of that name is
      // refused too.
      if (FLocals.contains(names[k].first.text))
        Error(names[k].first, QStringLiteral("Duplicate identifier '%1'").arg(names[k].first.raw));
      FLocals.insert(names[k].first.text, s);
    }
    // Known before its body: it may call itself.
    {
      // Declare chooses its table by FCur, so clearing it for a moment puts the routine's name
      // among the globals rather than among its own locals.
      FCur = nullptr;
      Sym s;
      s.kind = Sym::Routine;
      s.routine = r.get();
      Declare(name, name.text, s);
      FCur = r.get();
    }
    Declarations();
    r->body = BeginEnd();
    ExpectSym(";");
    FCur = nullptr;
    FLocals.clear();
    // Moving the owning pointer leaves the routine object where it is, so the pointers kept in
    // symbols and call nodes stay valid.
    FProg->routines.push_back(std::move(r));
  }

  // ---- Statements ----
  bool AtEndOf(std::initializer_list<const char*> ends) const {
    for (const char* e : ends)
      if (IsKw(e)) return true;
    // The end of the text also ends a list, so the loop stops there and the caller's check for its
    // closing word reports the error.
    return Peek().kind == Tok::End;
  }

  // Reads statements separated by semicolons up to one of the end words, which is left for the
  // caller. Extra semicolons are skipped, since an empty statement yields null and is not stored.
  // A statement followed by neither a semicolon nor an end word is an error, so "a := 1 b := 2"
  // stops at b.
  std::vector<StmtP> Statements(std::initializer_list<const char*> ends) {
    std::vector<StmtP> list;
    while (true) {
      if (!AtEndOf(ends)) {
        if (StmtP s = Statement()) list.push_back(std::move(s));
      }
      if (IsSym(";")) {
        Next();
        continue;
      }
      if (!AtEndOf(ends)) Expected(QStringLiteral("';'"));
      return list;
    }
  }

  template <class T>
  std::unique_ptr<T> At(const Token& t) {
    auto s = std::make_unique<T>();
    s->line = t.line;
    s->col = t.col;
    return s;
  }

  // begin <statements> end
  std::unique_ptr<BlockStmt> BeginEnd() {
    auto block = At<BlockStmt>(Peek());
    ExpectKw("begin");
    block->list = Statements({"end"});
    ExpectKw("end");
    return block;
  }

  // A Variant is accepted and converted to Boolean when the script runs; a number or text is
  // refused here.
  ExprP Condition() {
    ExprP e = Expression();
    if (e->type->k == TK::Var) return Coerce(std::move(e), BasicType(TK::Bool));
    if (e->type->k != TK::Bool) Error(PosOf(*e), QStringLiteral("Type of expression must be BOOLEAN"));
    return e;
  }

  // Returns null for an empty statement and leaves its token unread, so bodies stored in the nodes
  // below may be null. Order matters: fixed keywords first, then the words that are jumps only
  // when undeclared, then assignments and calls.
  StmtP Statement() {
    const Token& t = Peek();
    Nest nest(*this, t);
    if (IsSym(";") || IsKw("end") || IsKw("until") || IsKw("except") || IsKw("finally") || IsKw("else"))
      return nullptr;
    if (IsKw("begin")) return BeginEnd();
    if (IsKw("if")) {
      Next();
      auto s = At<IfStmt>(t);
      s->cond = Condition();
      ExpectKw("then");
      s->then = Statement();
      // The inner call for the `then` part takes an `else` before this one can see it, so an
      // `else` belongs to the nearest `if`.
      if (IsKw("else")) {
        Next();
        s->otherwise = Statement();
      }
      return s;
    }
    if (IsKw("while")) {
      Next();
      auto s = At<WhileStmt>(t);
      s->cond = Condition();
      ExpectKw("do");
      ++FLoops;
      s->body = Statement();
      --FLoops;
      return s;
    }
    if (IsKw("repeat")) {
      Next();
      auto s = At<RepeatStmt>(t);
      ++FLoops;
      s->body = Statements({"until"});
      --FLoops;
      ExpectKw("until");
      // The condition is read after FLoops has been lowered, because it stands behind the body.
      s->cond = Condition();
      return s;
    }
    if (IsKw("for")) return ForStatement();
    if (IsKw("case")) return CaseStatement();
    if (IsKw("try")) {
      Next();
      auto s = At<TryStmt>(t);
      s->body = Statements({"except", "finally"});
      if (IsKw("finally")) {
        s->isFinally = true;
      } else if (!IsKw("except")) {
        Expected(QStringLiteral("'EXCEPT' or 'FINALLY'"));
      }
      // One handler kind per statement: `finally` sets the flag and `except` leaves it unset.
      // Either word is consumed here.
      Next();
      s->handler = Statements({"end"});
      ExpectKw("end");
      return s;
    }
    if (t.kind == Tok::Keyword && t.text != QLatin1String("nil") && t.text != QLatin1String("true") &&
        t.text != QLatin1String("false"))
      Error(t, QStringLiteral("'%1' is not supported here").arg(t.raw));
    // break, continue and exit are ordinary identifiers to the lexer. They act as jumps only if
    // the script has not declared the name itself.
    if (t.kind == Tok::Ident && Find(t.text) == nullptr) {
      if (t.text == QLatin1String("break") || t.text == QLatin1String("continue")) {
        if (FLoops == 0) Error(t, QStringLiteral("'%1' outside a loop").arg(t.raw));
        Next();
        auto s = At<JumpStmt>(t);
        s->flow = t.text == QLatin1String("break") ? Flow::Break : Flow::Continue;
        return s;
      }
      if (t.text == QLatin1String("exit")) {
        Next();
        auto s = At<JumpStmt>(t);
        s->flow = Flow::Exit;
        return s;
      }
    }
    // The function's own name on the left is its result.
    ExprP lhs;
    // The token ahead must be checked: inside function F, "F := 1" sets the result, while F
    // without := is a call of itself. Names of other functions on the left go on to Designator and
    // fail as not assignable.
    if (t.kind == Tok::Ident && FCur != nullptr && FCur->result && t.text == FCur->name.toCaseFolded() &&
        IsSym(":=", 1)) {
      Next();
      auto v = std::make_unique<VarExpr>();
      v->line = t.line;
      v->col = t.col;
      v->scope = Scope::Local;
      v->idx = 0;
      v->name = t.raw;
      v->type = FCur->result;
      lhs = std::move(v);
    } else {
      lhs = Designator();
    }
    if (IsSym(":=")) {
      Next();
      // A field property is no storage location, so it gets an assignment node of its own. IsNull
      // and FieldName can be read but not written, and Clear is a call.
      if (auto* prop = dynamic_cast<FieldPropExpr*>(lhs.get())) {
        if (prop->prop == FProp::IsNull || prop->prop == FProp::FieldName || prop->prop == FProp::Clear)
          Error(t, QStringLiteral("Left side cannot be assigned to"));
        auto s = At<PropAssignStmt>(t);
        // The right side is converted before `lhs` is released, because the target type is read
        // from it; afterwards `lhs` is null.
        s->rhs = Coerce(Expression(), lhs->type);
        s->lhs.reset(static_cast<FieldPropExpr*>(lhs.release()));
        return s;
      }
      if (!lhs->IsVariable()) Error(t, QStringLiteral("Left side cannot be assigned to"));
      auto s = At<AssignStmt>(t);
      s->rhs = Coerce(Expression(), lhs->type);
      s->lhs = std::move(lhs);
      return s;
    }
    // An expression may stand alone as a statement if it is a call: a routine, a built-in, Format,
    // a dataset member, or a field's Clear. A result it returns is dropped. Something like "x;" or
    // "x + 1;" is refused.
    const bool isCall = dynamic_cast<CallExpr*>(lhs.get()) != nullptr || dynamic_cast<BuiltinCall*>(lhs.get()) ||
                        dynamic_cast<DsExpr*>(lhs.get()) || dynamic_cast<FormatExpr*>(lhs.get()) ||
                        (dynamic_cast<FieldPropExpr*>(lhs.get()) &&
                         static_cast<FieldPropExpr*>(lhs.get())->prop == FProp::Clear);
    if (!isCall) Error(t, QStringLiteral("Statement expected but expression found"));
    auto s = At<ExprStmt>(t);
    s->e = std::move(lhs);
    return s;
  }

  StmtP ForStatement() {
    const Token& t = Next();
    auto s = At<ForStmt>(t);
    const Token& vt = Peek();
    ExprP var = Designator();
    // The control variable must be a plain variable, not an array element, record field or field
    // property, and it must be writable.
    if (dynamic_cast<VarExpr*>(var.get()) == nullptr || !var->IsVariable() || !IsOrdinal(var->type->k))
      Error(vt, QStringLiteral("For loop control variable must be a simple ordinal variable"));
    ExpectSym(":=");
    // Both limits are converted to the control variable's type, so a wider integer is narrowed as
    // an assignment to the variable would do.
    s->from = Coerce(Expression(), var->type);
    if (IsKw("downto")) {
      s->down = true;
    } else if (!IsKw("to")) {
      Expected(QStringLiteral("'TO' or 'DOWNTO'"));
    }
    Next();
    s->to = Coerce(Expression(), var->type);
    ExpectKw("do");
    // The variable is moved into the node last, since its type is still needed for both limits
    // above.
    s->var = std::move(var);
    ++FLoops;
    s->body = Statement();
    --FLoops;
    return s;
  }

  StmtP CaseStatement() {
    const Token& t = Next();
    auto s = At<CaseStmt>(t);
    s->sel = Expression();
    const TK k = s->sel->type->k;
    // A text or Variant selector is compared as text, and its labels are converted to String as
    // well. This also turns a one-character label, which Factor types as Char, into a text.
    if (k == TK::Str || k == TK::Var) {
      s->sel = Coerce(std::move(s->sel), BasicType(TK::Str));
      s->mode = Mode::Str;
    } else if (!IsOrdinal(k)) {
      Error(PosOf(*s->sel), QStringLiteral("Ordinal type required"));
    }
    ExpectKw("of");
    while (!IsKw("else") && !IsKw("end")) {
      CaseStmt::Arm arm;
      while (true) {
        ExprP lo = Coerce(SimpleExpression(), s->sel->type);
        Value hi;
        // Labels are folded at compile time, so a label that is not constant is an error. `hi`
        // keeps its default value for a single label. Overlapping labels are not looked for.
        Value low = ConstValue(*lo);
        if (IsSym("..")) {
          Next();
          if (s->mode == Mode::Str) Error(Peek(), QStringLiteral("Ordinal type required"));
          ExprP h = Coerce(SimpleExpression(), s->sel->type);
          hi = ConstValue(*h);
        }
        arm.labels.emplace_back(low, hi);
        if (!IsSym(",")) break;
        Next();
      }
      ExpectSym(":");
      arm.body = Statement();
      s->arms.push_back(std::move(arm));
      // The semicolon after the last arm may be left out. Without one the loop ends, and `else` or
      // `end` has to follow.
      if (!IsSym(";")) break;
      Next();
    }
    if (IsKw("else")) {
      Next();
      auto block = At<BlockStmt>(Peek());
      // Unlike the `else` of an if, this one takes a whole list of statements up to `end`.
      block->list = Statements({"end"});
      s->otherwise = std::move(block);
    }
    ExpectKw("end");
    return s;
  }

  // ---- Types of expressions ----
  [[noreturn]] void Incompatible(const Expr& e, const SType& to) const {
    Error(PosOf(e), QStringLiteral("Incompatible types: '%1' and '%2'").arg(TypeName(to), TypeName(*e.type)));
  }

  // Adds the conversion node without asking whether the conversion is allowed; Coerce decides
  // that. The position stays that of the inner expression, so a failing conversion points at the
  // value.
  ExprP Wrap(ExprP e, const STypeP& to) {
    auto c = std::make_unique<ConvExpr>();
    c->line = e->line;
    c->col = e->col;
    c->depth = e->depth + 1;
    c->type = to;
    c->e = std::move(e);
    return c;
  }

  // The one place that decides which types go into which. It returns the expression untouched if
  // its value already fits, wraps it in a conversion if the kinds may be converted, and otherwise
  // raises an error.
  ExprP Coerce(ExprP e, const STypeP& to) {
    const TK from = e->type->k;
    if (from == to->k) {
      if (from == TK::Array || from == TK::Record) {
        if (!SameType(*e->type, *to)) Incompatible(*e, *to);
        return e;
      }
      // Within one kind a conversion is needed when an integer goes into a type under 64 bits of
      // another width or sign, or a real goes into a Single. Integer into Byte is wrapped, and
      // Byte into Int64 passes as it is.
      if ((from == TK::Int && to->bits < 64 && (to->bits != e->type->bits || to->isSigned != e->type->isSigned)) ||
          (from == TK::Real && to->single))
        return Wrap(std::move(e), to);
      return e;
    }
    const bool scalarFrom = from == TK::Int || from == TK::Real || from == TK::Curr || from == TK::Bool ||
                            from == TK::Str || from == TK::Char;
    const bool scalarTo = to->k == TK::Int || to->k == TK::Real || to->k == TK::Curr || to->k == TK::Bool ||
                          to->k == TK::Str || to->k == TK::Char;
    bool ok = false;
    // Widening is implicit and narrowing is not: an integer goes into a real, but a real into an
    // integer needs Round or Trunc. Dataset and field variables take nothing else but nil. The
    // default branch lets a Variant into Integer, Boolean or Char. A procedure call used as a
    // value has the Void kind and fails here.
    switch (to->k) {
      case TK::Real: ok = from == TK::Int || from == TK::Curr || from == TK::Var; break;
      case TK::Curr: ok = from == TK::Int || from == TK::Real || from == TK::Var; break;
      case TK::Str: ok = from == TK::Char || from == TK::Var; break;
      case TK::Var: ok = scalarFrom; break;
      case TK::DataSet:
      case TK::Field: ok = from == TK::Nil; break;
      default: ok = from == TK::Var && scalarTo; break;
    }
    if (!ok) Incompatible(*e, *to);
    return Wrap(std::move(e), to);
  }

  // ---- Expressions ----
  ExprP Expression() {
    const Token& t = Peek();
    Nest nest(*this, t);
    ExprP l = SimpleExpression();
    static const QHash<QString, Op> rel = {{QStringLiteral("="), Op::Eq},  {QStringLiteral("<>"), Op::Ne},
                                          {QStringLiteral("<"), Op::Lt},  {QStringLiteral("<="), Op::Le},
                                          {QStringLiteral(">"), Op::Gt},  {QStringLiteral(">="), Op::Ge}};
    const Token& o = Peek();
    // At most one relation is read per expression, so in "a < b < c" the second sign is left over
    // and the caller reports it. Parentheses are needed to compare a comparison.
    if (o.kind == Tok::Sym && rel.contains(o.text)) {
      Next();
      ExprP r = SimpleExpression();
      return Binary(o, rel[o.text], std::move(l), std::move(r));
    }
    if (IsKw("in")) {
      Next();
      return InSet(o, std::move(l));
    }
    return l;
  }

  // Parses the bracket list after `in`. Items need not be constant, and an item without ".."
  // leaves its upper end null. Integers on both sides are brought to Int64, so members of
  // different widths compare alike.
  ExprP InSet(const Token& at, ExprP e) {
    if (!IsOrdinal(e->type->k)) Error(at, QStringLiteral("Ordinal type required"));
    auto in = std::make_unique<InExpr>();
    in->line = at.line;
    in->col = at.col;
    in->type = BasicType(TK::Bool);
    ExpectSym("[");
    int depth = e->depth;
    const STypeP base = e->type->k == TK::Int ? Int64Type() : e->type;
    while (!IsSym("]")) {
      ExprP lo = Coerce(Expression(), base);
      ExprP hi;
      if (IsSym("..")) {
        Next();
        hi = Coerce(Expression(), base);
      }
      depth = std::max({depth, lo->depth, hi ? hi->depth : 0});
      in->items.emplace_back(std::move(lo), std::move(hi));
      if (!IsSym(",")) break;
      Next();
    }
    ExpectSym("]");
    // Moved last, because the loop above still uses its type and depth.
    in->e = e->type->k == TK::Int ? Coerce(std::move(e), Int64Type()) : std::move(e);
    in->depth = depth + 1;
    if (in->depth > MaxExprDepth) Error(at, QStringLiteral("Expression too complex"));
    return in;
  }

  ExprP SimpleExpression() {
    const Token& first = Peek();
    ExprP l;
    if (IsSym("-") || IsSym("+")) {
      const bool neg = IsSym("-");
      Next();
      // A leading sign covers the whole first term and nothing after it: -a * b is -(a * b), while
      // -2 + 3 is 1. A plus adds no node; the operand is just checked for being numeric or a
      // Variant.
      l = Term();
      if (neg) l = Unary(first, Op::Neg, std::move(l));
      else if (!IsNumeric(l->type->k) && l->type->k != TK::Var) Error(first, QStringLiteral("Operator not applicable to this operand type"));
    } else {
      l = Term();
    }
    while (true) {
      const Token& o = Peek();
      Op op;
      if (IsSym("+")) op = Op::Add;
      else if (IsSym("-")) op = Op::Sub;
      else if (IsKw("or")) op = Op::Or;
      else if (IsKw("xor")) op = Op::Xor;
      else return l;
      Next();
      // The tree built so far becomes the left operand, which makes the operators
      // left-associative: a - b - c is (a - b) - c.
      l = Binary(o, op, std::move(l), Term());
    }
  }

  // `and` binds as tightly as `*`, as is usual in Pascal. "a = 1 and b = 2" therefore groups as a
  // = (1 and b), which leaves the second = unread; such conditions need parentheses.
  ExprP Term() {
    ExprP l = Factor();
    while (true) {
      const Token& o = Peek();
      Op op;
      if (IsSym("*")) op = Op::Mul;
      else if (IsSym("/")) op = Op::Div;
      else if (IsKw("div")) op = Op::IntDiv;
      else if (IsKw("mod")) op = Op::Mod;
      else if (IsKw("and")) op = Op::And;
      else if (IsKw("shl")) op = Op::Shl;
      else if (IsKw("shr")) op = Op::Shr;
      else return l;
      Next();
      l = Binary(o, op, std::move(l), Factor());
    }
  }

  ExprP Literal(const Token& t, Value v, const STypeP& type) {
    auto e = std::make_unique<LitExpr>();
    e->line = t.line;
    e->col = t.col;
    e->val = std::move(v);
    e->type = type;
    return e;
  }

  ExprP Factor() {
    const Token& t = Peek();
    Nest nest(*this, t);
    switch (t.kind) {
      case Tok::IntLit:
        Next();
        // A literal that fits 32 bits is an Integer and a larger one is an Int64, so 2147483647 is
        // the last Integer.
        return Literal(t, MakeInt(t.i), t.i >= INT32_MIN && t.i <= INT32_MAX ? BasicType(TK::Int) : Int64Type());
      case Tok::RealLit: Next(); return Literal(t, MakeReal(t.d), BasicType(TK::Real));
      case Tok::StrLit: {
        Next();
        Value v;
        // A quoted text of exactly one code unit is a Char constant. Coerce turns it into a String
        // where one is wanted.
        if (t.text.size() == 1) {
          v.k = TK::Char;
          v.i = t.text[0].unicode();
          return Literal(t, v, BasicType(TK::Char));
        }
        v.k = TK::Str;
        v.s = t.text;
        return Literal(t, v, BasicType(TK::Str));
      }
      case Tok::Keyword:
        if (t.text == QLatin1String("true") || t.text == QLatin1String("false")) {
          Next();
          return Literal(t, MakeBool(t.text == QLatin1String("true")), BasicType(TK::Bool));
        }
        if (t.text == QLatin1String("nil")) {
          Next();
          Value v;
          v.k = TK::Nil;
          return Literal(t, v, BasicType(TK::Nil));
        }
        if (t.text == QLatin1String("not")) {
          Next();
          // Takes a single factor, so "not a and b" means (not a) and b.
          return Unary(t, Op::Not, Factor());
        }
        break;
      case Tok::Sym:
        if (t.text == QLatin1String("(")) {
          Next();
          ExprP e = Expression();
          ExpectSym(")");
          return e;
        }
        if (t.text == QLatin1String("-")) {
          Next();
          return Unary(t, Op::Neg, Factor());
        }
        break;
      case Tok::Ident: return Designator();
      default: break;
    }
    Expected(QStringLiteral("Expression"));
  }

  // A Variant operand is accepted for either operator and left to the run. On integers both minus
  // and not give an Int64, the latter working on bits; on a Boolean only not applies, and on reals
  // and currency only minus.
  ExprP Unary(const Token& at, Op op, ExprP e) {
    auto u = std::make_unique<UnaryExpr>();
    u->line = at.line;
    u->col = at.col;
    u->op = op;
    const TK k = e->type->k;
    if (k == TK::Var) {
      u->mode = Mode::Var;
      u->type = BasicType(TK::Var);
    } else if (op == Op::Not && k == TK::Bool) {
      u->mode = Mode::Bool;
      u->type = e->type;
    } else if (k == TK::Int) {
      u->mode = Mode::Int;
      u->type = Int64Type();
    } else if (op == Op::Neg && k == TK::Real) {
      u->mode = Mode::Real;
      u->type = e->type;
    } else if (op == Op::Neg && k == TK::Curr) {
      u->mode = Mode::Curr;
      u->type = e->type;
    } else {
      Error(at, QStringLiteral("Operator not applicable to this operand type"));
    }
    u->depth = e->depth + 1;
    if (u->depth > MaxExprDepth) Error(at, QStringLiteral("Expression too complex"));
    u->e = std::move(e);
    return u;
  }

  // Settles three things from the two operand kinds: the mode the node computes in, the type both
  // sides are converted to, and the type of the result. The order of the branches is part of the
  // rule, since a Variant on either side has to win before the numeric and text cases are tried.
  ExprP Binary(const Token& at, Op op, ExprP l, ExprP r) {
    auto b = std::make_unique<BinExpr>();
    b->line = at.line;
    b->col = at.col;
    b->op = op;
    b->depth = DepthOf({l.get(), r.get()});
    if (b->depth > MaxExprDepth) Error(at, QStringLiteral("Expression too complex"));
    const TK a = l->type->k, c = r->type->k;
    // This relies on the six relational operators standing together in the Op enumeration, with Eq
    // first and Ge last.
    const bool compare = op >= Op::Eq && op <= Op::Ge;
    auto notApplicable = [&]() {
      Error(at, QStringLiteral("Operator not applicable to types '%1' and '%2'").arg(TypeName(*l->type), TypeName(*r->type)));
    };
    auto textual = [](TK k) { return k == TK::Str || k == TK::Char; };
    auto scalar = [](TK k) {
      return k == TK::Int || k == TK::Real || k == TK::Curr || k == TK::Bool || k == TK::Str || k == TK::Char || k == TK::Var;
    };
    STypeP operand;
    if ((a == TK::Var || c == TK::Var) && scalar(a) && scalar(c)) {
      b->mode = Mode::Var;
      operand = BasicType(TK::Var);
      b->type = compare ? BasicType(TK::Bool) : BasicType(TK::Var);
    } else if (compare && (a == TK::DataSet || a == TK::Field || a == TK::Nil) &&
               (c == TK::DataSet || c == TK::Field || c == TK::Nil) && (c == a || c == TK::Nil || a == TK::Nil) &&
               (op == Op::Eq || op == Op::Ne)) {
      b->mode = Mode::Ptr;
      b->type = BasicType(TK::Bool);
    } else if ((op == Op::Add || compare) && textual(a) && textual(c) && !(a == TK::Char && c == TK::Char && compare)) {
      b->mode = Mode::Str;
      operand = BasicType(TK::Str);
      b->type = compare ? BasicType(TK::Bool) : BasicType(TK::Str);
    } else if (compare && ((a == TK::Char && c == TK::Char) || (a == TK::Bool && c == TK::Bool))) {
      // Characters and Booleans carry their value in the integer member, so they are compared as
      // integers without conversion.
      b->mode = Mode::Int;
      b->type = BasicType(TK::Bool);
    } else if (op == Op::And || op == Op::Or || op == Op::Xor) {
      if (a == TK::Bool && c == TK::Bool) {
        b->mode = Mode::Bool;
        b->type = BasicType(TK::Bool);
      } else if (a == TK::Int && c == TK::Int) {
        b->mode = Mode::Int;
        // Integer operators work in 64 bits whatever the operands' width. Storing the result in a
        // smaller variable goes through Coerce, which adds the narrowing.
        operand = Int64Type();
        b->type = Int64Type();
      } else {
        notApplicable();
      }
    } else if (op == Op::IntDiv || op == Op::Mod || op == Op::Shl || op == Op::Shr) {
      if (a != TK::Int || c != TK::Int) notApplicable();
      b->mode = Mode::Int;
      operand = Int64Type();
      b->type = Int64Type();
    } else if (IsNumeric(a) && IsNumeric(c)) {
      // A real on either side wins over currency, and currency over integers. Dividing two
      // integers with / gives a real, so 7 / 2 is 3.5, while a currency divided by an integer
      // stays a currency.
      if (a == TK::Real || c == TK::Real || (op == Op::Div && a == TK::Int && c == TK::Int)) {
        b->mode = Mode::Real;
        operand = BasicType(TK::Real);
      } else if (a == TK::Curr || c == TK::Curr) {
        b->mode = Mode::Curr;
        operand = BasicType(TK::Curr);
      } else {
        b->mode = Mode::Int;
        operand = Int64Type();
      }
      b->type = compare ? BasicType(TK::Bool) : operand;
      // A date stays a date under + and -.
      if (!compare && b->mode == Mode::Real && (op == Op::Add || op == Op::Sub) &&
          (l->type == DateType() || r->type == DateType()))
        b->type = DateType();
    } else {
      notApplicable();
    }
    // The types are settled by now, so the operands can be moved into their conversions. Modes
    // without an operand type keep both sides as they are.
    if (operand) {
      l = Coerce(std::move(l), operand);
      r = Coerce(std::move(r), operand);
    }
    b->l = std::move(l);
    b->r = std::move(r);
    return b;
  }

  // ---- Names in expressions ----
  ExprP VarNode(const Token& t, const Sym& s) {
    auto v = std::make_unique<VarExpr>();
    v->line = t.line;
    v->col = t.col;
    v->scope = s.scope;
    v->idx = s.idx;
    v->name = t.raw;
    v->type = s.type;
    v->readOnly = s.readOnly;
    return v;
  }

  std::vector<ExprP> Arguments() {
    std::vector<ExprP> args;
    // Without a parenthesis the list is empty and nothing is consumed, so "F" and "F()" are the
    // same call.
    if (!IsSym("(")) return args;
    Next();
    while (!IsSym(")")) {
      args.push_back(Expression());
      if (!IsSym(",")) break;
      Next();
    }
    ExpectSym(")");
    return args;
  }

  // Returns the height of the call node itself, one above its tallest argument, and refuses it
  // beyond the limit.
  int ArgsDepth(const std::vector<ExprP>& args, const Token& at) const {
    int d = 0;
    for (const ExprP& a : args) d = std::max(d, a->depth);
    if (d + 1 > MaxExprDepth) Error(at, QStringLiteral("Expression too complex"));
    return d + 1;
  }

  // Reads a name and whatever selectors follow it. The script's own names are looked up before the
  // built-in routines, so a declaration hides a built-in.
  ExprP Designator() {
    const Token t = ExpectIdent();
    ExprP e;
    const Sym* s = Find(t.text);
    if (s != nullptr) {
      switch (s->kind) {
        case Sym::Var: e = VarNode(t, *s); break;
        case Sym::Const: e = Literal(t, s->val, s->type); break;
        // Error does not return, so this case needs no break.
        case Sym::Type: Error(t, QStringLiteral("Type casts are not supported"));
        case Sym::Routine: e = UserCall(t, *s->routine); break;
      }
    } else {
      e = BuiltinByName(t);
    }
    return Selectors(std::move(e));
  }

  ExprP UserCall(const Token& t, wscript::Routine& r) {
    auto call = std::make_unique<CallExpr>();
    call->line = t.line;
    call->col = t.col;
    call->routine = &r;
    call->type = r.result ? r.result : BasicType(TK::Void);
    std::vector<ExprP> args = Arguments();
    if (args.size() != r.params.size())
      Error(t, args.size() < r.params.size() ? QStringLiteral("Not enough actual parameters")
                                             : QStringLiteral("Too many actual parameters"));
    for (size_t k = 0; k < args.size(); ++k) {
      const Param& p = r.params[k];
      // The callee writes straight into the caller's variable, so no conversion can stand between
      // them and the types must match: an Integer variable cannot go to a var parameter of type
      // Int64. Other arguments are converted to the parameter's type.
      if (p.mode == PMode::Var) {
        if (!args[k]->IsVariable() || !SameType(*args[k]->type, *p.type))
          Error(PosOf(*args[k]), QStringLiteral("Types of actual and formal var parameters must be identical"));
      } else {
        args[k] = Coerce(std::move(args[k]), p.type);
      }
    }
    call->depth = ArgsDepth(args, t);
    call->args = std::move(args);
    return call;
  }

  // Turns one letter of a built-in's signature into a type. An unlisted letter accepts an argument
  // as it is. For results no argument type is passed, so a result letter has to be one of those
  // listed.
  STypeP CodeType(QChar code, const STypeP& argType) {
    switch (code.unicode()) {
      case 'I': return Int64Type();
      case 'R': return BasicType(TK::Real);
      case 'C': return BasicType(TK::Curr);
      case 'D': return DateType();
      case 'B': return BasicType(TK::Bool);
      case 'S': return BasicType(TK::Str);
      case 'V': return BasicType(TK::Var);
      case 'H': return BasicType(TK::Char);
      default: return argType;
    }
  }

  std::unique_ptr<BuiltinCall> NewBuiltin(const Token& t, BuiltinFn fn) {
    auto b = std::make_unique<BuiltinCall>();
    b->line = t.line;
    b->col = t.col;
    b->fn = std::move(fn);
    return b;
  }

  void RequireVariable(const Expr& e) const {
    if (!e.IsVariable()) Error(PosOf(e), QStringLiteral("Variable required"));
  }

  // Deals with the names that a signature string cannot describe, because the argument's type
  // decides the check or the result, and looks up the rest in the Builtins table. A name that is
  // not there either is reported as unknown.
  ExprP BuiltinByName(const Token& t) {
    const QString& n = t.text;
    // Routines whose argument decides their type.
    if (n == QLatin1String("inc") || n == QLatin1String("dec")) {
      std::vector<ExprP> args = Arguments();
      if (args.empty() || args.size() > 2) Error(t, QStringLiteral("Wrong number of parameters"));
      RequireVariable(*args[0]);
      if (!IsOrdinal(args[0]->type->k)) Error(PosOf(*args[0]), QStringLiteral("Ordinal type required"));
      if (args.size() == 2) args[1] = Coerce(std::move(args[1]), Int64Type());
      const bool dec = n == QLatin1String("dec");
      auto b = NewBuiltin(t, [dec](Ctx& c, BuiltinCall& call) {
        Value* v = call.refs[0];
        // The step is 1 unless a second argument was given. The sum is checked for overflow in 64
        // bits, and Convert then brings it to the variable's declared type, so a narrower variable
        // keeps its own rules.
        const int64_t step = call.vals.size() > 1 ? call.vals[1].i : 1;
        int64_t r = 0;
        if (dec ? __builtin_sub_overflow(v->i, step, &r) : __builtin_add_overflow(v->i, step, &r))
          Ctx::Fail(call.line, call.col, QStringLiteral("Integer overflow"));
        Value nv = *v;
        nv.i = r;
        Store(c, *v, Convert(nv, *call.args[0]->type, call.line, call.col));
        return Value();
      });
      b->type = BasicType(TK::Void);
      b->isRef = {true, false};
      // Cut to the number of arguments: Inc(x) keeps just the true for the variable, and Inc(x, 5)
      // keeps both flags.
      b->isRef.resize(args.size());
      b->depth = ArgsDepth(args, t);
      b->args = std::move(args);
      return b;
    }
    if (n == QLatin1String("length") || n == QLatin1String("abs") || n == QLatin1String("round") ||
        n == QLatin1String("trunc") || n == QLatin1String("ord") || n == QLatin1String("assigned") ||
        n == QLatin1String("high") || n == QLatin1String("low")) {
      std::vector<ExprP> args = Arguments();
      if (args.size() != 1) Error(t, QStringLiteral("Wrong number of parameters"));
      const TK k = args[0]->type->k;
      auto b = NewBuiltin(t, nullptr);
      if (n == QLatin1String("length") || n == QLatin1String("high") || n == QLatin1String("low")) {
        if (k == TK::Array) {
          // Answered from the declared bounds, which are captured at compile time: for array[5..9]
          // Length is 5, High is 9 and Low is 5. For texts Length alone is allowed, counted in
          // UTF-16 units.
          const int64_t lo = args[0]->type->low, hi = args[0]->type->high;
          const int which = n == QLatin1String("length") ? 0 : n == QLatin1String("high") ? 1 : 2;
          b->fn = [lo, hi, which](Ctx&, BuiltinCall&) { return MakeInt(which == 0 ? hi - lo + 1 : which == 1 ? hi : lo); };
        } else if (n == QLatin1String("length") && (k == TK::Str || k == TK::Char || k == TK::Var)) {
          args[0] = Coerce(std::move(args[0]), BasicType(TK::Str));
          b->fn = [](Ctx&, BuiltinCall& call) { return MakeInt(call.vals[0].s.size()); };
        } else {
          Error(t, QStringLiteral("Incompatible types"));
        }
        b->type = Int64Type();
      } else if (n == QLatin1String("ord")) {
        if (!IsOrdinal(k)) Error(t, QStringLiteral("Ordinal type required"));
        b->fn = [](Ctx&, BuiltinCall& call) { return MakeInt(call.vals[0].i); };
        b->type = Int64Type();
      } else if (n == QLatin1String("assigned")) {
        if (k != TK::DataSet && k != TK::Field) Error(t, QStringLiteral("Incompatible types"));
        b->fn = [](Ctx&, BuiltinCall& call) { return MakeBool(call.vals[0].p != nullptr); };
        b->type = BasicType(TK::Bool);
      } else if (n == QLatin1String("abs")) {
        if (k == TK::Var) args[0] = Coerce(std::move(args[0]), BasicType(TK::Real));
        else if (!IsNumeric(k)) Error(t, QStringLiteral("Incompatible types"));
        // `k` is still the kind before the conversion above, so a Variant is recognised here and
        // gives a Double, while integers of any width give an Int64.
        b->type = k == TK::Int ? Int64Type() : k == TK::Var ? BasicType(TK::Real) : args[0]->type;
        b->fn = [](Ctx&, BuiltinCall& call) {
          Value v = call.vals[0];
          if (v.k == TK::Real) {
            v.d = std::fabs(v.d);
          } else {
            // The smallest 64-bit integer has no positive counterpart, so it is refused before
            // llabs. Currency comes this way too, with its raw integer.
            if (v.i == INT64_MIN) Ctx::Fail(call.line, call.col, QStringLiteral("Integer overflow"));
            v.i = std::llabs(v.i);
          }
          return v;
        };
      } else {
        // Round (halves to even) and Trunc.
        const bool round = n == QLatin1String("round");
        if (k == TK::Var || k == TK::Int) args[0] = Coerce(std::move(args[0]), BasicType(TK::Real));
        else if (k != TK::Real && k != TK::Curr) Error(t, QStringLiteral("Incompatible types"));
        b->type = Int64Type();
        b->fn = [round](Ctx&, BuiltinCall& call) {
          const Value& v = call.vals[0];
          // Currency is rounded on its raw integer, without passing through a double.
          if (v.k == TK::Curr) return MakeInt(round ? Currency::fromRaw(v.i).round() : Currency::fromRaw(v.i).trunc());
          // nearbyint follows the rounding mode in force, by default halves to even: 2.5 gives 2
          // and 3.5 gives 4. trunc cuts towards zero, so -2.7 gives -2.
          const double d = round ? std::nearbyint(v.d) : std::trunc(v.d);
          // The bound lies just under 2^63, so the cast to a 64-bit integer is defined. NaN and
          // infinities are caught by the first test.
          if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) Ctx::Fail(call.line, call.col, QStringLiteral("Invalid floating point operation"));
          return MakeInt(int64_t(d));
        };
      }
      b->isRef = {false};
      b->depth = ArgsDepth(args, t);
      b->args = std::move(args);
      return b;
    }
    // Format takes a bracketed list of mixed values, which the signature codes cannot express. The
    // arguments keep their own types, so no conversion is added; Booleans, arrays, records and
    // objects are refused.
    if (n == QLatin1String("format")) {
      auto f = std::make_unique<FormatExpr>();
      f->line = t.line;
      f->col = t.col;
      f->type = BasicType(TK::Str);
      ExpectSym("(");
      f->fmt = Coerce(Expression(), BasicType(TK::Str));
      ExpectSym(",");
      ExpectSym("[");
      int depth = f->fmt->depth;
      while (!IsSym("]")) {
        ExprP a = Expression();
        const TK k = a->type->k;
        if (k != TK::Int && k != TK::Real && k != TK::Curr && k != TK::Str && k != TK::Char && k != TK::Var)
          Error(PosOf(*a), QStringLiteral("Incompatible types"));
        depth = std::max(depth, a->depth);
        f->args.push_back(std::move(a));
        if (!IsSym(",")) break;
        Next();
      }
      ExpectSym("]");
      ExpectSym(")");
      f->depth = depth + 1;
      if (f->depth > MaxExprDepth) Error(t, QStringLiteral("Expression too complex"));
      return f;
    }
    const auto& table = Builtins();
    auto it = table.constFind(n);
    if (it == table.constEnd()) Error(t, QStringLiteral("Unknown identifier '%1'").arg(t.raw));
    const BuiltinSig& sig = *it;
    std::vector<ExprP> args = Arguments();
    // Codes: "&X" a var parameter of kind X.
    std::vector<std::pair<QChar, bool>> params;
    for (qsizetype k = 0; k < sig.params.size(); ++k) {
      bool ref = false;
      if (sig.params[k] == u'&') {
        ref = true;
        ++k;
      }
      params.emplace_back(sig.params[k], ref);
    }
    // The counts must agree before the loop below, which indexes both lists with the same k.
    if (args.size() != params.size())
      Error(t, args.size() < params.size() ? QStringLiteral("Not enough actual parameters")
                                           : QStringLiteral("Too many actual parameters"));
    auto b = NewBuiltin(t, sig.fn);
    for (size_t k = 0; k < args.size(); ++k) {
      const STypeP want = CodeType(params[k].first, args[k]->type);
      b->isRef.push_back(params[k].second);
      if (params[k].second) {
        RequireVariable(*args[k]);
        // For var parameters just the kind has to match, not the width, so a Word variable may
        // receive the year from DecodeDate; SetRef converts to the variable's own type.
        if (args[k]->type->k != want->k)
          Error(PosOf(*args[k]), QStringLiteral("Types of actual and formal var parameters must be identical"));
      } else {
        args[k] = Coerce(std::move(args[k]), want);
      }
    }
    b->type = sig.result == '-' ? BasicType(TK::Void) : CodeType(QChar(sig.result), nullptr);
    b->depth = ArgsDepth(args, t);
    b->args = std::move(args);
    return b;
  }

  // Applies index and member selectors from left to right, each wrapping the expression so far, so
  // a chain such as a[1].b[2] may be of any form that its types allow.
  ExprP Selectors(ExprP e) {
    while (true) {
      const Token& t = Peek();
      if (IsSym("[")) {
        Next();
        // A comma in the brackets goes one level deeper, so a[i, j] builds the same nodes as
        // a[i][j].
        while (true) {
          const TK k = e->type->k;
          if (k != TK::Array && k != TK::Str && k != TK::Var) Error(t, QStringLiteral("Array type required"));
          auto ix = std::make_unique<IndexExpr>();
          ix->line = t.line;
          ix->col = t.col;
          ExprP index = Expression();
          if (!IsOrdinal(index->type->k) && index->type->k != TK::Var) Error(PosOf(*index), QStringLiteral("Ordinal type required"));
          if (k == TK::Array) {
            ix->low = e->type->low;
            ix->high = e->type->high;
            ix->type = e->type->elem;
          } else {
            // A Variant is indexed as text. The result of indexing a text is a Char, and no bounds
            // are set in the node since the length is not known while compiling.
            if (k == TK::Var) e = Coerce(std::move(e), BasicType(TK::Str));
            ix->onString = true;
            ix->type = BasicType(TK::Char);
          }
          ix->index = Coerce(std::move(index), Int64Type());
          ix->depth = DepthOf({e.get(), ix->index.get()});
          if (ix->depth > MaxExprDepth) Error(t, QStringLiteral("Expression too complex"));
          ix->base = std::move(e);
          e = std::move(ix);
          if (!IsSym(",")) break;
          Next();
        }
        ExpectSym("]");
        continue;
      }
      if (!IsSym(".")) return e;
      Next();
      const Token m = ExpectIdent();
      const TK k = e->type->k;
      if (k == TK::Record) {
        const auto& names = e->type->fieldNames;
        const auto pos = std::find(names.begin(), names.end(), m.text);
        if (pos == names.end()) Error(m, QStringLiteral("Unknown identifier '%1'").arg(m.raw));
        auto me = std::make_unique<MemberExpr>();
        me->line = m.line;
        me->col = m.col;
        // The field is reached by its position in the declaration. Its type is read before `e` is
        // moved into the node, since `e` is null after that.
        me->idx = int(pos - names.begin());
        me->type = e->type->fieldTypes[size_t(me->idx)];
        me->depth = e->depth + 1;
        me->base = std::move(e);
        e = std::move(me);
      } else if (k == TK::DataSet) {
        e = DataSetMember(m, std::move(e));
      } else if (k == TK::Field) {
        e = FieldMember(m, std::move(e));
      } else {
        Error(m, QStringLiteral("Record, object or class type required"));
      }
      if (e->depth > MaxExprDepth) Error(m, QStringLiteral("Expression too complex"));
    }
  }

  // Resolves a member of a dataset and parses its arguments, whose form depends on the member. A
  // field returned by FieldByName or FindField can be followed by a further member, as in
  // FieldByName('x').AsString, because Selectors goes on with the new type.
  ExprP DataSetMember(const Token& m, ExprP obj) {
    struct Entry {
      const char* name;
      DsOp op;
      char result;
    };
    static const Entry entries[] = {
        {"first", DsOp::First, '-'},     {"last", DsOp::Last, '-'},       {"next", DsOp::Next, '-'},
        {"prior", DsOp::Prior, '-'},     {"edit", DsOp::Edit, '-'},       {"post", DsOp::Post, '-'},
        {"cancel", DsOp::Cancel, '-'},   {"eof", DsOp::Eof, 'B'},         {"bof", DsOp::Bof, 'B'},
        {"isempty", DsOp::IsEmpty, 'B'}, {"recordcount", DsOp::RecordCount, 'I'},
        {"locate", DsOp::Locate, 'B'},   {"fieldbyname", DsOp::FieldByName, 'F'},
        {"findfield", DsOp::FindField, 'F'}};
    const Entry* found = nullptr;
    for (const Entry& en : entries)
      if (m.text == QLatin1String(en.name)) found = &en;
    if (found == nullptr) Error(m, QStringLiteral("Unknown identifier '%1'").arg(m.raw));
    auto d = std::make_unique<DsExpr>();
    d->line = m.line;
    d->col = m.col;
    d->op = found->op;
    d->type = found->result == 'B' ? BasicType(TK::Bool)
              : found->result == 'I' ? Int64Type()
              : found->result == 'F' ? BasicType(TK::Field)
                                     : BasicType(TK::Void);
    int depth = obj->depth;
    if (found->op == DsOp::FieldByName || found->op == DsOp::FindField) {
      ExpectSym("(");
      d->args.push_back(Coerce(Expression(), BasicType(TK::Str)));
      ExpectSym(")");
    } else if (found->op == DsOp::Locate) {
      ExpectSym("(");
      d->args.push_back(Coerce(Expression(), BasicType(TK::Str)));
      ExpectSym(",");
      d->args.push_back(Coerce(Expression(), BasicType(TK::Var)));
      ExpectSym(",");
      ExpectSym("[");
      // The options must be written as names inside brackets, which may be empty. They are
      // combined into one number at compile time, so a script cannot pass them in a variable.
      while (!IsSym("]")) {
        const Token o = ExpectIdent();
        if (o.text == QLatin1String("locaseinsensitive")) d->options |= loCaseInsensitive;
        else if (o.text == QLatin1String("lopartialkey")) d->options |= loPartialKey;
        else Error(o, QStringLiteral("Unknown identifier '%1'").arg(o.raw));
        if (!IsSym(",")) break;
        Next();
      }
      ExpectSym("]");
      ExpectSym(")");
    } else if (IsSym("(") && IsSym(")", 1)) {
      Next();
      Next();
    }
    for (const ExprP& a : d->args) depth = std::max(depth, a->depth);
    d->depth = depth + 1;
    d->obj = std::move(obj);
    return d;
  }

  // Resolves a property of a field to its node. Reading and assigning share this node; Statement
  // decides which properties may be assigned.
  ExprP FieldMember(const Token& m, ExprP obj) {
    struct Entry {
      const char* name;
      FProp prop;
      TK type;
    };
    static const Entry entries[] = {
        {"asstring", FProp::AsString, TK::Str},      {"asinteger", FProp::AsInteger, TK::Int},
        {"asfloat", FProp::AsFloat, TK::Real},       {"ascurrency", FProp::AsCurrency, TK::Curr},
        {"asboolean", FProp::AsBoolean, TK::Bool},   {"asdatetime", FProp::AsDateTime, TK::Real},
        {"asvariant", FProp::AsVariant, TK::Var},    {"value", FProp::Value, TK::Var},
        {"isnull", FProp::IsNull, TK::Bool},         {"fieldname", FProp::FieldName, TK::Str},
        {"clear", FProp::Clear, TK::Void}};
    const Entry* found = nullptr;
    for (const Entry& en : entries)
      if (m.text == QLatin1String(en.name)) found = &en;
    if (found == nullptr) Error(m, QStringLiteral("Unknown identifier '%1'").arg(m.raw));
    auto f = std::make_unique<FieldPropExpr>();
    f->line = m.line;
    f->col = m.col;
    f->prop = found->prop;
    // AsDateTime must carry the shared date type and not the plain Real of its table entry, so
    // that Binary keeps a sum such as AsDateTime + 1 a date. Clear has the Void type, so it fails
    // wherever a value is wanted.
    f->type = found->prop == FProp::AsDateTime ? DateType() : BasicType(found->type);
    f->depth = obj->depth + 1;
    f->obj = std::move(obj);
    return f;
  }
};

}  // namespace

// Errors in the script leave as ECompile with line, column and text, and no partial program is
// returned. On success the program's hostVars carry the global slots assigned to them.
std::unique_ptr<Program> CompileScript(const QString& text, const std::vector<HostVar>& hostVars) {
  Compiler compiler(text, hostVars);
  return compiler.Run();
}

}  // namespace wscript
