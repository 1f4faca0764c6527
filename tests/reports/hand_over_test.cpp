// The cashier's hand-over: its load over the in-process server, the SMS
// text rules, the cashier anomaly message and the closing steps; the load
// and the takings on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTest>
#include <map>
#include <tuple>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/program_end.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/gbk.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "proxies/members/business_report_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "foundation/shared/common_routines.h"
#include "reports/hand_over.h"
#include "reports/worker_sale_report_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/window_fit.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

// The bracketed marks are what HandOverTemplateText replaces; the text around them has to come
// back untouched, including the mix of "," and "，". Expected repeats the same sentence with
// numbered places, so a change to one has to be made in the other.
const QString Template = QStringLiteral(
    "交班提示: 收银员[收银员], 实收现金[实收现金], 账单数[账单数]，收入项目: 服务[服务], 产品[产品], 卡销售[卡销售], 合计[合计]");

// A takings packet: one row per (shop id, shop name, consume, card sale).
void Rows(TClientDataSet& ds, std::initializer_list<std::tuple<const char*, const char*, int, int>> rows) {
  // The definitions are set before CreateDataSet, which builds the columns from them.
  ds.FieldDefs().Clear();
  ds.FieldDefs().Add(QStringLiteral("F_ShopID"), ftWideString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_ShopName"), ftWideString, 50);
  ds.FieldDefs().Add(QStringLiteral("F_TAKINGAMOUNT"), ftInteger);
  // The order of these six names matters: AppendRecord below fills the columns by position, not by
  // name.
  for (const char* f : {"F_CONSUME", "F_CARDSALESUM", "F_NORMAL", "F_CARDSALENORMAL", "F_SERVESUM", "F_GOODSSUM"})
    ds.FieldDefs().Add(QString::fromLatin1(f), ftBCD, 2).Precision = 18;
  ds.CreateDataSet();
  // The consume amount goes into F_CONSUME, F_NORMAL and F_SERVESUM, the card sale into
  // F_CARDSALESUM and F_CARDSALENORMAL, goods stay 0 and the bill count is 3. A row (500, 200) is
  // thus 500 of service paid in cash plus 200 of cards sold for cash.
  for (const auto& [id, name, consume, sale] : rows)
    ds.AppendRecord({Variant(QString::fromUtf8(id)), Variant(QString::fromUtf8(name)), Variant(3), Variant(Currency(consume)),
                     Variant(Currency(sale)), Variant(Currency(consume)), Variant(Currency(sale)), Variant(Currency(consume)),
                     Variant(Currency(0))});
}

// The message that Template must give for one row built by Rows. The bill count 3 and the product
// sum 0 are written out here because Rows gives every row these values.
QString Expected(const char* user, const char* cash, const char* serve, const char* sale, const char* total) {
  // The five values go in through a single arg call, which fills all places in one pass; a value
  // that held a "%1" of its own would not be expanded again.
  return QStringLiteral("交班提示: 收银员%1, 实收现金%2, 账单数3，收入项目: 服务%3, 产品0, 卡销售%4, 合计%5")
      .arg(QString::fromUtf8(user), QString::fromUtf8(cash), QString::fromUtf8(serve), QString::fromUtf8(sale),
           QString::fromUtf8(total));
}

// Cash taken and total are both sums over two columns: 500 consumed plus 200 of card sale gives
// 700. Every message starts with ";", the first one too.
TEST(HandOverText, OneShopRowGivesTheTemplateWithItsSums) {
  TClientDataSet ds;
  Rows(ds, {{"001", "一店", 500, 200}});
  EXPECT_EQ(HandOverTemplateText(&ds, Template, false, QStringLiteral("张三"), Currency()),
            u';' + Expected("张三", "700", "500", "200", "700"));
}

// Four rows give two messages. The row with an empty shop id is dropped although it carries 900,
// and shop 003 is dropped because its sums are 0, although its bill count is 3 like the others'.
// The messages keep the order of the rows: 500 + 0 for shop 001, then 400 + 100 for shop 002.
TEST(HandOverText, SubtotalAndEmptyRowsAreLeftOutAndEachShopHasItsMessage) {
  TClientDataSet ds;
  Rows(ds, {{"001", "一店", 500, 0}, {"", "合计-全部店", 900, 0}, {"003", "三店", 0, 0}, {"002", "二店", 400, 100}});
  EXPECT_EQ(HandOverTemplateText(&ds, Template, false, QStringLiteral("张三"), Currency()),
            u';' + Expected("张三", "500", "500", "0", "500") + u';' + Expected("张三", "500", "400", "100", "500"));
}

// With the third argument true the name passed in is not used and [收银员] stays in the text as it
// is, while the shop number and the last argument, here 50, are still filled in.
TEST(HandOverText, AllCashiersKeepTheCashierMarkAndMarksIgnoreCase) {
  TClientDataSet ds;
  Rows(ds, {{"001", "一店", 500, 200}});
  EXPECT_EQ(HandOverTemplateText(&ds, QStringLiteral("[收银员] [店号] [备用金]"), true, QStringLiteral("张三"), Currency(50)),
            QStringLiteral(";[收银员] 001 50"));
  // An empty template empties the text.
  EXPECT_EQ(HandOverTemplateText(&ds, QString(), false, QStringLiteral("张三"), Currency()), QString());
}

// Only one of the three counts is set, so the other two must show as 0 in the text rather than be
// left out.
TEST(HandOverText, TheAnomalyMessageCarriesItsCounts) {
  TUnusualCashierMsgNew m;
  m.UserOpenId = QStringLiteral("o1");
  m.ReCheckoutCount = 2;
  m.Title = QStringLiteral("收银异常相关数据如下:");
  const QString text = UnusualCashierMsgText(m);
  // These are comparisons of plain text, not of parsed JSON: they also fix the spelling of the
  // keys and that no blank follows the colon.
  EXPECT_TRUE(text.contains(QStringLiteral("\"messageTypeId\":\"005\""))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\"type\":\"UnusualCashierMsg\"")));
  EXPECT_TRUE(text.contains(QStringLiteral("\"toUser\":\"o1\"")));
  EXPECT_TRUE(text.contains(QStringLiteral("改单次数:[2] 删单次数:[0] 反充值次数:[0]")));
}

class HandOverWindow : public ReportServerTest {
 protected:
  void SetUp() override {
    ReportServerTest::SetUp();
    NightBusinessDay();
    EveryRightOn001();
    // The operator's name is the same word as the label for "cashier" in the message template,
    // which is why the expected texts below read "收银员收银员": first the label, then the name. The
    // rows the tests insert carry it as F_USERID.
    LoginUserName = QStringLiteral("收银员");
    // execute waits until the copy has ended, so the report files are in place before a test opens
    // a window.
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), TestReportDir(), FFixture->Folder()});
    // A file left by an earlier test would end the wait for a non-empty SMS at once and spoil the
    // check that none was written.
    QFile::remove(WexoAppFile(QStringLiteral("sms.txt")));
    QFile::remove(WexoAppFile(QStringLiteral("SMSSetup.ini")));
    TAppInfo info;
    info.SetIsHandOverSend(true);
    // This number must come back as the first line of sms.txt.
    info.SetHandOverBossMoveTel(QStringLiteral("13900000009"));
    FPosted.clear();
    // Both replacements capture this fixture object, so TearDown has to empty the registry entries
    // before the object goes away.
    ModuleRegistry().Refill<TReportTemplateMessage>().PushMessage = [this](const QString& m) { FPosted << m; };
    FEnded = 0;
    // Counts the requests to end the program instead of ending it, which would take the test run
    // down as well.
    ModuleRegistry().Refill<TProgramEnd>().End = [this] { ++FEnded; };
  }
  // The registry outlives a single test, so the entries go first; TMsgFunctionScript is among them
  // because one test fills it with its own script.
  void TearDown() override {
    ModuleRegistry().Empty<TMsgFunctionScript>();
    ModuleRegistry().Empty<TReportPettyCash>();
    ModuleRegistry().Empty<TReportTemplateMessage>();
    ModuleRegistry().Empty<TProgramEnd>();
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
  // Choosing the kind of report already sets off a load, so there are two waits: one for that
  // load, one for the load of the period set here. It returns void because the ASSERT macros leave
  // the function without a value.
  static void Load(TWorkerSaleReporTForm& w, TPrintModal aKind) {
    w.SetPrintModal(aKind);
    // A click on a disabled button does nothing, so the period could not be loaded while the first
    // load still runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
    // The period runs over several days and past midnight at its end; the rows the tests insert on
    // 2 May lie within it.
    w.dbdtehStart->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.dbdtehEnd->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-04 02:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.bbtnRefsh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
  }
  // A missing file gives the same empty string as an empty one, so the result can be polled until
  // the SMS is there and also be used to check that none was sent. The bytes are GBK and have to
  // be decoded before they are compared.
  static QString Sms() {
    QFile f(WexoAppFile(QStringLiteral("sms.txt")));
    return f.open(QIODevice::ReadOnly) ? Gbk::decode(f.readAll()) : QString();
  }
  // Walked on SQLite and on PostgreSQL.
  void TheHandOverLoadsTheOperatorsDayAndClosingOffersTheSmsAndAsksToExit();
  void TakingsOfOneShopAndOperatorHonourTheSkipNumberAndTheBankFilter();
  void TakingsOfAPriorCheckoutCountTheLinesItPaid();
  void RechargeCashAndBankCardComeFromItsPaymentRows();
  // The messages pushed by the window, in the order they came.
  QStringList FPosted;
  int FEnded = 0;
};

// Inherits set-up, helpers and walks and changes only the database; googletest calls this class's
// SetUpTestSuite in place of the inherited one.
class HandOverWindowOnPostgres : public HandOverWindow {
 protected:
  static void SetUpTestSuite() { SetUpTestSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

// Follows a whole hand-over: load, close, "Yes" to the SMS, "No" to the exit. The effects of
// closing are checked after the window has been destroyed.
void HandOverWindow::TheHandOverLoadsTheOperatorsDayAndClosingOffersTheSmsAndAsksToExit() {
  TShopWorkerQueueParameter p;
  // Two receivers parted by a comma must give two pushed messages, one addressed to each.
  p.WeChatPushUnusualCashierOpenIDs = QStringLiteral("o1,o2");
  ReplaceShopParameter(std::move(p));
  TDialogAnswerer answerer;
  {
    TWorkerSaleReporTForm w;
    Load(w, cHandOverReport);
    TClientDataSet* m = w.cdsMain();
    ASSERT_TRUE(m->Active());
    // Without a checked shop the takings of the shop group come as totals.
    m->First();
    // 440 and 1000 are the two parts of the total 1440 that the SMS must name further down.
    EXPECT_EQ(Money(*m, "F_CONSUME"), Currency(440));
    EXPECT_EQ(Money(*m, "F_CARDSALESUM"), Currency(1000));
    EXPECT_FALSE(w.frprvw1->isHidden());
    // Both counts are 0, yet the anomaly message is still pushed to both receivers on closing.
    EXPECT_EQ(w.ReCheckoutCount(), 0);
    EXPECT_EQ(w.UnSupplementCount(), 0);
    // The answers are used in the order of the questions, SMS first and exit second. They have to
    // be queued before close(), because the questions come up while that call is running.
    answerer.Answer(ID::YES).Answer(ID::NO);
    w.resize(DesignScreen);
    w.show();
    // The commands lie within the window, outside the bar that scrolls.
    for (QPushButton* b : {w.findChild<QPushButton*>(QStringLiteral("bbtnReturn")),
                           w.findChild<QPushButton*>(QStringLiteral("bbtnDesign"))}) {
      ASSERT_NE(b, nullptr);
      EXPECT_FALSE(w.findChild<QScrollArea*>(QStringLiteral("sbxMain"))->isAncestorOf(b)) << b->objectName().toStdString();
      // The button's own position is relative to its parent, so it is mapped to the window before
      // the two rectangles are compared.
      EXPECT_TRUE(w.rect().contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
    }
    // "No" to the exit question does not hold the window open: it closes, and only the end of the
    // program is left out.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(answerer.Calls().at(0).text, QStringLiteral("要将报表内容自动发送短信吗？"));
    EXPECT_EQ(answerer.Calls().at(1).text, QStringLiteral("交班完成，退出系统吗？"));
    EXPECT_EQ(answerer.Calls().at(1).caption, QStringLiteral("岚舟软件提示"));
  }
  const QString sms = Sms();
  // The layout of the file: receiver, a heading, an empty line, then the message text.
  EXPECT_TRUE(sms.startsWith(QStringLiteral("13900000009\r\n发送内容\r\n\r\n交班提示: 收银员收银员, 实收现金"))) << sms.toStdString();
  EXPECT_TRUE(sms.contains(QStringLiteral("合计1440"))) << sms.toStdString();
  EXPECT_EQ(TAppInfo().HandOverSendDate(), TDateTime::Now().toDateString());
  // Stops here if the number is wrong, since the next line reads the second entry.
  ASSERT_EQ(FPosted.size(), 2);
  EXPECT_TRUE(FPosted[1].contains(QStringLiteral("\"toUser\":\"o2\"")));
  EXPECT_EQ(FEnded, 0);  // "No": the program runs on
}

// Two rounds with the same setting: first a script that gives a text, then one that reports an
// error and gives none, where the template has to step in.
TEST_F(HandOverWindow, TheShopScriptGivesTheMessageAndAnEmptyScriptFallsBackToTheTemplate) {
  ModuleRegistry().Refill<TMsgFunctionScript>().Run = [](TClientDataSet* aMain, TClientDataSet* aConsume,
                                                                            QString&, QString& aMessage) {
    // The row count in the text shows that the script was handed the loaded takings, which are one
    // row here.
    aMessage = QStringLiteral("今日%1行\U0001F600").arg(aMain->RecordCount());
    EXPECT_TRUE(aConsume->Active());
  };
  TAppInfo().SetIsCustomMsgByHandOver(true);
  TDialogAnswerer answerer;
  {
    TWorkerSaleReporTForm w;
    Load(w, cTakingReport);
    // A single answer is enough: HandOverSMS(false) asks its question once, and the window is
    // never closed by close(), so the exit question does not come up.
    answerer.Answer(ID::YES);
    w.HandOverSMS(false);
  }
  // The emoji has no GBK form and is lost as "?".
  EXPECT_TRUE(Sms().endsWith(QStringLiteral("\r\n今日1行?,收银员收银员\r\n"))) << Sms().toStdString();
  ModuleRegistry().Refill<TMsgFunctionScript>().Run = [](TClientDataSet*, TClientDataSet*, QString& aError,
                                                                            QString& aMessage) {
    aError = QStringLiteral("脚本为空!");
    aMessage.clear();
  };
  {
    TWorkerSaleReporTForm w;
    Load(w, cTakingReport);
    w.HandOverSMS(true);  // no question
  }
  // sms.txt is not removed between the rounds, but the script's text has no "交班提示: ", so this
  // match can only come from the template.
  EXPECT_TRUE(Sms().contains(QStringLiteral("交班提示: 收银员收银员"))) << Sms().toStdString();
}

TEST_F(HandOverWindow, TheDailyJobSendsWithoutAskingAndAnInvalidReceiverOnlyLogs) {
  // The setting governs the SMS question on closing; the automatic job below sends even with it
  // off.
  TAppInfo().SetIsHandOverSend(false);
  TDialogAnswerer answerer;
  {
    TWorkerSaleReporTForm w;
    // Has to be set before SetPrintModal, which starts the load that the automatic sending
    // follows. No refresh is clicked in this case.
    w.SetIsAutoSendSMS(true);
    w.SetPrintModal(cTakingReport);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Sms().isEmpty(); }, 10000));
    EXPECT_TRUE(answerer.Calls().empty());
  }
  TShopWorkerQueueParameter p;
  // The word "null" with blanks around it counts as no receiver: the window closes as usual and
  // nothing is pushed.
  p.WeChatPushUnusualCashierOpenIDs = QStringLiteral(" null ");
  ReplaceShopParameter(std::move(p));
  {
    TWorkerSaleReporTForm w;
    Load(w, cHandOverReport);
    answerer.Answer(ID::YES);
    w.show();
    w.close();  // SMS off: only the exit question
    // The count covers both windows, as they share the answerer; the first one asked nothing, so
    // the one call is the exit question, answered "Yes".
    EXPECT_EQ(answerer.Calls().size(), 1u);
    EXPECT_EQ(FEnded, 1);
  }
  EXPECT_TRUE(FPosted.empty());
}

TEST_F(HandOverWindow, WithThePushTableTheAnomalyMessageIsStoredForEachReceiver) {
  TShopWorkerQueueParameter p;
  p.WeChatPushUnusualCashierOpenIDs = QStringLiteral("o7");
  // Moves the message from the push function to the table, so FPosted has to stay empty at the
  // end.
  p.IsPushWeChatByTable = true;
  ReplaceShopParameter(std::move(p));
  // Starts from an empty table, so that the one row found later was written by this hand-over.
  Sql("DELETE FROM T_WECHATPUSHMSG");
  TDialogAnswerer answerer;
  {
    TWorkerSaleReporTForm w;
    Load(w, cHandOverReport);
    w.resize(1024, 700);
    w.show();
    SaveScreenshot(&w, QStringLiteral("report_window_hand_over"));
    // A window still busy with its task would stay open: wait it out, then
    // "No" to the SMS and to the exit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.IsBusy(); }, 10000));
    answerer.Answer(ID::NO).Answer(ID::NO);
    EXPECT_TRUE(w.close());
  }
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT Msg, ShopId, State FROM T_WECHATPUSHMSG"), {});
  ASSERT_TRUE(q.next());
  EXPECT_TRUE(q.value(0).toString().contains(QStringLiteral("\"toUser\":\"o7\"")));
  EXPECT_TRUE(q.value(0).toString().contains(QStringLiteral("收银异常相关数据如下:")));
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("001"));
  // One receiver, one row. It is there although the SMS was declined: the anomaly message does not
  // depend on that answer.
  EXPECT_FALSE(q.next());
  EXPECT_TRUE(FPosted.empty());
  EXPECT_TRUE(Sms().isEmpty());  // "No" to the SMS
}

// Asks the server directly, with no window, so that each filter can be changed alone while the
// period and the shop stay the same.
void HandOverWindow::TakingsOfOneShopAndOperatorHonourTheSkipNumberAndTheBankFilter() {
  TBusinessReportRuleClient client;
  const TDateTime s = TDateTime::StrToDateTime(QStringLiteral("2024-05-01 10:00:00"));
  const TDateTime e = TDateTime::StrToDateTime(QStringLiteral("2024-05-04 02:00:00"));
  // Returns the number of bills, added up over the rows of the answer, so an answer without rows
  // counts as 0. The shop goes in with its own quotation marks, as "'001'".
  auto bills = [&](const QString& aUser, const QString& aSkip, bool aBank) {
    TClientDataSet d;
    d.SetData(client.GetBusinessReport(s, e, QStringLiteral("10:00:00"), QStringLiteral("02:00:00"), QStringLiteral("'001'"), aUser,
                                       aSkip, true, true, aBank));
    int n = 0;
    for (d.First(); !d.Eof(); d.Next()) n += d.FieldByName(QStringLiteral("F_TAKINGAMOUNT"))->AsInteger();
    return n;
  };
  // The shop's value and the operator's are bound in the statement's order.
  EXPECT_EQ(bills(QStringLiteral("收银员"), QString(), false), 4);
  // An operator without bills must give 0; were the shop's and the operator's values swapped, the
  // count of 4 above would not come out.
  EXPECT_EQ(bills(QStringLiteral("别人"), QString(), false), 0);
  // Skip number 2: every second bill of the shop is left out.
  EXPECT_EQ(bills(QStringLiteral("收银员"), QStringLiteral("2"), false), 2);
  // A bank-card payment leaves its bill out of the filtered takings.
  Sql("INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES ('P1', 'CB1', '银行卡', 140)");
  // Bill CB1 now has a bank-card row: 4 - 1 = 3 with the filter on, and still 4 with it off.
  EXPECT_EQ(bills(QStringLiteral("收银员"), QString(), true), 3);
  EXPECT_EQ(bills(QStringLiteral("收银员"), QString(), false), 4);
  Sql("DELETE FROM T_CHECKOUTPAYMENT WHERE F_ID = 'P1'");
}

// A prior checkout's bill is still open: its takings count the lines it paid
// and its guests, not a line added after it; once turned into the checkout,
// the same. The takings by category (the consumption analysis, the
// category reports) count the same lines.
void HandOverWindow::TakingsOfAPriorCheckoutCountTheLinesItPaid() {
  const TDateTime s = TDateTime::StrToDateTime(QStringLiteral("2024-05-01 10:00:00"));
  const TDateTime e = TDateTime::StrToDateTime(QStringLiteral("2024-05-04 02:00:00"));
  // One reading of all the figures. The test compares readings with each other, so it needs no
  // knowledge of the sums the fixture starts with.
  struct TSums {
    int bills, persons;
    Currency serve, goods, consume, cash, analysed, byType, byTypeAmount;
  };
  // The category reports are compared by their sum over all rows, so it does not matter how the
  // amounts are split among the categories.
  auto whole = [](TClientDataSet& d, const char* field) {
    Currency sum;
    for (d.First(); !d.Eof(); d.Next()) sum += d.FieldByName(QString::fromLatin1(field))->AsCurrency();
    return sum;
  };
  auto takings = [&] {
    TBusinessReportRuleClient rule;
    TClientDataSet d, analysis, types;
    d.SetData(rule.GetBusinessReport(s, e, QStringLiteral("10:00:00"), QStringLiteral("02:00:00"), QStringLiteral("'001'"),
                                     QStringLiteral("收银员"), QString(), true, true, false));
    // The fields below are read from the current row only, which is the whole result just as long
    // as there is one row.
    EXPECT_EQ(d.RecordCount(), 1);
    analysis.SetData(rule.GetConsumeAnalyse(s, e, QStringLiteral("10:00:00"), QStringLiteral("02:00:00"),
                                            QStringLiteral("'001'"), QStringLiteral("收银员"), true, false));
    types.SetData(rule.GetReportForGoodsType(QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("2024-05-04 02:00:00"),
                                             QStringLiteral("'001'"), QStringLiteral("收银员"), false));
    return TSums{d.FieldByName(QStringLiteral("F_TAKINGAMOUNT"))->AsInteger(), d.FieldByName(QStringLiteral("F_AMOUNT"))->AsInteger(),
                 Money(d, "F_SERVESUM"), Money(d, "F_GOODSSUM"), Money(d, "F_CONSUME"), Money(d, "F_NORMAL"),
                 whole(analysis, "F_MONEY"), whole(types, "F_MONEY"), whole(types, "F_AMOUNT")};
  };
  // Taken before anything is inserted; later readings must differ from it by bill CP1 alone.
  const TSums base = takings();
  // The checkout is for 120, which is the service line of 100 and the goods line of 20 inserted
  // below; the line of 40 is not part of it.
  Sql("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID, F_TYPE, F_CONSUME, F_GATHERINGSUM, "
      "F_REBATEMONEY, F_ODDMENT, F_TICKET) VALUES ('CP1', '001', ?, '收银员', '现金', 120, 120, 0, 0, 0)",
      {Time("2024-05-02 12:00:00")});
  Sql("INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES ('CP1', 'CP1', '现金', 120)");
  // The bill is linked to the checkout by F_PRIORCHECKOUTID only and F_CHECKOUTID is left unset,
  // which is what "still open" means to the queries here.
  Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_STATE, F_DATETIME, F_PERSONAMOUNT, F_ISPRIORCHECKOUT, F_PRIORCHECKOUTID) "
      "VALUES ('RP1', '001', '未结账', ?, 3, 1, 'CP1')",
      {Time("2024-05-02 11:00:00")});
  // The last number is F_ISPRIOR: the first two lines were paid, the third came later. If the
  // third were counted, goods would rise by 60 instead of 20 and the consumption by 160 instead of
  // 120. The first entry names std::tuple so that the type of the list can be deduced.
  for (const auto& [id, goods, sum, prior] : {std::tuple{"RP1-L1", "S1", 100, 1}, {"RP1-L2", "G1", 20, 1}, {"RP1-L3", "G1", 40, 0}})
    Sql("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_ENTERDATETIME, F_PRICE, F_AMOUNT, F_OLDSUM, "
        "F_RECEIVABLESUM, F_GATHERINGSUM, F_ISPRIOR) VALUES (?, 'RP1', ?, '未结账', ?, ?, 1, ?, ?, ?, ?)",
        {QString::fromLatin1(id), QString::fromLatin1(goods), Time("2024-05-02 11:00:00"), sum, sum, sum, sum, prior});
  const TSums open = takings();
  // Turned into the checkout, the line added after it on a bill of its own.
  Sql("UPDATE T_CONSUME SET F_RECEIVEID = 'RP2' WHERE F_ID = 'RP1-L3'");
  // Now both columns point to CP1. A query that looks for bills by either column must still count
  // this one once.
  Sql("UPDATE T_RECEIVE SET F_CHECKOUTID = F_PRIORCHECKOUTID WHERE F_ID = 'RP1'");
  const TSums turned = takings();
  // Both states are held against the same base, so the open bill and the finished one must give
  // equal figures.
  for (const TSums& t : {open, turned}) {
    EXPECT_EQ(t.bills, base.bills + 1);
    EXPECT_EQ(t.persons, base.persons + 3);
    EXPECT_EQ(t.serve, base.serve + Currency(100));
    EXPECT_EQ(t.goods, base.goods + Currency(20));
    EXPECT_EQ(t.consume, base.consume + Currency(120));
    EXPECT_EQ(t.cash, base.cash + Currency(120));
    EXPECT_EQ(t.analysed, base.analysed + Currency(120));
    EXPECT_EQ(t.byType, base.byType + Currency(120));
    // The quantity, not money: two paid lines of 1 piece each.
    EXPECT_EQ(t.byTypeAmount, base.byTypeAmount + Currency(2));
  }
}

// A recharge's pay types are its payment rows, as the recharge window saves
// them (F_TYPE "现金|银行卡", no F_PAYMENT); the fixture's recharges carry
// only F_PAYMENT. The takings' card-sale cash and bank card, the recharges by
// pay type and the hand-over's recharge list follow them.
void HandOverWindow::RechargeCashAndBankCardComeFromItsPaymentRows() {
  // 500 is paid and 600 credited, so a mix-up of the two amounts shows in the sums.
  Sql("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_FACTMONEY, F_SUPPLEMENTTYPE, "
      "F_TYPE) VALUES ('S03', '001', ?, 'M001', '收银员', 500, 600, '续充', '现金|银行卡')",
      {Time("2024-05-02 12:00:00")});
  // The two parts add up to the 500 paid: 300 in cash, 200 by card.
  Sql("INSERT INTO T_SUPPLEMENTPAYMENT (F_ID, F_SupplementID, F_TYPE, F_Money) VALUES ('S03-1', 'S03', '现金', 300), "
      "('S03-2', 'S03', '银行卡', 200)");
  TClientDataSet d, byType, list;
  d.SetData(TBusinessReportRuleClient().GetBusinessReport(
      TDateTime::StrToDateTime(QStringLiteral("2024-05-01 10:00:00")), TDateTime::StrToDateTime(QStringLiteral("2024-05-04 02:00:00")),
      QStringLiteral("10:00:00"), QStringLiteral("02:00:00"), QStringLiteral("'001'"), QStringLiteral("收银员"), QString(), true, true, false));
  TSupplementRuleClient recharges;
  const QString start = QStringLiteral("2024-05-01 10:00:00"), end = QStringLiteral("2024-05-04 02:00:00");
  byType.SetData(recharges.GetSupplementAnalyse(start, end, QStringLiteral("'001'"), QStringLiteral("收银员")));
  list.SetData(recharges.GetVSupplementByDateAndUserId(start, end, QStringLiteral("'001'"), QStringLiteral("收银员")));
  // The printed hand-over counts the cash in hand: the bills' and the
  // recharges' cash.
  QString printedCash, printedSale, printedBank;
  Currency billCash;
  {
    TDialogAnswerer answerer;
    TWorkerSaleReporTForm w;
    Load(w, cHandOverReport);
    // The cash apart from card sales. The sum goes over all rows and leaves the recharges' cash
    // out; that is added in the last check.
    for (w.cdsMain()->First(); !w.cdsMain()->Eof(); w.cdsMain()->Next())
      billCash += Money(*w.cdsMain(), "F_NORMAL") + Money(*w.cdsMain(), "F_EARNESTSUM") + Money(*w.cdsMain(), "F_SUPPLEMENTAMOUNT");
    // The prepared report is only referred to here, so its texts are copied into strings that
    // outlive the window.
    const TPreparedReport& printed = w.Report()->Prepare();
    // Takes the first cell of that name. A missing cell gives "(none)", so the comparison fails
    // with a readable text instead of front() being called on an empty list.
    auto cell = [&](const char* aName) {
      const auto found = printed.Find(QString::fromLatin1(aName));
      return found.empty() ? QStringLiteral("(none)") : found.front()->Text;
    };
    printedCash = cell("CashIn");
    printedSale = cell("CashSale");
    printedBank = cell("BankSale");
  }
  // The rows go before the first ASSERT, which could end the test early. The data sets are already
  // filled, so the checks below are not affected.
  Sql("DELETE FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = 'S03'");
  Sql("DELETE FROM T_SUPPLEMENT WHERE F_ID = 'S03'");

  ASSERT_EQ(d.RecordCount(), 1);
  // 1000 from the fixture plus the 500 paid for S03.
  EXPECT_EQ(Money(d, "F_CARDSALESUM"), Currency(1500));
  // The cash part only: 1000 + 300. With the 200 by bank card it makes up the 1500 again.
  EXPECT_EQ(Money(d, "F_CARDSALENORMAL"), Currency(1300));
  EXPECT_EQ(Money(d, "售卡银行卡"), Currency(200));
  // Counts what was credited, not what was paid: 1100 from the fixture plus 600, which is also
  // 1460 + 240 in the pay types below.
  EXPECT_EQ(Money(d, "F_CARDCANCOSTMONEY"), Currency(1700));
  // 现金: the two cash recharges and the cash part of S03; its credited 600
  // shared 360 / 240.
  std::map<QString, std::tuple<int, Currency, Currency>> types;
  for (byType.First(); !byType.Eof(); byType.Next())
    types[byType.FieldByName(QStringLiteral("F_PAYMENT"))->AsString()] = {
        byType.FieldByName(QStringLiteral("F_COUNT"))->AsInteger(), Money(byType, "F_MONEY"), Money(byType, "F_FACTMONEY")};
  // S03 counts once under each of its pay types, so three recharges give the counts 3 and 1. The
  // credit is shared by the amounts paid: 600 * 300 / 500 = 360 and 600 * 200 / 500 = 240. As maps
  // are compared, the order of the rows does not matter.
  const std::map<QString, std::tuple<int, Currency, Currency>> want{
      {QStringLiteral("现金"), {3, Currency(1300), Currency(1460)}}, {QStringLiteral("银行卡"), {1, Currency(200), Currency(240)}}};
  EXPECT_EQ(types, want);
  // Also moves the list to S03, which the next line reads.
  ASSERT_TRUE(list.Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("S03"))));
  EXPECT_EQ(list.FieldByName(QStringLiteral("F_PAYMENT"))->AsString(), QStringLiteral("现金|银行卡"));
  // Without cash from bills the last check would hold even if the report printed the recharges'
  // cash alone.
  EXPECT_GT(billCash, Currency());
  EXPECT_EQ(printedSale, QStringLiteral("1300.00"));
  EXPECT_EQ(printedBank, QStringLiteral("200.00"));
  // The 200 paid by bank card must not be in the printed cash.
  EXPECT_EQ(printedCash, (billCash + Currency(1300)).toFixed(2));
}

// TEST_F binds a body to one fixture, so each walk has one entry per database, and a new walk
// needs its declaration in HandOverWindow and two entries here. The call inside the body finds the
// inherited method of the same name.
TEST_F(HandOverWindow, TheHandOverLoadsTheOperatorsDayAndClosingOffersTheSmsAndAsksToExit) { TheHandOverLoadsTheOperatorsDayAndClosingOffersTheSmsAndAsksToExit(); }
TEST_F(HandOverWindowOnPostgres, TheHandOverLoadsTheOperatorsDayAndClosingOffersTheSmsAndAsksToExit) { TheHandOverLoadsTheOperatorsDayAndClosingOffersTheSmsAndAsksToExit(); }
TEST_F(HandOverWindow, TakingsOfOneShopAndOperatorHonourTheSkipNumberAndTheBankFilter) { TakingsOfOneShopAndOperatorHonourTheSkipNumberAndTheBankFilter(); }
TEST_F(HandOverWindowOnPostgres, TakingsOfOneShopAndOperatorHonourTheSkipNumberAndTheBankFilter) { TakingsOfOneShopAndOperatorHonourTheSkipNumberAndTheBankFilter(); }
TEST_F(HandOverWindow, TakingsOfAPriorCheckoutCountTheLinesItPaid) { TakingsOfAPriorCheckoutCountTheLinesItPaid(); }
TEST_F(HandOverWindowOnPostgres, TakingsOfAPriorCheckoutCountTheLinesItPaid) { TakingsOfAPriorCheckoutCountTheLinesItPaid(); }
TEST_F(HandOverWindow, RechargeCashAndBankCardComeFromItsPaymentRows) { RechargeCashAndBankCardComeFromItsPaymentRows(); }
TEST_F(HandOverWindowOnPostgres, RechargeCashAndBankCardComeFromItsPaymentRows) { RechargeCashAndBankCardComeFromItsPaymentRows(); }

// Here HandOver does everything itself: it picks the report, loads it and closes the window, with
// no refresh or close() from the test.
TEST_F(HandOverWindow, HandOverShowsTheReportOnceLoadedAndThenCloses) {
  TDialogAnswerer answerer;
  TWorkerSaleReporTForm w;
  w.show();
  // Queued before HandOver, as the questions come up by themselves once the load is done.
  answerer.Answer(ID::NO).Answer(ID::YES);  // no SMS; exit
  LoginUserName = QStringLiteral("收银员");
  w.HandOver();
  // The wait keeps the event loop running, which the load and the closing need; the hidden window
  // marks the end of both.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 10000));
  EXPECT_EQ(w.PrintModal(), cHandOverReport);
  EXPECT_TRUE(w.cdsMain()->Active());  // today's hand-over, loaded before the close
  ASSERT_EQ(answerer.Calls().size(), 2u);
  EXPECT_EQ(answerer.Calls()[0].text, QStringLiteral("要将报表内容自动发送短信吗？"));
  // "Yes" to the exit asks for the end of the program exactly once.
  EXPECT_EQ(FEnded, 1);
}

}  // namespace
