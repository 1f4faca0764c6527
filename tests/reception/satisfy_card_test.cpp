// Satisfaction cards against the in-process server: the scanned codes, the
// commission inserted then updated, the satisfaction item added once to the
// open bill (and refused while the cashier has unsaved work), the day's log;
// the scanner window with the simulated scanner and the browser.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/ini_file.h"
#include "proxies/staff/goods_rule_client.h"
#include "reception/i2d_code_form.h"
#include "reception/satisfy_card_award.h"
#include "reception/show_satisfy_card_form.h"
#include "serverlink/wexo_service.h"
#include "tests/reception/reception_fixture.h"
#include "tests/reception/recording_cashier.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// Follows a satisfaction card from the scanned text to the commission row, the cashier calls and
// the log line. CardCode builds the text a scanner would deliver, with the content
// "line,worker,flag" in Base64 inside a Wexo element. TWexoService takes that text apart, and
// TSatisfyCardAward acts on it, either writing a commission or asking the registered cashier for
// an extra item. The fixture prepares one bill with two lines and one card rule, and the tests
// compare the last log line, the tables and the recorded cashier calls. The last test goes through
// the scanner window instead of calling the award directly.
QString CardCode(const QString& aContent) {
  return QStringLiteral("<Wexo Command=\"SatisfyCard\">") + QString::fromLatin1(aContent.toUtf8().toBase64()) +
         QStringLiteral("</Wexo>");
}

TEST(SatisfyCardCodes, ParsedOrIgnored) {
  // The three fields are the line, the technician and the flag: a final 0 gives an ordinary card,
  // a final 1 a statistic card.
  const QString valid = CardCode(QStringLiteral("CW-1,09,0"));
  // The cuts fall at telling places: dropping the last 7 characters removes exactly the closing
  // "</Wexo>", dropping the first 5 removes "<Wexo", and the first 20 end inside the command name,
  // after "Satis".
  struct {
    QString text;
    const char* command;
    const char *line, *worker;
    bool statistic;
  } cases[] = {
      {valid, "SatisfyCard", "CW-1", "09", false},
      {CardCode(QStringLiteral("CW-1,09,1")), "SatisfyCard", "CW-1", "09", true},
      {valid.left(valid.size() - 7), "\xE9\x9D\x9E\xE6\xB3\x95\xE4\xBA\x8C\xE7\xBB\xB4\xE7\xA0\x81\xE6\x95\xB0\xE6\x8D\xAE", "", "", false},
      {valid.mid(5), "\xE9\x9D\x9E\xE6\xB3\x95\xE4\xBA\x8C\xE7\xBB\xB4\xE7\xA0\x81\xE6\x95\xB0\xE6\x8D\xAE", "", "", false},
      // Split over two notifications: each half is invalid.
      {valid.left(20), "\xE9\x9D\x9E\xE6\xB3\x95\xE4\xBA\x8C\xE7\xBB\xB4\xE7\xA0\x81\xE6\x95\xB0\xE6\x8D\xAE", "", "", false},
      {valid.mid(20), "\xE9\x9D\x9E\xE6\xB3\x95\xE4\xBA\x8C\xE7\xBB\xB4\xE7\xA0\x81\xE6\x95\xB0\xE6\x8D\xAE", "", "", false},
      {QStringLiteral("<Wexo Command=\"Other\">QQ==</Wexo>"), "Other", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const TI2CodeData data = TWexoService::I2CodeToData(c.text);
    EXPECT_EQ(data.Command, QString::fromUtf8(c.command));
    // Only satisfaction cards are decoded further, so the line, worker and statistic values of the
    // other cases are not compared.
    if (data.Command != u"SatisfyCard") continue;
    const TSatisfyCard card = TWexoService::DecSatisfyCardBy2Code(data);
    EXPECT_EQ(card.ConsumeWorkerID, QString::fromLatin1(c.line));
    EXPECT_EQ(card.WorkerID, QString::fromLatin1(c.worker));
    EXPECT_EQ(card.IsStatisticCard, c.statistic);
  }
}

class SatisfyCardTest : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    // The award is never handed a cashier; it reaches the recorder through this registration.
    // TearDown empties the entry while FCash still exists.
    ModuleRegistry().Refill<TCashierHost>(&FCash);
    // The shop parameters outlive a test, and StatisticCardAddsTheItemOnce changes both, so they
    // are set anew each time.
    ShopParameter.SatisfyCardType = 0;
    ShopParameter.SatisfyCardGoodsID = QStringLiteral("D007");
    Sql(QStringLiteral("DELETE FROM T_SATISFYCARD"));
    Sql(QStringLiteral("DELETE FROM T_WORKERSATISFIED"));
    // The only card rule pays 5 for item D001. The bill below therefore has one line that earns a
    // commission (C1) and one that does not (C2, item D002).
    Sql(QStringLiteral("INSERT INTO T_SATISFYCARD (F_ID, F_NAME, F_GOODSID, F_SHOPID, F_MONEY) VALUES ('S1', '足浴满意卡', "
                       "'D001', '001', 5)"));
    // The tests address the technician's entry of a line as the line id plus "-W", such as
    // SQ-1-C1-W. Cards carry the short number 09, while the bill holds the worker id 001-DA09.
    ASSERT_EQ(OpenTestBill(QStringLiteral("SQ-1"), QStringLiteral("001-R105"), QString(),
                           {{QStringLiteral("SQ-1-C1"), QStringLiteral("D001"), QStringLiteral("001-DA09")},
                            {QStringLiteral("SQ-1-C2"), QStringLiteral("D002"), QStringLiteral("001-DA10")}})
                  .first,
              0);
    // The log is a file that survives the run; lines left in it would break the comparison of
    // ReadLog with FLog.
    QFile::remove(FAward.LogFileName());
    FAward.OnLog = [this](const QString&, const QString& m) { FLog << m; };
  }
  // Rows go from the technicians' entries up to the bill, so no row is left pointing at a deleted
  // one.
  void TearDown() override {
    Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID = 'SQ-1'"));
    Sql(QStringLiteral("DELETE FROM T_CONSUME WHERE F_RECEIVEID = 'SQ-1'"));
    Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'SQ-1'"));
    Sql(QStringLiteral("DELETE FROM T_SATISFYCARD"));
    Sql(QStringLiteral("DELETE FROM T_WORKERSATISFIED"));
    ModuleRegistry().Empty<TCashierHost>();
    TReceptionTest::TearDown();
  }
  // An empty log gives an empty string, because last() must not be called on an empty list.
  QString Last() const { return FLog.isEmpty() ? QString() : FLog.last(); }
  TDialogAnswerer FAnswerer;
  // FBill comes from the base class and so exists before this member binds to it.
  TRecordingCashForm FCash{FBill, [](const QString& sql) { Sql(sql); }};
  TSatisfyCardAward FAward;
  QStringList FLog;
};

TEST_F(SatisfyCardTest, CommissionInsertedThenUpdated) {
  ASSERT_TRUE(FAward.HandleCode(CardCode(QStringLiteral("SQ-1-C1-W,09,0"))));
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C1-W;工号:09;员工满意提成展示成功!"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_MONEY FROM T_WORKERSATISFIED WHERE F_CONSUMEWORKERID = 'SQ-1-C1-W'")).toDouble(), 5.0);
  // A changed amount makes the second card visible: the same row must go from 5 to 8, and the
  // count below must stay at 1.
  Sql(QStringLiteral("UPDATE T_SATISFYCARD SET F_MONEY = 8"));
  FAward.GetDateByTwoCode(QStringLiteral("SQ-1-C1-W"), QStringLiteral("09"), false);
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C1-W;工号:09;员工满意提成更新成功!"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_MONEY FROM T_WORKERSATISFIED WHERE F_CONSUMEWORKERID = 'SQ-1-C1-W'")).toDouble(), 8.0);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERSATISFIED")), QStringLiteral("1"));

  // Another technician's card of the line, an item without a card rule.
  FAward.GetDateByTwoCode(QStringLiteral("SQ-1-C1-W"), QStringLiteral("10"), false);
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C1-W;工号:10;数据库视图中不存在!"));
  // The goods are loaded before the call that reports an item by its text. Only the start and end
  // of that log line are checked; the item text between them is left open.
  FAward.cdsGoods.SetData(TGoodsRuleClient().GetVByIsSale(QStringLiteral("'001'"), false));
  FAward.GetDateByTwoCode(QStringLiteral("SQ-1-C2-W"), QStringLiteral("10"), false);
  EXPECT_TRUE(Last().startsWith(QStringLiteral(u"提成编号:SQ-1-C2-W;工号:10;项目:"))) << Last().toStdString();
  EXPECT_TRUE(Last().endsWith(QStringLiteral(u"不是满意卡提成项目!")));
  // Other codes are ignored.
  const int lines = FLog.size();
  // False means the code was not taken as a satisfaction card. The second text keeps the 28
  // characters of the opening tag and just two of Base64.
  EXPECT_FALSE(FAward.HandleCode(QStringLiteral("<Wexo Command=\"Other\">QQ==</Wexo>")));
  EXPECT_FALSE(FAward.HandleCode(CardCode(QStringLiteral("SQ-1-C1-W,09,0")).left(30)));
  EXPECT_EQ(FLog.size(), lines);

  // The day's file holds every line; the browser lists the commission.
  const std::vector<TSatisfyLogLine> read = FAward.ReadLog();
  // Must stop the test on a mismatch, since front() on an empty vector is undefined.
  ASSERT_EQ(int(read.size()), FLog.size());
  EXPECT_EQ(read.front().Columns, QStringList{FLog.front()});
  EXPECT_EQ(read.front().Time.size(), 5);
  // The bill has two lines but only C1 has a commission by now, so the filtered load gives one
  // record.
  FAward.Load(QString(), QString(), QStringLiteral("'001'"), true);
  ASSERT_TRUE(FAward.cdsSatisfy.Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(QStringLiteral("SQ-1-C1-W"))));
  EXPECT_EQ(FAward.cdsSatisfy.FieldByName(QStringLiteral("F_SHOWWORKERID"))->AsString(), QStringLiteral("09"));
  EXPECT_EQ(FAward.cdsSatisfy.RecordCount(), 1);  // lines without a commission are filtered out
}

TEST_F(SatisfyCardTest, StatisticCardAddsTheItemOnce) {
  // The cashier's save writes the line the way the bill save would.
  FCash.SaveResult = true;
  ShopParameter.SatisfyCardType = 1;
  const QString code = CardCode(QStringLiteral("SQ-1-C1-W,09,1"));

  // The cashier has unsaved work: refused, the cashier left alone.
  FCash.Unsaved = true;
  // HandleCode returns true although nothing is added: the result says that the code was
  // recognised, and the outcome is found only in the log.
  ASSERT_TRUE(FAward.HandleCode(code));
  // Unsaved work and a failed save log the same text. Only the empty Calls list shows that the
  // cashier was not touched here.
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C1-W;工号:09;新增满意项目出错: 数据保存异常，请重新刷卡"));
  EXPECT_TRUE(FCash.Calls.isEmpty());
  FCash.Unsaved = false;

  ASSERT_TRUE(FAward.HandleCode(code));
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C1-W;工号:09;新增满意项目成功"));
  // The card's number 09 has become the worker id 001-DA09, and the closing 0 means not named. The
  // save must follow the append.
  EXPECT_EQ(FCash.Calls, (QStringList{"AppendConsume D007|001-DA09|D2|0", "SaveBill"}));
  // The recorder's SaveBill writes nothing, so the test inserts the item itself.
  // F_SATISFYCOMSUMEWORKERID ties it to the technician's entry it was earned on, which is what the
  // next scan has to find.
  Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_SATISFYCOMSUMEWORKERID) VALUES "
                     "('SQ-1-C3', 'SQ-1', 'D007', 'SQ-1-C1-W')"));
  FCash.Calls.clear();
  ASSERT_TRUE(FAward.HandleCode(code));
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C1-W;工号:09;新增满意项目出错: 满意项目已经存在"));
  EXPECT_TRUE(FCash.Calls.isEmpty());
  // A commission card of the line is refused once the item is there.
  FAward.GetDateByTwoCode(QStringLiteral("SQ-1-C1-W"), QStringLiteral("09"), false);
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C1-W;工号:09;已经存在非常满意提成"));

  // A failed save is told; no item set, no open bill.
  FCash.SaveResult = false;
  FAward.AddConsumeIntoCash(QStringLiteral("SQ-1-C2-W"), QStringLiteral("10"), false);
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C2-W;工号:10;新增满意项目出错: 数据保存异常，请重新刷卡"));
  // No technician's entry has this id, so no bill can be found through it.
  FAward.AddConsumeIntoCash(QStringLiteral("NONE"), QStringLiteral("10"), false);
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:NONE;工号:10;新增满意项目出错: 未找到接待单号"));
  ShopParameter.SatisfyCardGoodsID.clear();
  FAward.AddConsumeIntoCash(QStringLiteral("SQ-1-C2-W"), QStringLiteral("10"), false);
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C2-W;工号:10;新增满意项目出错: 满意项目未设置"));

  // With type 0 a statistic card earns the commission.
  Sql(QStringLiteral("DELETE FROM T_CONSUME WHERE F_ID = 'SQ-1-C3'"));
  ShopParameter.SatisfyCardType = 0;
  ShopParameter.SatisfyCardGoodsID = QStringLiteral("D007");
  FCash.Calls.clear();
  ASSERT_TRUE(FAward.HandleCode(code));
  EXPECT_EQ(Last(), QStringLiteral(u"提成编号:SQ-1-C1-W;工号:09;员工满意提成展示成功!"));
  EXPECT_TRUE(FCash.Calls.isEmpty());
}

TEST_F(SatisfyCardTest, ADateFormatWithSlashesWritesNoLog) {
  FAward.DateFormat = QStringLiteral("yyyy/MM/dd");
  // The answer is queued before the scan because the dialog opens inside HandleCode.
  FAnswerer.Answer(ID::OK);
  EXPECT_TRUE(FAward.HandleCode(CardCode(QStringLiteral("SQ-1-C1-W,09,0"))));
  EXPECT_EQ(FAnswerer.Texts(), QStringList{QString::fromUtf16(u"本机日期格式需要设置,日志写入失败!")});
  // The failed file write also keeps the line from OnLog, though the code itself still counts as
  // handled.
  EXPECT_TRUE(FLog.isEmpty());
  EXPECT_TRUE(FAward.ReadLog().empty());
}

TEST_F(SatisfyCardTest, ScannerWindowAwardsThroughTheBrowser) {
  TIniFile system(WexoAppPath() + QStringLiteral("System.ini"));
  // Has to be written before the window is created, as this setting makes its source the simulated
  // one.
  system.WriteInteger(QStringLiteral("I2DCode"), QStringLiteral("Simulated"), 1);
  {
    TI2DCodeForm form;
    auto* scanner = qobject_cast<TSimulatedCodeSource*>(form.Source());
    ASSERT_NE(scanner, nullptr);
    EXPECT_EQ(form.cbBaudRate->currentText(), QStringLiteral("9600"));
    // Chosen before the click, because opening the port is what hands the settings to the source.
    form.cbStopBits->setCurrentText(QStringLiteral("1.5"));
    form.cbParity->setCurrentIndex(2);
    form.btnOpen->click();
    EXPECT_EQ(form.btnOpen->text(), QStringLiteral(u"关闭端口"));
    EXPECT_FALSE(form.cbPort->isEnabled());
    EXPECT_EQ(scanner->Applied.StopBits, QStringLiteral("1.5"));
    EXPECT_EQ(scanner->Applied.Parity, 2);
    EXPECT_EQ(scanner->Applied.BaudRate, 9600);
    FAnswerer.Answer(ID::OK);
    form.btnSave->click();
    EXPECT_EQ(FAnswerer.Texts(), QStringList{QString::fromUtf16(u"保存本次配置结果成功！")});
    form.show();
    SaveScreenshot(&form, QStringLiteral("i2d_code_form"));
    form.hide();

    // A scan while no browser is open makes a hidden one that awards.
    ASSERT_EQ(SatisfyCardBrowser(), nullptr);
    scanner->Scan(CardCode(QStringLiteral("SQ-1-C1-W,09,0")).toLatin1());
    // The result is checked right after Scan without running an event loop, so the scan must be
    // handled within the call.
    ASSERT_NE(SatisfyCardBrowser(), nullptr);
    EXPECT_FALSE(SatisfyCardBrowser()->isVisible());
    EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_WORKERSATISFIED WHERE F_CONSUMEWORKERID = 'SQ-1-C1-W'")),
              QStringLiteral("1"));
    ASSERT_EQ(SatisfyCardBrowser()->lvLog->topLevelItemCount(), 1);
    EXPECT_EQ(SatisfyCardBrowser()->lvLog->topLevelItem(0)->text(1),
              QStringLiteral(u"提成编号:SQ-1-C1-W;工号:09;员工满意提成展示成功!"));
    // Deleting the browser makes SatisfyCardBrowser() null again, which the check after the
    // closed-port scan relies on.
    delete SatisfyCardBrowser();

    // Closed, the port hands nothing over; the settings come back.
    form.btnOpen->click();
    EXPECT_TRUE(form.cbPort->isEnabled());
    scanner->Scan(CardCode(QStringLiteral("SQ-1-C2-W,10,0")).toLatin1());
    EXPECT_EQ(SatisfyCardBrowser(), nullptr);
  }
  {
    // The first window is gone by now, so these values can only come from what the save button
    // stored. 1.5 and index 2 were chosen by the test; 9600 was already the value at the start.
    TI2DCodeForm again;
    EXPECT_EQ(again.cbStopBits->currentText(), QStringLiteral("1.5"));
    EXPECT_EQ(again.cbParity->currentIndex(), 2);
    EXPECT_EQ(again.cbBaudRate->currentText(), QStringLiteral("9600"));
  }
  // Removed so that windows created later do not get the simulated source.
  system.DeleteKey(QStringLiteral("I2DCode"), QStringLiteral("Simulated"));

  // The browser: the commission row and the day's log.
  TShowSatisfyCardForm browser;
  ASSERT_TRUE(browser.Award().cdsSatisfy.Active());
  EXPECT_EQ(browser.Award().cdsSatisfy.RecordCount(), 1);
  EXPECT_EQ(browser.lvLog->topLevelItemCount(), 1);
  browser.show();
  SaveScreenshot(&browser, QStringLiteral("show_satisfy_card_form"));
  browser.pgcMain->setCurrentIndex(1);
  SaveScreenshot(&browser, QStringLiteral("show_satisfy_card_form_log"));
  browser.hide();
}

}  // namespace
