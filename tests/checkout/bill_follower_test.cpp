// A window following its bill: notices of the datasets it shows draw it,
// its own actions draw it once at their end, whatever they posted.
#include <gtest/gtest.h>

#include "checkout/bill_follower.h"
#include "checkout/bill_session.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/checkout/bill_fixture.h"

namespace {

class BillFollowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bill.Goods({"G1", "10"});
    bill.Reception({"R1"});
    bill.CheckOut("现金");
    draws = 0;
    seen.clear();
  }
  void PostRemark(const QString& text) {
    TClientDataSet* co = bill.Bill().cdsCheckOut;
    co->Edit();
    co->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(text);
    co->Post();
  }

  TBillFixture bill;
  int draws = 0;
  QStringList seen;  // the remark each drawing read
  TBillFollower follower{bill.Bill(),
                         [this](TClientDataSet* ds) { return ds == bill.Bill().cdsCheckOut && ds->State() == dsBrowse; },
                         [this] {
                           ++draws;
                           seen << bill.Bill().cdsCheckOut->FieldByName(QStringLiteral("F_REMARK"))->AsString();
                         },
                         nullptr};
};

TEST_F(BillFollowerTest, ShownDatasetsDrawAtOnceOthersAndEditsNot) {
  PostRemark(QStringLiteral("a"));
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(seen.last(), QStringLiteral("a"));
  // An edit in progress and a dataset the window does not show draw nothing.
  TClientDataSet* co = bill.Bill().cdsCheckOut;
  co->Edit();
  co->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(QStringLiteral("b"));
  bill.Line({"L1", "G1"});
  EXPECT_EQ(draws, 1);
  co->Post();
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(seen.last(), QStringLiteral("b"));
  // A move of the record is followed too.
  co->Append();
  co->Post();
  const int before = draws;
  co->First();
  EXPECT_GT(draws, before);
}

TEST_F(BillFollowerTest, AnActionDrawsOnceAtItsEndNestedOrNot) {
  {
    TBillFollower::TAction outer(follower);
    PostRemark(QStringLiteral("x"));
    {
      TBillFollower::TAction inner(follower);
      PostRemark(QStringLiteral("y"));
    }
    follower.Notice();  // a payment carrier's change
    PostRemark(QStringLiteral("z"));
    EXPECT_EQ(draws, 0);
  }
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(seen, QStringList{QStringLiteral("z")});
  // An action that changed nothing of the bill still draws (its rules did).
  { TBillFollower::TAction act(follower); }
  EXPECT_EQ(draws, 2);
}

}  // namespace
