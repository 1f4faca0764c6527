// The common routines against the in-process server and the companion test
// peer: hand-tag activation, the two server logs, the login log, server
// lookups, seniority, switch commands, and the local rules (cut-off dates,
// day-lock periods, id lists, the shop selector, the comparison rule and
// the helper programs).
#include "foundation/shared/common_routines.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QSqlQuery>
#include <memory>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/constrast_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/login_log_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_tcp_client.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/companion_link.h"
#include "tests/support/companion_peer.h"
#include "foundation/module_registry.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"

namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }


// A wage script that records what the ladder run hands it and writes a
// result into the report row.
struct TRecordingScript : TCalMoneyScript {
  // Holds one line for each fill and each run, in call order. Applying results adds no line; its
  // effect is read from the report instead.
  QStringList Calls;
  QString FailFor;  // the technician whose run fails
  void FillCalMoneyParams(TClientDataSet* aRow, TClientDataSet* aParams, const QString& aCategory,
                          int aDefaultServerType, Currency aMaxDeduct) override {
    // The line gives technician, category, default server type, ladder maximum and number of
    // parameter rows. With the tables of the ladder test, technician 7 gives "fill 7 足疗 2 300 2".
    Calls << QStringLiteral("fill %1 %2 %3 %4 %5")
                 .arg(aRow->FieldByName(QStringLiteral("工号"))->AsString(), aCategory)
                 .arg(aDefaultServerType)
                 .arg(aMaxDeduct.toString())
                 .arg(aParams->RecordCount());
  }
  // A run reports failure through aMessage: an empty text means success. After a non-empty one the
  // ladder test expects the row to keep its old total.
  void RunCalMoneyScript(const QString& aScript, TClientDataSet*, TClientDataSet* aRow, QString& aMessage) override {
    Calls << QStringLiteral("run ") + aScript;
    // The walk has to disable the report's controls before it runs a script. If it did not, this
    // message would make the run count as failed and the totals would never become 42.
    aMessage = aRow->ControlsDisabled() ? QString() : QStringLiteral("controls on");
    if (aRow->FieldByName(QStringLiteral("工号"))->AsString() == FailFor) aMessage = QStringLiteral("failed");
    // A script that walks the report leaves the cursor elsewhere.
    aRow->Last();
  }
  // Writes into whatever row the cursor stands on. RunCalMoneyScript has just moved the cursor to
  // the last row, so the caller must go back to the technician's row first, or the 42 for
  // technician 7 would land on technician 8.
  void ApplyCalMoneyResults(TClientDataSet*, TClientDataSet* aRow, const QString&) override {
    aRow->Edit();
    aRow->FieldByName(QStringLiteral("阶梯总提成"))->SetAsCurrency(Currency(42));
    aRow->Post();
  }
};

// Gives each test the same starting point: shop 01, user admin and a clock that stands still. The
// tests change global settings and shared datasets freely, so a new setting changed here should
// also be handed to FKept.
class CommonRoutinesTest : public TRoutineServerTest {
 protected:
  // gtest calls this once before the first test of the suite, so the tests share one server. They
  // therefore delete the rows of the tables they depend on before they insert their own.
  static void SetUpTestSuite() { StartServer(nullptr); }
  // The expectations are built on these values. The shop number leads the generated ids, as in
  // "01-", and the user name is stored with the card log.
  void SetUp() override {
    TRoutineServerTest::SetUp();
    CurrentShopID = QStringLiteral("01");
    LoginUserName = QStringLiteral("admin");
    // The fixed time shows up in error lines as "2024-03-20 09:00:00", in the comparison log as
    // "09:00", and in the name of that log file. It is also the reference day for seniority.
    SetRoutineClock([] { return At(2024, 3, 20, 9, 0); });
  }
  void TearDown() override {
    SetRoutineClock({});
    // The ladder test registers the address of a local object, which no longer exists once the
    // test body has ended. Emptying the slot keeps later tests from calling through that pointer.
    ModuleRegistry().Empty<TCalMoneyScript>();
    FCompanion.Reset();
    TRoutineServerTest::TearDown();
    // Comes after the base class has torn down, so the program path ends on the fixture's folder
    // whatever the steps before did with it.
    SetWexoAppPath(FFixture->Folder());
  }

  static QString Folder() { return FFixture->Folder(); }

  // The companion link pointed at the peer, as the senders' link.
  void Link(TCompanionPeer& peer) { FCompanion.Link(peer); }
  // The room-device reminders the peer received, as "type|room|value".
  static QStringList Reminders(const TCompanionPeer& peer) { return TCompanionLink::Reminders(peer); }

 private:
  // gtest builds a new fixture object for each test before SetUp and destroys it after TearDown.
  // This member therefore takes the globals before SetUp assigns shop and user, and it outlives
  // the last change a test makes.
  TKeptValues FKept{SystemParameter, ShopParameter, SpeakOption, CurrentShopID, LoginUserName, UserShopID, UserPopedom};
  TCompanionLink FCompanion;
};

}  // namespace

TEST_F(CommonRoutinesTest, HandTagActivationReadsAndWritesTheServer) {
  // Tag 01-1 has a show id of its own, 8. Tags 01-2 and 01-3 share the show id 9, which sets up
  // the ambiguous lookup at the end of the test.
  Sql(QStringLiteral("DELETE FROM T_HANDBRAND;"
                     "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_ACTIVATED) VALUES ('01-1', '8', '01', 0);"
                     "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_ACTIVATED) VALUES ('01-2', '9', '01', 0);"
                     "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_ACTIVATED) VALUES ('01-3', '9', '01', 1)"));
  // A recognisable start value proves that the disabled routine leaves the message alone instead
  // of clearing it.
  QString msg = QStringLiteral("untouched");
  // Off: everything passes and nothing changes.
  ShopParameter.EnableHandBrandActivate = false;
  EXPECT_TRUE(CheckHandBrandActivated(QStringLiteral("01-1")));
  EXPECT_TRUE(SetHandBrandActivated(QStringLiteral("01-1"), true, msg));
  EXPECT_EQ(msg, QStringLiteral("untouched"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ACTIVATED FROM T_HANDBRAND WHERE F_ID = '01-1'")), QStringLiteral("0"));

  // From here the stored F_ACTIVATED decides. Tag 01-1 still holds 0, because the call made while
  // the option was off reported success without writing.
  ShopParameter.EnableHandBrandActivate = true;
  EXPECT_FALSE(CheckHandBrandActivated(QStringLiteral("01-1")));
  EXPECT_TRUE(SetHandBrandActivated(QStringLiteral("01-1"), true, msg));
  EXPECT_EQ(msg, QStringLiteral("手牌开牌成功"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ACTIVATED FROM T_HANDBRAND WHERE F_ID = '01-1'")), QStringLiteral("1"));
  EXPECT_TRUE(CheckHandBrandActivated(QStringLiteral("01-1")));
  EXPECT_TRUE(CheckHandBrandActivated(QStringLiteral("8")));  // by show id within the shop
  // The tag is already active, so nothing would change. That counts as a failure with its own
  // message, and callers can tell a repeated activation from a first one.
  EXPECT_FALSE(SetHandBrandActivated(QStringLiteral("01-1"), true, msg));
  EXPECT_EQ(msg, QStringLiteral("未修改手牌状态"));
  EXPECT_TRUE(SetHandBrandActivated(QStringLiteral("01-1"), false, msg));
  EXPECT_EQ(msg, QStringLiteral("手牌回收成功"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_ACTIVATED FROM T_HANDBRAND WHERE F_ID = '01-1'")), QStringLiteral("0"));
  // An unknown tag is an ordinary failure: the setter returns false with a message and the check
  // returns false, neither of them throwing.
  EXPECT_FALSE(SetHandBrandActivated(QStringLiteral("nope"), true, msg));
  EXPECT_EQ(msg, QStringLiteral("未找到手牌"));
  EXPECT_FALSE(CheckHandBrandActivated(QStringLiteral("nope")));
  // An ambiguous show id must raise the data error rather than pick one of the two tags, whose
  // states differ. FAIL leaves the test function by returning, so the catch below cannot swallow
  // it.
  try {
    CheckHandBrandActivated(QStringLiteral("9"));  // two tags show 9
    FAIL() << "no error";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), HandBrandDataErrorText);
  }
}

TEST_F(CommonRoutinesTest, ExpenseCardLogAndItsErrorList) {
  Sql(QStringLiteral("DELETE FROM T_EXPENSECARDLOG"));
  LoginUserName = QStringLiteral("收银员");
  QStringList errors;
  // The arguments are card number, unique code, content and error list. The query below reads them
  // back in another order, which would expose swapped columns.
  ASSERT_TRUE(SaveExpenseCardLog(QStringLiteral("C100"), QStringLiteral("U1"), QStringLiteral("充值100"), errors));
  EXPECT_TRUE(errors.isEmpty());
  // The id is generated, so the test reads it back instead of assuming a number. The digits after
  // the dash are needed to work out the next id.
  const QString first = One(QStringLiteral("SELECT F_ID FROM T_EXPENSECARDLOG"));
  EXPECT_TRUE(first.startsWith(u"01-")) << first.toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT F_UserID || '/' || F_UniqueCode || '/' || F_ExpenseCardID || '/' || F_Content "
                               "|| '/' || F_SHOPID FROM T_EXPENSECARDLOG")),
            QStringLiteral("收银员/U1/C100/充值100/01"));
  // The next number is taken already: the save fails and the list is written.
  const int n = first.section(u'-', 1).toInt();
  // Ids count up by one and are padded to six digits. If the first save got 01-000005, this row
  // occupies 01-000006, and the next save runs into the duplicate key.
  Sql(QStringLiteral("INSERT INTO T_EXPENSECARDLOG (F_ID) VALUES ('01-%1')").arg(n + 1, 6, 10, QLatin1Char('0')));
  // A line already in the list shows that a failure appends to it: the size becomes 2 and the new
  // text is at index 1.
  errors << QStringLiteral("earlier line");
  EXPECT_FALSE(SaveExpenseCardLog(QStringLiteral("C100"), QStringLiteral("U1"), QStringLiteral("消费"), errors));
  ASSERT_EQ(errors.size(), 2);
  EXPECT_TRUE(errors[1].startsWith(u"2024-03-20 09:00:00 有错误产生，请检查！")) << errors[1].toStdString();
  EXPECT_TRUE(errors[1].endsWith(u"=> [U1]消费"));
  // The file holds the whole list, not just the new line, in GBK with CRLF after each line, the
  // last one included.
  QFile f(Folder() + QStringLiteral("/LocalData/ExpenseCardLogError.Log"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(Gbk::decode(f.readAll()), errors.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST_F(CommonRoutinesTest, WeChatPushAndLoginLogsAreStored) {
  Sql(QStringLiteral("DELETE FROM T_WECHATPUSHMSG; DELETE FROM T_LOGINLOG"));
  QStringList errors;
  ASSERT_TRUE(SaveWeChatPushLog(QStringLiteral("{\"msg\":\"到店提醒\"}"), errors));
  EXPECT_TRUE(errors.isEmpty());
  // In SQL, joining text with NULL gives NULL for the whole expression. COALESCE turns an unset
  // RepeatCount into -1, so the expected text proves that the column was left empty.
  EXPECT_EQ(One(QStringLiteral("SELECT ShopId || '/' || Msg || '/' || State || '/' || COALESCE(RepeatCount, -1) "
                               "FROM T_WECHATPUSHMSG")),
            QStringLiteral("01/{\"msg\":\"到店提醒\"}/3/-1"));
  // A GUID in braces has 32 hex digits, 4 dashes and 2 braces, which makes 38 characters.
  EXPECT_EQ(One(QStringLiteral("SELECT LENGTH(GUID) FROM T_WECHATPUSHMSG")), QStringLiteral("38"));

  Variant delta;
  // This call only builds the change set; nothing reaches the table until the client's Save sends
  // it. The shop number is not passed in, yet the stored row has to carry 01.
  MakeUserLogDelta(QString(), QStringLiteral("admin"), QStringLiteral("修改用户角色"), QStringLiteral("店长"), delta);
  // Starts at -1 so that the 0 expected below must have been written by Save and cannot be a
  // leftover.
  int count = -1;
  QString message;
  {
    // The operators window sends this delta to the login log.
    TLoginLogRuleClient client;
    client.Save(delta, count, message);
  }
  EXPECT_EQ(count, 0) << message.toStdString();
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERNAME || '/' || F_OPERATION || '/' || F_SHOPID || '/' || F_REMARK "
                               "FROM T_LOGINLOG")),
            QStringLiteral("admin/修改用户角色/01/店长"));
}

TEST_F(CommonRoutinesTest, ServerLookups) {
  Sql(QStringLiteral(
      "DELETE FROM T_ExpenseCard; DELETE FROM T_MASTERSLAVERELATION;"
      "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_INTERNALCARDID, F_UniqueCode) VALUES ('1', 'C100', 'IN-7', 'U-55');"
      "INSERT INTO T_MASTERSLAVERELATION (F_ID, F_MasterCARDID, F_SlaveCARDID) VALUES ('1', 'M1', 'S1');"
      "DELETE FROM T_CLIENT;"
      "INSERT INTO T_CLIENT (F_ID, F_NAME, F_MOVETEL, F_CANCOSTMONEY) VALUES ('V1', '王五', '139', 88.5)"));
  // The lookups by card, internal and slave number share one convention: a key without a match, or
  // an empty key, gives an empty text and no error.
  EXPECT_EQ(GetExpenseCardUniqueCode(QStringLiteral("C100")), QStringLiteral("U-55"));
  EXPECT_EQ(GetExpenseCardUniqueCode(QStringLiteral("C999")), QString());
  EXPECT_EQ(GetExpenseCardIDByInternalID(QStringLiteral("IN-7")), QStringLiteral("C100"));
  EXPECT_EQ(GetExpenseCardIDByInternalID(QStringLiteral("IN-8")), QString());
  EXPECT_EQ(GetExpenseCardIDByInternalID(QString()), QString());
  EXPECT_EQ(GetMasterIDBySlaveID(QStringLiteral("S1")), QStringLiteral("M1"));
  // The relation is read in one direction. M1 is known as a master, so asking for its own master
  // finds nothing.
  EXPECT_EQ(GetMasterIDBySlaveID(QStringLiteral("M1")), QString());

  QString name, mobile, money;
  EXPECT_TRUE(GetClientCanCostMoney(QStringLiteral("V1"), name, mobile, money));
  EXPECT_EQ(name + u'/' + mobile + u'/' + money, QStringLiteral("王五/139/88.5"));
  // The three outputs still hold the values of V1 at this point. A failed lookup has to clear
  // them, or a caller that ignores the result would show another client's money.
  EXPECT_FALSE(GetClientCanCostMoney(QStringLiteral("V2"), name, mobile, money));
  EXPECT_TRUE(name.isEmpty() && mobile.isEmpty() && money.isEmpty());
  EXPECT_FALSE(GetClientCanCostMoney(QString(), name, mobile, money));

  EXPECT_FALSE(GetNewJoinID().isEmpty());
  // Two calls with the same argument must give different ids, since each call uses up a number.
  // Both calls take the current shop as prefix.
  const QString a = GetNewStringIDByShop(170), b = GetNewStringIDByShop(170);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.startsWith(u"01-"));

}

// A place is the show id of the room or, without a room, of the hand tag. It counts when the bill
// belongs to the current shop and is not checked out and the line has not ended. An empty
// F_CHECKOUTID, as on B2, is as good as NULL.
TEST_F(CommonRoutinesTest, WhereATechnicianIsOnTheClock) {
  // A-1 serves a started line in room R1; A-2 waits on a line of hand tag
  // 01-1; A-3 served a finished line and a line of a checked-out bill.
  Sql(QStringLiteral(
      "DELETE FROM T_RECEIVE; DELETE FROM T_CONSUME; DELETE FROM T_CONSUMEWORKER;"
      "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_CHECKOUTID) VALUES"
      " ('B1', '01', 'R1', NULL, NULL), ('B2', '01', NULL, '01-1', ''), ('B3', '01', 'R1', NULL, 'K1'),"
      " ('B4', '02', 'R9', NULL, NULL);"
      "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STARTDATETIME, F_ENDDATETIME) VALUES"
      " ('C1', 'B1', 'G1', '2024-03-20 08:00:00', NULL), ('C2', 'B2', 'G1', NULL, NULL),"
      " ('C3', 'B1', 'G1', '2024-03-20 07:00:00', '2024-03-20 07:45:00'),"
      " ('C4', 'B3', 'G1', '2024-03-20 06:00:00', NULL), ('C5', 'B4', 'G1', '2024-03-20 08:00:00', NULL);"
      "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_HEADSHIPID, F_WORKERID) VALUES"
      " ('W1', 'C1', 'H1', 'A-1'), ('W2', 'C2', 'H1', 'A-2'), ('W3', 'C3', 'H1', 'A-3'), ('W4', 'C4', 'H1', 'A-3'),"
      " ('W5', 'C5', 'H1', 'A-4')"));
  // Callers pass the worker number, while T_CONSUMEWORKER stores the archives id, so the lookup
  // needs this mapping first: 7 becomes A-1, whose line C1 is on bill B1 in room R1, shown as 101.
  FillTable(CdsDSSM->cdsWorkerAllNatural(), {{"F_ID", ftString, 10}, {"F_ARCHIVESID", ftString, 10}},
       {{"7", "A-1"}, {"8", "A-2"}, {"9", "A-3"}, {"10", "A-4"}});
  FillTable(CdsDSSM->cdsRoom(), {{"F_ID", ftString, 10}, {"F_SHOWID", ftString, 10}, {"F_SHOPID", ftString, 10}},
       {{"R1", "101", "01"}, {"R9", "909", "02"}});
  FillTable(CdsDSSM->cdsHandBrand(), {{"F_ID", ftString, 10}, {"F_SHOWID", ftString, 10}, {"F_CardID", ftString, 10}},
       {{"01-1", "88", "C1"}});
  // The flag decides about lines that have not started. Worker 8 has just such a line, so true
  // gives 88 and false gives an empty text. Worker 99 is missing from the mapping and also gives
  // an empty text.
  struct Case {
    const char* worker;
    bool all;
    const char* place;
  } cases[] = {
      {"7", true, "101"}, {"7", false, "101"}, {"8", true, "88"}, {"8", false, ""},  // not started yet
      {"9", true, ""},    {"10", true, ""},    // another shop's bill
      {"99", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetWorkerOnClockPlace(QString::fromUtf8(c.worker), c.all), QString::fromUtf8(c.place))
        << c.worker << " " << c.all;
}

// Seniority is the number of whole months between the start date and a reference day, with a month
// taken as 30.4375 days and the fraction dropped. The mode chooses the reference day, and leave
// can move it back.
TEST_F(CommonRoutinesTest, SeniorityFromStartDatesAndLeave) {
  Sql(QStringLiteral(
      "DELETE FROM T_WORKER;"
      "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_SHOPID, F_STARTWORKINGDATE) VALUES ('A1', '7', '01', '2023-03-20 00:00:00');"
      "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_SHOPID, F_STARTWORKINGDATE) VALUES ('A2', '8', '02', '2024-01-01 00:00:00');"
      "INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_SHOPID) VALUES ('A3', '9', '01')"));
  TClientDataSet report, leave;
  // The four technicians cover the cases: 7 and 8 have start dates, 9 has a worker row without
  // one, and 10 has no worker row. Technician 8 belongs to shop 02 and is filled in all the same.
  FillTable(&report, {{"工号", ftString, 10}, {"上岗日期", ftDateTime}, {"工龄", ftInteger}}, {{"7"}, {"8"}, {"9"}, {"10"}});
  FillTable(&leave, {{"F_WORKERID", ftString, 10}, {"F_DAYCONT", ftFloat}}, {{"7", 40.2}});
  ShopParameter.SycCalMode = 0;  // cut-off: the reference day itself
  ShopParameter.SycIsUseLeaveDay = false;
  FillWorkerSeniority(&report, &leave);
  // Returns "start date/months" for one technician. It moves the cursor of the report, and it
  // relies on the id being there, because the result of Locate is not checked.
  auto row = [&](const char* id) {
    report.Locate(QStringLiteral("工号"), Variant(id));
    return report.FieldByName(QStringLiteral("上岗日期"))->AsString() + u'/' +
           report.FieldByName(QStringLiteral("工龄"))->AsString();
  };
  EXPECT_EQ(row("7"), QStringLiteral("2023-03-20/12"));  // 366 days / 30.4375
  // From 1 January to 20 March 2024 are 79 days; 79 / 30.4375 is 2.6, cut to 2.
  EXPECT_EQ(row("8"), QStringLiteral("2024-01-01/2"));
  // Without a start date the date stays empty and the months are 0, whether the worker row lacks
  // the date or does not exist.
  EXPECT_EQ(row("9"), QStringLiteral("/0"));
  EXPECT_EQ(row("10"), QStringLiteral("/0"));
  // Leave days move the reference back (40.2 days counts as 41).
  ShopParameter.SycIsUseLeaveDay = true;
  FillWorkerSeniority(&report, &leave);
  // 366 - 41 = 325 days, and 325 / 30.4375 is 10.7, cut to 10. The second call overwrites the
  // values of the first, so one report can be filled again and again.
  EXPECT_EQ(row("7"), QStringLiteral("2023-03-20/10"));
  // Mode 2: the end of the month before.
  ShopParameter.SycIsUseLeaveDay = false;
  // These mode numbers are not the types of GetMonthCutoffDate. There type 0 gives the end of the
  // previous month and type 2 the date itself, while here it is mode 2 and mode 0.
  ShopParameter.SycCalMode = 2;
  FillWorkerSeniority(&report, &leave);
  // The reference day is 29 February 2024, 20 days earlier: 346 / 30.4375 is 11.4, cut to 11.
  EXPECT_EQ(row("7"), QStringLiteral("2023-03-20/11"));
}

TEST_F(CommonRoutinesTest, LadderCommissionRunsTheShopsScript) {
  // Replaces the stored script of shop 01. The row of shop 02 comes first and has its ladder
  // switched on, so a run that ignored the shop would show up as "run other shop". The two
  // parameter rows account for the last number in the fill lines.
  auto script = [](int ladder, const char* text) {
    Sql(QStringLiteral("DELETE FROM T_CALMONEYFUNCTION; DELETE FROM T_CALMONEYPARAMETER;"
                       "INSERT INTO T_CALMONEYPARAMETER (F_AUTOID, F_FIELDDISPLAYNAME, F_LINKFIELDNAME, F_ISRESULT)"
                       " VALUES (1, '阶梯总提成', '阶梯总提成', 1), (2, '业绩', '业绩', 0);"
                       "INSERT INTO T_CALMONEYFUNCTION (F_AUTOID, F_SHOPID, F_ISLADDERDEDUCT, F_LADDERMAXDEDUCT,"
                       " F_DEFAULTSERVERTYPE, F_FUNCTION) VALUES (1, '02', 1, 0, 0, 'other shop'),"
                       " (2, '01', %1, 300, 2, '%2')")
            .arg(ladder)
            .arg(QString::fromUtf8(text)));
  };
  TDialogAnswerer answerer;
  TClientDataSet report, categories;
  FillTable(&report, {{"工号", ftString, 10}, {"阶梯总提成", ftCurrency}}, {{"7", Currency(5)}, {"8", Currency(6)}});
  // The first category is not for sale, so the expected 足疗 proves that the choice goes by F_ISSALE
  // and not by position.
  FillTable(&categories, {{"F_Name", ftString, 10}, {"F_ISSALE", ftInteger}}, {{"水吧", 0}, {"足疗", 1}, {"推拿", 1}});
  TRecordingScript wage;
  auto total = [&](const char* id) {
    return report.Lookup(QStringLiteral("工号"), Variant(id), QStringLiteral("阶梯总提成")).toString();
  };

  // Without the script host: the system says so and the report is untouched.
  ModuleRegistry().Empty<TCalMoneyScript>();
  // The script is valid and the ladder is on, so the missing host is what stops this run. The
  // reply to the notice is set before the call that raises it.
  script(1, "begin end.");
  answerer.Answer(ID::OK);
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  ASSERT_EQ(answerer.Calls().size(), 1);
  EXPECT_EQ(answerer.Calls()[0].text, NotAvailableText);
  EXPECT_EQ(total("7"), QStringLiteral("5"));
  // Choosing the category may filter the caller's dataset, so the filter has to be off again on
  // the early way out as well.
  EXPECT_FALSE(categories.Filtered());

  // With it: every row through the shop's script, the first sold category;
  // a row whose run fails keeps its values, and a script that moves the
  // cursor neither misplaces results nor stops the walk.
  ModuleRegistry().Refill<TCalMoneyScript>(&wage);
  wage.FailFor = QStringLiteral("8");
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  // Technician 8 is still filled and run although its result is thrown away. The list also shows
  // that each row is visited once, even though every run leaves the cursor on the last row.
  EXPECT_EQ(wage.Calls, (QStringList{"fill 7 足疗 2 300 2", "run begin end.", "fill 8 足疗 2 300 2", "run begin end."}));
  EXPECT_EQ(total("7"), QStringLiteral("42"));
  EXPECT_EQ(total("8"), QStringLiteral("6"));
  wage.FailFor.clear();
  wage.Calls.clear();
  // The same call without a failure writes technician 8 too, which proves that the 6 above came
  // from the failed run and not from a skipped row.
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  EXPECT_EQ(total("8"), QStringLiteral("42"));
  // The controls that were disabled for the walk must be enabled again afterwards, otherwise a
  // grid bound to the report would stop updating.
  EXPECT_FALSE(report.ControlsDisabled());
  EXPECT_FALSE(categories.Filtered());
  EXPECT_EQ(answerer.Calls().size(), 1);

  // Ladder off, an empty script or no row for the shop: nothing at all.
  wage.Calls.clear();
  script(0, "begin end.");
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  script(1, "");
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  // The shop is passed with its own quotes, as it would stand in a query. Shop 09 has no row, and
  // that ends the run silently, just as a disabled ladder or an empty script does.
  RunLadderDeduct(&report, &categories, QStringLiteral("'09'"));
  EXPECT_TRUE(wage.Calls.isEmpty());
  EXPECT_EQ(answerer.Calls().size(), 1);

  // The old service-type variable: the upgrade notice, no run.
  script(1, "x := VarServiceType;");
  answerer.Answer(ID::OK);
  RunLadderDeduct(&report, &categories, QStringLiteral("'01'"));
  ASSERT_EQ(answerer.Calls().size(), 2);
  EXPECT_EQ(answerer.Calls()[1].text, LadderServiceTypeText);
  EXPECT_TRUE(wage.Calls.isEmpty());
  EXPECT_FALSE(categories.Filtered());
}

// Each command arrives as "type|room|value". Type 10 carries a room's bit pattern, 11 one switch
// of a room, 12 one switch without a room, and 13 asks for states. In a value such as $21 the
// first digit is the switch and the second is 1 for on or 0 for off.
TEST_F(CommonRoutinesTest, SwitchCommandsReachTheCompanionService) {
  TCompanionPeer peer;
  Link(peer);
  // Room R1 has an open bill with G2; R2's bill with G1 is checked out.
  Sql(QStringLiteral("DELETE FROM T_SWITCHSTATE;"
                     "INSERT INTO T_SWITCHSTATE (F_ADDRESS, F_STATE, F_SHOPID) VALUES ('D1', '10100000', '01');"
                     "DELETE FROM T_RECEIVE; DELETE FROM T_CONSUME;"
                     "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID) VALUES"
                     " ('B1', '01', 'R1', NULL), ('B2', '01', 'R2', 'K1');"
                     "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID) VALUES"
                     " ('C1', 'B1', 'G2'), ('C2', 'B2', 'G1'), ('C3', 'B1', 'G3')"));
  // These three tables feed the commands: the bits sent for an operation, the index behind a
  // switch name, and the device address of a room, through which its stored state is found.
  FillTable(CdsDSSM->cdsSwitchSetUp(), {{"F_TYPE", ftString, 10}, {"F_SWITCHBITSTR", ftString, 8}}, {{"开单", "11000000"}});
  FillTable(CdsDSSM->cdsSwitch(), {{"F_NAME", ftString, 10}, {"F_SWITCHINDEX", ftInteger}}, {{"灯", 2}});
  FillTable(CdsDSSM->cdsSmartList(), {{"F_RoomId", ftString, 10}, {"F_ADDRESS", ftString, 10}}, {{"R1", "D1"}});
  ShopParameter.SpecialSwitchId = QStringLiteral("4");
  ShopParameter.SpecialSwitchGoodsIds = QStringLiteral("G1,G2");

  SendRoomSwitchByOperation(QStringLiteral("R1"), QStringLiteral("开单"));
  // A known operation without a set-up row still sends a command with an empty value. That differs
  // from an unknown operation or an empty room, which send nothing.
  SendRoomSwitchByOperation(QStringLiteral("R1"), QStringLiteral("清扫"));  // no set-up row: empty bits
  SendRoomSwitchByOperation(QStringLiteral("R1"), QStringLiteral("关闭所有"));
  SendRoomSwitchByOperation(QStringLiteral("R1"), QStringLiteral("结账"));  // not an operation
  SendRoomSwitchByOperation(QString(), QStringLiteral("开单"));
  SendRoomSwitchCommand(QStringLiteral("R1"), QStringLiteral("灯"), true);
  SendRoomSwitchCommand(QStringLiteral("R1"), QStringLiteral("灯"), false);
  SendRoomSwitchCommand(QStringLiteral("R1"), QStringLiteral("风扇"), true);  // unknown switch
  // This name is handled as the close-all operation: the same 11110000 goes out as before, and the
  // true for "on" has no effect.
  SendRoomSwitchCommand(QStringLiteral("R1"), QStringLiteral("关闭所有"), true);
  // The switch number is the digit at the end of the menu name: OpenAll3 gives $31 and CloseAll3
  // gives $30. Number 0 stands for no switch, so OpenAll0 sends nothing.
  SendAllSwitchMenuCommand(QStringLiteral("pmmiSwitchOpenAll3"));
  SendAllSwitchMenuCommand(QStringLiteral("pmmiSwitchCloseAll3"));
  SendAllSwitchMenuCommand(QStringLiteral("pmmiSwitchOpenAll0"));
  // The special switch may go off once no open bill of the room holds one of the listed goods.
  // Bill B1 is open with G2, so R1 sends nothing, while R2 gets $40.
  CheckSpecialSwitchOff(QStringLiteral("R1"));  // its open bill holds G2: stays on
  CheckSpecialSwitchOff(QStringLiteral("R2"));  // checked out: off
  SetSpecialSwitchAll(true);
  RequestAllSwitchState();
  // Eleven commands come from fifteen calls that could send one; the silent ones are 结账, the empty
  // room, 风扇, OpenAll0 and the check of R1.
  const QStringList expected = {"10|R1|11000000", "10|R1|",   "10|R1|11110000", "11|R1|$21", "11|R1|$20",
                                "10|R1|11110000", "12||$31", "12||$30",         "11|R2|$40", "12||$41",
                                "13||"};
  // The commands arrive through the event loop, so the test waits for the expected number first.
  // The short pump after that lets a surplus command come in, which the exact comparison would
  // then catch.
  ASSERT_TRUE(peer.WaitFor([&] { return Reminders(peer).size() >= expected.size(); }));
  TCompanionPeer::Pump(50);
  EXPECT_EQ(Reminders(peer), expected);
  // The goods ids are data, not query text.
  {
    TConsumeRuleClient client;
    // True means that no open bill of the room holds one of the goods, so G2 on bill B1 makes this
    // false.
    EXPECT_FALSE(client.CheckNotCheckOutForSpecialSwitch(QStringLiteral("R1"), QStringLiteral("'G9','G2'")));
    // The whole text has to be taken as an id that matches nothing. Read as a condition, the OR
    // would match the open bill and turn the answer into false.
    EXPECT_TRUE(client.CheckNotCheckOutForSpecialSwitch(QStringLiteral("R1"), QStringLiteral("'G9'') OR (''1''=''1'")));
    EXPECT_TRUE(client.CheckNotCheckOutForSpecialSwitch(QStringLiteral("R1"), QString()));
  }
  // States come from the server.
  EXPECT_EQ(GetRoomSwitchState(QStringLiteral("R1")), QStringLiteral("10100000"));
  EXPECT_EQ(GetRoomSwitchState(QStringLiteral("R9")), QString());
  // The special switch off: no command at all.
  peer.ClearRecord();
  ShopParameter.SpecialSwitchId = QStringLiteral("0");
  SetSpecialSwitchAll(true);
  CheckSpecialSwitchOff(QStringLiteral("R1"));
  SpeakOption.IsSendToSmart = false;  // reminders switched off
  SendAllSwitchMenuCommand(QStringLiteral("pmmiSwitchOpenAll3"));
  // There is no event to wait for when nothing should arrive, so the test lets a fixed time pass
  // before it looks.
  TCompanionPeer::Pump(100);
  EXPECT_TRUE(Reminders(peer).isEmpty());
}

TEST_F(CommonRoutinesTest, CutoffDatesAndDayLockPeriods) {
  // Type 3 splits the month at the given day: from that day on the cut-off is the day before it,
  // and earlier dates fall back to the end of the previous month. With day 16, 16 March gives 15
  // March and 10 March gives 29 February. Type 0 ignores the day, type 2 returns the date with its
  // time, and an unknown type gives an empty date.
  struct Case {
    int type, day;
    TDateTime date, expected;
  } cases[] = {
      {3, 16, At(2024, 3, 10, 15), At(2024, 2, 29)}, {3, 16, At(2023, 3, 10), At(2023, 2, 28)},
      {3, 16, At(2024, 3, 20), At(2024, 3, 15)},     {3, 16, At(2024, 3, 16), At(2024, 3, 15)},
      {0, 5, At(2024, 3, 10), At(2024, 2, 29)},      {0, 5, At(2024, 1, 10), At(2023, 12, 31)},
      {2, 0, At(2024, 3, 10, 8, 30), At(2024, 3, 10, 8, 30)}, {9, 0, At(2024, 3, 10), TDateTime()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetMonthCutoffDate(c.type, c.day, c.date).toString(), c.expected.toString()) << c.type << " " << c.day;
  // Type 1 is the last second of the date's own month, so it is compared with the time included.
  EXPECT_EQ(GetMonthCutoffDate(1, 0, At(2024, 2, 10)).toDateTimeString(), QStringLiteral("2024-02-29 23:59:59"));

  // A period excludes both of its ends, and one with a null end runs on without limit from its
  // start. That is why a date in 2025 is still inside the second period.
  FillTable(CdsDSSM->cdsDayLockFreeTimes(), {{"F_DAYSTARTDATETIME", ftDateTime}, {"F_DAYENDDATETIME", ftDateTime}},
       {{At(2024, 3, 1, 10), At(2024, 3, 2, 2)}, {At(2024, 3, 5, 10), Variant::Null()}});
  EXPECT_FALSE(IsInDayLockFreeTime(At(2024, 3, 1, 10)));  // the start itself is outside
  EXPECT_TRUE(IsInDayLockFreeTime(At(2024, 3, 1, 23)));
  EXPECT_FALSE(IsInDayLockFreeTime(At(2024, 3, 2, 2)));
  EXPECT_FALSE(IsInDayLockFreeTime(At(2024, 3, 3, 12)));
  EXPECT_TRUE(IsInDayLockFreeTime(At(2025, 1, 1)));  // an open end

  FillTable(CdsDSSM->cdsDayLockUsedTimes(), {{"F_DAYSTARTDATETIME", ftDateTime}, {"F_DAYENDDATETIME", ftDateTime}},
       {{At(2024, 2, 1, 10), At(2024, 2, 2, 2)}, {At(2024, 2, 2, 10), At(2024, 2, 3, 2)}});
  QComboBox combo;
  // The old item has to disappear: a count of 2 afterwards means that the list was replaced and
  // not extended.
  combo.addItem(QStringLiteral("old"));
  FillDayLockUsedTimes(&combo);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("2024-02-01 10:00:00 -> 2024-02-02 02:00:00"));
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(CommonRoutinesTest, SharedDatasetLookups) {
  FillTable(CdsDSSM->cdsWorkerAllNatural(),
       {{"F_ID", ftString, 10}, {"F_ARCHIVESID", ftString, 10}, {"F_OPENID", ftString, 20}, {"F_WEXOUSERID", ftString, 20},
        {"F_HEADSHIPID", ftString, 10}},
       {{"7", "A-1", "o1", "u1", "H1"}, {"8", "A-2", "o2", "u2", "H2"}});
  // This filter hides worker 7, yet the cases below ask for 7 and A-1. The lookups have to see
  // past a filter that some window left on the shared dataset.
  CdsDSSM->cdsWorkerAllNatural()->SetFilter(QStringLiteral("F_ID = '8'"));
  CdsDSSM->cdsWorkerAllNatural()->SetFiltered(true);
  FillTable(CdsDSSM->cdsVGoodsList(), {{"F_ID", ftString, 10}, {"F_ShowID", ftString, 10}, {"F_NAME", ftString, 10}},
       {{"G1", "001", "足疗"}});
  // Both rooms show 101, and the one of the other shop comes first. Looking up by show id must
  // return 01-R1, the room of the current shop, while a lookup by id still finds 02-R1.
  FillTable(CdsDSSM->cdsRoom(), {{"F_ID", ftString, 10}, {"F_SHOWID", ftString, 10}, {"F_SHOPID", ftString, 10}},
       {{"02-R1", "101", "02"}, {"01-R1", "101", "01"}});
  FillTable(CdsDSSM->cdsHandBrand(), {{"F_ID", ftString, 10}, {"F_SHOWID", ftString, 10}, {"F_CardID", ftString, 10}},
       {{"01-1", "88", "C1"}});
  FillTable(BaseDSSM->cdsT_CHECKOUTTYPE, {{"F_ID", ftString, 10}, {"F_NAME", ftString, 10}, {"F_IsNeedAuthorize", ftInteger}},
       {{"1", "挂账", 1}, {"2", "现金", 0}});
  // The lookups share one signature, which lets a table of function pointers drive them. A missing
  // key gives an empty text. For hand tags, the card number C1 works in place of both the id and
  // the show id.
  struct Case {
    QString (*fn)(const QString&);
    const char *key, *expected;
  } cases[] = {
      {GetWorkerArchivesID, "7", "A-1"},        {GetWorkerArchivesID, "99", ""},
      {GetWorkerIDByArchivesID, "A-2", "8"},    {GetWorkerIDByArchives, "A-1", "7"},
      {GetWorkerOpenID, "A-1", "o1"},           {GetWorkerWexoUserID, "A-2", "u2"},
      {GetWorkerHeadshipID, "A-1", "H1"},       {GetGoodsShowID, "G1", "001"},
      {GetGoodsName, "G1", "足疗"},             {GetGoodsName, "G2", ""},
      {GetRoomShowID, "02-R1", "101"},          {GetRoomIDByShowID, "101", "01-R1"},
      {GetHandBrandShowID, "01-1", "88"},       {GetHandBrandShowID, "C1", "88"},
      {GetHandBrandIDByShowID, "88", "01-1"},   {GetHandBrandIDByShowID, "C1", "01-1"},
      {GetHandBrandIDByShowID, "77", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected)) << c.key;
  EXPECT_TRUE(CdsDSSM->cdsRoom()->Filtered());  // left on the current shop
  EXPECT_TRUE(IsCheckoutTypeNeedAuthorize(QStringLiteral("挂账")));
  EXPECT_FALSE(IsCheckoutTypeNeedAuthorize(QStringLiteral("现金")));
  // A payment type that is not in the table needs no authorisation.
  EXPECT_FALSE(IsCheckoutTypeNeedAuthorize(QStringLiteral("微信")));
}

TEST_F(CommonRoutinesTest, IdListsBecomeNames) {
  TClientDataSet names, rows;
  FillTable(&names, {{"F_ID", ftInteger}, {"F_NAME", ftString, 10}}, {{1, "A"}, {2, "B"}, {3, "C"}});
  // The rows mix separators: the full-width point, plain and ideographic spaces, and the ordinary
  // point. Empty or unknown pieces are dropped and the order stays, so "2..x.1" becomes "B,A". A
  // text in which no id is known, such as "7.8", is kept as it is.
  FillTable(&rows, {{"F_IDS", ftString, 50}},
       {{QStringLiteral("1．2 3")}, {QStringLiteral(" 2　3 ")}, {"null"}, {""}, {"7.8"}, {"2..x.1"}});
  const char* expected[] = {"A,B,C", "B,C", "null", "", "7.8", "B,A"};
  int i = 0;
  // The routine writes into the field of the current row, so the walk moves the cursor and hands
  // over the same field each time. The return value is true even when nothing was replaced.
  for (rows.First(); !rows.Eof(); rows.Next(), ++i) {
    EXPECT_TRUE(ConvertIDListToNames(&names, rows.FieldByName(QStringLiteral("F_IDS"))));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("F_IDS"))->AsString(), QString::fromUtf8(expected[i]));
  }
}

TEST_F(CommonRoutinesTest, ShopSelectorChecksTheRightShop) {
  FillTable(CdsDSSM->cdsShop(), {{"F_ID", ftString, 10}, {"F_NAME", ftString, 20}}, {{"01", "总店"}, {"02", "分店"}});
  // The filter hides shop 01. The selector still has to list both shops, so it may not rely on the
  // state in which the shared dataset was left.
  CdsDSSM->cdsShop()->SetFilter(QStringLiteral("F_ID = '02'"));
  CdsDSSM->cdsShop()->SetFiltered(true);
  // The right to choose shops is read at the twenty-third character of the rights text, hence the
  // 22 zeros in front of it.
  const QString right23 = QString(22, u'0') + u'6';
  // Without the right the box is disabled and the user's own shop is checked, or the current shop
  // if the user has none. With the right the current shop comes first; 09 is not in the list, so
  // the user's shop takes its place, and without one nothing is checked.
  struct Case {
    const char *popedom, *current, *user, *checked;
    bool enabled;
  } cases[] = {
      {"", "01", "02", "02", false},       {"", "01", "", "01", false},   {"", "01", "01", "01", false},
      {"R", "01", "02", "01", true},       {"R", "09", "02", "02", true}, {"R", "09", "", "", true},
  };
  for (const Case& c : cases) {
    UserPopedom = QString::fromUtf8(c.popedom) == u"R" ? right23 : QString();
    CurrentShopID = QString::fromUtf8(c.current);
    UserShopID = QString::fromUtf8(c.user);
    TCheckComboBox box;
    FillShopCheckCombo(&box);
    ASSERT_EQ(box.ItemCount(), 2);
    EXPECT_EQ(box.Description(0), QStringLiteral("01 总店"));
    QStringList checked;
    for (int k = 0; k < box.ItemCount(); ++k)
      if (box.Checked(k)) checked << box.ShortDescription(k);
    EXPECT_EQ(checked.join(u','), QString::fromUtf8(c.checked)) << c.popedom << c.current << c.user;
    EXPECT_EQ(box.isEnabled(), c.enabled);
    // The key is sent straight to the box, so no focus is needed. It has to clear the checks in
    // each case, those with a disabled box included.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &del);
    EXPECT_EQ(CheckedItemCount(&box), 0);
  }
  // Without a current shop the list stays empty and the box is disabled, even for a user who has
  // the right.
  CurrentShopID.clear();
  UserPopedom = right23;
  TCheckComboBox box;
  FillShopCheckCombo(&box);
  EXPECT_FALSE(box.isEnabled());
  EXPECT_EQ(box.ItemCount(), 0);
}

TEST_F(CommonRoutinesTest, ComparisonRuleBringsTheLocalCopyInLine) {
  TClientDataSet source, local;
  // Key 2 is on both sides with different names, 1 and O'1 exist in the source alone, and 9 exists
  // locally alone. The quote in O'1 has to survive being used as a search value.
  FillTable(&source, {{"F_ID", ftString, 10}, {"F_NAME", ftString, 10}}, {{"1", "甲"}, {"2", "乙"}, {"O'1", "丙"}});
  FillTable(&local, {{"F_ID", ftString, 10}, {"F_NAME", ftString, 10}}, {{"2", "旧"}, {"9", "多余"}});
  TConstrastRule rule;
  QStringList shown;
  rule.FFuncViewLog = [&](const QString& line) { shown << line; };
  EXPECT_EQ(TConstrastRule::GetKeyName(&source), QStringLiteral("F_ID"));
  // Adds the rows for 1 and O'1 to the two local ones, which makes 4. Rows that exist already are
  // not touched: the name of key 2 is corrected by the next step.
  EXPECT_TRUE(rule.AddLocalExist(&source, &local, QStringLiteral("F_ID")));
  EXPECT_EQ(local.RecordCount(), 4);
  EXPECT_FALSE(local.Filtered());
  // Has to run while row 9 is still there, since the one log line expected below comes from that
  // row. After the deletion there would be nothing to report.
  EXPECT_TRUE(rule.AmendLocalUnlike(&source, &local, QStringLiteral("F_ID")));
  EXPECT_EQ(local.Lookup(QStringLiteral("F_ID"), Variant("2"), QStringLiteral("F_NAME")).toString(), QStringLiteral("乙"));
  ASSERT_EQ(shown.size(), 1);  // row 9 has no source row
  // The line is made of the time and the key of the row.
  EXPECT_EQ(shown[0], QStringLiteral("09:00:9"));
  EXPECT_TRUE(rule.DelLocalSpilth(&source, &local, QStringLiteral("F_ID")));
  EXPECT_EQ(local.RecordCount(), 3);
  EXPECT_TRUE(local.Lookup(QStringLiteral("F_ID"), Variant("9"), QStringLiteral("F_NAME")).isEmptyOrNull());
  // The file is named after the clock's date. Only its end is compared, so lines from an earlier
  // run do not disturb the test.
  QFile log(Folder() + QStringLiteral("/LocalData/BaseUpdate 2024-03-20.Log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().endsWith("09:00:9\r\n"));
}

TEST_F(CommonRoutinesTest, HelperProgramsStartOnceAndOnlyFromTheProgramFolder) {
  const QString folder = Folder();
  // The marker may be left over from an earlier run, and the test counts its lines, so it has to
  // go first.
  QDir(folder).remove(QStringLiteral("marker.txt"));
  // Writes a small shell script that appends one line to the marker beside it, so the number of
  // lines equals the number of starts.
  auto script = [&](const QString& name) {
    QFile f(folder + u'/' + name);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\necho run >> \"$(dirname \"$0\")/marker.txt\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  };
  script(QStringLiteral("helper_a"));
  // The running one: a copy of sleep.
  const QString busy = QStringLiteral("wexo_busy_%1").arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), folder + u'/' + busy));
  QFile(folder + u'/' + busy).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcess running;
  running.start(folder + u'/' + busy, {QStringLiteral("30")});
  ASSERT_TRUE(running.waitForStarted());
  // The start routine skips a helper that is already running. The busy one must therefore be
  // visible in the process list before the routine is called.
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return IsProcessRunning(busy); }));

  TIniFile ini(folder + QStringLiteral("/System.ini"));
  // Each helper has a switch and a file name. The first is started, the second is running already,
  // and the third is switched off but names helper_a again, so ignoring its switch could write a
  // second line to the marker.
  ini.WriteString(QStringLiteral("Option"), QStringLiteral("WexoTTSAutoRun"), QStringLiteral("1"));
  ini.WriteString(QStringLiteral("Option"), QStringLiteral("WexoTTSFileName"), QStringLiteral("helper_a"));
  ini.WriteString(QStringLiteral("Option"), QStringLiteral("WexoLZDLAttAutoRun"), QStringLiteral("1"));
  ini.WriteString(QStringLiteral("Option"), QStringLiteral("WexoLZDLAttFileName"), busy);
  ini.WriteString(QStringLiteral("Option"), QStringLiteral("WexoCallSmartAutoRun"), QStringLiteral("0"));
  ini.WriteString(QStringLiteral("Option"), QStringLiteral("WexoCallSmartFileName"), QStringLiteral("helper_a"));
  // The batch list is split at semicolons. It holds a path that leaves the folder, an absolute
  // path, an empty entry and a name without a file, and the call has to get past these entries
  // without failing.
  ini.WriteString(QStringLiteral("Option"), QStringLiteral("BatchAutoRunApplicationNames"),
                  QStringLiteral("../outside;/bin/true;;missing"));
  AutoRunHelperPrograms();
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return QFile(folder + QStringLiteral("/marker.txt")).size() > 0; }));
  // Gives a wrongly started second copy time to write its line before the marker is read.
  TCompanionPeer::Pump(200);
  QFile marker(folder + QStringLiteral("/marker.txt"));
  ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
  EXPECT_EQ(marker.readAll(), QByteArray("run\n"));  // started once
  EXPECT_EQ(FindProcessesByName(folder + u'/' + busy, false).size(), 1);  // not a second time
  // The copy of sleep would otherwise go on for up to 30 seconds, so it is ended and waited for.
  running.kill();
  running.waitForFinished();
  EXPECT_FALSE(GetComputerNameStr().isEmpty());
  EXPECT_LE(GetComputerNameStr().size(), 15);
}
