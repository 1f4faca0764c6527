// The checkout pipeline against the in-process server with the demo shop:
// a bill saved from the door, loaded as the cashier loads it, checked out
// through a scripted window; the packet's tables, the room, cleaning,
// rotation statistics and change log afterwards; a refused save that puts
// the bill back and succeeds the second time with nothing doubled; the
// payment windows that are not there yet; the pay library missing; the
// QR-code twin; the main roads on SQLite and on PostgreSQL.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include "appserver/database.h"
#include "checkout/cash_check_out_pipeline.h"
#include "cards/money_log.h"
#include "cards/verification_word.h"
#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/checkout_module.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/wexo_background_worker.h"
#include "pay/orders/wexo_pay_library.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/staff/storage_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/save_all_packet.h"
#include "reception/receive_merge.h"
#include "reception/receive_prepay.h"
#include "reportengine/report.h"
#include "serverlink/proxy_base.h"
#include "tests/cashier/check_out_pipeline_host.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/cloud_peer.h"
#include "tests/support/test_paths.h"
#include "tests/support/app_server_fixture.h"
#include "online/quorna_auth.h"
#include "proxies/frontdesk/checkout_save.h"

// Texts readable in failures.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class CheckOutPipeline : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    host.Install(FContext);
    SystemParameter.CanCheckBeforeEndConsume = true;
    for (const char* id : {"IsAllowSetHandBrandNull", "IsDepurate", "IsUseWorkerQueue", "IsCompelVerificationClinetCanMoney"})
      FShopValues << qMakePair(Q(id), One(Q("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID = '%1'").arg(Q(id))));
    SetShopParameter(Q("IsAllowSetHandBrandNull"), Q("1"));
    QDir(FFixture->Folder()).mkpath(Q("Report"));
    QFile::copy(TestReportDir() + Q("/CheckOut.frf"), FFixture->Folder() + Q("/Report/CheckOut.frf"));
    TCashPrintBehavior::SetPrintOutput([this](TReport&, int copies, bool) { printed << copies; });
    RoomCallbacks();
  }
  void TearDown() override {
    for (const auto& [id, value] : FShopValues)
      if (value != u"<none>") SetShopParameter(id, value);
    TCashPrintBehavior::SetPrintOutput({});
    SetWexoPayLibrarySource({});
    Sql(Q("DELETE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID IN (SELECT F_ID FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'P-%');"
          "DELETE FROM T_MONEYLOG WHERE F_MEMBERID LIKE 'P-%'; DELETE FROM T_CREDIT WHERE F_CLIENTID LIKE 'P-%'; DELETE FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'P-%';"
          "DELETE FROM T_WORKERQUEUESTATISTICS WHERE F_CONSUMEWORKERID LIKE 'P-%';"
          "DELETE FROM T_WORKERQUEUESTATISTICS_H WHERE F_CONSUMEWORKERID LIKE 'P-%';"
          "DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID LIKE 'P-%'; DELETE FROM T_CONSUME WHERE F_RECEIVEID LIKE 'P-%';"
          "DELETE FROM T_DEPURATE WHERE F_ROOMID IN ('001-R108', '001-R109', '001-R208', '001-R209');"
          "DELETE FROM T_DATAUPLOADLOG; DELETE FROM T_RECEIVE WHERE F_ID LIKE 'P-%'; DELETE FROM T_CLIENT WHERE F_ID LIKE 'P-%';"));
    TRoomRuleClient().UpdateStateByID(Q("'001-R108','001-R109','001-R208','001-R209'"), false);
    if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset();
    TReceptionTest::TearDown();
  }

  // A bill saved at the door with a foot bath by a technician and a tea,
  // loaded for the checkout as the cashier merges it.
  void OpenBill(const QString& bill, const QString& room, const QString& member = QString()) {
    ASSERT_EQ(OpenTestBill(bill, room, QString(),
                           {{bill + Q("-L1"), Q("D001"), Q("001-DA06")}, {bill + Q("-L2"), Q("D008"), QString()}})
                  .first,
              0);
    if (!member.isEmpty())
      Sql(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_CANCOSTMONEY, F_PRESENTMONEY, F_REBATE, F_GOODSREBATE, F_SERVEREBATE) "
            "VALUES ('%1', '王五', 500, 30, 100, 100, 100); UPDATE T_RECEIVE SET F_CLIENTID = '%1' WHERE F_ID = '%2';")
              .arg(member, bill));
    TReceiveMerge merge(FBill);
    ASSERT_TRUE(merge.AddToCheckOut(bill, TReceivePriorType::Bill));
  }
  static int Count(const QString& sql) { return One(sql).toInt(); }
  static QString InMemory(TClientDataSet* ds, const char* field) { return checkout::Str(ds, Q(field)); }

  // Walked on SQLite and on PostgreSQL.
  void CashCheckOutStoresTheBillAndItsAftermath();
  void ALostAnswerIsTakenAsTheServerHasIt();
  void CheckoutTakesTheStockGoodsOutOfTheDepot();
  void CreditPutsTheBillOnTheMembersAccount();

  QList<QPair<QString, QString>> FShopValues;
  TCashFormContext FContext;
  TPipelineHost host;
  TCashCheckOutPipeline pipeline{Session(), host, host};
  TDialogAnswerer boxes;
  QList<int> printed;
};

using CheckOutPipelineOnPostgres = BoardOnPostgres<CheckOutPipeline>;

}  // namespace

// A cash checkout of a room's bill, from the click to the stored packet and
// everything after it: receptions, lines, checkout and payment rows stored
// together; the room waits for cleaning and the boards are told; the
// technician's turn is counted; the change log has the checkout; the receipt
// is printed and the window starts a new bill.
void CheckOutPipeline::CashCheckOutStoresTheBillAndItsAftermath() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  SetShopParameter(Q("IsDepurate"), Q("1"));
  SetShopParameter(Q("IsUseWorkerQueue"), Q("1"));
  SystemParameter.IsDataUpLoad = true;
  host.state.cbCheckOutPrint = true;
  host.state.edtPrintPages = 2;
  OpenBill(Q("P-R1"), Q("001-R108"));
  std::vector<int> done;
  TWexoBackgroundWorker::SetCompletionHandler([&](int id) { done.push_back(id); });
  TWexoBackgroundWorker::InitBackgroundWork();
  ModuleRegistry().Clear();
  RegisterCheckoutModule(ModuleRegistry());

  EXPECT_TRUE(pipeline.SaveCheckOut(Q("现金")));
  TWexoBackgroundWorker::Schedule(1001, {{Q("MsgId"), 1001}});  // marks the end of the queue
  QDeadlineTimer deadline(20000);
  while (std::count(done.begin(), done.end(), 1001) < 2 && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  TWexoBackgroundWorker::CleanBackgroundWork();
  TWexoBackgroundWorker::SetCompletionHandler({});
  TWexoBackgroundWorker::SetJobHandler(1001, {});
  ModuleRegistry().Clear();

  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::Stored);
  const QString id = pipeline.LastCheckOutID();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(SaveAllPacketTables(pipeline.LastPacket()),
            (QStringList{Q("T_CHECKOUT"), Q("T_RECEIVE"), Q("T_CHECKOUTPAYMENT")}));
  const QString total = One(Q("SELECT SUM(F_GATHERINGSUM) FROM T_CONSUME WHERE F_RECEIVEID = 'P-R1'"));
  EXPECT_GT(total.toDouble(), 0);
  EXPECT_EQ(One(Q("SELECT F_TYPE || '|' || F_RECEIVEID || '|' || F_USERID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)),
            Q("现金|P-R1|管理员"));
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_GATHERINGSUM FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)).toDouble(), total.toDouble());
  EXPECT_EQ(One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'P-R1'")), id);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'P-R1' AND F_ENDDATETIME IS NULL")), 0);
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)), Q("现金"));
  EXPECT_DOUBLE_EQ(One(Q("SELECT SUM(F_GATHERING) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)).toDouble(),
                   total.toDouble());
  EXPECT_EQ(BoardState(Q("001-R108")), Q("空闲|待清扫"));
  // The room waits for cleaning, on every workstation's board.
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = '001-R108' AND F_STATE = 0")), 1);
  EXPECT_GE(RoomCallbacks(), 1);
  // The technician's turn, and the change log of the checkout.
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS WHERE F_CONSUMEWORKERID = 'P-R1-L1-W'")), 1);
  EXPECT_GE(Count(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_TABLENAME = 'T_CHECKOUT' AND F_KEYID = '%1'").arg(id)), 1);
  // The receipt, then a new bill; nothing of the old one is pending.
  EXPECT_EQ(printed, QList<int>{2});
  EXPECT_EQ(host.calls.mid(host.calls.indexOf(Q("CheckClientBirthday")) - 2),
            (QStringList{Q("SetReceiveID()"), Q("ResetGoodsInput"), Q("CheckClientBirthday"), Q("Grid(1)")}));
  EXPECT_TRUE(host.calls.contains(Q("ReloadRoomViews")));
  EXPECT_EQ(FBill.cdsReceive->ChangeCount(), 0);
  EXPECT_EQ(FBill.cdsConsume->ChangeCount(), 0);
  EXPECT_FALSE(FBill.cdsCheckoutPayment->Active());
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// In cloud member mode a member's bill checked out in cash is saved on the
// shop's server first and then copied to the cloud as one document.
class CloudCheckOutPipeline : public CheckOutPipeline {
 protected:
  void SetUp() override {
    CheckOutPipeline::SetUp();
    FSaved = ShopParameter;
    ShopParameter.EnableOnlineMemberService = true;
    ShopParameter.OnlineMemberServiceURI = cloud.MemberUri();
    ShopParameter.OnlineAuthServiceURI = cloud.AuthUri();
    QuornaReLogin();
    cloud.Put("members", QJsonObject{{"id", "P-M9"}, {"name", QStringLiteral(u"云端王五")}, {"cancostmoney", 500}});
    ModuleRegistry().Clear();
    RegisterCheckoutModule(ModuleRegistry());
    OpenBill(Q("P-R9"), Q("001-R109"), Q("P-M9"));
    host.clientAnswer = true;  // the member confirms
    host.payType = Q("现金");
  }
  void TearDown() override {
    ShopParameter = FSaved;
    ResetQuornaToken();
    ModuleRegistry().Clear();
    CheckOutPipeline::TearDown();
  }
  TCloudPeer cloud;
  TShopWorkerQueueParameter FSaved;
};

TEST_F(CloudCheckOutPipeline, TheSavedCheckoutIsCopiedToTheCloud) {
  EXPECT_TRUE(pipeline.SaveCheckOut(Q("现金")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::Stored);
  const QString id = pipeline.LastCheckOutID();
  EXPECT_EQ(One(Q("SELECT F_RECEIVEID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), Q("P-R9"));
  EXPECT_EQ(One(Q("SELECT F_NAME FROM T_CLIENT WHERE F_ID = 'P-M9'")), QStringLiteral(u"云端王五"));
  const QJsonArray docs = cloud.Table("checkouts");
  ASSERT_EQ(docs.size(), 1);
  const QJsonObject doc = docs[0].toObject();
  EXPECT_EQ(doc.value("checkOutDTO").toObject().value("id").toString(), id);
  EXPECT_EQ(doc.value("receiveDTOs").toArray().size(), 1);
  EXPECT_EQ(doc.value("consumeDTOs").toArray().size(), 2);
  EXPECT_EQ(doc.value("clientDTO").toObject().value("id").toString(), Q("P-M9"));
  EXPECT_TRUE(doc.value("checkoutPayMentDTOs").isArray());
  const std::string body = cloud.Peer().Requests().back().body;
  EXPECT_LT(body.find("\"checkOutDTO\""), body.find("\"receiveDTOs\""));
  EXPECT_LT(body.find("\"receiveDTOs\""), body.find("\"consumeDTOs\""));
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// A copy the cloud does not answer "true" is reported after the local
// save, which stands.
TEST_F(CloudCheckOutPipeline, ARefusedCopyIsReportedAfterTheLocalSave) {
  cloud.Peer().SetScript("/member/client/checkout/save", {200, R"({"result":"false"})"});
  boxes.Answer(1);
  EXPECT_TRUE(pipeline.SaveCheckOut(Q("现金")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::Stored);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'P-R9'")), 1);
  EXPECT_EQ(boxes.Texts(), QStringList{CheckoutCloudSaveErrorText});
}

// The server refuses the packet half way (its payment rows): nothing of it
// is stored, the cashier is told why, and the bill is as before the
// checkout: no checkout id, the member's money, no end times. The second
// try stores everything once: one checkout, one payment row, one balance
// log row, the money taken once, one turn of the technician.
TEST_F(CheckOutPipeline, RefusedHalfWayThenStoredOnceOnTheSecondTry) {
  SetShopParameter(Q("IsUseWorkerQueue"), Q("1"));
  SetShopParameter(Q("IsCompelVerificationClinetCanMoney"), Q("1"));
  OpenBill(Q("P-R2"), Q("001-R109"), Q("P-M1"));
  host.clientAnswer = true;
  Db().Exec(Q("CREATE TRIGGER P_REFUSE BEFORE INSERT ON T_CHECKOUTPAYMENT BEGIN SELECT RAISE(ABORT, 'refused'); END"));

  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("储值卡")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::SaveFailed);
  ASSERT_EQ(boxes.Texts().size(), 2);
  EXPECT_TRUE(boxes.Texts()[0].startsWith(Q("确认将从P-M1卡扣去"))) << boxes.Texts()[0].toStdString();
  EXPECT_TRUE(boxes.Texts()[1].startsWith(TCashCheckOutPipeline::SaveErrorText + Q("T_CHECKOUTPAYMENT")))
      << boxes.Texts()[1].toStdString();
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'P-R2'")), 0);
  EXPECT_EQ(One(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'P-R2'")), QString());
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'P-M1'")).toDouble(), 500);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'P-M1'")), 0);
  TClientDataSet* receive = FBill.cdsReceive;
  TClientDataSet* lines = FBill.cdsConsume;
  EXPECT_EQ(InMemory(receive, "F_CHECKOUTID"), QString());
  EXPECT_EQ(checkout::Money(FBill.cdsClient, Q("F_CANCOSTMONEY")), Currency(500));
  EXPECT_FALSE(FBill.cdsCheckOut->Active());
  EXPECT_FALSE(host.state.FIsPriorCheckOut);
  for (lines->First(); !lines->Eof(); lines->Next()) EXPECT_TRUE(checkout::IsNull(lines, Q("F_ENDDATETIME")));
  const int turns = Count(Q("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS WHERE F_CONSUMEWORKERID = 'P-R2-L1-W'"));

  Db().Exec(Q("DROP TRIGGER P_REFUSE"));
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_TRUE(pipeline.SaveCheckOut(Q("储值卡")));
  const QString id = pipeline.LastCheckOutID();
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'P-R2'")), 1);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)), 1);
  EXPECT_EQ(One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'P-R2'")), id);
  const double total = One(Q("SELECT SUM(F_GATHERINGSUM) FROM T_CONSUME WHERE F_RECEIVEID = 'P-R2'")).toDouble();
  const double balance = One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'P-M1'")).toDouble();
  EXPECT_DOUBLE_EQ(balance, 500 - total);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_PRESENTMONEY FROM T_CLIENT WHERE F_ID = 'P-M1'")).toDouble(), 30);
  EXPECT_EQ(One(Q("SELECT F_CONSUMETOTALTIME FROM T_CLIENT WHERE F_ID = 'P-M1'")), Q("1"));
  EXPECT_EQ(One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = 'P-M1'")),
            MakeVerificationWord(Q("P-M1"), Currency::fromDouble(balance).toString(), VerificationKey()));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'P-M1'")), 1);
  EXPECT_EQ(One(Q("SELECT F_ACTION || '|' || F_KEYID || '|' || F_REMARK FROM T_MONEYLOG WHERE F_MEMBERID = 'P-M1'")),
            Q("刷卡消费|") + id + Q("|通过[刷卡消费]余额从[500]变化到[") + QString::number(balance) + u']');
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_WORKERQUEUESTATISTICS WHERE F_CONSUMEWORKERID = 'P-R2-L1-W'")), turns);
  ASSERT_EQ(boxes.Texts().size(), 4);
  EXPECT_TRUE(boxes.Texts()[3].startsWith(Q("卡号：P-M1\r姓名：王五\r余额："))) << boxes.Texts()[3].toStdString();
}

// The link lost with the checkout's answer: the server is asked. Refused
// there, the bill is put back as it was; stored there, the checkout goes on
// as stored (the receipt, the room, a new bill), nothing stored twice.
void CheckOutPipeline::ALostAnswerIsTakenAsTheServerHasIt() {
  host.state.cbCheckOutPrint = true;
  OpenBill(Q("P-R3"), Q("001-R109"));
  TAnswerDropper relay(FFixture->Server().Port(), "SaveByAllDelta");
  TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
  const bool sqlite = Db().Settings().kind == TSqlDialect::Kind::SQLite;
  if (sqlite) {  // the refusal is a trigger of SQLite's
    Db().Exec(Q("CREATE TRIGGER P_REFUSE BEFORE INSERT ON T_CHECKOUTPAYMENT BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    relay.Arm();
    boxes.Answer(ID::OK);
    EXPECT_FALSE(pipeline.SaveCheckOut(Q("现金")));
    EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::SaveFailed);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(TCashCheckOutPipeline::SaveErrorText + Q("Socket Error")))
        << boxes.Texts()[0].toStdString();
    EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'P-R3'")), 0);
    EXPECT_EQ(InMemory(FBill.cdsReceive, "F_CHECKOUTID"), QString());
    EXPECT_TRUE(printed.isEmpty());
    Db().Exec(Q("DROP TRIGGER P_REFUSE"));
  }
  relay.Arm();
  EXPECT_TRUE(pipeline.SaveCheckOut(Q("现金")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::Stored);
  const QString id = pipeline.LastCheckOutID();
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'P-R3'")), 1);
  EXPECT_EQ(One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'P-R3'")), id);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)), 1);
  EXPECT_EQ(printed, QList<int>{1});
  EXPECT_EQ(BoardState(Q("001-R109")), Q("空闲|"));
  EXPECT_EQ(FBill.cdsReceive->ChangeCount(), 0);
  EXPECT_EQ(boxes.Texts().size(), sqlite ? 1 : 0) << boxes.Texts().join(u'\n').toStdString();
}

// A payment stage cancelled, or a payment window that is not there yet:
// nothing is stored and the bill is as it was.
TEST_F(CheckOutPipeline, NoPaymentLeavesTheBillAsItWas) {
  OpenBill(Q("P-R3"), Q("001-R208"));
  struct TCase {
    const char* type;
    int payAnswer;
    bool notYet;
  } cases[] = {{"现金", 2, false}, {"银行卡", 0, false}, {"储值卡", 1, true}, {"挂账", 1, true}, {"移动支付", 1, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.type);
    host.payAnswer = c.payAnswer;
    if (c.notYet) boxes.Answer(ID::OK);
    EXPECT_FALSE(pipeline.SaveCheckOut(Q(c.type)));
    EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::Cancelled);
    EXPECT_EQ(boxes.Texts(), c.notYet ? QStringList{Q("该功能暂未开放!")} : QStringList{});
    boxes.Clear();
    EXPECT_FALSE(FBill.cdsCheckOut->Active());
    EXPECT_EQ(InMemory(FBill.cdsReceive, "F_CHECKOUTID"), QString());
    TClientDataSet* lines = FBill.cdsConsume;
    for (lines->First(); !lines->Eof(); lines->Next()) EXPECT_TRUE(checkout::IsNull(lines, Q("F_ENDDATETIME")));
    EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'P-R3'")), 0);
  }
  // The window's grid is enabled again after every try.
  EXPECT_EQ(host.calls.count(Q("Grid(0)")), 5);
  EXPECT_EQ(host.calls.count(Q("Grid(1)")), 5);
}

// The guards before the checkout: a checked-out bill ends at once, a bill
// locked by its prior checkout marks the checkout to go on, a bill without
// lines asks, and unfinished lines are refused when the shop wants them
// finished.
TEST_F(CheckOutPipeline, GuardsBeforeTheCheckout) {
  OpenBill(Q("P-R4"), Q("001-R209"));
  host.lockPriorCheckOut = true;
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("银行卡")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::Locked);
  EXPECT_TRUE(host.state.cbCheckOutGoOn);
  EXPECT_EQ(host.state.cbCheckOutGoOnCaption, Q("银行卡"));
  host.lockPriorCheckOut = false;

  SystemParameter.CanCheckBeforeEndConsume = false;
  boxes.Answer(ID::OK);
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("现金")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::Refused);
  EXPECT_EQ(boxes.Texts(), QStringList{TCashCheckOutPipeline::UnfinishedText});
  EXPECT_FALSE(host.calls.contains(Q("InputCheckOutPay")));
  boxes.Clear();

  TClientDataSet* receive = FBill.cdsReceive;
  receive->Edit();
  receive->FieldByName(Q("F_CHECKOUTID"))->SetAsString(Q("001-999999"));
  receive->Post();
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("现金")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::Ended);
  EXPECT_TRUE(boxes.Texts().isEmpty());
  receive->CancelUpdates();

  FBill.cdsConsume->EmptyDataSet();
  boxes.Answer(ID::NO);
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("现金")));
  EXPECT_EQ(boxes.Texts(), QStringList{TCashCheckOutPipeline::NoLinesText});
}

// The pay order of a member who confirmed on the phone, with the pay
// library missing: the cashier is told, and the rest of the checkout's
// aftermath still runs: states, cleaning, receipt, new bill, nothing left
// pending.
TEST_F(CheckOutPipeline, MissingPayLibraryStillFinishesTheCheckout) {
  SetShopParameter(Q("IsDepurate"), Q("1"));
  host.state.cbCheckOutPrint = true;
  host.state.FPayOrderID = Q("PO-1");
  SetWexoPayLibrarySource([] { return std::unique_ptr<TWexoPayLibrary>(); });
  OpenBill(Q("P-R5"), Q("001-R208"));
  boxes.Answer(ID::OK);
  EXPECT_TRUE(pipeline.SaveCheckOut(Q("现金")));
  EXPECT_EQ(boxes.Texts(), QStringList{WexoPayMissingText});
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_DEPURATE WHERE F_ROOMID = '001-R208' AND F_STATE = 0")), 1);
  EXPECT_EQ(printed, QList<int>{1});
  EXPECT_TRUE(host.calls.contains(Q("SetReceiveID()")));
  EXPECT_EQ(FBill.cdsReceive->ChangeCount(), 0);
}

// The QR-code twin: the stored value of the member who confirmed, never
// the gift money; the remark says so; no bath amounts in the packet; the
// lines unfiltered afterwards; the closing on the window's box.
TEST_F(CheckOutPipeline, QRCodeCheckOutTakesTheStoredValueOnly) {
  OpenBill(Q("P-R6"), Q("001-R209"), Q("P-M2"));
  host.clientAnswer = true;
  host.state.FPayOrderID = Q("PO-2");
  host.state.cbCloseAfterSave = true;
  SetWexoPayLibrarySource([] {
    auto l = std::make_unique<TWexoPayLibrary>(BuiltInWexoPayLibrary());
    l->WexoPayFinishOrder = [](const QString&, const QString&, const QString&, TDBXConnection*) { return true; };
    return l;
  });
  FBill.cdsConsume->SetFilter(Q("F_ID = 'P-R6-L1'"));
  FBill.cdsConsume->SetFiltered(true);
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_TRUE(pipeline.SaveQRCodeCheckOut(Q("P-M2")));
  EXPECT_TRUE(host.calls.contains(Q("InputClientByQRCode(P-M2)")));
  const QString id = pipeline.LastCheckOutID();
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), Q("储值卡"));
  EXPECT_TRUE(One(Q("SELECT F_REMARK FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)).startsWith(Q("微信确认会员 ")));
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_PRESENTMONEY FROM T_CLIENT WHERE F_ID = 'P-M2'")).toDouble(), 30);
  EXPECT_LT(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'P-M2'")).toDouble(), 500);
  EXPECT_FALSE(SaveAllPacketTables(pipeline.LastPacket()).contains(Q("T_BathAmount")));
  EXPECT_TRUE(SaveAllPacketTables(pipeline.LastPacket()).contains(Q("T_MONEYLOG")));
  EXPECT_FALSE(FBill.cdsConsume->Filtered());
  EXPECT_EQ(host.calls.mid(host.calls.size() - 2), (QStringList{Q("CheckClientBirthday"), Q("Grid(1)")}));
  EXPECT_TRUE(host.calls.contains(Q("CloseWindow")));
  ASSERT_EQ(boxes.Texts().size(), 2);
  EXPECT_FALSE(boxes.Texts()[1].contains(Q("赠送金额")));
}

// A bank-card checkout: the whole amount in F_GATHERINGSUM and the payment
// row, none of it as cash in F_GATHERING.
TEST_F(CheckOutPipeline, BankCardIsNoCashReceived) {
  OpenBill(Q("P-R8"), Q("001-R109"));
  EXPECT_TRUE(pipeline.SaveCheckOut(Q("银行卡")));
  const QString id = pipeline.LastCheckOutID();
  const double total = One(Q("SELECT SUM(F_GATHERINGSUM) FROM T_CONSUME WHERE F_RECEIVEID = 'P-R8'")).toDouble();
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_GATHERINGSUM FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)).toDouble(), total);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_GATHERING FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)).toDouble(), 0);
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)), Q("银行卡"));
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_GATHERING FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)).toDouble(), total);
}

// A bill with a cash prepayment checked out by bank card: the card pays the
// rest and the prepayment stays cash, both payment rows of the checkout.
// A prepayment taken at another desk after the bill was opened, which the
// checkout did not count, refuses the save, nothing stored; reopened, the
// bill counts it.
TEST_F(CheckOutPipeline, APrepaymentTheCheckoutDidNotCountIsRefused) {
  OpenBill(Q("P-R11"), Q("001-R208"));
  ASSERT_TRUE(TReceivePrepay(FBill).Add(Q("P-R11"), Currency(50), Q("现金")));
  Sql(Q("INSERT INTO T_RECEIVEPREPAY (F_ID, F_RECEIVEID, F_PAYMENTTYPE, F_GATHERING) VALUES ('P-PP2', 'P-R11', '现金', 30)"));
  boxes.Answer(ID::OK);
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("银行卡")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::SaveFailed);
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].startsWith(TCashCheckOutPipeline::SaveErrorText + Q("结账单[")) &&
              boxes.Texts()[0].contains(Q("]的现金付款50.00少于接待单的现金预付80.00,请重新打开账单后再结账!")))
      << boxes.Texts()[0].toStdString();
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'P-R11'")), 0);
  EXPECT_EQ(One(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'P-R11'")), QString());

  EXPECT_EQ(TReceivePrepay(FBill).GetReceivePrepayOuterCall(Q("P-R11")), 2);
  EXPECT_TRUE(pipeline.SaveCheckOut(Q("银行卡")));
  const QString id = pipeline.LastCheckOutID();
  const double total = One(Q("SELECT SUM(F_GATHERINGSUM) FROM T_CONSUME WHERE F_RECEIVEID = 'P-R11'")).toDouble();
  EXPECT_EQ(One(Q("SELECT F_TYPE || '|' || CAST(F_EARNEST AS INTEGER) FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)),
            Q("银行卡|现金|0"));
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_GATHERINGSUM FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)).toDouble(), total);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_GATHERING FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1' AND F_TYPE = '银行卡'").arg(id)).toDouble(),
                   total - 80);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_GATHERING FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1' AND F_TYPE = '现金'").arg(id)).toDouble(), 80);
  Sql(Q("DELETE FROM T_RECEIVEPREPAY WHERE F_RECEIVEID = 'P-R11'"));
}

// With stock taken out at the checkout, the bill's tea leaves the cashier's
// depot: one take-out line under the checkout's id, and the month's stock
// row of the depot goes out by it, as the stock list reads it.
void CheckOutPipeline::CheckoutTakesTheStockGoodsOutOfTheDepot() {
  const TSystemParameter system = SystemParameter;
  const QString month = One(Q("SELECT F_NAME FROM T_MONTHFINANCIAL WHERE F_SHOPID = '001' AND F_ISCURMONTH = 1"));
  const QString oldMonth = CurrentMonth, oldDepot = FBill.Context().DefaultDepotID();
  CurrentMonth = month;
  FBill.Context().SetDefaultDepotID(Q("001"));
  SystemParameter.AutoUpdateStorageType = 2;
  SystemParameter.IsCheckOutMustCheckIn = true;
  const QString row = Q("F_GOODSID = 'D008' AND F_DEPOTID = '001' AND F_SHOPID = '001' AND F_MONTH = '%1'").arg(month);
  const double before = One(Q("SELECT F_OUT FROM T_STORAGE WHERE ") + row).toDouble();
  OpenBill(Q("P-R10"), Q("001-R208"));
  // The tea's line as the door's input marks a stock goods.
  TClientDataSet* lines = FBill.cdsConsume;
  ASSERT_TRUE(lines->Locate(Q("F_GOODSID"), Variant(Q("D008"))));
  lines->Edit();
  lines->FieldByName(Q("F_ISSTORAGE"))->SetAsInteger(1);
  lines->Post();
  EXPECT_TRUE(pipeline.SaveCheckOut(Q("现金")));
  const QString id = pipeline.LastCheckOutID();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(One(Q("SELECT F_GOODSID || '|' || CAST(F_AMOUNT AS INTEGER) || '|' || F_MONTH FROM T_TAKEOUTDETAIL WHERE F_ID = '%1'").arg(id)),
            Q("D008|1|") + month);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_OUT FROM T_STORAGE WHERE ") + row).toDouble(), before + 1);
  TClientDataSet stock;
  stock.SetData(TStorageRuleClient().GetVByBetweenMonth(month, month, Q("'001'"), Q("001")));
  ASSERT_TRUE(stock.Locate(Q("F_GOODSID"), Variant(Q("D008"))));
  EXPECT_DOUBLE_EQ(stock.FieldByName(Q("F_OUT"))->AsCurrency().toDouble(), before + 1);
  Sql(Q("DELETE FROM T_TAKEOUTDETAIL WHERE F_ID = '%1'; UPDATE T_STORAGE SET F_OUT = %2 WHERE ").arg(id).arg(before) + row);
  FBill.Context().SetDefaultDepotID(oldDepot);
  CurrentMonth = oldMonth;
  SystemParameter = system;
}

// Credit: the member takes the bill on account: one credit row of the
// amount, the member's credit grows by it, no payment row, no balance log,
// and the summary shows the credit.
void CheckOutPipeline::CreditPutsTheBillOnTheMembersAccount() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  OpenBill(Q("P-R7"), Q("001-R108"), Q("P-M4"));
  host.clientAnswer = true;
  host.payType = Q("挂账");
  boxes.Answer(ID::OK);
  EXPECT_TRUE(pipeline.SaveCheckOut(Q("挂账")));
  EXPECT_TRUE(host.calls.contains(Q("InputClient(1,1,3,0)")));
  const QString id = pipeline.LastCheckOutID();
  const double total = One(Q("SELECT SUM(F_GATHERINGSUM) FROM T_CONSUME WHERE F_RECEIVEID = 'P-R7'")).toDouble();
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), Q("挂账"));
  EXPECT_TRUE(One(Q("SELECT F_REMARK FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)).startsWith(Q("挂账 ")));
  EXPECT_EQ(One(Q("SELECT F_TYPE || '|' || F_CLIENTID || '|' || F_USERID FROM T_CREDIT WHERE F_CHECKOUTID = '%1'").arg(id)),
            Q("储值卡|P-M4|管理员"));
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_CREDITMONEY FROM T_CREDIT WHERE F_CHECKOUTID = '%1'").arg(id)).toDouble(), total);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_CREDITMONEY FROM T_CLIENT WHERE F_ID = 'P-M4'")).toDouble(), total);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'P-M4'")).toDouble(), 500);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)), 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'P-M4'")), 0);
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].endsWith(Q("挂账：") + QString::number(total))) << boxes.Texts()[0].toStdString();
}

// The cloud-mode save stores the packet as the plain save does (the
// checkout's time too), and refuses a table that is no part of a checkout;
// the introducer's points are added on the server.
TEST_F(CheckOutPipeline, CashCheckOutStoresTheBillAndItsAftermath) { CashCheckOutStoresTheBillAndItsAftermath(); }
TEST_F(CheckOutPipelineOnPostgres, CashCheckOutStoresTheBillAndItsAftermath) { CashCheckOutStoresTheBillAndItsAftermath(); }
TEST_F(CheckOutPipeline, ALostAnswerIsTakenAsTheServerHasIt) { ALostAnswerIsTakenAsTheServerHasIt(); }
TEST_F(CheckOutPipelineOnPostgres, ALostAnswerIsTakenAsTheServerHasIt) { ALostAnswerIsTakenAsTheServerHasIt(); }
TEST_F(CheckOutPipeline, CheckoutTakesTheStockGoodsOutOfTheDepot) { CheckoutTakesTheStockGoodsOutOfTheDepot(); }
TEST_F(CheckOutPipelineOnPostgres, CheckoutTakesTheStockGoodsOutOfTheDepot) { CheckoutTakesTheStockGoodsOutOfTheDepot(); }
TEST_F(CheckOutPipeline, CreditPutsTheBillOnTheMembersAccount) { CreditPutsTheBillOnTheMembersAccount(); }
TEST_F(CheckOutPipelineOnPostgres, CreditPutsTheBillOnTheMembersAccount) { CreditPutsTheBillOnTheMembersAccount(); }

TEST_F(CheckOutPipeline, ServerSideOfTheCheckout) {
  TCheckOutRuleClient checkouts;
  const Variant packet = BuildSaveAllPacketOfDeltas({{Q("T_CHECKOUT"), Variant::Null()}});
  int errors = 1;
  QString message;
  checkouts.SaveByAllDeltaLocal(packet, errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  TClientDataSet users;
  users.AddField(Q("F_ID"), ftString, 10);
  users.CreateDataSet();
  users.AppendRecord({Variant(Q("x"))});
  checkouts.SaveByAllDeltaLocal(BuildSaveAllPacketOfDeltas({{Q("T_USER"), users.Delta()}}), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(message, Q("不允许保存数据表 T_USER!"));
  // Its checkout row takes the checkout time the journals read, as the
  // plain save gives it.
  TClientDataSet checkout;
  checkout.SetData(checkouts.GetByID(Q("-1")));
  checkout.Append();
  checkout.FieldByName(Q("F_ID"))->SetAsString(Q("P-CL1"));
  checkout.FieldByName(Q("F_SHOPID"))->SetAsString(Q("001"));
  checkout.FieldByName(Q("F_RECEIVEID"))->SetAsString(Q("P-CL1"));
  checkout.FieldByName(Q("F_DATETIME"))->SetAsDateTime(TDateTime::EncodeDateTime(2026, 1, 2, 10, 0, 0, 0));
  checkout.Post();
  checkouts.SaveByAllDeltaLocal(BuildSaveAllPacketOfDeltas({{Q("T_CHECKOUT"), checkout.Delta()}}), errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(One(Q("SELECT substr(F_CHECKOUTDATETIME, 1, 16) FROM T_CHECKOUT WHERE F_ID = 'P-CL1'")), Q("2026-01-02 10:00"));

  Sql(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_INTEGRAL) VALUES ('P-M3', '李四', 10);"));
  // The introducer's share: as the saved checkout records it, once.
  Sql(Q("UPDATE T_CHECKOUT SET F_INTRODUCERID = 'P-M3', F_INTRODUCERINTEGRAL = 5 WHERE F_ID = 'P-CL1';"));
  TClientRuleClient members;
  EXPECT_TRUE(members.AddIntegral(Q("P-M3"), Currency(5), message)) << message.toStdString();
  EXPECT_EQ(One(Q("SELECT CAST(F_INTEGRAL AS INTEGER) FROM T_CLIENT WHERE F_ID = 'P-M3'")), Q("15"));
  EXPECT_FALSE(members.AddIntegral(Q("P-M3"), Currency(5), message));
  EXPECT_EQ(One(Q("SELECT CAST(F_INTEGRAL AS INTEGER) FROM T_CLIENT WHERE F_ID = 'P-M3'")), Q("15"));
  EXPECT_FALSE(members.AddIntegral(Q("P-NONE"), Currency(5), message));
  EXPECT_EQ(message, Q("没有推荐人[P-NONE]应得5积分的结账单!"));
}

// The balance log's remark and the balance check value.
TEST(CashierMoney, BalanceLogAndCheckValue) {
  TMoneyLog log;
  EXPECT_TRUE(log.Delta().isEmptyOrNull());
  log.SetAction(Q("刷卡消费"));  // not appending: no effect
  log.StartAppend();
  log.SetAction(Q("刷卡消费"));
  log.SetOldMoney(Currency(500));
  log.SetCurMoney(Currency::parse(Q("402.5")));
  log.SetRemark();
  log.StopAppend();
  EXPECT_EQ(log.ChangeCount(), 1);
  EXPECT_EQ(log.ClientDataSet()->FieldByName(Q("F_REMARK"))->AsString(), Q("通过[刷卡消费]余额从[500]变化到[402.5]"));
  const QString word = MakeVerificationWord(Q("M1"), Q("402.5"), Q("quirm"));
  EXPECT_TRUE(CheckVerificationWord(Q("M1"), Q("402.5"), word, Q("quirm")));
  EXPECT_FALSE(CheckVerificationWord(Q("M1"), Q("402.6"), word, Q("quirm")));
  EXPECT_FALSE(CheckVerificationWord(Q("M2"), Q("402.5"), word, Q("quirm")));
  EXPECT_FALSE(CheckVerificationWord(Q("M1"), Q("402.5"), word, Q("other")));
  EXPECT_FALSE(CheckVerificationWord(Q("M1"), Q("402.5"), QString(), Q("quirm")));
}
