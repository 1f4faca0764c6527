// Binding, expressions and layout of a report.
#include "reportengine/report.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <cmath>
#include <limits>

#include "platform/client_data_set.h"
#include "reportengine/report_fonts.h"

// ---- Prepared report ----------------------------------------------------

std::vector<const TPreparedObject*> TPreparedReport::Find(const QString& name) const {
  // An object printed on several pages or rows is returned once for each printing, in page order.
  // The pointers lead into Pages and hold as long as the prepared report is left unchanged.
  std::vector<const TPreparedObject*> out;
  for (const TPreparedPage& p : Pages)
    for (const TPreparedObject& o : p.Objects)
      if (o.Source && o.Source->Name.compare(name, Qt::CaseInsensitive) == 0) out.push_back(&o);
  return out;
}

// The page number counts from zero, and one out of range gives an empty list. Barcode and QR
// objects also carry Text but are not listed.
QStringList TPreparedReport::PageTexts(int page) const {
  QStringList out;
  if (page < 0 || page >= PageCount()) return out;
  for (const TPreparedObject& o : Pages[size_t(page)].Objects)
    if (o.Source && o.Source->Kind == TObjectKind::Text) out << o.Text;
  return out;
}

namespace {

// ---- Values ---------------------------------------------------------------

bool IsExact(const Variant& v) {
  // These types are computed in Currency by Compare, Arith and Total. As soon as a Double takes
  // part, the calculation turns to floating point.
  switch (v.type()) {
    case TVarType::Integer:
    case TVarType::Int64:
    case TVarType::Currency:
    case TVarType::Boolean:
      return true;
    default:
      return false;
  }
}

bool IsNumber(const Variant& v) { return IsExact(v) || v.type() == TVarType::Double; }

// A number from a value; text counts when it reads as a number.
bool NumberOf(const Variant& v, Variant* out) {
  if (IsNumber(v)) {
    *out = v;
    return true;
  }
  // Text goes through Currency, so " 12.5 " becomes an exact 12.5 and not a Double.
  if (v.type() == TVarType::String) {
    Currency c;
    if (Currency::tryParse(v.toString().trimmed(), &c)) {
      *out = Variant(c);
      return true;
    }
  }
  // A date becomes its day number as a Double, so arithmetic on dates runs in floating point.
  if (v.type() == TVarType::DateTime) {
    *out = Variant(v.toDouble());
    return true;
  }
  return false;
}

// Null sorts below every value and equals another null. One numeric side is enough for a numeric
// comparison, so the text "10" is greater than the number 9, while the texts "10" and "9" compare
// as strings and put "10" first.
int Compare(const Variant& a, const Variant& b) {
  if (a.isEmptyOrNull() || b.isEmptyOrNull()) return a.isEmptyOrNull() ? (b.isEmptyOrNull() ? 0 : -1) : 1;
  Variant x, y;
  if ((IsNumber(a) || IsNumber(b)) && NumberOf(a, &x) && NumberOf(b, &y)) {
    if (IsExact(x) && IsExact(y)) {
      const Currency p = x.toCurrency(), q = y.toCurrency();
      return p < q ? -1 : p > q ? 1 : 0;
    }
    const double p = x.toDouble(), q = y.toDouble();
    return p < q ? -1 : p > q ? 1 : 0;
  }
  if (a.type() == TVarType::DateTime && b.type() == TVarType::DateTime) {
    const double p = a.toDouble(), q = b.toDouble();
    return p < q ? -1 : p > q ? 1 : 0;
  }
  return a.toString().compare(b.toString());
}

// A single null operand counts as zero; two nulls stay null, so a sum of empty fields prints as
// nothing and not as 0. Any operator other than plus, minus and times ends in the default branch
// as a division.
Variant Arith(char op, const Variant& a, const Variant& b) {
  if (a.isEmptyOrNull() && b.isEmptyOrNull()) return Variant::Null();
  if (op == '+' && (a.type() == TVarType::String || b.type() == TVarType::String)) {
    Variant x, y;
    const bool numbers = NumberOf(a.isEmptyOrNull() ? Variant(0) : a, &x) && NumberOf(b.isEmptyOrNull() ? Variant(0) : b, &y);
    // Plus joins two texts and adds a text that reads as a number to a number: "5" + "3" is "53",
    // "5" + 3 is 8, and "A" + 3 is "A3".
    if (!numbers || a.type() == b.type()) return Variant(a.toString() + b.toString());
  }
  Variant x, y;
  if (!NumberOf(a.isEmptyOrNull() ? Variant(0) : a, &x) || !NumberOf(b.isEmptyOrNull() ? Variant(0) : b, &y))
    throw EReportError(QStringLiteral(u"“%1”与“%2”不能进行算术运算").arg(a.toString(), b.toString()));
  if (IsExact(x) && IsExact(y)) {
    const Currency p = x.toCurrency(), q = y.toCurrency();
    switch (op) {
      case '+': return Variant(p + q);
      case '-': return Variant(p - q);
      case '*': return Variant(p * q);
      default:
        if (q.isZero()) throw EReportError(QStringLiteral(u"除数为零"));
        return Variant(p / q);
    }
  }
  const double p = x.toDouble(), q = y.toDouble();
  switch (op) {
    case '+': return Variant(p + q);
    case '-': return Variant(p - q);
    case '*': return Variant(p * q);
    default:
      if (q == 0) throw EReportError(QStringLiteral(u"除数为零"));
      return Variant(p / q);
  }
}

// Null prints as empty text whatever the format is. Booleans ignore the format, and dates use it
// as a date pattern.
QString FormatValue(const Variant& v, const QString& format) {
  if (v.isEmptyOrNull()) return {};
  if (format.isEmpty()) return v.toString();
  switch (v.type()) {
    case TVarType::DateTime:
      return v.toDateTime().FormatDateTime(format);
    case TVarType::Double: {
      const double d = v.toDouble();
      // Numbers that are not finite, or too large for the conversion to Currency, print in their
      // plain form without the format.
      if (std::isfinite(d) && std::fabs(d) < 9e14) return Currency::fromDouble(d).format(format);
      return v.toString();
    }
    case TVarType::String: {
      Currency c;
      // Text that reads as a number is formatted like one; other text is printed unchanged.
      if (Currency::tryParse(v.toString().trimmed(), &c)) return c.format(format);
      return v.toString();
    }
    case TVarType::Boolean:
      return v.toString();
    default:
      return v.toCurrency().format(format);
  }
}

// The place-holder of the page count until every page is made.
const QString kTotalPagesMark = QStringLiteral("\x01TotalPages\x01");

// ---- Expressions ----------------------------------------------------------

enum class TOp {
  Const, Field, Var, Page, TotalPages, Line, Now, Date, Time,
  Neg, Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, Iif,
  Sum, Count, Avg, Min, Max
};

// One operation of a parsed expression, which owns its operands in Args in the order written. Op
// decides which of the other members count; the indexes point into the engine's slots, variables
// and data bands, so a tree is valid for the engine that parsed it.
struct TNode {
  TOp Op = TOp::Const;
  Variant Value;
  int DataSet = -1;  // Field
  int Field = -1;
  int Index = -1;  // Var: variable; totals: data band
  std::vector<std::unique_ptr<TNode>> Args;
};
using TNodePtr = std::unique_ptr<TNode>;

// A bound dataset, not owned. Reading through Row lets the engine walk the records without moving
// the dataset's own cursor.
struct TDataSetSlot {
  QString Name;
  TClientDataSet* DataSet = nullptr;
  int Row = -1;  // the row being printed; -1: the cursor's row
};

// What a name means depends on the band it stands in: BandDataSet is searched first for bare
// names, and DefaultDataBand supplies the rows of a total that names no band.
struct TCompileScope {
  int BandDataSet = -1;  // the band's own dataset slot
  int DefaultDataBand = -1;
};

class TEngine;

// Recursive descent with one token of look-ahead, from the loosest binding to the tightest: Cmp,
// Add, Mul, Unary, Primary. Names are resolved to indexes while parsing, so the engine's slots,
// variables and data bands must be in place before, and an unknown name fails here and not while
// printing.
class TParser {
 public:
  TParser(TEngine& e, const TCompileScope& scope, const QString& text) : E(e), S(scope), T(text) {}
  TNodePtr Parse();

 private:
  enum TTok { tEnd, tNum, tStr, tName, tQName, tOp };
  void Next();
  TNodePtr Cmp();
  TNodePtr Add();
  TNodePtr Mul();
  TNodePtr Unary();
  TNodePtr Primary();
  TNodePtr Reference(const QString& first);
  [[noreturn]] void Fail(const QString& why);
  bool IsOp(const char* op) const { return Tok == tOp && Text == QLatin1StringView(op); }
  void Expect(const char* op) {
    if (!IsOp(op)) Fail(QStringLiteral(u"缺少“%1”").arg(QLatin1StringView(op)));
    Next();
  }

  TEngine& E;
  TCompileScope S;
  QString T;
  int Pos = 0;
  // Tok and Text describe the current token; Pos already stands behind it. Code that steps back
  // has to restore all three.
  TTok Tok = tEnd;
  QString Text;
};

// A text object made ready: its lines split into text and expressions.
struct TSegment {
  // The literal is the text in front of the expression. Text after the last expression goes into a
  // segment that has no Expr.
  QString Literal;
  TNodePtr Expr;
  int PlainDataSet = -1;  // a bare field without a format prints its display text
  int PlainField = -1;
};

// A template object with its lines parsed once, to be evaluated at each printing. Source points
// into the template being run, which must outlive it.
struct TCompiledObject {
  const TReportObject* Source = nullptr;
  std::vector<std::vector<TSegment>> Lines;
  bool Constant = true;
  bool UsesTotalPages = false;
  QString ConstantText;
  std::unique_ptr<QFontMetricsF> Metrics;  // stretching objects
};

// DataSet is the slot that bare names in the band refer to, and DataBand the index in FDataBands,
// which stays -1 for bands that are not data bands.
struct TCompiledBand {
  const TReportBand* Band = nullptr;
  int DataSet = -1;
  int DataBand = -1;
  std::vector<TCompiledObject> Objects;
  TNodePtr Condition;
  bool Stretches = false;
};

// The rows a data band walks. A linked detail fills DetailRows, keyed by the master's field
// values, and leaves AllRows empty; the others use AllRows. PageRows collects the master rows
// printed on the current page for the totals in page footers.
struct TDataBand {
  const TReportBand* Band = nullptr;
  int DataSet = -1;   // -1: prints once
  int Master = -1;    // data band of the master (itself for a master band)
  std::vector<int> MasterFieldIdx, DetailFieldIdx;
  bool Linked = false;
  QHash<QString, std::vector<int>> DetailRows;
  std::vector<int> AllRows;
  std::vector<int> PageRows;
};

// A master band with the bands that print around it, as indexes into FBands. These are also the
// positions in the template page, because Compile keeps that order.
struct TBlock {
  int Master = -1;  // compiled band index
  std::vector<int> Headers, Details, Footers;
};

// Runs a template into prepared pages. Each template page is compiled first, then RunBlock walks
// the rows and hands bands to Emit, which places them at FY and breaks pages. Expressions read the
// current rows from FSlots, and totals take their rows from the scope members, so both must be set
// before a band is emitted.
class TEngine {
 public:
  TEngine(const TReportTemplate& t, const std::vector<std::pair<QString, TClientDataSet*>>& dataSets,
          const std::vector<std::pair<QString, Variant>>& variables, TPreparedReport& out,
          const std::function<bool(int)>& progress)
      : FT(t), FOut(out), FProgress(progress) {
    for (const auto& [name, ds] : dataSets) FSlots.push_back({name, ds, -1});
    // The template's own values go in first, so that values set on the report under the same name
    // replace them.
    for (const TReportVariableDef& v : t.Variables) SetVar(v.Name, Variant(v.Value));
    for (const auto& [name, value] : variables) SetVar(name, value);
  }

  void Run();

  // Used by the parser.
  int FindSlot(const QString& name) const {
    for (size_t i = 0; i < FSlots.size(); ++i)
      if (FSlots[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  }
  int FieldIndex(int slot, const QString& name) const {
    TClientDataSet* ds = FSlots[size_t(slot)].DataSet;
    if (!ds) return -1;
    TField* f = ds->FindField(name);
    return f ? f->Index() : -1;
  }
  int FindVar(const QString& name) const {
    for (size_t i = 0; i < FVars.size(); ++i)
      if (FVars[i].first.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  }
  int FindDataBand(const QString& name) const {
    for (size_t i = 0; i < FDataBands.size(); ++i)
      if (FDataBands[i].Band->Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  }
  bool IsDeclared(const QString& name) const {
    for (const TReportDataSetDef& d : FT.DataSets)
      if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  std::vector<TDataSetSlot>& Slots() { return FSlots; }

 private:
  void SetVar(const QString& name, const Variant& value) {
    const int i = FindVar(name);
    if (i < 0)
      FVars.emplace_back(name, value);
    else
      FVars[size_t(i)].second = value;
  }

  // Preparing one template page.
  void Compile(const TReportPage& page);
  TCompiledObject CompileObject(const TReportObject& o, const TCompileScope& scope);
  void RunPage(const TReportPage& page);
  void RunBlock(const TBlock& block);
  void StartPage();
  void FinishPage();
  void Emit(int band);
  double BandHeight(TCompiledBand& b);
  QString ObjectText(TCompiledObject& o);

  Variant Eval(const TNode& n);
  Variant Total(const TNode& n);
  Variant FieldValue(int slot, int field) {
    TDataSetSlot& s = FSlots[size_t(slot)];
    if (!s.DataSet || !s.DataSet->Active()) return Variant::Null();
    // With no row being printed, the dataset's cursor decides. RecNo counts from 1 and rows from
    // 0, so record 1 is row 0, and a RecNo of 0 gives null.
    const int row = s.Row >= 0 ? s.Row : s.DataSet->RecNo() - 1;
    if (row < 0) return Variant::Null();
    return s.DataSet->ValueAt(row, field);
  }
  QString FieldText(int slot, int field) {
    TDataSetSlot& s = FSlots[size_t(slot)];
    if (!s.DataSet || !s.DataSet->Active()) return {};
    const int row = s.Row >= 0 ? s.Row : s.DataSet->RecNo() - 1;
    if (row < 0) return {};
    // Takes the dataset's display text, where FieldValue takes the raw value for calculating.
    return s.DataSet->DisplayTextAt(row, field);
  }
  std::vector<int> RowsOf(int dataBand);
  std::vector<int> DetailRowsOf(TDataBand& d, int masterRow);

  const TReportTemplate& FT;
  TPreparedReport& FOut;
  const std::function<bool(int)>& FProgress;
  std::vector<TDataSetSlot> FSlots;
  std::vector<std::pair<QString, Variant>> FVars;

  // The page being prepared.
  const TReportPage* FPage = nullptr;
  std::vector<TCompiledBand> FBands;
  std::vector<TDataBand> FDataBands;
  std::vector<TBlock> FBlocks;
  TPreparedPage* FCur = nullptr;
  // Positions in millimetres: FY is where the next band goes, FLimit where body bands must end,
  // and FContentTop the end of the page headers. FY above FContentTop means that the page already
  // holds body content.
  double FY = 0, FLimit = 0, FContentTop = 0;
  int FPageNo = 0;
  int FLine = 0;
  // Totals: the rows a group footer covers, and whether a page footer is made.
  int FScopeMaster = -1;
  const std::vector<int>* FScopeRows = nullptr;
  bool FPageScope = false;
};

// ---- Parser ---------------------------------------------------------------

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Reads the next token into Tok and Text. Digits and dots are collected loosely, so 1.2.3 is one
// token here and is left for Primary to judge.
void TParser::Next() {
  while (Pos < T.size() && T[Pos].isSpace()) ++Pos;
  if (Pos >= T.size()) {
    Tok = tEnd;
    Text.clear();
    return;
  }
  const QChar c = T[Pos];
  if (c.isDigit()) {
    const int start = Pos;
    while (Pos < T.size() && (T[Pos].isDigit() || T[Pos] == u'.')) ++Pos;
    Tok = tNum;
    Text = T.mid(start, Pos - start);
  } else if (c == u'\'' || c == u'"') {
    const QChar quote = c;
    Text.clear();
    ++Pos;
    for (;;) {
      if (Pos >= T.size()) Fail(QStringLiteral(u"引号没有结束"));
      if (T[Pos] == quote) {
        // A doubled quote stands for the quote itself: 'it''s' gives it's.
        if (Pos + 1 < T.size() && T[Pos + 1] == quote) {
          Text += quote;
          Pos += 2;
          continue;
        }
        ++Pos;
        break;
      }
      Text += T[Pos++];
    }
    // Double quotes mark a name, as in ds."field", though Primary also accepts such a token as
    // plain text.
    Tok = quote == u'"' ? tQName : tStr;
  } else if (IsNameChar(c)) {
    const int start = Pos;
    while (Pos < T.size() && IsNameChar(T[Pos])) ++Pos;
    if (Pos < T.size() && T[Pos] == u'#') ++Pos;  // Page#, Line#
    Tok = tName;
    Text = T.mid(start, Pos - start);
  } else {
    Tok = tOp;
    // The two-character operators are tried first; otherwise <= would be read as < followed by =.
    const QString two = T.mid(Pos, 2);
    if (two == u"<>" || two == u"<=" || two == u">=") {
      Text = two;
      Pos += 2;
    } else {
      Text = QString(c);
      ++Pos;
    }
  }
}

void TParser::Fail(const QString& why) { throw EReportError(why); }

TNodePtr TParser::Parse() {
  Next();
  TNodePtr n = Cmp();
  // Anything left over is an error, so that "1 2" does not silently print 1.
  if (Tok != tEnd) Fail(QStringLiteral(u"多余的“%1”").arg(Text));
  return n;
}

// Takes at most one comparison. In 1 < 2 < 3 the second sign is left over, and Parse rejects it;
// brackets make such a chain possible.
TNodePtr TParser::Cmp() {
  TNodePtr left = Add();
  static const std::pair<const char*, TOp> ops[] = {{"=", TOp::Eq},  {"<>", TOp::Ne}, {"<", TOp::Lt},
                                                   {">", TOp::Gt},  {"<=", TOp::Le}, {">=", TOp::Ge}};
  for (const auto& [text, op] : ops)
    if (IsOp(text)) {
      Next();
      auto n = std::make_unique<TNode>();
      n->Op = op;
      n->Args.push_back(std::move(left));
      n->Args.push_back(Add());
      return n;
    }
  return left;
}

TNodePtr TParser::Add() {
  TNodePtr left = Mul();
  while (IsOp("+") || IsOp("-")) {
    auto n = std::make_unique<TNode>();
    n->Op = IsOp("+") ? TOp::Add : TOp::Sub;
    Next();
    n->Args.push_back(std::move(left));
    n->Args.push_back(Mul());
    // The tree so far becomes the left operand, which groups from the left: 10 - 3 - 2 is (10 - 3)
    // - 2 = 5.
    left = std::move(n);
  }
  return left;
}

TNodePtr TParser::Mul() {
  TNodePtr left = Unary();
  while (IsOp("*") || IsOp("/")) {
    auto n = std::make_unique<TNode>();
    n->Op = IsOp("*") ? TOp::Mul : TOp::Div;
    Next();
    n->Args.push_back(std::move(left));
    n->Args.push_back(Unary());
    left = std::move(n);
  }
  return left;
}

// Binds tighter than the operators, so -2 * 3 is (-2) * 3. The recursion allows repeated signs.
TNodePtr TParser::Unary() {
  if (IsOp("-")) {
    Next();
    auto n = std::make_unique<TNode>();
    n->Op = TOp::Neg;
    n->Args.push_back(Unary());
    return n;
  }
  return Primary();
}

TNodePtr TParser::Primary() {
  auto n = std::make_unique<TNode>();
  if (Tok == tNum) {
    Currency c;
    if (!Currency::tryParse(Text, &c)) Fail(QStringLiteral(u"“%1”不是数字").arg(Text));
    // Both forms are exact types, an Int64 without a point and a Currency with one, so literals do
    // not push a calculation into floating point.
    n->Value = Text.contains(u'.') ? Variant(c) : Variant(Text.toLongLong());
    Next();
    return n;
  }
  if (Tok == tStr || Tok == tQName) {
    n->Value = Variant(Text);
    Next();
    return n;
  }
  if (IsOp("(")) {
    Next();
    TNodePtr inner = Cmp();
    Expect(")");
    return inner;
  }
  // Where an operand is expected, < cannot be a comparison, so it opens a bracketed reference
  // here.
  if (IsOp("<")) {  // <dataset."field">
    Next();
    if (Tok != tName) Fail(QStringLiteral(u"“<”之后缺少名称"));
    const QString first = Text;
    Next();
    TNodePtr ref = Reference(first);
    Expect(">");
    return ref;
  }
  if (Tok != tName) Fail(Tok == tEnd ? QStringLiteral(u"表达式不完整") : QStringLiteral(u"多余的“%1”").arg(Text));
  const QString name = Text;
  Next();
  if (IsOp("(")) {
    Next();
    const QString fn = name.toUpper();
    static const std::pair<const char*, TOp> totals[] = {
        {"SUM", TOp::Sum}, {"COUNT", TOp::Count}, {"AVG", TOp::Avg}, {"MIN", TOp::Min}, {"MAX", TOp::Max}};
    std::vector<TNodePtr> args;
    QString bandArg;
    while (!IsOp(")")) {
      if (Tok == tEnd) Fail(QStringLiteral(u"缺少“)”"));
      // A trailing bare name that is a data band chooses the rows of a total.
      if (Tok == tName && E.FindDataBand(Text) >= 0) {
        // The name may also begin an ordinary expression, so one token is read ahead. If no
        // closing bracket follows, position and token are put back and the name is parsed as an
        // argument. In SUM(Price, MasterData1) the second name ends the list and becomes the band.
        const int save = Pos;
        const QString band = Text;
        Next();
        if (IsOp(")")) {
          bandArg = band;
          break;
        }
        Pos = save;
        Tok = tName;
        Text = band;
      }
      args.push_back(Cmp());
      if (IsOp(",")) Next();
      else if (!IsOp(")")) Fail(QStringLiteral(u"缺少“,”或“)”"));
    }
    Next();
    for (const auto& [text, op] : totals)
      if (fn == QLatin1StringView(text)) {
        n->Op = op;
        // COUNT takes no value, at most a band name; the other totals take exactly one value.
        // COUNT(MasterData1) passes because the band name is not among the arguments.
        if (op == TOp::Count ? !args.empty() : args.size() != 1)
          Fail(QStringLiteral(u"%1 的参数个数不对").arg(fn));
        // Without a band name the total covers the data band of the scope it was written in.
        n->Index = bandArg.isEmpty() ? S.DefaultDataBand : E.FindDataBand(bandArg);
        if (n->Index < 0) Fail(QStringLiteral(u"%1 找不到数据区域").arg(fn));
        n->Args = std::move(args);
        return n;
      }
    if (fn == u"IIF") {
      if (args.size() != 3 || !bandArg.isEmpty()) Fail(QStringLiteral(u"IIF 需要三个参数"));
      n->Op = TOp::Iif;
      n->Args = std::move(args);
      return n;
    }
    Fail(QStringLiteral(u"未知的函数“%1”").arg(name));
  }
  return Reference(name);
}

// A dotted name must be a field of a bound dataset. A bare name is searched in this order: the
// band's own dataset, the variables, the built-in names, then all bound datasets in binding order.
// The first hit wins, so a variable called Page hides the built-in one.
TNodePtr TParser::Reference(const QString& first) {
  auto n = std::make_unique<TNode>();
  if (IsOp(".")) {
    Next();
    if (Tok != tName && Tok != tQName) Fail(QStringLiteral(u"“.”之后缺少字段名"));
    const QString field = Text;
    Next();
    const int slot = E.FindSlot(first);
    if (slot < 0) Fail(QStringLiteral(u"数据集“%1”没有绑定").arg(first));
    const int idx = E.FieldIndex(slot, field);
    if (idx < 0) Fail(QStringLiteral(u"数据集“%1”中没有字段“%2”").arg(first, field));
    n->Op = TOp::Field;
    n->DataSet = slot;
    n->Field = idx;
    return n;
  }
  if (S.BandDataSet >= 0) {
    if (const int idx = E.FieldIndex(S.BandDataSet, first); idx >= 0) {
      n->Op = TOp::Field;
      n->DataSet = S.BandDataSet;
      n->Field = idx;
      return n;
    }
  }
  if (const int v = E.FindVar(first); v >= 0) {
    n->Op = TOp::Var;
    n->Index = v;
    return n;
  }
  static const std::pair<const char*, TOp> builtins[] = {
      {"PAGE", TOp::Page}, {"PAGE#", TOp::Page}, {"TOTALPAGES", TOp::TotalPages}, {"TOTALPAGES#", TOp::TotalPages},
      {"LINE", TOp::Line}, {"LINE#", TOp::Line}, {"NOW", TOp::Now},  {"DATE", TOp::Date},  {"TIME", TOp::Time}};
  const QString upper = first.toUpper();
  for (const auto& [text, op] : builtins)
    if (upper == QLatin1StringView(text)) {
      n->Op = op;
      return n;
    }
  for (size_t s = 0; s < E.Slots().size(); ++s)
    if (const int idx = E.FieldIndex(int(s), first); idx >= 0) {
      n->Op = TOp::Field;
      n->DataSet = int(s);
      n->Field = idx;
      return n;
    }
  // A band over a closed dataset prints no row, and a closed dataset has no
  // fields to name: expressions of the band (or of a total over it) that
  // name none found stay empty.
  const auto closed = [&](int aSlot) {
    const TClientDataSet* ds = E.Slots()[size_t(aSlot)].DataSet;
    return ds && !ds->Active();
  };
  // A band with a dataset looks at that one alone. A band without one, such as a page header,
  // accepts any closed dataset as the reason. In both cases a mistyped name also comes out empty
  // until the dataset is open.
  bool anyClosed = S.BandDataSet >= 0 && closed(S.BandDataSet);
  for (size_t s = 0; S.BandDataSet < 0 && !anyClosed && s < E.Slots().size(); ++s) anyClosed = closed(int(s));
  if (anyClosed) {
    n->Op = TOp::Const;
    n->Value = Variant::Null();
    return n;
  }
  Fail(QStringLiteral(u"找不到“%1”").arg(first));
}

// ---- Evaluation -----------------------------------------------------------

Variant TEngine::Eval(const TNode& n) {
  switch (n.Op) {
    case TOp::Const: return n.Value;
    case TOp::Field: return FieldValue(n.DataSet, n.Field);
    case TOp::Var: return FVars[size_t(n.Index)].second;
    case TOp::Page: return Variant(FPageNo);
    // The number of pages is unknown while pages are still being made. The value is a marker text,
    // which Run replaces at the end.
    case TOp::TotalPages: return Variant(kTotalPagesMark);
    case TOp::Line: return Variant(FLine);
    case TOp::Now: return Variant(TDateTime::Now());
    case TOp::Date: return Variant(TDateTime::Date());
    case TOp::Time: return Variant(TDateTime::Time());
    case TOp::Neg: {
      const Variant v = Eval(*n.Args[0]);
      // Null stays null here, because Arith would count it as zero and print 0.
      return v.isEmptyOrNull() ? v : Arith('-', Variant(0), v);
    }
    case TOp::Add: return Arith('+', Eval(*n.Args[0]), Eval(*n.Args[1]));
    case TOp::Sub: return Arith('-', Eval(*n.Args[0]), Eval(*n.Args[1]));
    case TOp::Mul: return Arith('*', Eval(*n.Args[0]), Eval(*n.Args[1]));
    case TOp::Div: return Arith('/', Eval(*n.Args[0]), Eval(*n.Args[1]));
    case TOp::Eq: return Variant(Compare(Eval(*n.Args[0]), Eval(*n.Args[1])) == 0);
    case TOp::Ne: return Variant(Compare(Eval(*n.Args[0]), Eval(*n.Args[1])) != 0);
    case TOp::Lt: return Variant(Compare(Eval(*n.Args[0]), Eval(*n.Args[1])) < 0);
    case TOp::Gt: return Variant(Compare(Eval(*n.Args[0]), Eval(*n.Args[1])) > 0);
    case TOp::Le: return Variant(Compare(Eval(*n.Args[0]), Eval(*n.Args[1])) <= 0);
    case TOp::Ge: return Variant(Compare(Eval(*n.Args[0]), Eval(*n.Args[1])) >= 0);
    case TOp::Iif: {
      const Variant c = Eval(*n.Args[0]);
      // A text condition is true when it is not empty, so even the text "0" is true; null is
      // false.
      const bool yes = !c.isEmptyOrNull() && (c.type() == TVarType::String ? !c.toString().isEmpty() : c.toBool());
      // The chosen branch alone is evaluated, so IIF(Qty = 0, 0, Amount / Qty) does not raise the
      // division error.
      return Eval(*n.Args[yes ? 1 : 2]);
    }
    default: return Total(n);
  }
}

// The rows a detail band prints under one master row: a single pass without a dataset, the whole
// dataset when there is no link, otherwise the rows whose key matches. A master row without a
// match gives an empty list.
std::vector<int> TEngine::DetailRowsOf(TDataBand& d, int masterRow) {
  if (d.DataSet < 0) return {0};
  if (!d.Linked) return d.AllRows;
  TDataBand& m = FDataBands[size_t(d.Master)];
  TClientDataSet* master = FSlots[size_t(m.DataSet)].DataSet;
  QString key;
  // The separator keeps field values apart, so that "1","23" and "12","3" make different keys.
  // Compile must build its keys in exactly the same way.
  for (int f : d.MasterFieldIdx) key += master->ValueAt(masterRow, f).toString() + u'\x1f';
  return d.DetailRows.value(key);
}

std::vector<int> TEngine::RowsOf(int dataBand) {
  TDataBand& d = FDataBands[size_t(dataBand)];
  if (d.Master != dataBand) {  // a detail: its rows under every master row in scope
    std::vector<int> out;
    for (int r : RowsOf(d.Master)) {
      const std::vector<int> rows = DetailRowsOf(d, r);
      out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
  }
  // The group being printed comes before the page, and the page before the whole dataset.
  // StartPage and FinishPage clear the group scope for their own bands for this reason.
  if (FScopeMaster == dataBand && FScopeRows) return *FScopeRows;
  if (FPageScope) return d.PageRows;
  return d.AllRows;
}

// Evaluates the argument once per row in scope by setting the slots' Row and puts the old rows
// back afterwards, since the band being printed goes on reading them. An empty scope gives 0 for a
// sum and null for average, minimum and maximum.
Variant TEngine::Total(const TNode& n) {
  TDataBand& d = FDataBands[size_t(n.Index)];
  // Rows of a detail are only known with their master row set.
  std::vector<std::pair<int, int>> rows;  // (master row, own row)
  if (d.Master != n.Index) {
    for (int r : RowsOf(d.Master))
      for (int dr : DetailRowsOf(d, r)) rows.emplace_back(r, dr);
  } else {
    for (int r : RowsOf(n.Index)) rows.emplace_back(r, r);
  }
  // Counts rows and not values, so rows with null fields are included. The average below divides
  // by the number of values that are not null.
  if (n.Op == TOp::Count) return Variant(int64_t(rows.size()));
  const int masterSlot = FDataBands[size_t(d.Master)].DataSet;
  const int ownSlot = d.DataSet;
  const int savedMaster = masterSlot >= 0 ? FSlots[size_t(masterSlot)].Row : -1;
  const int savedOwn = ownSlot >= 0 ? FSlots[size_t(ownSlot)].Row : -1;
  Currency exact;
  double real = 0;
  bool isReal = false;
  int64_t count = 0;
  Variant best;
  for (const auto& [mr, r] : rows) {
    if (masterSlot >= 0) FSlots[size_t(masterSlot)].Row = mr;
    if (ownSlot >= 0) FSlots[size_t(ownSlot)].Row = r;
    const Variant v = Eval(*n.Args[0]);
    if (v.isEmptyOrNull()) continue;
    ++count;
    if (n.Op == TOp::Min || n.Op == TOp::Max) {
      if (best.isUnassigned() || (n.Op == TOp::Min ? Compare(v, best) < 0 : Compare(v, best) > 0)) best = v;
      continue;
    }
    Variant x;
    if (!NumberOf(v, &x)) throw EReportError(QStringLiteral(u"“%1”不是数字，不能合计").arg(v.toString()));
    if (!isReal && IsExact(x)) {
      exact += x.toCurrency();
    } else {
      // The first value that is not exact moves the sum so far over to floating point, and the
      // rest is added there: 1.10 and 2.20 add up to an exact 3.30, and a Double of 0.5 then
      // continues from 3.3 to 3.8.
      if (!isReal) real = exact.toDouble();
      isReal = true;
      real += x.toDouble();
    }
  }
  if (masterSlot >= 0) FSlots[size_t(masterSlot)].Row = savedMaster;
  if (ownSlot >= 0) FSlots[size_t(ownSlot)].Row = savedOwn;
  if (n.Op == TOp::Min || n.Op == TOp::Max) return best.isUnassigned() ? Variant::Null() : best;
  if (n.Op == TOp::Avg) {
    if (count == 0) return Variant::Null();
    return isReal ? Variant(real / double(count)) : Variant(exact / count);
  }
  return isReal ? Variant(real) : Variant(exact);
}

// ---- Compiling ------------------------------------------------------------

TCompiledObject TEngine::CompileObject(const TReportObject& o, const TCompileScope& scope) {
  TCompiledObject c;
  c.Source = &o;
  if (o.Kind != TObjectKind::Text && o.Kind != TObjectKind::Barcode && o.Kind != TObjectKind::QRCode) return c;
  // Barcodes and QR codes encode the first line only.
  const QStringList lines = o.Kind == TObjectKind::Text ? o.Lines : o.Lines.mid(0, 1);
  for (const QString& line : lines) {
    std::vector<TSegment> segs;
    int pos = 0;
    QString literal;
    while (pos < line.size()) {
      const int open = line.indexOf(u'[', pos);
      if (open < 0) {
        literal += line.mid(pos);
        break;
      }
      literal += line.mid(pos, open - pos);
      // The matching bracket: quotes may hold brackets.
      int close = -1;
      QChar quote;
      for (int i = open + 1; i < line.size(); ++i) {
        const QChar ch = line[i];
        // Inside quotes a closing bracket is ordinary text, so ['a]b'] is one expression.
        if (!quote.isNull()) {
          if (ch == quote) quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
          quote = ch;
        } else if (ch == u']') {
          close = i;
          break;
        }
      }
      if (close < 0) {
        // An opening bracket without a partner is printed as it stands, with the rest of the line.
        literal += line.mid(open);
        break;
      }
      const QString inner = line.mid(open + 1, close - open - 1).trimmed();
      TSegment seg;
      seg.Literal = literal;
      literal.clear();
      try {
        // The whole bracket content is tried as a variable name before parsing, so names that the
        // parser could not read, such as ones with spaces, work as well. A field of the band's
        // dataset keeps precedence, as in Reference.
        if (const int v = FindVar(inner); v >= 0 && !(scope.BandDataSet >= 0 && FieldIndex(scope.BandDataSet, inner) >= 0)) {
          seg.Expr = std::make_unique<TNode>();
          seg.Expr->Op = TOp::Var;
          seg.Expr->Index = v;
        } else {
          seg.Expr = TParser(*this, scope, inner).Parse();
        }
      } catch (const EReportError& e) {
        throw EReportError(QStringLiteral(u"报表对象“%1”中的表达式“[%2]”有错：%3").arg(o.Name, inner, e.Message()));
      }
      if (seg.Expr->Op == TOp::Field && o.Format.isEmpty()) {
        seg.PlainDataSet = seg.Expr->DataSet;
        seg.PlainField = seg.Expr->Field;
      }
      std::function<bool(const TNode&)> usesPages = [&](const TNode& n) {
        if (n.Op == TOp::TotalPages) return true;
        for (const auto& a : n.Args)
          if (usesPages(*a)) return true;
        return false;
      };
      if (usesPages(*seg.Expr)) c.UsesTotalPages = true;
      c.Constant = false;
      segs.push_back(std::move(seg));
      pos = close + 1;
    }
    if (!literal.isEmpty() || segs.empty()) {
      TSegment tail;
      tail.Literal = literal;
      segs.push_back(std::move(tail));
    }
    c.Lines.push_back(std::move(segs));
  }
  if (c.Constant) c.ConstantText = lines.join(u'\n');
  // Metrics also serves as the sign that an object stretches: BandHeight measures, and Emit
  // enlarges, just the objects that have it.
  if (o.Stretch && o.Kind == TObjectKind::Text) c.Metrics = std::make_unique<QFontMetricsF>(ReportFont(o.Font), MeasureDevice());
  return c;
}

// Prepares a page in three passes: the data bands, then the blocks with the rows and links, then
// the objects and conditions. The last pass parses expressions, whose totals look bands up by
// name, so it cannot come earlier.
void TEngine::Compile(const TReportPage& page) {
  FBands.clear();
  FDataBands.clear();
  FBlocks.clear();
  // Data bands first: totals name them.
  for (const TReportBand& b : page.Bands) {
    if (b.Kind != TBandKind::MasterData && b.Kind != TBandKind::DetailData) continue;
    TDataBand d;
    d.Band = &b;
    if (!b.DataSet.isEmpty()) {
      d.DataSet = FindSlot(b.DataSet);
      if (d.DataSet < 0 || !FSlots[size_t(d.DataSet)].DataSet)
        throw EReportError(QStringLiteral(u"报表区域“%1”的数据集“%2”没有绑定").arg(b.Name, b.DataSet));
    }
    FDataBands.push_back(std::move(d));
  }
  // Blocks: headers before a master band, its details and footers after it.
  std::vector<int> pendingHeaders;
  // Counts the data bands in the same order as the loop above stored them, which is what makes it
  // an index into FDataBands.
  int dataIndex = 0, lastMasterData = -1;
  for (size_t i = 0; i < page.Bands.size(); ++i) {
    const TReportBand& b = page.Bands[i];
    if (b.Kind == TBandKind::GroupHeader) {
      pendingHeaders.push_back(int(i));
    } else if (b.Kind == TBandKind::MasterData) {
      FBlocks.push_back({int(i), pendingHeaders, {}, {}});
      pendingHeaders.clear();
      lastMasterData = dataIndex;
      FDataBands[size_t(dataIndex)].Master = dataIndex;
      ++dataIndex;
    } else if (b.Kind == TBandKind::DetailData) {
      if (FBlocks.empty()) throw EReportError(QStringLiteral(u"明细区域“%1”之前没有主数据区域").arg(b.Name));
      FBlocks.back().Details.push_back(int(i));
      // Details belong to the last master band above them, also when another detail stands in
      // between.
      FDataBands[size_t(dataIndex)].Master = lastMasterData;
      ++dataIndex;
    } else if (b.Kind == TBandKind::GroupFooter) {
      if (FBlocks.empty()) throw EReportError(QStringLiteral(u"分组尾“%1”之前没有主数据区域").arg(b.Name));
      FBlocks.back().Footers.push_back(int(i));
    }
  }
  if (!pendingHeaders.empty())
    throw EReportError(QStringLiteral(u"分组头“%1”之后没有主数据区域").arg(page.Bands[size_t(pendingHeaders[0])].Name));

  // Rows of every data band, and the links of the details.
  for (TDataBand& d : FDataBands) {
    if (d.DataSet < 0) {
      // A band without a dataset prints once. Row 0 is just a token for that single pass.
      d.AllRows = {0};
      continue;
    }
    TClientDataSet* ds = FSlots[size_t(d.DataSet)].DataSet;
    // A closed dataset counts as having no rows, so its band prints nothing and raises no error.
    const int count = ds->Active() ? ds->RecordCount() : 0;
    // A band that is its own master takes all rows in record order and needs no link.
    if (d.Master == int(&d - FDataBands.data())) {
      d.AllRows.resize(size_t(count));
      for (int r = 0; r < count; ++r) d.AllRows[size_t(r)] = r;
      continue;
    }
    const TDataBand& m = FDataBands[size_t(d.Master)];
    for (const TReportDataSetDef& def : FT.DataSets) {
      if (def.Name.compare(d.Band->DataSet, Qt::CaseInsensitive) != 0 || def.Master.isEmpty()) continue;
      // A link counts only if its master is the dataset of the master band above. Otherwise the
      // detail stays unlinked and prints all its rows under each master row.
      if (m.DataSet < 0 || def.Master.compare(m.Band->DataSet, Qt::CaseInsensitive) != 0) continue;
      const QStringList mf = def.MasterFields.split(u';', Qt::SkipEmptyParts);
      const QStringList df = def.DetailFields.split(u';', Qt::SkipEmptyParts);
      if (mf.size() != df.size() || mf.isEmpty())
        throw EReportError(QStringLiteral(u"数据集“%1”的主从字段不成对").arg(def.Name));
      // The fields pair up by position: master "ID;SHOP" with detail "BILLID;SHOP" joins ID to
      // BILLID and SHOP to SHOP.
      for (int k = 0; k < mf.size(); ++k) {
        const int a = FieldIndex(m.DataSet, mf[k].trimmed()), b = FieldIndex(d.DataSet, df[k].trimmed());
        if (a < 0) throw EReportError(QStringLiteral(u"数据集“%1”中没有字段“%2”").arg(def.Master, mf[k]));
        if (b < 0) throw EReportError(QStringLiteral(u"数据集“%1”中没有字段“%2”").arg(def.Name, df[k]));
        d.MasterFieldIdx.push_back(a);
        d.DetailFieldIdx.push_back(b);
      }
      d.Linked = true;
    }
    if (d.Linked) {
      for (int r = 0; r < count; ++r) {
        QString key;
        for (int f : d.DetailFieldIdx) key += ds->ValueAt(r, f).toString() + u'\x1f';
        // Grouping the rows once here makes each later lookup by master row a single hash access,
        // and the rows keep their record order.
        d.DetailRows[key].push_back(r);
      }
    } else {
      d.AllRows.resize(size_t(count));
      for (int r = 0; r < count; ++r) d.AllRows[size_t(r)] = r;
    }
  }

  // Data band 0 is a master, since a detail before any master was refused above. Titles, page
  // headers, page footers and the summary total over it by default.
  const int firstMaster = FBlocks.empty() ? -1 : FDataBands.empty() ? -1 : 0;
  int dataBand = 0;
  int blockIndex = -1;
  for (const TReportBand& b : page.Bands) {
    TCompiledBand cb;
    cb.Band = &b;
    TCompileScope scope;
    scope.DefaultDataBand = firstMaster;
    if (b.Kind == TBandKind::MasterData || b.Kind == TBandKind::DetailData) {
      if (b.Kind == TBandKind::MasterData) ++blockIndex;
      cb.DataBand = dataBand++;
      cb.DataSet = FDataBands[size_t(cb.DataBand)].DataSet;
      scope.DefaultDataBand = cb.DataBand;
    } else if (b.Kind == TBandKind::GroupHeader || b.Kind == TBandKind::GroupFooter) {
      // The master band of its block.
      const int block = b.Kind == TBandKind::GroupHeader ? blockIndex + 1 : blockIndex;
      if (block >= 0 && block < int(FBlocks.size())) {
        int md = 0;
        // Skips the earlier blocks, each of them one master and its details. If the first block
        // has two details, the master of the second block is data band 3.
        for (int k = 0; k < block; ++k) md += 1 + int(FBlocks[size_t(k)].Details.size());
        cb.DataSet = FDataBands[size_t(md)].DataSet;
        scope.DefaultDataBand = md;
      }
    }
    scope.BandDataSet = cb.DataSet;
    for (const TReportObject& o : b.Objects) {
      cb.Objects.push_back(CompileObject(o, scope));
      if (o.Stretch && o.Kind == TObjectKind::Text) cb.Stretches = true;
    }
    if (b.Kind == TBandKind::GroupHeader) {
      if (b.Condition.trimmed().isEmpty())
        throw EReportError(QStringLiteral(u"分组头“%1”没有分组条件").arg(b.Name));
      try {
        QString cond = b.Condition.trimmed();
        // The condition may be written with or without its outer brackets.
        if (cond.startsWith(u'[') && cond.endsWith(u']')) cond = cond.mid(1, cond.size() - 2);
        cb.Condition = TParser(*this, scope, cond).Parse();
      } catch (const EReportError& e) {
        throw EReportError(QStringLiteral(u"分组头“%1”的条件“%2”有错：%3").arg(b.Name, b.Condition, e.Message()));
      }
    }
    FBands.push_back(std::move(cb));
  }
}

// ---- Layout ---------------------------------------------------------------

QString TEngine::ObjectText(TCompiledObject& o) {
  if (o.Constant) return o.ConstantText;
  QString out;
  bool firstLine = true;
  for (const std::vector<TSegment>& line : o.Lines) {
    if (!firstLine) out += u'\n';
    firstLine = false;
    for (const TSegment& s : line) {
      out += s.Literal;
      if (!s.Expr) continue;
      if (s.PlainField >= 0) {
        out += FieldText(s.PlainDataSet, s.PlainField);
        continue;
      }
      try {
        out += FormatValue(Eval(*s.Expr), o.Source->Format);
      } catch (const EReportError& e) {
        throw EReportError(QStringLiteral(u"报表对象“%1”计算出错：%2").arg(o.Source->Name, e.Message()));
      } catch (const std::exception& e) {
        throw EReportError(
            QStringLiteral(u"报表对象“%1”计算出错：%2").arg(o.Source->Name, QString::fromUtf8(e.what())));
      }
    }
  }
  return out;
}

// Returns millimetres, at least the height in the template. Stretching texts are measured at their
// object's width. Text 60 pixels high at 96 dpi is 15.875 mm; with the object 2 mm down the band
// and the 0.5 mm allowance, the band needs 18.375 mm.
double TEngine::BandHeight(TCompiledBand& b) {
  double h = b.Band->Height;
  if (!b.Stretches) return h;
  const double pxPerMm = MeasureDevice()->logicalDpiY() / 25.4;
  for (TCompiledObject& o : b.Objects) {
    if (!o.Metrics) continue;
    const QString text = ObjectText(o);
    const int flags = o.Source->WordWrap ? Qt::TextWordWrap : 0;
    const QRectF r = o.Metrics->boundingRect(QRectF(0, 0, o.Source->Rect.width() * pxPerMm, 1e6), flags, text);
    h = std::max(h, o.Source->Rect.top() + r.height() / pxPerMm + 0.5);
  }
  return h;
}

// Opens a page, prints its headers and leaves FY where the body begins. It can be called from Emit
// in the middle of a group, so it must hand back the group scope as it found it.
void TEngine::StartPage() {
  FOut.Pages.emplace_back();
  FCur = &FOut.Pages.back();
  ++FPageNo;
  // A page height of zero or less means roll paper: there is no limit downwards, and FinishPage
  // sets the length once the content is known.
  const bool roll = FPage->Height <= 0;
  FCur->Size = QSizeF(FPage->PaperWidth(), roll ? 0 : FPage->PaperHeight());
  FY = FPage->MarginTop;
  double footers = 0;
  for (const TCompiledBand& b : FBands)
    if (b.Band->Kind == TBandKind::PageFooter) footers += b.Band->Height;
  // Room for the page footers is kept free from the start. A 297 mm page with a 10 mm bottom
  // margin and a 15 mm footer lets the body run to 272 mm.
  FLimit = roll ? std::numeric_limits<double>::infinity() : FPage->PaperHeight() - FPage->MarginBottom - footers;
  // Totals in page footers cover one page, so the rows collected for the previous page go.
  for (TDataBand& d : FDataBands) d.PageRows.clear();
  const int scopeMaster = FScopeMaster;
  const std::vector<int>* scopeRows = FScopeRows;
  // A header printed while a group is open would otherwise total that group; with the scope
  // cleared it totals the whole data band.
  FScopeMaster = -1;
  FScopeRows = nullptr;
  for (size_t i = 0; i < FBands.size(); ++i)
    if (FBands[i].Band->Kind == TBandKind::PageHeader) Emit(int(i));
  FScopeMaster = scopeMaster;
  FScopeRows = scopeRows;
  FContentTop = FY;
  // A progress callback that returns false cancels the run by exception.
  if (FProgress && !FProgress(FPageNo)) throw EReportError(QStringLiteral(u"报表已取消"));
}

void TEngine::FinishPage() {
  // Page footers total the page, whatever group is being closed.
  const int scopeMaster = FScopeMaster;
  const std::vector<int>* scopeRows = FScopeRows;
  FScopeMaster = -1;
  FScopeRows = nullptr;
  const bool roll = FPage->Height <= 0;
  // On sheets the footers sit at the bottom, however little the page holds. On roll paper they
  // follow the last band.
  if (!roll) FY = FLimit;
  FLimit = std::numeric_limits<double>::infinity();
  // Switches RowsOf to the rows printed on this page while the footers are evaluated.
  FPageScope = true;
  for (size_t i = 0; i < FBands.size(); ++i)
    if (FBands[i].Band->Kind == TBandKind::PageFooter) Emit(int(i));
  FPageScope = false;
  if (roll) FCur->Size.setHeight(FY + FPage->MarginBottom);
  FScopeMaster = scopeMaster;
  FScopeRows = scopeRows;
}

// Places one band at FY and moves FY on by its height. Body bands may close the page and open a
// new one first, which prints footers and headers through this same method.
void TEngine::Emit(int index) {
  TCompiledBand& b = FBands[size_t(index)];
  const double h = BandHeight(b);
  const bool body = b.Band->Kind != TBandKind::PageHeader && b.Band->Kind != TBandKind::PageFooter;
  // The second test keeps a band taller than the page from breaking again and again: on a page
  // without body content it is printed regardless. The tiny tolerance absorbs rounding in the sums
  // of heights.
  if (body && FY + h > FLimit + 1e-9 && FY > FContentTop + 1e-9) {
    FinishPage();
    StartPage();
  }
  const double left = FPage->MarginLeft;
  for (TCompiledObject& o : b.Objects) {
    TPreparedObject p;
    p.Source = o.Source;
    p.Rect = o.Source->Rect.translated(left, FY);
    // A stretching object reaches down to the end of the band, so neighbouring ones of the same
    // band end on one line.
    if (o.Metrics) p.Rect.setHeight(h - o.Source->Rect.top());
    const TObjectKind kind = o.Source->Kind;
    if (kind == TObjectKind::Text || kind == TObjectKind::Barcode || kind == TObjectKind::QRCode)
      p.Text = ObjectText(o);
    FCur->Objects.push_back(std::move(p));
  }
  FY += h;
}

// Walks the master rows and prints group headers, the row itself, its details and the group
// footers. The slot's Row must point at the right record before each condition or band is
// evaluated; it is moved back to the ended group for footers and ahead for the scan of a new
// group.
void TEngine::RunBlock(const TBlock& block) {
  TCompiledBand& mb = FBands[size_t(block.Master)];
  TDataBand& md = FDataBands[size_t(mb.DataBand)];
  const int slot = md.DataSet;
  const size_t levels = block.Headers.size();
  std::vector<QString> values(levels);
  std::vector<std::vector<int>> groupRows(levels);
  auto footerOf = [&](size_t level) -> int {
    // Footers are listed from the innermost group outwards, the reverse of the headers. With two
    // headers, level 1 takes Footers[0] and level 0 takes Footers[1]; a level without a footer
    // gives -1.
    const size_t k = levels - 1 - level;
    return k < block.Footers.size() ? block.Footers[k] : -1;
  };
  auto closeGroups = [&](size_t from) {
    // Closes from the innermost level up to the given one, each footer totalling the rows of its
    // own group.
    for (size_t level = levels; level-- > from;) {
      const int f = footerOf(level);
      if (f >= 0) {
        FScopeMaster = mb.DataBand;
        FScopeRows = &groupRows[level];
        Emit(f);
        FScopeRows = nullptr;
        FScopeMaster = -1;
      }
    }
  };
  auto groupValue = [&](size_t level) {
    return Eval(*FBands[size_t(block.Headers[level])].Condition).toString();
  };
  const std::vector<int> rows = md.AllRows;
  int lastRow = -1;
  FLine = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = rows[i];
    if (slot >= 0) FSlots[size_t(slot)].Row = r;
    size_t open = levels;
    if (i == 0) {
      open = 0;
      for (size_t l = 0; l < levels; ++l) values[l] = groupValue(l);
    } else {
      for (size_t l = 0; l < levels; ++l) {
        const QString v = groupValue(l);
        // The outermost changed level decides. Going from A/x to B/x reopens both levels, although
        // the inner value is the same.
        if (open == levels && v != values[l]) open = l;
        values[l] = v;
      }
      if (open < levels) {
        // Footers must show fields of the group that ended, so its last row is made current while
        // they print.
        if (slot >= 0) FSlots[size_t(slot)].Row = lastRow;
        closeGroups(open);
        if (slot >= 0) FSlots[size_t(slot)].Row = r;
      }
    }
    for (size_t l = open; l < levels; ++l) {
      groupRows[l].clear();
      const TCompiledBand& h = FBands[size_t(block.Headers[l])];
      // A page break before the group is skipped if the page has no body content yet, which avoids
      // an empty page.
      if (h.Band->StartNewPage && FY > FContentTop + 1e-9) {
        FinishPage();
        StartPage();
      }
    }
    // Rows of the group are known ahead so that a header can total them.
    for (size_t l = open; l < levels; ++l) {
      for (size_t j = i; j < rows.size(); ++j) {
        if (slot >= 0) FSlots[size_t(slot)].Row = rows[j];
        bool same = true;
        // The outer levels are compared as well, so an inner group ends with its outer one even if
        // the next inner value is equal.
        for (size_t k = 0; k <= l && same; ++k) same = groupValue(k) == values[k];
        if (!same) break;
        groupRows[l].push_back(rows[j]);
      }
      // The scan moved Row ahead; the header has to print from the first row of its group.
      if (slot >= 0) FSlots[size_t(slot)].Row = r;
      FScopeMaster = mb.DataBand;
      FScopeRows = &groupRows[l];
      Emit(block.Headers[l]);
      FScopeRows = nullptr;
      FScopeMaster = -1;
    }
    if (mb.Band->StartNewPage && i > 0 && FY > FContentTop + 1e-9) {
      FinishPage();
      StartPage();
    }
    ++FLine;
    Emit(block.Master);  // may start a page first: the row belongs to the new one
    md.PageRows.push_back(r);
    // Details count their lines from 1 under each master row, so the master's own number is kept
    // aside and restored after them.
    const int masterLine = FLine;
    for (int det : block.Details) {
      TCompiledBand& db = FBands[size_t(det)];
      TDataBand& dd = FDataBands[size_t(db.DataBand)];
      FLine = 0;
      for (int dr : DetailRowsOf(dd, r)) {
        if (dd.DataSet >= 0) FSlots[size_t(dd.DataSet)].Row = dr;
        ++FLine;
        Emit(det);
      }
      // Back to -1, so that bands outside the detail read the dataset at its cursor again.
      if (dd.DataSet >= 0) FSlots[size_t(dd.DataSet)].Row = -1;
    }
    FLine = masterLine;
    lastRow = r;
  }
  if (!rows.empty()) {
    if (slot >= 0) FSlots[size_t(slot)].Row = lastRow;
    // No later row triggers the last footers, so all levels are closed here. A master without rows
    // prints neither headers nor footers.
    closeGroups(0);
  }
  if (slot >= 0) FSlots[size_t(slot)].Row = -1;
}

// The page headers come before the report title, because StartPage prints them. Each template page
// begins on a page of its own, while the page number runs on.
void TEngine::RunPage(const TReportPage& page) {
  FPage = &page;
  Compile(page);
  StartPage();
  for (size_t i = 0; i < FBands.size(); ++i)
    if (FBands[i].Band->Kind == TBandKind::ReportTitle) Emit(int(i));
  for (const TBlock& block : FBlocks) RunBlock(block);
  for (size_t i = 0; i < FBands.size(); ++i)
    if (FBands[i].Band->Kind == TBandKind::Summary) Emit(int(i));
  FinishPage();
}

void TEngine::Run() {
  for (const TReportPage& page : FT.Pages) RunPage(page);
  const QString total = QString::number(FOut.PageCount());
  for (TPreparedPage& p : FOut.Pages)
    for (TPreparedObject& o : p.Objects)
      if (o.Text.contains(kTotalPagesMark)) o.Text.replace(kTotalPagesMark, total);
}

}  // namespace

// ---- TReport --------------------------------------------------------------

TReport::TReport() {
  // A new report starts with one blank page.
  FTemplate.Pages.emplace_back();
}

TReport::~TReport() = default;

void TReport::LoadFromFile(const QString& path) {
  // Loading goes into a local template first, so a load that throws leaves the present template,
  // file name and prepared pages as they were.
  TReportTemplate t;
  t.LoadFromFile(path);
  FTemplate = std::move(t);
  FFileName = path;
  FPrepared.reset();
}

void TReport::SaveToFile(const QString& path) {
  FTemplate.SaveToFile(path);
  FFileName = path;
}

void TReport::SetTemplate(const TReportTemplate& t) {
  FTemplate = t;
  // Pages prepared from the old template are dropped. Bound datasets and variables stay.
  FPrepared.reset();
}

// True for text objects alone, whereas the line methods below accept an object of any kind with
// that name.
bool TReport::HasMemo(const QString& name) const {
  const TReportObject* o = FTemplate.FindObject(name);
  return o && o->Kind == TObjectKind::Text;
}

QStringList TReport::MemoLines(const QString& name) const {
  const TReportObject* o = FTemplate.FindObject(name);
  return o ? o->Lines : QStringList();
}

void TReport::SetMemoLines(const QString& name, const QStringList& lines) {
  if (TReportObject* o = FTemplate.FindObject(name)) o->Lines = lines;
}

// Leaves the further lines alone and adds the first one if there is none. False means that no
// object has this name.
bool TReport::SetMemoFirstLine(const QString& name, const QString& line) {
  TReportObject* o = FTemplate.FindObject(name);
  if (!o) return false;
  if (o->Lines.isEmpty())
    o->Lines << line;
  else
    o->Lines[0] = line;
  return true;
}

bool TReport::SetMemoText(const QString& name, const QString& text) {
  TReportObject* o = FTemplate.FindObject(name);
  if (!o) return false;
  // "a" and "b" separated by a line feed become two lines; an empty text becomes no lines at all,
  // not one empty line.
  o->Lines = text.isEmpty() ? QStringList() : text.split(u'\n');
  return true;
}

// Names differing only in case are one variable, so setting it again replaces the value.
void TReport::SetVariable(const QString& name, const Variant& value) {
  for (auto& [n, v] : FVariables)
    if (n.compare(name, Qt::CaseInsensitive) == 0) {
      v = value;
      return;
    }
  FVariables.emplace_back(name, value);
}

// Looks in the same order of precedence as the engine: values set on the report, then the
// template's. An unknown name gives an unassigned value.
Variant TReport::Variable(const QString& name) const {
  for (const auto& [n, v] : FVariables)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
  for (const TReportVariableDef& d : FTemplate.Variables)
    if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return Variant(d.Value);
  return Variant();
}

void TReport::ClearVariables() { FVariables.clear(); }

// Stores the pointer without taking ownership, so the dataset must live as long as it is bound and
// Prepare may run. Binding the same name again swaps the dataset. A name new to the report is also
// declared in the template if it is not there yet.
void TReport::BindDataSet(const QString& name, TClientDataSet* dataSet) {
  for (auto& [n, ds] : FDataSets)
    if (n.compare(name, Qt::CaseInsensitive) == 0) {
      ds = dataSet;
      return;
    }
  FDataSets.emplace_back(name, dataSet);
  if (!FTemplate.FindDataSet(name)) FTemplate.DataSets.push_back({name, {}, {}, {}});
}

// Drops the bindings, while the dataset declarations in the template remain.
void TReport::UnbindDataSets() { FDataSets.clear(); }

TClientDataSet* TReport::DataSet(const QString& name) const {
  for (const auto& [n, ds] : FDataSets)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return ds;
  return nullptr;
}

std::vector<std::pair<QString, TClientDataSet*>> TReport::DataSets() const { return FDataSets; }

// Records the link in the template, with field names separated by semicolons. Their number and
// existence are checked during Prepare, when the datasets are bound.
void TReport::SetMasterDetail(const QString& detail, const QString& master, const QString& masterFields,
                              const QString& detailFields) {
  TReportDataSetDef* d = FTemplate.FindDataSet(detail);
  if (!d) {
    FTemplate.DataSets.push_back({detail, {}, {}, {}});
    d = &FTemplate.DataSets.back();
  }
  d->Master = master;
  d->MasterFields = masterFields;
  d->DetailFields = detailFields;
}

// Runs on a copy of the template. The prepared objects point into that copy, and the shared
// pointer in the result keeps it alive, so later edits do not reach finished pages. FPrepared is
// replaced after a complete run; if Run throws, the earlier result stays.
const TPreparedReport& TReport::Prepare() {
  auto out = std::make_shared<TPreparedReport>();
  auto copy = std::make_shared<const TReportTemplate>(FTemplate);
  out->Template = copy;
  out->Title = copy->Title;
  // The engine keeps a reference to this function, so it has to be a named local that outlives the
  // run.
  const std::function<bool(int)> progress = ShowProgress ? OnProgress : std::function<bool(int)>();
  TEngine(*copy, FDataSets, FVariables, *out, progress).Run();
  FPrepared = std::move(out);
  return *FPrepared;
}
