/*
 * Runs small Pascal scripts through TScriptEngine and compares the text they leave, or the exact
 * error they end with. Most tests go through RunScript, which declares the host's variables,
 * compiles, binds the data sets and runs, in that order, and returns the outcome of each stage.
 * The tables keep script and expectation side by side, so a new case is usually one more row.
 * Tests of repeated runs use an engine directly, because RunScript builds a new one for each call.
 */
#include <gtest/gtest.h>

#include "../dataset_test_util.h"
#include "platform/script/script_engine.h"

namespace {

// A script with the hosts' variables: cds and cdsMainData over the given
// data sets, FResult the text it leaves.
struct TRun {
  // False means that messages holds the compiler's text and that the fields of the run keep their
  // initial values.
  bool compiled = false;
  bool ran = false;
  QString messages;
  // Holds the text of the error that ended the run, for the case that compiled is true and ran is
  // false.
  QString error;
  QString result;
};

// A null data set leaves its variable declared but unassigned: scripts that name it compile and
// fail only when they use it. Limits and boxes are optional too. Without limits the engine's
// defaults hold, and without boxes no message handler is set.
TRun RunScript(const QString& text, TClientDataSet* cds = nullptr, TClientDataSet* main = nullptr,
               const TScriptLimits* limits = nullptr, QStringList* boxes = nullptr) {
  TScriptEngine engine;
  // Names must be declared before Compile, which reports any it does not know. The data sets
  // themselves are only needed for the run and are set after compiling.
  engine.DeclareDataSet(QStringLiteral("cds"));
  engine.DeclareDataSet(QStringLiteral("cdsConsume"));
  engine.DeclareDataSet(QStringLiteral("cdsMainData"));
  engine.DeclareText(QStringLiteral("FResult"));
  if (limits) engine.Limits() = *limits;
  if (boxes) engine.SetMessageHandler([boxes](const QString& s) { *boxes << s; });
  TRun r;
  QStringList messages;
  r.compiled = engine.Compile(text, messages);
  r.messages = messages.join(QStringLiteral("\n"));
  // A script that does not compile is never run.
  if (!r.compiled) return r;
  engine.SetDataSet(QStringLiteral("cds"), cds);
  engine.SetDataSet(QStringLiteral("cdsMainData"), main);
  r.ran = engine.Run(r.error);
  // Read whether or not the run succeeded.
  r.result = engine.Text(QStringLiteral("FResult"));
  return r;
}

// One row of the table below. The texts are UTF-8 and are decoded with fromUtf8, since some hold
// Chinese names and literals.
struct TCase {
  const char* name;
  // Scripts join several answers into one text, which makes a result look like one number. In
  // "precedence", 2 + 12 - 3 gives 11 and 1 + 1 / 4 gives 1.25, so the row expects 111.25. In
  // "loops", n ends at 30 and i at 3, hence 303.
  const char* script;
  // Some results show rules that are easy to break. In "integers", shl binds as tightly as a
  // product, so 7 * -2 + (1 shl 4) is 2. Round goes to the even neighbour: 2.5 gives 2 and 3.5
  // gives 4. A Word wraps from 65535 to 0, and a Byte from 250 + 10 to 4. Assigning an array of
  // records copies it, so u keeps the name 2 after t[2] is changed to x.
  const char* result;
};

// Each script leaves its answer in FResult.
const TCase Cases[] = {
    {"integers", "var a, b: Integer; begin a := 7; b := -2; FResult := IntToStr(a div b) + ',' + IntToStr(a mod b) + ',' + IntToStr(a * b + 1 shl 4); end.", "-3,1,2"},
    {"precedence", "begin FResult := IntToStr(2 + 3 * 4 - 10 div 3) + FloatToStr(1 + 1 / 4); end.", "111.25"},
    {"word wraps", "var w: Word; b: Byte; begin w := 65535; Inc(w); b := 250; Inc(b, 10); FResult := IntToStr(w) + ',' + IntToStr(b); end.", "0,4"},
    {"hex and int64", "var x: Int64; begin x := $7FFFFFFF; x := x * 4; FResult := IntToStr(x) + ' ' + IntToStr($ff); end.", "8589934588 255"},
    {"reals", "var d: Double; e: Extended; s: Single; begin d := 0.1 + 0.2; e := 1.5E3; s := 1 / 3; FResult := FloatToStr(d) + ' ' + FloatToStr(e) + ' ' + FormatFloat('0.0000', s); end.", "0.3 1500 0.3333"},
    {"currency exact", "var c: Currency; i: Integer; begin c := 0; for i := 1 to 1000 do c := c + 0.01; FResult := CurrToStr(c) + ' ' + CurrToStr(c * 3 / 7); end.", "10 4.2857"},
    {"currency from field", "begin FResult := CurrToStr(cds.FieldByName('F_MONEY').AsCurrency * 2); end.", "24.68"},
    {"round and trunc", "begin FResult := IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Trunc(-2.7)) + IntToStr(Abs(-5)) + FloatToStr(Abs(-1.5)); end.", "24-251.5"},
    {"booleans", "var b: Boolean; begin b := (1 < 2) and not (3 = 4) or False; if b xor False then FResult := 'yes' else FResult := 'no'; end.", "yes"},
    {"strings", "var s: String; begin s := '  It''s '#13#10'ok  '; FResult := IntToStr(Length(s)) + '|' + Trim(s) + '|' + UpperCase('abc') + LowerCase('XY') + IntToStr(Pos('ok', s)) + Copy('abcdef', 2, 3); end.", "13|It's \r\nok|ABCxy10bcd"},
    {"chars", "var c: Char; s: String; begin c := 'a'; s := c + Chr(66) + #67; c := s[2]; FResult := s + c + IntToStr(Ord('A')); end.", "aBCB65"},
    {"chinese", "var 名字: String; begin 名字 := '张三'; FResult := 名字 + '的业绩' + IntToStr(Length(名字)); end.", "张三的业绩2"},
    {"conversions", "begin FResult := IntToStr(StrToInt(' 42 ') + StrToIntDef('x', 7)) + ' ' + FloatToStr(StrToFloat('2.5') * 2); end.", "49 5"},
    {"format", "begin FResult := Format('%d|%5s|%-3s|%.2f|%n|%x|%%', [42, 'ab', 'c', 3.14159, 1234567.891, 255]); end.", "42|   ab|c  |3.14|1,234,567.89|FF|%"},
    {"variants", "var v: Variant; i: Integer; begin v := 5; v := v * 2 + 0.5; i := Round(v); v := 'a'; v := v + 'b'; FResult := IntToStr(i) + v; end.", "10ab"},
    {"case", "var i: Integer; s: String; begin s := ''; for i := 0 to 6 do case i of 0: s := s + 'z'; 1, 2: s := s + 'a'; 3..4: s := s + 'b'; else s := s + '-'; end; case 'x' + 'y' of 'xy': s := s + '!'; end; FResult := s; end.", "zaabb--!"},
    {"loops", "var i, n: Integer; begin n := 0; for i := 10 downto 1 do begin if i = 8 then Continue; if i = 3 then Break; n := n + i; end; while n > 30 do Dec(n, 4); repeat Inc(n) until n mod 5 = 0; FResult := IntToStr(n) + IntToStr(i); end.", "303"},
    {"var parameters and recursion", "function Fact(n: Integer): Int64; begin if n <= 1 then Result := 1 else Result := n * Fact(n - 1); end;\n"
                                     "procedure Swap(var a, b: Integer); var t: Integer; begin t := a; a := b; b := t; end;\n"
                                     "function Twice(const x: Integer): Integer; begin Twice := x * 2; end;\n"
                                     "var x, y: Integer; begin x := 1; y := 2; Swap(x, y); FResult := IntToStr(Fact(20)) + ' ' + IntToStr(x) + IntToStr(y) + IntToStr(Twice(y)); end.", "2432902008176640000 212"},
    {"exit", "procedure P(var s: String); begin s := s + 'a'; Exit; s := s + 'b'; end; begin P(FResult); P(FResult); Exit; FResult := 'never'; end.", "aa"},
    {"arrays and records", "type TPair = record Name: String; Score: Currency; end; TTab = array[1..3] of TPair;\n"
                           "var t, u: TTab; m: array[0..1, 0..2] of Integer; i: Integer;\n"
                           "begin for i := 1 to 3 do begin t[i].Name := IntToStr(i); t[i].Score := i * 1.5; end; u := t; t[2].Name := 'x';\n"
                           "m[1, 2] := 7; m[0][1] := 3; FResult := u[2].Name + t[2].Name + CurrToStr(u[3].Score) + IntToStr(m[1, 2] + m[0, 1]) + IntToStr(Length(t)); end.", "2x4.5103"},
    {"consts", "const Rate = 0.05; Name = '阶梯'; Max: Integer = 3 * 4; begin FResult := Name + FloatToStr(Rate * 100) + IntToStr(Max); end.", "阶梯512"},
    {"try except and finally", "var i: Integer; begin i := 0; try i := 10 div i; except FResult := 'caught'; end; try try FResult := FResult + '+'; finally FResult := FResult + 'f'; end; except end; end.", "caught+f"},
    {"program header and comments", "program Ladder; { block } (* old\n style *) // line\nbegin FResult := 'ok'; end.", "ok"},
    {"case insensitive names", "VAR Total: INTEGER; BEGIN total := 3; TOTAL := Total + 1; fresult := inttostr(TOTAL); END.", "4"},
    {"dates", "var d: TDateTime; y, m, dd: Word; begin d := EncodeDate(2024, 1, 31); DecodeDate(IncMonth(d, 1), y, m, dd);\n"
              "FResult := IntToStr(y) + '-' + IntToStr(m) + '-' + IntToStr(dd) + ' ' + DateToStr(IncMonth(d, 13)) + ' ' + DateToStr(IncYear(EncodeDate(2024, 2, 29), 1)) + ' ' + DateToStr(IncDay(d, 1)) + ' ' + IntToStr(DayOfWeek(d)); end.",
     "2024-2-29 2025-02-28 2025-02-28 2024-02-01 4"},
    {"months between", "begin FResult := FloatToStr(MonthsBetween(EncodeDate(2023, 1, 31), EncodeDate(2023, 3, 1))) + ' ' + FloatToStr(MonthsBetween(EncodeDate(2023, 1, 8), EncodeDate(2023, 1, 1))) + ' ' +\n"
                       "FloatToStr(MonthsBetween(StrToDate('2023-01-01'), StrToDate('2023-02-16'))) + ' ' + FloatToStr(MonthsBetween(EncodeDate(2023, 1, 1), EncodeDate(2023, 1, 2))); end.", "1 0.5 1.75 0"},
    {"days between", "var d: TDateTime; begin d := EncodeDate(2024, 3, 1) + EncodeTime(23, 0, 0, 0); FResult := IntToStr(DaysBetween(d, d)) + ' ' + IntToStr(DaysBetween(IncDay(d, 5), d)) + ' ' + IntToStr(DaysBetween(EncodeDate(2024, 2, 28), d)); end.", "1 0 3"},
    {"date conversions", "var t: TDateTime; begin t := EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0); FResult := FormatDateTime('yyyy-mm-dd hh:nn:ss', t) + ' ' + IntToStr(DateTimeToUnix(UnixToDateTime(86400))) + ' ' + DateToStr(StrToDate('2024-12-01')); end.", "2024-05-06 07:08:09 86400 2024-12-01"},
    {"try encode", "var d: TDateTime; begin if TryEncodeDate(2023, 2, 29, d) then FResult := 'bad' else FResult := 'no'; if TryEncodeTime(23, 59, 0, 0, d) then FResult := FResult + FormatDateTime('hh:nn', d); end.", "no23:59"},
    {"in and sets", "var c: Char; n: Integer; begin c := 'q'; n := 7; if (c in ['a'..'z']) and not (n in [1, 2, 3]) and (n in [5..9]) then FResult := 'in'; end.", "in"},
};

// The date rows fix some conventions. A month step clips to the last day, so 31 January 2024 plus
// one month is 29 February. DaysBetween counts both ends and ignores the time of day: the same day
// gives 1, 28 February to 1 March 2024 gives 3, and an end before the start gives 0. DayOfWeek
// counts from Sunday as 1, so that Wednesday is 4.
TEST(ScriptLanguage, EachStatementTypeAndRoutineLeavesItsResult) {
  TClientDataSet people;
  // One row is enough. The script "currency from field" reads F_MONEY without moving first, and
  // expects 12.34 * 2 = 24.68.
  MakePeople(people, {{"1", "张", 30, "12.34", nullptr}});
  for (const TCase& c : Cases) {
    const TRun r = RunScript(QString::fromUtf8(c.script), &people);
    // EXPECT lets the loop go on after a failed row, and the name in the output tells which row it
    // was.
    EXPECT_TRUE(r.compiled) << c.name << ": " << r.messages.toStdString();
    EXPECT_TRUE(r.ran) << c.name << ": " << r.error.toStdString();
    EXPECT_EQ(r.result, QString::fromUtf8(c.result)) << c.name;
  }
}

TEST(ScriptLanguage, NavigatesLocatesAndEditsTheHostsDataSets) {
  TClientDataSet people;
  MakePeople(people, {{"1", "张三", 30, "10", nullptr}, {"2", "李四", 40, "20", nullptr}, {"3", "王五", 50, "30", nullptr}});
  // Traced over the three rows: the loop sums 10 + 20 + 30 to 60, Last and Prior end on the second
  // row, and the count is 3, which gives "60李四3". The partial search for 李 adds "+", the unknown
  // field adds "nil" because FindField yields nil and does not raise, and the empty F_TIME adds "
  // null".
  const TRun r = RunScript(QStringLiteral(
                               "var sum: Currency; f: TField;\n"
                               "begin\n"
                               "  cds.First; sum := 0;\n"
                               "  while not cds.Eof do begin sum := sum + cds.FieldByName('F_MONEY').AsCurrency; cds.Next; end;\n"
                               "  cds.Last; cds.Prior;\n"
                               "  FResult := CurrToStr(sum) + cds.FieldByName('F_NAME').AsString + IntToStr(cds.RecordCount);\n"
                               "  if cds.Locate('F_NAME', '王五', []) then begin\n"
                               "    cds.Edit; cds.FieldByName('F_AGE').AsInteger := 51; cds.FieldByName('F_MONEY').Value := 31.5; cds.Post;\n"
                               "  end;\n"
                               "  if cds.Locate('f_name', '李', [loPartialKey, loCaseInsensitive]) then FResult := FResult + '+';\n"
                               "  cds.Edit; cds.FieldByName('F_NAME').AsString := 'x'; cds.Cancel;\n"
                               "  f := cds.FindField('NOPE'); if (f = nil) and not Assigned(f) and not cds.IsEmpty and cds.Bof = False then FResult := FResult + 'nil';\n"
                               "  if cds.FieldByName('F_TIME').IsNull then FResult := FResult + ' null';\n"
                               "end."),
                           &people);
  // Prints both texts, since a compile error would leave error empty and a run error would leave
  // messages without a hint.
  ASSERT_TRUE(r.ran) << r.messages.toStdString() << r.error.toStdString();
  EXPECT_EQ(r.result, QStringLiteral("60李四3+nil null"));
  // From here on the host looks at its own data set. The script worked on that object and not on a
  // copy, so the posted values must be in it.
  ASSERT_TRUE(people.Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("3"))));
  EXPECT_EQ(people.FieldByName(QStringLiteral("F_AGE"))->AsInteger(), 51);
  // The script assigned the real number 31.5 through Value. The field must hold exactly that
  // amount as Currency.
  EXPECT_EQ(people.FieldByName(QStringLiteral("F_MONEY"))->AsCurrency(), Currency::parse(QStringLiteral("31.5")));
  ASSERT_TRUE(people.Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("2"))));
  // The script had put x into this row and then called Cancel, so the old name must be back.
  EXPECT_EQ(people.FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral("李四"));
}

TEST(ScriptLanguage, CompileErrorsNameLineAndColumn) {
  // Positions are line and column, both counted from 1, and point at the token at fault. In the
  // second row that is the plus sign, column 12, because the sum makes the type String. Open,
  // Close and SaveToFile are unknown on purpose: a script may move through and edit the host's
  // data sets, but not open, close or save them.
  const struct {
    const char* script;
    const char* message;
  } errors[] = {
      {"begin\n  x := 1;\nend.", "[Error] (2:3): Unknown identifier 'x'"},
      {"var i: Integer;\nbegin\n  i := 'a' + 'bc';\nend.", "[Error] (3:12): Incompatible types: 'Integer' and 'String'"},
      {"begin FResult := 'a' end", "[Error] (1:25): '.' expected but end of text found"},
      {"begin if 1 then ; end.", "[Error] (1:10): Type of expression must be BOOLEAN"},
      {"procedure P(var x: Integer); begin end; begin P(3); end.", "[Error] (1:49): Types of actual and formal var parameters must be identical"},
      {"begin cds.Open; end.", "[Error] (1:11): Unknown identifier 'Open'"},
      {"begin cds.Close; end.", "[Error] (1:11): Unknown identifier 'Close'"},
      {"begin cds.SaveToFile('x'); end.", "[Error] (1:11): Unknown identifier 'SaveToFile'"},
      {"begin FResult := 'abc; end.", "[Error] (1:18): Unterminated string"},
      {"begin { open comment end.", "[Error] (1:7): Unterminated comment"},
      {"begin Break; end.", "[Error] (1:7): 'Break' outside a loop"},
      {"var a: array[1..3] of Integer; begin a[1] := 1.5; end.", "[Error] (1:46): Incompatible types: 'Integer' and 'Double'"},
      {"begin IntToStr(1, 2); end.", "[Error] (1:7): Too many actual parameters"},
      {"uses SysUtils; begin end.", "[Error] (1:1): 'uses' is not supported"},
  };
  for (const auto& e : errors) {
    // No data sets are passed, as compiling needs only the declared names.
    const TRun r = RunScript(QString::fromUtf8(e.script));
    EXPECT_FALSE(r.compiled) << e.script;
    // Comparing the whole text also shows that one mistake gives one message and no series of
    // follow-up errors.
    EXPECT_EQ(r.messages, QString::fromUtf8(e.message)) << e.script;
  }
}

// These scripts are correct in form and types, so they must compile and fail only while running.
// The division rows use a variable for the zero, and the index row uses i = 3 for an array of
// 1..2.
TEST(ScriptLanguage, RunTimeErrorsAreTextsAndEndTheRun) {
  TClientDataSet people;
  MakePeople(people, {{"1", "张", 30, "1", nullptr}});
  const struct {
    const char* script;
    const char* error;
  } errors[] = {
      {"var i: Integer; begin i := 0; FResult := IntToStr(5 div i); end.", "[Runtime Error] (1:53): Division by zero"},
      {"var d: Double; begin d := 0; d := 1 / d; end.", "[Runtime Error] (1:37): Division by zero"},
      {"begin FResult := cds.FieldByName('F_NOPE').AsString; end.", "[Runtime Error] (1:22): Field 'F_NOPE' not found"},
      {"begin cdsMainData.First; end.", "[Runtime Error] (1:7): Data set 'cdsMainData' is not assigned"},
      {"begin FResult := IntToStr(StrToInt('12a')); end.", "[Runtime Error] (1:27): '12a' is not a valid integer value"},
      {"var a: array[1..2] of Integer; i: Integer; begin i := 3; a[i] := 1; end.", "[Runtime Error] (1:59): Index 3 out of range (1..2)"},
      {"begin cds.FieldByName('F_AGE').AsInteger := 3; end.", "[Runtime Error] (1:32): Dataset not in edit or insert mode"},
  };
  for (const auto& e : errors) {
    // The second data set stays null, which is what the row with cdsMainData needs to get its "is
    // not assigned" error.
    const TRun r = RunScript(QString::fromUtf8(e.script), &people);
    ASSERT_TRUE(r.compiled) << e.script << r.messages.toStdString();
    EXPECT_FALSE(r.ran) << e.script;
    // Run reports through its return value and this text. The position is that of the operation
    // that failed, such as the div in column 53 or the bracket of a[i] in column 59.
    EXPECT_EQ(r.error, QString::fromUtf8(e.error)) << e.script;
  }
}

TEST(ScriptLanguage, LimitsStopRunawayScriptsWithTheirError) {
  // Small limits make each runaway end quickly. They are far enough apart that each script meets
  // the one it is written for.
  TScriptLimits small;
  small.MaxSteps = 100'000;
  small.MaxTextLength = 10'000;
  small.MaxCallDepth = 50;
  // Each call of the array script adds 100 cells, so 1000 are used up after ten calls, long before
  // the call depth of 50 is reached.
  small.MaxArrayCells = 1000;
  // Messages about limits carry no position. The text script doubles its length each time: 8192
  // characters still fit, the next step to 16384 does not. Neither try..except in an endless loop
  // nor a finally block keeps a script alive or replaces the error. The limit of 20 boxes is not
  // set above and comes from the defaults.
  const struct {
    const char* script;
    const char* error;
  } runaways[] = {
      {"begin while True do ; end.", "[Runtime Error] Step limit exceeded (100000 steps)"},
      {"begin repeat try except end; until False; end.", "[Runtime Error] Step limit exceeded (100000 steps)"},
      {"procedure P; begin P; end; begin P; end.", "[Runtime Error] Call depth limit exceeded (50 calls)"},
      {"begin FResult := 'x'; while True do FResult := FResult + FResult; end.", "[Runtime Error] Text length limit exceeded (10000 characters)"},
      {"procedure P; var a: array[1..100] of Integer; begin P; end; begin P; end.", "[Runtime Error] Array size limit exceeded (1000 cells)"},
      {"begin try while True do ; finally FResult := 'finally'; end; end.", "[Runtime Error] Step limit exceeded (100000 steps)"},
      {"begin while True do MsgBox('again'); end.", "[Runtime Error] Message box limit exceeded (20 boxes)"},
  };
  for (const auto& e : runaways) {
    // No message handler is given either, so the boxes are counted even when no one shows them.
    const TRun r = RunScript(QString::fromUtf8(e.script), nullptr, nullptr, &small);
    ASSERT_TRUE(r.compiled) << e.script << r.messages.toStdString();
    EXPECT_FALSE(r.ran) << e.script;
    EXPECT_EQ(r.error, QString::fromUtf8(e.error)) << e.script;
  }
  TScriptLimits quick;
  quick.MaxMilliseconds = 50;
  // With the step limit out of reach, only the clock can stop this loop.
  quick.MaxSteps = INT64_MAX;
  const TRun slow = RunScript(QStringLiteral("begin while True do ; end."), nullptr, nullptr, &quick);
  EXPECT_EQ(slow.error, QStringLiteral("[Runtime Error] Time limit exceeded (50 ms)"));
  // Deep recursion under the default limits stops at the call depth, not
  // in a stack overflow.
  const TRun deep = RunScript(QStringLiteral("function F(n: Integer): Integer; begin Result := F(n + 1) + 1; end; begin F(0); end."));
  // The 200 calls are the engine's default, since no limits are passed here.
  EXPECT_EQ(deep.error, QStringLiteral("[Runtime Error] Call depth limit exceeded (200 calls)"));
}

// One compiled script is run twice on the same engine. If n kept its value, the second run would
// yield 2, so the 1 shows that script variables start from zero in each run.
TEST(ScriptLanguage, MsgBoxGoesToTheHostAndEachRunStartsFresh) {
  QStringList boxes;
  TScriptEngine engine;
  engine.DeclareText(QStringLiteral("FResult"));
  engine.SetMessageHandler([&boxes](const QString& s) { boxes << s; });
  QStringList messages;
  ASSERT_TRUE(engine.Compile(QStringLiteral("var n: Integer; begin n := n + 1; FResult := FResult + IntToStr(n); MsgBox('第' + FResult); end."), messages));
  QString error;
  ASSERT_TRUE(engine.Run(error));
  // FResult belongs to the host, which empties it here. The script appends to it, and a leftover
  // from the first run would blur the result.
  engine.SetText(QStringLiteral("FResult"), QString());
  ASSERT_TRUE(engine.Run(error));
  EXPECT_EQ(engine.Text(QStringLiteral("FResult")), QStringLiteral("1"));
  // The handler was set once, before compiling, and still serves both runs. It gets the finished
  // text, one call for each MsgBox.
  EXPECT_EQ(boxes, QStringList({QStringLiteral("第1"), QStringLiteral("第1")}));
}

// A parser that calls itself for each level would use up the stack on such input and take the
// whole process down. A bounded depth turns that into an ordinary message. The three texts reach
// the bounds by different ways: brackets, a long sum and nested statements.
TEST(ScriptLanguage, DeeplyNestedTextIsACompileErrorNotACrash) {
  const QString parens = QString(5000, u'(') + QStringLiteral("1") + QString(5000, u')');
  TRun r = RunScript(QStringLiteral("var i: Integer; begin i := ") + parens + QStringLiteral("; end."));
  EXPECT_FALSE(r.compiled);
  EXPECT_TRUE(r.messages.contains(QStringLiteral("Nesting too deep")));
  // Nothing is nested in the text 1+1+1 and so on, so the bracket check would not stop it. It runs
  // into a bound of its own with its own message.
  QString sum = QStringLiteral("1");
  for (int k = 0; k < 5000; ++k) sum += QStringLiteral("+1");
  r = RunScript(QStringLiteral("var i: Integer; begin i := ") + sum + QStringLiteral("; end."));
  EXPECT_TRUE(r.messages.contains(QStringLiteral("Expression too complex")));
  // Each if is the body of the one before it, which makes 5000 levels of statements without a
  // single bracket.
  QString ifs;
  for (int k = 0; k < 5000; ++k) ifs += QStringLiteral("if True then ");
  r = RunScript(QStringLiteral("begin ") + ifs + QStringLiteral("; end."));
  // Only part of the message is compared, so the exact level and position at which the compiler
  // gives up may change.
  EXPECT_TRUE(r.messages.contains(QStringLiteral("Nesting too deep")));
}

}  // namespace
