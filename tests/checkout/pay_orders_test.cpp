// The pay library's pay orders on the application server: the order a
// member confirmed for a reception, its members, and its completion by a
// checkout, each on a connection lent by the pool for the call.
// Every road runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <stdexcept>

#include "appserver/rules/server_now.h"
#include "foundation/app_message_box.h"
#include "pay/orders/wexo_pay_library.h"
#include "tests/checkout/checkout_server_suite.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/app_server_fixture.h"

namespace {

QString PayQ(const char* s) { return QString::fromUtf8(s); }

class PayOrders : public TCheckoutServerSuite {
 protected:
  void SetUp() override {
    SetServerNow([] { return TDateTime::EncodeDateTime(2024, 5, 1, 12, 0, 0, 0); });
    Sql(PayQ("DELETE FROM T_PAYORDER;"
          "INSERT INTO T_PAYORDER (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_ORDERID, F_MONEY, F_PAYSTATE) VALUES "
          "('P1', '001', '2024-05-01 11:58:00', 'M1', 'R1', 95, 1),"
          "('P2', '001', '2024-05-01 11:59:30', ' M2, ,M3 ', 'R1', 95, 1),"   // the newest of R1
          "('P3', '001', '2024-05-01 11:59:50', 'M4', 'R2', 10, 0),"          // not confirmed yet
          "('P4', '001', '2024-05-01 11:59:50', 'M5', 'R3', 10, 2),"          // finished already
          "('P5', '001', '2024-05-01 11:59:50', '', 'R4', 10, 1),"            // no member
          "('P6', '001', '2024-05-01 10:00:00', 'M6', 'R5', 10, 1)"));
    FreeBefore = Server().Pool().FreeCount();
  }
  void TearDown() override {
    EXPECT_EQ(Server().Pool().FreeCount(), FreeBefore) << "a connection was not given back";
    SetServerNow(nullptr);
    SetWexoPayLibrarySource(nullptr);
  }
  static QString Value(const QString& sql) {
    return Server().Server().Database().Scalar(sql).toString();
  }
  int FreeBefore = 0;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheConfirmedOrderOfAReceptionWithinTheCheckTime();
  void ACheckoutFinishesAConfirmedOrderOnce();
  void TheLentConnectionComesBackWhenTheCallFails();
  void CompletionAfterACheckoutTellsWhatFailed();
  void TheMembersWhoConfirmedARechargeNonce();
};
using PayOrdersOnPostgres = CheckoutServerOnPostgres<PayOrders>;

void PayOrders::TheConfirmedOrderOfAReceptionWithinTheCheckTime() {
  struct {
    const char* receive;
    int seconds;
    const char* order;
  } cases[] = {
      {"R1", 0, "P2"},  {"R1", 60, "P2"}, {"R1", 20, ""},  // P2 is 30 s old
      {"R2", 0, ""},    {"R3", 0, ""},    {"R4", 0, ""},
      {"R5", 0, "P6"},  {"R5", 3600, ""}, {"R9", 0, ""},  {"", 0, ""},
  };
  TWexoPaySession pay;
  ASSERT_TRUE(pay.Loaded());
  for (const auto& c : cases) {
    const std::optional<QString> order = pay.CheckHaveOrder(PayQ(c.receive), c.seconds);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(*order, PayQ(c.order)) << c.receive << " " << c.seconds;
  }
  EXPECT_EQ(pay.GetClientIDByPayOrderID(PayQ("P2")), PayQ("M2,M3"));
  EXPECT_EQ(pay.GetClientIDByPayOrderID(PayQ("P4")), PayQ("M5"));
  EXPECT_EQ(pay.GetClientIDByPayOrderID(PayQ("P3")), QString());  // not confirmed
  EXPECT_EQ(pay.GetClientIDByPayOrderID(PayQ("P0")), QString());
}

TEST_F(PayOrders, TheConfirmedOrderOfAReceptionWithinTheCheckTime) { TheConfirmedOrderOfAReceptionWithinTheCheckTime(); }
TEST_F(PayOrdersOnPostgres, TheConfirmedOrderOfAReceptionWithinTheCheckTime) { TheConfirmedOrderOfAReceptionWithinTheCheckTime(); }

void PayOrders::ACheckoutFinishesAConfirmedOrderOnce() {
  TWexoPaySession pay;
  EXPECT_EQ(pay.FinishOrder(PayQ("P1"), PayQ("cashier"), PayQ("001-C1")), true);
  EXPECT_EQ(Value(PayQ("SELECT F_PAYSTATE || '/' || F_FINISHUSERID || '/' || F_FINISHID FROM T_PAYORDER WHERE F_ID = 'P1'")),
            PayQ("2/") + TAppServerFixture::TestOperator + PayQ("/001-C1"));  // the session's operator, not "cashier"
  EXPECT_FALSE(Value(PayQ("SELECT F_FINISHTIME FROM T_PAYORDER WHERE F_ID = 'P1'")).isEmpty());
  EXPECT_EQ(pay.FinishOrder(PayQ("P1"), PayQ("cashier"), PayQ("001-C1")), true);  // asked again
  EXPECT_EQ(pay.FinishOrder(PayQ("P1"), PayQ("other"), PayQ("001-C2")), false);   // another checkout
  EXPECT_EQ(Value(PayQ("SELECT F_FINISHID FROM T_PAYORDER WHERE F_ID = 'P1'")), PayQ("001-C1"));
  EXPECT_EQ(pay.FinishOrder(PayQ("P3"), PayQ("cashier"), PayQ("001-C3")), false);  // not confirmed
  EXPECT_EQ(pay.FinishOrder(PayQ("P0"), PayQ("cashier"), PayQ("001-C3")), false);
  EXPECT_EQ(pay.FinishOrder(PayQ("P2"), PayQ("cashier"), QString()), false);
  // A finished order is no longer found for its reception.
  EXPECT_EQ(pay.CheckHaveOrder(PayQ("R1"), 0), PayQ("P2"));
  EXPECT_EQ(pay.FinishOrder(PayQ("P2"), PayQ("cashier"), PayQ("001-C4")), true);
  EXPECT_EQ(pay.CheckHaveOrder(PayQ("R1"), 0), QString());
}

TEST_F(PayOrders, ACheckoutFinishesAConfirmedOrderOnce) { ACheckoutFinishesAConfirmedOrderOnce(); }
TEST_F(PayOrdersOnPostgres, ACheckoutFinishesAConfirmedOrderOnce) { ACheckoutFinishesAConfirmedOrderOnce(); }

void PayOrders::TheLentConnectionComesBackWhenTheCallFails() {
  SetWexoPayLibrarySource([] {
    auto lib = std::make_unique<TWexoPayLibrary>();
    lib->WexoPayCheckHaveOrder = [](QString&, const QString&, int, TDBXConnection*) {
      throw std::runtime_error("library failure");
    };
    return lib;
  });
  TWexoPaySession pay;
  EXPECT_THROW(pay.CheckHaveOrder(PayQ("R1"), 0), std::runtime_error);
  // Missing exports answer nothing and borrow nothing.
  EXPECT_FALSE(pay.GetClientIDByPayOrderID(PayQ("P1")).has_value());
  EXPECT_FALSE(pay.FinishOrder(PayQ("P1"), PayQ("cashier"), PayQ("001-C1")).has_value());
}

TEST_F(PayOrders, TheLentConnectionComesBackWhenTheCallFails) { TheLentConnectionComesBackWhenTheCallFails(); }
TEST_F(PayOrdersOnPostgres, TheLentConnectionComesBackWhenTheCallFails) { TheLentConnectionComesBackWhenTheCallFails(); }

void PayOrders::CompletionAfterACheckoutTellsWhatFailed() {
  {
    TDialogAnswerer answerer;
    answerer.Answer(ID::OK);
    EXPECT_TRUE(FinishPayOrderAfterCheckOut(PayQ("P3"), PayQ("cashier"), PayQ("001-C1"), PayQ("保存成功")));
    EXPECT_EQ(answerer.Last().text, PayQ("微信确认会员结帐成功保存失败:保存成功"));
    EXPECT_EQ(answerer.Last().caption, AppCaption);
  }
  {
    TDialogAnswerer noBoxes;
    EXPECT_TRUE(FinishPayOrderAfterCheckOut(PayQ("P1"), PayQ("cashier"), PayQ("001-C1"), QString()));
    EXPECT_EQ(Value(PayQ("SELECT F_PAYSTATE FROM T_PAYORDER WHERE F_ID = 'P1'")), PayQ("2"));
  }
  SetWexoPayLibrarySource([] { return std::unique_ptr<TWexoPayLibrary>(); });
  TDialogAnswerer answerer;
  answerer.Answer(ID::OK);
  EXPECT_FALSE(FinishPayOrderAfterCheckOut(PayQ("P2"), PayQ("cashier"), PayQ("001-C2"), QString()));
  EXPECT_EQ(answerer.Last().text, WexoPayMissingText);
  EXPECT_EQ(Value(PayQ("SELECT F_PAYSTATE FROM T_PAYORDER WHERE F_ID = 'P2'")), PayQ("1"));
}

TEST_F(PayOrders, CompletionAfterACheckoutTellsWhatFailed) { CompletionAfterACheckoutTellsWhatFailed(); }
TEST_F(PayOrdersOnPostgres, CompletionAfterACheckoutTellsWhatFailed) { CompletionAfterACheckoutTellsWhatFailed(); }

void PayOrders::TheMembersWhoConfirmedARechargeNonce() {
  Sql(PayQ("INSERT INTO T_PAYORDER (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_ORDERID, F_MONEY, F_PAYSTATE) VALUES "
           "('N1', '001', '2024-05-01 11:50:00', 'M7', 'nonce-a', 0, 1),"
           "('N2', '001', '2024-05-01 11:55:00', 'M8,M9', 'nonce-a', 0, 1),"
           "('N3', '001', '2024-05-01 11:55:00', 'M10', 'nonce-b', 0, 0)"));
  for (auto [nonce, ids] : {std::pair{"nonce-a", "M8,M9"}, {"nonce-b", ""}, {"nonce-z", ""}, {"", ""}}) {
    QString found = PayQ("old");
    GetWeiXinSupplementClientID(PayQ(nonce), found);
    EXPECT_EQ(found, PayQ(ids)) << nonce;
  }
  // Without the library the lookup stays as it was, and nothing is said.
  SetWexoPayLibrarySource([] { return std::unique_ptr<TWexoPayLibrary>(); });
  TDialogAnswerer answerer;
  QString found = PayQ("old");
  GetWeiXinSupplementClientID(PayQ("nonce-a"), found);
  EXPECT_EQ(found, PayQ("old"));
  EXPECT_TRUE(answerer.Texts().isEmpty());
}

TEST_F(PayOrders, TheMembersWhoConfirmedARechargeNonce) { TheMembersWhoConfirmedARechargeNonce(); }
TEST_F(PayOrdersOnPostgres, TheMembersWhoConfirmedARechargeNonce) { TheMembersWhoConfirmedARechargeNonce(); }

}  // namespace
