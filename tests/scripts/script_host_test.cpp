/*
 * Runs commission and SMS scripts through the script host against a started test server and
 * compares the resulting cells, messages and error texts. A ladder test stores a script row on the
 * server, fills an in-memory report, lets the host copy each technician's values into a parameter
 * list, run the script on it and copy the results back. Most test bodies are fixture methods, so
 * the same steps can be registered for SQLite and for PostgreSQL. The tests share process-wide
 * state, the current shop, the clock name and the module registry, which must be restored after
 * use.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>

#include "admin/scripts/cal_cyc_money_rule.h"
#include "appserver/program/demo_shop.h"
#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/staff/cal_money_rule_client.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/scripts/ladder_script.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/table_fill.h"

namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Holds the state and helpers of the script tests. The server is started once per suite, so rows
// written by one test are still there for the next; SetUp therefore clears both script tables
// before filling the parameter list.
class ScriptHostTest : public TRoutineServerTest {
 protected:
  static void SetUpTestSuite() { StartServer(nullptr); }
  void SetUp() override {
    // The base set-up comes first and the globals are saved after it; TearDown runs in the
    // mirrored order, so the base class finds its own values again.
    TRoutineServerTest::SetUp();
    FShop = CurrentShopID;
    FClock = ClockNamedText;
    // Must equal the F_SHOPID that Function writes, since RunMsgFunctionScript is given no shop of
    // its own.
    CurrentShopID = QStringLiteral("01");
    ClockNamedText = QStringLiteral("点钟");
    RegisterScriptHostModule(FRegistry);
    ModuleRegistry().Refill<TCalMoneyScript>(FRegistry.Find<TCalMoneyScript>());
    // A link name that starts with a bar is completed with the goods type: for 足疗, '|业绩' becomes
    // the report column 足疗|业绩 and '|N|业绩' becomes 足疗|N|业绩. A name without the bar, such as 性别, is
    // a report column as it stands. Rows with F_ISRESULT 1 are what the script hands back; the
    // others are its input.
    Sql(QStringLiteral(
        "DELETE FROM T_CALMONEYFUNCTION; DELETE FROM T_CALMONEYPARAMETER;"
        "INSERT INTO T_CALMONEYPARAMETER (F_AUTOID, F_FIELDDISPLAYNAME, F_FIELDVARNAME, F_VARTYPE, F_LINKFIELDNAME, F_ISRESULT) VALUES"
        " (1, '业绩', 'yj', '数值', '|业绩', 0), (2, '点钟业绩', 'dz', '数值', '|N|业绩', 0),"
        " (3, '阶梯点钟提成', 'djtc', '数值', '|阶梯点钟', 1), (4, '阶梯总提成', 'zjtc', '数值', '|阶梯提成', 1),"
        " (5, '性别', 'xb', '文字', '性别', 0), (6, '工龄', 'gl', '数值', '', 0),"
        " (7, '小类名称', 'xl', '文字', '小类名称', 0), (8, '最大提成', 'max', '数值', '最大提成', 0)"));
  }
  void TearDown() override {
    // Emptied before the fixture is destroyed, and FRegistry with it, so that the next test
    // registers its own module.
    ModuleRegistry().Empty<TCalMoneyScript>();
    CurrentShopID = FShop;
    ClockNamedText = FClock;
    TRoutineServerTest::TearDown();
  }

  // Makes the given scripts the only stored row. The delete has to come first because F_AUTOID is
  // 1 each time, which also lets a test call this again to swap the script. aMax reaches the
  // script as 最大提成, where LadderScript takes 0 to mean no cap.
  static void Function(int aLadder, int aMax, const QString& aLadderScript, const QString& aSms = QString()) {
    Sql(QStringLiteral("DELETE FROM T_CALMONEYFUNCTION;"));
    QSqlQuery q = FFixture->Server().Database().Prepare(QStringLiteral(
        "INSERT INTO T_CALMONEYFUNCTION (F_AUTOID, F_SHOPID, F_TYPE, F_ISLADDERDEDUCT, F_LADDERMAXDEDUCT,"
        " F_DEFAULTSERVERTYPE, F_FUNCTION, F_MSGFUNCTION) VALUES (1, '01', '自定义', ?, ?, 0, ?, ?)"));
    // Bound rather than pasted into the SQL, because the scripts contain single quotes.
    q.addBindValue(aLadder);
    q.addBindValue(aMax);
    q.addBindValue(aLadderScript);
    q.addBindValue(aSms);
    TDatabase::Exec(q);
  }

  // The commission report's columns for the goods type 足疗.
  static void Report(TClientDataSet& aReport) {
    // The three rows fall on the three tiers of LadderScript: 8000 at 8 %, 15000 at 10 %, 30000 at
    // 12 %. The commission columns start at 0, so a cell that still reads 0 after a run was not
    // given a commission.
    FillTable(&aReport,
              {{"工号", ftString, 10}, {"性别", ftString, 4}, {"工龄", ftInteger}, {"足疗|业绩", ftCurrency},
               {"足疗|N|业绩", ftCurrency}, {"足疗|阶梯提成", ftCurrency}, {"足疗|阶梯点钟", ftCurrency},
               {"点钟|阶梯提成", ftCurrency}, {"阶梯总提成", ftCurrency}},
              {{"7", "女", 3, Currency(8000), Currency(1000), Currency(0), Currency(0), Currency(0), Currency(0)},
               {"8", "男", 1, Currency(15000), Currency(0), Currency(0), Currency(0), Currency(0), Currency(0)},
               {"9", "女", 5, Currency(30000), Currency(5000), Currency(0), Currency(0), Currency(0), Currency(0)}});
  }

  // Finds the row by 工号 and compares as text, so a whole amount is expected without decimals:
  // "1500".
  static QString Cell(TClientDataSet& aReport, const char* aID, const char* aField) {
    return aReport.Lookup(QStringLiteral("工号"), Variant(aID), QString::fromUtf8(aField)).toString();
  }

  // Walked on SQLite and on PostgreSQL.
  void TheLadderRunWritesEachTechniciansResults();
  void AFailingOrRunawayScriptLeavesTheRowsAsTheyWere();
  void TheOldServiceTypeVariableGetsTheUpgradeNotice();
  void FillAndApplyFollowTheParameterList();
  void TheSmsScriptReturnsItsText();
  TModuleRegistry FRegistry;
  // The values of CurrentShopID and ClockNamedText from before the test, for TearDown.
  QString FShop, FClock;
};

class ScriptHostTestOnPostgres : public ScriptHostTest {
 protected:
  // Hides the base version. GoogleTest calls the suite set-up of the registered fixture class, so
  // only the PostgreSQL server is started here.
  static void SetUpTestSuite() { StartServer(nullptr, nullptr, TSqlDialect::Kind::PostgreSQL); }
};

void ScriptHostTest::TheLadderRunWritesEachTechniciansResults() {
  TClientDataSet report, categories;
  Report(report);
  // The report has no columns for 水吧, the row with F_ISSALE 0. The run has to pass it over, as
  // filling parameters for it fails on the missing field.
  FillTable(&categories, {{"F_Name", ftString, 10}, {"F_ISSALE", ftInteger}}, {{"水吧", 0}, {"足疗", 1}});
  Function(1, 3000, QString::fromUtf8(LadderScript));
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  EXPECT_EQ(Cell(report, "7", "足疗|阶梯提成"), QStringLiteral("660"));  // 8000 * 8 % + 1000 * 2 %
  // No parameter links to this column. The run fills it beside 足疗|阶梯点钟 with the same 1000 * 2 %,
  // and its prefix is the ClockNamedText set in SetUp.
  EXPECT_EQ(Cell(report, "7", "点钟|阶梯提成"), QStringLiteral("20"));
  EXPECT_EQ(Cell(report, "7", "足疗|阶梯点钟"), QStringLiteral("20"));
  EXPECT_EQ(Cell(report, "7", "阶梯总提成"), QStringLiteral("660"));
  EXPECT_EQ(Cell(report, "8", "阶梯总提成"), QStringLiteral("1500"));
  EXPECT_EQ(Cell(report, "9", "阶梯总提成"), QStringLiteral("3100"));  // capped at 3000, plus 100
  // The caller's data set must come back without a filter, and the next run uses it again.
  EXPECT_FALSE(categories.Filtered());

  // The next run (another workstation's, or a changed script) reads the
  // server's script anew.
  Function(1, 0, QStringLiteral("begin if cds.Locate('F_FIELDDISPLAYNAME', '阶梯总提成', []) then begin cds.Edit;"
                                " cds.FieldByName('F_VALUEDEC').AsCurrency := 1; cds.Post; end; end."));
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  // The report was not refilled, so this cell held 3100 until the second script replaced it.
  EXPECT_EQ(Cell(report, "9", "阶梯总提成"), QStringLiteral("1"));
}
TEST_F(ScriptHostTest, TheLadderRunWritesEachTechniciansResults) { TheLadderRunWritesEachTechniciansResults(); }
TEST_F(ScriptHostTestOnPostgres, TheLadderRunWritesEachTechniciansResults) { TheLadderRunWritesEachTechniciansResults(); }

// Checks that a script error costs only the row it happens in, and that a script which never ends
// is stopped without writing anything.
void ScriptHostTest::AFailingOrRunawayScriptLeavesTheRowsAsTheyWere() {
  TClientDataSet report, categories;
  FillTable(&categories, {{"F_Name", ftString, 10}, {"F_ISSALE", ftInteger}}, {{"足疗", 1}});
  Report(report);
  // Fails for the second technician only: the first keeps his result, the
  // second is not given the first's.
  Function(1, 0, QString::fromUtf8(LadderScript).replace(QStringLiteral("  yj := Val('业绩');"),
                                                         QStringLiteral("  if Val('业绩') = 15000 then yj := 1 div Trunc(Val('工龄') - 1);\n  yj := Val('业绩');")));
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  EXPECT_EQ(Cell(report, "7", "阶梯总提成"), QStringLiteral("660"));
  EXPECT_EQ(Cell(report, "8", "阶梯总提成"), QStringLiteral("0"));
  // With no cap, 30000 * 12 % + 5000 * 2 % = 3600 + 100. The row after the failed one is still
  // calculated.
  EXPECT_EQ(Cell(report, "9", "阶梯总提成"), QStringLiteral("3700"));

  // Sets the results back to 0; the 660 and 3700 of the first run would otherwise hide whether the
  // endless script wrote anything.
  Report(report);
  Function(1, 0, QStringLiteral("begin while True do ; end."));
  QElapsedTimer timer;
  timer.start();
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  // Covers the whole run over three technicians, not one script call.
  EXPECT_LT(timer.elapsed(), 60'000);
  EXPECT_EQ(Cell(report, "7", "阶梯总提成"), QStringLiteral("0"));
  EXPECT_EQ(Cell(report, "9", "阶梯总提成"), QStringLiteral("0"));
}
TEST_F(ScriptHostTest, AFailingOrRunawayScriptLeavesTheRowsAsTheyWere) { AFailingOrRunawayScriptLeavesTheRowsAsTheyWere(); }
TEST_F(ScriptHostTestOnPostgres, AFailingOrRunawayScriptLeavesTheRowsAsTheyWere) { AFailingOrRunawayScriptLeavesTheRowsAsTheyWere(); }

void ScriptHostTest::TheOldServiceTypeVariableGetsTheUpgradeNotice() {
  TDialogAnswerer answerer;
  TClientDataSet report, categories;
  Report(report);
  FillTable(&categories, {{"F_Name", ftString, 10}, {"F_ISSALE", ftInteger}}, {{"足疗", 1}});
  Function(1, 0, QStringLiteral("var VarServiceType: String; begin end."));
  // Queued before the run, because the notice opens inside RunLadderDeduct and needs its answer
  // there.
  answerer.Answer(ID::OK);
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  // One notice for the whole run, although the report has three technicians. The assertion also
  // guards the index below.
  ASSERT_EQ(answerer.Calls().size(), 1);
  EXPECT_EQ(answerer.Calls()[0].text, LadderServiceTypeText);
  EXPECT_EQ(Cell(report, "7", "阶梯总提成"), QStringLiteral("0"));
}
TEST_F(ScriptHostTest, TheOldServiceTypeVariableGetsTheUpgradeNotice) { TheOldServiceTypeVariableGetsTheUpgradeNotice(); }
TEST_F(ScriptHostTestOnPostgres, TheOldServiceTypeVariableGetsTheUpgradeNotice) { TheOldServiceTypeVariableGetsTheUpgradeNotice(); }

// Takes the two halves of a ladder run one by one, with no script between them: report row to
// parameters, then parameters to report row. Both work on the row the report stands on, so the
// First and Next calls decide whose values are used.
void ScriptHostTest::FillAndApplyFollowTheParameterList() {
  TClientDataSet report, params;
  Report(report);
  params.SetData(TCalMoneyRuleClient().GetParameterListData());
  report.First();
  FillCalMoneyParams(&report, &params, QStringLiteral("足疗"), 0, Currency(500));
  // Numbers are kept in F_VALUEDEC and texts in F_VALUECHAR, in line with the F_VARTYPE of the
  // parameter.
  auto value = [&](const char* name, const char* field) {
    return params.Lookup(QStringLiteral("F_FIELDDISPLAYNAME"), Variant(QString::fromUtf8(name)), QString::fromUtf8(field)).toString();
  };
  EXPECT_EQ(value("业绩", "F_VALUEDEC"), QStringLiteral("8000"));
  EXPECT_EQ(value("点钟业绩", "F_VALUEDEC"), QStringLiteral("1000"));
  EXPECT_EQ(value("性别", "F_VALUECHAR"), QStringLiteral("女"));
  EXPECT_EQ(value("工龄", "F_VALUEDEC"), QStringLiteral("3"));
  EXPECT_EQ(value("小类名称", "F_VALUECHAR"), QStringLiteral("足疗"));
  EXPECT_EQ(value("最大提成", "F_VALUEDEC"), QStringLiteral("500"));
  // Another service type default keeps the sub-category's value.
  ASSERT_TRUE(params.Locate(QStringLiteral("F_FIELDDISPLAYNAME"), Variant(QStringLiteral("小类名称"))));
  params.Edit();
  // A value the fill would not produce itself: had it written the goods type again, the lookup
  // below would find 足疗.
  params.FieldByName(QStringLiteral("F_VALUECHAR"))->SetAsString(QStringLiteral("按摩"));
  params.Post();
  report.Next();
  FillCalMoneyParams(&report, &params, QStringLiteral("足疗"), 1, Currency(500));
  EXPECT_EQ(value("小类名称", "F_VALUECHAR"), QStringLiteral("按摩"));
  // The other parameters are still refreshed, now from technician 8.
  EXPECT_EQ(value("业绩", "F_VALUEDEC"), QStringLiteral("15000"));

  // A missing field stops the fill with the data set's error.
  EXPECT_ANY_THROW(FillCalMoneyParams(&report, &params, QStringLiteral("水吧"), 0, Currency(0)));

  ASSERT_TRUE(params.Locate(QStringLiteral("F_FIELDDISPLAYNAME"), Variant(QStringLiteral("阶梯总提成"))));
  params.Edit();
  params.FieldByName(QStringLiteral("F_VALUEDEC"))->SetAsCurrency(Currency(77));
  params.Post();
  // The report still stands on technician 8. The one result goes to two columns, the one named
  // like the parameter and the linked 足疗|阶梯提成.
  ApplyCalMoneyResults(&params, &report, QStringLiteral("足疗"));
  EXPECT_EQ(Cell(report, "8", "阶梯总提成"), QStringLiteral("77"));
  EXPECT_EQ(Cell(report, "8", "足疗|阶梯提成"), QStringLiteral("77"));
  // The edit of the report row must be posted, not left open.
  EXPECT_EQ(report.State(), dsBrowse);
}
TEST_F(ScriptHostTest, FillAndApplyFollowTheParameterList) { FillAndApplyFollowTheParameterList(); }
TEST_F(ScriptHostTestOnPostgres, FillAndApplyFollowTheParameterList) { FillAndApplyFollowTheParameterList(); }

// Pins the exact error texts. Positions are (line:column), both counted from 1; a compile error
// ends with a line break, a runtime error does not. The scripts are passed in directly instead of
// being stored through Function.
TEST_F(ScriptHostTest, CompileAndRunReportTheEnginesTexts) {
  QString error;
  CompileCalMoneyScript(QStringLiteral("  \r\n\t "), error);
  EXPECT_EQ(error, ScriptEmptyText);
  CompileCalMoneyScript(QStringLiteral("begin\n  x := 1;\nend."), error);
  EXPECT_EQ(error, QStringLiteral("[Error] (2:3): Unknown identifier 'x'\r\n"));
  // The variable still holds the previous error, so this also shows that a successful compile
  // clears it.
  CompileCalMoneyScript(QString::fromUtf8(LadderScript), error);
  EXPECT_EQ(error, QString());

  TCalCycMoneyRule rule;
  // FResult already holds 'a' when the division fails, so the check on exported below shows that a
  // failed run hands out no partial result. Column 55 is the div operator.
  rule.SetScriptText(QStringLiteral("begin FResult := 'a'; FResult := FResult + IntToStr(1 div 0); end."));
  rule.Compile(error);
  ASSERT_TRUE(error.isEmpty());
  QString exported = QStringLiteral("before");
  rule.Run(exported, error);
  EXPECT_EQ(error, QStringLiteral("[Runtime Error] (1:55): Division by zero"));
  EXPECT_EQ(exported, QStringLiteral("before"));

  TClientDataSet params;
  RunCalMoneyScript(QString(), &params, nullptr, error);
  EXPECT_EQ(error, ScriptEmptyText);
  // The missing data set is reported when the script touches it, as a runtime error at the place
  // of use.
  RunCalMoneyScript(QStringLiteral("begin cdsConsume.First; end."), &params, nullptr, error);
  EXPECT_EQ(error, QStringLiteral("[Runtime Error] (1:7): Data set 'cdsConsume' is not assigned"));
}

// Follows the message script from blank text through a type error to a real message. The first
// data set is known to the script as cdsMainData, the second as cdsConsume, and FResult becomes
// the message.
void ScriptHostTest::TheSmsScriptReturnsItsText() {
  TClientDataSet main, consume;
  FillTable(&main, {{"工号", ftString, 10}, {"姓名", ftString, 10}}, {{"7", "小丽"}});
  FillTable(&consume, {{"项目", ftString, 10}, {"业绩", ftCurrency}}, {{"足疗", Currency(198)}, {"推拿", Currency(2)}});
  QString error, message = QStringLiteral("old");
  Function(1, 0, QString(), QStringLiteral("  "));
  FRegistry.Find<TMsgFunctionScript>()->Run(&main, &consume, error, message);
  EXPECT_EQ(error, ScriptEmptyText);
  // A blank script clears the old message, unlike the failed TCalCycMoneyRule run, which leaves
  // its output as it was.
  EXPECT_EQ(message, QString());

  Function(1, 0, QString(), QStringLiteral("begin FResult := 1; end."));
  RunMsgFunctionScript(&main, &consume, error, message);
  // Column 18 is the assigned value, not the variable.
  EXPECT_EQ(error, QStringLiteral("[Error] (1:18): Incompatible types: 'String' and 'Integer'\r\n"));

  Function(1, 0, QString(),
           QStringLiteral("var sum: Currency; begin sum := 0; cdsConsume.First;\n"
                          "while not cdsConsume.Eof do begin sum := sum + cdsConsume.FieldByName('业绩').AsCurrency; cdsConsume.Next; end;\n"
                          "FResult := cdsMainData.FieldByName('姓名').AsString + '今日业绩' + CurrToStr(sum) + '元'; end."));
  RunMsgFunctionScript(&main, &consume, error, message);
  EXPECT_EQ(error, QString());
  // 198 + 2, summed over both rows of consume.
  EXPECT_EQ(message, QStringLiteral("小丽今日业绩200元"));
}
TEST_F(ScriptHostTest, TheSmsScriptReturnsItsText) { TheSmsScriptReturnsItsText(); }
TEST_F(ScriptHostTestOnPostgres, TheSmsScriptReturnsItsText) { TheSmsScriptReturnsItsText(); }

// The demo shop's scripts compile, and its SMS script answers.
class ScriptDemoTest : public TRoutineServerTest {
 protected:
  static void SetUpTestSuite() { StartServer(nullptr); }
  // Walked on SQLite and on PostgreSQL.
  void TheDemoShopsScriptsCompileAndRun();
};

class ScriptDemoOnPostgres : public ScriptDemoTest {
 protected:
  static void SetUpTestSuite() { StartServer(nullptr, nullptr, TSqlDialect::Kind::PostgreSQL); }
};

// Creates the demo shop in the running server's database from a settings file, then fetches its
// scripts back through the server and runs them.
void ScriptDemoTest::TheDemoShopsScriptsCompileAndRun() {
  const QString settings = FFixture->Folder() + QStringLiteral("/demo.ini");
  {
    // The block ends the life of ini before InitDemoShopFromSettings is given the same path.
    TIniFile ini(settings);
    ini.WriteString(QStringLiteral("DataSnap"), QStringLiteral("Password"), QStringLiteral("x"));
    // The server's own database, as its settings file names it.
    const TDatabaseSettings& db = FFixture->Server().Settings().database;
    // Either branch has to name the database the server is working on. With another one the shop
    // would be created there, and GetFunctionDataForRun would not find its row.
    if (db.kind == TSqlDialect::Kind::PostgreSQL) {
      ini.WriteString(QStringLiteral("Database"), QStringLiteral("Driver"), QStringLiteral("postgresql"));
      ini.WriteString(QStringLiteral("Database"), QStringLiteral("Host"), db.host);
      ini.WriteInteger(QStringLiteral("Database"), QStringLiteral("Port"), db.port);
      ini.WriteString(QStringLiteral("Database"), QStringLiteral("Name"), db.name);
      ini.WriteString(QStringLiteral("Database"), QStringLiteral("UserName"), db.user);
      ini.WriteString(QStringLiteral("Database"), QStringLiteral("Password"), db.password);
    } else {
      ini.WriteString(QStringLiteral("Database"), QStringLiteral("File"), db.file);
    }
    ini.WriteString(QStringLiteral("Demo"), QStringLiteral("AdminPassword"), QStringLiteral("admin-pw"));
    ini.WriteString(QStringLiteral("Demo"), QStringLiteral("CashierPassword"), QStringLiteral("cashier-pw"));
  }
  // Everything below reads rows this call creates, so the test stops here if the shop was not
  // made.
  ASSERT_TRUE(InitDemoShopFromSettings(settings).created);
  TClientDataSet function;
  function.SetData(TCalMoneyRuleClient().GetFunctionDataForRun(QStringLiteral("001")));
  ASSERT_EQ(function.RecordCount(), 1);
  EXPECT_EQ(function.FieldByName(QStringLiteral("F_ISLADDERDEDUCT"))->AsInteger(), 1);
  QString error;
  CompileCalMoneyScript(function.FieldByName(QStringLiteral("F_FUNCTION"))->AsString(), error);
  EXPECT_EQ(error, QString());

  // This fixture does not save the global itself. It is switched to the demo shop for the run
  // only, and put back before the expectations.
  const QString shop = CurrentShopID;
  CurrentShopID = QStringLiteral("001");
  TClientDataSet main, consume;
  FillTable(&main, {{"F_ID", ftString, 10}}, {{"1"}, {"2"}});
  FillTable(&consume, {{"F_MONEY", ftCurrency}}, {{Currency(100)}, {Currency(58)}});
  QString message;
  RunMsgFunctionScript(&main, &consume, error, message);
  CurrentShopID = shop;
  EXPECT_EQ(error, QString());
  // Two rows in main give the count, and 100 + 58 the amount.
  EXPECT_EQ(message, QStringLiteral("今日交班记录2条,消费158元"));
}
TEST_F(ScriptDemoTest, TheDemoShopsScriptsCompileAndRun) { TheDemoShopsScriptsCompileAndRun(); }
TEST_F(ScriptDemoOnPostgres, TheDemoShopsScriptsCompileAndRun) { TheDemoShopsScriptsCompileAndRun(); }

}  // namespace
