// The recharge window's typing rules without a window: the hundred rule of
// the money box, the averaged discount and the seller's rate by category.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "storedvalue/recharge/recharge_typing.h"

namespace {

// Runs the typing and lookup helpers of the recharge window over tables of cases. The helpers take
// their time stamps, amounts and datasets as arguments, so no window, server or clock is involved.
// Where a helper returns an optional, an empty one means that the box keeps its text; the tests
// compare through value_or("-"), so a missing answer fails with a readable mismatch.
Currency C(const char* a) { return Currency::parse(QString::fromUtf8(a)); }

// Digits typed in quick succession are joined and shown as hundreds: 5 gives 500, and a 0 after
// 100 ms gives 5000. After a pause of 600 ms the 3 starts again at 300. Enter leaves the box and
// the collected digits alone, so 1, Enter, 2 gives 1200.
TEST(HundredRule, DigitsCollectUntilAPause) {
  struct Key {
    // -1 stands for a key that is not a digit. Without Enter it drops the collected digits and
    // resets the box.
    int digit;
    bool enter;
    qint64 at;
    const char* shown;  // nullptr: the box keeps its text
  };
  const std::vector<std::vector<Key>> runs = {
      {{5, false, 0, "500"}, {0, false, 100, "5000"}},
      {{5, false, 0, "500"}, {3, false, 600, "300"}},
      {{5, false, 0, "500"}, {-1, false, 50, "0"}, {2, false, 80, "200"}},
      {{0, false, 0, "0"}, {7, false, 10, "700"}},
      {{1, false, 0, "100"}, {-1, true, 10, nullptr}, {2, false, 20, "1200"}},
  };
  for (const auto& run : runs) {
    // A new rule for each run, because it remembers the digits and the time of the last key.
    THundredRule rule;
    for (const Key& k : run) {
      const auto shown = rule.KeyReleased(k.digit, k.enter, k.at);
      if (!k.shown)
        EXPECT_FALSE(shown.has_value());
      else
        EXPECT_EQ(shown.value_or(QStringLiteral("-")), QString::fromUtf8(k.shown)) << k.at;
    }
  }
}

// The cloud window waits a second and empties the box.
TEST(HundredRule, CloudPauseAndEmptyBox) {
  THundredRule rule(1000, QString());
  EXPECT_EQ(rule.KeyReleased(5, false, 0).value_or(QStringLiteral("-")), QStringLiteral("500"));
  EXPECT_EQ(rule.KeyReleased(0, false, 900).value_or(QStringLiteral("-")), QStringLiteral("5000"));
  // A gap of exactly 1000 ms, from 900 to 1900, already counts as a pause.
  EXPECT_EQ(rule.KeyReleased(3, false, 1900).value_or(QStringLiteral("-")), QStringLiteral("300"));
  EXPECT_EQ(rule.KeyReleased(-1, false, 1950).value_or(QStringLiteral("-")), QString());
}

TEST(AveragedRebate, WeightsTheBalanceAndTheRecharge) {
  // The first case divides the money by what it buys at each discount: 100 / 0.9 + 100 / 0.8 =
  // 236.11, and 200 / 236.11 = 84.705...%. The weight is the amount being stored, 100, and not the
  // card type's own 1250.
  struct Case {
    const char *balance, *memberRebate, *typeStored, *typeRebate, *stored;
    bool typed;
    const char* shown;  // nullptr: kept
  } cases[] = {
      {"100", "90", "1250", "80", "100", true, "84.7"},  // 84.705... cut
      {"100", "90", "1250", "80", "100", false, "90"},   // no card type: the member's
      {"0", "90", "0", "80", "0", true, "80"},           // nothing to weigh
      {"0", "90", "0", "80", "0", false, "100"},
      {"100", "0", "1250", "80", "100", true, "80"},     // a discount of 0
      {"100", "0", "1250", "80", "100", false, "0"},
      {"100", "90", "1250", "0", "100", false, nullptr},
  };
  for (const Case& c : cases) {
    const auto shown = AveragedRebate(C(c.balance), C(c.memberRebate), C(c.typeStored), C(c.typeRebate), C(c.stored), c.typed);
    if (!c.shown)
      EXPECT_FALSE(shown.has_value());
    else
      EXPECT_EQ(shown.value_or(QStringLiteral("-")), QString::fromUtf8(c.shown)) << c.balance << c.typed;
  }
}

TEST(WorkerDeductByCategory, TheRateOfTheCardTypesCategory) {
  TClientDataSet w;
  const char* fields[] = {"F_GOODSDEDUCT",   "F_GOODS1DEDUCT",  "F_SERVERDEDUCT", "F_SERVER1DEDUCT",
                          "F_SERVER2DEDUCT", "F_SERVER3DEDUCT", "F_MULDEDUCT"};
  for (const char* f : fields) w.FieldDefs().Add(QString::fromLatin1(f), ftCurrency);
  w.CreateDataSet();
  std::vector<Variant> row;
  // The seven fields hold 10 to 16 in the order listed above, so each expected rate tells which
  // field was read. An empty category gives 0.
  for (int i = 0; i < 7; ++i) row.push_back(Variant(Currency::fromInt64(10 + i)));
  w.AppendRecord(row);
  const std::pair<const char*, int> cases[] = {{"2", 10}, {"6", 11}, {"1", 12}, {"3", 13},
                                               {"4", 14}, {"5", 15}, {"9", 16}, {"", 0}};
  for (const auto& [category, rate] : cases)
    EXPECT_EQ(WorkerDeductByCategory(&w, QString::fromLatin1(category)), Currency::fromInt64(rate)) << category;
}

}  // namespace

// Cash and bank card are passed over wherever they stand, and the remaining name is returned
// without its amount. Spaces and decimals are accepted; with no third type, or no text at all, the
// result is empty.
TEST(MixedPaymentSummary, TheOtherPayType) {
  EXPECT_EQ(OtherPayTypeOfSummary(QStringLiteral(u"现金100微信200")), QStringLiteral(u"微信"));
  EXPECT_EQ(OtherPayTypeOfSummary(QStringLiteral(u" 现金 100 银行卡 50.5 ")), QString());
  EXPECT_EQ(OtherPayTypeOfSummary(QStringLiteral(u"银行卡50支付宝30.25现金1")), QStringLiteral(u"支付宝"));
  EXPECT_EQ(OtherPayTypeOfSummary(QString()), QString());
}

// A group of type 1 is closed: 002 and 003 may recharge each other's members, but nobody crosses
// its border in either direction, so 002 to 004 and 004 to 002 are both refused. A group of type 0
// restricts nothing by itself.
TEST(ShopGroups, WhoMayRechargeAMemberOfAnotherShop) {
  TClientDataSet groups, detail;
  groups.FieldDefs().Add(QStringLiteral("F_AUTOID"), ftString, 10);
  groups.FieldDefs().Add(QStringLiteral("F_UNIVERSALLYTYPE"), ftInteger);
  groups.CreateDataSet();
  groups.AppendRecord({Variant(QStringLiteral("G1")), Variant(0)});
  groups.AppendRecord({Variant(QStringLiteral("G2")), Variant(1)});
  detail.FieldDefs().Add(QStringLiteral("F_SHOPGROUPAUTOID"), ftString, 10);
  detail.FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  detail.CreateDataSet();
  for (const auto& [g, shop] : {std::pair{"G1", "001"}, {"G2", "002"}, {"G2", "003"}})
    detail.AppendRecord({Variant(QString::fromLatin1(g)), Variant(QString::fromLatin1(shop))});
  // 004 and 005 belong to no group, which covers the shops that the detail rows do not mention.
  const struct {
    const char *own, *other;
    bool allowed;
  } cases[] = {{"001", "002", true},  {"002", "003", true},  {"002", "001", false}, {"002", "004", false},
               {"004", "002", false}, {"004", "001", true}, {"004", "005", true}};
  for (const auto& c : cases)
    EXPECT_EQ(ShopGroupAllows(&groups, &detail, QString::fromLatin1(c.own), QString::fromLatin1(c.other)), c.allowed)
        << c.own << " " << c.other;
  // Without group data there is no restriction.
  EXPECT_TRUE(ShopGroupAllows(nullptr, nullptr, QStringLiteral("001"), QStringLiteral("002")));
}
