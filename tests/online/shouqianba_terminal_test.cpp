// The aggregator terminal of a workstation on the in-process server with
// the aggregator's test peer: activated once, checked in once a day with the
// renewed key stored, loaded for the payment windows, and reset.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "pay/orders/shouqianba_api.h"
#include "pay/shouqianba_terminal.h"
#include "tests/online/qstring_print.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_suite.h"
#include "tests/support/shouqianba_peer.h"

namespace {

const QString Shop = QStringLiteral("001"), Cpu = QStringLiteral("CPU-1");

class ShouQianBaTerminal : public ProxyServerSuite {
 protected:
  void SetUp() override {
    FSaved = ShopParameter;
    ShopParameter.ShouQianBaVendor_sn = QStringLiteral("vendor-1");
    ShopParameter.ShouQianBaVendor_key = QStringLiteral("vkey-1");
    ShopParameter.ShouQianBaCode = QStringLiteral("code-1");
    TShouQianBaApi::SetApiBase(FPeer.BaseUrl());
    for (const char* t : {"T_SHOUQIANBACOMPUTERLIST", "T_SHOUQIANBA_TERMINAL", "T_SHOUQIANBACOMPUTERCHECKIN"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    ShouQianBaTerminalSn.clear();
    ShouQianBaTerminalKey.clear();
    ShouQianBaDeviceID.clear();
  }
  void TearDown() override { ShopParameter = FSaved; }
  static void Sql(const QString& s) { FServer->Server().Database().Exec(s); }
  static int Rows(const char* table) {
    return FServer->Server().Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
  }
  static QString One(const QString& sql) { return FServer->Server().Database().Scalar(sql).toString(); }

  // Activated once, checked in once a day and loaded, one set of rows per
  // workstation.
  void StartUpRoad() {
    RunShouQianBaStartUp(Shop, Cpu);
    EXPECT_EQ(FPeer.Activations(), 1);
    EXPECT_EQ(FPeer.CheckIns(), 1);
    EXPECT_EQ(Rows("T_SHOUQIANBACOMPUTERLIST"), 1);
    EXPECT_EQ(Rows("T_SHOUQIANBA_TERMINAL"), 1);
    EXPECT_EQ(Rows("T_SHOUQIANBACOMPUTERCHECKIN"), 1);
    const QString sn = One(QStringLiteral("SELECT terminal_sn FROM T_SHOUQIANBA_TERMINAL"));
    // The stored key is the one the check-in renewed, and it is loaded.
    EXPECT_EQ(One(QStringLiteral("SELECT terminal_key FROM T_SHOUQIANBA_TERMINAL")), FPeer.TerminalKey(sn));
    EXPECT_EQ(ShouQianBaTerminalSn, sn);
    EXPECT_EQ(ShouQianBaTerminalKey, FPeer.TerminalKey(sn));
    EXPECT_EQ(ShouQianBaDeviceID, Cpu);
    // A second start-up the same day sends nothing.
    RunShouQianBaStartUp(Shop, Cpu);
    EXPECT_EQ(FPeer.Activations(), 1);
    EXPECT_EQ(FPeer.CheckIns(), 1);
    // Yesterday's check-in is renewed in place.
    Sql(QStringLiteral("UPDATE T_SHOUQIANBACOMPUTERCHECKIN SET F_CHECKINTIME = '2020-01-01 00:00:00'"));
    EXPECT_TRUE(CheckInShouQianBaTerminal(Shop, Cpu));
    EXPECT_EQ(FPeer.CheckIns(), 2);
    EXPECT_EQ(Rows("T_SHOUQIANBACOMPUTERCHECKIN"), 1);
    EXPECT_EQ(One(QStringLiteral("SELECT terminal_key FROM T_SHOUQIANBA_TERMINAL")), FPeer.TerminalKey(sn));
    // Another workstation of the shop is a terminal of its own.
    EXPECT_TRUE(ActivateShouQianBaTerminal(Shop, QStringLiteral("CPU-2")));
    EXPECT_EQ(Rows("T_SHOUQIANBA_TERMINAL"), 2);
    EXPECT_EQ(FPeer.BadSignatures(), 0);
  }

  TShouQianBaPeer FPeer{QStringLiteral("vendor-1"), QStringLiteral("vkey-1"), QStringLiteral("code-1")};
  TShopWorkerQueueParameter FSaved;
};

// The same server on PostgreSQL.
using ShouQianBaTerminalPostgres = PostgresSuite<ShouQianBaTerminal>;

}  // namespace

TEST_F(ShouQianBaTerminal, ActivatedOnceCheckedInOnceADayAndLoaded) { StartUpRoad(); }

TEST_F(ShouQianBaTerminalPostgres, ActivatedOnceCheckedInOnceADayAndLoaded) { StartUpRoad(); }

TEST_F(ShouQianBaTerminal, FailuresAreToldAndResetStartsAfresh) {
  TDialogAnswerer boxes;
  // Listed as activated but without credentials: not activated again, and
  // the check-in says what is missing.
  Sql(QStringLiteral("INSERT INTO T_SHOUQIANBACOMPUTERLIST (F_ID, F_CPUID, F_SHOPID) VALUES ('L1', 'CPU-1', '001')"));
  EXPECT_TRUE(ActivateShouQianBaTerminal(Shop, Cpu));
  EXPECT_EQ(FPeer.Activations(), 0);
  boxes.Answer(ID::OK);
  EXPECT_FALSE(CheckInShouQianBaTerminal(Shop, Cpu));
  EXPECT_EQ(boxes.Texts().last(), QStringLiteral(u"ShouQianBaTerminal信息读取为空,序列号为:CPU-1"));
  // A refused activation code.
  Sql(QStringLiteral("DELETE FROM T_SHOUQIANBACOMPUTERLIST"));
  ShopParameter.ShouQianBaCode = QStringLiteral("wrong");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(ActivateShouQianBaTerminal(Shop, Cpu));
  EXPECT_EQ(boxes.Texts().last(), QStringLiteral(u"调用收钱吧设备激活接口失败!"));
  EXPECT_TRUE(ShouQianBaTerminalSn.isEmpty());
  EXPECT_EQ(Rows("T_SHOUQIANBA_TERMINAL"), 0);
  // A reset without rows deletes nothing and sets the terminal up.
  ShopParameter.ShouQianBaCode = QStringLiteral("code-1");
  EXPECT_TRUE(ResetShouQianBaTerminal(Shop, Cpu));
  EXPECT_EQ(FPeer.Activations(), 1);
  EXPECT_EQ(FPeer.CheckIns(), 1);
  const QString first = ShouQianBaTerminalSn;
  EXPECT_FALSE(first.isEmpty());
  // A reset of a set-up terminal makes a new one.
  EXPECT_TRUE(ResetShouQianBaTerminal(Shop, Cpu));
  EXPECT_EQ(FPeer.Activations(), 2);
  EXPECT_NE(ShouQianBaTerminalSn, first);
  EXPECT_EQ(Rows("T_SHOUQIANBA_TERMINAL"), 1);
  EXPECT_EQ(Rows("T_SHOUQIANBACOMPUTERCHECKIN"), 1);
  EXPECT_EQ(Rows("T_SHOUQIANBACOMPUTERLIST"), 1);
  // A shop without the vendor's number runs nothing at start-up.
  ShopParameter.ShouQianBaVendor_sn.clear();
  RunShouQianBaStartUp(Shop, QStringLiteral("CPU-3"));
  EXPECT_EQ(FPeer.Activations(), 2);
}
