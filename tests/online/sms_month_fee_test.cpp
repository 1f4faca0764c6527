// The members' monthly SMS fee against the in-process server: who is due,
// who pays and who loses the service at the limit, the balance, fee row and
// check value in one save, the notices, a second run the same day, and a
// member whose balance changed meanwhile refusing the whole save.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "appserver/database.h"
#include "cards/verification_word.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "mainwindow/background_schedule.h"
#include "online/forms/online_module.h"
#include "online/forms/sms_month_fee_form.h"
#include "online/sms_month_fee.h"
#include "platform/client_data_set.h"
#include "platform/gbk.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/sms_rule_client.h"
#include "tests/support/companion_peer.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/app_server_fixture.h"

namespace {

QString Q(const char* aText) { return QString::fromUtf8(aText); }

TDateTime Day(int aYear, int aMonth, int aDay) { return TDateTime::EncodeDate(aYear, aMonth, aDay); }

TEST(SMSMonthFeeTest, AMemberIsDueOneMonthAfterTheLastFee) {
  const struct {
    TDateTime Last, Today;
    bool Due;
  } cases[] = {
      {Day(2024, 2, 29).IncHour(15), Day(2024, 3, 27), false},  // from 28 February
      {Day(2024, 2, 29).IncHour(15), Day(2024, 3, 28), true},
      {Day(2024, 1, 31), Day(2024, 2, 28), false},  // the month's end
      {Day(2024, 1, 31), Day(2024, 2, 29), true},
      {Day(2026, 11, 17).IncHour(23), Day(2026, 12, 16).IncHour(23), false},
      {Day(2026, 11, 17).IncHour(23), Day(2026, 12, 17), true},  // by the day, not the hour
      {Day(1900, 1, 1), Day(2026, 12, 17), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(online::IsMonthFeeDue(true, c.Last, c.Today), c.Due)
        << c.Last.toDateTimeString().toStdString() << " " << c.Today.toDateString().toStdString();
  EXPECT_TRUE(online::IsMonthFeeDue(false, TDateTime(), Day(2026, 12, 17)));
}

struct SMSMonthFeeServerTest : ::testing::Test {
  explicit SMSMonthFeeServerTest(TSqlDialect::Kind aKind = TSqlDialect::Kind::SQLite) : Fixture({}, 4, {}, aKind) {}
  TProxyFixture Fixture;
  TDatabase& Db = Fixture.Server().Database();
  QStringList Logged;
  TDateTime Now = TDateTime::EncodeDateTime(2026, 12, 17, 9, 30, 0, 0);

  void SetUp() override {
    CurrentShopID = Q("001");
    LoginUserName = Q("admin");
    ShopParameter.SMSMonthFee = 5;
    ShopParameter.SMSMonthFeeLimitMoney = 10;
    ShopParameter.IsCompelVerificationClinetCanMoney = true;
    // K1 due, K2 at the limit, K3 charged a week ago, K4 never charged,
    // K5 without the fee, K6 of another shop.
    Db.Exec(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CANCOSTMONEY, F_MOVETEL, F_ISSMSMONTHFEE, F_ISSMSAWOKE, "
              "F_LASTMonthFeeDateTime) VALUES "
              "('K1', '甲', '001', 100, '13900000001', 1, 1, '2026-11-17 08:00:00'), "
              "('K2', '乙', '001', 10, '13900000002', 1, 1, '2026-11-01 08:00:00'), "
              "('K3', '丙', '001', 100, '13900000003', 1, 1, '2026-12-10 08:00:00'), "
              "('K4', '丁', '001', 20.5, '', 1, 1, NULL), "
              "('K5', '戊', '001', 100, '13900000005', 0, 1, NULL), "
              "('K6', '己', '002', 100, '13900000006', 1, 1, NULL)"));
  }
  void TearDown() override {
    ShopParameter = TShopWorkerQueueParameter();
    CurrentShopID.clear();
    LoginUserName.clear();
  }

  TBackgroundJobContext Context() {
    return {[this](const QString& aJob, const QString& aMessage) { Logged << aJob + Q("/") + aMessage; },
            nullptr, Now};
  }
  QString Member(const char* aID, const char* aColumns) {
    return Db.Scalar(Q("SELECT %1 FROM T_CLIENT WHERE F_ID = ?").arg(Q(aColumns)), {Q(aID)}).toString();
  }
  int FeeRows() { return Db.Scalar(Q("SELECT COUNT(*) FROM T_SMSMONTHFEE")).toInt(); }
  // The member's fee and reminder switches, as "11" when both are on.
  QString Switches(const char* aID) { return Member(aID, "F_ISSMSMONTHFEE") + Member(aID, "F_ISSMSAWOKE"); }
};

TEST_F(SMSMonthFeeServerTest, DueMembersPayInOneSaveWithTheirCheckValueAndOnlyOnce) {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  // The service the background schedule runs is this job.
  ModuleRegistry().Clear();
  RegisterOnlineModule(ModuleRegistry());
  const TSMSMonthFeeService* service = FindService<TSMSMonthFeeService>();
  ASSERT_TRUE(service && service->Deduct);

  // The notice goes through the sender.
  const TAppInfo info;
  info.SetIsMonthFeeSend(true);
  const QString folder = WexoAppPath();
  QFile sender(QDir(folder).filePath(Q("SMS.exe")));
  ASSERT_TRUE(sender.open(QIODevice::WriteOnly));
  sender.write("#!/bin/sh\ncd \"$(dirname \"$0\")\"\ncat sms.txt >> sent.txt\n");
  sender.close();
  sender.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  TBackgroundJobContext context = Context();
  service->Deduct(context);
  EXPECT_EQ(Logged, QStringList{Q("自动扣除短信月费/执行成功！")});

  // K1 and K4 paid: balance, last fee time and check value of the new
  // balance, and one fee row each.
  EXPECT_EQ(Member("K1", "F_CANCOSTMONEY").toDouble(), 95.0);
  EXPECT_EQ(Member("K4", "F_CANCOSTMONEY").toDouble(), 15.5);
  TClientDataSet rows;
  rows.SetData(TClientRuleClient().GetMonthFeeDataByShopID(Q("001")));
  ASSERT_TRUE(rows.Locate(Q("F_ID"), Variant(Q("K1"))));
  EXPECT_TRUE(CheckVerificationWord(Q("K1"), rows.FieldByName(Q("F_CANCOSTMONEY"))->AsString(),
                                    rows.FieldByName(Q("F_VerificationWord"))->AsString(), VerificationKey()));
  EXPECT_EQ(rows.FieldByName(Q("F_LASTMonthFeeDateTime"))->AsDateTime().toDateTimeString(), Now.toDateTimeString());
  EXPECT_EQ(FeeRows(), 2);
  EXPECT_EQ(Db.Scalar(Q("SELECT F_FEE || '/' || F_SHOPID || '/' || F_USERID || '/' || F_REMARK FROM T_SMSMONTHFEE "
                        "WHERE F_CLIENTID = 'K1'"))
                .toString()
                .replace(Q(".00"), QString())
                .replace(Q(".0/"), Q("/")),
            Q("5/001/admin/自动扣除"));
  // K2 at the limit loses the SMS service; the others are untouched.
  EXPECT_EQ(Switches("K2"), Q("00"));
  EXPECT_EQ(Member("K2", "F_CANCOSTMONEY").toDouble(), 10.0);
  for (const char* untouched : {"K3", "K5", "K6"}) EXPECT_EQ(Member(untouched, "F_CANCOSTMONEY").toDouble(), 100.0);
  EXPECT_TRUE(Member("K3", "F_VerificationWord").isEmpty());

  // K1's notice (K4 has no mobile number).
  const QString sent = QDir(folder).filePath(Q("sent.txt"));
  ASSERT_TRUE(TCompanionPeer::WaitFor(
      [&] { return QFile::exists(sent) && !QFile::exists(QDir(folder).filePath(Q("sms.txt"))); }, 20000));
  QFile f(sent);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(Gbk::decode(f.readAll()),
            Q("13900000001\r\n发送内容\r\n尊敬的会员,您K1的卡本月短信月费已扣除5元,余额还有95元,本店竭诚为您服务\r\n"));

  // Later the same day nobody is due.
  Logged.clear();
  Now = Now.IncHour(5);
  context = Context();
  service->Deduct(context);
  EXPECT_TRUE(Logged.isEmpty());
  EXPECT_EQ(FeeRows(), 2);
  ModuleRegistry().Clear();
}

TEST_F(SMSMonthFeeServerTest, ABalanceChangedMeanwhileRefusesTheWholeSave) {
  TClientDataSet clients;
  clients.SetData(TClientRuleClient().GetMonthFeeDataByShopID(Q("001")));
  // A payment at the cashier after the members were read.
  Db.Exec(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 60 WHERE F_ID = 'K1'"));
  online::TMonthFeeTerms terms;
  terms.Fee = Currency(5);
  terms.LimitMoney = Currency(10);
  terms.ShopID = Q("001");
  terms.UserID = Q("admin");
  int next = 900;
  terms.NewAutoID = [&] { return ++next; };
  online::DeductSMSMonthFee(clients, terms, Now,
                            [this](const QString& aJob, const QString& aMessage) { Logged << aJob + Q("/") + aMessage; });
  ASSERT_EQ(Logged.size(), 1);
  EXPECT_TRUE(Logged[0].startsWith(Q("有错误产生，请检查！"))) << Logged[0].toStdString();
  EXPECT_TRUE(Logged[0].endsWith(Q("/短信月费扣除失败！")));
  // Nothing of it was written: no fee row, K4 not charged, K2 still on.
  EXPECT_EQ(FeeRows(), 0);
  EXPECT_EQ(Member("K1", "F_CANCOSTMONEY").toDouble(), 60.0);
  EXPECT_EQ(Member("K4", "F_CANCOSTMONEY").toDouble(), 20.5);
  EXPECT_EQ(Switches("K2"), Q("11"));
}

struct SMSMonthFeeWindowTest : SMSMonthFeeServerTest {
  using SMSMonthFeeServerTest::SMSMonthFeeServerTest;
  online::TMonthFeeTerms Terms() {
    online::TMonthFeeTerms terms;
    terms.Fee = Currency(5);
    terms.LimitMoney = Currency(10);
    terms.IsVerification = true;
    terms.ShopID = Q("001");
    terms.UserID = Q("admin");
    terms.NewAutoID = [this] { return ++Next; };
    return terms;
  }
  void Read(TClientDataSet& aClients) { aClients.SetData(TClientRuleClient().GetMonthFeeDataByShopID(Q("001"))); }
  // A charge run with its balance-log rows, the period's list, and a
  // deleted fee given back once.
  void ChargeAndDeleteRoad() {
    // K7 is above the limit but cannot pay the fee: out, never below zero.
    Db.Exec(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_CANCOSTMONEY, F_ISSMSMONTHFEE, F_ISSMSAWOKE) "
                "VALUES ('K7', '庚', '001', 12, 1, 1)"));
    TClientDataSet clients;
    Read(clients);
    online::TMonthFeeTerms terms = Terms();
    terms.Fee = Currency(15);
    ASSERT_TRUE(online::DeductSMSMonthFee(clients, terms, Now, nullptr));
    EXPECT_EQ(Switches("K7"), Q("00"));
    EXPECT_EQ(Member("K7", "F_CANCOSTMONEY").toDouble(), 12.0);
    EXPECT_EQ(Member("K4", "F_CANCOSTMONEY").toDouble(), 5.5);
    EXPECT_EQ(Member("K1", "F_CANCOSTMONEY").toDouble(), 85.0);
    EXPECT_EQ(Db.Scalar(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'K1' AND F_ACTION = '短信月费扣除' "
                            "AND F_OLDMONEY = 100 AND F_CURMONEY = 85 AND F_MEMBERNAME = '甲'"))
                  .toInt(),
              1);
    EXPECT_EQ(Db.Scalar(Q("SELECT COUNT(*) FROM T_MONEYLOG")).toInt(), 2);

    // The period's list names the member.
    TClientDataSet list;
    list.SetData(TSMSRuleClient().GetVMonthFeeByDateTime(Q("2026-12-01 00:00:00"), Q("2026-12-17 23:59:59"), Q("001")));
    ASSERT_EQ(list.RecordCount(), 2);
    ASSERT_TRUE(list.Locate(Q("F_CLIENTID"), Variant(Q("K1"))));
    EXPECT_EQ(list.FieldByName(Q("F_NAME"))->AsString(), Q("甲"));
    EXPECT_EQ(list.FieldByName(Q("f_movetel"))->AsString(), Q("13900000001"));
    list.SetData(TSMSRuleClient().GetVMonthFeeByDateTime(Q("2026-12-18 00:00:00"), Q("2026-12-31 23:59:59"), Q("001")));
    EXPECT_EQ(list.RecordCount(), 0);

    // K1 switched out meanwhile is no longer in the list: the delete still
    // gives the fee back, with the check value and the first of all times.
    Db.Exec(Q("UPDATE T_CLIENT SET F_ISSMSMONTHFEE = 0 WHERE F_ID = 'K1'"));
    Read(clients);
    QString message;
    const int fee = Db.Scalar(Q("SELECT F_AUTOID FROM T_SMSMONTHFEE WHERE F_CLIENTID = 'K1'")).toInt();
    ASSERT_TRUE(online::DeleteSMSMonthFee(clients, fee, Q("K1"), Currency(15), true, message)) << message.toStdString();
    EXPECT_EQ(Member("K1", "F_CANCOSTMONEY").toDouble(), 100.0);
    EXPECT_TRUE(Member("K1", "F_LASTMonthFeeDateTime").startsWith(Q("1900-01-01")));
    EXPECT_TRUE(CheckVerificationWord(Q("K1"), Q("100"), Member("K1", "F_VerificationWord"), VerificationKey()) ||
                CheckVerificationWord(Q("K1"), Q("100.00"), Member("K1", "F_VerificationWord"), VerificationKey()));
    EXPECT_EQ(FeeRows(), 1);
    EXPECT_EQ(Db.Scalar(Q("SELECT COUNT(*) FROM T_MONEYLOG WHERE F_MEMBERID = 'K1' AND F_ACTION = '删除短信月费记录' "
                            "AND F_OLDMONEY = 85 AND F_CURMONEY = 100"))
                  .toInt(),
              1);
    // A row deleted already: refused, nothing given back twice.
    EXPECT_FALSE(online::DeleteSMSMonthFee(clients, fee, Q("K1"), Currency(15), true, message));
    EXPECT_EQ(Member("K1", "F_CANCOSTMONEY").toDouble(), 100.0);
  }
  int Next = 900;
};

TEST_F(SMSMonthFeeWindowTest, ChargesLeaveLogRowsAndADeleteGivesTheFeeBack) { ChargeAndDeleteRoad(); }

// The same server on PostgreSQL.
struct SMSMonthFeeWindowPostgres : SMSMonthFeeWindowTest {
  SMSMonthFeeWindowPostgres() : SMSMonthFeeWindowTest(TSqlDialect::Kind::PostgreSQL) {}
};

TEST_F(SMSMonthFeeWindowPostgres, ChargesLeaveLogRowsAndADeleteGivesTheFeeBack) { ChargeAndDeleteRoad(); }

TEST_F(SMSMonthFeeWindowTest, OneMemberAtTheLimitPaysAndTwoWorkstationsChargeOnce) {
  // The single charge switches out only below the limit.
  TClientDataSet clients;
  Read(clients);
  online::TMonthFeeTerms terms = Terms();
  terms.SwitchOutAtLimit = false;
  terms.OnlyClientID = Q("K2");
  ASSERT_TRUE(online::DeductSMSMonthFee(clients, terms, Now, nullptr));
  EXPECT_EQ(Member("K2", "F_CANCOSTMONEY").toDouble(), 5.0);
  EXPECT_EQ(Member("K1", "F_CANCOSTMONEY").toDouble(), 100.0);
  EXPECT_EQ(FeeRows(), 1);
  EXPECT_TRUE(Db.Scalar(Q("SELECT F_REMARK FROM T_SMSMONTHFEE")).isNull());

  // Two workstations read the members, both charge: the second is refused.
  TClientDataSet first, second;
  Read(first);
  Read(second);
  ASSERT_TRUE(online::DeductSMSMonthFee(first, Terms(), Now, nullptr));
  QStringList refused;
  EXPECT_FALSE(online::DeductSMSMonthFee(second, Terms(), Now,
                                         [&](const QString& aText, const QString&) { refused << aText; }));
  ASSERT_EQ(refused.size(), 1);
  EXPECT_TRUE(refused[0].startsWith(Q("有错误产生，请检查！")));
  EXPECT_EQ(FeeRows(), 3);  // K2, then K1 and K4 once
  EXPECT_EQ(Member("K1", "F_CANCOSTMONEY").toDouble(), 95.0);
  EXPECT_EQ(Db.Scalar(Q("SELECT COUNT(*) FROM T_MONEYLOG")).toInt(), 3);

  // The member search by a part of the name, phone or spell code.
  TClientDataSet found;
  found.SetData(TClientRuleClient().GetSMSByNamePhoneMoveTelNameABC(Q("0000000"), Q("001")));
  EXPECT_EQ(found.RecordCount(), 3);  // K1 to K3 with a mobile, K4 without; K5 not liable
  found.SetData(TClientRuleClient().GetSMSByNamePhoneMoveTelNameABC(Q("丙"), Q("001")));
  ASSERT_EQ(found.RecordCount(), 1);
  EXPECT_EQ(found.FieldByName(Q("F_ID"))->AsString(), Q("K3"));
}

TEST_F(SMSMonthFeeWindowTest, TheWindowChargesOneOrAllAndDeletesAFee) {
  // Today's dates: the fixture's members are due whatever the day.
  Db.Exec(Q("UPDATE T_CLIENT SET F_LASTMonthFeeDateTime = NULL WHERE F_ID IN ('K1', 'K3')"));
  TDialogAnswerer boxes;
  TSMSMonthFeeBrowseForm form;
  EXPECT_EQ(form.windowTitle(), Q("会员短信月费管理"));
  EXPECT_EQ(form.cdsVSMSMonthFee->RecordCount(), 0);
  EXPECT_EQ(form.SMSMonthFee, 5);

  // One member: the checks, then the charge at the limit.
  form.btnAdd->click();
  boxes.Answer(1);
  form.btnOKClick();
  EXPECT_EQ(boxes.Last().text, Q("请输入会员！"));
  form.edtID->setText(Q("K9"));
  boxes.Answer(1);
  form.btnOKClick();
  EXPECT_EQ(boxes.Last().text, Q("您输入的会员不存在，请检查后再试！"));
  form.edtID->setText(Q("乙"));
  form.FindMember();  // one match by name: its card number
  EXPECT_EQ(form.edtID->text(), Q("K2"));
  form.btnOKClick();
  EXPECT_EQ(Member("K2", "F_CANCOSTMONEY").toDouble(), 5.0);
  EXPECT_TRUE(form.grpAdd->isHidden());
  EXPECT_EQ(form.cdsVSMSMonthFee->RecordCount(), 1);
  form.edtID->setText(Q("K2"));
  boxes.Answer(1);
  form.btnOKClick();
  EXPECT_EQ(boxes.Last().text, Q("会员:K2本月月费已扣除，不能重复扣！"));

  // All members: K1, K3 and K4 pay.
  form.btnDeductFee->click();
  EXPECT_EQ(form.cdsVSMSMonthFee->RecordCount(), 4);
  EXPECT_EQ(Member("K1", "F_CANCOSTMONEY").toDouble(), 95.0);
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, Q("sms_month_fee_form")).isEmpty());

  // Deleting the first row (K2's) after a Yes gives the fee back.
  form.cxgrdFee->setCurrentIndex(form.cxgrdFee->model()->index(0, 0));
  ASSERT_EQ(form.cdsVSMSMonthFee->FieldByName(Q("F_CLIENTID"))->AsString(), Q("K2"));
  boxes.Answer(7);
  form.btnDeleteClick();
  EXPECT_EQ(FeeRows(), 4);
  boxes.Answer(6);
  form.btnDeleteClick();
  EXPECT_TRUE(boxes.Last().text.startsWith(Q("您真的要删除")));
  EXPECT_TRUE(boxes.Last().text.endsWith(Q("\r卡号:[K2]的短信月费记录吗？")));
  EXPECT_EQ(FeeRows(), 3);
  EXPECT_EQ(Member("K2", "F_CANCOSTMONEY").toDouble(), 10.0);
  EXPECT_EQ(form.cdsVSMSMonthFee->RecordCount(), 3);
}

TEST_F(SMSMonthFeeWindowTest, ARefusedChargeShowsTheServersMessageAndReloadsTheMembers) {
  Db.Exec(Q("UPDATE T_CLIENT SET F_LASTMonthFeeDateTime = NULL WHERE F_ID IN ('K1', 'K3')"));
  TDialogAnswerer boxes;
  TSMSMonthFeeBrowseForm form;
  // A payment at the cashier after the window read the members.
  Db.Exec(Q("UPDATE T_CLIENT SET F_CANCOSTMONEY = 60 WHERE F_ID = 'K1'"));
  boxes.Answer(1);
  form.btnDeductFee->click();
  EXPECT_TRUE(boxes.Last().text.startsWith(Q("有错误产生，请检查！")));
  EXPECT_EQ(FeeRows(), 0);
  // The members were read again: the next charge goes through, from 60.
  form.btnDeductFee->click();
  EXPECT_EQ(Member("K1", "F_CANCOSTMONEY").toDouble(), 55.0);
  EXPECT_EQ(FeeRows(), 3);  // K1, K3, K4; K2 at the limit is switched out
}

}  // namespace
