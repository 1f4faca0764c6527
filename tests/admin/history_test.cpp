// Clearing and restoring history against the in-process server: the
// takings of a period move out with everything hanging on them and come
// back column for column, open bills and other periods stay, a refused
// restore loses nothing; the window's questions, note and log row, and a
// kind refused midway that clears and logs nothing.
// Every clearing and restoring road runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "admin/history_forms.h"
#include "admin/history_setup.h"
#include "appserver/database.h"
#include "platform/date_time.h"
#include "platform/client_data_set.h"
#include "proxies/members/clear_history.h"
#include "proxies/members/month_rule_client.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/app_server_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"
#include "tests/support/refused_writes.h"

namespace {

const char* const TakingTables[] = {"T_CHECKOUT",  "T_CHECKOUTPAYMENT", "T_RECEIVE",
                                    "T_CONSUME",   "T_CONSUMEWORKER",   "T_TICKET"};

class HistoryTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    QString sql;
    for (const char* t : TakingTables) sql += QStringLiteral("DELETE FROM %1; DELETE FROM %1_BAK; ").arg(QLatin1String(t));
    sql += QStringLiteral(
        "DELETE FROM T_SUPPLEMENT; DELETE FROM T_SUPPLEMENT_BAK; DELETE FROM T_SUPPLEMENTPAYMENT; "
        "DELETE FROM T_SUPPLEMENTPAYMENT_BAK; DELETE FROM T_CLEARHISTORY; DELETE FROM T_DESTINE; DELETE FROM T_ATTENDANCE; "
        "DELETE FROM T_CLIENT; INSERT INTO T_CLIENT (F_ID, F_NAME, F_SHOPID, F_INTEGRAL) VALUES ('M1', 'a', '001', 50);");
    Sql(sql);
    // January's bills: one without a member, one of M1, one of the other
    // shop; March's bill; and an open reception with a line.
    Bill("001-000001", "001", "2025-01-10 12:00:00", "");
    Bill("001-000002", "001", "2025-01-20 18:30:00", "M1");
    Bill("002-000001", "002", "2025-01-15 10:00:00", "");
    Bill("001-000003", "001", "2025-03-02 09:00:00", "");
    Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_STATE, F_DATETIME) VALUES "
                       "('OPEN-R', '001', 'R1', '0', '2025-01-12 10:00:00'); "
                       "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID) VALUES ('OPEN-C', 'OPEN-R', 'G1');"));
    Recharge("001-S01", "001", "2025-01-05 11:00:00", "M1");
    Recharge("001-S02", "001", "2025-02-05 11:00:00", "M1");
  }
  static void Bill(const char* aId, const char* aShop, const char* aAt, const char* aClient) {
    const QString id = QLatin1String(aId);
    Sql(QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_DATETIME, F_CLIENTID, F_CONSUME, "
                       "F_GATHERING, F_USERID, F_REMARK) VALUES ('%1', '%2', '%3', '%3', %4, 168.5, 160.25, 'u', 'r'); "
                       "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES ('%1-P', '%1', '现金', 160.25); "
                       "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_CHECKOUTID, F_STATE, F_DATETIME) "
                       "VALUES ('%1-R', '%2', 'R1', '%1', '1', '%3'); "
                       "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_PRICE, F_AMOUNT) VALUES "
                       "('%1-C1', '%1-R', 'G1', 128, 1), ('%1-C2', '%1-R', 'G2', 40.5, 2); "
                       "INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_MONEY) "
                       "VALUES ('%1-W1', '%1-C1', '%1-R', 'H1', 'A1', 12.3456); "
                       "INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_CHECKOUTID) VALUES ('%1-T', '1', 20, '%1');")
            .arg(id, QLatin1String(aShop), QLatin1String(aAt),
                 *aClient ? QStringLiteral("'%1'").arg(QLatin1String(aClient)) : QStringLiteral("NULL")));
  }
  static void Recharge(const char* aId, const char* aShop, const char* aAt, const char* aClient) {
    Sql(QStringLiteral("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_MONEY) VALUES "
                       "('%1', '%2', '%3', '%4', 500); INSERT INTO T_SUPPLEMENTPAYMENT (F_ID, F_SupplementID, F_TYPE, "
                       "F_Money) VALUES ('%1-P', '%1', '现金', 500);")
            .arg(QLatin1String(aId), QLatin1String(aShop), QLatin1String(aAt), QLatin1String(aClient)));
  }
  // Every row of a table, column for column, in key order.
  static QStringList Rows(const QString& aTable) {
    QSqlQuery q = FFixture->Server().Database().Prepare(QStringLiteral("SELECT * FROM %1 ORDER BY F_ID").arg(aTable));
    TDatabase::Exec(q);
    QStringList rows;
    while (q.next()) {
      QStringList values;
      for (int i = 0; i < q.record().count(); ++i)
        values << q.record().fieldName(i).toUpper() + u'=' + (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
      values.sort();
      rows << values.join(u'|');
    }
    return rows;
  }
  static QStringList Ids(const QString& aTable) {
    QSqlQuery q = FFixture->Server().Database().Prepare(QStringLiteral("SELECT F_ID FROM %1 ORDER BY F_ID").arg(aTable));
    TDatabase::Exec(q);
    QStringList ids;
    while (q.next()) ids << q.value(0).toString();
    return ids;
  }
  static std::map<QString, QStringList> Snapshot() {
    std::map<QString, QStringList> all;
    for (const char* t : TakingTables) all[QLatin1String(t)] = Rows(QLatin1String(t));
    all[QStringLiteral("T_SUPPLEMENT")] = Rows(QStringLiteral("T_SUPPLEMENT"));
    all[QStringLiteral("T_SUPPLEMENTPAYMENT")] = Rows(QStringLiteral("T_SUPPLEMENTPAYMENT"));
    return all;
  }
  bool Told(const QString& aText) const {
    for (const QString& t : FAnswerer.Texts())
      if (t.contains(aText)) return true;
    return false;
  }
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TakingsOfAPeriodMoveOutWithTheirRowsAndComeBackColumnForColumn();
  void MemberAndTypeNarrowTheTakingsAndRechargesComeBackWithTheirPayments();
  void TimedCardPurchasesAndConsumptionsGoByPeriodShopAndMember();
  void WindowClearsTheTickedKindsAndLogsTheNote();
  void AKindRefusedMidwayClearsAndLogsNothing();
  void EveryKindClearsInOneTransaction();
};
using HistoryOnPostgres = AdminOnPostgres<HistoryTest>;

void HistoryTest::TakingsOfAPeriodMoveOutWithTheirRowsAndComeBackColumnForColumn() {
  const auto before = Snapshot();
  TMonthRuleClient month;
  QString message;
  // January of shop 001, every guest.
  ASSERT_TRUE(month.ClearGathering(QStringLiteral("2025-01-01 00:00:00"), QStringLiteral("2025-01-31 23:59:59"),
                                   QStringLiteral("001"), QString(), false, 0, message))
      << message.toStdString();
  EXPECT_EQ(Ids(QStringLiteral("T_CHECKOUT")), QStringList({QStringLiteral("001-000003"), QStringLiteral("002-000001")}));
  EXPECT_EQ(Ids(QStringLiteral("T_CHECKOUT_BAK")), QStringList({QStringLiteral("001-000001"), QStringLiteral("001-000002")}));
  // The open reception and its line stay; the cleared bills' rows all went.
  EXPECT_EQ(Ids(QStringLiteral("T_RECEIVE")),
            QStringList({QStringLiteral("001-000003-R"), QStringLiteral("002-000001-R"), QStringLiteral("OPEN-R")}));
  EXPECT_EQ(Ids(QStringLiteral("T_CONSUME")).size(), 5);
  for (const char* t : {"T_CONSUMEWORKER", "T_CHECKOUTPAYMENT", "T_TICKET"}) {
    EXPECT_EQ(Ids(QLatin1String(t)).size(), 2) << t;
    EXPECT_EQ(Ids(QLatin1String(t) + QStringLiteral("_BAK")).size(), 2) << t;
  }
  EXPECT_EQ(Ids(QStringLiteral("T_CONSUME_BAK")).size(), 4);
  // Back: every row as it was, the backups empty.
  ASSERT_TRUE(month.ResumeGathering(QStringLiteral("1900-01-01"), QStringLiteral("3000-01-01"), QStringLiteral("001"),
                                    QString(), message))
      << message.toStdString();
  EXPECT_EQ(Snapshot(), before);
  for (const char* t : TakingTables) EXPECT_TRUE(Ids(QLatin1String(t) + QStringLiteral("_BAK")).isEmpty()) << t;
}

TEST_F(HistoryTest, TakingsOfAPeriodMoveOutWithTheirRowsAndComeBackColumnForColumn) { TakingsOfAPeriodMoveOutWithTheirRowsAndComeBackColumnForColumn(); }
TEST_F(HistoryOnPostgres, TakingsOfAPeriodMoveOutWithTheirRowsAndComeBackColumnForColumn) { TakingsOfAPeriodMoveOutWithTheirRowsAndComeBackColumnForColumn(); }

void HistoryTest::MemberAndTypeNarrowTheTakingsAndRechargesComeBackWithTheirPayments() {
  TMonthRuleClient month;
  QString message;
  const QString start = QStringLiteral("1900-01-01"), end = QStringLiteral("3000-01-01");
  // Bills without a member only, every shop (an empty shop).
  ASSERT_TRUE(month.ClearGathering(start, QStringLiteral("2025-01-31 23:59:59"), QString(), QString(), false, 1, message));
  EXPECT_EQ(Ids(QStringLiteral("T_CHECKOUT_BAK")), QStringList({QStringLiteral("001-000001"), QStringLiteral("002-000001")}));
  // One member's January recharge.
  ASSERT_TRUE(month.ClearSupplement(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31 23:59:59"), QStringLiteral("001"),
                                    QStringLiteral("M1"), true, message));
  EXPECT_EQ(Ids(QStringLiteral("T_SUPPLEMENT")), QStringList({QStringLiteral("001-S02")}));
  EXPECT_EQ(Ids(QStringLiteral("T_SUPPLEMENTPAYMENT_BAK")), QStringList({QStringLiteral("001-S01-P")}));
  ASSERT_TRUE(month.ResumeSupplement(start, end, QString(), QStringLiteral("M1"), message));
  EXPECT_EQ(Ids(QStringLiteral("T_SUPPLEMENT")).size(), 2);
  EXPECT_EQ(Ids(QStringLiteral("T_SUPPLEMENTPAYMENT")).size(), 2);
  // A restore whose bill meets a live row of the same key is refused whole:
  // nothing is lost on either side.
  Sql(QStringLiteral("INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) "
                     "VALUES ('001-000001-P', 'X', 'x', 1)"));
  const auto live = Snapshot();
  EXPECT_FALSE(month.ResumeGathering(start, end, QString(), QString(), message));
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(Snapshot(), live);
  EXPECT_EQ(Ids(QStringLiteral("T_CHECKOUT_BAK")).size(), 2);
  EXPECT_EQ(Ids(QStringLiteral("T_CONSUME_BAK")).size(), 4);
}

TEST_F(HistoryTest, MemberAndTypeNarrowTheTakingsAndRechargesComeBackWithTheirPayments) { MemberAndTypeNarrowTheTakingsAndRechargesComeBackWithTheirPayments(); }
TEST_F(HistoryOnPostgres, MemberAndTypeNarrowTheTakingsAndRechargesComeBackWithTheirPayments) { MemberAndTypeNarrowTheTakingsAndRechargesComeBackWithTheirPayments(); }

void HistoryTest::TimedCardPurchasesAndConsumptionsGoByPeriodShopAndMember() {
  using TClear = bool (TMonthRuleClient::*)(const QString&, const QString&, const QString&, const QString&, bool, QString&);
  const struct {
    const char* table;
    TClear clear;
  } kinds[] = {{"T_SUPPLEMENTAMOUNT", &TMonthRuleClient::ClearSupplementAmount},
               {"T_MEMBERCOST", &TMonthRuleClient::ClearMemberCost}};
  // Start, end, shop, member; the numbers left.
  const struct {
    const char *start, *end, *shop, *member, *left;
  } cases[] = {{"2025-01-01 00:00:00", "2025-01-31 23:59:59", "001", "", "3,4,5"},
               {"1900-01-01", "3000-01-01", "", "M1", "2,4"},
               {"2025-01-01", "2025-01-31 23:59:59", "", "", "4,5"},
               {"2025-02-01", "2025-02-28 23:59:59", "'001','002'", "M2", "1,2,3,5"}};
  TMonthRuleClient month;
  for (const auto& k : kinds)
    for (const auto& c : cases) {
      const QString table = QLatin1String(k.table);
      Sql(QStringLiteral("DELETE FROM T_MEMBERAMOUNT; DELETE FROM ") + table);
      // The counts left are balances, never cleared.
      Sql(QStringLiteral("INSERT INTO T_MEMBERAMOUNT (F_AUTOID, F_MEMBERID, F_GOODSID, F_AMOUNT) VALUES (1, 'M1', 'G1', 3)"));
      // Days as the windows store them, midnight on the bounds.
      const struct {
        int id;
        int month, day;
        const char *member, *shop;
      } rows[] = {{1, 1, 10, "M1", "001"}, {2, 1, 31, "M2", "001"}, {3, 1, 20, "M1", "002"},
                  {4, 2, 1, "M2", "001"},  {5, 2, 1, "M1", "002"}};
      TDatabase& db = FFixture->Server().Database();
      for (const auto& r : rows)
        db.Exec(QStringLiteral("INSERT INTO %1 (F_AUTOID, F_DATE, F_MEMBERID, F_SHOPID, F_GOODSID, F_AMOUNT, F_USERNAME) "
                               "VALUES (?, ?, ?, ?, 'G1', 1, 'u')")
                    .arg(table),
                {r.id, db.ToDb(Variant(TDateTime::EncodeDate(2025, r.month, r.day)), TColumnKind::DateTime),
                 QLatin1String(r.member), QLatin1String(r.shop)});
      QString message;
      ASSERT_TRUE((month.*k.clear)(QLatin1String(c.start), QLatin1String(c.end), QLatin1String(c.shop),
                                   QLatin1String(c.member), false, message))
          << k.table << ' ' << message.toStdString();
      EXPECT_EQ(Joined(QStringLiteral("SELECT F_AUTOID FROM %1 ORDER BY F_AUTOID").arg(table), u','),
                QLatin1String(c.left))
          << k.table << ' ' << c.start << ' ' << c.shop << ' ' << c.member;
      EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_MEMBERAMOUNT")), QStringLiteral("1"));
    }
  // A bad bound is refused and clears nothing.
  QString message;
  EXPECT_FALSE(month.ClearMemberCost(QStringLiteral("soon"), QString(), QString(), QString(), false, message));
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_MEMBERCOST")), QStringLiteral("4"));
  // Counted-use items paid at the checkout are lines of their bills: the
  // kind leaves the bills whole.
  ASSERT_TRUE(month.ClearConsumeByTime(QStringLiteral("1900-01-01"), QStringLiteral("3000-01-01"), QString(), QString(),
                                       false, message));
  EXPECT_EQ(Ids(QStringLiteral("T_CONSUME")).size(), 9);
}

TEST_F(HistoryTest, TimedCardPurchasesAndConsumptionsGoByPeriodShopAndMember) { TimedCardPurchasesAndConsumptionsGoByPeriodShopAndMember(); }
TEST_F(HistoryOnPostgres, TimedCardPurchasesAndConsumptionsGoByPeriodShopAndMember) { TimedCardPurchasesAndConsumptionsGoByPeriodShopAndMember(); }

TEST_F(HistoryTest, NoteWordsFollowTheWindowsOrder) {
  TClearChoice c;
  EXPECT_TRUE(ClearHistoryNote(c).isEmpty());
  c.History = true;
  EXPECT_EQ(ClearHistoryNote(c), QStringLiteral(u"清空\\历史数据"));
  c.History = false;
  c[TClearKind::Gathering] = true;
  c[TClearKind::Supplement] = true;
  c.MemberID = QStringLiteral("0001");
  EXPECT_EQ(ClearHistoryNote(c), QStringLiteral(u"清空会员【0001】\\充值\\非会员收银"));
  c.GatheringType = 0;
  c.MemberID.clear();
  EXPECT_EQ(ClearHistoryNote(c), QStringLiteral(u"清空\\充值\\所有收银"));
  c.All = true;
  EXPECT_EQ(ClearHistoryNote(c), QStringLiteral(u"清空所有数据"));
}

void HistoryTest::WindowClearsTheTickedKindsAndLogsTheNote() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  UserPopedom = Rights({14, 23, 236});
  TClearHistoryDataForm form;
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(form.chkClearStopCard->isEnabled());
  // Nothing ticked: nothing asked, nothing cleared.
  form.bbtnClear->click();
  EXPECT_TRUE(FAnswerer.Texts().isEmpty());
  // "清空历史数据" asks; No leaves it unticked.
  FAnswerer.Answer(ID::NO);
  form.cbClearHistory->click();
  EXPECT_FALSE(form.cbClearHistory->isChecked());
  FAnswerer.Answer(ID::YES);
  form.cbClearHistory->click();
  EXPECT_TRUE(form.chkClearStopCard->isEnabled());
  form.cbClearHistory->click();
  EXPECT_FALSE(form.chkClearStopCard->isEnabled());
  // Takings of all guests in January; the shop chooser on the workstation's shop.
  form.KindBox(TClearKind::Gathering)->setChecked(true);
  form.rbGatheringAll->setChecked(true);
  form.chkStartDate->setChecked(true);
  form.chkEndDate->setChecked(true);
  form.dtpStartDate->setDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
  form.dtpEndDate->setDateTime(QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59)));
  FAnswerer.Clear();
  FAnswerer.Answer(ID::YES).Answer(ID::YES).Answer(ID::OK);
  form.bbtnClear->click();
  EXPECT_TRUE(Told(QStringLiteral(u"您真的要清空所有收银数据吗？")));
  EXPECT_TRUE(Told(QStringLiteral(u"清除成功!")));
  EXPECT_EQ(Ids(QStringLiteral("T_CHECKOUT_BAK")), QStringList({QStringLiteral("001-000001"), QStringLiteral("001-000002")}));
  EXPECT_EQ(One(QStringLiteral("SELECT F_NOTE || '|' || F_SHOPID || '|' || F_USERNAME FROM T_CLEARHISTORY")),
            QStringLiteral(u"清空\\所有收银|001|cashier"));
  EXPECT_TRUE(form.bbtnClear->isEnabled());
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral(u"清空历史数据")).isEmpty());
  // The restore window brings them back.
  TResumeHistoryDataForm resume;
  resume.cbResumeAll->setChecked(true);
  resume.bbtnResume->click();
  EXPECT_EQ(Ids(QStringLiteral("T_CHECKOUT")).size(), 4);
  EXPECT_TRUE(Ids(QStringLiteral("T_CHECKOUT_BAK")).isEmpty());
}

TEST_F(HistoryTest, WindowClearsTheTickedKindsAndLogsTheNote) { WindowClearsTheTickedKindsAndLogsTheNote(); }
TEST_F(HistoryOnPostgres, WindowClearsTheTickedKindsAndLogsTheNote) { WindowClearsTheTickedKindsAndLogsTheNote(); }

void HistoryTest::AKindRefusedMidwayClearsAndLogsNothing() {
  UserPopedom = Rights({14, 23, 236});
  Sql(QStringLiteral("INSERT INTO T_DESTINE (F_ID, F_SHOPID, F_STARTDATETIME) VALUES ('D1', '001', '2025-01-03 10:00:00')"));
  const auto before = Snapshot();
  TClearHistoryDataForm form;
  // A card number of no member: the points are refused after the
  // reservations and takings.
  form.edtMemberID->setText(QStringLiteral("NOPE"));
  for (TClearKind k : {TClearKind::Destine, TClearKind::Gathering, TClearKind::Integral, TClearKind::Supplement,
                       TClearKind::Attendance})
    form.KindBox(k)->setChecked(true);
  FAnswerer.Answer(ID::YES).Answer(ID::YES).Answer(ID::OK);
  form.bbtnClear->click();
  EXPECT_TRUE(Told(QStringLiteral(u"清空单个会员积分出错！会员[NOPE]不存在!")));
  EXPECT_FALSE(Told(QStringLiteral(u"清除成功!")));
  // The member's kinds only: attendance was unticked, its word kept.
  EXPECT_FALSE(form.KindBox(TClearKind::Attendance)->isChecked());
  EXPECT_TRUE(form.Note().contains(u"考勤"));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CLEARHISTORY")), QStringLiteral("0"));
  EXPECT_TRUE(form.bbtnClear->isEnabled());
  EXPECT_TRUE(form.bbtnClose->isEnabled());
}

TEST_F(HistoryTest, AKindRefusedMidwayClearsAndLogsNothing) { AKindRefusedMidwayClearsAndLogsNothing(); }
TEST_F(HistoryOnPostgres, AKindRefusedMidwayClearsAndLogsNothing) { AKindRefusedMidwayClearsAndLogsNothing(); }

// Every kind in one call: the last refused leaves the first ones whole and
// is named; without the refusal all go.
void HistoryTest::EveryKindClearsInOneTransaction() {
  TClearHistoryRequest r;
  for (bool& k : r.Kinds) k = true;
  r.StartDateTime = ClearPeriodStart(false, TDateTime());
  r.EndDateTime = ClearPeriodEnd(false, TDateTime());
  r.GatheringType = 0;
  EXPECT_EQ(ClearedKinds(r).size(), size_t(ClearKindCount - 1));  // no card stops without "清空历史数据"
  r.WhetherClearHistory = true;
  ASSERT_EQ(ClearedKinds(r).size(), size_t(ClearKindCount));
  Sql(QStringLiteral("INSERT INTO T_ARREARAGE (F_ID, F_DATE, F_MONEY) VALUES ('A1', '2025-01-03 10:00:00', 10)"));
  std::optional<TRefusedWrites> refused(std::in_place, FFixture->Server().Database(), QStringLiteral("T_ARREARAGE"), QStringLiteral("DELETE"));
  const auto before = Snapshot();
  TClearHistoryResult res = RunClearHistory(r);
  EXPECT_FALSE(res.Ok);
  EXPECT_TRUE(res.Message.startsWith(QStringLiteral(u"清空欠还款数据数据出错！"))) << res.Message.toStdString();
  EXPECT_TRUE(res.Cleared.empty());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(One(QStringLiteral("SELECT CAST(SUM(F_INTEGRAL) * 100 AS INTEGER) FROM T_CLIENT")), QStringLiteral("5000"));
  refused.reset();
  res = RunClearHistory(r);
  EXPECT_TRUE(res.Ok) << res.Message.toStdString();
  EXPECT_EQ(res.Cleared.size(), size_t(ClearKindCount));
  EXPECT_TRUE(Ids(QStringLiteral("T_CHECKOUT")).isEmpty());
  EXPECT_EQ(Ids(QStringLiteral("T_SUPPLEMENT_BAK")).size(), 2);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_ARREARAGE")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT CAST(SUM(F_INTEGRAL) * 100 AS INTEGER) FROM T_CLIENT")), QStringLiteral("0"));
  // A member's clearing leaves out the shop's kinds.
  r.MemberID = QStringLiteral("M1");
  std::vector<TClearKind> member;
  for (TClearKind k : ClearedKinds(r)) member.push_back(k);
  EXPECT_EQ(member, (std::vector<TClearKind>{TClearKind::Destine, TClearKind::Gathering, TClearKind::Integral,
                                             TClearKind::Supplement, TClearKind::StopCard, TClearKind::IntegralChange,
                                             TClearKind::MemberCost, TClearKind::SupplementAmount,
                                             TClearKind::ConsumeByTime}));
}

TEST_F(HistoryTest, EveryKindClearsInOneTransaction) { EveryKindClearsInOneTransaction(); }
TEST_F(HistoryOnPostgres, EveryKindClearsInOneTransaction) { EveryKindClearsInOneTransaction(); }

}  // namespace
