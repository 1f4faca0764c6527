// The application server in-process with two shops' technicians, goods,
// a few checked-out bills, recharges with sellers, attendance and rewards
// of three business days (10:00:00 to 02:00:00), for the report engines.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QVariantList>
#include <functional>
#include <memory>

#include "appserver/database.h"
#include "checkout/bill_session.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/modal_watch.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/table_fill.h"

class TReportWindow;

// A shared module CdsDSSM points to while it lives, its shop list (F_ID,
// F_NAME) filled with aShops.
struct TShopListModule {
  explicit TShopListModule(std::initializer_list<std::vector<Variant>> aShops) {
    CdsDSSM = &Module;
    FillTable(Module.cdsShop(), {{"F_ID", ftWideString, 10}, {"F_NAME", ftWideString, 50}}, aShops);
  }
  ~TShopListModule() { CdsDSSM = nullptr; }
  TCdsDSSM Module;
};

class ReportServerTest : public ::testing::Test {
 protected:
  TBillSession FBill;  // the open bill the engines and windows work on

  static void SetUpTestSuite();
  // The same on a database kind; later suites are on SQLite again.
  static void SetUpTestSuiteOn(TSqlDialect::Kind aKind);
  static void TearDownTestSuite();
  // Server methods a suite fakes because their side belongs to another
  // subsystem; set before SetUpTestSuite.
  static inline std::function<void(TRuleRegistry&)> ExtraRules;
  // The server's database kind; set before SetUpTestSuite.
  static inline TSqlDialect::Kind DatabaseKind = TSqlDialect::Kind::SQLite;
  void SetUp() override;
  void TearDown() override;

  // A workstation of shop 001 with every right and the report templates in
  // the program's folder; and its end.
  static void AsWorkstation();
  static void LeaveWorkstation();
  // Every right on shop 001 without the templates (LeaveWorkstation ends it).
  static void EveryRightOn001();
  static TDatabase& Db();
  // System parameters of a business day from 10:00 to 02:00, the others
  // as they start.
  static TSystemParameter BusinessDay();
  // The system parameters of SetUp with a business day from 10:00:00 to
  // 02:00:00.
  static void NightBusinessDay();
  // The window's picture into the screenshots, from the SQLite suites only
  // (their PostgreSQL twins show the same), once pending paints are done.
  static void Screenshot(QWidget* aWindow, const QString& aName);
  static void Sql(const QString& sql, const QVariantList& values = {});
  // The pay types 现金 (P1) and 储值卡 (P2) and the small item S3 (小项, 30
  // minutes) that a generated history's bills use.
  static void AddPayTypesAndSmallItem() {
    Sql("INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_ORDERINDEX) VALUES ('P1', '现金', 1)");
    Sql("INSERT INTO T_CHECKOUTTYPE (F_ID, F_NAME, F_ORDERINDEX) VALUES ('P2', '储值卡', 2)");
    Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING, F_ISSMALL, F_GOODSTYPE1ID) VALUES ('S3', "
        "'小项', 30, 30, 1, 'T1')");
  }
  static QVariant Time(const char* text);
  // A checked-out bill of one line per entry: goods, amount, sum, the
  // technician's archive id (empty: none), named, commission.
  struct TLine {
    const char* goods;
    int amount;
    int sum;
    const char* worker;
    bool named;
    double deduct;
  };
  static void Bill(const char* id, const char* shop, const char* at, std::initializer_list<TLine> lines,
                   const char* client = "");
  static Currency Money(TClientDataSet& ds, const char* field);
  // A journal's footer (one row, F_COUNT and money fields) is its rows
  // (one at least) summed as the window adds them up, F_GoodsCost each
  // row's cost times amount.
  static void ExpectFooterOfTheRows(TClientDataSet& rows, TClientDataSet& sums);
  // Moves to the visible row whose fields have the values; fails the test otherwise.
  static bool Find(TClientDataSet& ds, const QString& fields, const std::vector<Variant>& values);
  // The server's stored search conditions in a shared module while the
  // returned holder lives (a window binds its search frame when made).
  static std::shared_ptr<TCdsDSSM> SearchConditions();
  // The window's search frame finds aField = aValue by the condition
  // captioned aCaption: the rows left are those of the value, fewer than all.
  static void ExpectSearchKeeps(TReportWindow& aWindow, const QString& aCaption, const char* aField, const QString& aValue);

  static inline TProxyFixture* FFixture = nullptr;
};

// A suite whose tests run as the workstation of AsWorkstation.
class ReportWorkstationTest : public ReportServerTest {
 protected:
  void SetUp() override {
    ReportServerTest::SetUp();
    AsWorkstation();
  }
  void TearDown() override {
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
};

// A suite of a journal or log window: the business day from 10:00 to 02:00
// and every right on shop 001, the workstation left after each test.
class ReportLogTest : public ReportServerTest {
 protected:
  void SetUp() override {
    ReportServerTest::SetUp();
    ReplaceSystemParameter(BusinessDay());
    EveryRightOn001();
  }
  void TearDown() override {
    LeaveWorkstation();
    ReportServerTest::TearDown();
  }
};

// Runs a registry command; the caption of the modal window it opened
// (closed at once), empty when none opened.
inline QString OpenedCaption(TModuleRegistry& aRegistry, const QString& aCommand) {
  QString caption;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      if (caption.isEmpty()) caption = w->windowTitle();
      // A window busy with its background read refuses to close until it ends.
      if (w->close()) poll.stop();
    }
  });
  poll.start();
  aRegistry.RunCommand(aCommand, nullptr);
  return caption;
}

// Runs a registry command (oRan: what it answered); the caption of the
// modal window of type T it opened, once aReady holds for it (closed then),
// empty when none opened within 10 s.
template <class T>
QString OpenedCaptionOf(TModuleRegistry& aRegistry, const QString& aCommand, bool& oRan,
                        const std::function<bool(T*)>& aReady = {}) {
  QString caption;
  QTimer::singleShot(0, [&] {
    (void)QTest::qWaitFor([&] {
      auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!w || (aReady && !aReady(w))) return false;
      caption = w->windowTitle();
      w->close();
      return true;
    }, 10000);
  });
  oRan = aRegistry.RunCommand(aCommand, nullptr);
  return caption;
}
