// The cloud recharge against the test cloud: the signed text, an add booked
// there and nothing booked on the shop server, a modify with its share log
// row, a cancel, one re-login on 401 and an error body shown; what the shop
// server keeps of them on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <optional>

#include <QComboBox>
#include <QDateTime>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

#include "cards/card_dataset_fields.h"
#include "online/quorna_base.h"
#include "foundation/app_path.h"
#include "foundation/json_value.h"
#include "online/member_code.h"
#include "foundation/module_registry.h"
#include "pay/recharge_payment.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "storedvalue/cloudrecharge/supplement_logic_online.h"
#include "storedvalue/forms/supplement_edit_online_form.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/cloud_login.h"
#include "tests/support/cloud_peer.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

// The day is fixed and carries no time zone, so the signed texts can be compared as literals that
// hold 2024-05-01.
TDateTime At(int h, int m, int s) { return TDateTime::fromQDateTime(QDateTime(QDate(2024, 5, 1), QTime(h, m, s))); }

// Signed text is the fields in alphabetical order joined by "&", with the key appended last. Any
// change of order, number format or skipped field changes the signature, so whole strings are
// compared rather than fragments.
TEST(CloudRechargeSign, SignedTextOfAnAddAndAModify) {
  AddSupplementDTO add;
  add.dateTime = At(10, 20, 30);
  add.money = Currency::parse(Q("12.5"));
  add.supplementType = Q("续充");
  add.canCostMoney = Currency::fromInt64(100);
  add.shopId = Q("001");
  add.clientId = Q("SV1");
  add.paymentType = Q("现金");
  // Fields left empty drop out of the signed text: remark, cardTypeId and employeeInfo are unset
  // here and absent. Zero amounts stay ("arrearsMoney=0"), and so do the detail lists, which
  // default to "[]". The time has milliseconds but no "Z", while the body below has both.
  EXPECT_EQ(TSupplementLogicOnline::SignText(add.ToJson(true), false, Q("k9")),
            Q("arrearsMoney=0&canCostMoney=100&clientId=SV1&creditMoney=0&dateTime=2024-05-01T10:20:30.000&"
              "money=12.5&paymentType=现金&shopId=001&supplementByTimesDetail=[]&supplementPaymentsDetail=[]&"
              "supplementType=续充&supplementWorkersDetail=[]&key=k9"));
  // The body keeps the empty texts and the signature, in field order.
  add.sign = Q("S");
  EXPECT_EQ(QString::fromUtf8(add.ToJson().ToJson()),
            Q("{\"dateTime\":\"2024-05-01T10:20:30.000Z\",\"money\":12.5,\"supplementType\":\"续充\","
              "\"canCostMoney\":100,\"arrearsMoney\":0,\"creditMoney\":0,\"shopId\":\"001\",\"clientId\":\"SV1\","
              "\"remark\":\"\",\"cardTypeId\":\"\",\"paymentType\":\"现金\",\"employeeInfo\":\"\","
              "\"supplementWorkersDetail\":\"[]\",\"supplementPaymentsDetail\":\"[]\","
              "\"supplementByTimesDetail\":\"[]\",\"sign\":\"S\"}"));
  // A modify is signed over its own, shorter set of fields, and its time ends at the seconds:
  // 10:20:30 where the add has 10:20:30.000.
  EditSupplementDTO edit;
  edit.id = Q("001-000009");
  edit.dateTime = At(10, 20, 30);
  edit.deduct = Currency::fromInt64(50);
  edit.shopId = Q("001");
  edit.supplementType = Q("新增");
  EXPECT_EQ(TSupplementLogicOnline::SignText(edit.ToJson(true), true, Q("k9")),
            Q("dateTime=2024-05-01T10:20:30&deduct=50&id=001-000009&shopId=001&supplementPaymentsDetail=[]&"
              "supplementType=新增&supplementWorkersDetail=[]&key=k9"));
  // Sign takes no key argument, so only the length of its result is pinned here; the text it
  // covers is pinned above with an explicit key.
  EXPECT_EQ(TSupplementLogicOnline::Sign(edit.ToJson(true), true).size(), 32);
}

// The member SV1 exists on both sides with a balance of 500 and a rebate of 80. The cloud's copy
// has its own name, 云会员, so a test can tell which side a window read. Requests are cleared last in
// SetUp, which lets a test assert that none were sent without counting the login.
class CloudRecharge : public StoredValueTest {
 protected:
  void SetUp() override {
    StoredValueTest::SetUp();
    PointWorkstationAtCloud(FCloud);
    FCloudShop.emplace(true);
    AddMember(Q("SV1"), Q("500"), Q("80"));
    FCloud.Put(Q("members"), QJsonObject{{"id", "SV1"}, {"name", "云会员"}, {"state", "正常"}, {"cancostmoney", 500},
                                          {"rebate", 80}, {"goodsrebate", 80}, {"serverebate", 80}, {"shopid", "001"},
                                          {"arrearagemoney", 0}, {"supplementtotalmoney", 0}, {"supplementtotaltime", 0}});
    FCloud.Peer().ClearRequests();
  }
  // FCloudShop is released here by hand. Left to the destructor it would outlive FCloud, since
  // members are destroyed in reverse order of declaration and FCloud is declared after it, and it
  // would also outlive the base class's teardown.
  void TearDown() override {
    ResetQuornaToken();
    FCloudShop.reset();
    StoredValueTest::TearDown();
  }
  // Held as an optional so that it is built in SetUp, after the workstation points at the cloud,
  // and not along with the fixture.
  std::optional<TCloudShopOnServer> FCloudShop;
  // A new recharge of 1000 for 1250 made ready and its request.
  std::unique_ptr<AddSupplementDTO> Build(TResultValue& r, const char* aArrears = "") {
    Prepare(Q("SV1"), "1000", "1250");
    // The shares of a recharge must sum to 100, so one worker takes all of it.
    AddShare("A101", "100");
    TUIValue ui = UI();
    ui.ArrearageMoney = Q(aArrears);
    TFullValue full;
    // RefusalsOfTheCloud passes the same result through several builds, so the SaveWrong left by
    // the previous save is overwritten before the next one.
    r.ErrorType = TErrorType::etSuccessAndClose;
    return TSupplementLogicOnline::BuildAddDTO(Sets(), ui, TSupplementAddValues(), full, r);
  }
  // Reads the cloud's table anew on each call, so a check after a save sees the balance as it
  // stands then. An unknown member gives an empty object, whose amounts read as 0.
  QJsonObject Member() const {
    for (const auto& m : FCloud.Table(Q("members")))
      if (m.toObject().value("id").toString() == Q("SV1")) return m.toObject();
    return {};
  }
  TCloudPeer FCloud;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void AddIsBookedInTheCloudOnly();
  void ModifyLogsTheShareChangeOnceTaken();
  void CloudWindowRechargesThroughTheCloud();
  void CloudWindowPaysAndScansThroughTheOnlineDialogs();
};
using CloudRechargeOnPostgres = StoredValueOnPostgres<CloudRecharge>;

// Amounts traced: the balance of 500 plus 1250 credited gives 1750, and the 1000 to pay less 200
// of arrears gives 800 actually received. Building the request already puts both figures in the
// client data sets, before anything is saved.
void CloudRecharge::AddIsBookedInTheCloudOnly() {
  TResultValue r;
  auto dto = Build(r, "200");
  ASSERT_TRUE(dto) << r.ErrorMsg.toStdString();
  EXPECT_EQ(dto->arrearsMoney, Currency::fromInt64(200));
  EXPECT_EQ(cardfields::Money(cdsClient.get(), "F_CANCOSTMONEY"), Currency::fromInt64(1750));
  EXPECT_EQ(cardfields::Money(cdsSupplement.get(), "F_FACTMONEY"), Currency::fromInt64(800));
  // The details travel as JSON text inside a string field, so they are searched for a quoted
  // fragment instead of being parsed.
  EXPECT_TRUE(dto->supplementWorkersDetail.contains(Q("\"workerId\":\"A101\"")));
  EXPECT_TRUE(dto->supplementPaymentsDetail.contains(Q("\"type\":\"现金\"")));
  // Cleared again after the build, so the request examined below comes from the save.
  FCloud.Peer().ClearRequests();
  // The pointer is moved from here on, so dto must not be read again; the outcome arrives in r.
  TSupplementLogicOnline::SaveAdd(std::move(dto), r);
  EXPECT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
  ASSERT_EQ(FCloud.Table(Q("supplements")).size(), 1);
  EXPECT_EQ(Member().value("cancostmoney").toDouble(), 1750);
  EXPECT_EQ(Member().value("arrearagemoney").toDouble(), 200);
  // Enciphered on the wire, and nothing booked on the shop server.
  const auto sent = FCloud.Peer().LastRequest();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->path, "/member/supplement/offline-system/add");
  EXPECT_EQ(sent->body.find("SV1"), std::string::npos);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG")).toInt(), 0);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_ARREARAGE")).toInt(), 0);

  // Reversed through the cancel path.
  const QString id = FCloud.Table(Q("supplements"))[0].toObject().value("id").toString();
  // Filled by position: the recharge's id, the time, the user and the shop.
  CancelSupplementDTO cancel{id, At(10, 20, 30), Q("管理员"), Q("001")};
  // A reversal gets an id of its own, "UN-" before the recharge's. It takes back the full 1250
  // credited, so 1750 returns to 500.
  EXPECT_EQ(TSupplementLogicOnline::CancelSupplement(cancel), Q("UN-") + id);
  EXPECT_EQ(Member().value("cancostmoney").toDouble(), 500);
  cancel.id = Q("nothing");
  // An id the cloud does not know raises an exception at this level. CancelSupplementOfRow, used
  // by the journal, turns a failure into messages and an empty result.
  EXPECT_THROW(TSupplementLogicOnline::CancelSupplement(cancel), EQuornaException);
}
TEST_F(CloudRecharge, AddIsBookedInTheCloudOnly) { AddIsBookedInTheCloudOnly(); }
TEST_F(CloudRechargeOnPostgres, AddIsBookedInTheCloudOnly) { AddIsBookedInTheCloudOnly(); }

TEST_F(CloudRecharge, RefusalsOfTheCloud) {
  TResultValue r;
  // An expired token: one silent re-login, the failure reported.
  auto dto = Build(r);
  FCloud.ExpireToken();
  const int logins = FCloud.Logins();
  // The save is not repeated after the new login: the operator gets the error, and the empty
  // supplements table checked further down covers this attempt as well.
  TSupplementLogicOnline::SaveAdd(std::move(dto), r);
  EXPECT_EQ(r.ErrorType, TErrorType::SaveWrong);
  EXPECT_TRUE(r.ErrorMsg.contains(Q("Unauthorized"))) << r.ErrorMsg.toStdString();
  EXPECT_EQ(FCloud.Logins(), logins + 1);
  // A request signed with another key is refused by the cloud, its body
  // the message.
  OpenDataSets();
  TIniFile ini(WexoAppPath() + Q("System.ini"));
  // The key in System.ini is changed before the build and the save and put back right after them,
  // ahead of the checks, so that later code reads the usual key again.
  ini.WriteString(Q("Quorna"), Q("SupplementSignKey"), Q("bad"));
  TSupplementLogicOnline::SaveAdd(Build(r), r);
  ini.WriteString(Q("Quorna"), Q("SupplementSignKey"), Q("q7z"));
  EXPECT_EQ(r.ErrorType, TErrorType::SaveWrong);
  EXPECT_TRUE(r.ErrorMsg.contains(Q("signature"))) << r.ErrorMsg.toStdString();
  EXPECT_TRUE(FCloud.Table(Q("supplements")).isEmpty());
  EXPECT_EQ(Member().value("cancostmoney").toDouble(), 500);
  // Arrears above the money stop before anything is sent.
  OpenDataSets();
  FCloud.Peer().ClearRequests();
  // 1200 lies above the 1000 to pay but below the 1250 credited, which shows that arrears are
  // measured against the money paid. A refused build returns null and gives its reason in r.
  EXPECT_EQ(Build(r, "1200"), nullptr);
  EXPECT_EQ(r.ErrorType, TErrorType::etArrearageMoney);
  EXPECT_TRUE(FCloud.Peer().Requests().empty());
}

void CloudRecharge::ModifyLogsTheShareChangeOnceTaken() {
  // The recharge must already exist in the cloud, as the successful modify below is read back from
  // this row.
  FCloud.Put(Q("supplements"), QJsonObject{{"id", "001-000077"}, {"clientId", "SV1"}, {"canCostMoney", 100}});
  // Runs one whole modify: loads the row, builds the request, saves it. A status makes the cloud
  // answer the modify with that code and the text 拒绝; null leaves the cloud to answer by itself.
  // The data sets are reopened each time, so the second run does not inherit the first one's row
  // and share.
  const auto edit = [&](const char* aScriptStatus) {
    OpenDataSets();
    cdsSupplement->Append();
    for (const auto& [f, v] : std::vector<std::pair<const char*, Variant>>{
             {"F_ID", Variant(Q("001-000077"))}, {"F_CLIENTID", Variant(Q("SV1"))}, {"F_SHOPID", Variant(Q("001"))},
             {"F_DATETIME", Variant(At(9, 0, 0))}, {"F_MONEY", Variant(Currency::fromInt64(1000))},
             {"F_CARDTYPEID", Variant(Q("S1"))}, {"F_SUPPLEMENTTYPE", Variant(Q("新增"))}, {"F_TYPE", Variant(Q("现金"))}})
      cdsSupplement->FieldByName(Q(f))->SetAsVariant(v);
    cdsSupplement->Post();
    // Merging the change log makes the appended row look like one loaded from the server, with no
    // pending insert.
    cdsSupplement->MergeChangeLog();
    AddShare("A101", "100");
    TUIValue ui = UI();
    ui.SupplementAutoID = Q("001-000077");
    TResultValue r;
    auto dto = TSupplementLogicOnline::BuildEditDTO(Sets(), ui, r);
    EXPECT_EQ(r.ErrorType, TErrorType::etBuildSupplementSuccess) << r.ErrorMsg.toStdString();
    if (aScriptStatus)
      FCloud.Peer().SetScript("/member/supplement/offline-system/modify",
                              {std::stoi(aScriptStatus), std::string("拒绝"), {}, {}, true});
    TSupplementLogicOnline::SaveDataByEdit(std::move(dto), r);
    return r;
  };
  TResultValue r = edit("500");
  EXPECT_EQ(r.ErrorType, TErrorType::etSaveEditWrong);
  EXPECT_EQ(r.ErrorMsg, Q("拒绝"));
  // The log row is written only after the cloud has taken the change, so a refused modify leaves
  // none, and the count of 1 below belongs to the second run alone.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG")).toInt(), 0);
  r = edit(nullptr);
  EXPECT_EQ(r.ErrorType, TErrorType::etSaveEditSuccess) << r.ErrorMsg.toStdString();
  // The share entered for A101 appears in the cloud as worker 101 with 100% of the performance and
  // a commission of 50.
  EXPECT_EQ(FCloud.Table(Q("supplements"))[0].toObject().value("workerDeduct").toString(), Q("101:业绩100%提成50元"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG")).toInt(), 1);
  // Shares summing to other than 100: no request.
  OpenDataSets();
  // A near miss on purpose: 99.99 is refused too, so the sum is not rounded to 100.
  AddShare("A101", "99.99");
  TResultValue refused;
  EXPECT_EQ(TSupplementLogicOnline::BuildEditDTO(Sets(), UI(), refused), nullptr);
  EXPECT_EQ(refused.ErrorType, TErrorType::etFactor);
}
TEST_F(CloudRecharge, ModifyLogsTheShareChangeOnceTaken) { ModifyLogsTheShareChangeOnceTaken(); }
TEST_F(CloudRechargeOnPostgres, ModifyLogsTheShareChangeOnceTaken) { ModifyLogsTheShareChangeOnceTaken(); }

// The recharge journal's cloud reversal of one row: a top-up refused, No
// changes nothing, Yes reverses once and files the camera under the key; a
// second reversal of the same recharge fails and moves no money.
TEST_F(CloudRecharge, JournalRowReversedOnceInTheCloud) {
  FCloud.Put(Q("supplements"), QJsonObject{{"id", "001-000088"}, {"clientId", "SV1"}, {"canCostMoney", 100}});
  TClientDataSet row;
  for (const char* f : {"F_ID", "F_SHOPID", "F_SUPPLEMENTTYPE"}) row.FieldDefs().Add(Q(f), ftString, 20);
  row.FieldDefs().Add(Q("F_DATETIME"), ftDateTime);
  row.CreateDataSet();
  // Starts as a top-up (补充), which is refused before any question is put; the same row is then
  // turned into a 续充 for the other cases.
  row.AppendRecord({Variant(Q("001-000088")), Variant(Q("001")), Variant(Q("补充")), Variant(At(9, 0, 0))});
  CameraKeys camera;
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  EXPECT_TRUE(TSupplementLogicOnline::CancelSupplementOfRow(&row).isEmpty());
  EXPECT_EQ(answers.Texts().last(), Q("补充充值单不能反充值！请到营业流水报表中删除结账单"));
  row.Edit();
  row.FieldByName(Q("F_SUPPLEMENTTYPE"))->SetAsString(Q("续充"));
  row.Post();
  answers.Answer(ID::NO);
  EXPECT_TRUE(TSupplementLogicOnline::CancelSupplementOfRow(&row).isEmpty());
  // Covers both attempts so far, the refused top-up and the No.
  EXPECT_TRUE(FCloud.Peer().Requests().empty());
  EXPECT_TRUE(camera.Keys.isEmpty());

  answers.Answer(ID::YES);
  EXPECT_EQ(TSupplementLogicOnline::CancelSupplementOfRow(&row), Q("UN-001-000088"));
  // This recharge credited 100, so 500 falls to 400.
  EXPECT_EQ(Member().value("cancostmoney").toDouble(), 400);
  // The camera key is the reversal's id, not the recharge's, so it can only be filed once the
  // cloud has answered.
  EXPECT_EQ(camera.Keys, (QStringList{Q("UN-001-000088:充值"), Q("end:saved")}));
  const auto sent = FCloud.Peer().LastRequest();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->path, "/member/supplement/offline-system/cancel");
  EXPECT_NE(sent->body.find("\"userId\":\"" + LoginUserName.toStdString() + "\""), std::string::npos) << sent->body;

  // Three dialogs are expected: the question, the cloud's own message and then 反充值失败. The last two
  // texts are therefore read separately.
  answers.Answer(ID::YES).Answer(ID::OK).Answer(ID::OK);
  EXPECT_TRUE(TSupplementLogicOnline::CancelSupplementOfRow(&row).isEmpty());
  EXPECT_TRUE(answers.Texts().last(2).first().contains(Q("supplement"))) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(answers.Texts().last(), Q("反充值失败"));
  EXPECT_EQ(camera.Keys.last(), Q("end:failed"));
  EXPECT_EQ(Member().value("cancostmoney").toDouble(), 400);
}

// The cloud twin: the member shown is the cloud's, the save goes there, a
// refusal shows the cloud's body and reloads, and no cash-back is offered.
void CloudRecharge::CloudWindowRechargesThroughTheCloud() {
  // The shop server's copy is set apart from the cloud's 500, so the 500.00 shown below can only
  // come from the cloud.
  Sql(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 300 WHERE F_ID = 'SV1'"));
  TSupplementEdiTOnlineForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), Q("充值(在线版)"));
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  EXPECT_EQ(form.lblName->text(), Q("云会员"));
  EXPECT_EQ(form.lblBalance->text(), Q("500.00"));
  // The card type is found by its id, not its caption. Choosing it also supplies the amounts, as
  // none is typed in: 1000 to pay for 1250.
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  form.grdWorker->setItem(0, 0, new QTableWidgetItem(Q("101")));
  form.grdWorker->setItem(0, 1, new QTableWidgetItem(Q("100")));
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("supplement_edit_online")).isEmpty());
  TDialogAnswerer answers;
  // The cloud booked the recharge but its answer was lost (a 500): the
  // window shows the body and reloads the member from the cloud, so the
  // operator sees the balance that was booked before saving again.
  FCloud.Peer().SetScript("/member/supplement/offline-system/add", {500, std::string("云端拒绝"), {}, {}, true});
  // Yes answers the question before saving, OK closes the message with the cloud's body.
  answers.Answer(ID::YES).Answer(ID::OK);
  form.SaveClick();
  EXPECT_FALSE(form.Saved());
  EXPECT_EQ(answers.Texts().value(1), Q("云端拒绝"));
  // 500 plus the 1250 booked behind the failed answer. A window still showing 500.00 would invite
  // the operator to save the same recharge twice.
  EXPECT_EQ(form.lblBalance->text(), Q("1750.00"));
  // A second recharge is booked on top.
  answers.Answer(ID::YES);
  form.SaveClick();
  ASSERT_TRUE(form.Saved()) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(Member().value("cancostmoney").toDouble(), 3000);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);

  // A cash-back is turned down only after the operator has confirmed it, hence the two answers,
  // and the balance stays at 3000.
  TSupplementEdiTOnlineForm back;
  back.SetSupplementType(TSupplementType::TSTDiscount);
  back.show();
  back.edtID->setText(Q("SV1"));
  back.CheckMember(true);
  answers.Answer(ID::YES).Answer(ID::OK);
  back.SaveClick();
  EXPECT_EQ(answers.Texts().last(), Q("云端会员服务不提供退卡返现,本次退卡返现未保存!"));
  EXPECT_FALSE(back.Saved());
  EXPECT_EQ(Member().value("cancostmoney").toDouble(), 3000);
}
TEST_F(CloudRecharge, CloudWindowRechargesThroughTheCloud) { CloudWindowRechargesThroughTheCloud(); }
TEST_F(CloudRechargeOnPostgres, CloudWindowRechargesThroughTheCloud) { CloudWindowRechargesThroughTheCloud(); }

// "+" and 扫码 of the cloud window open the online services' dialogs as
// the shop-server window does; the scanned member comes from the cloud, and
// a mobile payment marks no order on the application server.
void CloudRecharge::CloudWindowPaysAndScansThroughTheOnlineDialogs() {
  // The order has to exist unprocessed, or the last check would have no row to read and would
  // prove nothing.
  Sql(Q("INSERT INTO T_MICROPAY (F_ID, F_SHOPID, F_MONEY, F_ISPROCESS) VALUES ('MP1', '001', 1000, 0)"));
  QStringList asked;
  ModuleRegistry().Refill<TMemberCodeWindow>().Scan = [](QWidget*) { return Q("SV1"); };
  // Stands in for the payment dialog and fills what the window reads back: the payment rows, the
  // order id and the answer. The data set is closed and its fields redefined before it is created
  // again with a single mobile payment of 1000.
  ModuleRegistry().Refill<TRechargePaymentWindow>().Show = [&](QWidget*, const TRechargePaymentRequest& r) {
    asked << r.ClientCardID + u':' + r.SupplementMoney;
    r.SupplementPay->Close();
    r.SupplementPay->FieldDefs().Clear();
    r.SupplementPay->FieldDefs().Add(Q("F_TYPE"), ftString, 20);
    r.SupplementPay->FieldDefs().Add(Q("F_MONEY"), ftCurrency);
    r.SupplementPay->CreateDataSet();
    r.SupplementPay->AppendRecord({Variant(Q("微信支付")), Variant(Currency::fromInt64(1000))});
    *r.MicroPayID = Q("MP1");
    TRechargePaymentAnswer a;
    a.OK = true;
    a.Mobile = true;
    a.PayType = Q("微信支付");
    return a;
  };
  // Declared after asked and before the form, so on any exit the form goes first, then the
  // registrations, and only then the list that the payment lambda holds by reference.
  const auto empty = qScopeGuard([] {
    ModuleRegistry().Empty<TMemberCodeWindow>();
    ModuleRegistry().Empty<TRechargePaymentWindow>();
  });
  TSupplementEdiTOnlineForm form;
  form.show();
  form.btnSlashCode->click();
  EXPECT_EQ(form.lblName->text(), Q("云会员"));
  EXPECT_EQ(form.lblBalance->text(), Q("500.00"));
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  form.grdWorker->setItem(0, 0, new QTableWidgetItem(Q("101")));
  form.grdWorker->setItem(0, 1, new QTableWidgetItem(Q("100")));
  form.btnPayment->click();
  // Opened once, and with the 1000 to pay instead of the 1250 credited.
  EXPECT_EQ(asked, QStringList{Q("SV1:1000")});
  // The dialog's answer is spread over three places: the payment type, the order id at the end of
  // the remark and the summary of the payments.
  EXPECT_EQ(form.dbcbType->currentText(), Q("微信支付"));
  EXPECT_TRUE(form.dbedtRemark->text().endsWith(Q(" 移动支付单号:MP1")));
  EXPECT_EQ(form.edtMorePay->text(), Q("微支付1000"));
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  form.SaveClick();
  ASSERT_TRUE(form.Saved()) << answers.Texts().join(u'|').toStdString();
  EXPECT_EQ(Member().value("cancostmoney").toDouble(), 1750);
  // The member is credited in the cloud (500 plus 1250), yet the order keeps the 0 it was inserted
  // with.
  EXPECT_EQ(One(Q("SELECT F_ISPROCESS FROM T_MICROPAY WHERE F_ID = 'MP1'")).toInt(), 0);
}
TEST_F(CloudRecharge, CloudWindowPaysAndScansThroughTheOnlineDialogs) { CloudWindowPaysAndScansThroughTheOnlineDialogs(); }
TEST_F(CloudRechargeOnPostgres, CloudWindowPaysAndScansThroughTheOnlineDialogs) { CloudWindowPaysAndScansThroughTheOnlineDialogs(); }

}  // namespace
