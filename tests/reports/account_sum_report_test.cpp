// The income and expense summary over the in-process server. The entries
// and their types belong to the income and expense book, not built yet:
// the suite answers GetSumByBetweenDate itself, recording what it was
// asked. The period sent (open bounds, swapped), the rows and an empty
// answer, a failure keeping the list, refresh disabled while a read runs
// and a second read stopping the first.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <mutex>

#include "appserver/rule_registry.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/server_rule.h"
#include "platform/background_task.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/account_sum_report_form.h"
#include "reports/reports_module.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/screenshot.h"

namespace {

struct TAccountSumCalls {
  std::mutex lock;
  QStringList asked;
  int answer = 0;  // 0 rows, 1 null, 2 a failure
  std::atomic<int> delayMs{0};
};
TAccountSumCalls& Calls() {
  static TAccountSumCalls c;
  return c;
}

class TFakeAccountDetailRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  Variant GetSumByBetweenDate(const QString& aStart, const QString& aEnd, const QString& aShops) {
    if (const int ms = Calls().delayMs.load()) QThread::msleep(ulong(ms));
    int answer = 0;
    {
      std::lock_guard g(Calls().lock);
      Calls().asked << aStart + u'|' + aEnd + u'|' + aShops;
      answer = Calls().answer;
    }
    if (answer == 2) throw std::runtime_error("account book unreachable");
    if (answer == 1) return Variant::Null();
    report_rows::TPacketBuilder b;
    b.Text(QStringLiteral("F_ACCOUNTTYPEID"), 10).Text(QStringLiteral("F_ACCOUNTTYPENAME"), 50);
    b.Text(QStringLiteral("F_TYPE"), 10).Money(QStringLiteral("F_SUM"));
    b.Row({Variant(QStringLiteral("01")), Variant(QStringLiteral("水电费")), Variant(QStringLiteral("支出")), Variant(Currency(-120))});
    b.Row({Variant(QStringLiteral("02")), Variant(QStringLiteral("废品收入")), Variant(QStringLiteral("收入")), Variant(Currency(35))});
    return b.Packet();
  }
};

class AccountSumReport : public ReportServerTest {
 protected:
  static void SetUpTestSuite() {
    ExtraRules = [](TRuleRegistry& r) {
      r.SetReplacing(true);
      r.Class<TFakeAccountDetailRule>(QStringLiteral("TAccountDetailRule"))
          .Method(u"GetSumByBetweenDate", &TFakeAccountDetailRule::GetSumByBetweenDate);
      r.SetReplacing(false);
    };
    ReportServerTest::SetUpTestSuite();
    ExtraRules = nullptr;
  }
  void SetUp() override {
    ReportServerTest::SetUp();
    UserPopedom = QString(300, u'6');
    CurrentShopID = QStringLiteral("001");
    DefaultShopList = QStringLiteral("'001'");
    std::lock_guard g(Calls().lock);
    Calls().asked.clear();
    Calls().answer = 0;
    Calls().delayMs = 0;
  }
  void TearDown() override {
    CurrentShopID.clear();
    DefaultShopList.clear();
    UserPopedom.clear();
    ReportServerTest::TearDown();
  }
  static bool Settled(TAccountSumReporTForm& w) {
    // The task's work returned; then its queued messages are delivered.
    if (!QTest::qWaitFor([&] { return !w.BaseTask() || !w.BaseTask()->Running(); }, 10000)) return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return w.bbtnRefresh->isEnabled();
  }
  static QString LastAsked() {
    std::lock_guard g(Calls().lock);
    return Calls().asked.isEmpty() ? QString() : Calls().asked.last();
  }
};

TEST_F(AccountSumReport, SumsPerTypeEmptyAnswersAndFailures) {
  TAccountSumReporTForm w;
  EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("收支统计")));
  ASSERT_TRUE(Settled(w));
  TClientDataSet* d = w.cdsVAccountDetail();
  ASSERT_EQ(d->RecordCount(), 2);
  EXPECT_EQ(d->FieldByName("F_SUM")->DisplayText(), QStringLiteral("-120.00"));
  EXPECT_TRUE(LastAsked().endsWith(QStringLiteral("|'001'")));
  // Reversed dates are swapped before the read.
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  w.StartAccountSumLoad();
  ASSERT_TRUE(Settled(w));
  EXPECT_EQ(LastAsked(), QStringLiteral("2024-05-01 00:00:00|2024-05-03 00:00:00|'001'"));
  w.resize(1024, 768);
  w.show();
  SaveScreenshot(&w, QStringLiteral("account_sum_report"));
  // A failure keeps the list and enables 刷新 again.
  {
    std::lock_guard g(Calls().lock);
    Calls().answer = 2;
  }
  w.StartAccountSumLoad();
  ASSERT_TRUE(Settled(w));
  EXPECT_EQ(d->RecordCount(), 2);
  // Null: an empty list with its columns.
  {
    std::lock_guard g(Calls().lock);
    Calls().answer = 1;
  }
  w.StartAccountSumLoad();
  ASSERT_TRUE(Settled(w));
  ASSERT_TRUE(d->Active());
  EXPECT_EQ(d->RecordCount(), 0);
  EXPECT_NE(d->FindField(QStringLiteral("F_ACCOUNTTYPENAME")), nullptr);
}

TEST_F(AccountSumReport, ASecondReadStopsTheFirstAndRefreshWaitsForTheEnd) {
  Calls().delayMs = 300;
  TAccountSumReporTForm w;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.bbtnRefresh->isEnabled(); }, 5000));
  // The first read is still running under the old dates.
  w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
  w.StartAccountSumLoad();
  ASSERT_TRUE(Settled(w));
  EXPECT_EQ(LastAsked(), QStringLiteral("2024-05-01 00:00:00|2024-05-02 00:00:00|'001'"));
  EXPECT_EQ(w.cdsVAccountDetail()->RecordCount(), 2);
}

TEST_F(AccountSumReport, TheMenuItemOpensItWithRight72) {
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  QString opened;
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor([&] {
      auto* w = qobject_cast<TAccountSumReporTForm*>(QApplication::activeModalWidget());
      if (!w || !w->bbtnRefresh->isEnabled()) return false;
      opened = w->windowTitle();
      w->close();
      return true;
    }, 10000);
  });
  EXPECT_TRUE(registry.RunCommand(QStringLiteral("mmiAcocuntCount"), nullptr));
  EXPECT_TRUE(opened.startsWith(QStringLiteral("收支统计")));
}

}  // namespace
