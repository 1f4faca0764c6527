// Deleting and editing checked-out bills from the takings journal against
// the in-process server with the demo shop, after live checkouts through
// the cashier's pipeline: the member's money back with its balance-log row
// and a check value that checks, the supplementary recharge deducted, the
// credit bill gone, the voucher free again, the change-log rows and the
// member's SMS; a second workstation deleting the same bill changes
// nothing; an edited bill opens again and checks out anew with its remark.
// The stored-value delete and the refusals, the edit, the stock given back
// and the figures after both also run on PostgreSQL.
#include <QDateTime>
#include <QDateTimeEdit>
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QProcess>
#include <QTest>
#include <functional>
#include <optional>

#include "cards/verification_word.h"
#include "checkout/bill_session.h"
#include "checkout/cash_check_out_pipeline.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/checkout_module.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/qt_message_box_host.h"
#include "platform/message_box_host.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "reception/receive_merge.h"
#include "reports/taking_report_form.h"
#include "reports/worker_sale_report_form.h"
#include "rights/temp_accredit.h"
#include "storedvalue/vouchers/input_ticket.h"
#include "tests/cashier/check_out_pipeline_host.h"
#include "tests/reception/reception_fixture.h"
#include "tests/reception/recording_cashier.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/refused_writes.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/app_server_fixture.h"

namespace {

// The literals hold Chinese text in UTF-8, so they need this conversion before they meet QString
// texts, SQL or captions.
QString FlowQ(const char* s) { return QString::fromUtf8(s); }

// Bills and members made here have ids beginning with B-, and the rooms are 001-R108 and 001-R109.
// TearDown finds what to delete by that prefix and those rooms, so a new test has to keep to them.
class BillCorrection : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    host.Install(FContext);
    SystemParameter.CanCheckBeforeEndConsume = true;
    SystemParameter.IsDataUpLoad = true;
    // The shop's own values are read before the two calls below overwrite them, and TearDown
    // writes them back.
    for (const char* id : {"IsAllowSetHandBrandNull", "IsCompelVerificationClinetCanMoney"})
      FShopValues << qMakePair(FlowQ(id), One(FlowQ("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID = '%1'").arg(FlowQ(id))));
    SetShopParameter(FlowQ("IsAllowSetHandBrandNull"), FlowQ("1"));
    SetShopParameter(FlowQ("IsCompelVerificationClinetCanMoney"), FlowQ("1"));
    ModuleRegistry().Clear();
    RegisterCheckoutModule(ModuleRegistry());
    // The recording cashier goes in after the module has registered, so that it is the host in
    // place when an edited bill is handed over.
    ModuleRegistry().Refill<TCashierHost>(&cashier);
  }
  void TearDown() override {
    // The registry holds the address of the cashier member, which dies with the fixture, so it is
    // emptied first.
    ModuleRegistry().Clear();
    for (const auto& [id, value] : FShopValues)
      if (value != u"<none>") SetShopParameter(id, value);
    // The order matters for the payments: they are found through the checkouts of the B- bills, so
    // they go before T_CHECKOUT is emptied. Voucher 001-TK0003 goes back to state 1 and the other
    // demo vouchers to 0, with their links to bills cleared.
    Sql(FlowQ("UPDATE T_TICKET SET F_STATE = CASE F_ID WHEN '001-TK0003' THEN 1 ELSE 0 END, F_CHECKOUTID = NULL, F_RECEIVEID = NULL, "
          "F_CONSUMEID = NULL WHERE F_ID LIKE '001-TK%';"
          "DELETE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID IN (SELECT F_ID FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'B-%');"
          "DELETE FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'B-%'; DELETE FROM T_CREDIT WHERE F_CLIENTID LIKE 'B-%';"
          "DELETE FROM T_SUPPLEMENT WHERE F_CLIENTID LIKE 'B-%'; DELETE FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'B-%';"
          "DELETE FROM T_WORKERQUEUESTATISTICS WHERE F_CONSUMEWORKERID LIKE 'B-%';"
          "DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID LIKE 'B-%'; DELETE FROM T_CONSUME WHERE F_RECEIVEID LIKE 'B-%';"
          "DELETE FROM T_DEPURATE WHERE F_ROOMID IN ('001-R108', '001-R109');"
          "DELETE FROM T_DATAUPLOADLOG; DELETE FROM T_RECEIVE WHERE F_ID LIKE 'B-%'; DELETE FROM T_CLIENT WHERE F_ID LIKE 'B-%';"));
    // Deleting the receptions by SQL leaves the state of the rooms as it was, so the two rooms are
    // reset on their own. The ids are passed as a quoted list.
    TRoomRuleClient().UpdateStateByID(FlowQ("'001-R108','001-R109'"), false);
    // The context of the bill session is emptied so that nothing of this bill reaches the next
    // test; there may be no session at all.
    if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset();
    TReceptionTest::TearDown();
  }
  // A bill with a foot bath by a technician and a tea, of the member when
  // given (500 of stored value, an SMS number), loaded for the checkout.
  void OpenBill(const QString& bill, const QString& room, const QString& member = QString()) {
    // The line ids derive from the bill: B-R1 gets B-R1-L1, the foot bath D001 with technician
    // 001-DA06, and B-R1-L2, the tea D008 without a worker. A first value of 0 means that the bill
    // was opened.
    ASSERT_EQ(OpenTestBill(bill, room, QString(), {{bill + FlowQ("-L1"), FlowQ("D001"), FlowQ("001-DA06")}, {bill + FlowQ("-L2"), FlowQ("D008"), QString()}})
                  .first,
              0);
    // The check word is computed from the member's id, the text of the balance and the key, so the
    // 500 in the row and the 500 in Currency have to change together. The member is linked to the
    // bill before LoadBill, which reads the bill from the database.
    if (!member.isEmpty())
      Sql(FlowQ("INSERT INTO T_CLIENT (F_ID, F_NAME, F_CANCOSTMONEY, F_PRESENTMONEY, F_REBATE, F_GOODSREBATE, F_SERVEREBATE, "
            "F_ISSMSAWOKE, F_MOVETEL, F_VerificationWord) VALUES ('%1', '王五', 500, 0, 100, 100, 100, 1, '13800000001', '%3');"
            "UPDATE T_RECEIVE SET F_CLIENTID = '%1' WHERE F_ID = '%2';")
              .arg(member, bill, MakeVerificationWord(member, Currency(500).toString(), VerificationKey())));
    LoadBill(bill);
  }
  void LoadBill(const QString& bill) {
    // A test may load a bill twice, so the data sets of the earlier load are closed before the
    // merge adds the bill.
    for (TClientDataSet* ds : {FBill.cdsReceive, FBill.cdsConsume, FBill.cdsConsumeWorker, FBill.cdsCheckOut,
                               FBill.cdsTicketEdit, FBill.cdsTicketClone, FBill.cdsCheckOutPay, FBill.cdsClient})
      ds->Close();
    TReceiveMerge merge(FBill);
    ASSERT_TRUE(merge.AddToCheckOut(bill, TReceivePriorType::Bill));
  }
  // The journal on the bill, which it lists.
  static void OnBill(TTakingReporTForm& form, const QString& checkout) {
    // The form starts a load of its own, which has to end before the dates are changed. After the
    // search a second wait is needed, since the rows arrive in the background. Locate then makes
    // the bill the current row, and that row is the one EditOrDeleteCheckOut works on, as it takes
    // no id.
    form.WaitForLoad();
    const QDateTime now = QDateTime::currentDateTime();
    // One day to either side of now surely takes in a checkout made a moment ago, also around
    // midnight.
    form.dbdtehStart->setDateTime(now.addDays(-1));
    form.dbdtehEnd->setDateTime(now.addDays(1));
    form.SearchCheckOut();
    form.WaitForLoad();
    ASSERT_TRUE(form.cdsCheckOut()->Locate(FlowQ("F_ID"), Variant(checkout))) << checkout.toStdString();
  }
  // The balance is read back from the database and turned into Currency, so that comparisons are
  // made on money values and not on doubles. Text that is no number reads as 0, so the member must
  // exist.
  static Currency Balance(const QString& member) {
    return Currency::fromDouble(One(FlowQ("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = '%1'").arg(member)).toDouble());
  }
  // The word is checked against the balance now stored. It holds after a change of the balance if
  // the word was written anew with it.
  static bool WordChecks(const QString& member) {
    return CheckVerificationWord(member, Balance(member).toString(),
                                 One(FlowQ("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = '%1'").arg(member)), VerificationKey());
  }
  static int Count(const QString& sql) { return One(sql).toInt(); }

  QList<QPair<QString, QString>> FShopValues;
  TCashFormContext FContext;
  // The pipeline below is built with references to this host, so the host has to be declared
  // first; members are built in this order and destroyed in reverse.
  TPipelineHost host;
  TCashCheckOutPipeline pipeline{Session(), host, host};
  // Answers are used up in the order they were queued, and Texts keeps what the boxes said. The
  // tests call Clear before the step they look at, so that index 0 is its first box.
  TDialogAnswerer boxes;
  TRecordingCashForm cashier{FBill, [](const QString& sql) { Sql(sql); }};
 protected:
  // Walked on SQLite and on PostgreSQL.
  void AnEditedCreditBillOpensAgainAndChecksOutWithItsRemark();
  void TheStockTakenOutComesBack();
  void TheFiguresAgreeAfterADeleteAndAnEdit();
  void ADeletedStoredValueBillGivesEverythingBackOnce();
  void RefusalsLeaveTheBillAsItWas();
};
using BillCorrectionOnPostgres = BoardOnPostgres<BillCorrection>;

// Stored value with a supplementary recharge and a voucher: the delete
// gives back what the question announced, once.
void BillCorrection::ADeletedStoredValueBillGivesEverythingBackOnce() {
  // The balance moves in four steps: 500 less the payment at the checkout, plus 70 for the top-up,
  // plus the payment when the bill is deleted, less 70 when the top-up is taken back. It has to
  // end at 500 again.
  OpenBill(FlowQ("B-R1"), FlowQ("001-R108"), FlowQ("B-M1"));
  {
    // The voucher is entered by its printed number QJ0001; its row in T_TICKET has the id
    // 001-TK0001, and the later checks use that.
    TInputTicket entry(FBill);
    entry.NumberText = FlowQ("QJ0001");
    entry.Add();
  }
  host.clientAnswer = true;
  boxes.Answer(ID::YES).Answer(ID::OK);
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("储值卡"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  // The amount is read from the payment row and not written here as a number, so the test does not
  // depend on the prices of the demo shop or the worth of the voucher.
  const Currency paid = Currency::fromDouble(
      One(FlowQ("SELECT SUM(F_GATHERING) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1' AND F_TYPE = '储值卡'").arg(id)).toDouble());
  // With a payment of 0 the balance checks below would hold although no money had moved.
  ASSERT_GT(paid, Currency());
  ASSERT_EQ(Balance(FlowQ("B-M1")), Currency(500) - paid);
  // State 1 is a used voucher. It has to be seen here so that the 0 after the delete means
  // something.
  ASSERT_EQ(One(FlowQ("SELECT F_STATE FROM T_TICKET WHERE F_ID = '001-TK0001'")), FlowQ("1"));
  // The top-up the recharge window made with the bill (70 onto the card).
  Sql(FlowQ("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_CLIENTID, F_DATETIME, F_MONEY, F_CANCOSTMONEY, F_SUPPLEMENTTYPE) "
        "SELECT 'B-S1', '001', 'B-M1', F_CHECKOUTDATETIME, 70, 70, '补充' FROM T_CHECKOUT WHERE F_ID = '%1';"
        "INSERT INTO T_SUPPLEMENTPAYMENT (F_ID, F_SupplementID, F_TYPE, F_Money) VALUES ('B-SP1', 'B-S1', '现金', 70);"
        "UPDATE T_CLIENT SET F_CANCOSTMONEY = F_CANCOSTMONEY + 70 WHERE F_ID = 'B-M1';"
        "UPDATE T_CHECKOUT SET F_SupplementMoney = 70 WHERE F_ID = '%1';")
          .arg(id));
  {
    const TAppInfo info;
    info.WriteFlag(TAppInfoKey::IsSendDeleteCheckout, true);
  }
  // A hand-off file left by an earlier run could satisfy the checks at the end, so it goes before
  // the delete.
  QFile::remove(WexoAppFile(FlowQ("sms.txt")));

  TTakingReporTForm form;
  OnBill(form, id);
  boxes.Clear();
  boxes.Answer(ID::YES);
  form.show();
  SaveScreenshot(&form, FlowQ("taking_journal_delete"));
  // The argument chooses the way: false deletes the bill, true opens it for editing.
  form.EditOrDeleteCheckOut(false);
  ASSERT_GE(boxes.Texts().size(), 1);
  const QString question = boxes.Texts()[0];
  EXPECT_TRUE(question.startsWith(FlowQ("您真的要删除单号为[") + id + FlowQ("]的结帐单吗？"))) << question.toStdString();
  for (const char* line : {"该帐单是储值卡结帐,会员余额将自动加回!", "该帐单存在补充金额,补充充值单将被删除,补充金额将自动扣除!",
                           "消费券号:[001-TK0001]"})
    EXPECT_TRUE(question.contains(FlowQ(line))) << line;
  // One box in all: the question was answered and no message of a failure followed it.
  EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(u'\n').toStdString();

  // The bill and its receptions gone; the money back, the top-up taken off.
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), 0);
  // A delete takes the reception along with the checkout, unlike an edit, which keeps it.
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'B-R1'")), 0);
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)), 0);
  // This is the figure after both corrections. A balance of 570 would mean the top-up was not
  // deducted, and 500 less the payment that the money was not given back.
  EXPECT_EQ(Balance(FlowQ("B-M1")), Currency(500));
  EXPECT_TRUE(WordChecks(FlowQ("B-M1")));
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_SUPPLEMENT WHERE F_ID = 'B-S1'")) +
                Count(FlowQ("SELECT COUNT(*) FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = 'B-S1'")),
            0);
  // The log row shows the order of the two corrections. The payment comes back first, while the 70
  // are still on the card: with a payment of 100 the row would read 470 before and 570 after. The
  // deduction of the top-up has a row of its own under the key B-S1.
  EXPECT_EQ(RowsJoined(FlowQ("SELECT F_ACTION, F_OLDMONEY, F_CURMONEY FROM T_MONEYLOG WHERE F_KEYID = '%1' "
                       "AND F_ACTION = '营业流水删单'").arg(id)),
            FlowQ("营业流水删单|") + (Currency(500) - paid + Currency(70)).toString() + u'|' + (Currency(570)).toString());
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_KEYID = 'B-S1' AND F_ACTION = '删除补充充值'")), 1);
  // State and checkout id are joined into one text, so 0 with nothing after the bar says both that
  // the voucher is free and that its link to the bill is gone.
  EXPECT_EQ(One(FlowQ("SELECT F_STATE || '|' || COALESCE(F_CHECKOUTID, '') FROM T_TICKET WHERE F_ID = '001-TK0001'")), FlowQ("0|"));
  // The two change-log rows, the row out of the journal, the member told.
  EXPECT_EQ(Joined(FlowQ("SELECT F_OPERATION FROM T_DATAUPLOADLOG WHERE F_TABLENAME = 'T_CHECKOUT' AND F_KEYID = '%1' "
                         "ORDER BY F_OPERATION").arg(id)),
            FlowQ("删单记录备份,营业流水删单"));
  // The receptions are logged as a quoted list, so the quotes belong to the stored value.
  EXPECT_EQ(One(FlowQ("SELECT F_RECEIVEID FROM T_DATAUPLOADLOG WHERE F_KEYID = '%1' AND F_OPERATION = '营业流水删单'").arg(id)),
            FlowQ("'B-R1'"));
  // The journal is not searched again here: the delete itself takes the row out of the list.
  EXPECT_FALSE(form.cdsCheckOut()->Locate(FlowQ("F_ID"), Variant(id)));
  QFile sms(WexoAppFile(FlowQ("sms.txt")));
  ASSERT_TRUE(sms.open(QIODevice::ReadOnly));
  // The hand-off file is in GBK, so it is decoded before it is compared with the Unicode texts.
  const QString handOff = Gbk::decode(sms.readAll());
  EXPECT_TRUE(handOff.startsWith(FlowQ("13800000001"))) << handOff.toStdString();
  // The member is told the balance after the top-up was deducted, 500, and not the 570 in between.
  EXPECT_TRUE(handOff.contains(FlowQ("结帐单[") + id + FlowQ("]，已删单，新余额为500"))) << handOff.toStdString();

  // A second workstation deleting the same bill is refused; nothing moves.
  int errors = 0;
  QString message;
  // The rule is called directly, as another workstation with an old list would do, without the
  // journal and its question. The server has to notice by itself that the bill is gone.
  TCheckOutRuleClient().DeleteByID(false, id, FlowQ("管理员"), FlowQ("001"), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(message, FlowQ("结账单[") + id + FlowQ("]不存在!"));
  EXPECT_EQ(Balance(FlowQ("B-M1")), Currency(500));
  // The checkout's own row and the reversal's.
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_KEYID = '%1'").arg(id)), 2);
}
TEST_F(BillCorrection, ADeletedStoredValueBillGivesEverythingBackOnce) { ADeletedStoredValueBillGivesEverythingBackOnce(); }
TEST_F(BillCorrectionOnPostgres, ADeletedStoredValueBillGivesEverythingBackOnce) { ADeletedStoredValueBillGivesEverythingBackOnce(); }

// A credit bill edited: the credit and the member's credit total go, the
// bill is open again with its lines and goes to the cashier with the backup
// text, and its next checkout carries that remark.
void BillCorrection::AnEditedCreditBillOpensAgainAndChecksOutWithItsRemark() {
  // The edit reverses the checkout but keeps the reception, so the same bill can go through the
  // pipeline a second time under a new checkout id.
  OpenBill(FlowQ("B-R2"), FlowQ("001-R109"), FlowQ("B-M2"));
  host.clientAnswer = true;
  // The host's payment type has to agree with the type given to SaveCheckOut; both are switched to
  // 现金 for the second checkout.
  host.payType = FlowQ("挂账");
  boxes.Answer(ID::OK).Answer(ID::OK);
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("挂账"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  ASSERT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CREDIT WHERE F_CHECKOUTID = '%1'").arg(id)), 1);
  // The credit total must be above 0 now, or the 0 expected after the edit would prove nothing.
  ASSERT_GT(One(FlowQ("SELECT F_CREDITMONEY FROM T_CLIENT WHERE F_ID = 'B-M2'")).toDouble(), 0);

  TTakingReporTForm form;
  OnBill(form, id);
  boxes.Clear();
  boxes.Answer(ID::YES);
  form.EditOrDeleteCheckOut(true);
  // value(0) gives an empty text when no box appeared, so the check fails with a message instead
  // of reading past the list.
  EXPECT_TRUE(boxes.Texts().value(0).startsWith(FlowQ("您真的要对[") + id + FlowQ("]改单吗？"))) << boxes.Texts().join(u'\n').toStdString();
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), 0);
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CREDIT WHERE F_CHECKOUTID = '%1'").arg(id)), 0);
  EXPECT_DOUBLE_EQ(One(FlowQ("SELECT F_CREDITMONEY FROM T_CLIENT WHERE F_ID = 'B-M2'")).toDouble(), 0);
  // A credit bill took nothing from the stored value, so the balance must stay at 500; giving
  // money back here would raise it.
  EXPECT_EQ(Balance(FlowQ("B-M2")), Currency(500));
  // The link may be NULL or empty once the bill is open again; COALESCE makes both the same.
  EXPECT_EQ(One(FlowQ("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'B-R2'")), QString());
  // Both lines of the bill, the foot bath and the tea, outlive the edit.
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'B-R2'")), 2);
  ASSERT_EQ(cashier.Calls.size(), 1);
  const QString reopened = cashier.Calls[0];
  // The recorded call is its name and the bill, then a bar, then the backup text. The remark is
  // cut out below with section from field 1 on, which keeps everything after the first bar, even
  // if the text holds more bars.
  ASSERT_TRUE(reopened.startsWith(FlowQ("ReopenChangedBill B-R2|/改单记录备份 - "))) << reopened.toStdString();
  EXPECT_TRUE(reopened.contains(FlowQ("结账单号:") + id + u' '));
  // arg replaces %1 and leaves the percent sign of the LIKE pattern alone, since no digit follows
  // it.
  EXPECT_EQ(One(FlowQ("SELECT F_OPERATION FROM T_DATAUPLOADLOG WHERE F_KEYID = '%1' AND F_OPERATION LIKE '%备份'").arg(id)),
            FlowQ("改单记录备份"));

  // Checked out again in the cashier, with the remark.
  host.state.FChangeRemark = reopened.section(u'|', 1);
  host.payType = FlowQ("现金");
  // The data sets still hold the bill as it was at the first checkout, so the reopened bill is
  // read again from the database.
  LoadBill(FlowQ("B-R2"));
  boxes.Clear();
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString again = pipeline.LastCheckOutID();
  EXPECT_NE(again, id);
  EXPECT_TRUE(One(FlowQ("SELECT F_REMARK FROM T_CHECKOUT WHERE F_ID = '%1'").arg(again)).startsWith(FlowQ("/改单记录备份 - ")));
  // The stored remark starts like the backup text and ends by sending the reader to the update
  // log, so its end is checked apart from its beginning.
  EXPECT_TRUE(One(FlowQ("SELECT F_REMARK FROM T_CHECKOUT WHERE F_ID = '%1'").arg(again)).endsWith(FlowQ(" ...详细信息请到更新日志查看")));
  // The reception has to point to the new checkout, which closes the bill again.
  EXPECT_EQ(One(FlowQ("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'B-R2'")), again);
}
TEST_F(BillCorrection, AnEditedCreditBillOpensAgainAndChecksOutWithItsRemark) { AnEditedCreditBillOpensAgainAndChecksOutWithItsRemark(); }
TEST_F(BillCorrectionOnPostgres, AnEditedCreditBillOpensAgainAndChecksOutWithItsRemark) { AnEditedCreditBillOpensAgainAndChecksOutWithItsRemark(); }

// The refusals after the question leave the bill as it was: a stored-value
// part with the balance on the IC card, a mobile-payment part not refunded
// (before the question), a backup the server did not keep.
void BillCorrection::RefusalsLeaveTheBillAsItWas() {
  // One bill serves the three cases, which works because a refused delete leaves it in place. A
  // case that deleted it would make the following ones fail too.
  OpenBill(FlowQ("B-R3"), FlowQ("001-R108"));
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  // The dropped writes have to last beyond the lambda that starts them, through the delete and
  // until the end of the pass, so the object lives out here and is ended by reset.
  std::optional<TDroppedWrites> noBackup;
  struct TCase {
    const char* types;
    std::function<void()> arrange;
    std::vector<int> answers;
    QStringList texts;  // after the question when it is asked
  } cases[] = {
      {"现金|储值卡", [] { SystemParameter.IsMoneySaveCard = 1; }, {ID::YES, ID::OK},
       {FlowQ("余额存在IC卡上时不能删除,以免造成余额不同步！")}},
      {"移动支付|现金",
       [&] { Sql(FlowQ("INSERT INTO T_MICROPAY (F_ID, F_SHOPID, F_CHECKOUTID, F_ISREFUND) VALUES ('B-MP1', '001', '%1', 0)").arg(id)); },
       {ID::OK}, {FlowQ("此结帐单支付方式为微支付,如需改删单需要先退款。")}},
      {"现金",
       [&] {
         // The backup is switched on and its INSERT is dropped, so the server believes it wrote a
         // row that is not there. The delete must then stop before it touches the bill.
         ShopParameter.IsUseDelBusinessDataBackup = true;
         noBackup.emplace(Db(), FlowQ("T_DELBUSINESSBACKUP"), FlowQ("INSERT"));
       },
       {ID::YES, ID::OK}, {FlowQ("操作失败，请检查！")}},
  };
  for (const TCase& c : cases) {
    // The type and the arrangement are written before the form is made, so that the journal loads
    // the row as the case needs it.
    Sql(FlowQ("UPDATE T_CHECKOUT SET F_TYPE = '%1' WHERE F_ID = '%2'").arg(FlowQ(c.types), id));
    c.arrange();
    TTakingReporTForm form;
    OnBill(form, id);
    boxes.Clear();
    for (int a : c.answers) boxes.Answer(a);
    form.EditOrDeleteCheckOut(false);
    const QStringList texts = boxes.Texts();
    // The end of the list is compared, because the question comes first in two cases and not at
    // all in the mobile-payment one: there two boxes with one expected text, here one box with one
    // text.
    EXPECT_EQ(texts.mid(texts.size() - c.texts.size()), c.texts) << c.types;
    EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), 1) << c.types;
    // The reception must still carry the checkout id. A bill whose row remained but whose
    // reception had been opened would be half reversed.
    EXPECT_EQ(One(FlowQ("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'B-R3'")), id) << c.types;
    // The settings of the case are undone after each pass, so that the next refusal comes from its
    // own cause and not from the one before.
    SystemParameter.IsMoneySaveCard = 0;
    ShopParameter.IsUseDelBusinessDataBackup = false;
    Sql(FlowQ("DELETE FROM T_MICROPAY WHERE F_ID = 'B-MP1'"));
    noBackup.reset();
  }
}
TEST_F(BillCorrection, RefusalsLeaveTheBillAsItWas) { RefusalsLeaveTheBillAsItWas(); }
TEST_F(BillCorrectionOnPostgres, RefusalsLeaveTheBillAsItWas) { RefusalsLeaveTheBillAsItWas(); }

// The stock the bill took out comes back with the delete (stock taken at
// checkout, AutoUpdateStorageType 2), in one save with its lines gone.
void BillCorrection::TheStockTakenOutComesBack() {
  // The stock rows are written by hand, so the test covers the way back and not the booking at
  // checkout.
  OpenBill(FlowQ("B-R4"), FlowQ("001-R108"));
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  const QString month = CurrentMonth;
  // Month and storage type are set after the checkout, so they apply to the delete. The month has
  // to equal F_MONTH of the two rows below, and the old month is put back straight after the
  // delete.
  CurrentMonth = FlowQ("B-2026-12");
  SystemParameter.AutoUpdateStorageType = 2;
  // What the checkout's stock-out booked: two teas out of the depot.
  Sql(FlowQ("INSERT INTO T_TAKEOUTDETAIL (F_AUTOID, F_ID, F_MONTH, F_GOODSID, F_AMOUNT, F_DEPOTID, F_SHOPID) "
            "VALUES (990001, '%1', 'B-2026-12', 'D008', 2, 'B-DEP', '001');"
            "INSERT INTO T_STORAGE (F_AUTOID, F_GOODSID, F_SHOPID, F_MONTH, F_DEPOTID, F_INITIAL, F_OUT) "
            "VALUES (990001, 'D008', '001', 'B-2026-12', 'B-DEP', 10, 2);")
          .arg(id));
  TTakingReporTForm form;
  OnBill(form, id);
  boxes.Clear();
  boxes.Answer(ID::YES);
  form.EditOrDeleteCheckOut(false);
  CurrentMonth = month;
  EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(u'\n').toStdString();
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_TAKEOUTDETAIL WHERE F_ID = '%1'").arg(id)), 0);
  // The 2 taken out are subtracted again, 2 - 2 = 0, and the detail row that recorded them is
  // gone.
  EXPECT_DOUBLE_EQ(One(FlowQ("SELECT F_OUT FROM T_STORAGE WHERE F_AUTOID = 990001")).toDouble(), 0);
  // TearDown does not reach this row, as T_STORAGE is not among its tables.
  Sql(FlowQ("DELETE FROM T_STORAGE WHERE F_AUTOID = 990001"));
}
TEST_F(BillCorrection, TheStockTakenOutComesBack) { TheStockTakenOutComesBack(); }
TEST_F(BillCorrectionOnPostgres, TheStockTakenOutComesBack) { TheStockTakenOutComesBack(); }

// The question shown for real (the program's Qt message box) over the
// journal, shot with it and answered No: nothing is deleted.
class TQuestionShot : public TMessageBoxHost {
 public:
  // The object takes the place of the installed message box host for its lifetime and gives it
  // back at the end, so the scope around it bounds the calls it answers.
  explicit TQuestionShot(QWidget* aWindow) : FWindow(aWindow), FOld(TMessageBoxHost::Install(this)) {}
  ~TQuestionShot() override { TMessageBoxHost::Install(FOld); }
  QStringList texts;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override {
    texts << text;
    // MessageBox below does not return while the box is open. The timer is therefore set before it
    // and fires inside the event loop of the box.
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      // Grabbing the window leaves out the box, which is a window of its own. Both are grabbed,
      // and the box is painted onto the picture, centred and 20 pixels from the top.
      QPixmap picture = FWindow->grab();
      const QPixmap shown = box->grab();
      // The painter is a temporary that ends with this statement, so the picture is finished
      // before the label takes it.
      QPainter(&picture).drawPixmap((picture.width() - shown.width()) / 2, 20, shown);
      // SaveScreenshot takes a widget, so the combined picture is put into a label of the same
      // size.
      QLabel both;
      both.setPixmap(picture);
      both.resize(picture.size());
      SaveScreenshot(&both, FlowQ("taking_journal_question"));
      // The button is found by the text the program's own host gives to No. Its click closes the
      // box and lets the call below return that answer.
      for (QAbstractButton* b : box->buttons())
        if (b->text() == MessageBoxButtonText(ID::NO)) b->click();
    });
    return TQtMessageBoxHost::Instance().MessageBox(parent, text, caption, flags);
  }
  // The other dialogs answer as if cancelled.
  bool InputQuery(QWidget*, const QString&, const QString&, QString*, bool) override { return false; }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
  QString ExistingDirectory(QWidget*, const QString&, const QString&) override { return QString(); }

 private:
  QWidget* FWindow;
  TMessageBoxHost* FOld;
};

TEST_F(BillCorrection, NoToTheQuestionKeepsTheBill) {
  OpenBill(FlowQ("B-R5"), FlowQ("001-R108"));
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  TTakingReporTForm form;
  OnBill(form, id);
  form.resize(1000, 420);
  form.show();
  {
    TQuestionShot shot(&form);
    form.EditOrDeleteCheckOut(false);
    // The whole text is compared here. This bill has no member, voucher or top-up, so the question
    // holds none of the extra lines and ends with the note on credit bills.
    EXPECT_EQ(shot.texts, QStringList{FlowQ("您真的要删除单号为[") + id + FlowQ("]的结帐单吗？\r\r如该帐单存在挂账单,挂账单将被删除!")});
  }
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), 1);
  // The row is also still in the list, not just in the database.
  EXPECT_TRUE(form.cdsCheckOut()->Locate(FlowQ("F_ID"), Variant(id)));
}

// The figures agree after a delete and an edit checked out again: the
// takings journal, the takings report (kind 3) and the day's checkouts give
// one consumption total, and the journal's cash column the cash payments.
void BillCorrection::TheFiguresAgreeAfterADeleteAndAnEdit() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  // The period is kept narrow so that it holds the bills of this test. The second of slack before
  // it and the minute after it keep a checkout inside even if its time is stored in whole seconds.
  const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
  OpenBill(FlowQ("B-R6"), FlowQ("001-R108"));
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString deleted = pipeline.LastCheckOutID();
  OpenBill(FlowQ("B-R7"), FlowQ("001-R109"));
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString edited = pipeline.LastCheckOutID();
  {
    TTakingReporTForm form;
    OnBill(form, deleted);
    boxes.Clear();
    boxes.Answer(ID::YES);
    form.EditOrDeleteCheckOut(false);
    // The second bill is located in the same list, without a new search: the delete before it must
    // have left the other rows usable. The edit then works on this row.
    ASSERT_TRUE(form.cdsCheckOut()->Locate(FlowQ("F_ID"), Variant(edited)));
    boxes.Clear();
    boxes.Answer(ID::YES);
    form.EditOrDeleteCheckOut(true);
  }
  // The edited bill is open again under the same reception and is loaded anew for its second
  // checkout.
  LoadBill(FlowQ("B-R7"));
  boxes.Clear();
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QDateTime end = QDateTime::currentDateTime().addSecs(60);

  // The expected figures come straight from the tables, so that the journal and the reports are
  // measured against the stored bills and not just against each other.
  const Currency stored = Currency::fromDouble(
      One(FlowQ("SELECT SUM(F_CONSUME) FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'B-%'")).toDouble());
  const Currency cash = Currency::fromDouble(
      One(FlowQ("SELECT SUM(p.F_GATHERING) FROM T_CHECKOUTPAYMENT p JOIN T_CHECKOUT c ON c.F_ID = p.F_CHECKOUTID "
                "WHERE c.F_RECEIVEID LIKE 'B-%' AND p.F_TYPE = '现金'")).toDouble());
  // A total of 0 would let empty reports pass.
  ASSERT_GT(stored, Currency());
  // Of three checkouts one is left: the first was deleted, the second reversed by the edit, and
  // the third replaced it.
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'B-%'")), 1);

  Currency journal, journalCash;
  {
    // A new journal is opened, so the rows are read from the server and are not what the earlier
    // form kept.
    TTakingReporTForm form;
    form.WaitForLoad();
    form.dbdtehStart->setDateTime(start);
    form.dbdtehEnd->setDateTime(end);
    form.SearchCheckOut();
    form.WaitForLoad();
    TClientDataSet* rows = form.cdsCheckOut();
    for (rows->First(); !rows->Eof(); rows->Next()) {
      journal += rows->FieldByName(FlowQ("F_CONSUME"))->AsCurrency();
      // The journal has a column named after the payment type, so the cash of a bill is read by
      // the name 现金.
      journalCash += rows->FieldByName(FlowQ("现金"))->AsCurrency();
    }
  }
  Currency report, handOver;
  {
    // The report templates are copied into the program's folder before the form is made, which
    // looks for them there.
    QProcess::execute(FlowQ("cp"), {FlowQ("-r"), TestReportDir(), WexoAppPath()});
    TWorkerSaleReporTForm w;
    w.SetPrintModal(cTakingReport);
    // The button and the busy state are both waited for, up to 10 seconds, before the dates
    // change. A click during a running load could leave the rows of the default period in the
    // list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
    w.dbdtehStart->setDateTime(start);
    w.dbdtehEnd->setDateTime(end);
    w.bbtnRefsh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
    TClientDataSet* m = w.cdsMain();
    // The takings report is summed over its rows, since it may split the period into several.
    for (m->First(); !m->Eof(); m->Next()) report += m->FieldByName(FlowQ("F_CONSUME"))->AsCurrency();
    // The operator's hand-over of the same period.
    w.SetPrintModal(cHandOverReport);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
    // The dates are set again after the change of kind, so that both reports are asked for the
    // same period.
    w.dbdtehStart->setDateTime(start);
    w.dbdtehEnd->setDateTime(end);
    w.bbtnRefsh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnRefsh->isEnabled() && !w.IsBusy(); }, 10000));
    // The hand-over total is read from the first row and not summed. The data set is the same
    // object as before, now filled by the other kind.
    m->First();
    handOver = m->FieldByName(FlowQ("F_CONSUME"))->AsCurrency();
  }
  EXPECT_EQ(journal, stored);
  EXPECT_EQ(journalCash, cash);
  EXPECT_EQ(report, stored);
  // A bill counted twice after the edit, or a deleted one still counted, would make one of these
  // four figures differ from the tables.
  EXPECT_EQ(handOver, stored);
}
TEST_F(BillCorrection, TheFiguresAgreeAfterADeleteAndAnEdit) { TheFiguresAgreeAfterADeleteAndAnEdit(); }
TEST_F(BillCorrectionOnPostgres, TheFiguresAgreeAfterADeleteAndAnEdit) { TheFiguresAgreeAfterADeleteAndAnEdit(); }

// Without right 17 (or 32) the operator is asked for a temporary grant of
// it; a refused grant runs nothing, a granted one goes on to the question.
TEST_F(BillCorrection, WithoutTheRightATemporaryGrantIsAsked) {
  OpenBill(FlowQ("B-R8"), FlowQ("001-R108"));
  ASSERT_TRUE(pipeline.SaveCheckOut(FlowQ("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  ShopParameter.IsTempAccredit = true;
  // The rights are a text of 0 and 1 counted from 0, so right 17 is at index 16 and right 32 at
  // index 31.
  UserPopedom[16] = u'0';
  UserPopedom[31] = u'0';
  QStringList asked;
  bool grant = false;
  // The grant is answered by this function instead of a dialog. It records what was asked, names
  // the granting user through oUser and reads grant at the time of the call, so the answer can
  // change in the middle of the test.
  ModuleRegistry().Refill<TTempAccreditService>().Grant = [&](int aRight, const QString& aFrom, const QString& aSummary,
                                                               QString& oUser) {
    asked << QString::number(aRight) + u'|' + aFrom + u'|' + aSummary;
    oUser = FlowQ("店长");
    return grant;
  };
  TTakingReporTForm form;
  OnBill(form, id);
  boxes.Clear();
  // The button handlers are called here, and not EditOrDeleteCheckOut as in the other tests,
  // because the right is asked for on the way from the button.
  form.bbtnDeleteClick();
  form.bbtnCancelClick();
  // Delete asks for right 17 and edit for right 32, both with the name of the operation and the
  // operator who wants it.
  EXPECT_EQ(asked, (QStringList{FlowQ("17|营业流水删单|操作员:管理员"), FlowQ("32|营业流水改单|操作员:管理员")}));
  // No box may appear while the grant is refused, not even the question.
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
  grant = true;
  // No is queued for the question, so the granted delete stops there and the bill can still be
  // counted at the end.
  boxes.Answer(ID::NO);
  form.bbtnDeleteClick();
  EXPECT_TRUE(boxes.Texts().value(0).startsWith(FlowQ("您真的要删除单号为["))) << boxes.Texts().join(u'\n').toStdString();
  EXPECT_EQ(Count(FlowQ("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), 1);
}

}  // namespace
