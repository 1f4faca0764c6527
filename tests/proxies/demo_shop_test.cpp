// The demo shop made by wexo-appserver --init-demo in a fresh database, then
// used as a workstation uses it: through the proxies, logging in as the
// cashier and reading the computer list, shops and shop data.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "appserver/app_server.h"
#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "platform/client_data_set.h"
#include "platform/computer_identity.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/promotion_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/frontdesk/trade_no_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "proxies/members/finger_plate_rule_client.h"
#include "proxies/members/printer_rule_client.h"
#include "proxies/members/shop_group_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "proxies/members/system_rule_client.h"
#include "proxies/members/update_report_file_rule_client.h"
#include "proxies/members/user_rule_client.h"
#include "proxies/staff/dye_burn_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "tests/support/proxy_fixture.h"

namespace {

class DemoShopTest : public ::testing::Test {
 protected:
  TProxyFixture fixture{nullptr};
  QTemporaryDir dir;

  void SetUp() override {
    qunsetenv("WEXO_DEMO_ADMIN_PASSWORD");
    qunsetenv("WEXO_DEMO_CASHIER_PASSWORD");
  }
  // A settings file naming the fixture's database.
  QString Settings(bool withPasswords) {
    const QString path = dir.filePath(withPasswords ? "with.ini" : "without.ini");
    TIniFile ini(path);
    ini.WriteString("DataSnap", "Password", "x");
    ini.WriteString("Database", "File", fixture.Server().Settings().database.file);
    if (withPasswords) {
      ini.WriteString("Demo", "AdminPassword", "admin-pw");
      ini.WriteString("Demo", "CashierPassword", "ini-cashier");
    }
    return path;
  }
  static int Rows(const Variant& packet) {
    TClientDataSet ds;
    ds.SetData(packet);
    return ds.RecordCount();
  }
};

TEST_F(DemoShopTest, RefusedWithoutPasswords) {
  try {
    InitDemoShopFromSettings(Settings(false));
    FAIL() << "made without passwords";
  } catch (const EServerSettingsError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains("CashierPassword"));
  }
  EXPECT_EQ(Rows(TShopRuleClient().GetAll(true)), 0);
}

TEST_F(DemoShopTest, MadeOnceAndUsableFromAWorkstation) {
  qputenv("WEXO_DEMO_CASHIER_PASSWORD", "env-cashier");  // the environment wins
  const TDemoShopResult made = InitDemoShopFromSettings(Settings(true));
  EXPECT_TRUE(made.created) << made.message.toStdString();

  TSystemRuleClient system;
  EXPECT_EQ(system.GetShopIDFromComputerList(ComputerIdentity()), "001");
  const QString operations = system.GetOperationsValueFromComputerList(ComputerIdentity());
  EXPECT_EQ(operations.count(u'1'), operations.size());

  TUserRuleClient users;
  QString message, popedom, shop;
  EXPECT_FALSE(users.Login("收银员", "ini-cashier", message, popedom, shop));
  ASSERT_TRUE(users.Login("收银员", "env-cashier", message, popedom, shop)) << message.toStdString();
  EXPECT_EQ(shop, "001");
  EXPECT_EQ(popedom.left(9), "666666666");
  // Besides the front-desk rights: the room board (27), the cashier's goods pages and bill grid (33),
  // checkout (34), ending services (217), the board's counters (231), the
  // hand-over with the cashier's reports (141), the day's journals (60-62),
  // the member's card read at the bill (255) and the vouchers at checkout (294).
  for (int right : {27, 33, 34, 60, 61, 62, 141, 217, 231, 255, 294}) EXPECT_EQ(popedom[right - 1], u'6') << right;
  EXPECT_EQ(popedom.mid(9).count(u'6'), 11);
  ASSERT_TRUE(users.Login("管理员", "admin-pw", message, popedom, shop));
  EXPECT_EQ(shop, "");
  EXPECT_GE(popedom.size(), 303);
  EXPECT_EQ(popedom.count(u'6'), popedom.size());

  TClientDataSet shops;
  shops.SetData(TShopRuleClient().GetAll(true));
  // The demo shop, the second shop of its group, whose members consume in
  // it, and a third shop of the chain.
  ASSERT_EQ(shops.RecordCount(), 3);
  ASSERT_TRUE(shops.Locate("F_ID", Variant(QStringLiteral("001"))));
  EXPECT_EQ(shops.FieldByName("F_NAME")->AsString(), "岚舟足道 (演示店)");
  ASSERT_TRUE(shops.Locate("F_ID", Variant(QStringLiteral("002"))));
  {
    // Other shops' members in the demo shop: each bill paid wholly by card,
    // its amount the amount swiped.
    TClientDataSet strangers;
    strangers.SetData(TClientRuleClient().GetVClientConsumeNotShopID("1900-01-01 00:00:00", "3000-01-01 00:00:00", "'001'"));
    EXPECT_GT(strangers.RecordCount(), 0);
    int bills = 0;
    for (strangers.First(); !strangers.Eof(); strangers.Next()) {
      if (strangers.FieldByName("F_TYPE")->AsString() != u"消费") continue;
      EXPECT_EQ(strangers.FieldByName("F_MONEY")->AsCurrency(), strangers.FieldByName("F_CANCOSTMONEY")->AsCurrency())
          << strangers.FieldByName("F_ID")->AsString().toStdString();
      ++bills;
    }
    EXPECT_GT(bills, 0);
  }
  // A report template waits for this workstation.
  EXPECT_EQ(Rows(TUpdateReportFileRuleClient().GetWaitForUpdateListByComputeId(ComputerIdentity())), 1);
  QString list;
  TShopGroupRuleClient().GetShopList("001", list);
  EXPECT_EQ(list, "'001','002'");
  // The members of the three shops recharged and spent in each other's.
  {
    TClientDataSet pairs, consumed;
    pairs.SetData(TSupplementRuleClient().GetGroupByShopIDByDate("1900-01-01 00:00:00", "3000-01-01 00:00:00"));
    for (const char* pair : {"003|001", "001|002", "001|003"})
      EXPECT_TRUE(pairs.Locate("F_SHOPID;F_ClientSHOPID", {Variant(QString::fromLatin1(pair).left(3)),
                                                          Variant(QString::fromLatin1(pair).mid(4))}))
          << pair;
    consumed.SetData(TCheckOutRuleClient().GetGroupByShopIDByDate("1900-01-01 00:00:00", "3000-01-01 00:00:00"));
    for (const char* pair : {"003|001", "003|002", "001|003"})
      EXPECT_TRUE(consumed.Locate("F_SHOPID;F_ClientSHOPID", {Variant(QString::fromLatin1(pair).left(3)),
                                                          Variant(QString::fromLatin1(pair).mid(4))}))
          << pair;
  }
  // Data cards of this week, three with a birthday within it.
  {
    const QDate today = QDate::currentDate();
    EXPECT_EQ(Rows(TDyeBurnRuleClient().GetAworkByBetweenDate(today.addDays(-30).toString("yyyy-MM-dd"),
                                                             today.addDays(1).toString("yyyy-MM-dd"), "001")),
              3);
  }
  EXPECT_GT(Rows(TWorkerQueueParameterRuleClient().GetByShopID("002")), 100);

  // The recharge journal: a recharge paid two ways and its reversal, linked.
  {
    TClientDataSet journal;
    journal.SetData(TSupplementRuleClient().GetVPaymentByDate("1900-01-01 00:00:00", "3000-01-01 00:00:00", "'001'"));
    journal.SetFilter("F_SUPPLEMENTID = '001-SV000010' OR F_SUPPLEMENTID = '001-SV000011'");
    journal.SetFiltered(true);
    EXPECT_EQ(journal.RecordCount(), 4);
    ASSERT_TRUE(journal.Locate("F_SUPPLEMENTID", Variant(QStringLiteral("001-SV000010"))));
    EXPECT_EQ(journal.FieldByName("F_UNSUPPLEMENTIID")->AsString(), "001-SV000011");
  }
  EXPECT_GE(Rows(TRoomRuleClient().GetByShopID("'001'")), 20);
  EXPECT_GT(Rows(TWorkerQueueParameterRuleClient().GetByShopID("001")), 100);
  EXPECT_FALSE(system.GetCurMonthByShopId("001").isEmpty());
  // Two members with a card password, a mobile and an enrolled finger.
  for (const char* id : {"M001", "M002"}) {
    TClientDataSet member;
    member.SetData(TClientRuleClient().GetByID(id));
    ASSERT_EQ(member.RecordCount(), 1);
    EXPECT_FALSE(member.FieldByName("F_PASSWORD")->AsString().isEmpty());
    EXPECT_FALSE(member.FieldByName("F_MOVETEL")->AsString().isEmpty());
    EXPECT_EQ(Rows(TFingerPlateRuleClient().GetClientFingerData(id)), 1);
  }

  // The demo takes stock out as consumption is entered and closes its days;
  // the defaults a new shop gets keep both off.
  {
    TDatabase& db = fixture.Server().Database();
    EXPECT_EQ(db.Scalar("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = 'AutoUpdateStorageType'").toString(), "1");
    EXPECT_EQ(db.Scalar("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'IsUseDayReport' AND F_SHOPID = '001'")
                  .toString(),
              "1");
    EXPECT_EQ(db.Scalar("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETERDEFAULT WHERE F_ID = 'IsUseDayReport'").toString(), "0");
    // The parameter window tells what the two switches do.
    EXPECT_TRUE(db.Scalar("SELECT F_REMARK FROM T_SYSTEMPARAMETER WHERE F_ID = 'AutoUpdateStorageType'")
                    .toString()
                    .contains(QStringLiteral(u"出库")));
    EXPECT_TRUE(db.Scalar("SELECT F_REMARK FROM T_WORKERQUEUEPARAMETER WHERE F_ID = 'IsUseDayReport' AND F_SHOPID = '001'")
                    .toString()
                    .contains(QStringLiteral(u"日结")));
  }

  // Every shift has a kind the clock-in and the attendance sums know,
  {
    TDatabase& db = fixture.Server().Database();
    EXPECT_EQ(db.Scalar(QStringLiteral(u"SELECT COUNT(*) FROM T_SCHEDULE WHERE COALESCE(F_TYPE, '') NOT IN "
                                       u"('上班', '下班', '上下班', '外出')"))
                  .toInt(),
              0);
    EXPECT_EQ(db.Scalar("SELECT F_TYPE FROM T_SCHEDULE WHERE F_ID = '001-01'").toString(), QStringLiteral(u"上下班"));
    // and no name twice in a shop, which the shift window would refuse to save.
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM (SELECT F_SHOPID, F_NAME FROM T_SCHEDULE GROUP BY F_SHOPID, F_NAME "
                        "HAVING COUNT(*) > 1) twice")
                  .toInt(),
              0);
  }

  // The staff records' numbering goes on after the demo's keys, so that the
  // first record a user adds is saved, and every worker has a basic wage
  // and the full commission coefficients.
  {
    TDatabase& db = fixture.Server().Database();
    const struct {
      int kind;
      const char* table;
    } numbered[] = {{31, "T_WORKERDIMISSION"}, {99, "T_WORKERCOMMEMORATE"}, {93, "T_WORKERCONTACTPERSON"},
                    {64, "T_HEADSHIPPLUS"},    {92, "T_MINISTERHEADSHIP"},  {12, "T_WORKERSTUDY"},
                    {76, "T_EXPENSES"}};
    for (const auto& n : numbered) {
      const int last = db.Scalar(QStringLiteral("SELECT MAX(F_AUTOID) FROM %1").arg(QLatin1String(n.table))).toInt();
      EXPECT_GT(last, 0) << n.table;
      EXPECT_GT(TAutoIDRuleClient().GetNewAutoID(n.kind, 1), last) << n.table;
    }
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM T_WORKER WHERE COALESCE(F_SALARY, 0) <= 0 OR F_DEDUCTQUOTIETY <> 100 "
                        "OR F_NAMEDEDUCTQUOTIETY <> 100 OR F_DEDUCTQUOTIETYTYPE <> '%' OR F_NAMEDEDUCTQUOTIETYTYPE <> '%'")
                  .toInt(),
              0);
    EXPECT_EQ(db.Scalar("SELECT F_SALARY FROM T_WORKER WHERE F_ARCHIVESID = '001-DA07'").toDouble(), 3500);
  }

  // So does the numbering of leave requests, clock-in time windows and the
  // job titles' shift rules (by shop).
  {
    TDatabase& db = fixture.Server().Database();
    for (const auto& [kind, table] : {std::pair{29, "T_WORKERLEAVE"}, std::pair{115, "T_SCHEDULETIME"}}) {
      const int last = db.Scalar(QStringLiteral("SELECT MAX(F_AUTOID) FROM %1").arg(QLatin1String(table))).toInt();
      EXPECT_GT(last, 0) << table;
      EXPECT_GT(TAutoIDRuleClient().GetNewAutoID(kind, 1), last) << table;
    }
    const QString rule = TAutoIDRuleClient().GetNewStringIDByShop(128, QStringLiteral("001"));
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM T_HEADSHIPSCHEDULE WHERE F_ID = ?", {rule}).toInt(), 0) << rule.toStdString();
  }

  EXPECT_EQ(Rows(TPromotionRuleClient().GetByShopID("001")), 1);
  EXPECT_EQ(Rows(TPromotionRuleClient().GetManJianByShopID("001")), 1);
  EXPECT_EQ(Rows(TPrinterRuleClient().GetAll("001")), 2);
  EXPECT_EQ(Rows(TPrinterRuleClient().GetAllPrinterSetUp("001")), 9);

  // The mobile payment journal holds a payment of each carrier.
  EXPECT_EQ(fixture.Server()
                .Database()
                .Scalar("SELECT COUNT(DISTINCT F_CarrierOperator) FROM T_MICROPAY WHERE F_STATE = '支付成功'")
                .toInt(),
            2);

  // The WeChat recharge orders of the last days: M001's paid and failed ones, M002's pending one.
  EXPECT_EQ(Rows(TTradeNoRuleClient().GetTradeNoDataByCardId("M001")), 2);
  EXPECT_EQ(Rows(TTradeNoRuleClient().GetTradeNoData(QDate::currentDate().addDays(-2).toString("yyyy-MM-dd"),
                                                     QDate::currentDate().toString("yyyy-MM-dd"))),
            3);

  // Again: nothing duplicated, nothing changed.
  const TDemoShopResult again = InitDemoShopFromSettings(Settings(true));
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.message, "演示店已存在, 数据保持不变。");
  EXPECT_EQ(Rows(TShopRuleClient().GetAll(true)), 3);
  EXPECT_TRUE(users.Login("收银员", "env-cashier", message, popedom, shop));
  qunsetenv("WEXO_DEMO_CASHIER_PASSWORD");
}

// The demo's members with a balance log, the history's among them: each
// one's log chains on (each row's old balance the one before's new), never
// falls below zero and ends at the balance the member has; each recharge
// and each bill paid by card names the balance it left. Completing a
// reservation opens its bill with the foot bath, which a technician's
// commission covers.
TEST_F(DemoShopTest, BalanceLogsEndAtTheBalancesAndReservationsHaveAnItem) {
  ASSERT_TRUE(InitDemoShopFromSettings(Settings(true)).created);
  TDatabase& db = fixture.Server().Database();
  const auto cents = [](const QVariant& aValue) { return qRound64(aValue.toDouble() * 100); };
  QSqlQuery log = db.Exec("SELECT l.F_MEMBERID, l.F_OLDMONEY, l.F_CURMONEY, c.F_CANCOSTMONEY FROM T_MONEYLOG l "
                          "JOIN T_CLIENT c ON c.F_ID = l.F_MEMBERID ORDER BY l.F_MEMBERID, l.F_DATETIME",
                          {});
  QString member;
  qint64 balance = 0, now = 0;
  int members = 0, rows = 0;
  const auto endMember = [&] {
    if (!member.isEmpty()) EXPECT_EQ(balance, now) << member.toStdString();
  };
  for (; log.next(); ++rows) {
    if (log.value(0).toString() != member) {
      endMember();
      member = log.value(0).toString();
      now = cents(log.value(3));
      ++members;
    } else {
      EXPECT_EQ(cents(log.value(1)), balance) << member.toStdString() << " row " << rows;
    }
    EXPECT_GE(cents(log.value(1)), 0) << member.toStdString() << " row " << rows;
    balance = cents(log.value(2));
    EXPECT_GE(balance, 0) << member.toStdString() << " row " << rows;
  }
  endMember();
  EXPECT_GT(members, 20);
  for (const char* table : {"T_SUPPLEMENT", "T_CHECKOUT"}) {
    QSqlQuery left = db.Exec(QStringLiteral("SELECT t.F_ID, t.F_CLIENTCANCOSTMONEY, l.F_CURMONEY FROM %1 t JOIN T_MONEYLOG l "
                                            "ON l.F_KEYID = t.F_ID AND l.F_MEMBERID = t.F_CLIENTID WHERE l.F_ACTION <> '反充值'")
                                 .arg(QString::fromLatin1(table)),
                             {});
    int n = 0;
    for (; left.next(); ++n) EXPECT_EQ(cents(left.value(1)), cents(left.value(2))) << left.value(0).toString().toStdString();
    EXPECT_GT(n, 10) << table;
  }
  EXPECT_EQ(db.Scalar("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = 'DefaultGoodsId'").toString(), "D001");
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM T_GOODSDEDUCTDETAIL WHERE F_GOODSID = 'D001' AND F_HEADSHIPID = 'D1'").toInt(), 1);
}

}  // namespace

namespace {

// The demo's open bills carry what the cashier's save writes: each line its
// goods' state and stock flag, the room it was entered for and its
// technicians as one text (number, "+" when named, job title, money factor,
// "%"; one part a technician row); each technician row its commission
// worked out from the goods' row (the named one when named) on the line's
// sum. Room 104's technician is on the clock, as the checkout's warning
// about one looks for him.
TEST_F(DemoShopTest, OpenBillsCarryWhatTheFrontDeskWrites) {
  ASSERT_TRUE(InitDemoShopFromSettings(Settings(true)).created);
  TDatabase& db = fixture.Server().Database();
  QSqlQuery lines = db.Exec(
      "SELECT c.F_ID, c.F_STATE, c.F_ISSTORAGE, t.F_ISSTORAGE, c.F_INPUTROOMID, rm.F_SHOWID, COALESCE(c.F_WORKERDEDUCT, ''), "
      "c.F_GATHERINGSUM FROM T_CONSUME c JOIN T_RECEIVE r ON r.F_ID = c.F_RECEIVEID JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
      "JOIN T_GOODSTYPE1 t ON t.F_ID = g.F_GOODSTYPE1ID LEFT JOIN T_ROOM rm ON rm.F_ID = r.F_ROOMID "
      "WHERE r.F_ID LIKE 'D-R%' ORDER BY c.F_ID",
      {});
  int n = 0, withTechnician = 0;
  for (; lines.next(); ++n) {
    const QString id = lines.value(0).toString();
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(lines.value(1).toString(), QStringLiteral(u"正常"));
    EXPECT_EQ(lines.value(2).toInt(), lines.value(3).toInt());
    EXPECT_EQ(lines.value(4).toString(), lines.value(5).toString());
    QStringList parts;
    QSqlQuery rows = db.Exec(
        "SELECT COALESCE(w.F_ID, cw.F_WORKERID), cw.F_ISNAMED, h.F_NAME, cw.F_MONEYFACTOR, cw.F_DEDUCTFACTOR, cw.F_DEDUCT, "
        "cw.F_DEDUCTTYPE, cw.F_MONEY, d.F_DEDUCT, d.F_NAMEDEDUCT, d.F_DEDUCTTYPE FROM T_CONSUMEWORKER cw "
        "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = cw.F_WORKERID JOIN T_HEADSHIP h ON h.F_ID = cw.F_HEADSHIPID "
        "JOIN T_GOODSDEDUCTDETAIL d ON d.F_AUTOID = cw.F_GOODSDEDUCTAUTOID WHERE cw.F_CONSUMEID = ? ORDER BY cw.F_ID",
        {id});
    while (rows.next()) {
      const bool named = rows.value(1).toInt() == 1;
      parts << rows.value(0).toString() + (named ? "+" : "") + rows.value(2).toString() +
                   QString::number(rows.value(3).toInt()) + "%";
      const double deduct = rows.value(named ? 9 : 8).toDouble();
      EXPECT_EQ(rows.value(4).toDouble(), deduct);
      EXPECT_EQ(rows.value(5).toDouble(), deduct);
      EXPECT_EQ(rows.value(6).toString(), rows.value(10).toString());
      EXPECT_EQ(rows.value(7).toDouble(), lines.value(7).toDouble());
    }
    if (!parts.isEmpty()) ++withTechnician;
    EXPECT_EQ(lines.value(6).toString(), parts.join(u'|'));
  }
  EXPECT_EQ(n, 8);
  EXPECT_EQ(withTechnician, 7);
  EXPECT_EQ(db.Scalar("SELECT F_WORKERDEDUCT FROM T_CONSUME WHERE F_ID = 'D-C0003'").toString(), QStringLiteral(u"03+技师100%"));
  EXPECT_EQ(db.Scalar("SELECT F_WORKERDEDUCT FROM T_CONSUME WHERE F_ID = 'D-C0006'").toString(), QStringLiteral(u"男技师100%"));

  // Room 104: a timed service not ended with its technician, whom the queue
  // has on a job.
  EXPECT_GT(db.Scalar("SELECT g.F_STARTTIMES FROM T_CONSUME c JOIN T_GOODS g ON g.F_ID = c.F_GOODSID "
                      "WHERE c.F_RECEIVEID = 'D-R0004' AND c.F_ENDDATETIME IS NULL AND c.F_WORKERDEDUCT <> ''")
                .toInt(),
            0);
  EXPECT_EQ(db.Scalar("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_WORKERID = '001-DA03'").toInt(), 2);
  // The cashier's 男, 女 and 随意 buttons find their placeholder technicians.
  EXPECT_EQ(db.Scalar(QStringLiteral(u"SELECT COUNT(*) FROM T_WORKER WHERE F_SHOPID = '001' AND F_ID IN ('男', '女', '随意') "
                                     u"AND F_ARCHIVESID = F_ID"))
                .toInt(),
            3);
  EXPECT_EQ(db.Scalar("SELECT F_STATE FROM T_ROOM WHERE F_ID = '001-R104'").toString(), QStringLiteral(u"使用中"));
}

}  // namespace
