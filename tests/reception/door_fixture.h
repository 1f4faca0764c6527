// The door windows' tests on the board's fixture (the demo shop on the
// in-process server, the shared lists downloaded, operator, rights and
// parameters kept), with one stand-in rule and a message-box answerer.
#pragma once
#include "appserver/rule_registry.h"
#include "appserver/server_rule.h"
#include "foundation/shared/shared_routines.h"
#include "tests/roomboard/board_fixture.h"

// A stand-in for the promotions of a time, which no server rule reads yet.
class TDoorPromotionRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // The promotions of the shop whose days hold the time.
  Variant GetByDate(const QString& aDate, const QString& aShopID) {
    return Packets().Query(QStringLiteral("SELECT * FROM T_PROMOTION WHERE (F_SHOPID = ? OR F_SHOPID IS NULL) "
                                          "AND F_STARTTIME <= ? AND F_ENDTIME >= ? ORDER BY F_ID"),
                           {Variant(aShopID), Variant(aDate), Variant(aDate)});
  }
};

class TDoorTest : public TBoardTest {
 protected:
  static void SetUpTestSuite() {
    FFixture = new TProxyFixture(
        [](TRuleRegistry& r) {
          r.Class<TDoorPromotionRule>(QStringLiteral("TPromotionRule"))
              .Method(u"GetByDate", &TDoorPromotionRule::GetByDate);
        },
        8);
    InitDemoShop(FFixture->Server().Database(), {QStringLiteral("admin-pw"), QStringLiteral("cashier-pw")});
  }
  void TearDown() override {
    SetRoutineClock({});
    TBoardTest::TearDown();
  }
  TDialogAnswerer FAnswerer;  // an unexpected message box fails the test
};
