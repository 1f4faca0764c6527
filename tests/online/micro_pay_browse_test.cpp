// The mobile payment journal: the reconciliation's sections, marks and
// report over a statement workbook, and the window on the in-process server
// refunding each row through its own carrier's peer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include "appserver/database.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "foundation/xlsx_reader.h"
#include "online/forms/micro_pay_browse_form.h"
#include "online/forms/micro_pay_verify_form.h"
#include "online/micro_pay_journal.h"
#include "pay/orders/shouqianba_api.h"
#include "pay/orders/wexo_pay_rule.h"
#include "pay/shouqianba_terminal.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/micro_pay_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "tests/online/payment_peers.h"
#include "tests/online/qstring_print.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_suite.h"
#include "tests/support/screenshot.h"
#include "tests/support/shouqianba_peer.h"
#include "tests/support/wexo_pay_peer.h"
#include "tests/support/workbook_file.h"

namespace micro_pay_browse_test {

// Tests the payment journal at two levels: the reconciliation functions on plain data, then the
// browse window with its refunds, state queries and saves against an in-process server and two
// carrier peers. Statement() feeds both levels, so a changed line there shifts the expected report
// text, the marks and the verify window's rows. The window tests share one fixture, which points
// the global shop parameters, the rights string and the data module at the peers and the server
// before a form is built. Journal rows go into T_MICROPAY first, the form loads them, and results
// are read back mainly from the database and the peers.
QString Q(const char* a) { return QString::fromUtf8(a); }

// Lays out nine cells in sheet order: date at index 1, order id at 2, type at 5, state at 7 and
// money at 8; the rest is filler. Money is the one Number cell, the others are shared strings.
TWorkbookRow StatementRow(const char* aDate, const char* aId, const char* aType, const char* aState,
                          const char* aMoney) {
  auto s = [](const char* t) { return TWorkbookCell{TWorkbookCell::Shared, Q(t)}; };
  return {s("x"), s(aDate), s(aId), s(""), s(""), s(aType), s(""), s(aState), {TWorkbookCell::Number, Q(aMoney)}};
}

// The statement of the fixture: one line for each section, one that matches,
// one within the 0.1 tolerance and one unpaid line the journal lacks.
std::vector<TWorkbookRow> Statement() {
  // The first row holds the column titles and yields no line, so these eight rows are read as
  // seven.
  return {StatementRow("时间", "订单号", "类型", "状态", "0"),
          StatementRow("2026.12.01 10:00:00", "S-OK", "微信", "已支付", "20"),
          StatementRow("2026.12.01 11:00:00", "S-NEW", "微信", "已支付", "5"),
          StatementRow("2026.12.01 12:00:00", "S-STATE", "支付宝", "已退款", "8"),
          StatementRow("2026.12.01 13:00:00", "S-CO", "支付宝", "已支付", "9"),
          StatementRow("2026.12.01 14:00:00", "S-NEAR", "微信", "已支付", "10.05"),
          StatementRow("2026.12.01 15:00:00", "S-FAR", "微信", "已支付", "10.2"),
          StatementRow("2026.12.01 16:00:00", "S-UNPAID", "微信", "未支付", "3")};
}

// Each entry departs from its statement line in at most one compared value: S-STATE in the state,
// S-CO in the company, S-NEAR by 0.05 and S-FAR by 0.2 in money. S-NEW and S-UNPAID have no entry,
// S-LOCAL has no statement line. The times are all alike and differ from most lines without being
// reported, and 支付成功 here counts as equal to the statement's 已支付.
std::vector<online::TMicroPayJournalEntry> Journal() {
  auto e = [](const char* id, const char* co, const char* st, const char* money) {
    return online::TMicroPayJournalEntry{Q(id), Q(co), Q(st), Currency::parse(Q(money)), Q("2026-12-01 10:00:00")};
  };
  return {e("S-OK", "WECHAT", "支付成功", "20"),  e("S-STATE", "ALIPAY", "支付成功", "8"),
          e("S-CO", "WECHAT", "支付成功", "9"),   e("S-NEAR", "WECHAT", "支付成功", "10"),
          e("S-FAR", "WECHAT", "支付成功", "10"), e("S-LOCAL", "ALIPAY", "支付成功", "7")};
}

TEST(MicroPayReconcile, SectionsMarksAndTheReportText) {
  QTemporaryDir dir;
  const QString file = dir.filePath(Q("s.xlsx"));
  ASSERT_TRUE(WriteWorkbook(file, Statement()));
  std::vector<QStringList> sheet;
  QString error;
  ASSERT_TRUE(ReadFirstWorksheet(file, sheet, error)) << error.toStdString();
  int progress = 0;
  // The callback gets the current row and the total; the 100 checked below needs a last call where
  // both are equal.
  std::vector<online::TMicroPayStatementLine> lines =
      online::ReadMicroPayStatement(sheet, [&progress](int aRow, int aRows) { progress = aRow * 100 / aRows; });
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(progress, 100);
  // The sheet writes the date with dots; the reader must turn it into a real date and time, which
  // prints with dashes.
  EXPECT_EQ(lines[0].Date.toDateTimeString(), Q("2026-12-01 10:00:00"));
  // The moment is passed in, so the heading of the report is fixed. The call returns the text and
  // also writes WrongState into the lines it is given, which the marks below depend on.
  const QString report = online::ReconcileMicroPay(lines, Journal(), QDateTime(QDate(2026, 12, 2), QTime(9, 30)));
  // Line feed comes before carriage return, and the whole text is compared, so neither this order
  // nor the number of blank lines may change.
  const QString n = Q("\n\r");
  const QString expected =
      Q("==========================2026-12-02 09:30:00=============================") + n + n + n + n +
      Q("客人支付,本地未保存的记录:") + n + n + Q("S-NEW    微信    已支付    5    2026-12-01 11:00:00") + n + n + n +
      Q("数据库有,但对帐单没有的记录:") + n + n + Q("S-LOCAL    ALIPAY    支付成功    7    2026-12-01 10:00:00") + n + n +
      n + Q("数据库和对帐单支付状态不匹配:") + n + n + Q("S-STATE    对帐单状态:已退款    数据库状态:支付成功    8") + n +
      n + n + Q("数据库和对帐单支付公司不匹配:") + n + n + Q("S-CO    对帐单公司:支付宝    数据库公司:WECHAT    9") + n + n +
      n + Q("支付金额不匹配:") + n + n + Q("S-FAR    对帐单金额:10.2    数据库金额:10");
  EXPECT_EQ(report, expected);
  std::map<QString, QString> marks;
  for (const auto& l : lines) marks[l.Id] = l.WrongState;
  EXPECT_EQ(marks[Q("S-OK")], QString());
  EXPECT_EQ(marks[Q("S-NEW")], Q("客人支付本地未存"));
  EXPECT_EQ(marks[Q("S-STATE")], Q("支付状态不匹配"));
  // A company mismatch has its own section in the report, while its mark on the line is the same
  // text as for a state mismatch.
  EXPECT_EQ(marks[Q("S-CO")], Q("支付状态不匹配"));
  EXPECT_EQ(marks[Q("S-NEAR")], QString());
  EXPECT_EQ(marks[Q("S-FAR")], Q("支付金额不匹配"));
  // S-UNPAID is missing from the journal just as S-NEW is, but no money was taken for it, so it
  // gets neither a mark nor a line in the report.
  EXPECT_EQ(marks[Q("S-UNPAID")], QString());

  // A cell that is no amount stops the reading.
  std::vector<TWorkbookRow> bad = Statement();
  // Row 1 is the first line below the titles and column 8 its money.
  bad[1][8] = {TWorkbookCell::Shared, Q("十元")};
  ASSERT_TRUE(WriteWorkbook(file, bad));
  ASSERT_TRUE(ReadFirstWorksheet(file, sheet, error));
  EXPECT_THROW(online::ReadMicroPayStatement(sheet), std::exception);
}

TEST(MicroPayReconcile, RefundNumbersAndTheReportName) {
  // Fen are hundredths written without a decimal point: 12.34 becomes 1234 and a whole 100 becomes
  // 10000.
  EXPECT_EQ(online::MicroPayFenText(Currency::parse(Q("12.34"))), Q("1234"));
  EXPECT_EQ(online::MicroPayFenText(Currency::parse(Q("100"))), Q("10000"));
  // Two digits each for year, month, day, hour, minute and second, then three for the
  // milliseconds; the padding turns 89 ms into 089 and keeps the number at 15 digits.
  EXPECT_EQ(online::MicroPayRefundRequestNo(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89))), Q("260304050607089"));
  // The slashes of the short date format would split the name into folders, so they come out as
  // dashes.
  EXPECT_EQ(online::MicroPayReportFileName(QDate(2026, 3, 4), Q("yyyy/mm/dd")), Q("微支付对帐2026-03-04.txt"));
}

// Sets up both carriers at once, with the gateway as the workstation's own, so that a test can
// tell whether a refund followed the row's carrier or the workstation's.
class MicroPayBrowse : public ProxyServerSuite {
 protected:
  // The parameters are copied before anything else, because both peer helpers overwrite fields of
  // ShopParameter. The aggregator helper also empties the server's terminal tables and activates a
  // terminal, so the server must be running by then.
  void SetUp() override {
    FSaved = ShopParameter;
    FModule = std::make_unique<TCdsDSSM>();
    CdsDSSM = FModule.get();
    CurrentShopID = Q("001");
    DefaultShopList = Q("'001'");
    LoginUserName = Q("admin");
    // One character for each right, counted from zero: right 266 is UserPopedom[265]. A '6' grants
    // it in these tests and a '0' takes it away.
    UserPopedom = QString(300, u'6');
    // The server is held in a static member, not made anew for each test, so rows left behind
    // would upset the record counts.
    Db().Exec(Q("DELETE FROM T_MICROPAY"));
    UseAggregatorPeer(FAggregator, Db());
    UseGatewayPeer(FGateway);  // in use on this workstation
    // RefundRoad searches the refund requests for these two ids: both must appear for Alipay and
    // ST1 must not for WeChat.
    ShopParameter.WexoPayExtendedStoreId = Q("ST1");
    ShopParameter.WexoPayExtendedAliStoreId = Q("AL1");
  }
  // The ini section lies on disk and would otherwise reach later tests and runs. The global
  // CdsDSSM is cleared before its module is destroyed, so it never points at a dead object.
  void TearDown() override {
    TIniFile(WexoAppPath() + Q("System.ini")).EraseSection(Q("WexoPay"));
    CdsDSSM = nullptr;
    FModule.reset();
    ShopParameter = FSaved;
  }
  static TDatabase& Db() { return FServer->Server().Database(); }
  // Converted for the database in use, as the tests run on SQLite and PostgreSQL. A row dated now
  // falls into the period the form loads without any date being set.
  static QVariant Now() { return Db().ToDb(Variant(TDateTime::Now()), TColumnKind::DateTime); }
  // The column name is put into the text because SQL cannot bind a name; the id is bound.
  static QString Journal(const char* id, const char* field) {
    return Db().Scalar(Q("SELECT %1 FROM T_MICROPAY WHERE F_ID = ?").arg(Q(field)), {Q(id)}).toString();
  }
  // Inserts a row of shop 001 with F_UpdateState 0, so a later 2 shows that the window saved it.
  // The money is in yuan, while the peers are paid in fen: 12.34 here goes with 1234 there.
  void Row(const char* id, const char* carrier, const char* company, const char* money, const char* sqbID,
           const char* receiveID, const char* state = "支付成功") {
    Db().Exec(Q("INSERT INTO T_MICROPAY (F_ID, F_SHOPID, F_MONEY, F_DATETIME, F_PAYCOMPANY, F_STATE, F_SHOUQIANBAID, "
                "F_RECEIVEID, F_CarrierOperator, F_UpdateState) VALUES (?, '001', ?, ?, ?, ?, ?, ?, ?, 0)"),
              {Q(id), Currency::parse(Q(money)).toDouble(), Now(), Q(company), Q(state),
               Q(sqbID), Q(receiveID), Q(carrier)});
  }
  // A payment the gateway took for the order.
  void PaidAtGateway(const char* aOrder, const char* aFen, TPayWay aWay) {
    // The address comes from ShopParameter, so UseGatewayPeer must have run; T9 and act-9 are the
    // terminal it registers with the peer.
    TWexoPayRule rule(Q("T9"), Q("act-9"), ShopParameter.WexoPayBaseURI);
    rule.TerminalCheckin(Q("linux"));
    rule.TerminalSn = Q("T9");
    rule.PayKey = TWexoPayRule::WexoPayPayKey();
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(rule.ScanPay(Q(aOrder), Q(aFen), Q("134567"), Q("x"), Q("op"), QString(), aWay, QString(), QString())
                    .isSuccess);
  }
  // A payment the aggregator took; its order number there.
  QString PaidAtAggregator(const char* aClientSn, const char* aFen) {
    QString error;
    TPaySuccessInfo paid;
    // EXPECT is used here because ASSERT needs a function that returns void.
    EXPECT_TRUE(TShouQianBaApi::Pay(ShouQianBaTerminalSn, ShouQianBaTerminalKey, Q(aClientSn), Q(aFen), QString(),
                                    Q("2880001"), Q("x"), Q("op"), QString(), QString(), QString(), Q("dev-1"),
                                    QString(), QString(), error, paid))
        << error.toStdString();
    return paid.sn;
  }
  // Moves both the data set, whose records count from 1, and the grid, whose rows count from 0,
  // and relies on the two having the same order. An unknown id fails the test but leaves the data
  // set on its last record.
  void Select(TMicroPayBrowseForm& aForm, const char* aID) {
    for (int r = 0; r < aForm.cdsMicroPay->RecordCount(); ++r) {
      aForm.cdsMicroPay->SetRecNo(r + 1);
      if (aForm.cdsMicroPay->FieldByName(Q("F_ID"))->AsString() == Q(aID)) {
        aForm.cxgrdMicroPay->setCurrentIndex(aForm.cxgrdMicroPay->model()->index(r, 0));
        return;
      }
    }
    ADD_FAILURE() << aID;
  }
  // The journal's rows of the period refunded each through its carrier and
  // saved; a refunded row and a missing right refund nothing.
  void RefundRoad() {
    PaidAtGateway("R-GW", "1234", TPayWay::pwAliPay);
    PaidAtGateway("R-NONE", "500", TPayWay::pwWeiXin);
    // The row keeps the aggregator's own number in F_SHOUQIANBAID. Its F_RECEIVEID, R-SQB, is not
    // the client number RSQB, so the refund has to go by the aggregator's number.
    const QString sqb = PaidAtAggregator("RSQB", "880");
    Row("MP1", "WEXO", "ALIPAY", "12.34", "", "R-GW");
    Row("MP2", "ShouQianBa", "WECHAT", "8.8", sqb.toUtf8().constData(), "R-SQB");
    Row("MP3", "", "WECHAT", "5", "", "R-NONE");
    Row("MP4", "WEXO", "WECHAT", "3", "", "R-DONE", "退款成功");
    Db().Exec(Q("INSERT INTO T_MICROPAY (F_ID, F_SHOPID, F_MONEY, F_DATETIME, F_STATE) VALUES ('OTHER', '002', 1, ?, ?)"),
              {Now(), Q("支付成功")});
    // MP1 paid a checkout, which may be changed once the payment is
    // refunded, not before.
    Db().Exec(Q("UPDATE T_MICROPAY SET F_CHECKOUTID = 'C-GW' WHERE F_ID = 'MP1'"));
    EXPECT_FALSE(TMicroPayRuleClient().CheckCheckoutIDIsRefund(Q("C-GW"), Q("001")));
    TMicroPayBrowseForm form;
    EXPECT_EQ(form.windowTitle(), Q("移动支付浏览"));
    ASSERT_EQ(form.cdsMicroPay->RecordCount(), 4);  // the other shop's row stays out
    EXPECT_TRUE(form.lblFooter->text().startsWith(Q("合计：4")));

    // The gateway's row: the amount in fen, Alipay with both store ids.
    Select(form, "MP1");
    // The answer is queued before the click, because the box opens and has to be closed inside
    // btnRefundClick.
    FBoxes.Answer(ID::OK);
    form.btnRefundClick();
    EXPECT_EQ(FBoxes.Texts().last(), Q("保存成功!"));
    EXPECT_EQ(FGateway.OrderStatus(Q("R-GW")), Q("REFUNDED"));
    // Copied straight after the click, since the next refund replaces the last request.
    const std::string refund = FGateway.Peer().LastRequest()->body;
    EXPECT_NE(refund.find("\"refund_free\":\"1234\""), std::string::npos) << refund;
    EXPECT_NE(refund.find("ST1"), std::string::npos) << refund;
    EXPECT_NE(refund.find("AL1"), std::string::npos) << refund;
    EXPECT_EQ(Journal("MP1", "F_STATE"), Q("退款成功"));
    EXPECT_TRUE(TMicroPayRuleClient().CheckCheckoutIDIsRefund(Q("C-GW"), Q("001")));
    EXPECT_EQ(Journal("MP1", "F_UpdateState"), Q("2"));
    // The journal records the refund in yuan, though the request carried it in fen.
    EXPECT_DOUBLE_EQ(Db().Scalar(Q("SELECT F_REFUNDMONEY FROM T_MICROPAY WHERE F_ID = 'MP1'")).toDouble(), 12.34);

    // The aggregator's row, though this workstation uses the gateway.
    Select(form, "MP2");
    FBoxes.Answer(ID::OK);
    form.btnRefundClick();
    EXPECT_EQ(FAggregator.OrderStatus(Q("RSQB")), Q("REFUNDED"));
    EXPECT_EQ(Journal("MP2", "F_STATE"), Q("退款成功"));
    // The refund id stored for this carrier is the number of the original order.
    EXPECT_EQ(Journal("MP2", "F_REFUNDID"), sqb);

    // A row without a carrier: the workstation's gateway; WeChat without store ids.
    Select(form, "MP3");
    FBoxes.Answer(ID::OK);
    form.btnRefundClick();
    EXPECT_EQ(FGateway.OrderStatus(Q("R-NONE")), Q("REFUNDED"));
    EXPECT_EQ(FGateway.Peer().LastRequest()->body.find("ST1"), std::string::npos);

    // A refunded row again: nothing; without right 266: the rights box.
    const int boxes = FBoxes.Texts().size();
    Select(form, "MP4");
    form.btnRefundClick();
    Select(form, "MP1");
    form.btnRefundClick();
    EXPECT_EQ(FBoxes.Texts().size(), boxes);
    Row("MP5", "WEXO", "WECHAT", "1", "", "R-X");
    // MP5 was inserted after the form had loaded its rows, so Select finds it only after a reload.
    form.LoadData();
    Select(form, "MP5");
    UserPopedom[265] = u'0';
    FBoxes.Answer(ID::OK);
    form.btnRefundClick();
    EXPECT_EQ(FBoxes.Last().caption, Q("岚舟软件提示"));
    EXPECT_EQ(Journal("MP5", "F_STATE"), Q("支付成功"));
    // A refused refund: the carrier's message, the row unchanged.
    UserPopedom[265] = u'6';
    // MP5 is still selected and now has the right; R-X was never paid at the gateway, which is why
    // the refund fails.
    FBoxes.Answer(ID::OK);
    form.btnRefundClick();
    EXPECT_TRUE(FBoxes.Texts().last().startsWith(Q("退款失败:"))) << FBoxes.Texts().last().toStdString();
    EXPECT_EQ(Journal("MP5", "F_STATE"), Q("支付成功"));
  }

  // The whole parameter record as it was before SetUp.
  TShopWorkerQueueParameter FSaved;
  // Owns the module that the global CdsDSSM merely borrows.
  std::unique_ptr<TCdsDSSM> FModule;
  // These three codes must equal the vendor and activation codes that UseAggregatorPeer puts into
  // ShopParameter.
  TShouQianBaPeer FAggregator{Q("vendor-1"), Q("vkey-1"), Q("code-1")};
  TWexoPayPeer FGateway;
  TDialogAnswerer FBoxes;
};

TEST_F(MicroPayBrowse, EachRowIsRefundedThroughItsOwnCarrier) { RefundRoad(); }

// The same server on PostgreSQL.
using MicroPayBrowsePostgres = PostgresSuite<MicroPayBrowse>;

TEST_F(MicroPayBrowsePostgres, EachRowIsRefundedThroughItsOwnCarrier) { RefundRoad(); }

TEST_F(MicroPayBrowse, TheAggregatorGivesStatesAndPayersAndUnknownRowsStayAsTheyAre) {
  const QString paid = PaidAtAggregator("RPAID", "1500");
  const QString refunded = PaidAtAggregator("RBACK", "660");
  QString error;
  TPaySuccessInfo info;
  // Refunded directly at the carrier while the journal row below still says paid, so the window
  // can learn of it only by asking.
  ASSERT_TRUE(TShouQianBaApi::refund(ShouQianBaTerminalSn, ShouQianBaTerminalKey, refunded, Q("RF1"), Q("op"), Q("660"),
                                     error, info));
  Row("MP1", "ShouQianBa", "WECHAT", "15", paid.toUtf8().constData(), "RPAID", "生成");
  Row("MP2", "ShouQianBa", "WECHAT", "6.6", refunded.toUtf8().constData(), "RBACK");
  Row("MP3", "ShouQianBa", "WECHAT", "1", "SQB-UNKNOWN", "RX", "生成");
  TMicroPayBrowseForm form;
  FBoxes.Answer(ID::OK);
  form.btn1Click();
  EXPECT_EQ(FBoxes.Texts().last(), Q("保存成功!"));
  EXPECT_EQ(Journal("MP1", "F_STATE"), Q("支付成功"));
  EXPECT_TRUE(Journal("MP1", "F_BUYER").startsWith(Q("payer-")));
  EXPECT_TRUE(Journal("MP1", "F_BUYORDERID").startsWith(Q("TN")));
  EXPECT_EQ(Journal("MP1", "F_UpdateState"), Q("2"));
  EXPECT_EQ(Journal("MP2", "F_STATE"), Q("退款成功"));
  EXPECT_EQ(Journal("MP2", "F_REFUNDID"), refunded);
  EXPECT_DOUBLE_EQ(Db().Scalar(Q("SELECT F_REFUNDMONEY FROM T_MICROPAY WHERE F_ID = 'MP2'")).toDouble(), 6.6);
  // The aggregator does not know this number. The row keeps its state and its 0, and the two
  // others are saved all the same.
  EXPECT_EQ(Journal("MP3", "F_STATE"), Q("生成"));
  EXPECT_EQ(Journal("MP3", "F_UpdateState"), Q("0"));

  // A refused save keeps the refunded row pending for the next save.
  Db().Exec(Q("CREATE TRIGGER refuse_micropay BEFORE UPDATE ON T_MICROPAY BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  // The trigger refuses the save, not the refund: the carrier has already paid back when the save
  // fails. The change must therefore stay in the data set, or the journal would go on showing the
  // payment as paid.
  Select(form, "MP1");
  FBoxes.Answer(ID::OK);
  form.btnRefundClick();
  EXPECT_TRUE(FBoxes.Texts().last().startsWith(Q("保存失败:"))) << FBoxes.Texts().last().toStdString();
  EXPECT_EQ(Journal("MP1", "F_STATE"), Q("支付成功"));
  EXPECT_GT(form.cdsMicroPay->ChangeCount(), 0);
  Db().Exec(Q("DROP TRIGGER refuse_micropay"));
  FBoxes.Answer(ID::OK);
  // Saves the pending change alone; no second refund is asked for.
  form.SaveData();
  EXPECT_EQ(Journal("MP1", "F_STATE"), Q("退款成功"));
}

// The statement's order ids stand in F_SHOUQIANBAID here, the column by which the rows are
// matched; F_ID and F_RECEIVEID hold unrelated values.
TEST_F(MicroPayBrowse, TheReconciliationWritesTheReportAndFillsTheVerifyWindow) {
  Row("MP1", "ShouQianBa", "WECHAT", "20", "S-OK", "R1");
  Row("MP2", "ShouQianBa", "WECHAT", "10", "S-FAR", "R2");
  Row("MP3", "ShouQianBa", "ALIPAY", "7", "S-LOCAL", "R3");
  QTemporaryDir dir;
  const QString file = dir.filePath(Q("s.xlsx"));
  ASSERT_TRUE(WriteWorkbook(file, Statement()));
  TMicroPayBrowseForm form;
  form.show();
  SaveScreenshot(&form, Q("micro_pay_browse_form"));
  TMicroPayVerifyForm verify;
  ASSERT_TRUE(form.Reconcile(file, verify));
  EXPECT_EQ(form.ReportFileName(),
            WexoAppFile(online::MicroPayReportFileName(QDate::currentDate(), WexoFormatSettings().ShortDateFormat)));
  EXPECT_EQ(verify.VerifyReportFileName, form.ReportFileName());
  QFile report(form.ReportFileName());
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QByteArray bytes = report.readAll();
  // The report is written in GBK, so the text looked for is encoded the same way before the bytes
  // are compared.
  EXPECT_TRUE(bytes.contains(Gbk::encode(Q("支付金额不匹配:"))));
  EXPECT_TRUE(bytes.contains(Gbk::encode(Q("S-LOCAL    ALIPAY"))));
  std::map<QString, std::pair<QString, QString>> rows;
  TClientDataSet* v = verify.cdsMicroPay.get();
  // One row for each journal row; statement lines without an entry, such as S-NEW, add none.
  ASSERT_EQ(v->RecordCount(), 3);
  for (v->First(); !v->Eof(); v->Next())
    rows[v->FieldByName(Q("F_SHOUQIANBAID"))->AsString()] = {v->FieldByName(Q("F_PAYCOMPANY"))->AsString(),
                                                             v->FieldByName(Q("F_WRONESTATE"))->AsString()};
  EXPECT_EQ(rows[Q("S-OK")], std::make_pair(Q("微信"), QString()));
  EXPECT_EQ(rows[Q("S-FAR")], std::make_pair(Q("微信"), Q("支付金额不匹配")));
  // S-LOCAL has no statement line to take a mark from, so the cell stays empty and the report
  // names it instead. The company codes are shown as Chinese names.
  EXPECT_EQ(rows[Q("S-LOCAL")], std::make_pair(Q("支付宝"), QString()));
  // The loop has left the data set at its end, so it goes back before the read. All three rows
  // were inserted as paid, so whichever comes first will do.
  v->First();
  EXPECT_EQ(v->FieldByName(Q("F_ServerState"))->AsString(), Q("支付成功"));
}

}  // namespace micro_pay_browse_test
